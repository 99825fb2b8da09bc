// Screen tests: a fresh store, the offscreen window layer and a main window, with message boxes,
// menus and modal dialogs answered by the test.
#pragma once

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "kit/message_box.h"
#include "kit/registry.h"
#include "platform/ask.h"
#include "platform/sockets.h"
#include "platform/window.h"
#include "shell/screens/main_window.h"
#include "shell/screens/ui_start.h"
#include "support/temp_store.h"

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
    // Beaming from a screen stays on this machine, on a port of this test's own, so that tests
    // running side by side never meet.
    uint16_t port = 0;
    { Socket probe = listenTcp("127.0.0.1", 0, 1, &port); }
    setenv("CADDIEBRAIN_BEAM_PORT", std::to_string(port).c_str(), 1);
    setenv("CADDIEBRAIN_BEAM_PEER", "127.0.0.1", 1);
    startTestWindowing();
    setScreenSize(240, 320);
    createMainWindow(mainWindowProc);
    bringToFront();  // the window has the keyboard, as a golfer's does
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
    unsetenv("CADDIEBRAIN_BEAM_PORT");
    unsetenv("CADDIEBRAIN_BEAM_PEER");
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

 private:
  ShellSession shell_;  // a fresh session as the program runs it, the main view told of changes
};

}  // namespace cb::test
