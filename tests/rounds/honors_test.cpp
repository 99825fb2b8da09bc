#include "rounds/honors.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "records/game_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

struct HoleScores {
  int hole;
  std::array<int, kSlotCount> gross;
};

struct OrderCase {
  const char* what;
  int start;
  std::array<uint32_t, kSlotCount> players;  // 0 = empty slot
  std::array<uint32_t, kSlotCount> places;   // the raw value of bits 28..30
  std::vector<HoleScores> scores;
  int wolf;   // the wolf of `hole` in the round's Wolf game; -1: no Wolf game
  int games;  // games in use: 1 is only the Nassau before the Wolf game
  int hole;
  std::vector<int> expected;
};

constexpr std::array<uint32_t, kSlotCount> kFivePlayers{1, 2, 3, 4, 5};
constexpr std::array<uint32_t, kSlotCount> kInOrder{1, 2, 3, 4, 5};

// A round and a game set with a Nassau first (its holeData would name a wolf if it were read as
// one) and then a Wolf game that slots 0 to 3 play.
struct Fixture {
  RoundRecord round{};
  GameSet set;

  explicit Fixture(const OrderCase& c) {
    round.startHole = static_cast<uint8_t>(c.start);
    for (int s = 0; s < kSlotCount; ++s) {
      round.slots[s].playerId = c.players[s];
      round.slots[s].teeOrder = c.places[s] << 28;
    }
    for (const HoleScores& h : c.scores)
      for (int s = 0; s < kSlotCount; ++s)
        round.slots[s].gross[h.hole] = static_cast<uint8_t>(h.gross[s]);
    if (c.wolf < 0) return;
    set.id = 7;
    GameEntry nassau{};
    nassau.type = kFirstNassauType;
    nassau.lastHole = 17;
    nassau.holeData[c.hole] = 1;
    GameEntry wolf = nassau;
    wolf.type = kWolfType;
    for (int slot = 0; slot < 4; ++slot) wolf.players[slot] = kSide1;
    wolf.holeData[c.hole] = static_cast<uint16_t>(c.wolf | kLoneWolf << 8);
    set.entries = {nassau, wolf};
    round.gameCount = static_cast<uint8_t>(c.games);
  }
};

