// The program at the keyboard, as a golfer meets it: every key goes to the application the way
// the window system delivers it (tests/support/keys.h), never to a screen's procedure, and after
// each step the test looks at where the keyboard is. Then the window at the sizes a desktop and
// a phone give it: the handheld screen whole, centred and scaled (filling a phone's tall
// window), with everything it shows inside it.
#include "support/keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTextBrowser>
#include <QWidget>
#include <QtTest/QTest>
#include <string>

#include "courses/course_edit.h"
#include "courses/screens/course_screens.h"
#include "demo/demo_store.h"
#include "games/screens/game_setup_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "platform/help.h"
#include "platform/locale.h"
#include "platform/qt/popups.h"
#include "players/screens/player_screens.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "shots/screens/shot_screens.h"
#include "store/store.h"
#include "text/strings.h"

namespace cb {
namespace {

namespace hole = ids::holeView;

// The golfer's sample store, the round list shown, the real menu (no test answers it).
class KeysTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
    setMenuHook(nullptr);
    setHelpHook([](const std::string&) {});
    showRoundList();
    processEvents();
    ASSERT_NE(mainView(), nullptr);
  }
  void TearDown() override {
    setHelpHook(nullptr);
    UiTest::TearDown();
  }

  static int focusedControl() {
    int id = 0;
    test::keyboardDialog(&id);
    return id;
  }
  static std::string screenWithKeyboard() {
    Window* d = test::keyboardDialog();
    return d && screenOf(d) ? screenOf(d)->name : "none";
  }

  // The round list's selection moved with the arrows onto the round, then "Resume Round".
  void resumeWithKeys(uint32_t round) {
    Window* list = mainView();
    ASSERT_EQ(screenWithKeyboard(), "round_list") << test::describeFocus();
    for (int guard = 0; guard < 40; ++guard) {
      const int row = lvSelected(list, ids::roundList::list);
      if (row >= 0 && uint32_t(lvRowData(list, ids::roundList::list, row)) == round) break;
      test::pressKey(Qt::Key_Down);
    }
    test::actionKey();  // Enter on the list opens the menu
    ASSERT_TRUE(test::menuOpen());
    ASSERT_TRUE(test::chooseMenu(u"Resume Round"));
    processEvents();
    ASSERT_EQ(session().round.id, round);
  }

  static int storedGross(uint32_t round, int slot, int hole) {
    RoundRecord r{};
    EXPECT_TRUE(loadRound(round, r));
    return r.slots[slot].gross[hole];
  }
};

TEST_F(KeysTest, EveryKeyAtBothEndsOfTheMenuAndItsSubmenus) {
  // The round list's menu, then the hole view's with its two submenus.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "round list" : "hole view");
    if (pass == 1) resumeWithKeys(sampleRounds().fourPlayers);
    test::rightSoftKey();
    ASSERT_TRUE(test::menuOpen());
    const std::u16string first = test::currentMenuRow();
    for (int key : {Qt::Key_Up, Qt::Key_Home, Qt::Key_PageUp, Qt::Key_Up}) {
      test::pressKey(key);
      EXPECT_EQ(test::currentMenuRow(), first);
    }
    test::pressKey(Qt::Key_End);
    const std::u16string last = test::currentMenuRow();
    EXPECT_NE(last, first);
    for (int key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Down}) {
      test::pressKey(key);
      EXPECT_EQ(test::currentMenuRow(), last);
    }
    // Up from the last row reaches the first again, one row at a time.
    for (int guard = 0; guard < 20 && test::currentMenuRow() != first; ++guard)
      test::pressKey(Qt::Key_Up);
    EXPECT_EQ(test::currentMenuRow(), first);
    test::pressKey(Qt::Key_Escape);
    EXPECT_FALSE(test::menuOpen());
  }
  // A submenu: its back row is the first, its last item the last.
  ASSERT_TRUE(test::chooseMenu(u"Round"));
  ASSERT_TRUE(test::menuOpen());
  for (int key :
       {Qt::Key_Home, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Down, Qt::Key_PageDown})
    test::pressKey(key);
  EXPECT_EQ(test::currentMenuRow(), u"Pause Round");
  test::pressKey(Qt::Key_Left);  // back to the top level
  EXPECT_EQ(test::currentMenuRow(), u"Round");
  test::pressKey(Qt::Key_F1);
  EXPECT_FALSE(test::menuOpen());
  EXPECT_EQ(focusedControl(), hole::strokes1) << test::describeFocus();
}

