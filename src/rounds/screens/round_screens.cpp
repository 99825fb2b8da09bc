/*
 * Hands the round part's screen definitions to the kit's registry and runs the unit question on
 * request.
 */
#include "rounds/screens/round_screens.h"

#include "kit/registry.h"

namespace cb {

// Each definition must say extern too, since a const at namespace scope is otherwise local to its
// own file.
extern const ScreenDef kRoundListScreen;
extern const ScreenDef kNewRoundScreen;
extern const ScreenDef kUnitQuestionScreen;
extern const ScreenDef kHoleViewScreen;
extern const ScreenDef kHoleView5Screen;
intptr_t openHoleView(Window* owner, intptr_t param);
extern const ScreenDef kHonorsScreen;
extern const ScreenDef kHonorsOrderScreen;

void registerRoundScreens() {
  registerScreen(kRoundListScreen);
  registerScreen(kNewRoundScreen);
  registerScreen(kUnitQuestionScreen);
  // Either number opens the layout the open round needs.
  registerScreen(kHoleViewScreen, openHoleView);
  registerScreen(kHoleView5Screen, openHoleView);
  registerScreen(kHonorsScreen);
  registerScreen(kHonorsOrderScreen);
}

// No answer comes back here; the screen's take writes it to the round options.
void askUnitOfLengths(Window* owner) { runScreen(owner, kUnitQuestionScreen); }

}  // namespace cb
