// What the hole view hands the game points and game standings screens: whose row, which game
// (an index among the games in use), which hole; the standings screen says whether it made a
// press, so that the hole view lists the games again.
#pragma once

namespace cb {

struct GameViewRequest {
  int slot = 0;
  int game = 0;
  int hole = 0;
  bool pressMade = false;
};

}  // namespace cb
