// The end of a round as the golfer sees it: "Player Scores" and "Game Results" over the gallery's
// finished round, their figures against what the command-line tool reads from the same store,
// the ways between the two views, the hole view and the round list, and the screens a row opens.
#include "games/round_results.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "demo/demo_store.h"
#include "games/game_view_request.h"
#include "games/screens/game_result_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "support/run_program.h"
#include "text/strings.h"
#include "text/times.h"

namespace cb {
namespace {

namespace sum = ids::summary;
namespace res = ids::gameResults;

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The golfer's view of money, written out here on its own: "$7.50" for 750 or -750.
std::u16string dollars(int64_t hundredths) {
  const long long amount = hundredths < 0 ? -hundredths : hundredths;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "$%lld.%02lld", amount / 100, amount % 100);
  return wide(buffer);
}

// A stand-in for a screen of another part: records what it was opened with and does what the
// test asks while it is open.
intptr_t gStubParam = 0;
intptr_t stubProc(Window*, uint32_t msg, uintptr_t, intptr_t lParam) {
  if (msg == WM_INITDIALOG) gStubParam = lParam;
  return 0;
}
constexpr ControlTemplate kStubControls[] = {{1, Ctl::text, u"stub", 0, 0, 0, 100, 20}};
constexpr DialogTemplate kStubScorecard{dlg::playerScorecard, kStubControls};
constexpr DialogTemplate kStubRoundScorecard{dlg::roundScorecard, kStubControls};
constexpr DialogTemplate kStubStandings{dlg::gameStandings, kStubControls};
const ScreenDef kStubs[] = {
    {.name = "scorecard", .templates = {&kStubScorecard}, .proc = stubProc, .bar = 0, .help = ""},
    {.name = "round_scorecard",
     .templates = {&kStubRoundScorecard},
     .proc = stubProc,
     .bar = 0,
     .help = ""},
    // The standings take the game view's request, as the screen they stand in for does.
    {.name = "standings",
     .templates = {&kStubStandings},
     .proc = stubProc,
     .bar = 0,
     .help = "",
     .request = &typeid(GameViewRequest)},
};

class RoundResultsTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
    roundId = sampleRounds().finished;
    ASSERT_NE(roundId, 0u);
    setClockOverride(secondsFromSystemTime({2024, 6, 1, 14, 0, 0}));
  }
  void TearDown() override {
    setClockOverride(0);
    UiTest::TearDown();
  }

  // The stored round, changed by fn before it is opened.
  template <typename Fn>
  void changeRound(Fn fn) {
    RoundRecord round{};
    ASSERT_EQ(loadRound(roundId, round), 1);
    GameSet set;
    ASSERT_EQ(loadGameSet(round, set), 1);
    fn(round, set);
    ASSERT_EQ(saveRound(round), WriteResult::saved);
    ASSERT_EQ(saveGameSet(set), WriteResult::saved);
  }

  // The tool's results of the round as JSON, and one figure of a player in it.
  std::string toolResults() {
    int status = -1;
    const std::string json = test::cliOutput(
        "--data " + dir().path() + " results " + std::to_string(roundId) + " --json", &status);
    EXPECT_EQ(status, 0) << json;
    return json;
  }
  static std::u16string nameOf(const std::string& json, int slot) {
    const std::string key = "{\"slot\": " + std::to_string(slot) + ", \"name\": \"";
    const size_t at = json.find(key);
    if (at == std::string::npos) return u"?";
    const size_t from = at + key.size();
    return wide(json.substr(from, json.find('"', from) - from));
  }
  static int64_t figure(const std::string& json, int slot, const std::string& key) {
    const size_t player = json.find("{\"slot\": " + std::to_string(slot) + ", \"name\"");
    const size_t at = json.find("\"" + key + "\": ", player);
    if (player == std::string::npos || at == std::string::npos || at > json.find('}', player)) {
      ADD_FAILURE() << "no " << key << " of slot " << slot << " in " << json;
      return 0;
    }
    return std::stoll(json.substr(at + key.size() + 4));
  }

  // The rows of "Player Scores" are the tool's figures: gross, net (or points) above 0, putts.
  void expectPlayerScores(Window* w, const std::string& json, bool stableford) {
    ASSERT_EQ(screenOf(w)->dialog(), dlg::summary);
    EXPECT_EQ(itemText(w, sum::netTitle), stableford ? u"points" : u"net");
    const RoundRecord& round = session().round;
    for (int s = 0; s < kSlotCount; ++s) {
      SCOPED_TRACE(s);
      const bool player = round.slots[s].playerId != 0;
      EXPECT_EQ(isItemVisible(w, sum::name1 + s), player);
      if (!player) continue;
      EXPECT_EQ(itemText(w, sum::name1 + s), nameOf(json, s));
      const int64_t middle = figure(json, s, stableford ? "points" : "net");
      const int64_t putts = figure(json, s, "putts");
      const bool keepsPutts = (round.puttsMask >> s) & 1;
      EXPECT_EQ(itemText(w, sum::gross1 + s), wide(std::to_string(figure(json, s, "gross"))));
      EXPECT_EQ(itemText(w, sum::net1 + s), middle > 0 ? wide(std::to_string(middle)) : u"");
      EXPECT_EQ(itemText(w, sum::putts1 + s),
                keepsPutts && putts != 0 ? wide(std::to_string(putts)) : u"");
    }
  }

  // The rows of "Game Results": won, lost or even by the tool's winnings, and the amount, for
  // the players the tool lists in a game.
  void expectGameResults(Window* w, const std::string& json) {
    ASSERT_EQ(screenOf(w)->dialog(), dlg::gameResults);
    for (int s = 0; s < kSlotCount; ++s) {
      SCOPED_TRACE(s);
      if (session().round.slots[s].playerId == 0) {
        EXPECT_FALSE(isItemVisible(w, res::name1 + s));
        continue;
      }
      const int64_t won = figure(json, s, "winnings");
      const bool plays =
          json.find("{\"slot\": " + std::to_string(s) + ", \"total\"") != std::string::npos;
      const std::u16string result = won > 0 ? u"Won" : won < 0 ? u"Lost" : u"Even";
      EXPECT_EQ(itemText(w, res::result1 + s), plays ? result : u"");
      EXPECT_EQ(itemText(w, res::amount1 + s), plays && won != 0 ? dollars(won) : u"");
    }
  }

  uint32_t roundId = 0;
};