TEST_F(KeysTest, TheKeyboardComesBackAfterAModalScreen) {
  // About from the round list's menu, closed with Done: the list has the keyboard again and
  // the Action key opens the menu.
  ASSERT_EQ(focusedControl(), ids::roundList::list) << test::describeFocus();
  std::string opened;
  onNextDialog([&](Window* d) {
    opened = screenOf(d)->name;
    test::leftSoftKey();
  });
  ASSERT_TRUE(test::chooseMenu(u"About Caddiebrain"));
  EXPECT_EQ(opened, "about");
  EXPECT_EQ(screenWithKeyboard(), "round_list") << test::describeFocus();
  EXPECT_EQ(focusedControl(), ids::roundList::list);
  test::actionKey();
  EXPECT_TRUE(test::menuOpen());
  test::pressKey(Qt::Key_Escape);

  // In the hole view: the round timer, cancelled; the golfer types the next score at once.
  const uint32_t round = sampleRounds().fourPlayers;
  resumeWithKeys(round);
  const int shown = session().hole();
  test::typeKeys(u"5");  // row 0; the keyboard moves on to its putts or the next row
  const int next = focusedControl();
  ASSERT_TRUE(next == hole::putts1 || next == hole::strokes1 + 1) << test::describeFocus();
  opened.clear();
  onNextDialog([&](Window* d) {
    opened = screenOf(d)->name;
    test::rightSoftKey();  // Cancel
  });
  ASSERT_TRUE(test::chooseMenu(u"Round/Round Timer"));
  EXPECT_EQ(opened, "round_timer");
  EXPECT_EQ(focusedControl(), next) << test::describeFocus();
  test::typeKeys(u"2");
  EXPECT_EQ(storedGross(round, 0, shown), 5);
  RoundRecord stored{};
  ASSERT_TRUE(loadRound(round, stored));
  if (next == hole::putts1)
    EXPECT_EQ(puttsFieldText(stored, 0, shown), u"2");
  else
    EXPECT_EQ(storedGross(round, 1, shown), 2);
}

TEST_F(KeysTest, TheHoleViewOpensInTheFirstStrokesFieldAndPlaysWithKeysOnly) {
  const uint32_t round = sampleRounds().fourPlayers;
  resumeWithKeys(round);
  Window* view = mainView();
  ASSERT_EQ(screenWithKeyboard().rfind("hole_view", 0), 0u) << test::describeFocus();
  EXPECT_EQ(focusedControl(), hole::strokes1) << test::describeFocus();
  auto* field = qobject_cast<QLineEdit*>(test::keyboardWidget());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->selectedText(), field->text());  // what is typed replaces it

  // A hole with keys only: a score per player, the Action key's menu, "Next".
  const int first = session().hole();
  int rows = 0;
  for (int r = 0; r < kSlotCount; ++r) rows += session().round.slots[r].playerId != 0;
  for (int r = 0; r < rows; ++r) {
    EXPECT_EQ(focusedControl() == hole::strokes1 + r || focusedControl() == hole::putts1 + r - 1,
              true)
        << test::describeFocus();
    test::typeKeys(std::u16string(1, char16_t(u'3' + r)));
    if (focusedControl() >= hole::putts1 && focusedControl() < hole::putts1 + kSlotCount)
      test::typeKeys(u"2");
  }
  answers = {IDYES, IDYES, IDYES, IDYES};  // whatever the games ask on leaving the hole
  test::leftSoftKey();                     // "Next"
  ASSERT_EQ(mainView(), view);
  EXPECT_EQ(session().hole(), nextHole(first));
  EXPECT_EQ(focusedControl(), hole::strokes1) << "the next hole starts in row 0";
  for (int r = 0; r < rows; ++r) EXPECT_EQ(storedGross(round, r, first), 3 + r) << r;

  // Down on the strokes field does not change the hole; the hole list keeps the keyboard when
  // a hole is chosen there.
  test::pressKey(Qt::Key_Down);
  EXPECT_EQ(session().hole(), nextHole(first));
  focusItem(view, hole::holeList);  // the golfer taps the list
  test::pressKey(Qt::Key_Up);
  EXPECT_EQ(session().hole(), first);
  EXPECT_EQ(focusedControl(), hole::holeList) << test::describeFocus();
}

