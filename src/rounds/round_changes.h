// Changes to the open round made from screens over it. Each changes the current round, saves it
// and tells the one listener (the shell's: the main view shows the round again), so that no
// screen writes the record or tells the view by hand.
#pragma once

#include <cstdint>

namespace cb {

void setRoundChangedListener(void (*listener)());

// The start time, and the finish time when the round has one: correcting the times never
// creates a finish time, only the end of play does. 1 when saved.
int changeRoundTimes(uint32_t startTime, uint32_t finishTime);
// The unit of the round's lengths and its scoring method. 1 when saved.
int changeRoundScoring(bool meters, bool stableford);

}  // namespace cb
