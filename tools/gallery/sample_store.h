// A store to show the screens with: three full courses, eight golfers and five rounds. Two of
// them are in play, with scores, putts, shots, handicap strokes and side games with a press: one
// with four players (the 4-row hole view) and one with five.
#pragma once

#include <cstdint>

namespace cb {

// Fills the open, empty store; returns 1 when everything was stored.
int fillSampleStore();

// The rounds in play of a store fillSampleStore filled, as the open store holds them: the round
// of four players and the round of five. An id is 0 when that round is not there (deleted).
struct SampleRounds {
  uint32_t fourPlayers = 0;
  uint32_t fivePlayers = 0;
};
SampleRounds sampleRoundsInPlay();

}  // namespace cb
