// The two views that follow the end of a round: "Player Scores" and "Game Results". Their control
// ids (for whoever drives them, tests included) and their registration with the screen kit.
#pragma once

namespace cb {

struct GameSet;

// "Player Scores": row r's controls are the first plus r, one row per slot.
namespace ids::summary {
inline constexpr int title = 3600;
inline constexpr int band = 3601;  // the black band behind the column titles
inline constexpr int playerTitle = 3602;
inline constexpr int totalTitle = 3603;
inline constexpr int netTitle = 3604;  // "net", or "points" for a Stableford round
inline constexpr int puttsTitle = 3605;
inline constexpr int name1 = 3610;  // to name1 + 4: opens the player's scorecard
inline constexpr int gross1 = 3615;
inline constexpr int net1 = 3620;  // net, or the Stableford points
inline constexpr int putts1 = 3625;
}  // namespace ids::summary

// "Game Results": row r's controls are the first plus r, one row per slot.
namespace ids::gameResults {
inline constexpr int title = 3640;
inline constexpr int band = 3641;
inline constexpr int playerTitle = 3642;
inline constexpr int resultTitle = 3643;
inline constexpr int amountTitle = 3644;
inline constexpr int name1 = 3650;    // to name1 + 4: opens the player's game standings
inline constexpr int result1 = 3655;  // "Won", "Lost" or "Even"
inline constexpr int amount1 = 3660;
}  // namespace ids::gameResults

// Registers both views under their dialog numbers (dlg::summary, dlg::gameResults).
void registerGameResultScreens();

// The open round's games, which both views show: read first when the round in memory came
// without them.
GameSet& resultGames();

}  // namespace cb
