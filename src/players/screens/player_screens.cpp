/*
 * Makes the player screens known to the registry and ties the "Players" command to the round's
 * players view. The screens are defined in their own sources and only declared here, so a new one
 * needs both a declaration and a registerScreen call.
 */
#include "players/screens/player_screens.h"

#include "kit/commands.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/views.h"
#include "records/round_record.h"

namespace cb {

// The definitions also say extern, because a const object at namespace scope is otherwise private
// to its source and would not link.
extern const ScreenDef kRoundPlayersScreen;
extern const ScreenDef kChoosePlayerScreen;
extern const ScreenDef kGolferListScreen;
extern const ScreenDef kPlayerEditorScreen;
extern const ScreenDef kAdjustHandicapScreen;
extern const ScreenDef kRingedScoreScreen;
extern const ScreenDef kClubsScreen;
extern const ScreenDef kHandicapRecordScreen;
void registerHandicapRecordPainters();

void registerPlayerScreens() {
  registerScreen(kRoundPlayersScreen);
  registerScreen(kChoosePlayerScreen);
  registerScreen(kGolferListScreen);
  registerScreen(kPlayerEditorScreen);
  registerScreen(kAdjustHandicapScreen);
  registerScreen(kRingedScoreScreen);
  registerScreen(kClubsScreen);
  registerScreen(kHandicapRecordScreen);
  // Supplies the painter for the chart control that the handicap record's templates name by class.
  registerHandicapRecordPainters();
  // "Players" of the hole view's menu: the players of the open round become the view.
  registerCommand(cmd::players, [](Window*, intptr_t) -> intptr_t {
    if (session().round.id == 0) {
      beep();  // no round has been opened
      return 0;
    }
    return switchToView(kRoundPlayersScreen) ? 1 : 0;
  });
}

}  // namespace cb
