// The window layer, driven as screens drive it: templates, rotation, soft keys and menus, keys,
// timers, fields and lists.
#include "platform/window.h"

#include <gtest/gtest.h>

#include <map>

#include "kit/commands.h"
#include "platform/window_fixture.h"

namespace cb {
namespace {

// Both templates use these ids, so a test can look up the same control before and after a turn.
constexpr int kEdit = 10, kSpin = 11, kList = 12, kCheck = 13, kField = 14, kDigitsEdit = 15;

constexpr ControlTemplate kP[] = {
    {kEdit, Ctl::edit, u"", 0, 10, 10, 100, 20},
    {kSpin, Ctl::spinner, nullptr, 0, 10, 40, 100, 22},
    {kCheck, Ctl::check, u"Tick", 0, 10, 70, 100, 20},
    {kField, Ctl::field, u"", 0, 120, 10, 100, 20},
    {kDigitsEdit, Ctl::edit, u"", kDigits, 120, 40, 100, 20},
    {kList, Ctl::listView, nullptr, 0, 0, 100, 240, 150},
};
// Every control differs from its place in kP in x, y or width, so one left unmoved by a rotation
// fails the check. The check box, for example, goes from y 70, width 100 to y 40, width 140.
constexpr ControlTemplate kL[] = {
    {kEdit, Ctl::edit, u"", 0, 10, 10, 140, 20},
    {kSpin, Ctl::spinner, nullptr, 0, 160, 10, 140, 22},
    {kCheck, Ctl::check, u"Tick", 0, 10, 40, 140, 20},
    {kField, Ctl::field, u"", 0, 160, 40, 140, 20},
    {kDigitsEdit, Ctl::edit, u"", kDigits, 160, 70, 140, 20},
    {kList, Ctl::listView, nullptr, 0, 0, 100, 320, 110},
};
constexpr DialogTemplate kT290{290, kP};
constexpr DialogTemplate kT490{490, kL};
// The slots are portrait, square and landscape. With the square one null, a 240x240 screen falls
// back to 290.
const TemplateSet kBoth{&kT290, nullptr, &kT490};
const TemplateSet kPortraitOnly{&kT290};

// What the test dialog received.
struct Log {
  std::vector<int> commands;
  std::vector<int> chars;
  std::vector<int> timers;
  int hotkeys = 0;
  int settingChanges = 0;
  intptr_t initParam = -1;
  // Handed to setUpScreen when the window opens. With 1 the back key arrives as WM_HOTKEY; with 0
  // on the form bar it cancels the dialog.
  int backOverride = 0;
  // Read in WM_INITDIALOG, so a test must set it before it opens the window.
  int bar = test::kViewBar;
  std::u16string textAtDone;
};
// Global because testProc is a plain function with no captures; the fixture resets it before each
// test.
Log gLog;

intptr_t testProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      gLog.initParam = lParam;
      setUpScreen(w, gLog.bar, gLog.backOverride);
      return 1;
    case WM_COMMAND:
      // Only clicks are logged; other notifications go back unhandled and so never mix with the
      // commands the tests count.
      if (commandCode(wParam) != BN_CLICKED) return 0;
      gLog.commands.push_back(commandId(wParam));
      if (commandId(wParam) == IDOK) {
        // Copied while the dialog is still open, because the tests read it after runDialog has
        // returned.
        gLog.textAtDone = itemText(w, kEdit);
        endDialog(w, 42);
      }
      // Cancel is logged but answered with 0: closing the dialog with IDCANCEL is left to the
      // layer.
      return commandId(wParam) == IDOK ? 1 : 0;
    case WM_CHAR:
      gLog.chars.push_back(int(wParam));
      return 1;
    case WM_TIMER:
      gLog.timers.push_back(int(wParam));
      return 1;
    case WM_HOTKEY:
      ++gLog.hotkeys;
      return 0;  // let the layer delete a character
    case WM_SETTINGCHANGE:
      ++gLog.settingChanges;
      // Answering 0 leaves the new layout to the layer, which the rotation test depends on.
      return 0;
    default:
      return 0;
  }
}

class WindowTest : public test::WindowLayerTest {
 protected:
  void SetUp() override {
    WindowLayerTest::SetUp();
    gLog = Log{};
  }
};

TEST(ChooseTemplate, PicksByShapeAndWhatExists) {
  constexpr DialogTemplate t3{390, kP};
  const TemplateSet withSquare{&kT290, &t3, &kT490};
  struct Case {
    const TemplateSet* set;
    int w, h, expected;
  } cases[] = {
      {&kBoth, 240, 320, 290}, {&kBoth, 320, 240, 490},      {&kPortraitOnly, 320, 240, 290},
      {&kBoth, 240, 240, 290}, {&withSquare, 240, 240, 390}, {&withSquare, 320, 240, 490},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseTemplate(*c.set, c.w, c.h)->number, c.expected) << c.w << "x" << c.h;
}

