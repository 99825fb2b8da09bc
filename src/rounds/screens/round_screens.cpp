#include "rounds/screens/round_screens.h"

#include "kit/registry.h"

namespace cb {

extern const ScreenDef kRoundListScreen;
extern const ScreenDef kNewRoundScreen;
extern const ScreenDef kUnitQuestionScreen;

void registerRoundScreens() {
  registerScreen(kRoundListScreen);
  registerScreen(kNewRoundScreen);
  registerScreen(kUnitQuestionScreen);
}

void askUnitOfLengths(Window* owner) { runScreen(owner, kUnitQuestionScreen); }

}  // namespace cb
