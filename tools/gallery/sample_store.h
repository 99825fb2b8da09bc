// A store to show the screens with: three full courses, eight golfers and four rounds, one of
// them in play with five players.
#pragma once

namespace cb {

// Fills the open, empty store; returns 1 when everything was stored.
int fillSampleStore();

}  // namespace cb
