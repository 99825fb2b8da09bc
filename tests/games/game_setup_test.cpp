// The rules of the game setup without its screen: stakes as typed, handicap values by mode, the
// players proposed for a type, and deleting a game with the presses made off it.
#include "games/game_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "games/game_types.h"
#include "platform/locale.h"
#include "support/recording_ask.h"
#include "support/temp_store.h"

namespace cb {
namespace {

TEST(GameSetupRules, StakesAsTyped) {
  struct Case {
    const char16_t *whole, *cents;
    StakeCheck check;
    Stake stake;
  };
  const Case cases[] = {
      {u"0", u"", StakeCheck::ok, {0, 0}},  // 0 is a stake
      {u"", u"5", StakeCheck::ok, {0, 5}},  // five hundredths
      {u"12", u"50", StakeCheck::ok, {12, 50}},
      {u"65535", u"99", StakeCheck::ok, {65535, 99}},
      {u"", u"", StakeCheck::missing, {}},
      {u"65536", u"", StakeCheck::tooLarge, {}},  // would wrap to 0 in the entry
      {u"99999", u"99", StakeCheck::tooLarge, {}},
  };
  for (const Case& c : cases) {
    Stake stake{-1, -1};
    EXPECT_EQ(readStake({c.whole, c.cents}, &stake), c.check) << wideToUtf8(c.whole);
    if (c.check == StakeCheck::ok) {
      EXPECT_EQ(stake.whole, c.stake.whole) << wideToUtf8(c.whole);
      EXPECT_EQ(stake.cents, c.stake.cents) << wideToUtf8(c.whole);
    }
  }
  // The golfer is told the largest stake there is, never given a wrapped one.
  test::RecordingAsk ask;
  EXPECT_FALSE(takeStake({u"70000", u""}, ask.ask(), nullptr));
  EXPECT_FALSE(takeStake({u"", u""}, ask.ask(), nullptr));
  EXPECT_EQ(ask.texts(), (std::vector<std::u16string>{u"A wager cannot be more than $65535.99.",
                                                      u"Please enter a wager (0 is OK)."}));
}

TEST(GameSetupRules, HandicapValuesByMode) {
  test::TestRound r(4);
  const int handicaps[] = {4, 10, 18, 2};
  for (int s = 0; s < 4; ++s) r.round.slots[s].courseHandicap = int8_t(handicaps[s]);
  const uint8_t threePlay[5] = {kSide1, kSide1, kSide1, 0, 0};
  struct Case {
    HandicapMode mode;
    std::vector<int> values;
  };
  const Case cases[] = {
      {HandicapMode::none, {0, 0, 0, 0, 0}},
      // The lowest among the chosen players: slot 3 is lower but does not play.
      {HandicapMode::difference, {0, 6, 14, -2, -4}},
      {HandicapMode::full, {4, 10, 18, 2, 0}},
  };
  for (const Case& c : cases) {
    int out[5];
    gameHandicapValues(r.round, c.mode, threePlay, out);
    EXPECT_EQ(std::vector<int>(out, out + 5), c.values) << int(c.mode);
  }
  int out[5];
  const uint8_t nobody[5] = {};
  gameHandicapValues(r.round, HandicapMode::difference, nobody, out);
  EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{4, 10, 18, 2, 0}));
}

