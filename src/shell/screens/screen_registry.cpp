// Every part's screens, registered with the shell so that views and menus can reach them. A part
// that brings screens adds its registration call here.
#include "infrared/screens/beam_screens.h"
#include "rounds/screens/round_screens.h"
#include "shell/views.h"

namespace cb {

void registerAllScreens() {
  registerRoundScreens();
  registerScreen(5200, showAbout);
  registerScreen(5203, showPreferences);
  registerScreen(5206, showRoundTimer);
  registerScreen(233, [](Window* owner, intptr_t) -> intptr_t {
    return receiveScreen(owner, nullptr);  // the round list refills itself afterwards
  });
  registerScreen(234, [](Window* owner, intptr_t round) -> intptr_t {
    return sendRoundScreen(owner, static_cast<uint32_t>(round));
  });
}

}  // namespace cb
