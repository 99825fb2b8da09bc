// The shell's screens and the round list, driven offscreen through the window layer.
#include <gtest/gtest.h>

#include <cstring>

#include "courses/course_record.h"
#include "platform/help.h"
#include "platform/locale.h"
#include "rounds/round_list.h"
#include "rounds/round_record.h"
#include "shell/screens/shell_screens.h"
#include "text/times.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

constexpr int kRoundListId = 1003;

uint32_t addTestCourse(const char* name) {
  CourseRecord c = blankCourse();
  toNarrow(utf8ToWide(name), c.name, sizeof c.name);
  toNarrow(u"Blue", c.teeName[0], sizeof c.teeName[0]);
  toNarrow(u"White", c.teeName[1], sizeof c.teeName[1]);
  return addCourse(c);
}

uint32_t addTestRound(uint32_t course, uint32_t start, uint32_t finish, int gross = 0) {
  RoundRecord r = newRoundRecord(course, 0, 0, 0);
  r.startTime = start;
  r.finishTime = finish;
  for (int h = 0; h < 18 && gross; ++h) r.slots[0].gross[h] = uint8_t(gross);
  EXPECT_EQ(addRound(r, 0), 1);
  return r.id;
}

constexpr ControlTemplate kStubControls[] = {{1, Ctl::text, u"stub", 0, 0, 0, 100, 20}};
constexpr DialogTemplate kStub223{223, kStubControls};
intptr_t stubProc(Window*, uint32_t, uintptr_t, intptr_t) { return 0; }
Window* makeStubSummary() { return createView(mainWindow(), stubProc, {&kStub223}); }

class ScreensTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    setClockOverride(secondsFromSystemTime({2024, 7, 1, 12, 0, 0}));
  }
  void TearDown() override {
    setClockOverride(0);
    UiTest::TearDown();
  }
  void answerUnitQuestion() { writeRoundOptions(0); }
};

TEST_F(ScreensTest, UnitQuestionIsAskedOnceAndWritesTheUnit) {
  ASSERT_FALSE(roundOptionsExist());
  int asked = 0;
  setDialogHook([&](Window* d) {
    ++asked;
    EXPECT_EQ(templateNumber(d), 226);
    EXPECT_EQ(listText(d, 1210, listSelected(d, 1210)), u"Yards");
    listSelect(d, 1210, 1);  // Meters
    sendKey(d, VK_F1);       // Done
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
  EXPECT_EQ(templateNumber(list), 200);
  ASSERT_EQ(lvRowCount(list, kRoundListId), 3);
  EXPECT_EQ(lvCell(list, kRoundListId, 0, 0), u"07/01/24");
  EXPECT_EQ(lvCell(list, kRoundListId, 1, 2), u"Unknown course");
  EXPECT_EQ(lvCell(list, kRoundListId, 2, 1), u"72");
  EXPECT_EQ(lvCell(list, kRoundListId, 0, 1), u"");
  EXPECT_EQ(lvSelected(list, kRoundListId), 0);
  EXPECT_EQ(lvColumnCount(list, kRoundListId), 3);

  // A round whose course is missing cannot be resumed.
  lvSelect(list, kRoundListId, 1);
  sendCommand(list, 1004);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(mainView(), list);

  rotateScreen();  // the list moves to the landscape layout and keeps its lines
  EXPECT_EQ(templateNumber(list), 400);
  EXPECT_EQ(lvRowCount(list, kRoundListId), 3);
}

TEST_F(ScreensTest, EmptyListBeepsOnResumeAndOffersTheMenu) {
  answerUnitQuestion();
  showRoundList();
  Window* list = mainView();
  EXPECT_EQ(lvRowCount(list, kRoundListId), 0);
  sendCommand(list, 1);
  EXPECT_EQ(beeps(), 1);
  std::vector<MenuEntry> menu;
  setMenuHook([&](Window*, const std::vector<MenuEntry>& e) {
    menu = e;
    return 0;
  });
  focusItem(list, kRoundListId);
  sendKey(list, VK_RETURN);  // Enter on the list opens the menu
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front().text, u"Resume Round");
}

TEST_F(ScreensTest, NewRoundStoresTheChosenStartAndTee) {
  answerUnitQuestion();
  uint32_t course = addTestCourse("Pine Valley");
  showRoundList();
  sendCommand(mainView(), 1005);
  Window* screen = mainView();
  ASSERT_EQ(templateNumber(screen), 201);
  EXPECT_EQ(listCount(screen, 1014), 2);
  EXPECT_EQ(listCount(screen, 1016), 19);
  EXPECT_EQ(listText(screen, 1016, 2), u"Hole 2");
  listSelect(screen, 1014, 1);
  listSelect(screen, 1016, 1);  // Back 9
  sendCommand(screen, IDOK);
  const RoundRecord& round = currentRound();
  EXPECT_NE(round.id, 0u);
  EXPECT_EQ(round.startHole, 9);
  EXPECT_EQ(round.slots[4].tee, 1);
  EXPECT_EQ(round.slots[0].playerId, kOwnerId);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 0), round.id);
  CourseRecord stored{};
  ASSERT_TRUE(loadCourse(course, stored));
  EXPECT_EQ(rememberedTee(stored), 1);
  // The players screen is not there yet: the round waits in the list.
  EXPECT_EQ(templateNumber(mainView()), 200);
}