TEST(GameSetupRules, PlayersProposedForAType) {
  test::TestRound r(5);
  r.round.slots[1].playerId = 0;  // a gap: slot 1 is empty
  GameSet set;
  set.id = 1;
  auto proposed = [&](int type) {
    uint8_t out[5];
    proposePlayers(r.round, set, type, out);
    return std::vector<int>(out, out + 5);
  };
  // No games yet: the first two players against the next two, or everyone.
  EXPECT_EQ(proposed(31), (std::vector<int>{1, 0, 1, 2, 2}));
  EXPECT_EQ(proposed(0), (std::vector<int>{1, 0, 1, 1, 1}));
  // The latest game of the same kind (team or not) gives its players, without its marks.
  set.entries = {test::makeGame(r.round, 7, {2, 0, 1, 1, 2}), test::makeGame(r.round, 3, {1, 0, 1}),
                 test::makeGame(r.round, 31, {1, 0, 2, 1, 2})};
  set.entries[1].players[2] |= kWonLastHole;
  r.round.gameCount = 3;
  EXPECT_EQ(proposed(25), (std::vector<int>{1, 0, 2, 1, 2}));
  EXPECT_EQ(proposed(14), (std::vector<int>{1, 0, 1, 0, 0}));
  r.round.gameCount = 1;  // entries past the count are not games
  EXPECT_EQ(proposed(25), (std::vector<int>{2, 0, 1, 1, 2}));
  EXPECT_EQ(proposed(14), (std::vector<int>{1, 0, 1, 1, 1}));
}

class GameDeletion : public test::TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    round = r.round;
    test::storeRound(round, set, {test::makeGame(round, kFirstNassauType, {1, 1}, kPresses)});
  }
  std::vector<std::u16string> names() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < gamesInUse(round, set); ++i)
      out.push_back(gameDisplayName(round, set.entries[size_t(i)]));
    return out;
  }
  test::TestRound r{2};
  RoundRecord round{};
  GameSet set;
};

TEST_F(GameDeletion, AGameTakesThePressesMadeOffIt) {
  // The Nassau pressed on the 3rd, that press pressed on the 6th, then Skins, then the Nassau
  // pressed again in the back nine: presses stand between their game and the next game.
  ASSERT_EQ(insertPressEntry(round, set, 0, 2, 1, 0), 1);
  ASSERT_EQ(insertPressEntry(round, set, 1, 5, 1, 0), 1);
  GameEntry* skins = addEntry(round, set);
  ASSERT_NE(skins, nullptr);
  *skins = test::makeGame(round, 0, {1, 1});
  ++round.gameCount;
  ASSERT_EQ(insertPressEntry(round, set, 0, 11, 1, 0), 1);
  ASSERT_EQ(names(), (std::vector<std::u16string>{u"Nassau", u"  Press: 12-18", u"  Press: 6-9",
                                                  u"  Press: 3-9", u"Skins"}));
  struct Case {
    int index, first, count;
  };
  const Case cases[] = {
      {0, 0, 4},             // the Nassau with all three presses
      {1, 1, 1},             // a press nobody pressed
      {2, 2, 1}, {3, 2, 2},  // the press of the 3rd with the press made off it on the 6th
      {4, 4, 1}, {5, 0, 0},  // not a game
  };
  for (const Case& c : cases) {
    const EntryRange range = entriesDeletedWith(round, set, c.index);
    EXPECT_EQ(range.first, c.first) << c.index;
    EXPECT_EQ(range.count, c.count) << c.index;
  }

  ASSERT_EQ(deleteEntry(round, set, 3), WriteResult::saved);
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"Nassau", u"  Press: 12-18", u"Skins"}));
  ASSERT_EQ(deleteEntry(round, set, 0), WriteResult::saved);
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"Skins"}));
  // Round and set were stored together: what is read back is the same, nothing left behind.
  RoundRecord stored{};
  ASSERT_EQ(loadRound(round.id, stored), 1);
  GameSet read;
  ASSERT_EQ(loadGameSet(stored, read), 1);
  EXPECT_EQ(stored.gameCount, 1);
  ASSERT_EQ(read.entries.size(), 5u);
  EXPECT_EQ(read.entries[0].type, 0);
  for (size_t i = 1; i < read.entries.size(); ++i) {
    EXPECT_EQ(read.entries[i].type, 0) << i;
    EXPECT_EQ(read.entries[i].firstHole, 0) << i;
  }
}

}  // namespace
}  // namespace cb
