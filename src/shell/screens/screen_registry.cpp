// Every part's screens, registered with the shell so that views and menus can reach them. A part
// that brings screens adds its registration call here.
#include "rounds/screens/round_screens.h"
#include "shell/views.h"

namespace cb {

void registerAllScreens() {
  registerRoundScreens();
  registerScreen(5200, showAbout);
  registerScreen(5203, showPreferences);
  registerScreen(5206, showRoundTimer);
}

}  // namespace cb
