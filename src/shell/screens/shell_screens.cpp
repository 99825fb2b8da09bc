/*
 * Registers three screens with the kit and binds to each a command that opens it over the given
 * owner through runScreen.
 */
#include "shell/screens/shell_screens.h"

#include "kit/commands.h"
#include "kit/registry.h"

namespace cb {

// Declared here because shell_screens.h declares only kAboutScreen; both are defined beside their
// procedures.
extern const ScreenDef kPreferencesScreen;
extern const ScreenDef kRoundTimerScreen;

void registerShellScreens() {
  registerScreen(kAboutScreen);
  registerScreen(kPreferencesScreen);
  registerScreen(kRoundTimerScreen);
  registerCommand(cmd::about, [](Window* owner, intptr_t) {
    return runScreen(owner, kAboutScreen, 1);  // stays until closed
  });
  registerCommand(cmd::preferences,
                  [](Window* owner, intptr_t) { return runScreen(owner, kPreferencesScreen); });
  registerCommand(cmd::roundTimer,
                  [](Window* owner, intptr_t) { return runScreen(owner, kRoundTimerScreen); });
}

}  // namespace cb
