/*
 * Registers shot entry and the distance calculator. The calculator's opener is registered twice,
 * for its screen and for its command, so both check for an open round.
 */
#include "shots/screens/shot_screens.h"

#include "kit/commands.h"
#include "kit/registry.h"

namespace cb {

extern const ScreenDef kShotEntryScreen;
extern const ScreenDef kDistanceCalculatorScreen;
intptr_t openDistanceCalculator(Window* owner, intptr_t param);

void registerShotScreens() {
  registerScreen(kShotEntryScreen);
  registerScreen(kDistanceCalculatorScreen, openDistanceCalculator);
  registerCommand(cmd::distanceCalculator, openDistanceCalculator);
}

}  // namespace cb