TEST_F(WindowTest, ModalDialogGetsItsParameterTextAndResult) {
  // The hook has to be in place first, since runDialog does not return until the dialog ends.
  onNextDialog([](Window* d) {
    typeText(d, kEdit, u"Augusta");
    sendKey(d, VK_F1);  // the left soft key of a form's bar is Done
  });
  gLog.bar = test::kFormBar;
  EXPECT_EQ(runDialog(nullptr, testProc, 7, kBoth), 42);
  EXPECT_EQ(gLog.initParam, 7);
  EXPECT_EQ(gLog.textAtDone, u"Augusta");
}

TEST_F(WindowTest, RotationMovesEveryControlAndKeepsEntries) {
  Window* w = createView(nullptr, testProc, kBoth);
  ASSERT_NE(w, nullptr);
  typeText(w, kEdit, u"kept");
  listAdd(w, kSpin, u"one", 11);
  // The data value 22 differs from the index 1, so the checks after the turn tell a kept selection
  // from kept data.
  listAdd(w, kSpin, u"two", 22);
  listSelect(w, kSpin, 1);
  checkItem(w, kCheck, true);
  lvAddColumn(w, kList, u"A", 50);
  // The width of 60 does not last: after the turn this column should fill 320 - 50 = 270 less the
  // scroll bar, give or take 4.
  lvAddColumn(w, kList, u"B", 60);
  lvAddRow(w, kList, {u"x", u"y"}, 5);

  sendKey(w, VK_ROTATE);
  EXPECT_EQ(screenWidth(), 320);
  EXPECT_EQ(templateNumber(w), 490);
  EXPECT_EQ(gLog.settingChanges, 1);
  for (const ControlTemplate& t : kL) {
    Rect r = itemRect(w, t.id);
    EXPECT_EQ(r.x, t.x) << t.id;
    EXPECT_EQ(r.y, t.y) << t.id;
    EXPECT_EQ(r.w, t.w) << t.id;
  }
  EXPECT_EQ(itemText(w, kEdit), u"kept");
  EXPECT_EQ(listSelected(w, kSpin), 1);
  EXPECT_EQ(listData(w, kSpin, 1), 22);
  EXPECT_TRUE(isChecked(w, kCheck));
  EXPECT_EQ(lvCell(w, kList, 0, 1), u"y");
  // The last column takes what the others and a scroll bar leave.
  EXPECT_NEAR(lvColumnWidth(w, kList, 1), 320 - 50 - scrollBarWidth(), 4);

  // Turns back without a key press, so the portrait layout is restored by the other route too.
  rotateScreen();
  EXPECT_EQ(templateNumber(w), 290);
  EXPECT_EQ(itemRect(w, kList).w, 240);
  destroyWindow(w);
}

TEST_F(WindowTest, SoftKeysAndMenusFollowTheBarTable) {
  Window* w = createView(nullptr, testProc, kBoth);
  EXPECT_EQ(softKeyText(w, 0), u"New Round");
  EXPECT_EQ(softKeyText(w, 1), u"Menu");
  sendKey(w, VK_F1);
  ASSERT_EQ(gLog.commands.size(), 1u);
  EXPECT_EQ(gLog.commands[0], cmd::newRound);

  // The three edits are made before the menu opens and are checked through the entries the hook
  // receives.
  removeMenuItem(w, cmd::deleteRound);
  enableMenuItem(w, cmd::postRound, false);
  insertMenuItem(w, cmd::about, 7777, u"Inserted");
  std::vector<MenuEntry> seen;
  // The returned command stands for the user's pick and comes back to testProc as a WM_COMMAND.
  // The lambda holds a reference to the local seen, so no menu may open after this test's body
  // ends; TearDown clears the hook.
  setMenuHook([&](Window*, const std::vector<MenuEntry>& entries) {
    seen = entries;
    return cmd::receive;  // "Receive", inside the "More" submenu
  });
  sendKey(w, VK_F2);
  EXPECT_EQ(gLog.commands.back(), cmd::receive);
  std::map<int, MenuEntry> byCommand;
  for (const MenuEntry& e : seen) byCommand[e.command] = e;
  // count is used because [] would insert an empty entry and make the command look present.
  EXPECT_FALSE(byCommand.count(cmd::deleteRound));
  EXPECT_FALSE(byCommand[cmd::postRound].enabled);
  EXPECT_EQ(byCommand[7777].text, u"Inserted");
  EXPECT_EQ(byCommand[cmd::receive].depth, 1);
  EXPECT_EQ(seen.back().text, u"Exit");
  destroyWindow(w);
}

