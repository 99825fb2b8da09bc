// Sample data of our own making, to look around with and to show the screens over. The demo:
// three full courses, each surveyed for GPS, eight golfers, a spring of twelve finished rounds
// with side games, shots and money won and lost (the last with a press among its games), and a
// round of five in play on the course surveyed near the GPS simulator's spot, so the GPS view
// shows live distances with the simulator as the receiver. The gallery's store adds a round never
// started, a round whose course is gone and a second round in play with four players (the 4-row
// hole view).
#pragma once

#include <cstdint>

#include "session/round_session.h"
#include "store/write_result.h"

namespace cb {

// Fill the open, empty store; saved when everything was stored, else why the first part was not.
// The demo's round in play started earlier today (by timeNow); the sample store's, like every
// finished round, on a fixed day. The session given gets the GPS shot start of the round in play.
WriteResult fillDemoStore(RoundSession& session);
WriteResult fillSampleStore(RoundSession& session);

// The rounds of a store fillSampleStore filled, as the open store holds them: in play, the round
// of four players and the round of five; the last finished round with games. An id is 0 when that
// round is not there (deleted).
struct SampleRounds {
  uint32_t fourPlayers = 0;
  uint32_t fivePlayers = 0;
  uint32_t finished = 0;
};
SampleRounds sampleRounds();

}  // namespace cb
