// Screen tests: a fresh store, the offscreen window layer and a main window, with message boxes,
// menus and modal dialogs answered by the test.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "kit/registry.h"
#include "platform/window.h"
#include "shell/screens/main_window.h"
#include "shell/screens/ui_start.h"
#include "support/temp_store.h"
#include "text/message_box.h"

namespace cb::test {

inline void startTestWindowing() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  initWindowing(argc, argv);
  startUserInterface();
}

class UiTest : public TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    startTestWindowing();
    setScreenSize(240, 320);
    createMainWindow(mainWindowProc);
    setMessageBoxHook([this](const MessageBoxCall& call) {
      boxes.push_back(call);
      if (answers.empty()) return messageBoxDefault(call.flags);
      int a = answers.front();
      answers.pop_front();
      return a;
    });
    setMenuHook([](Window*, const std::vector<MenuEntry>&) { return 0; });
    beepsBefore = beepCount();
  }
  void TearDown() override {
    setDialogHook(nullptr);
    setMessageBoxHook(nullptr);
    setMenuHook(nullptr);
    destroyMainWindow();
    registerAllScreens();  // what a test stood in for is the real screen again
    processEvents();
    TempStoreTest::TearDown();
  }
  // Runs fn on the next modal dialog that opens (then the hook is cleared).
  void onNextDialog(std::function<void(Window*)> fn) {
    setDialogHook([fn](Window* d) {
      auto run = fn;  // clearing the hook destroys this lambda
      setDialogHook(nullptr);
      run(d);
    });
  }
  int beeps() const { return beepCount() - beepsBefore; }
  // Opens the registered screen as the program would; its result.
  static intptr_t open(int dialog, Window* owner = nullptr, intptr_t param = 0) {
    intptr_t result = -1;
    EXPECT_TRUE(openScreen(dialog, owner, param, &result)) << dialog;
    return result;
  }

  std::vector<MessageBoxCall> boxes;
  std::deque<int> answers;
  int beepsBefore = 0;
};

}  // namespace cb::test
