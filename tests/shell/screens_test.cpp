// The shell's screens and the round list, driven offscreen through the window layer.
#include <gtest/gtest.h>

#include <cstring>

#include "courses/course_list.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "platform/help.h"
#include "platform/locale.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/screens/shell_screens.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_store.h"
#include "text/times.h"

namespace cb {
namespace {

namespace list = ids::roundList;
namespace newRound = ids::newRound;
namespace timer = ids::roundTimer;
namespace prefs = ids::preferences;

uint32_t addTestCourse(const char* name) {
  CourseRecord c = blankCourse();
  toNarrow(utf8ToWide(name), c.name, sizeof c.name);
  toNarrow(u"Blue", c.teeName[0], sizeof c.teeName[0]);
  toNarrow(u"White", c.teeName[1], sizeof c.teeName[1]);
  return isSaved(addCourse(c)) ? c.id : 0;
}

uint32_t addTestRound(uint32_t course, uint32_t start, uint32_t finish, int gross = 0) {
  RoundRecord r = newRoundRecord(course, 0, 0, 0);
  r.startTime = start;
  r.finishTime = finish;
  for (int h = 0; h < 18 && gross; ++h) r.slots[0].gross[h] = uint8_t(gross);
  EXPECT_EQ(addRound(r, 0), WriteResult::saved);
  return r.id;
}

// Stand-ins for screens other parts will bring.
constexpr ControlTemplate kStubControls[] = {{1, Ctl::text, u"stub", 0, 0, 0, 100, 20}};
constexpr DialogTemplate kStubSummaryTemplate{dlg::summary, kStubControls};
constexpr DialogTemplate kStubCourseListTemplate{dlg::courseList, kStubControls};
intptr_t stubProc(Window*, uint32_t, uintptr_t, intptr_t) { return 0; }
// The view kind lets the resuming test find this screen as the main view instead of as a modal
// dialog.
const ScreenDef kStubSummary{.name = "summary",
                             .templates = {&kStubSummaryTemplate},
                             .proc = stubProc,
                             .bar = 0,
                             .help = "tscore",
                             .kind = ScreenKind::view};
// Its test registers it together with fakeCourseList, and that function's counter shows whether
// the screen was opened.
const ScreenDef kStubCourseList{.name = "course_list",
                                .templates = {&kStubCourseListTemplate},
                                .proc = stubProc,
                                .bar = 0,
                                .help = "golfcourses"};

class ScreensTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Set after the base fixture is up. Noon on 1 July 2024 is what the list and the timer then
    // take for now.
    setClockOverride(secondsFromSystemTime({2024, 7, 1, 12, 0, 0}));
  }
  void TearDown() override {
    // The override is not part of the fixture object, so it is put back to 0 here and no later
    // test starts with this date.
    setClockOverride(0);
    UiTest::TearDown();
  }
  // Storing any options value makes roundOptionsExist() true, which keeps the question away; 0 has
  // no meters bit, so the unit is yards.
  void answerUnitQuestion() { writeRoundOptions(0); }
};

TEST_F(ScreensTest, UnitQuestionIsAskedOnceAndWritesTheUnit) {
  ASSERT_FALSE(roundOptionsExist());
  int asked = 0;
  setDialogHook([&](Window* d) {
    ++asked;
    EXPECT_EQ(templateNumber(d), dlg::unitQuestion);
    EXPECT_EQ(listText(d, ids::unitQuestion::unit, listSelected(d, ids::unitQuestion::unit)),
              u"Yards");
    listSelect(d, ids::unitQuestion::unit, ids::unitQuestion::meters);
    sendKey(d, VK_F1);  // Done
  });
  showRoundList();
  processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(roundOptionsExist());
  EXPECT_EQ(readDwordSetting(kRoundOptionsValue, 99), uint32_t(kOptionMeters));

  reopen();  // a restart: the value is stored, the question does not come back
  showRoundList();
  processEvents();
  EXPECT_EQ(asked, 1);
}