TEST_F(WindowTest, BackKeyCancelsOrDeletesACharacter) {
  gLog.bar = test::kFormBar;
  onNextDialog([](Window* d) { sendKey(d, VK_TBACK); });
  EXPECT_EQ(runDialog(nullptr, testProc, 0, kBoth), IDCANCEL);

  // The log is not reset between the two dialogs, so the single hotkey counted below also shows
  // that the first one got none.
  gLog.backOverride = 1;
  onNextDialog([](Window* d) {
    // Back turns "abc" into "ab" because testProc answers WM_HOTKEY with 0.
    typeText(d, kEdit, u"abc");
    sendKey(d, VK_TBACK);
    sendKey(d, VK_RETURN);  // nobody takes Return: it is Done
  });
  EXPECT_EQ(runDialog(nullptr, testProc, 0, kBoth), 42);
  EXPECT_EQ(gLog.hotkeys, 1);
  EXPECT_EQ(gLog.textAtDone, u"ab");
}

TEST_F(WindowTest, FieldsSendLettersToTheDialogAndKeypadLettersBecomeDigits) {
  Window* w = createView(nullptr, testProc, kBoth);
  typeText(w, kField, u"4p5");
  EXPECT_EQ(itemText(w, kField), u"45");
  // Only the letter reaches testProc; the digits 4 and 5 stay in the field and are not logged.
  ASSERT_EQ(gLog.chars.size(), 1u);
  EXPECT_EQ(gLog.chars[0], 'p');

  typeText(w, kDigitsEdit, u"1x2");
  EXPECT_EQ(itemText(w, kDigitsEdit), u"12");  // digits only

  setKeypadTranslator([](int ch) { return ch == 'b' || ch == 'B' ? int('2') : ch; }, true);
  numberFields(w);
  typeText(w, kDigitsEdit, u"B");
  EXPECT_EQ(itemText(w, kDigitsEdit), u"122");
  // The translator is global and TearDown does not clear it, so leaving it set would change typing
  // in later tests.
  setKeypadTranslator(nullptr, false);
  destroyWindow(w);
}

TEST_F(WindowTest, TimersRunUntilKilledAndReachTheDialog) {
  Window* w = createView(nullptr, testProc, kBoth);
  setTimer(w, 1, 2000);
  EXPECT_EQ(timerInterval(w, 1), 2000);
  // Sent directly, so the test need not wait out the two seconds.
  sendMessage(w, WM_TIMER, 1);
  EXPECT_EQ(gLog.timers, std::vector<int>{1});
  killTimer(w, 1);
  EXPECT_EQ(timerInterval(w, 1), 0);
  destroyWindow(w);
  EXPECT_FALSE(isWindow(w));
}

TEST_F(WindowTest, ListViewsSortByDataAndKeepSelection) {
  Window* w = createView(nullptr, testProc, kBoth);
  lvAddColumn(w, kList, u"Name", 100);
  // The text is the tens digit, so 30 becomes "3", and the cell text shows which row went where.
  for (int v : {30, 10, 20}) lvAddRow(w, kList, {std::u16string(1, char16_t('0' + v / 10))}, v);
  // The comparator gets the rows' data values, not their text: 30, 10, 20 becomes 10, 20, 30.
  lvSort(w, kList, [](intptr_t a, intptr_t b) { return a < b ? -1 : a > b ? 1 : 0; });
  EXPECT_EQ(lvCell(w, kList, 0, 0), u"1");
  EXPECT_EQ(lvRowData(w, kList, 2), 30);
  // -1 means no selection; neither adding rows nor sorting selects one.
  EXPECT_EQ(lvSelected(w, kList), -1);
  lvSelect(w, kList, 1);
  EXPECT_EQ(lvSelected(w, kList), 1);
  lvClear(w, kList);
  EXPECT_EQ(lvRowCount(w, kList), 0);
  destroyWindow(w);
}

TEST_F(WindowTest, MissingTemplateOpensNothing) {
  const TemplateSet none{nullptr};
  EXPECT_EQ(createView(nullptr, testProc, none), nullptr);
  // 0 differs from both 42 and IDCANCEL, so a dialog that never opened cannot pass for one that
  // was closed.
  EXPECT_EQ(runDialog(nullptr, testProc, 0, none), 0);
}

TEST(MessageBoxDefault, TakesTheDefaultButton) {
  EXPECT_EQ(messageBoxDefault(MB_OK | MB_ICONSTOP), IDOK);
  EXPECT_EQ(messageBoxDefault(MB_YESNO), IDYES);
  // The default counts in button order: the second of Yes and No is No.
  EXPECT_EQ(messageBoxDefault(MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(messageBoxDefault(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(messageBoxDefault(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
}

}  // namespace
}  // namespace cb
