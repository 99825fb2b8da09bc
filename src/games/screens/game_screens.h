// The side games' screens: their registration with the screen kit. Each group names its own
// control ids in its header: setting games up (game_setup_screens.h), playing them
// (game_play_screens.h) and the round's results (game_result_screens.h).
#pragma once

namespace cb {

// Every screen of the side games and the "Games" command.
void registerGameScreens();

}  // namespace cb
