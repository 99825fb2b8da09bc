#include "games/game_standing.h"

#include <gtest/gtest.h>

#include <vector>

#include "games/game_fixture.h"
#include "games/game_money.h"
#include "games/game_scoring.h"
#include "rounds/hole_play.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::makeGame;
using test::TestRound;

std::vector<Standing> standings(const TestRound& t, const GameEntry& game, int through = -1) {
  std::vector<Standing> result;
  for (int s = 0; s < kSlotCount; ++s) {
    if (game.players[s] != 0) result.push_back(standing(t.round, t.course, game, s, through));
  }
  return result;
}

std::vector<int64_t> money(const TestRound& t, const GameEntry& game, int through = -1) {
  std::vector<int64_t> result;
  for (int s = 0; s < kSlotCount; ++s) {
    if (game.players[s] != 0) result.push_back(gameMoney(t.round, t.course, game, s, through));
  }
  return result;
}

using S = std::vector<Standing>;
using M = std::vector<int64_t>;

TEST(StandingTest, LeaderTakesAndDifferenceToLeader) {
  struct Case {
    int type;
    std::vector<int> gross;  // one hole: the gross is the whole total
    S expected;
  };
  const Case cases[] = {
      {3, {70, 72, 75, 80}, {{3, 1}, {-1, 1}, {-1, 1}, {-1, 1}}},
      {3, {70, 70, 75, 80}, {{2, 2}, {2, 2}, {-1, 1}, {-1, 1}}},
      {3, {70, 70, 70, 72}, {{1, 3}, {1, 3}, {1, 3}, {-1, 1}}},
      {3, {70, 70, 70, 70}, {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {4, {80, 82, 85}, {{7, 1}, {-2, 1}, {-5, 1}}},
      {4, {80, 80, 85}, {{5, 2}, {5, 2}, {-5, 1}}},
      {15, {4, 3, 5}, {{-1, 1}, {2, 1}, {-1, 1}}},  // the highest points lead
      {14, {4, 3, 5}, {{-2, 1}, {5, 1}, {-3, 1}}},
  };
  for (const Case& c : cases) {
    TestRound t(static_cast<int>(c.gross.size()));
    for (size_t s = 0; s < c.gross.size(); ++s) t.round.slots[s].gross[0] = c.gross[s];
    GameEntry game = makeGame(t.round, c.type, {1, 1, 1, 1, 1});
    for (size_t s = c.gross.size(); s < kSlotCount; ++s) game.players[s] = 0;
    EXPECT_EQ(standings(t, game), c.expected) << "type " << c.type << " gross " << c.gross[0];
  }
}

TEST(StandingTest, StandingMoneyTruncatesTowardZero) {
  TestRound t(4);
  t.score(0, {70, 70, 70, 72});
  GameEntry stroke = makeGame(t.round, 3, {1, 1, 1, 1});
  EXPECT_EQ(money(t, stroke), (M{33, 33, 33, -100}));

  // Out/In/18 with three players: a divisor of 2, and -1/2 of 1.01 is -50, not -51.
  TestRound o(3);
  o.scoreHoles(0, 8, {4, 5, 5});
  o.scoreHoles(9, 17, {5, 4, 4});
  GameEntry outIn = makeGame(o.round, 28, {1, 1, 1});
  outIn.wagerCents = 1;
  EXPECT_EQ(standings(o, outIn), (S{{2, 2}, {-1, 2}, {-1, 2}}));
  EXPECT_EQ(money(o, outIn), (M{101, -50, -50}));
}

TEST(StandingTest, OutInEighteenThreeBets) {
  TestRound t(4);
  t.scoreHoles(0, 8, {4, 4, 5, 5});                      // out: 36 36 45 45, two tied lowest
  t.scoreHoles(9, 17, {5, 5, 4, 5});                     // in: 45 45 36 45
  GameEntry game = makeGame(t.round, 28, {1, 1, 1, 1});  // 18: 81 81 81 90
  EXPECT_EQ(standings(t, game), (S{{2, 6}, {2, 6}, {14, 6}, {-18, 6}}));
  EXPECT_EQ(money(t, game), (M{33, 33, 233, -300}));
  EXPECT_EQ(runningTotal(t.round, t.course, game, 0, 8), 36);
  EXPECT_EQ(runningTotal(t.round, t.course, game, 0, -1), 45);  // the in nine only
  // Standings of Out/In/18 do not depend on the hole they are asked for.
  EXPECT_EQ(standings(t, game, 3), standings(t, game));
  // A hole one player has not scored counts for nobody: no score is not a score of 0.
  TestRound m(2);
  m.scoreHoles(0, 17, {4, 5});
  m.score(3, {4, 0});
  EXPECT_EQ(standings(m, makeGame(m.round, 28, {1, 1})), (S{{3, 1}, {-3, 1}}));
}

TEST(StandingTest, CustomByPointsOption) {
  TestRound t(3);
  t.score(0, {4, 4, 4});
  GameEntry game = makeGame(t.round, 24, {1, 1, 1});
  setCustomPoints(game, 0, 0, 3);
  setCustomPoints(game, 0, 1, 1);
  EXPECT_EQ(standings(t, game), (S{{5, 1}, {-1, 1}, {-4, 1}}));
  game.options = kParToWin;  // "Total points wins"
  EXPECT_EQ(standings(t, game), (S{{2, 1}, {-1, 1}, {-1, 1}}));
  game.options = kTotalPointsDifferences;
  EXPECT_EQ(standings(t, game), (S{{5, 1}, {-2, 1}, {-3, 1}}));
}

// The hole view's game column says what the standings screen says: for a Nassau its bets (A,
// three holes up on a front nine won and a back nine halved, has won two bets: +2, not +3).
TEST(StandingTest, HoleViewStatusIsTheStanding) {
  TestRound t(2);
  t.scoreHoles(0, 2, {3, 4});
  t.scoreHoles(3, 17, {4, 4});
  for (int type : {0, 3, 5, 30}) {  // skins, stroke play, Nassau, a match
    GameSet set;
    set.id = 1;
    set.entries = {makeGame(t.round, type, {1, 1})};
    t.round.gameCount = 1;
    const GameStatus status = gameStatus(t.round, t.course, set, 0, 17, false);
    ASSERT_TRUE(status.shown) << type;
    for (int s = 0; s < 2; ++s)
      EXPECT_EQ(status.texts[s],
                standingText(standing(t.round, t.course, set.entries[0], s, 17), u'='))
          << "type " << type << " slot " << s;
  }
  GameSet nassau;
  nassau.id = 1;
  nassau.entries = {makeGame(t.round, 5, {1, 1})};
  EXPECT_EQ(gameStatus(t.round, t.course, nassau, 0, 17, false).texts[0],
            standingText(Standing{2, 1}, u'='));
}

TEST(NassauStandingTest, ThreeBetsAndSeparateStakes) {
  TestRound t(2);
  t.scoreHoles(0, 1, {3, 4});  // A two up after nine
  t.scoreHoles(2, 8, {4, 4});
  t.score(9, {4, 3});  // B one up on the back nine
  t.scoreHoles(10, 17, {4, 4});
  GameEntry game = makeGame(t.round, 5, {1, 1});
  EXPECT_EQ(standings(t, game), (S{{1, 1}, {-1, 1}}));
  EXPECT_EQ(standings(t, game, 4), standings(t, game));
  EXPECT_EQ(money(t, game), (M{100, -100}));
  setSeparateStakes(game, true, {2, 0}, {3, 0});
  game.wager = 5;  // the 18-hole bet
  EXPECT_EQ(money(t, game), (M{400, -400}));
  // A press counts only the sign of its own holes.
  GameEntry press = makeGame(t.round, 5, {1, 1}, kPresses);
  press.firstHole = 1;
  press.lastHole = 8;
  press.wager = 2;
  EXPECT_EQ(standings(t, press), (S{{1, 1}, {-1, 1}}));
  EXPECT_EQ(money(t, press), (M{200, -200}));
}

TEST(NassauStandingTest, UnplayedHolesDecideNothing) {
  // Three players, two of them in a Nassau, finished after nine: the back nine is unplayed.
  TestRound t(3);
  t.scoreHoles(0, 1, {3, 4, 5});
  t.scoreHoles(2, 8, {4, 4, 5});
  t.score(9, {4, 0, 4});  // and a back-nine hole only one of them scored
  GameEntry game = makeGame(t.round, 5, {1, 1, 0});
  EXPECT_EQ(standings(t, game), (S{{2, 1}, {-2, 1}}));
  TestRound team(4);
  team.score(0, {3, 4, 4, 0});  // low ball 3 against a missing score
  EXPECT_EQ(standings(team, makeGame(team.round, 7, {1, 1, 2, 2})),
            (S{{0, 1}, {0, 1}, {0, 1}, {0, 1}}));
}

struct AskLog {
  std::vector<int> ids;
  std::vector<AskArgs> args;
  bool answer = true;
  Ask ask() {
    Ask a;
    a.yesNo = [this](int id, const AskArgs& given, AskIcon) {
      ids.push_back(id);
      args.push_back(given);
      return answer;
    };
    return a;
  }
};

GameSet setOf(std::vector<GameEntry> entries, RoundRecord& round) {
  GameSet set;
  set.id = 1;
  set.entries = std::move(entries);
  round.gameCount = static_cast<uint8_t>(set.entries.size());
  return set;
}

TEST(HoleCheckTest, BingoBangoBongoAsksUnlessOneOfEach) {
  TestRound t(3);
  t.mark(0, 0, kMarkBingo);
  t.mark(1, 0, kMarkBingo | kMarkBango);
  t.mark(2, 0, kMarkBongo);
  t.mark(2, 1, kMarkBingo);
  t.mark(1, 1, kMarkBango | kMarkBongo);
  GameSet set = setOf({makeGame(t.round, 13, {1, 1, 1})}, t.round);
  AskLog log;
  EXPECT_TRUE(leaveHole(t.round, t.course, set, 0, log.ask()));
  ASSERT_EQ(log.ids, (std::vector<int>{7006}));
  ASSERT_EQ(log.args[0].size(), 3u);
  EXPECT_EQ(std::get<int64_t>(log.args[0][0]), 2);
  EXPECT_EQ(std::get<int64_t>(log.args[0][1]), 1);
  EXPECT_EQ(std::get<int64_t>(log.args[0][2]), 1);
  log.answer = false;
  EXPECT_FALSE(leaveHole(t.round, t.course, set, 0, log.ask()));
  EXPECT_TRUE(leaveHole(t.round, t.course, set, 1, log.ask()));  // one of each: no question
  EXPECT_EQ(log.ids.size(), 2u);
  EXPECT_TRUE(arriveAtHole(t.round, t.course, set, 0));  // arriving never asks
  EXPECT_EQ(log.ids.size(), 2u);
}

TEST(HoleCheckTest, OnlyOneLongestDrive) {
  TestRound t(3);
  t.mark(0, 0, kMarkLongestDrive);
  t.mark(2, 0, kMarkLongestDrive);
  t.mark(2, 1, kMarkLongestDrive);
  t.mark(1, 1, kMarkLongestDrive);  // slot 1 is not in the game
  GameSet set = setOf({makeGame(t.round, 3, {1, 1, 1}), makeGame(t.round, 12, {1, 0, 1})}, t.round);
  AskLog log;
  log.answer = false;
  EXPECT_FALSE(leaveHole(t.round, t.course, set, 0, log.ask()));
  EXPECT_EQ(log.ids, (std::vector<int>{7116}));
  EXPECT_TRUE(leaveHole(t.round, t.course, set, 1, log.ask()));
  // Without anyone to answer, the hole view stays.
  EXPECT_FALSE(leaveHole(t.round, t.course, set, 0, Ask{}));
}

TEST(HoleCheckTest, NassauPressMarkAtANewNine) {
  TestRound t(2);
  GameEntry main = makeGame(t.round, 5, {1, 1}, kPresses | kPressed);
  GameEntry press = makeGame(t.round, 5, {1, 1}, kPresses);
  press.firstHole = 4;
  press.lastHole = 8;
  GameSet set = setOf({main, press}, t.round);
  EXPECT_TRUE(arriveAtHole(t.round, t.course, set, 5));  // mid-nine: nothing changes
  EXPECT_NE(set.entries[0].options & kPressed, 0);
  EXPECT_EQ(set.entries[1].options & kPressed, 0);
  t.score(9, {4, 4});  // coming back to a turn already scored changes nothing either
  EXPECT_TRUE(arriveAtHole(t.round, t.course, set, 9));
  EXPECT_NE(set.entries[0].options & kPressed, 0);
  t.score(9, {0, 0});
  EXPECT_TRUE(arriveAtHole(t.round, t.course, set, 9));
  EXPECT_EQ(set.entries[0].options & kPressed, 0);
  EXPECT_NE(set.entries[1].options & kPressed, 0);
}

class WolfLastHolesTest : public test::TempStoreTest {};

TEST_F(WolfLastHolesTest, LowestAfterSixteenIsLoneWolf) {
  struct Case {
    std::vector<int> firstHoleGross;  // wolf is slot 0, lone, on hole 1
    bool sixteenthScored;
    int expectedWolf;  // -1: nobody chosen
  };
  const Case cases[] = {
      {{5, 4, 4, 4}, true, 0},    // the wolf lost: slot 0 is lowest
      {{3, 4, 4, 4}, true, 1},    // three tied lowest: the lower slot
      {{3, 4, 4, 4}, false, -1},  // no score on the 16th: left unset
  };
  for (const Case& c : cases) {
    TestRound t(4);
    GameEntry wolf = makeGame(t.round, 23, {1, 1, 1, 1});
    startWolfRotation(t.round, wolf, 0);
    const std::vector<int>& g = c.firstHoleGross;
    t.score(0, {g[0], g[1], g[2], g[3]});
    t.scoreHoles(1, c.sixteenthScored ? 15 : 14, {4, 4, 4, 4});
    GameSet set;
    test::storeRound(t.round, set, {wolf});
    EXPECT_TRUE(arriveAtHole(t.round, t.course, set, 15));  // not the 17th: nothing
    EXPECT_EQ(set.entries[0].holeData[16], 0);
    EXPECT_TRUE(arriveAtHole(t.round, t.course, set, 16));
    uint16_t word = c.expectedWolf < 0 ? 0 : static_cast<uint16_t>(0x0F00 | c.expectedWolf);
    EXPECT_EQ(set.entries[0].holeData[16], word);
    EXPECT_EQ(set.entries[0].holeData[17], word);
    RoundRecord stored{};
    ASSERT_EQ(loadRound(t.round.id, stored), 1);
    GameSet reread;
    ASSERT_EQ(loadGameSet(stored, reread), 1);
    EXPECT_EQ(reread.entries[0].holeData[17], word);
  }
}

TEST_F(WolfLastHolesTest, ChosenWolfPlaysTheLastTwoHoles) {
  TestRound t(4, 9);
  GameEntry wolf = makeGame(t.round, 23, {1, 1, 1, 1});
  startWolfRotation(t.round, wolf, 3);  // hole 10 of the course: slot 3 lone
  t.score(9, {4, 4, 4, 5});             // slot 3 loses 6
  t.scoreHoles(10, 17, {4, 4, 4, 4});
  t.scoreHoles(0, 6, {4, 4, 4, 4});  // through the round's 16th hole (course hole 7)
  GameSet set;
  test::storeRound(t.round, set, {wolf});
  EXPECT_TRUE(arriveAtHole(t.round, t.course, set, 7));
  EXPECT_EQ(set.entries[0].holeData[7], 0x0F03);
  EXPECT_EQ(set.entries[0].holeData[8], 0x0F03);
  t.score(7, {4, 4, 4, 3});  // the lone wolf wins the 17th: +6
  t.score(8, {4, 4, 4, 4});
  EXPECT_EQ(standing(t.round, t.course, set.entries[0], 3, -1), (Standing{0, 1}));
}

}  // namespace
}  // namespace cb
