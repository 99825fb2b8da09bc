// The games' screens of a round in play, opened from the hole view: game points (dialog 230),
// a player's game standings (222) with its per-hole game scorecard, and the called press (240).
// Their control ids (for whoever drives them, tests included) and their registration.
//
// 230 and 222 take a GameViewRequest* (games/game_view_request.h) as their parameter: the row's
// slot, the game (entry index), the hole (222: -1 for the round's final hole). 230 leaves the game
// it showed last in game; 222 sets pressMade when it made a press (and moves game along with
// the entries). 240 takes one too (game and hole; slot unused) and ends with 1 when it made a
// press. Opened with 0 they work on slot 0, game 0 and the hole view's hole (or the last hole
// scored) of the open round.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace cb {

struct GameScorecard;

namespace ids::gamePoints {
inline constexpr int title = 4020;
inline constexpr int player = 4021;  // the round's players, item data = slot
// The five marks, in the order of kGamePointMarks (games/game_view.h).
inline constexpr int longestDrive = 4022;
inline constexpr int closestToPin = 4023;
inline constexpr int bingo = 4024;
inline constexpr int bango = 4025;
inline constexpr int bongo = 4026;
inline constexpr int mark1 = longestDrive;  // to mark1 + 4
inline constexpr int game = 4027;           // the games that take per-hole input, data = index
inline constexpr int rowsLabel = 4028;      // "Partners:" or "Points:"
// Row r (0..4) of the players of the game shown: first + r.
inline constexpr int name1 = 4030;
inline constexpr int wolf1 = 4035;     // ">>" beside the wolf
inline constexpr int partner1 = 4040;  // Wolf: the partner box
inline constexpr int points1 = 4045;   // Custom: 0..7
inline constexpr int bogey = 4050;     // Wolf 3some: "Bogey score" as partner
}  // namespace ids::gamePoints

namespace ids::gameStandings {
inline constexpr int title = 4009;  // the player's name
inline constexpr int list = 4010;   // a row per game the player plays, row data = game index
inline constexpr int wonLastHole = 1277;
inline constexpr int scorecard = 4011;  // PlayerGameScorecard
inline constexpr int total = 4012;      // points games: the player's running total
inline constexpr int stake = 4013;
inline constexpr int winnings = 4014;  // the player's winnings over every game
}  // namespace ids::gameStandings

namespace ids::wager {
inline constexpr int question = 4060;  // string 7132
inline constexpr int currency = 4061;
inline constexpr int whole = 4062;
inline constexpr int point = 4063;
inline constexpr int cents = 4064;
}  // namespace ids::wager

// Registers 230, 222 and 240 and the painted class "PlayerGameScorecard".
void registerGamePlayScreens();

// The called-press dialog for a game of the open round at a hole; not shown (false) when the
// game is not in use or the round has 255 games. True when a press was made.
bool offerPress(Window* owner, int game, int hole);

// The painted class: the item data of its control names the slot and the game.
inline constexpr char kPlayerGameScorecardClass[] = "PlayerGameScorecard";
intptr_t scorecardItemData(int slot, int game);  // 0: nothing to show
void paintPlayerGameScorecard(Window* dialog, int id, Painter& p);
// The painting itself, in the painter's font (made smaller until the 18 holes fit its width).
void paintGameScorecard(Painter& p, const GameScorecard& card);

}  // namespace cb
