// The hole view driven as a golfer drives it: a round scored hole by hole through its fields and
// commands, then read back by the command-line tool; resuming where the round was left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "games/game_scoring.h"
#include "games/round_results.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/run_program.h"
#include "support/sample_records.h"
#include "text/strings.h"
#include "text/times.h"

namespace cb {
namespace {

namespace id = ids::holeView;

constexpr uint8_t kPar[18] = {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 3, 4, 5, 4, 4, 3, 4, 5};
constexpr uint8_t kIndex[18] = {7, 3, 15, 1, 11, 5, 17, 9, 13, 8, 16, 4, 2, 12, 6, 18, 10, 14};

class HoleViewTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writeRoundOptions(0);  // yards, ringed score "Double"
    setClockOverride(secondsFromSystemTime({2026, 6, 6, 8, 0, 0}));
    CourseRecord course = blankCourse();
    toNarrow(u"Heron Bay", course.name, sizeof course.name);
    toNarrow(u"Blue", course.teeName[0], sizeof course.teeName[0]);
    for (int h = 0; h < 18; ++h) {
      course.par[0][h] = kPar[h];
      course.holeHandicap[0][h] = kIndex[h];
      course.length[0][h] = uint16_t(100 * kPar[h] - 20 + h);
    }
    course.teeTotalPar[0] = sumOfPars(course, 0);
    courseId = isSaved(addCourse(course)) ? course.id : 0;
    ASSERT_NE(courseId, 0u);
  }
  void TearDown() override {
    setClockOverride(0);
    UiTest::TearDown();
  }

  // A stored round on the course for the players given with their course handicaps.
  RoundRecord makeRound(const std::vector<int>& handicaps, int startHole = 0) {
    RoundRecord round = newRoundRecord(courseId, startHole, 0, 0);
    const char16_t* cards[] = {u"Ann", u"Bob", u"Cy", u"Di", u"Ed"};
    for (size_t s = 0; s < handicaps.size(); ++s) {
      if (s > 0)
        round.slots[s].playerId =
            test::addPlayer({.card = cards[s], .name = cards[s], .keepInList = true});
      round.slots[s].courseHandicap = int8_t(handicaps[s]);
    }
    round.startTime = timeNow();  // in play: resuming opens the hole view
    EXPECT_EQ(addRound(round, 0), WriteResult::saved);
    return round;
  }

  // Opens the round as the round list's "Resume Round" does; the view.
  Window* resume(uint32_t round) {
    EXPECT_TRUE(resumeRound(round));
    return mainView();
  }

  // Types a hole's scores row by row; -1 leaves a field alone.
  void typeHole(Window* w, const std::vector<int>& strokes, const std::vector<int>& putts) {
    for (size_t r = 0; r < strokes.size(); ++r) {
      if (strokes[r] >= 0) typeText(w, id::strokes1 + int(r), number(strokes[r]));
      if (r < putts.size() && putts[r] >= 0) typeText(w, id::putts1 + int(r), number(putts[r]));
    }
  }
  static std::u16string number(int v) { return formatText(u"%d", {v}); }
  int shownHole(Window* w) { return listSelected(w, id::holeList); }
  int boxesNumbered(int number) const {
    int n = 0;
    for (const MessageBoxCall& box : boxes) n += box.number == number;
    return n;
  }

  static int storedGross(uint32_t round, int slot, int hole) {
    RoundRecord r{};
    return loadRound(round, r) == 1 ? r.slots[slot].gross[hole] : -1;
  }

  uint32_t courseId = 0;
};