TEST_F(RoundResultsTest, EndOfPlayShowsTheToolsFiguresAndGoesOnToTheRoundList) {
  // The round back in play on its last hole; Next there ends it.
  changeRound([](RoundRecord& round, GameSet&) { round.finishTime = 0; });
  ASSERT_TRUE(resumeRound(roundId));
  ASSERT_EQ(templateNumber(mainView()), dlg::holeView);
  sendCommand(mainView(), cmd::next);
  Window* scores = mainView();
  RoundRecord stored{};
  ASSERT_EQ(loadRound(roundId, stored), 1);
  EXPECT_EQ(stored.finishTime, timeNow());

  const std::string json = toolResults();
  expectPlayerScores(scores, json, false);
  EXPECT_EQ(itemText(scores, sum::name1 + 2), u"Bob");
  EXPECT_FALSE(isItemVisible(scores, sum::name1 + 4));
  EXPECT_EQ(softKeyText(scores, 0), u"Next");

  // Next: the money of the games, some won and some lost.
  sendCommand(scores, cmd::next);
  Window* results = mainView();
  expectGameResults(results, json);
  EXPECT_EQ(itemText(results, res::result1 + 1), u"Lost");
  EXPECT_EQ(itemText(results, res::result1 + 2), u"Won");
  rotateScreen();  // the other layout shows the same
  processEvents();
  expectGameResults(results, json);
  rotateScreen();

  // Back twice: the scores, then the hole view of the same round, still finished.
  sendCommand(results, cmd::back);
  expectPlayerScores(mainView(), json, false);
  sendCommand(mainView(), cmd::back);
  ASSERT_EQ(templateNumber(mainView()), dlg::holeView);
  EXPECT_EQ(session().round.id, roundId);
  setClockOverride(timeNow() + 600);
  sendCommand(mainView(), cmd::next);  // the last hole again: its finish time stays
  ASSERT_EQ(loadRound(roundId, stored), 1);
  EXPECT_EQ(stored.finishTime, timeNow() - 600);

  // On, and Done: the round is put away.
  ASSERT_EQ(templateNumber(mainView()), dlg::summary);
  sendCommand(mainView(), cmd::next);
  ASSERT_EQ(templateNumber(mainView()), dlg::gameResults);
  sendCommand(mainView(), cmd::done);
  EXPECT_EQ(templateNumber(mainView()), dlg::roundList);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 99), 0u);
  EXPECT_EQ(beeps(), 0);
}