TEST_F(KeysTest, PAndTheMenuOpenGpsAndTheDistanceCalculatorFromAnywhereInTheHoleView) {
  resumeWithKeys(sampleRounds().fourPlayers);
  Window* view = mainView();
  // "P" from the strokes field, from the hole list and from the game list.
  for (int control : {hole::strokes1, hole::holeList, hole::teeList, hole::gameList}) {
    if (!isItemVisible(view, control)) continue;
    SCOPED_TRACE(control);
    focusItem(view, control);
    std::string opened;
    onNextDialog([&](Window* d) {
      opened = screenOf(d)->name;
      test::leftSoftKey();  // Done
    });
    test::typeKeys(u"p");
    EXPECT_EQ(opened, "gps_view");
    EXPECT_EQ(focusedControl(), control) << test::describeFocus();
  }
  // The distance calculator from the hole view's menu and from the GPS view's.
  std::string opened;
  onNextDialog([&](Window* d) {
    opened = screenOf(d)->name;
    sendCommand(d, ids::distanceCalculator::ok);  // a tap on its "OK"
  });
  ASSERT_TRUE(test::chooseMenu(u"Distance Calculator"));
  EXPECT_EQ(opened, "distance_calculator");
  std::string inner;
  onNextDialog([&](Window* gps) {
    opened = screenOf(gps)->name;
    onNextDialog([&](Window* d) {
      inner = screenOf(d)->name;
      sendCommand(d, ids::distanceCalculator::ok);
    });
    EXPECT_TRUE(test::chooseMenu(u"Distance Calculator"));
    test::leftSoftKey();
  });
  test::typeKeys(u"p");
  EXPECT_EQ(opened, "gps_view");
  EXPECT_EQ(inner, "distance_calculator");
}

TEST_F(KeysTest, RotationShowsOnlyTheLayoutTurnedTo) {
  resumeWithKeys(sampleRounds().fourPlayers);
  Window* view = mainView();
  EXPECT_TRUE(isItemVisible(view, hole::teeList));
  test::rotateKey();
  ASSERT_GT(screenWidth(), screenHeight());
  EXPECT_FALSE(isItemVisible(view, hole::teeList));  // the landscape line names the tee
  EXPECT_EQ(focusedControl(), hole::strokes1) << test::describeFocus();
  test::rotateKey();
  EXPECT_TRUE(isItemVisible(view, hole::teeList));
}

TEST_F(KeysTest, ANewRoundFromTheRoundListWithKeysOnly) {
  const size_t roundsBefore = CbRecordIds(kRoundDb).size();
  test::leftSoftKey();  // "New Round"
  ASSERT_EQ(screenWithKeyboard(), "new_round") << test::describeFocus();
  EXPECT_EQ(focusedControl(), ids::newRound::course);
  test::pressKey(Qt::Key_Down);  // the next course
  test::leftSoftKey();           // "Done": the players of the round
  ASSERT_EQ(screenWithKeyboard(), "round_players") << test::describeFocus();
  test::leftSoftKey();  // "Done": the hole view
  ASSERT_EQ(CbRecordIds(kRoundDb).size(), roundsBefore + 1);
  ASSERT_EQ(screenWithKeyboard().rfind("hole_view", 0), 0u) << test::describeFocus();
  EXPECT_EQ(focusedControl(), hole::strokes1) << test::describeFocus();
  const uint32_t round = session().round.id;
  const int hole = session().hole();
  test::typeKeys(u"4");
  EXPECT_EQ(storedGross(round, 0, hole), 4);
}

TEST_F(KeysTest, ADoubleTapOnACourseInThePickerOpensItsDetails) {
  test::leftSoftKey();  // "New Round"
  Window* picker = mainView();
  ASSERT_EQ(screenOf(picker)->name, std::string("new_round"));
  test::pressKey(Qt::Key_Down);  // the second course
  const std::u16string chosen =
      listText(picker, ids::newRound::course, listSelected(picker, ids::newRound::course));
  QWidget* spinner = test::keyboardWidget();
  ASSERT_NE(spinner, nullptr);
  std::string opened;
  std::u16string shown;
  onNextDialog([&](Window* d) {
    opened = screenOf(d)->name;
    shown = itemText(d, ids::courseEditor::name);
    EXPECT_TRUE(test::chooseMenu(u"Cancel"));
  });
  // Two taps: the first opens the list, the second (on the list now over it) means Details.
  const QPoint middle = spinner->rect().center();
  QTest::mouseClick(spinner, Qt::LeftButton, {}, middle);
  processEvents();
  QWidget* under = QApplication::widgetAt(spinner->mapToGlobal(middle));
  QTest::mouseClick(under ? under : spinner, Qt::LeftButton, {},
                    under ? under->mapFromGlobal(spinner->mapToGlobal(middle)) : middle);
  processEvents();
  EXPECT_EQ(opened, "course_editor");
  EXPECT_EQ(shown, chosen);
  EXPECT_EQ(mainView(), picker);
  EXPECT_EQ(focusedControl(), ids::newRound::course) << test::describeFocus();
}

