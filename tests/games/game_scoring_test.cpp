/*
 * Checks golf side games by building a small round, describing a game on it and comparing the
 * totals that come out with hand-worked ones. TestRound holds the round and its course, and
 * makeGame turns a type number, a side per slot (0 is out of the game) and option flags into a
 * GameEntry. Scoring reads all of these afresh on each call, so a test can change a score, mark or
 * option and ask the same entry again. Calls count holes from 0 while the remarks count from 1, so
 * index 17 is hole 18.
 */
#include "games/game_scoring.h"

#include <gtest/gtest.h>

#include <vector>

#include "games/game_fixture.h"
#include "games/game_standing.h"

namespace cb {
namespace {

using test::makeGame;
using test::TestRound;

// Running totals of the game's players, in slot order.
std::vector<int64_t> totals(const TestRound& t, const GameEntry& game, int through = -1) {
  // Slots with no side are left out, so a position in the result matches the slot number only when
  // no earlier slot is out of the game. A through of -1 takes in the whole round; otherwise it is
  // the index of the last hole counted.
  std::vector<int64_t> result;
  for (int s = 0; s < kSlotCount; ++s) {
    if (game.players[s] != 0) result.push_back(runningTotal(t.round, t.course, game, s, through));
  }
  return result;
}

using Totals = std::vector<int64_t>;

// Hole 1 is tied at 4, so nobody is paid. Slot 0 wins hole 2 with a pot of 2 skins and collects it
// from both opponents: 2 x 2 = 4. Without carryovers the pot is 1, which gives 2 against -1 and
// -1.
TEST(SkinsTest, HalvedHoleCarriesOnlyWithCarryovers) {
  TestRound t(3);
  t.score(0, {4, 4, 5});
  t.score(1, {3, 4, 4});
  GameEntry carry = makeGame(t.round, 0, {1, 1, 1}, kCarryovers);
  EXPECT_EQ(totals(t, carry, 0), (Totals{0, 0, 0}));
  EXPECT_EQ(totals(t, carry, 1), (Totals{4, -2, -2}));
  GameEntry plain = makeGame(t.round, 0, {1, 1, 1});
  EXPECT_EQ(totals(t, plain, 1), (Totals{2, -1, -1}));
  // Match scores holes the same way.
  EXPECT_EQ(totals(t, makeGame(t.round, 30, {1, 1, 1}, kCarryovers), 1), (Totals{4, -2, -2}));
}

TEST(SkinsTest, ParToWinNeedsGrossAtOrBelowPar) {
  TestRound t(3);
  t.par(0, 3);
  t.score(0, {4, 4, 4});  // slot 0 nets 3 with its stroke on stroke index 1
  t.score(1, {3, 4, 4});
  GameEntry game = makeGame(t.round, 0, {1, 1, 1}, kCarryovers);
  game.handicaps[0] = 1;
  EXPECT_EQ(totals(t, game, 0), (Totals{2, -1, -1}));
  game.options |= kParToWin;
  // Slot 0 still has the lowest net, 3, but its gross 4 is over the par of 3. The hole therefore
  // pays nothing and its skin carries instead.
  EXPECT_EQ(totals(t, game, 0), (Totals{0, 0, 0}));
  EXPECT_EQ(totals(t, game, 1), (Totals{4, -2, -2}));  // the carried skin goes with hole 2
}

TEST(SkinsTest, ValidateNeedsTheNextHoleConfirmed) {
  TestRound t(3);
  // Holes 1 and 2 stay unscored and must not count as ties. If they carried, the skin on hole 3
  // would be worth 3 and not the 1 expected below.
  t.score(2, {3, 4, 4});
  GameEntry game = makeGame(t.round, 26, {1, 1, 1}, kCarryovers);
  EXPECT_EQ(totals(t, game), (Totals{0, 0, 0}));  // not confirmed until hole 4 is scored
  t.score(3, {4, 4, 5});                          // tied lowest: the skin stands
  EXPECT_EQ(totals(t, game), (Totals{2, -1, -1}));
  t.score(3, {5, 4, 4});  // lost hole 4: hole 3 carries, and hole 4 is tied
  EXPECT_EQ(totals(t, game), (Totals{0, 0, 0}));
  t.score(4, {5, 3, 4});  // B wins hole 5, confirmed by hole 6: two carried skins, pot 3
  t.score(5, {5, 3, 5});  // hole 6 waits for hole 7
  // Hole 3 fell through, hole 4 was tied and B won hole 5, so the pot is 3 and B collects 3 x 2 =
  // 6. B's low score on hole 6 adds nothing yet, because hole 7 has no scores to confirm it.
  EXPECT_EQ(totals(t, game), (Totals{-3, 6, -3}));
}

TEST(SkinsTest, FinalHoleTieGoesToWonLastHoleOrIsLost) {
  TestRound t(3);
  t.scoreHoles(0, 16, {4, 4, 4});
  t.score(17, {3, 3, 4});
  GameEntry game = makeGame(t.round, 0, {1, 1, 1}, kCarryovers);
  EXPECT_TRUE(isTieOnHole(t.round, t.course, game, 17));
  EXPECT_EQ(totals(t, game), (Totals{0, 0, 0}));
  // The flag shares the field with the slot's side, so it is added with |= to keep the player in
  // the game.
  game.players[1] |= kWonLastHole;  // B takes the hole with all 17 carried skins: pot 18
  EXPECT_EQ(totals(t, game), (Totals{-18, 36, -18}));
  t.score(17, {3, 4, 4});
  EXPECT_FALSE(isTieOnHole(t.round, t.course, game, 17));
  EXPECT_FALSE(isTieOnHole(t.round, t.course, makeGame(t.round, 3, {1, 1, 1}), 17));
}

// Type 2 compares low balls: hole 1 ties 4 to 4 and carries, then 3 beats 4 for a pot of 2. Type 1
// compares totals on the same card: 9 against 8 on both holes, so team 2 wins one skin each time
// and also ends at 2.
TEST(SkinsTest, TeamSkinsCompareLowBallOrTotal) {
  TestRound t(4);
  t.score(0, {4, 5, 4, 4});
  t.score(1, {3, 6, 4, 4});
  EXPECT_EQ(totals(t, makeGame(t.round, 2, {1, 1, 2, 2}, kCarryovers)), (Totals{2, 2, -2, -2}));
  EXPECT_EQ(totals(t, makeGame(t.round, 1, {1, 1, 2, 2}, kCarryovers)), (Totals{-2, -2, 2, 2}));
  // A tied final hole goes to the side of the slot given "Won last hole".
  TestRound last(4);
  last.score(17, {4, 5, 4, 6});
  GameEntry game = makeGame(last.round, 31, {1, 1, 2, 2});
  EXPECT_EQ(totals(last, game), (Totals{0, 0, 0, 0}));
  game.players[3] |= kWonLastHole;
  EXPECT_EQ(totals(last, game), (Totals{-1, -1, 1, 1}));
  // "Won last hole" is offered when the teams' values tie, whatever the single nets do.
  struct Case {
    int type;
    std::vector<int> gross;
    bool tie;
  };
  // Each type has one tie and one decided hole. In {4, 5, 3, 6} the totals tie at 9 although slot
  // 2 has the lowest score alone; in {3, 3, 4, 5} two players share the lowest score, but they are
  // partners, so the low balls 3 and 4 do not tie.
  const Case cases[] = {
      {1, {4, 5, 3, 6}, true},  {1, {4, 4, 4, 5}, false}, {2, {4, 5, 4, 6}, true},
      {2, {3, 3, 4, 5}, false}, {31, {4, 5, 4, 4}, true}, {31, {3, 5, 4, 4}, false},
  };
  for (const Case& c : cases) {
    TestRound r(4);
    r.score(17, {c.gross[0], c.gross[1], c.gross[2], c.gross[3]});
    GameEntry g = makeGame(r.round, c.type, {1, 1, 2, 2});
    EXPECT_EQ(isTieOnHole(r.round, r.course, g, 17), c.tie)
        << "type " << c.type << " gross " << c.gross[0] << c.gross[1] << c.gross[2] << c.gross[3];
  }
}

TEST(IsFinalHoleTest, EighteenthOrNinthOfAFinishedNineHoleRound) {
  struct Case {
    int start;
    // Zero while the round is still being played; any finish time here marks it as ended.
    uint32_t finish;
    // Tells a finished full round from one that stopped after nine: with a score on the last hole,
    // the ninth is no longer final.
    bool slot0ScoredLast;
    int hole;
    bool final;
  };
  const Case cases[] = {
      {0, 0, false, 17, true},  {0, 0, false, 8, false}, {0, 1, false, 8, true},
      {0, 1, true, 8, false},   {9, 0, false, 8, true},  {9, 1, false, 17, true},
      {9, 0, false, 17, false}, {4, 1, false, 3, true},  {4, 1, false, 8, false},
  };
  for (const Case& c : cases) {
    TestRound t(2, c.start);
    t.round.finishTime = c.finish;
    // The last hole wraps round the course: a start at index 9 gives (9 + 17) % 18 = 8, and a
    // start at index 4 gives 3.
    if (c.slot0ScoredLast) t.score((c.start + 17) % 18, {4, 4});
    EXPECT_EQ(isFinalHole(t.round, c.hole), c.final)
        << "start " << c.start << " hole " << c.hole << " finish " << c.finish;
  }
}

TEST(NetScoreTest, GameHandicapGivesStrokesByStrokeIndex) {
  TestRound t(2);
  t.score(0, {6, 0});
  t.score(2, {6, 5});
  t.score(15, {6, 5});
  GameEntry game = makeGame(t.round, 3, {1, 1});
  game.handicaps[0] = 20;  // two strokes on stroke index 1 and 2, one elsewhere
  game.handicaps[1] = -3;  // gives one back on stroke index 16 to 18
  // Worked through: 6 - 2 = 4 on stroke index 1, and 6 - 1 = 5 on index 2, where only the first
  // round of strokes applies. Slot 1 keeps its 5 there, and its 5 at index 15 becomes 6 because a
  // plus handicap adds a stroke.
  EXPECT_EQ(netScore(t.round, t.course, game, 0, 0), 4);
  EXPECT_EQ(netScore(t.round, t.course, game, 0, 2), 5);
  EXPECT_EQ(netScore(t.round, t.course, game, 1, 0), 0);  // no score, no net
  EXPECT_EQ(netScore(t.round, t.course, game, 1, 2), 5);
  EXPECT_EQ(netScore(t.round, t.course, game, 1, 15), 6);
}

TEST(LowestNetTest, SlotsOutsideTheGameStandAt100) {
  TestRound t(3);
  GameEntry game = makeGame(t.round, 0, {1, 1, 0});
  LowestNet none = lowestNet(t.round, t.course, game, 0, 0);
  EXPECT_EQ(none.low, 100);
  EXPECT_EQ(none.tied, 3);
  // Slot 2 has the lowest score on the hole, 3, but is not in the game, so the lowest net must be
  // 4.
  t.score(0, {4, 5, 3});
  LowestNet low = lowestNet(t.round, t.course, game, 0, 0);
  EXPECT_EQ(low.low, 4);
  EXPECT_EQ(low.tied, 1);
  // With 4 as the last argument, the net of 4 no longer counts and the next lowest, 5, is
  // returned.
  EXPECT_EQ(lowestNet(t.round, t.course, game, 0, 4).low, 5);
}

TEST(RunningTotalTest, SkipsHolesUntilEveryPlayerHasScored) {
  TestRound t(3);
  GameEntry game = makeGame(t.round, 3, {1, 1, 0});
  t.score(0, {4, 5, 7});
  t.score(1, {5, 0, 7});
  // Slot 1 has no score on hole 2, so the hole is left out for both players; slot 0 stays at 4
  // rather than moving on to 9.
  EXPECT_EQ(totals(t, game), (Totals{4, 5}));
  t.score(1, {5, 6, 7});
  EXPECT_EQ(totals(t, game), (Totals{9, 11}));
  EXPECT_EQ(totals(t, game, 0), (Totals{4, 5}));
  // A slot outside the game has no total, standing or result in it.
  EXPECT_EQ(runningTotal(t.round, t.course, game, 2, -1), 0);
  EXPECT_EQ(standing(t.round, t.course, game, 2, -1), (Standing{0, 1}));
}

// Slot 0 wins the first six holes, but the press runs only from index 4 to 8. Wins before index 4
// are ignored, so looking through index 12 finds just two, at 4 and 5.
TEST(RunningTotalTest, PressLookedAtBeforeItStartsCountsNothing) {
  TestRound t(2);
  t.scoreHoles(0, 5, {3, 4});
  GameEntry press = makeGame(t.round, 5, {1, 1}, kPresses);
  press.firstHole = 4;
  press.lastHole = 8;
  EXPECT_EQ(totals(t, press, 2), (Totals{0, 0}));
  EXPECT_EQ(totals(t, press, 4), (Totals{1, -1}));
  EXPECT_EQ(totals(t, press, 12), (Totals{2, -2}));
}

TEST(StablefordTest, PointsByNetAgainstPar) {
  struct Case {
    int type;
    int par;
    int gross;
    bool ringed;
    int64_t points;
  };
  // Type 14 pays 8, 5, 2, 0 and -1 from three under par to one over, then -3 at both two and three
  // over. Type 15 pays 3, 2 and 1 from birdie to bogey and does not go below 0. The last row is a
  // par that would earn 2 if it were not ringed.
  const Case cases[] = {
      {14, 5, 2, false, 8},  {14, 5, 3, false, 5},  {14, 4, 3, false, 2},  {14, 4, 4, false, 0},
      {14, 4, 5, false, -1}, {14, 4, 6, false, -3}, {14, 4, 7, false, -3}, {15, 4, 7, false, 0},
      {15, 4, 6, false, 0},  {15, 4, 5, false, 1},  {15, 4, 4, false, 2},  {15, 4, 3, false, 3},
      {15, 4, 4, true, 0},
  };
  for (const Case& c : cases) {
    TestRound t(2);
    t.par(0, c.par);
    // The second player needs a score too, since a hole counts only once everyone in the game has
    // one.
    t.score(0, {c.gross, 4});
    if (c.ringed) t.mark(0, 0, kMarkRinged);
    GameEntry game = makeGame(t.round, c.type, {1, 1});
    EXPECT_EQ(runningTotal(t.round, t.course, game, 0, -1), c.points)
        << "type " << c.type << " par " << c.par << " gross " << c.gross;
  }
}

TEST(StablefordTest, TeamBritishStablefordTakesTheBetterUnringedScore) {
  TestRound t(4);
  t.score(0, {3, 5, 4, 4});
  t.mark(0, 0, kMarkRinged);  // slot 0's birdie is a ringed score: it does not count
  // Without the ring, slot 0's birdie would bring team 1 three points. Slot 1's bogey is used
  // instead, for 1, against 2 for team 2's par.
  EXPECT_EQ(totals(t, makeGame(t.round, 29, {1, 1, 2, 2})), (Totals{1, 1, 2, 2}));
}

TEST(NinesTwelvesTest, PointsShareByPlace) {
  struct Case {
    std::vector<int> nets;
    Totals points;
  };
  // Places are worth 5, 3 and 1, and tied players split the places they cover: two tied first get
  // (5 + 3) / 2 = 4 each, two tied last get (3 + 1) / 2 = 2. Each row adds up to 9.
  const Case nines[] = {
      {{4, 4, 5}, {4, 4, 1}}, {{3, 4, 4}, {5, 2, 2}}, {{3, 4, 5}, {5, 3, 1}},
      {{4, 4, 4}, {3, 3, 3}}, {{5, 3, 4}, {1, 5, 3}},
  };
  for (const Case& c : nines) {
    TestRound t(3);
    t.score(0, {c.nets[0], c.nets[1], c.nets[2]});
    EXPECT_EQ(totals(t, makeGame(t.round, 21, {1, 1, 1})), c.points) << "nines " << c.nets[0];
  }
  // Places are worth 6, 4, 2 and 0, split the same way: a tie for second gives (4 + 2) / 2 = 3,
  // and three tied behind the winner get (4 + 2 + 0) / 3 = 2. Each row adds up to 12.
  const Case twelves[] = {
      {{3, 4, 4, 5}, {6, 3, 3, 0}}, {{3, 4, 5, 5}, {6, 4, 1, 1}}, {{4, 4, 4, 4}, {3, 3, 3, 3}},
      {{3, 4, 5, 6}, {6, 4, 2, 0}}, {{3, 4, 4, 4}, {6, 2, 2, 2}}, {{3, 3, 4, 5}, {5, 5, 2, 0}},
      {{3, 3, 4, 4}, {5, 5, 1, 1}}, {{3, 3, 3, 5}, {4, 4, 4, 0}}, {{5, 4, 6, 3}, {2, 4, 0, 6}},
  };
  for (const Case& c : twelves) {
    TestRound t(4);
    t.score(0, {c.nets[0], c.nets[1], c.nets[2], c.nets[3]});
    EXPECT_EQ(totals(t, makeGame(t.round, 32, {1, 1, 1, 1})), c.points)
        << "twelves " << c.nets[0] << c.nets[1] << c.nets[2] << c.nets[3];
  }
}

// A team's two scores form one number with the low ball first, and the lower number wins the
// difference. Both partners carry the full amount, the other side its negative.
TEST(VegasTest, TeamNumbersAndBirdieOptions) {
  struct Case {
    int par;
    uint16_t option;
    std::vector<int> gross;
    int64_t team1;
  };
  const Case cases[] = {
      {4, 0, {4, 5, 5, 6}, 11},    // 45 against 56
      {4, 0, {4, 5, 5, 10}, 60},   // a 10 puts the high ball first: 105
      {4, 0, {10, 4, 5, 6}, -48},  // 104 against 56
      {5, 1, {4, 5, 5, 6}, 20},    // team 1's birdie reverses team 2's number: 65
      {5, 1, {4, 5, 4, 6}, 1},     // birdies on both sides: nothing reverses
      {5, 2, {4, 5, 5, 6}, 22},    // one side's birdie doubles
      {5, 2, {5, 5, 4, 6}, -18},   // 55 against 46, doubled for team 2
      {5, 0, {4, 5, 5, 6}, 11},    // birdies without an option change nothing
  };
  for (const Case& c : cases) {
    TestRound t(4);
    t.par(0, c.par);
    t.score(0, {c.gross[0], c.gross[1], c.gross[2], c.gross[3]});
    GameEntry game = makeGame(t.round, 25, {1, 1, 2, 2});
    // The birdie option lives in the entry's extra word, not among the option flags.
    setExtraWord(game, c.option);
    EXPECT_EQ(totals(t, game), (Totals{c.team1, c.team1, -c.team1, -c.team1}))
        << "option " << c.option << " gross " << c.gross[0] << c.gross[1] << c.gross[2]
        << c.gross[3];
  }
}

TEST(WolfTest, LonePartneredAndHalvedHoles) {
  struct Case {
    const char* name;
    // The low byte is the wolf's slot and the high byte the partner's slot; 0x0F in the high byte
    // means the wolf plays alone.
    std::vector<uint16_t> words;  // per hole from hole 1
    std::vector<std::vector<int>> gross;
    bool mustWin;
    Totals expected;
  };
  // A lone hole is worth 2 from each opponent, so a winning wolf gets 2 x 3 = 6, and a partnered
  // hole is worth 1 per player. A halved hole adds one to the next pot: after a halved lone hole
  // each opponent pays 2 x 2 = 4 and the wolf gets 12. When the wolf must win, a halved lone hole
  // counts as lost.
  const Case cases[] = {
      {"lone wolf wins", {0x0F00}, {{3, 4, 4, 4}}, false, {6, -2, -2, -2}},
      {"lone wolf loses", {0x0F01}, {{3, 4, 4, 4}}, false, {2, -6, 2, 2}},
      {"partner after a halved hole",
       {0x0100, 0x0100},
       {{4, 5, 4, 5}, {3, 5, 4, 5}},
       false,
       {2, 2, -2, -2}},
      {"halved lone hole", {0x0F00}, {{4, 4, 5, 5}}, false, {0, 0, 0, 0}},
      {"halved lone hole, wolf must win", {0x0F00}, {{4, 4, 5, 5}}, true, {-6, 2, 2, 2}},
      {"lone wolf after a halved lone hole",
       {0x0F00, 0x0F02},
       {{4, 4, 5, 5}, {5, 5, 3, 5}},
       false,
       {-4, -4, 12, -4}},
      {"word never set", {0x0000}, {{3, 4, 4, 4}}, false, {0, 0, 0, 0}},
      {"wolf beyond slot 4", {0x0F07}, {{3, 4, 4, 4}}, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TestRound t(4);
    GameEntry game = makeGame(t.round, 23, {1, 1, 1, 1}, kCarryovers);
    setExtraWord(game, c.mustWin ? 1 : 0);
    for (size_t h = 0; h < c.words.size(); ++h) {
      game.holeData[h] = c.words[h];
      const std::vector<int>& g = c.gross[h];
      t.score(static_cast<int>(h), {g[0], g[1], g[2], g[3]});
    }
    EXPECT_EQ(totals(t, game), c.expected) << c.name;
  }
}

TEST(WolfTest, UnsetWordLeavesCarryAlone) {
  TestRound t(4);
  GameEntry game = makeGame(t.round, 23, {1, 1, 1, 1}, kCarryovers);
  game.holeData[0] = 0x0100;  // halved: carry 1
  t.score(0, {4, 5, 4, 5});
  t.score(1, {3, 4, 4, 4});  // never set: no result, the carry waits
  game.holeData[2] = 0x0100;
  t.score(2, {3, 5, 4, 5});
  // The 2 shows that the carry survived hole 2 unchanged: 1 would mean it was dropped, 3 that the
  // unset hole added to it.
  EXPECT_EQ(totals(t, game), (Totals{2, 2, -2, -2}));
}

// On a par 4 the bogey score is 5, and it joins whichever side is short of a player. With 0x0100
// it partners the third player, so 5 against 6 is only halved. With 0x0E00 it partners the wolf,
// and with 0x0F00 it plays alongside both opponents, so a lone 5 ties there as well.
TEST(WolfTest, ThreesomeWithPlayerOrBogeyPartner) {
  struct Case {
    const char* name;
    uint16_t word;
    std::vector<int> gross;
    Totals expected;
  };
  const Case cases[] = {
      {"wolf and player partner win", 0x0100, {4, 4, 5}, {1, 1, -2}},
      {"the third plays with the bogey score", 0x0100, {5, 5, 6}, {0, 0, 0}},
      {"wolf with the bogey partner wins", 0x0E00, {4, 5, 5}, {2, -1, -1}},
      {"wolf with the bogey partner loses", 0x0E00, {6, 4, 5}, {-2, 1, 1}},
      {"lone wolf wins", 0x0F00, {3, 4, 4}, {4, -2, -2}},
      {"lone wolf against the bogey score", 0x0F00, {5, 6, 6}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    TestRound t(3);
    GameEntry game = makeGame(t.round, 22, {1, 1, 1});
    game.holeData[0] = c.word;
    t.score(0, {c.gross[0], c.gross[1], c.gross[2]});
    EXPECT_EQ(totals(t, game), c.expected) << c.name;
  }
}

TEST(WolfTest, RotationFromTheFirstWolf) {
  TestRound t(4);
  GameEntry wolf = makeGame(t.round, 23, {1, 1, 1, 1});
  startWolfRotation(t.round, wolf, 2);
  // Sixteen holes give each of the four players four turns, which leaves the last two holes
  // without an even share.
  const int expected[16] = {2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
  for (int h = 0; h < 16; ++h) EXPECT_EQ(wolf.holeData[h], 0x0F00 | expected[h]) << h;
  EXPECT_EQ(wolf.holeData[16], 0);  // the last two are chosen on arrival at the 17th
  EXPECT_EQ(wolf.holeData[17], 0);

  // Slots 1 and 4 are out, so the order from slot 3 is 3, 0, 2. Turns follow the order of play
  // from index 9: index 0 is the 10th hole played and starts the cycle again with slot 3, and
  // index 8 is the 18th and falls to slot 2.
  TestRound back(5, 9);
  GameEntry three = makeGame(back.round, 22, {1, 0, 1, 1, 0});
  startWolfRotation(back.round, three, 3);
  EXPECT_EQ(three.holeData[9], 0x0F03);
  EXPECT_EQ(three.holeData[10], 0x0F00);
  EXPECT_EQ(three.holeData[11], 0x0F02);
  EXPECT_EQ(three.holeData[0], 0x0F03);  // the 10th hole of the round
  EXPECT_EQ(three.holeData[8], 0x0F02);  // the 18th
}

TEST(NassauTest, HolesUpInEachNine) {
  TestRound t(2);
  t.score(0, {3, 4});
  t.score(1, {3, 4});
  t.scoreHoles(2, 8, {4, 4});
  t.score(9, {4, 3});
  t.scoreHoles(10, 17, {4, 4});
  GameEntry game = makeGame(t.round, 5, {1, 1});
  EXPECT_EQ(totals(t, game, 8), (Totals{2, -2}));
  // Slot 0's lead of 2 from the front nine is gone; had it been kept, slot 0 would still be 1 up
  // here.
  EXPECT_EQ(totals(t, game, 9), (Totals{-1, 1}));  // the back nine starts afresh
  EXPECT_EQ(totals(t, game), (Totals{-1, 1}));
  // The turn resets even while its hole is missing a score.
  t.score(9, {4, 0});
  EXPECT_EQ(totals(t, game, 12), (Totals{0, 0}));
}

TEST(NassauTest, TeamComparisons) {
  struct Case {
    int type;
    std::vector<int> gross;
    int64_t team1;
  };
  // With 3 and 6 against 4 and 4, team 1 has the better low ball, but team 2 has the better high
  // ball and total. Types 9 and 10 put two comparisons together, so there they cancel to 0, while
  // {3, 4, 4, 5} wins both for 2.
  const Case cases[] = {
      {6, {3, 6, 4, 4}, -1}, {7, {3, 6, 4, 4}, 1}, {8, {3, 6, 4, 4}, -1}, {9, {3, 6, 4, 4}, 0},
      {10, {3, 6, 4, 4}, 0}, {9, {3, 4, 4, 5}, 2}, {10, {3, 4, 4, 5}, 2}, {10, {5, 5, 4, 4}, -2},
  };
  for (const Case& c : cases) {
    TestRound t(4);
    t.score(0, {c.gross[0], c.gross[1], c.gross[2], c.gross[3]});
    EXPECT_EQ(totals(t, makeGame(t.round, c.type, {1, 1, 2, 2}), 0),
              (Totals{c.team1, c.team1, -c.team1, -c.team1}))
        << "type " << c.type;
  }
}

TEST(MarkGamesTest, GreeniesNicklausesAndBingoBangoBongo) {
  TestRound t(3);
  t.par(0, 3);
  t.par(1, 3);
  t.scoreHoles(0, 2, {4, 3, 3});
  t.mark(1, 1, kMarkClosestToPin);
  t.mark(0, 2, kMarkClosestToPin);  // a par 4: no greenie
  // Hole 1 is a par 3 that nobody marked, so its point carries to slot 1 on hole 2. The others
  // lose nothing, unlike in Skins.
  EXPECT_EQ(totals(t, makeGame(t.round, 11, {1, 1, 1}, kCarryovers)), (Totals{0, 2, 0}));
  EXPECT_EQ(totals(t, makeGame(t.round, 11, {1, 1, 1})), (Totals{0, 1, 0}));

  // Par to win: a greenie holder over par pays everyone else one point and the hole carries.
  TestRound p(3);
  p.par(0, 3);
  p.par(1, 3);
  p.scoreHoles(0, 1, {4, 3, 3});
  p.mark(0, 0, kMarkClosestToPin);
  p.mark(2, 1, kMarkClosestToPin);
  // Slot 0's 4 on the first par 3 gives slots 1 and 2 a point each. Slot 2 then makes par on the
  // next one and takes 2 with the carry, for 3 in all.
  EXPECT_EQ(totals(p, makeGame(p.round, 11, {1, 1, 1}, kCarryovers | kParToWin)),
            (Totals{0, 1, 3}));

  TestRound n(3);
  n.par(1, 3);
  n.scoreHoles(0, 1, {4, 4, 4});
  n.mark(2, 0, kMarkLongestDrive);
  n.mark(0, 1, kMarkLongestDrive);  // a par 3: no Nicklaus
  EXPECT_EQ(totals(n, makeGame(n.round, 12, {1, 1, 1})), (Totals{0, 0, 1}));

  TestRound b(3);
  b.score(0, {4, 4, 4});
  b.mark(0, 0, kMarkBingo | kMarkBongo);
  b.mark(1, 0, kMarkBango);
  EXPECT_EQ(totals(b, makeGame(b.round, 13, {1, 1, 1})), (Totals{2, 1, 0}));
}

TEST(MarkGamesTest, TeamGreeniesShareHalfPoints) {
  TestRound t(4);
  t.par(0, 3);
  t.score(0, {3, 3, 3, 3});
  t.mark(3, 0, kMarkClosestToPin);
  GameEntry game = makeGame(t.round, 20, {1, 1, 2, 2});
  // Only slot 3 has the mark, yet its partner is credited with the same total.
  EXPECT_EQ(totals(t, game), (Totals{0, 0, 1, 1}));
  EXPECT_EQ(standing(t.round, t.course, game, 2, -1), (Standing{2, 2}));
  EXPECT_EQ(standing(t.round, t.course, game, 0, -1), (Standing{-2, 2}));
}

TEST(CountingGamesTest, SandiesBirdiesEaglesChipIns) {
  TestRound t(4);
  t.score(0, {4, 5, 2, 3});
  t.round.slots[0].chip[0].flags = kShotLieBunker | 3;  // a bunker shot and a par
  t.round.slots[1].chip[0].flags = kShotLieBunker;      // a bunker shot and a bogey
  t.round.slots[0].putts[0] = 1;
  t.round.slots[1].putts[0] = 2;
  t.round.slots[2].putts[0] = 0;  // holed the chip
  t.round.slots[3].putts[0] = 0;
  t.mark(3, 0, kMarkRinged);  // a ringed score is no chip-in
  EXPECT_EQ(totals(t, makeGame(t.round, 16, {1, 1, 1, 1})), (Totals{1, 0, 0, 0}));
  // An eagle counts as one here, the same as a birdie, and slot 3's ring does not cancel its
  // birdie although it rules out its chip-in.
  EXPECT_EQ(totals(t, makeGame(t.round, 17, {1, 1, 1, 1})), (Totals{0, 0, 1, 1}));
  EXPECT_EQ(totals(t, makeGame(t.round, 18, {1, 1, 1, 1})), (Totals{0, 0, 1, 0}));
  EXPECT_EQ(totals(t, makeGame(t.round, 33, {1, 1, 1, 1})), (Totals{0, 0, 1, 0}));
  // Team versions: each side's count less the other's.
  EXPECT_EQ(totals(t, makeGame(t.round, 19, {1, 1, 2, 2})), (Totals{-2, -2, 2, 2}));
  // The sides are mixed here so that slot 2's single count must go to slot 1 as its partner, not
  // to its neighbour slot 3.
  EXPECT_EQ(totals(t, makeGame(t.round, 34, {2, 1, 1, 2})), (Totals{-1, 1, 1, -1}));
  EXPECT_EQ(totals(t, makeGame(t.round, 35, {1, 1, 2, 2})), (Totals{1, 1, -1, -1}));
  EXPECT_EQ(totals(t, makeGame(t.round, 36, {1, 1, 2, 2})), (Totals{-1, -1, 1, 1}));
}

TEST(HoleResultTest, MatchGamesOnlyAndOneHoleAlone) {
  TestRound t(2);
  t.score(0, {4, 4});
  t.score(1, {3, 4});
  GameEntry skins = makeGame(t.round, 0, {1, 1}, kCarryovers);
  // The running total through this hole would be 2 with the carried skin; the hole by itself is
  // just won or lost.
  EXPECT_EQ(holeResult(t.round, t.course, skins, 0, 1), 1);  // no carry from hole 1
  EXPECT_EQ(holeResult(t.round, t.course, skins, 1, 1), -1);
  // In a stroke game the answer is 0 even though slot 0 was one better on the hole.
  EXPECT_EQ(holeResult(t.round, t.course, makeGame(t.round, 3, {1, 1}), 0, 1), 0);
}

}  // namespace
}  // namespace cb