TEST_F(HoleViewTest, EighteenHolesForFourWithSkinsANassauAPressAndAWolf) {
  RoundRecord setUp = makeRound({10, 4, 18, 0});
  setUp.roundFlags |= kStablefordFlag;
  // Skins for all four, a Nassau between the first two that presses when one is two down, and a
  // Wolf with the wolves in turn and a partner now and then.
  GameSet set;
  GameEntry skins{}, nassau{}, wolf{};
  skins.type = 0;
  nassau.type = kFirstNassauType;
  wolf.type = kWolfType;
  for (GameEntry* g : {&skins, &nassau, &wolf}) {
    g->wager = 2;
    g->lastHole = 17;
  }
  for (int s = 0; s < 4; ++s) skins.players[s] = wolf.players[s] = 1;
  nassau.players[0] = nassau.players[1] = 1;
  nassau.options = kPresses;
  startWolfRotation(setUp, wolf, 0);
  for (int h = 0; h < 16; h += 3)
    setWolf(wolf, h, *wolfSlot(wolf, h), (*wolfSlot(wolf, h) + 1) % 4);
  for (const GameEntry& g : {skins, nassau, wolf}) {
    GameEntry* entry = addEntry(setUp, set);
    ASSERT_NE(entry, nullptr);
    *entry = g;
    ++setUp.gameCount;
  }
  ASSERT_EQ(saveGameSet(set), WriteResult::saved);
  ASSERT_EQ(saveRound(setUp), WriteResult::saved);
  const uint32_t roundId = setUp.id;

  Window* w = resume(roundId);
  ASSERT_EQ(templateNumber(w), dlg::holeView);
  EXPECT_EQ(shownHole(w), 0);
  EXPECT_EQ(listCount(w, id::gameList), 3);
  EXPECT_EQ(itemText(w, id::name1 + 1), u"Bob");
  EXPECT_EQ(itemText(w, id::info), u"380 Yards  Par 4  Hcp 7");

  // What each player scores, hole by hole, and their putts (one less than the score, at most 2).
  int gross[18][4];
  for (int h = 0; h < 18; ++h)
    for (int s = 0; s < 4; ++s) gross[h][s] = kPar[h] + (h * 3 + s * 5) % 4 - 1;
  gross[0][0] = 5, gross[0][1] = 4;  // Ann loses the first two holes of the Nassau to Bob
  gross[1][0] = 6, gross[1][1] = 4;
  auto puttsOf = [](int g) { return g <= 2 ? 1 : 2; };

  // Hole 1: rows 2 to 4 first; Ann forgets hers and is warned on hole 2.
  typeHole(w, {-1, gross[0][1], gross[0][2], gross[0][3]},
           {-1, puttsOf(gross[0][1]), puttsOf(gross[0][2]), puttsOf(gross[0][3])});
  sendCommand(w, cmd::next);
  ASSERT_EQ(shownHole(w), 1);
  typeHole(w, {gross[1][0]}, {puttsOf(gross[1][0])});
  EXPECT_EQ(boxesNumbered(7120), 1);
  sendCommand(w, cmd::back);
  ASSERT_EQ(shownHole(w), 0);
  typeHole(w, {gross[0][0]}, {puttsOf(gross[0][0])});
  EXPECT_EQ(boxesNumbered(7120), 1);  // the first hole has no hole before it
  sendCommand(w, cmd::next);
  typeHole(w, {-1, gross[1][1], gross[1][2], gross[1][3]},
           {-1, puttsOf(gross[1][1]), puttsOf(gross[1][2]), puttsOf(gross[1][3])});
  EXPECT_EQ(itemText(w, id::strokes1), number(gross[1][0]));  // kept from before
  sendCommand(w, cmd::next);

  // Hole 3: Ann is two down in the Nassau and may press; the menu offers it and she does.
  ASSERT_EQ(shownHole(w), 2);
  listSelect(w, id::gameList, 1);
  sendCommand(w, id::gameList, CBN_SELCHANGE);
  EXPECT_TRUE(isItemVisible(w, id::pressLabel));
  std::vector<MenuEntry> menu;
  setMenuHook([&](Window*, const std::vector<MenuEntry>& e) {
    menu = e;
    return 0;
  });
  pressMenuKey(w);
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(menu[1].command, cmd::holePress);  // in second place when it applies
  // The called-press dialog when it is there, else a Yes/No question: either takes the stake.
  answers = {IDYES};
  onNextDialog([](Window* d) { sendCommand(d, cmd::ok); });
  sendCommand(w, cmd::holePress);
  setDialogHook(nullptr);
  answers.clear();
  ASSERT_EQ(listCount(w, id::gameList), 4);
  EXPECT_FALSE(isItemVisible(w, id::pressLabel));

  for (int h = 2; h < 18; ++h) {
    ASSERT_EQ(shownHole(w), h);
    std::vector<int> strokes(gross[h], gross[h] + 4), putts;
    for (int g : strokes) putts.push_back(puttsOf(g));
    if (h == 5) {
      // Di picks up: the ringed score is par + her strokes + 2 (she has none).
      strokes[3] = 0;
      putts[3] = -1;
      gross[h][3] = kPar[h] + 2;
    }
    if (h == 7) {
      // Cy starts "1", the screen turns, he finishes "10" and the field keeps it all.
      typeText(w, id::strokes1 + 2, u"1");
      EXPECT_EQ(focusedItem(w), id::strokes1 + 2);
      rotateScreen();
      processEvents();
      EXPECT_EQ(templateNumber(w), landscapeOf(dlg::holeView));
      EXPECT_EQ(focusedItem(w), id::strokes1 + 2);
      EXPECT_EQ(itemText(w, id::strokes1 + 2), u"1");
      typeText(w, id::strokes1 + 2, u"0");
      EXPECT_EQ(itemText(w, id::strokes1 + 2), u"10");
      strokes[2] = -1;
      gross[h][2] = 10;
      putts[2] = 2;
    }
    if (h == 9) putts[1] = gross[h][1];  // as many putts as strokes: asked, answered No
    if (h == 9) answers = {IDNO};
    typeHole(w, strokes, putts);
    if (h == 7) {
      rotateScreen();
      processEvents();
    }
    sendCommand(w, cmd::next);
  }
  EXPECT_EQ(boxesNumbered(7174), 1);
  EXPECT_EQ(boxesNumbered(7120), 1);

  // The end of the round: finished, and the golfer is on its summary (or the round list).
  EXPECT_EQ(templateNumber(mainView()), findScreen(dlg::summary) ? dlg::summary : dlg::roundList);
  RoundRecord stored{};
  ASSERT_EQ(loadRound(roundId, stored), 1);
  EXPECT_NE(stored.finishTime, 0u);
  for (int h = 0; h < 18; ++h)
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(stored.slots[s].gross[h], gross[h][s]) << "hole " << h + 1 << " row " << s + 1;
      if (!(h == 5 && s == 3)) {
        EXPECT_EQ(stored.slots[s].putts[h], h == 9 && s == 1 ? gross[h][s] : puttsOf(gross[h][s]))
            << "hole " << h + 1 << " row " << s + 1;
      }
    }
  EXPECT_TRUE(stored.slots[3].holeMarks[5] & kMarkRinged);

  // The tool's figures are the engine's for the stored round: gross, net, points, putts, money.
  CourseRecord course{};
  ASSERT_EQ(loadCourse(courseId, course), 1);
  GameSet games;
  ASSERT_EQ(loadGameSet(stored, games), 1);
  ASSERT_EQ(gamesInUse(stored, games), 4);
  EXPECT_EQ(games.entries[2].firstHole, 2);  // the press, from hole 3 to 9
  EXPECT_EQ(games.entries[2].lastHole, 8);
  int status = -1;
  const std::string json = test::cliOutput(
      "--data " + dir().path() + " results " + std::to_string(roundId) + " --json", &status);
  ASSERT_EQ(status, 0) << json;
  int64_t money = 0;
  for (int s = 0; s < 4; ++s) {
    const PlayerResult p = playerResult(stored, course, games, s);
    money += p.winnings;
    const std::string expected =
        "\"gross\": " + std::to_string(p.gross) + ", \"net\": " + std::to_string(p.net) +
        ", \"points\": " + std::to_string(p.points) + ", \"putts\": " + std::to_string(p.putts) +
        ", \"winnings\": " + std::to_string(p.winnings) + "}";
    EXPECT_NE(json.find(expected), std::string::npos) << "slot " << s << ": " << expected << "\n"
                                                      << json;
  }
  EXPECT_EQ(money, 0) << json;  // side games only move money between the players
}

