#include "rounds/honors.h"

#include <algorithm>
#include <optional>

namespace cb {
namespace {

constexpr int kNoPlace = 6;  // after every place 1..5
constexpr uint32_t kPlaceBits = 7u << 28;

// A stored 6 or 7 (the three bits allow them, the screen does not) counts as no place.
int placeOf(const PlayerSlot& slot) {
  const int place = teeOrderPlace(slot);
  return place >= 1 && place <= kSlotCount ? place : kNoPlace;
}

// The gross score to order by. An unscored hole (0) would be the lowest score of all and hand the
// honor to whoever forgot to enter one; a golfer expects the honor to go to the best score known,
// so an unscored player follows every scored one, and a hole nobody scored changes nothing.
int scoreToOrderBy(const RoundRecord& round, int slot, int hole) {
  const int gross = round.slots[slot].gross[hole];
  return gross != 0 ? gross : 256;
}

// The wolf of hole in the round's first Wolf game that names one who is in order and plays it.
std::optional<int> wolfOfHole(const RoundRecord& round, const GameSet& set, int hole,
                              const std::vector<int>& order) {
  const int games = gamesInUse(round, set);
  for (int i = 0; i < games; ++i) {
    const GameEntry& entry = set.entries[static_cast<size_t>(i)];
    if (!gameEntryUsable(entry) || !isWolfType(entry.type)) continue;
    const std::optional<int> wolf = wolfSlot(entry, hole);
    if (wolf && playsGame(entry, *wolf) &&
        std::find(order.begin(), order.end(), *wolf) != order.end())
      return wolf;
  }
  return std::nullopt;
}

}  // namespace

std::vector<int> honorsOrder(const RoundRecord& round, const GameSet& set, int hole) {
  std::vector<int> order;
  for (int s = 0; s < kSlotCount; ++s)
    if (round.slots[s].playerId != 0) order.push_back(s);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return placeOf(round.slots[a]) < placeOf(round.slots[b]); });
  if (hole < 0 || hole >= kHoleCount) return order;
  // The holes played before this one, in playing order (a round started on the 10th walks
  // 10..18, then 1..).
  const int played = holePosition(round, hole);
  for (int p = 0; p < played; ++p) {
    const int h = holeAtPosition(round, p);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return scoreToOrderBy(round, a, h) < scoreToOrderBy(round, b, h);
    });
  }
  // On the first tee the order typed there stands; the wolf of a later hole leads the others.
  if (played > 0) {
    if (const std::optional<int> wolf = wolfOfHole(round, set, hole, order)) {
      const auto at = std::find(order.begin(), order.end(), *wolf);
      std::rotate(order.begin(), at, at + 1);
    }
  }
  return order;
}

WriteResult storeTeeOrder(RoundRecord& round, const std::array<int, kSlotCount>& places,
                          const HeldGameCount& held) {
  for (int s = 0; s < kSlotCount; ++s) {
    PlayerSlot& slot = round.slots[s];
    if (slot.playerId == 0) continue;
    // Only bits 28..30 are the place; whatever else a record from outside carries stays.
    const uint32_t others = slot.teeOrder & ~kPlaceBits;
    setTeeOrderPlace(slot, places[static_cast<size_t>(s)]);
    slot.teeOrder |= others;
  }
  return saveRound(round, held);
}

}  // namespace cb
