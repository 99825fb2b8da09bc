#include "rounds/screens/round_screens.h"

#include "kit/registry.h"

namespace cb {

extern const ScreenDef kRoundListScreen;
extern const ScreenDef kNewRoundScreen;
extern const ScreenDef kUnitQuestionScreen;
extern const ScreenDef kHonorsScreen;
extern const ScreenDef kHonorsOrderScreen;

void registerRoundScreens() {
  registerScreen(kRoundListScreen);
  registerScreen(kNewRoundScreen);
  registerScreen(kUnitQuestionScreen);
  registerScreen(kHonorsScreen);
  registerScreen(kHonorsOrderScreen);
}

void askUnitOfLengths(Window* owner) { runScreen(owner, kUnitQuestionScreen); }

}  // namespace cb
