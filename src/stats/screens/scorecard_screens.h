// The scorecard screens: the round scorecard (dialog 231), every player hole by hole, and the
// player score page (dialog 219), one player's card and statistics.
#pragma once

#include "platform/window.h"
#include "stats/scorecard.h"

namespace cb {

namespace ids::roundScorecard {
inline constexpr int card = 1310;  // the painted page
}  // namespace ids::roundScorecard

namespace ids::playerScorecard {
inline constexpr int card = 1316;     // the painted page
inline constexpr int caption = 1317;  // "Scorecard: Sam Snead" under it
}  // namespace ids::playerScorecard

// The players of the round, added to the player score page's menu: slot 0 to 4.
namespace cmd {
inline constexpr int scorecardPlayer1 = 1271;  // to scorecardPlayer1 + 4
}  // namespace cmd

// The views of the player score page (PlayerScoreView, in menu order) and the round scorecard's
// pages (ScorecardPage) are the round session's (session/round_session.h).

// The painted classes of the two pages, and their painters (tests paint a page with a painter of
// their own to read what it shows).
inline constexpr char kRoundCardClass[] = "round_scorecard";
inline constexpr char kPlayerCardClass[] = "player_scorecard";
void paintRoundScorecard(Window* w, int id, Painter& p);
void paintPlayerScorecard(Window* w, int id, Painter& p);

// Registers both screens and the main window's command that opens the round scorecard
// (cmd::scorecard).
void registerScorecardScreens();

}  // namespace cb