TEST_F(ScreensTest, RoundListIsNewestFirstWithUnknownCourses) {
  answerUnitQuestion();
  uint32_t course = addTestCourse("Pine Valley");
  addTestRound(course, secondsFromSystemTime({2024, 5, 1, 9, 0, 0}), 0, 4);
  addTestRound(course + 500, secondsFromSystemTime({2024, 6, 1, 9, 0, 0}), 0);  // course gone
  addTestRound(course, 0, 0);  // never started: listed under today
  showRoundList();
  Window* list = mainView();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(templateNumber(list), dlg::roundList);
  ASSERT_EQ(lvRowCount(list, list::list), 3);
  // The unstarted round takes the pinned date, 1 July, and so sorts ahead of 1 June and 1 May. The
  // May round is therefore row 2, with 18 times 4 = 72 as its score, while row 0 has an empty
  // score.
  EXPECT_EQ(lvCell(list, list::list, 0, 0), u"07/01/24");
  EXPECT_EQ(lvCell(list, list::list, 1, 2), u"Unknown course");
  EXPECT_EQ(lvCell(list, list::list, 2, 1), u"72");
  EXPECT_EQ(lvCell(list, list::list, 0, 1), u"");
  EXPECT_EQ(lvSelected(list, list::list), 0);
  EXPECT_EQ(lvColumnCount(list, list::list), 3);

  // A round whose course is missing cannot be resumed.
  lvSelect(list, list::list, 1);
  sendCommand(list, cmd::resumeRound);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(mainView(), list);

  rotateScreen();  // the list moves to the landscape layout and keeps its lines
  EXPECT_EQ(templateNumber(list), landscapeOf(dlg::roundList));
  EXPECT_EQ(lvRowCount(list, list::list), 3);
}

TEST_F(ScreensTest, EmptyListBeepsOnResumeAndOffersTheMenu) {
  answerUnitQuestion();
  showRoundList();
  Window* list = mainView();
  EXPECT_EQ(lvRowCount(list, list::list), 0);
  // OK on the round list means resume. With no rows there is no round to open, so it beeps.
  sendCommand(list, cmd::ok);
  EXPECT_EQ(beeps(), 1);
  std::vector<MenuEntry> menu;
  setMenuHook([&](Window*, const std::vector<MenuEntry>& e) {
    menu = e;
    return 0;
  });
  focusItem(list, list::list);
  sendKey(list, VK_RETURN);  // Enter on the list opens the menu
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front().text, u"Resume Round");
}

TEST_F(ScreensTest, NewRoundStoresTheChosenStartAndTee) {
  answerUnitQuestion();
  uint32_t course = addTestCourse("Pine Valley");
  showRoundList();
  sendCommand(mainView(), cmd::newRound);
  Window* screen = mainView();
  ASSERT_EQ(templateNumber(screen), dlg::newRound);
  EXPECT_EQ(listCount(screen, newRound::tees), 2);
  EXPECT_EQ(listCount(screen, newRound::start), 19);
  EXPECT_EQ(listText(screen, newRound::start, 2), u"Hole 2");
  listSelect(screen, newRound::tees, 1);
  listSelect(screen, newRound::start, 1);  // Back 9
  sendCommand(screen, cmd::ok);
  const RoundRecord& round = session().round;
  EXPECT_NE(round.id, 0u);
  EXPECT_EQ(round.startHole, 9);
  EXPECT_EQ(round.slots[4].tee, 1);
  EXPECT_EQ(round.slots[0].playerId, kOwnerId);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 0), round.id);
  CourseRecord stored{};
  ASSERT_TRUE(loadCourse(course, stored));
  EXPECT_EQ(rememberedTee(stored), 1);
  // The players of the round come next.
  EXPECT_EQ(templateNumber(mainView()), dlg::roundPlayers);
}

TEST_F(ScreensTest, DeletingACourseSelectsTheOneInItsPlace) {
  answerUnitQuestion();
  addTestCourse("Augusta");
  addTestCourse("Birkdale");
  addTestCourse("Carnoustie");
  showRoundList();
  sendCommand(mainView(), cmd::newRound);
  Window* screen = mainView();
  ASSERT_EQ(listCount(screen, newRound::course), 3);
  listSelect(screen, newRound::course, 1);
  answers = {IDYES};
  sendCommand(screen, cmd::deleteCourse);
  ASSERT_EQ(listCount(screen, newRound::course), 2);
  EXPECT_EQ(listText(screen, newRound::course, listSelected(screen, newRound::course)),
            u"Carnoustie");
  answers = {IDYES};
  sendCommand(screen, cmd::deleteCourse);
  EXPECT_EQ(listText(screen, newRound::course, listSelected(screen, newRound::course)),
            u"Augusta");  // the last one
}

