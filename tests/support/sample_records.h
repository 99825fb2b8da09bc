// Records a test adds to the store it opened, through the store's own calls, with only what the
// test names set and everything else as a new record has it.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/game_record.h"
#include "records/round_record.h"

namespace cb::test {

struct NewPlayer {
  std::u16string_view card = {};  // the card name, as the scorecards show it
  std::u16string_view name = {};  // the full name; empty for none
  int handicapType = 0;
  int handicapValue = 0;  // in the type's own unit (tenths for an index)
  int sex = 0;
  bool keepInList = false;  // listed among the golfers to choose from
  uint32_t clubsInBag = 0;
};

// The new player's id; a failed write fails the test and gives 0.
uint32_t addPlayer(const NewPlayer& player);

// A round started on a new course of one tee ("B"), nobody in it yet: its id; a failed write
// fails the test and gives 0.
uint32_t addStartedRound();

// Round id as the store holds it; one that cannot be read fails the test and gives zeros.
RoundRecord storedRound(uint32_t id);
// The round's game set as the store holds it, read as opening the round reads it; a set that
// cannot be read fails the test.
GameSet storedGames(const RoundRecord& round);

}  // namespace cb::test