TEST_F(KeysTest, AGolferAddedFromTheRoundListWithKeysOnly) {
  const size_t before = CbRecordIds(kPlayerDb).size();
  std::string list, editor, afterEditor;
  onNextDialog([&](Window* golfers) {
    list = screenOf(golfers)->name;
    onNextDialog([&](Window* d) {
      editor = screenOf(d)->name;
      EXPECT_EQ(focusedControl(), ids::playerFields::name) << test::describeFocus();
      test::typeKeys(u"Kim Lee");
      test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
      EXPECT_EQ(focusedControl(), ids::playerFields::cardName) << test::describeFocus();
      test::typeKeys(u"Kim");
      test::leftSoftKey();  // "Done"
    });
    EXPECT_TRUE(test::chooseMenu(u"Add"));
    afterEditor = screenWithKeyboard();
    test::leftSoftKey();  // the list's "Done"
  });
  ASSERT_TRUE(test::chooseMenu(u"More/Players"));
  EXPECT_EQ(list, "golfer_list");
  EXPECT_EQ(editor, "player_editor");
  EXPECT_EQ(afterEditor, "golfer_list");
  EXPECT_EQ(screenWithKeyboard(), "round_list") << test::describeFocus();
  ASSERT_EQ(CbRecordIds(kPlayerDb).size(), before + 1);
  bool found = false;
  for (uint32_t id : CbRecordIds(kPlayerDb)) {
    PlayerRecord p{};
    if (loadPlayer(id, p) && toWide(p.name, sizeof p.name) == u"Kim Lee")
      found = toWide(p.cardName, sizeof p.cardName) == u"Kim";
  }
  EXPECT_TRUE(found);
}

TEST_F(KeysTest, AGameAddedAndItsStandingsFromTheHoleViewWithKeysOnly) {
  resumeWithKeys(sampleRounds().fourPlayers);
  const int before = gamesInUse(session().round, session().games);
  std::string list, setup, afterSetup;
  int typeFocused = 0;
  onNextDialog([&](Window* games) {
    list = screenOf(games)->name;
    onNextDialog([&](Window* d) {
      setup = screenOf(d)->name;
      typeFocused = focusedControl();
      test::pressKey(Qt::Key_Down);  // a kind of game
      for (int guard = 0; guard < 8 && focusedControl() != ids::gameSetup::wagerWhole; ++guard)
        test::pressKey(Qt::Key_Tab);
      EXPECT_EQ(focusedControl(), ids::gameSetup::wagerWhole) << test::describeFocus();
      test::typeKeys(u"2");  // two a hole
      test::leftSoftKey();   // "Done" with the rest as offered
      if (isWindow(d) && !dialogEnded(d)) {
        std::string asked;
        for (const MessageBoxCall& b : boxes) asked += wideToUtf8(b.text) + " / ";
        ADD_FAILURE() << "game setup stayed open; type row "
                      << listSelected(d, ids::gameSetup::type) << "; asked: " << asked;
        endDialog(d, 0);
      }
    });
    EXPECT_TRUE(test::chooseMenu(u"Add"));
    afterSetup = screenWithKeyboard();
    test::leftSoftKey();
  });
  ASSERT_TRUE(test::chooseMenu(u"Round/Games"));
  EXPECT_EQ(list, "games_in_play");
  EXPECT_EQ(setup, "game_setup");
  EXPECT_EQ(typeFocused, ids::gameSetup::type);
  EXPECT_EQ(afterSetup, "games_in_play");
  EXPECT_EQ(gamesInUse(session().round, session().games), before + 1);
  GameSet stored;
  RoundRecord round{};
  ASSERT_EQ(loadRound(session().round.id, round), 1);
  ASSERT_EQ(loadGameSet(round, stored), 1);
  ASSERT_EQ(gamesInUse(round, stored), before + 1);
  EXPECT_EQ(stored.entries[size_t(before)].wager, 2u);
  EXPECT_EQ(focusedControl(), hole::strokes1) << test::describeFocus();

  std::string standings;
  onNextDialog([&](Window* d) {
    standings = screenOf(d)->name;
    test::leftSoftKey();
  });
  ASSERT_TRUE(test::chooseMenu(u"Game Standings"));
  EXPECT_EQ(standings, "game_standings");
  EXPECT_EQ(focusedControl(), hole::strokes1) << test::describeFocus();
}

