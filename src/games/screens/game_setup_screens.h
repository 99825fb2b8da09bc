// The screens that set up the side games of the open round: the games list (a view while the
// round is being set up, a modal screen from the hole view's "Games"), the game setup dialog, the
// Nassau stakes, the first wolf and the currency symbol. Their control ids are named here for
// whoever drives them, tests included.
#pragma once

#include "games/game_setup.h"
#include "platform/window.h"
#include "records/game_record.h"

namespace cb {

namespace ids::games {
inline constexpr int prompt = 3300;
inline constexpr int list = 3301;  // row data: the game's index
}  // namespace ids::games

namespace ids::gameSetup {
inline constexpr int typeLabel = 3310;
inline constexpr int type = 3311;  // item data: the game type
inline constexpr int wagerLabel = 3312;
inline constexpr int currency = 3313;  // the button with the currency symbol
inline constexpr int wagerWhole = 3314;
inline constexpr int wagerPoint = 3315;
inline constexpr int wagerCents = 3316;
inline constexpr int optionsLabel = 3317;
inline constexpr int handicapMode = 3318;  // entries in HandicapMode order
inline constexpr int presses = 3319;       // entries in PressChoice order
inline constexpr int birdie = 3320;        // entries in BirdieOption order
inline constexpr int nameLabel = 3321;
inline constexpr int name = 3322;
inline constexpr int points = 3323;  // entries in CustomScoring order
inline constexpr int carryovers = 3324;
inline constexpr int parToWin = 3325;
inline constexpr int loneWolf = 3326;
inline constexpr int playersLabel = 3327;  // "Players:" or "Teams:"
inline constexpr int player1 = 3330;       // to player1 + 4: plays (team games: team 2)
inline constexpr int team1 = 3335;         // to team1 + 4: team 1 of a team game
inline constexpr int handicap1 = 3340;     // to handicap1 + 4
}  // namespace ids::gameSetup

namespace ids::nassauStakes {
inline constexpr int frontLabel = 3350;
inline constexpr int frontWhole = 3351;
inline constexpr int frontPoint = 3352;
inline constexpr int frontCents = 3353;
inline constexpr int backLabel = 3354;
inline constexpr int backWhole = 3355;
inline constexpr int backPoint = 3356;
inline constexpr int backCents = 3357;
inline constexpr int totalLabel = 3358;
inline constexpr int totalWhole = 3359;
inline constexpr int totalPoint = 3360;
inline constexpr int totalCents = 3361;
}  // namespace ids::nassauStakes

namespace ids::firstWolf {
inline constexpr int prompt = 3370;
inline constexpr int list = 3371;  // row data: the slot
}  // namespace ids::firstWolf

namespace ids::currency {
inline constexpr int label = 3380;
inline constexpr int symbol = 3381;
}  // namespace ids::currency

// The games list view (206), the game setup (207), Nassau stakes (241), first wolf (235) and
// currency (208), with the "Games" command of the hole view and the main window: the games list
// over its owner, as a modal screen.
void registerGameSetupScreens();

// The game setup dialog over owner for game index, or for a new game when index is not a game in
// use. 1 when the game was saved.
intptr_t openGameSetup(Window* owner, int index);

// What the Nassau stakes dialog (241) works on, lent to it as its parameter: the fields start
// with front, back and total; Done leaves the stakes taken in the three Stakes.
struct NassauStakesEdit {
  StakeFields front, back, total;
  Stake frontStake{}, backStake{}, totalStake{};
};

// The first wolf of a new Wolf game over owner: a slot among the game's players (the first of
// them when the golfer leaves without choosing).
int chooseFirstWolf(Window* owner, const GameEntry& entry);

}  // namespace cb