TEST_F(ScreensTest, ResumingAFinishedRoundOpensTheSummary) {
  answerUnitQuestion();
  registerScreen(kStubSummary);
  uint32_t course = addTestCourse("Pine Valley");
  uint32_t finished = addTestRound(course, 1000, 5000, 4);
  showRoundList();
  sendCommand(mainView(), cmd::ok);
  EXPECT_EQ(templateNumber(mainView()), dlg::summary);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 0), finished);
  EXPECT_TRUE(session().inPlay);
  closeRound();
  EXPECT_EQ(templateNumber(mainView()), dlg::roundList);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 9), 0u);
  unregisterScreen(dlg::summary);
}

TEST_F(ScreensTest, AboutClosesItselfOnlyWhenOpenedWithZero) {
  int interval = -1;
  onNextDialog([&](Window* d) {
    EXPECT_EQ(itemText(d, ids::about::version), u"Version 9.20.00");
    interval = timerInterval(d, ids::about::closeTimer);
    // Sending the timer message by hand tests the closing without waiting for the 2000 ms to pass.
    sendMessage(d, WM_TIMER, ids::about::closeTimer);  // two seconds later
  });
  EXPECT_EQ(runScreen(nullptr, kAboutScreen, 0), 1);
  EXPECT_EQ(interval, 2000);
  onNextDialog([&](Window* d) {
    interval = timerInterval(d, ids::about::closeTimer);
    sendCommand(d, cmd::cancel);
  });
  // With 1 no timer is running, so the interval reads 0 and the dialog stays until it is
  // cancelled. The result is 1 either way.
  EXPECT_EQ(runScreen(nullptr, kAboutScreen, 1), 1);
  EXPECT_EQ(interval, 0);
}

