#include "games/screens/game_setup_screens.h"

#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "records/round_record.h"

namespace cb {

extern const ScreenDef kGamesViewScreen;
extern const ScreenDef kGamesModalScreen;
extern const ScreenDef kGameSetupScreen;
extern const ScreenDef kNassauStakesScreen;
extern const ScreenDef kFirstWolfScreen;
extern const ScreenDef kCurrencyScreen;

namespace {

// "Games" during play: the games list over its owner, hiding the hole view while it runs.
intptr_t openGamesOverOwner(Window* owner, intptr_t) {
  if (session().round.id == 0) {
    beep();  // no round has been opened
    return 0;
  }
  const ScreenDef* under = owner ? screenOf(owner) : nullptr;
  if (owner != nullptr && owner == mainView() && under != nullptr &&
      (under->dialog() == dlg::holeView || under->dialog() == dlg::holeView5)) {
    return runScreenOverHoleView(kGamesModalScreen);
  }
  return runScreen(owner, kGamesModalScreen);
}

}  // namespace

void registerGameSetupScreens() {
  // The list registers as the view of a round being set up; during play it runs as a modal
  // screen through the command, since one dialog number names one screen.
  registerScreen(kGamesViewScreen);
  registerScreen(kGameSetupScreen);
  registerScreen(kNassauStakesScreen);
  registerScreen(kFirstWolfScreen);
  registerScreen(kCurrencyScreen);
  registerCommand(cmd::games, openGamesOverOwner);
}

}  // namespace cb
