/*
 * Registers all the side game screens by calling the setup, play and result groups in turn.
 */
#include "games/screens/game_screens.h"

#include "games/screens/game_play_screens.h"
#include "games/screens/game_result_screens.h"
#include "games/screens/game_setup_screens.h"

namespace cb {

void registerGameScreens() {
  registerGameSetupScreens();
  registerGamePlayScreens();
  registerGameResultScreens();
}

}  // namespace cb
