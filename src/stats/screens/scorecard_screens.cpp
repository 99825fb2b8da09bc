#include "stats/screens/scorecard_screens.h"

#include "kit/commands.h"
#include "kit/registry.h"

namespace cb {

extern const ScreenDef kRoundScorecardScreen;
extern const ScreenDef kPlayerScorecardScreen;

void registerScorecardScreens() {
  registerPaintedClass(kRoundCardClass, paintRoundScorecard);
  registerPaintedClass(kPlayerCardClass, paintPlayerScorecard);
  registerScreen(kRoundScorecardScreen);
  registerScreen(kPlayerScorecardScreen);
  // From the main window too the card opens on the page it was left on.
  registerCommand(cmd::scorecard, [](Window* owner, intptr_t) {
    return openScreen(kRoundScorecardScreen, owner, 0);
  });
}

}  // namespace cb
