/*
 * Pins down the game type table through its lookups, the names shown for a game and its players,
 * and the totals computed for one player. The type tests look types up by number and need no
 * round. The name and result tests build a TestRound and set its slots, holes or scores directly
 * before asking for a text or a total. The player text test also needs a store, since the initials
 * come from player records that the slots refer to by id.
 */
#include "games/game_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "games/game_fixture.h"
#include "games/round_results.h"
#include "records/player_record.h"
#include "store/store.h"
#include "support/sample_records.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::makeGame;
using test::TestRound;

// Passing false for set returns the complement, which keeps the expected list short when few types
// lack a flag: kPlayersChangeable is missing from just 22 and 23.
std::set<int> typesWith(uint16_t flag, bool set = true) {
  std::set<int> types;
  for (int t = 0; t < gameTypeCount; ++t) {
    if (gameTypeHas(t, flag) == set) types.insert(t);
  }
  return types;
}

// The flag groups as the game descriptions list them, against the table's hex values.
TEST(GameTypesTest, FlagGroups) {
  EXPECT_EQ(typesWith(kTeamGame),
            (std::set<int>{1, 2, 6, 7, 8, 9, 10, 19, 20, 25, 27, 29, 31, 34, 35, 36}));
  EXPECT_EQ(typesWith(kAllowsHandicaps, false), (std::set<int>{11, 12, 13, 16, 20, 24, 33}));
  EXPECT_EQ(typesWith(kAllowsPresses), (std::set<int>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(typesWith(kAllowsCarryovers), (std::set<int>{0, 1, 2, 11, 20, 22, 23, 26, 30, 31}));
  EXPECT_EQ(typesWith(kAllowsParToWin), (std::set<int>{0, 11, 26, 30}));
  EXPECT_EQ(typesWith(kFinalHoleTieBreak), (std::set<int>{0, 1, 2, 26, 30, 31}));
  EXPECT_EQ(typesWith(kPointsGame, false), (std::set<int>{0, 1, 2, 5, 6, 7, 8, 9, 10, 26, 30, 31}));
  EXPECT_EQ(typesWith(kLowWins), (std::set<int>{3, 4, 27, 28}));
  EXPECT_EQ(typesWith(kPlayersChangeable, false), (std::set<int>{22, 23}));
  EXPECT_EQ(typesWith(kNeedsHoleEntry), (std::set<int>{22, 23, 24}));
  // The types run from 0 to 36, so 37 is the first number past the table.
  EXPECT_EQ(gameTypeInfo(37), nullptr);
  EXPECT_EQ(gameTypeName(37), u"");
}

TEST(GameTypesTest, NamesAndOfferedTypes) {
  EXPECT_EQ(gameTypeName(0), u"Skins");
  EXPECT_EQ(gameTypeName(28), u"Out/In/18");
  EXPECT_EQ(gameListName(17), u"Birdies");
  EXPECT_EQ(gameListName(19), u"Birdies - team");
  EXPECT_EQ(gameListName(29), u"British Stableford - team");
  EXPECT_EQ(gameListName(36), u"Chip ins - team");

  std::vector<int> three = offeredGameTypes(3);
  EXPECT_NE(std::find(three.begin(), three.end(), 21), three.end());  // Nines
  EXPECT_NE(std::find(three.begin(), three.end(), 22), three.end());  // Wolf 3some
  for (int type : three) EXPECT_NE(gameTypes[type].requiredPlayers, 4) << type;
  EXPECT_EQ(three.size(), 19u);  // 16 for any number, Nassau for two, Nines and Wolf 3some
  std::vector<int> two = offeredGameTypes(2);
  EXPECT_NE(std::find(two.begin(), two.end(), 5), two.end());  // Nassau needs two
  EXPECT_EQ(std::find(two.begin(), two.end(), 21), two.end());
  // A required number of players is a minimum for the offer: Nassau needs two but is offered to
  // three and five as well.
  EXPECT_EQ(offeredGameTypes(5).size(), 37u);
}

TEST(GameTypesTest, DisplayNames) {
  TestRound t(2);
  GameEntry custom = makeGame(t.round, 24, {1, 1});
  EXPECT_EQ(gameDisplayName(t.round, custom), u"Custom");
  setCustomName(custom, u"Fred");
  EXPECT_EQ(gameDisplayName(t.round, custom), u"Fred");
  GameEntry nassau = makeGame(t.round, 5, {1, 1}, kPresses);
  EXPECT_EQ(gameDisplayName(t.round, nassau), u"Nassau");
  // Holes are stored from 0 and shown from 1, so 4 to 8 reads 5-9. The entry is otherwise
  // unchanged, so the narrower range alone turns the name into a press.
  nassau.firstHole = 4;
  nassau.lastHole = 8;
  EXPECT_EQ(gameDisplayName(t.round, nassau), u"  Press: 5-9");
  TestRound back(2, 9);
  GameEntry press = makeGame(back.round, 6, {1, 1}, kPresses);
  press.firstHole = 13;
  press.lastHole = 17;
  EXPECT_EQ(gameDisplayName(back.round, press), u"  Press: 14-18");
}

class GamePlayersTextTest : public test::TempStoreTest {};

TEST_F(GamePlayersTextTest, InitialsTeamsAndUnreadablePlayers) {
  TestRound t(5);
  t.round.slots[0].playerId = test::addPlayer({.card = u"Alan"});
  t.round.slots[1].playerId = test::addPlayer({.card = u"Bea"});
  t.round.slots[2].playerId = test::addPlayer({.card = u"Cy"});
  t.round.slots[3].playerId = 64000;  // no such player
  t.round.slots[4].playerId = test::addPlayer({.card = u"\u00C9mile"});
  // A player who can't be loaded is shown by slot number counted from 1, so slot 3 becomes 4.
  EXPECT_EQ(gamePlayersText(t.round, makeGame(t.round, 0, {1, 0, 1, 1, 1})), u"A C 4 \u00C9");
  // Team 1 comes first even though slot 0 is on team 2.
  EXPECT_EQ(gamePlayersText(t.round, makeGame(t.round, 7, {2, 1, 2, 1, 0})), u"B 4 v A C");
}

TEST(PlayerResultTest, GrossNetPointsPutts) {
  TestRound t(2);
  t.round.slots[0].courseHandicap = 18;
  t.round.slots[1].courseHandicap = 20;
  for (int h = 0; h < 15; ++h) {
    t.score(h, {5, 6});
    t.round.slots[0].putts[h] = 2;
  }
  // The ringed hole still counts in gross and net but earns no points.
  t.mark(0, 0, kMarkRinged);
  PlayerResult a = playerResult(t.round, t.course, GameSet{}, 0);
  EXPECT_EQ(a.gross, 75);
  EXPECT_EQ(a.net, 75 - 15);    // one stroke on each of the 15 holes scored
  EXPECT_EQ(a.points, 14 * 2);  // net par everywhere but the ringed hole
  EXPECT_EQ(a.putts, 30);
  // Handicap 20 gives one stroke a hole and a second on two holes, both already played: 15 + 2 =
  // 17.
  EXPECT_EQ(playerResult(t.round, t.course, GameSet{}, 1).net, 90 - 17);  // two on index 1, 2
  t.scoreHoles(15, 17, {5, 6});
  EXPECT_EQ(playerResult(t.round, t.course, GameSet{}, 0).net, 90 - 18);
  EXPECT_EQ(playerResult(t.round, t.course, GameSet{}, 1).net, 108 - 20);
  EXPECT_EQ(playerResult(t.round, t.course, GameSet{}, 2).gross, 0);  // empty slot
}

}  // namespace
}  // namespace cb
