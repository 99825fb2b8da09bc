// The window layer's own tests: a fresh store, the offscreen window layer and a bare main window,
// with soft-key bars and menus of the tests' own. None of the program's screens is registered
// (or linked): what a test opens, it defines, so it sees the layer and nothing above it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/commands.h"
#include "platform/window.h"
#include "support/temp_store.h"

namespace cb::test {

// A view's bar like the round list's: a command on the left, on the right a menu that holds a
// submenu; and a form's Done and Cancel. The command numbers are the program's, so the tests
// read as the screens do.
inline constexpr int kViewBar = 2901;
inline constexpr int kFormBar = 2902;
inline constexpr int kViewMenu = 2911;
inline constexpr int kMoreMenu = 2912;

inline constexpr MenuItem kMoreItems[] = {
    {cmd::roundNotes, u"Round Notes"}, {cmd::roundTimer, u"Round Timer"},
    {cmd::courses, u"Courses"},        {cmd::golfers, u"Players"},
    {cmd::sendRound, u"Send"},         {cmd::receive, u"Receive"},
};
inline constexpr MenuItem kViewItems[] = {
    {cmd::resumeRound, u"Resume Round"},
    {cmd::postRound, u"Post"},
    {cmd::roundScorecard, u"Scorecard"},
    {cmd::deleteRound, u"Delete Round"},
    {0, u"More", kMoreMenu},
    {cmd::about, u"About Caddiebrain"},
    {cmd::exit, u"Exit"},
};
inline constexpr MenuDef kTestMenus[] = {
    {kViewMenu, u"Round", kViewItems},
    {kMoreMenu, u"More", kMoreItems},
};
inline constexpr BarDef kTestBars[] = {
    {kViewBar, {cmd::newRound, u"New Round"}, {0, u"Menu", kViewMenu}},
    {kFormBar, {cmd::ok, u"Done"}, {cmd::cancel, u"Cancel"}},
};

// The toolkit, once per process, with the tests' bars.
inline void startWindowLayer() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  initWindowing(argc, argv);
  setBarTables(kTestBars, kTestMenus);
}

// The main window holds the view; it answers nothing itself (WM_CLOSE destroys it).
inline intptr_t bareMainWindowProc(Window*, uint32_t msg, uintptr_t, intptr_t) {
  return msg == WM_SETTINGCHANGE ? 1 : 0;  // its views lay themselves out
}

class WindowLayerTest : public TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    startWindowLayer();
    setScreenSize(240, 320);
    ASSERT_NE(createMainWindow(bareMainWindowProc), nullptr);
    bringToFront();  // the window has the keyboard, as a golfer's does
    setMenuHook([](Window*, const std::vector<MenuEntry>&) { return 0; });
  }
  void TearDown() override {
    setDialogHook(nullptr);
    setMenuHook(nullptr);
    destroyMainWindow();
    processEvents();
    TempStoreTest::TearDown();
  }
  // Runs fn on the next modal dialog that opens (then the hook is cleared).
  static void onNextDialog(std::function<void(Window*)> fn) {
    setDialogHook([fn](Window* d) {
      auto run = fn;  // clearing the hook destroys this lambda
      setDialogHook(nullptr);
      run(d);
    });
  }
};

}  // namespace cb::test
