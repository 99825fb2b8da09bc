// A store to show the screens with: three full courses, eight golfers and five rounds. The first
// is finished: four players over 18 holes with side games, a press among them, and money won and
// lost. Two are in play, with scores, putts, shots, handicap strokes and side games with a press:
// one with four players (the 4-row hole view) and one with five, on a course surveyed for GPS
// with the simulator as the receiver.
#pragma once

#include <cstdint>

namespace cb {

// Fills the open, empty store; returns 1 when everything was stored.
int fillSampleStore();

// The rounds of a store fillSampleStore filled, as the open store holds them: in play, the round
// of four players and the round of five; the finished round with games. An id is 0 when that
// round is not there (deleted).
struct SampleRounds {
  uint32_t fourPlayers = 0;
  uint32_t fivePlayers = 0;
  uint32_t finished = 0;
};
SampleRounds sampleRounds();

}  // namespace cb