TEST_F(ScreensTest, DeletingACourseSelectsTheOneInItsPlace) {
  answerUnitQuestion();
  addTestCourse("Augusta");
  addTestCourse("Birkdale");
  addTestCourse("Carnoustie");
  showRoundList();
  sendCommand(mainView(), 1005);
  Window* screen = mainView();
  ASSERT_EQ(listCount(screen, 1010), 3);
  listSelect(screen, 1010, 1);
  answers = {IDYES};
  sendCommand(screen, 1013);
  ASSERT_EQ(listCount(screen, 1010), 2);
  EXPECT_EQ(listText(screen, 1010, listSelected(screen, 1010)), u"Carnoustie");
  answers = {IDYES};
  sendCommand(screen, 1013);
  EXPECT_EQ(listText(screen, 1010, listSelected(screen, 1010)), u"Augusta");  // the last one
}

TEST_F(ScreensTest, ResumingAFinishedRoundOpensTheSummary) {
  answerUnitQuestion();
  registerView(kSummaryView, makeStubSummary);
  uint32_t course = addTestCourse("Pine Valley");
  uint32_t finished = addTestRound(course, 1000, 5000, 4);
  showRoundList();
  sendCommand(mainView(), 1);
  EXPECT_EQ(templateNumber(mainView()), 223);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 0), finished);
  EXPECT_TRUE(roundInPlay());
  closeRound();
  EXPECT_EQ(templateNumber(mainView()), 200);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 9), 0u);
  registerView(kSummaryView, nullptr);
}

TEST_F(ScreensTest, AboutClosesItselfOnlyWhenOpenedWithZero) {
  int interval = -1;
  onNextDialog([&](Window* d) {
    EXPECT_EQ(itemText(d, 1230), u"Version 9.20.00");
    interval = timerInterval(d, 1);
    sendMessage(d, WM_TIMER, 1);  // two seconds later
  });
  EXPECT_EQ(showAbout(nullptr, 0), 1);
  EXPECT_EQ(interval, 2000);
  onNextDialog([&](Window* d) {
    interval = timerInterval(d, 1);
    sendCommand(d, 2);
  });
  EXPECT_EQ(showAbout(nullptr, 1), 1);
  EXPECT_EQ(interval, 0);
}