TEST_F(HoleViewTest, TheViewShowsTotalsMarksAndShotsOfTheHole) {
  RoundRecord round = makeRound({20, -2, 0, 0, 9});
  round.slots[0].gross[0] = 5;
  round.slots[0].gross[1] = 3;
  round.slots[1].drive[1].flags = kShotResultFairway;
  round.puttsMask = 0x03;
  ASSERT_EQ(saveRound(round), WriteResult::saved);
  Window* w = resume(round.id);
  ASSERT_EQ(templateNumber(w), dlg::holeView5);  // a fifth player: the five-row layout
  EXPECT_EQ(shownHole(w), 1);                    // the last hole Ann scored
  EXPECT_EQ(itemText(w, id::total1), u"e");
  EXPECT_EQ(itemText(w, id::marks1), u".");  // of 20 strokes, one on stroke index 3
  EXPECT_EQ(itemText(w, id::shots1 + 1), u"F  ");
  EXPECT_EQ(itemText(w, id::shots1), u"");
  EXPECT_TRUE(isItemVisible(w, id::putts1 + 1));
  EXPECT_FALSE(isItemVisible(w, id::putts1 + 2));
  EXPECT_FALSE(isItemVisible(w, id::gameList));  // no games, no list
  EXPECT_EQ(itemText(w, id::elapsed), u"0:00");  // it started now
  setClockOverride(timeNow() + 95 * 60);
  sendMessage(w, WM_TIMER, 1);
  EXPECT_EQ(itemText(w, id::elapsed), u"1:35");

  // "Back" on the first hole beeps; the Back key takes the last character; Enter opens the menu.
  sendCommand(w, cmd::back);
  EXPECT_EQ(shownHole(w), 0);
  sendCommand(w, cmd::back);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(shownHole(w), 0);
  typeText(w, id::strokes1 + 1, u"12");
  sendKey(w, VK_TBACK);  // the focus moved on to Bob's putts, which are empty
  focusItem(w, id::strokes1 + 1);
  sendKey(w, VK_TBACK);
  EXPECT_EQ(itemText(w, id::strokes1 + 1), u"1");
  EXPECT_EQ(storedGross(round.id, 1, 0), 1);
  int menus = 0;
  setMenuHook([&](Window*, const std::vector<MenuEntry>&) {
    ++menus;
    return 0;
  });
  sendKey(w, VK_RETURN);
  EXPECT_EQ(menus, 1);

  // Start Timer, offered on the first hole: the round starts now.
  sendCommand(w, cmd::startTimer);
  EXPECT_EQ(itemText(w, id::elapsed), u"0:00");
  RoundRecord timed{};
  ASSERT_EQ(loadRound(round.id, timed), 1);
  EXPECT_EQ(timed.startTime, timeNow());
  // A hole picked in the list is shown with the focus left in the list.
  focusItem(w, id::holeList);
  listSelect(w, id::holeList, 4);
  sendCommand(w, id::holeList, CBN_SELCHANGE);
  EXPECT_EQ(session().hole(), 4);
  EXPECT_EQ(focusedItem(w), id::holeList);
  listSelect(w, id::holeList, 0);
  sendCommand(w, id::holeList, CBN_SELCHANGE);

  // Honors: the places on the first tee, the order of play after it.
  int shown = 0;
  onNextDialog([&](Window* d) {
    shown = templateNumber(d);
    endDialog(d, 0);
  });
  sendCommand(w, cmd::honors);
  EXPECT_EQ(shown, dlg::honors);
  sendCommand(w, cmd::next);
  onNextDialog([&](Window* d) {
    shown = templateNumber(d);
    endDialog(d, 0);
  });
  sendCommand(w, cmd::honors);
  EXPECT_EQ(shown, dlg::honorsOrder);
}

