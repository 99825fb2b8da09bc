/*
 * Hands the painted scorecard class and the three game screens to the kit's registry, reaching the
 * screen definitions through extern declarations.
 */
#include "games/screens/game_play_screens.h"

#include "kit/registry.h"

namespace cb {

extern const ScreenDef kGamePointsScreen;
extern const ScreenDef kGameStandingsScreen;
extern const ScreenDef kWagerScreen;

void registerGamePlayScreens() {
  registerPaintedClass(kPlayerGameScorecardClass, paintPlayerGameScorecard);
  registerScreen(kGamePointsScreen);
  registerScreen(kGameStandingsScreen);
  registerScreen(kWagerScreen);
}

}  // namespace cb