TEST(Honors, OrderOfPlay) {
  const OrderCase cases[] = {
      {"places, then no place in slot order",
       0,
       kFivePlayers,
       {3, 0, 1, 2, 0},
       {},
       -1,
       0,
       0,
       {2, 3, 0, 1, 4}},
      {"a stored place beyond 5 counts as none",
       0,
       kFivePlayers,
       {7, 0, 1, 0, 0},
       {},
       -1,
       0,
       0,
       {2, 0, 1, 3, 4}},
      {"the lowest score has the honor",
       0,
       kFivePlayers,
       kInOrder,
       {{0, {5, 4, 5, 4, 6}}},
       -1,
       0,
       1,
       {1, 3, 0, 2, 4}},
      {"equal scores keep the order of the hole before",
       0,
       kFivePlayers,
       kInOrder,
       {{0, {5, 4, 5, 4, 6}}, {1, {4, 4, 3, 5, 4}}},
       -1,
       0,
       2,
       {2, 1, 0, 4, 3}},
      {"an unscored player follows the scored ones",
       0,
       kFivePlayers,
       kInOrder,
       {{0, {0, 5, 4, 0, 6}}},
       -1,
       0,
       1,
       {2, 1, 4, 0, 3}},
      {"holes nobody scored change nothing",
       0,
       kFivePlayers,
       kInOrder,
       {{0, {5, 4, 5, 4, 6}}},
       -1,
       0,
       3,
       {1, 3, 0, 2, 4}},
      // Started on the 10th: hole 1 follows holes 10..18; hole 6, played later, does not count.
      {"from the 10th across the 18th",
       9,
       kFivePlayers,
       kInOrder,
       {{17, {6, 5, 4, 4, 4}}, {0, {4, 4, 5, 5, 4}}, {5, {3, 9, 9, 9, 9}}},
       -1,
       0,
       1,
       {4, 1, 0, 2, 3}},
      {"the first tee of a round from the 10th",
       9,
       kFivePlayers,
       {0, 0, 0, 1, 0},
       {{17, {3, 4, 4, 4, 4}}},
       -1,
       0,
       9,
       {3, 0, 1, 2, 4}},
      {"the wolf first",
       0,
       kFivePlayers,
       kInOrder,
       {{0, {3, 4, 4, 4, 4}}},
       3,
       2,
       1,
       {3, 0, 1, 2, 4}},
      {"the wolf of slot 0",
       0,
       kFivePlayers,
       kInOrder,
       {{0, {6, 4, 4, 4, 4}}},
       0,
       2,
       1,
       {0, 1, 2, 3, 4}},
      {"on the first tee the places stand",
       0,
       kFivePlayers,
       kInOrder,
       {},
       3,
       2,
       0,
       {0, 1, 2, 3, 4}},
      {"a wolf in an empty slot is passed over",
       0,
       {1, 2, 3, 0, 5},
       kInOrder,
       {{0, {3, 4, 4, 0, 4}}},
       3,
       2,
       1,
       {0, 1, 2, 4}},
      {"a wolf who does not play the game is passed over",
       0,
       kFivePlayers,
       kInOrder,
       {{0, {3, 4, 4, 4, 4}}},
       4,
       2,
       1,
       {0, 1, 2, 3, 4}},
      {"a Wolf game not in use",
       0,
       kFivePlayers,
       kInOrder,
       {{0, {3, 4, 4, 4, 4}}},
       3,
       1,
       1,
       {0, 1, 2, 3, 4}},
      {"empty slots are left out, their places too",
       0,
       {1, 0, 3, 4, 0},
       {0, 1, 3, 2, 0},
       {},
       -1,
       0,
       0,
       {3, 2, 0}},
      {"a hole out of range gets the first tee's order",
       0,
       kFivePlayers,
       {2, 1, 0, 0, 0},
       {{0, {5, 3, 4, 4, 4}}},
       -1,
       0,
       18,
       {1, 0, 2, 3, 4}},
  };
  for (const OrderCase& c : cases) {
    const Fixture f(c);
    EXPECT_EQ(honorsOrder(f.round, f.set, c.hole), c.expected) << c.what;
  }
}

class HonorsStore : public test::TempStoreTest {};

TEST_F(HonorsStore, PlacesOnTheFirstTeeAreStored) {
  RoundRecord round = newRoundRecord(1, 0, 0, 0);
  round.slots[1].playerId = 10001;
  round.slots[1].teeOrder = 0x80000001u | 4u << 28;  // bits the place does not own
  round.slots[3].teeOrder = 2u << 28;                // an empty slot with a stale place
  round.slots[4].playerId = 10002;
  ASSERT_EQ(addRound(round, 0), WriteResult::saved);

  // Each digit the field takes, typed for slot 0; slot 4 keeps a place each time.
  for (int digit = 0; digit <= 9; ++digit) {
    ASSERT_EQ(storeTeeOrder(round, {digit, 0, 0, 1, 5}, {}), WriteResult::saved) << digit;
    RoundRecord stored{};
    ASSERT_EQ(loadRound(round.id, stored), 1);
    EXPECT_EQ(teeOrderPlace(stored.slots[0]), digit >= 1 && digit <= 5 ? digit : 0) << digit;
    EXPECT_EQ(stored.slots[0].teeOrder & 0x8FFFFFFFu, 0u) << digit;
    EXPECT_EQ(stored.slots[1].teeOrder, 0x80000001u) << digit;
    EXPECT_EQ(stored.slots[3].teeOrder, 2u << 28) << digit;
    EXPECT_EQ(teeOrderPlace(stored.slots[4]), 5) << digit;
  }

  // A round the store does not hold is not saved.
  RoundRecord missing = round;
  missing.id = round.id + 100;
  EXPECT_EQ(storeTeeOrder(missing, {1, 2, 0, 0, 3}, {}), WriteResult::refused);
}

}  // namespace
}  // namespace cb