// The timer corrects the times a round has and gives a round not started the start set in it;
// it creates no finish time: a time not set shows as now, never as 1 January 1900, and an unset
// finish is greyed and stays 0 whatever its picker holds at Done.
TEST_F(ScreensTest, TimerCorrectsTheTimesARoundHasAndCreatesNone) {
  const uint32_t now = timeNow();
  const uint32_t start = secondsFromSystemTime({2024, 7, 1, 9, 0, 0});
  const uint32_t finish = start + 4 * 3600;
  struct Case {
    const char* name;
    uint32_t start, finish;
    uint32_t storedStart, storedFinish;  // after Done with both pickers moved 30 minutes back
  } cases[] = {
      {"not started", 0, 0, now - 1800, 0},
      {"in play", start, 0, start - 1800, 0},
      {"finished", start, finish, start - 1800, finish - 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t id = addTestRound(addTestCourse("Pine Valley"), c.start, c.finish);
    ASSERT_TRUE(loadSelectedRound(session(), id, true));
    onNextDialog([&](Window* d) {
      EXPECT_TRUE(isItemEnabled(d, timer::start));
      EXPECT_EQ(dateTime(d, timer::start), c.start != 0 ? c.start : now);
      EXPECT_EQ(isItemEnabled(d, timer::finish), c.finish != 0);
      EXPECT_EQ(dateTime(d, timer::finish), c.finish != 0 ? c.finish : now);
      setDateTime(d, timer::start, dateTime(d, timer::start) - 1800);
      setDateTime(d, timer::finish, dateTime(d, timer::finish) - 1800);
      sendCommand(d, cmd::ok);
    });
    EXPECT_EQ(open(dlg::roundTimer), 1);
    RoundRecord stored{};
    ASSERT_TRUE(loadRound(id, stored));
    EXPECT_EQ(stored.startTime, c.storedStart);
    EXPECT_EQ(stored.finishTime, c.storedFinish);

    onNextDialog([&](Window* d) {
      setDateTime(d, timer::start, 5);
      setDateTime(d, timer::finish, 5);
      sendCommand(d, cmd::cancel);
    });
    EXPECT_EQ(open(dlg::roundTimer), 0);
    ASSERT_TRUE(loadRound(id, stored));
    EXPECT_EQ(stored.startTime, c.storedStart);
    EXPECT_EQ(stored.finishTime, c.storedFinish);
  }
}

TEST_F(ScreensTest, PreferencesChangeTheRoundAndTheDefaults) {
  writeRoundOptions(0x30);  // both ringed bits: reads as Bogey
  uint32_t id = addTestRound(addTestCourse("Pine Valley"), 0, 0);
  ASSERT_TRUE(loadSelectedRound(session(), id, true));
  onNextDialog([](Window* d) {
    EXPECT_EQ(listSelected(d, prefs::unit), prefs::yards);
    EXPECT_EQ(listSelected(d, prefs::ringed), prefs::ringedBogey);
    EXPECT_TRUE(isChecked(d, prefs::totals));
    listSelect(d, prefs::unit, prefs::meters);
    checkItem(d, prefs::totals, false);
    checkItem(d, prefs::stableford, true);
    listSelect(d, prefs::ringed, prefs::ringedDouble);
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(open(dlg::preferences), 1);
  RoundRecord stored{};
  ASSERT_TRUE(loadRound(id, stored));
  EXPECT_EQ(stored.roundFlags, kMetersFlag | kStablefordFlag);
  EXPECT_EQ(readDwordSetting(kRoundOptionsValue, 0),
            uint32_t(kOptionMeters | kOptionHideTotals | kOptionStableford | kOptionRingedDouble));
}

TEST_F(ScreensTest, PreferencesKeepTheCourseHandicapFormula) {
  writeRoundOptions(0);
  uint32_t id = addTestRound(addTestCourse("Pine Valley"), 0, 0);
  ASSERT_TRUE(loadSelectedRound(session(), id, true));
  auto choose = [&](int shown, int chosen, int command) {
    onNextDialog([=](Window* d) {
      EXPECT_EQ(listCount(d, prefs::formula), 2);
      EXPECT_EQ(listSelected(d, prefs::formula), shown);
      listSelect(d, prefs::formula, chosen);
      sendCommand(d, command);
    });
    open(dlg::preferences);
  };
  choose(prefs::formulaClassic, prefs::formulaWhs, cmd::cancel);  // nothing stored yet: classic
  EXPECT_EQ(storedHandicapFormula(), HandicapFormula::classic);
  choose(prefs::formulaClassic, prefs::formulaWhs, cmd::ok);
  EXPECT_EQ(readDwordSetting(kHandicapFormulaValue, 9), 1u);
  choose(prefs::formulaWhs, prefs::formulaClassic, cmd::ok);
  EXPECT_EQ(readDwordSetting(kHandicapFormulaValue, 9), 0u);
}

// At namespace scope because fakeCourseList is a plain function and cannot capture a test's local
// counter.
intptr_t gCourseListOpened = 0;
intptr_t fakeCourseList(Window*, intptr_t) {
  ++gCourseListOpened;
  return 1;
}

TEST_F(ScreensTest, MainWindowActsOnlyOnStoredCoursesAndClosesFromAModal) {
  answerUnitQuestion();
  registerScreen(kStubCourseList, fakeCourseList);
  showRoundList();
  sendMessage(mainWindow(), WM_USER, 0, 4242);  // no such course
  EXPECT_EQ(gCourseListOpened, 0);
  uint32_t course = addTestCourse("Imported");
  sendMessage(mainWindow(), WM_USER, 0, course);
  EXPECT_EQ(gCourseListOpened, 1);
  EXPECT_EQ(takeNewCourse(session().newCourse), course);
  unregisterScreen(dlg::courseList);

  // WM_CLOSE from a second process ends the program from a modal screen too.
  onNextDialog([](Window*) { sendMessage(mainWindow(), WM_CLOSE); });
  EXPECT_EQ(runScreen(mainView(), kAboutScreen, 1), 0);
  EXPECT_TRUE(closingDown());
  EXPECT_EQ(mainView(), nullptr);
}

TEST_F(ScreensTest, HelpOpensTheScreensTopicInTheHelpFile) {
  writeRoundOptions(0);
  std::string url;
  setHelpHook([&](const std::string& u) { url = u; });
  showRoundList();
  sendMessage(mainWindow(), WM_HELP);  // the main window asks its view first
  EXPECT_EQ(url, "file://" + helpFilePath() + "#round");
  onNextDialog([](Window* d) {
    sendMessage(d, WM_HELP);
    sendCommand(d, cmd::cancel);
  });
  open(dlg::preferences, mainView());
  // Only the part from # on is compared: a dialog answers with its own topic, not with that of the
  // view behind it.
  EXPECT_EQ(url.substr(url.find('#')), "#prefs");
  // The hook refers to the local url, so it is removed before that string goes out of scope.
  setHelpHook(nullptr);
  std::string html = test::readFile(helpFilePath());
  // A link to an id the page lacks would just open the file without going to the topic, so each
  // one is looked up in the HTML.
  for (const char* topic : {"help", "round", "course", "prefs", "timer", "holes", "players",
                            "golfers", "golfcourses", "gps", "games", "post", "scorecard", "shots"})
    EXPECT_NE(html.find(std::string("id=\"") + topic + "\""), std::string::npos) << topic;
}

}  // namespace
}  // namespace cb