// Without games Next reads "Done" and leaves the round; a Stableford round shows points, and
// putts only for the players whose putts are kept.
TEST_F(RoundResultsTest, ARoundWithoutGamesEndsAtItsScores) {
  changeRound([](RoundRecord& round, GameSet&) {
    round.gameCount = 0;
    round.roundFlags |= kStablefordFlag;
    round.puttsMask = 0x0D;  // not Ann's
  });
  ASSERT_TRUE(resumeRound(roundId));  // a finished round opens at its scores
  Window* scores = mainView();
  expectPlayerScores(scores, toolResults(), true);
  EXPECT_EQ(itemText(scores, sum::putts1 + 1), u"");
  EXPECT_EQ(softKeyText(scores, 0), u"Done");
  sendCommand(scores, cmd::next);
  EXPECT_EQ(templateNumber(mainView()), dlg::roundList);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 99), 0u);
}

// A player in no game has a name and nothing else; money of exactly 0 is even, with no amount.
TEST_F(RoundResultsTest, NoGameNoResultAndNothingWonIsEven) {
  changeRound([](RoundRecord&, GameSet& set) {
    for (GameEntry& game : set.entries) {
      game.wager = 0;
      game.wagerCents = 0;
      game.players[3] = 0;  // Dave plays none
    }
  });
  ASSERT_TRUE(resumeRound(roundId));
  sendCommand(mainView(), cmd::next);
  Window* results = mainView();
  expectGameResults(results, toolResults());
  EXPECT_EQ(itemText(results, res::result1), u"Even");
  EXPECT_EQ(itemText(results, res::name1 + 3), u"Dave");
  EXPECT_EQ(itemText(results, res::result1 + 3), u"");
  EXPECT_EQ(itemText(results, res::amount1 + 3), u"");
}

// A name opens the player's scorecard or game standings, "Scorecard" the round's; whatever they
// change shows when they return. A screen not there yet is a beep.
TEST_F(RoundResultsTest, RowsOpenTheirScreensAndShowWhatChanged) {
  ASSERT_TRUE(resumeRound(roundId));
  Window* scores = mainView();
  // Stand-ins for the scorecards and the standings, which say what they were opened with.
  for (const ScreenDef& stub : kStubs) registerScreen(stub);
  onNextDialog([](Window* d) {
    session().round.slots[1].gross[0] = 9;  // Ann's first hole corrected
    saveRound(session().round);
    endDialog(d, 1);
  });
  sendCommand(scores, sum::name1 + 1);
  EXPECT_EQ(gStubParam, 1);
  expectPlayerScores(scores, toolResults(), false);
  EXPECT_EQ(itemText(scores, sum::gross1 + 1), u"94");  // 91 with 6 on the first hole

  onNextDialog([](Window* d) { endDialog(d, 1); });
  sendCommand(scores, cmd::holeScorecard);
  EXPECT_EQ(gStubParam, 17);  // through the round's last hole

  // Dave's standings open at the first game he plays, and the money shows what they changed.
  sendCommand(scores, cmd::next);
  Window* results = mainView();
  GameViewRequest asked{};
  onNextDialog([&](Window* d) {
    asked = *reinterpret_cast<GameViewRequest*>(gStubParam);
    session().games.entries[0].players[3] = 0;
    saveGameSet(session().games);
    endDialog(d, 1);
  });
  sendCommand(results, res::name1 + 3);
  EXPECT_EQ(asked.slot, 3);
  EXPECT_EQ(asked.game, 0);
  EXPECT_EQ(asked.hole, 17);
  expectGameResults(results, toolResults());

  onNextDialog([&](Window* d) {
    asked = *reinterpret_cast<GameViewRequest*>(gStubParam);
    endDialog(d, 1);
  });
  sendCommand(results, res::name1 + 3);
  EXPECT_EQ(asked.game, 4);  // out of the skins: stroke differential, after the Nassau and presses
  EXPECT_EQ(beeps(), 0);
}

}  // namespace
}  // namespace cb
