// A small store to show the screens with: three courses, four players and three rounds.
#pragma once

namespace cb {

// Fills the open, empty store; returns 1 when everything was stored.
int fillSampleStore();

}  // namespace cb