TEST_F(HoleViewTest, TheViewNeverWritesItsFieldsIntoAnotherRound) {
  const RoundRecord other = makeRound({0, 0});
  const RoundRecord shown = makeRound({0, 0, 0});
  Window* w = resume(shown.id);
  typeText(w, id::strokes1, u"6");
  // Another round is read in while the view still stands (the round list's commands do).
  ASSERT_EQ(loadSelectedRound(session(), other.id, true), 1);
  showRoundList();
  EXPECT_EQ(storedGross(other.id, 0, 0), 0);
  EXPECT_EQ(storedGross(shown.id, 0, 0), 6);
}

TEST_F(HoleViewTest, PauseAwayFromTheEndPutsTheRoundAwayAndAKilledCopyResumesOnItsHole) {
  RoundRecord round = makeRound({0, 0});
  Window* w = resume(round.id);
  for (int h = 0; h < 7; ++h) {
    typeHole(w, {4, 5}, {2, 2});
    if (h < 6) sendCommand(w, cmd::next);
  }
  ASSERT_EQ(shownHole(w), 6);
  sendCommand(w, cmd::pauseRound);
  EXPECT_EQ(templateNumber(mainView()), dlg::roundList);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 0), 0u);

  // Left in play on hole 7: the program is started on it, killed outright, and started again.
  ASSERT_TRUE(resumeRound(round.id));
  ASSERT_EQ(shownHole(mainView()), 6);
  destroyMainWindow();
  const std::string program = std::string(CB_BIN_DIR) + "/caddiebrain";
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], 2);
    setenv("CADDIEBRAIN_PASS_FIRST_SCREEN", "1", 1);
    execl(program.c_str(), program.c_str(), "--data", dir().path().c_str(), nullptr);
    _exit(127);
  }
  close(err[1]);
  std::string said;
  char buffer[512];
  ssize_t n;
  while (said.find("start: ") == std::string::npos && (n = read(err[0], buffer, sizeof buffer)) > 0)
    said.append(buffer, size_t(n));
  EXPECT_NE(said.find("start: hole_view\n"), std::string::npos) << said;
  kill(pid, SIGKILL);
  int waited = 0;
  waitpid(pid, &waited, 0);
  close(err[0]);
  EXPECT_TRUE(WIFSIGNALED(waited));

  reopen();
  createMainWindow(mainWindowProc);
  const uint32_t startup = readDwordSetting(kStartupRoundValue, 0);
  ASSERT_EQ(startup, round.id);
  ASSERT_TRUE(resumeRound(startup));
  EXPECT_EQ(shownHole(mainView()), 6);
  EXPECT_EQ(itemText(mainView(), id::strokes1 + 1), u"5");
}

}  // namespace
}  // namespace cb
