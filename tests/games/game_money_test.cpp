/*
 * Pins down the arithmetic and wording of game money with literal results: how stakes, standings
 * and totals are printed, how sums and products behave at the ends of 64 bits, and how units won
 * become hundredths of a stake. Rounds are built in memory by TestRound and games by makeGame. The
 * press tests also store the round and its games, because checkPresses, makePress and
 * setWonLastHole act on the stored records as well as on those passed in. The last tests check
 * that a whole set of games adds up to the sum of its single games.
 */
#include "games/game_money.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "games/game_fixture.h"
#include "games/game_scoring.h"
#include "games/game_standing.h"
#include "games/game_types.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::makeGame;
using test::TestRound;

TEST(MoneyTextTest, MoneyStakesAndStandings) {
  EXPECT_EQ(moneyText(12, 5, u"$"), u"$12.05");
  EXPECT_EQ(moneyText(0, 0, u"EU", u','), u"EU0,00");
  // Totals come in hundredths and a loss is shown in parentheses, so -1250 prints as ($12.50);
  // moneyText above takes whole units and hundredths separately.
  EXPECT_EQ(moneyTotalText(-1250, u"$"), u"($12.50)");
  EXPECT_EQ(moneyTotalText(750, u"$"), u"$7.50");
  EXPECT_EQ(moneyTotalText(-119852218512, u"$"), u"($1198522185.12)");

  TestRound t(2);
  GameEntry nassau = makeGame(t.round, 5, {1, 1});
  nassau.wager = 5;
  setSeparateStakes(nassau, true, {2, 50}, {2, 50});
  // A Nassau is three bets, and the stake text is their sum: 5.00 + 2.50 + 2.50 = 10.00.
  EXPECT_EQ(stakeText(nassau, u"$"), u"$10.00");
  nassau.wager = 0;
  nassau.wagerCents = 50;
  setSeparateStakes(nassau, true, {0, 75}, {0, 75});
  EXPECT_EQ(stakeText(nassau, u"$"), u"$2.00");  // hundredths carried into whole units
  GameEntry skins = makeGame(t.round, 0, {1, 1});
  skins.wager = 65535;
  skins.wagerCents = 99;
  EXPECT_EQ(stakeText(skins, u"$"), u"$65535.99");

  struct Case {
    Standing standing;
    std::u16string text;
  };
  // A standing is units over divisor, cut to one decimal and not rounded: 14/6 = 2.33 gives +2.3.
  // A fraction below one has neither a leading zero nor a plus sign. -1/30 has no tenth left after
  // the cut, so it reads as even.
  const Case cases[] = {
      {{3, 2}, u"+1.5"},  {{1, 2}, u".5"},  {{-1, 2}, u"-.5"},       {{-3, 1}, u"-3"},
      {{0, 1}, u"e"},     {{2, 2}, u"+1"},  {{1, 3}, u".3"},         {{-7, 3}, u"-2.3"},
      {{14, 6}, u"+2.3"}, {{-1, 30}, u"e"}, {{50292, 1}, u"+50292"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(standingText(c.standing, u'e'), c.text)
        << c.standing.units << "/" << c.standing.divisor;
  }
  EXPECT_EQ(standingText({3, 2}, u'=', u','), u"+1,5");
}

// Money near the ends of 64 bits saturates at +-INT64_MAX, and every text of it shows the
// exact figure: nothing wraps round to the other sign.
TEST(MoneyTextTest, AmountsAtTheLimitsSaturateAndShowWhole) {
  constexpr int64_t kMax = INT64_MAX, kMin = INT64_MIN;
  struct Sum {
    int64_t a, b, sum;
  };
  // INT64_MIN has no positive counterpart, so the lower limit is -INT64_MAX, and even INT64_MIN +
  // 0 is moved up to it. Sums that fit stay exact, such as kMax + kMin = -1.
  const Sum sums[] = {{kMax, 1, kMax},       {kMax, kMax, kMax},   {kMin, -1, -kMax},
                      {-kMax, -kMax, -kMax}, {kMin, 0, -kMax},     {kMax, kMin, -1},
                      {5, -7, -2},           {-kMax, kMax - 1, -1}};
  for (const Sum& c : sums) EXPECT_EQ(addMoney(c.a, c.b), c.sum) << c.a << " + " << c.b;

  struct Product {
    Standing standing;
    int64_t stake, money;
  };
  // The limit applies to the quotient, not to the product before it: kMax x 3 / 3 must come back
  // as kMax although the product needs more than 64 bits. Division drops the remainder towards
  // zero, so a third of 100 is 33 or -33, and a divisor of 0 gives no money.
  const Product products[] = {{{kMax, 1}, 6553599, kMax}, {{kMin, 1}, 6553599, -kMax},
                              {{kMax, 3}, 3, kMax},       {{-kMax, 7}, 7, -kMax},
                              {{1, 3}, 100, 33},          {{-1, 3}, 100, -33},
                              {{5, 0}, 100, 0},           {{kMin, 2}, 1, kMin / 2}};
  for (const Product& c : products)
    EXPECT_EQ(standingHundredths(c.standing, c.stake), c.money)
        << c.standing.units << "/" << c.standing.divisor << " x " << c.stake;

  // Negating INT64_MIN in 64 bits would overflow, so its size has to be taken another way to print
  // all the digits.
  EXPECT_EQ(moneyTotalText(kMin, u"$"), u"($92233720368547758.08)");
  EXPECT_EQ(moneyTotalText(kMax, u"$"), u"$92233720368547758.07");
  EXPECT_EQ(moneyTotalText(-kMax, u"$"), u"($92233720368547758.07)");
  // moneyAmountText shows the size alone, dropping both the sign and the parentheses.
  EXPECT_EQ(moneyAmountText(kMin, u"$"), u"$92233720368547758.08");
  EXPECT_EQ(moneyAmountText(-750, u"$"), u"$7.50");
  EXPECT_EQ(moneyAmountText(0, u"EU", u','), u"EU0,00");
  EXPECT_EQ(moneyText(kMin, kMin, u"$"), u"$-9223372036854775808.08");

  struct Text {
    Standing standing;
    std::u16string text;
  };
  // The tenth has to be found without overflowing: kMax / 2 ends in .5, but ten times kMax does
  // not fit in 64 bits.
  const Text texts[] = {
      {{kMax, 1}, u"+9223372036854775807"},
      {{kMin, 1}, u"-9223372036854775808"},
      {{kMax, 2}, u"+4611686018427387903.5"},
      {{kMin, 3}, u"-3074457345618258602.6"},
      {{kMin, kMax}, u"-1"},
      {{1, kMax}, u"e"},
  };
  for (const Text& c : texts)
    EXPECT_EQ(standingText(c.standing, u'e'), c.text)
        << c.standing.units << "/" << c.standing.divisor;
}

TEST(FinalHoleTest, EighteenthOrNinthOfTheRound) {
  struct Case {
    int start;
    int scoredHole;  // slot 0's one score, -1 none
    int final;
  };
  // Holes count from 0. A round from hole 0 or 9 ends after nine holes (8 or 17) until a score on
  // the second nine makes it eighteen. A start at 4 gives the eighteenth hole at once: (4 + 17) %
  // 18 = 3.
  const Case cases[] = {{0, -1, 8}, {0, 17, 17}, {9, -1, 17}, {9, 8, 8}, {4, -1, 3}};
  for (const Case& c : cases) {
    TestRound t(2, c.start);
    if (c.scoredHole >= 0) t.score(c.scoredHole, {4, 4});
    EXPECT_EQ(finalHoleOfRound(t.round), c.final) << c.start << " " << c.scoredHole;
  }
}

// The largest stake times extreme scores: money must be the exact product, far beyond 32 bits.
TEST(MoneyRangeTest, LargestStakeNeverOverflows) {
  TestRound t(5);
  for (int h = 0; h < kHoleCount; ++h) {
    t.score(h, {1, 255, 255, 255, 255});
    for (int s = 0; s < kSlotCount; ++s) t.mark(s, h, 0x9E);
  }
  auto biggest = [&](GameEntry game) {
    game.wager = 65535;
    game.wagerCents = 99;
    return game;
  };
  GameEntry stroke = biggest(makeGame(t.round, 4, {1, 1, 1, 1, 1}));
  // Slot 0 is 254 strokes better than each of four opponents on 18 holes: 254 x 4 x 18 = 18288
  // units. At 6553599 hundredths a unit, that is the amount on the next line.
  EXPECT_EQ(standing(t.round, t.course, stroke, 0, -1), (Standing{18288, 1}));
  EXPECT_EQ(gameMoney(t.round, t.course, stroke, 0, -1), int64_t{119852218512});
  TestRound v(4);
  for (int h = 0; h < kHoleCount; ++h) v.score(h, {255, 255, 1, 1});
  GameEntry vegas = biggest(makeGame(v.round, 25, {1, 1, 2, 2}));
  // Each side's two scores are joined as tens and ones: 255 x 10 + 255 = 2805 against 1 x 10 + 1 =
  // 11. The gap of 2794 over 18 holes is 50292 units.
  EXPECT_EQ(standing(v.round, v.course, vegas, 0, -1), (Standing{-50292, 1}));
  EXPECT_EQ(gameMoney(v.round, v.course, vegas, 0, -1), int64_t{-329593600908});

  // Every type: the money is exactly units x stake / divisor (or the Nassau bets times it).
  const __int128 stake = 6553599;
  for (int type = 0; type < gameTypeCount; ++type) {
    bool team = gameTypeHas(type, kTeamGame);
    GameEntry game = biggest(team ? makeGame(t.round, type, {1, 1, 2, 2, 0})
                                  : makeGame(t.round, type, {1, 1, 1, 1, 1}));
    // Some types are played by fewer than five here: 21 and 22 keep slots 0 to 2, 23 and 32 drop
    // slot 4, and type 5 keeps two players.
    if (type == 21 || type == 22) game.players[3] = game.players[4] = 0;
    if (type == 23 || type == 32) game.players[4] = 0;
    if (type == 5) game.players[2] = game.players[3] = game.players[4] = 0;
    game.options = kCarryovers;
    if (isWolfType(type)) setExtraWord(game, 1);  // "Lone wolf must win"
    if (type == 25) setExtraWord(game, 2);        // "Birdie doubles points"
    for (int h = 0; h < kHoleCount; ++h) {
      if (isWolfType(type)) game.holeData[h] = h % 2 == 0 ? 0x0F00 : 0x0201;
      if (type == 24) setCustomPoints(game, h, 0, 7);
    }
    for (int s = 0; s < kSlotCount; ++s) {
      if (game.players[s] == 0) continue;
      Standing st = standing(t.round, t.course, game, s, -1);
      // The 128-bit stake makes the whole product 128 bits wide, so the expected value cannot
      // overflow as a 64-bit one could. The range check that follows must come before the
      // narrowing cast.
      __int128 expected = st.units * stake / st.divisor;
      ASSERT_TRUE(expected <= INT64_MAX && expected >= INT64_MIN);
      EXPECT_EQ(gameMoney(t.round, t.course, game, s, -1), static_cast<int64_t>(expected))
          << "type " << type << " slot " << s;
    }
  }
}

class PressTest : public test::TempStoreTest {
 protected:
  // A two-player Nassau in which A is two down after four holes.
  void SetUp() override {
    TempStoreTest::SetUp();
    // A, in slot 0, loses holes 0 and 1 by 5 to 4 and halves the next two, so hole 4 is the first
    // one without a score.
    t.score(0, {5, 4});
    t.score(1, {5, 4});
    t.scoreHoles(2, 3, {4, 4});
  }
  GameEntry nassau(uint16_t pressChoice) {
    GameEntry game = makeGame(t.round, 5, {1, 1}, static_cast<uint16_t>(kPresses | pressChoice));
    game.wager = 2;
    return game;
  }
  // GoogleTest builds a new fixture for each test, so scores and games changed in one do not reach
  // the next.
  TestRound t{2};
  GameSet set;
};

TEST_F(PressTest, AutoPressAtTwoDownRunsToTheEndOfTheNine) {
  GameEntry game = nassau(kAutoPress);
  // The first pair is the front-nine stake and the second the back-nine stake. They differ from
  // each other and from the wager of 2, so a press that took the wrong one would show.
  setSeparateStakes(game, true, {1, 50}, {3, 0});
  test::storeRound(t.round, set, {game});
  // An automatic press is made inside the call, so there is nothing left to offer and the result
  // is empty.
  EXPECT_EQ(checkPresses(t.round, t.course, set, 4), std::nullopt);
  ASSERT_EQ(t.round.gameCount, 2);
  // Taken only after the press has been added. A further press can move the entries, so the checks
  // after the turn index the set again.
  const GameEntry& press = set.entries[1];
  EXPECT_EQ(press.firstHole, 4);
  EXPECT_EQ(press.lastHole, 8);
  EXPECT_EQ(press.wager, 1);  // the front-nine stake
  EXPECT_EQ(press.wagerCents, 50);
  EXPECT_FALSE(hasSeparateStakes(press));
  EXPECT_EQ(press.options & kPressed, 0);
  EXPECT_NE(set.entries[0].options & kPressed, 0);
  EXPECT_EQ(gameDisplayName(t.round, press), u"  Press: 5-9");
  // Stored: the round's count and both entries.
  RoundRecord stored{};
  ASSERT_EQ(loadRound(t.round.id, stored), 1);
  GameSet reread;
  ASSERT_EQ(loadGameSet(stored, reread), 1);
  ASSERT_EQ(gamesInUse(stored, reread), 2);
  EXPECT_EQ(reread.entries[1].firstHole, 4);

  // Pressed already: nothing more on the next hole.
  t.score(4, {3, 4});  // A wins the first hole of the press
  EXPECT_EQ(checkPresses(t.round, t.course, set, 5), std::nullopt);
  EXPECT_EQ(t.round.gameCount, 2);
  t.scoreHoles(5, 8, {4, 4});
  // A won hole 4 and halved 5 to 8: one unit at 1.50 is 150 hundredths.
  EXPECT_EQ(gameMoney(t.round, t.course, set.entries[1], 0, -1), 150);

  // A new nine: the game may be pressed again, the press never.
  EXPECT_TRUE(arriveAtHole(t.round, t.course, set, 9));
  EXPECT_EQ(set.entries[0].options & kPressed, 0);
  EXPECT_NE(set.entries[1].options & kPressed, 0);
  EXPECT_EQ(checkPresses(t.round, t.course, set, 9), std::nullopt);  // never on the turn
  // A loses the first two holes of the back nine and is two down again, now on a nine that has not
  // been pressed.
  t.score(9, {5, 4});
  t.score(10, {5, 4});
  EXPECT_EQ(checkPresses(t.round, t.course, set, 11), std::nullopt);
  ASSERT_EQ(t.round.gameCount, 3);
  // A new press goes in directly behind its game, which pushes the front-nine press from index 1
  // to index 2. Indexes kept from before the call would be stale.
  EXPECT_EQ(set.entries[1].firstHole, 11);
  EXPECT_EQ(set.entries[1].lastHole, 17);
  EXPECT_EQ(set.entries[1].wager, 3);  // the back-nine stake
  EXPECT_EQ(set.entries[2].firstHole, 4);
}

TEST_F(PressTest, CalledPressIsOfferedNotMade) {
  t.score(1, {4, 4});  // only one down
  test::storeRound(t.round, set, {nassau(0), nassau(kPressOneDown)});
  // The result is the index of the game to offer a press for, and no entry is added until
  // makePress is called. Game 0 allows presses but names no margin, so it is passed over.
  EXPECT_EQ(checkPresses(t.round, t.course, set, 4), std::optional<int>(1));
  EXPECT_EQ(t.round.gameCount, 2);
  EXPECT_EQ(pressStake(t.round, set.entries[1], 4).whole, 2);
  // Confirmed with an empty stake: a press of stake 0.
  ASSERT_EQ(makePress(t.round, set, 1, 4, 0, 0), 1);
  EXPECT_EQ(t.round.gameCount, 3);
  EXPECT_EQ(set.entries[2].wager, 0);
  EXPECT_EQ(checkPresses(t.round, t.course, set, 4), std::nullopt);
}

TEST_F(PressTest, NoPressAtANineStartOnAScoredHoleOrWith255Games) {
  test::storeRound(t.round, set, {nassau(kAutoPress)});
  EXPECT_EQ(checkPresses(t.round, t.course, set, 0), std::nullopt);
  t.score(4, {4, 4});
  EXPECT_EQ(checkPresses(t.round, t.course, set, 4), std::nullopt);  // slot 0 has scored it
  EXPECT_EQ(t.round.gameCount, 1);
  // A gross score of 0 means not entered, so hole 4 is open again and the scored hole can no
  // longer be what stops the press below.
  t.score(4, {0, 0});
  RoundRecord full = t.round;
  GameSet many;
  many.id = set.id;
  many.entries.assign(255, nassau(kPressOneDown));
  full.gameCount = 255;
  EXPECT_EQ(checkPresses(full, t.course, many, 4), std::nullopt);
  EXPECT_EQ(full.gameCount, 255);
  EXPECT_EQ(many.entries.size(), 255u);
}

TEST_F(PressTest, PressOfAPressGoesBeforeIt) {
  GameEntry press = nassau(kAutoPress);
  press.firstHole = 2;
  press.lastHole = 8;
  t.scoreHoles(2, 3, {5, 4});  // two down in the press
  test::storeRound(t.round, set, {nassau(0), press});
  // The main game counts as pressed already, which leaves its press as the only one that can be
  // pressed here.
  set.entries[0].options |= kPressed;
  EXPECT_EQ(checkPresses(t.round, t.course, set, 4), std::nullopt);
  ASSERT_EQ(t.round.gameCount, 3);
  // The new press sits at index 1, right behind the main game, and the press it came from moves to
  // index 2 and carries the pressed mark.
  EXPECT_EQ(set.entries[1].firstHole, 4);
  EXPECT_EQ(set.entries[2].firstHole, 2);
  EXPECT_NE(set.entries[2].options & kPressed, 0);
}

TEST_F(PressTest, WonLastHoleForOnePlayerOfTheGame) {
  TestRound r(3);
  r.scoreHoles(0, 16, {4, 4, 4});
  // Slots 0 and 1 tie the last hole, while slot 2 is in the round but not in the game.
  r.score(17, {3, 3, 4});
  GameSet games;
  test::storeRound(r.round, games, {makeGame(r.round, 0, {1, 1, 0})});
  ASSERT_EQ(setWonLastHole(r.round, games, 0, 0, true), WriteResult::saved);
  // Only one player can hold the mark: giving it to slot 1 takes it from slot 0, whose byte
  // returns to kSide1.
  ASSERT_EQ(setWonLastHole(r.round, games, 0, 1, true), WriteResult::saved);
  EXPECT_EQ(games.entries[0].players[0], kSide1);
  EXPECT_EQ(games.entries[0].players[1], kSide1 | kWonLastHole);
  // Without carryovers the seventeen halved holes are worth nothing, so the settled last hole pays
  // one stake of 1.00.
  EXPECT_EQ(totalWinnings(r.round, r.course, games, 1, -1), 100);
  EXPECT_EQ(setWonLastHole(r.round, games, 0, 2, true),
            WriteResult::refused);  // not a player of the game
  EXPECT_EQ(games.entries[0].players[2], 0);
  RoundRecord stored{};
  ASSERT_EQ(loadRound(r.round.id, stored), 1);
  GameSet reread;
  ASSERT_EQ(loadGameSet(stored, reread), 1);
  EXPECT_EQ(reread.entries[0].players[1], kSide1 | kWonLastHole);
  ASSERT_EQ(setWonLastHole(r.round, games, 0, 1, false), WriteResult::saved);
  EXPECT_EQ(games.entries[0].players[1], kSide1);
  EXPECT_EQ(totalWinnings(r.round, r.course, games, 1, -1), 0);
}

TEST(TotalWinningsTest, SumsTheGamesTheSlotPlays) {
  TestRound t(3);
  t.score(0, {3, 4, 5});
  GameEntry skins = makeGame(t.round, 0, {1, 1, 1});
  GameEntry stroke = makeGame(t.round, 3, {0, 1, 1});
  stroke.wager = 5;
  GameSet set;
  set.id = 1;
  set.entries = {skins, stroke, stroke};
  t.round.gameCount = 2;  // the third entry is a left-over
  // Slot 0 wins one skin from each of two opponents, 2 x 100, and has no part in the Stroke game.
  // Slot 1 loses 100 there and wins 500 by 4 to 5. Counting the left-over entry would add another
  // 500.
  EXPECT_EQ(totalWinnings(t.round, t.course, set, 0, -1), 200);
  EXPECT_EQ(totalWinnings(t.round, t.course, set, 1, -1), -100 + 500);
  EXPECT_EQ(totalWinnings(t.round, t.course, set, 2, -1), -100 - 500);
}

// The winnings of a whole set read the round once for all its games: each game must still
// score with its own handicaps, each slot with its own tee, and a damaged entry with nothing.
TEST(TotalWinningsTest, EveryGameOfASetScoresAsItDoesAlone) {
  TestRound t(4);
  for (int h = 0; h < kHoleCount; ++h) {
    t.score(h, {4 + h % 2, 3 + h % 3, 5 - h % 2, 4 + (h * 7) % 3});
    t.course.par[1][h] = static_cast<uint8_t>(h % 3 == 0 ? 3 : 5);
    t.course.holeHandicap[1][h] = static_cast<uint8_t>(18 - h);
  }
  // Slot 2 plays a tee with other pars and the stroke index reversed, so using one tee for all the
  // slots would change the results.
  t.round.slots[2].tee = 1;
  t.round.slots[0].gross[7] = 0;  // a hole not every player has finished
  GameEntry net = makeGame(t.round, 3, {1, 1, 1, 1}, kUseHandicaps);
  net.handicaps[1] = 12;
  net.handicaps[3] = -2;
  GameEntry skins = makeGame(t.round, 0, {1, 1, 1, 1}, kCarryovers);
  GameEntry nassau = makeGame(t.round, 5, {1, 0, 1, 0}, kUseHandicaps);
  nassau.handicaps[2] = 20;
  GameEntry press = nassau;
  press.firstHole = 3;
  press.lastHole = 8;
  GameEntry stableford = makeGame(t.round, 14, {1, 1, 1, 1});
  GameEntry damaged = skins;
  damaged.firstHole = 30;
  GameSet set;
  set.id = 1;
  // A sound Skins game follows the damaged entry, whose first hole of 30 is outside 0 to 17, to
  // show that scoring carries on past it.
  set.entries = {net, skins, nassau, press, stableford, damaged, skins};
  t.round.gameCount = 7;

  int64_t expected[kSlotCount] = {};
  for (const GameEntry& entry : set.entries) {
    // Left unset on purpose of the check: gameMoneyAll has to fill every slot, including those not
    // in the game and those of the damaged entry, because all of them are added up.
    int64_t money[kSlotCount];
    gameMoneyAll(t.round, t.course, entry, -1, money);
    for (int s = 0; s < kSlotCount; ++s) expected[s] = addMoney(expected[s], money[s]);
  }
  int64_t total[kSlotCount];
  allWinnings(t.round, t.course, set, -1, total);
  for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(total[s], expected[s]) << "slot " << s;
  // Guards against a comparison of nothing but zeros, which would pass without any game being
  // scored.
  EXPECT_NE(expected[1], 0);
}

}  // namespace
}  // namespace cb
