#include "games/screens/game_result_screens.h"

#include "kit/registry.h"
#include "kit/session.h"
#include "records/game_record.h"
#include "records/round_record.h"

namespace cb {

extern const ScreenDef kSummaryScreen;
extern const ScreenDef kGameResultsScreen;

void registerGameResultScreens() {
  registerScreen(kSummaryScreen);
  registerScreen(kGameResultsScreen);
}

GameSet& resultGames() {
  RoundRecord& round = session().round;
  GameSet& games = session().games;
  // A round read for the round list's commands comes without its games: they are read now.
  if (round.gameCount != 0 && games.id != round.gameSetId) loadGameSet(round, games);
  return games;
}

}  // namespace cb