// --- The window at a desktop's and a phone's sizes ---------------------------------------------

QWidget* desktopWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("Caddiebrain") && w->isVisible()) return w;
  return nullptr;
}
QRect screenRect() {
  QWidget* screen = desktopWindow()->findChild<QWidget*>(QStringLiteral("screen"));
  return QRect(screen->mapToGlobal(QPoint(0, 0)), screen->size());
}

TEST_F(KeysTest, TheScreenFillsTheWindowWholeAndCentredWithEverythingInsideIt) {
  resumeWithKeys(sampleRounds().fourPlayers);
  QWidget* window = desktopWindow();
  ASSERT_NE(window, nullptr);
  const int fontAtOne = test::keyboardWidget()->font().pixelSize();
  for (QSize size : {QSize(1024, 768), QSize(720, 1440), QSize(360, 720)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    window->resize(size);
    processEvents();
    ASSERT_EQ(window->size(), size);
    const QRect outer(window->mapToGlobal(QPoint(0, 0)), size);
    const QRect screen = screenRect();
    EXPECT_TRUE(outer.contains(screen));
    if (size.height() >= 2 * size.width()) {
      // A phone's window, much taller than the screen's shape: the screen fills it.
      EXPECT_EQ(screen, outer);
    } else {
      // As large as it fits, its proportions kept, centred.
      EXPECT_TRUE(screen.width() >= size.width() - 1 || screen.height() >= size.height() - 1);
      EXPECT_NEAR(double(screen.width()) / screen.height(), 240.0 / 320.0, 0.01);
      EXPECT_LE(std::abs((screen.left() - outer.left()) - (outer.right() - screen.right())), 1);
      EXPECT_LE(std::abs((screen.top() - outer.top()) - (outer.bottom() - screen.bottom())), 1);
    }
    // Drawn at that size: the fields' fonts grew with it.
    const double scale = double(screen.width()) / 240;
    EXPECT_NEAR(test::keyboardWidget()->font().pixelSize(), fontAtOne * scale, scale + 1);
    // The view, a message box with a long question, the menu and the help stay inside.
    Window* view = mainView();
    QWidget* shown =
        window->findChild<QWidget*>(QStringLiteral("dialog%1").arg(templateNumber(view)));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()), screen);
    for (int text : {kMsgTeeDetailsHint, kMsgCourseNeedsNameAndTee, 7019}) {
      std::unique_ptr<QDialog> box =
          buildMessageBox(view, loadText(text), u"Caddiebrain", MB_YESNO | MB_ICONQUESTION);
      EXPECT_TRUE(screen.contains(box->geometry())) << text;
      EXPECT_LT(box->width(), screen.width()) << "the text is wrapped to the screen";
    }
    test::rightSoftKey();
    ASSERT_TRUE(test::menuOpen());
    QWidget* panel = menuPanel();
    EXPECT_TRUE(screen.contains(QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size())));
    test::pressKey(Qt::Key_Escape);
    setHelpHook(nullptr);
    QTextBrowser* help = openHelpView("holes");
    ASSERT_NE(help, nullptr);
    QWidget* helpView = help->parentWidget();
    EXPECT_EQ(QRect(helpView->mapToGlobal(QPoint(0, 0)), helpView->size()), screen);
    test::backKey();
    EXPECT_FALSE(helpViewOpen());
    setHelpHook([](const std::string&) {});
  }
  // Turned on a large window: the other shape, still whole and centred.
  test::rotateKey();
  const QRect turned = screenRect();
  EXPECT_NEAR(double(turned.width()) / turned.height(), 320.0 / 240.0, 0.01);
  EXPECT_EQ(window->size(), QSize(360, 720));
}

}  // namespace
}  // namespace cb