TEST_F(ScreensTest, TimerCorrectsStartButNeverCreatesAFinish) {
  uint32_t start = secondsFromSystemTime({2024, 7, 1, 9, 0, 0});
  uint32_t id = addTestRound(addTestCourse("Pine Valley"), start, 0);
  ASSERT_TRUE(loadSelectedRound(id, true));
  onNextDialog([&](Window* d) {
    EXPECT_FALSE(isItemEnabled(d, 1322));
    EXPECT_EQ(dateTime(d, 1322), start);  // greyed, showing the start rather than 1900
    EXPECT_EQ(dateTime(d, 1321), start);
    setDateTime(d, 1321, start - 1800);
    sendCommand(d, IDOK);
  });
  EXPECT_EQ(showRoundTimer(nullptr, 0), 1);
  RoundRecord stored{};
  ASSERT_TRUE(loadRound(id, stored));
  EXPECT_EQ(stored.startTime, start - 1800);
  EXPECT_EQ(stored.finishTime, 0u);

  onNextDialog([&](Window* d) {
    setDateTime(d, 1321, 5);
    sendCommand(d, IDCANCEL);
  });
  EXPECT_EQ(showRoundTimer(nullptr, 0), 0);
  ASSERT_TRUE(loadRound(id, stored));
  EXPECT_EQ(stored.startTime, start - 1800);
}

TEST_F(ScreensTest, PreferencesChangeTheRoundAndTheDefaults) {
  writeRoundOptions(0x30);  // both ringed bits: reads as Bogey
  uint32_t id = addTestRound(addTestCourse("Pine Valley"), 0, 0);
  ASSERT_TRUE(loadSelectedRound(id, true));
  onNextDialog([](Window* d) {
    EXPECT_EQ(listSelected(d, 4070), 1);  // Yards
    EXPECT_EQ(listSelected(d, 4069), 0);  // Bogey
    EXPECT_TRUE(isChecked(d, 5213));
    listSelect(d, 4070, 0);  // Meters
    checkItem(d, 5213, false);
    checkItem(d, 5214, true);
    listSelect(d, 4069, 1);  // Double
    sendCommand(d, IDOK);
  });
  EXPECT_EQ(showPreferences(nullptr, 0), 1);
  RoundRecord stored{};
  ASSERT_TRUE(loadRound(id, stored));
  EXPECT_EQ(stored.roundFlags, kMetersFlag | kStablefordFlag);
  EXPECT_EQ(readDwordSetting(kRoundOptionsValue, 0),
            uint32_t(kOptionMeters | kOptionHideTotals | kOptionStableford | kOptionRingedDouble));
}

intptr_t gCourseListOpened = 0;
intptr_t fakeCourseList(Window*, intptr_t) {
  ++gCourseListOpened;
  return 1;
}

TEST_F(ScreensTest, MainWindowActsOnlyOnStoredCoursesAndClosesFromAModal) {
  answerUnitQuestion();
  registerScreen(215, fakeCourseList);
  showRoundList();
  sendMessage(mainWindow(), WM_USER, 0, 4242);  // no such course
  EXPECT_EQ(gCourseListOpened, 0);
  uint32_t course = addTestCourse("Imported");
  sendMessage(mainWindow(), WM_USER, 0, course);
  EXPECT_EQ(gCourseListOpened, 1);
  EXPECT_EQ(takeNewCourseSelection(), course);
  registerScreen(215, nullptr);

  // WM_CLOSE from a second process ends the program from a modal screen too.
  onNextDialog([](Window*) { sendMessage(mainWindow(), WM_CLOSE); });
  EXPECT_EQ(showAbout(mainView(), 1), 0);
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
    sendCommand(d, IDCANCEL);
  });
  showPreferences(mainView(), 0);
  EXPECT_EQ(url.substr(url.find('#')), "#prefs");
  setHelpHook(nullptr);
  std::string html = test::readFile(helpFilePath());
  for (const char* topic : {"help", "round", "course", "prefs", "timer", "holes", "players",
                            "golfers", "golfcourses", "gps", "games", "post", "scorecard", "shots"})
    EXPECT_NE(html.find(std::string("id=\"") + topic + "\""), std::string::npos) << topic;
}

}  // namespace
}  // namespace cb
