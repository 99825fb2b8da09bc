// The honors: the order of play on the tee. On the round's first tee the golfers say in which
// order they tee off (a place 1..5 kept in each slot's teeOrder); from then on the lowest score
// on the hole before has the honor, and in a Wolf game the hole's wolf tees off first.
#pragma once

#include <array>
#include <vector>

#include "records/game_record.h"
#include "records/round_record.h"

namespace cb {

// The slots with a player in their order of play on hole (0..17): by their place on the first
// tee (no place after every place, equal places in slot order), then re-sorted by the gross
// score of each hole played before this one, lowest first, equal scores keeping the order they
// had; a player with no score on a hole goes after every scored player of that hole. On a hole
// after the first, the hole's wolf of the round's first Wolf game that names one tees off first.
// A hole out of range gets the order of the first tee.
std::vector<int> honorsOrder(const RoundRecord& round, const GameSet& set, int hole);

// Stores the places typed on the first tee, places[s] for slot s: every slot with a player loses
// its old place and takes the new one when it is 1..5 (anything else leaves it without a place;
// the record has three bits for it). Empty slots keep what they have. Saves the round.
WriteResult storeTeeOrder(RoundRecord& round, const std::array<int, kSlotCount>& places,
                          const HeldGameCount& held);

}  // namespace cb
