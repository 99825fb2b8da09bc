// The posting and hole history screens: their control ids (for whoever drives them, tests
// included) and their registration with the screen kit.
#pragma once

namespace cb {

// Post Round (dialog 236).
namespace ids::posting {
inline constexpr int title = 5224;  // "Post Round"
inline constexpr int dateLabel = 5225;
inline constexpr int courseLabel = 5226;
inline constexpr int ratingLabel = 5227;
inline constexpr int slopeLabel = 5228;
inline constexpr int handicapLabel = 5229;
inline constexpr int grossLabel = 5230;
inline constexpr int adjustedLabel = 5231;
inline constexpr int escLabel = 5232;
inline constexpr int memberLabel = 5233;
inline constexpr int date = 5234;
inline constexpr int course = 5235;  // editable, never stored
inline constexpr int rating = 5236;
inline constexpr int slope = 5237;
inline constexpr int handicap = 5238;
inline constexpr int gross = 5239;
inline constexpr int adjusted = 5240;
inline constexpr int memberNumber = 5241;
inline constexpr int players = 5242;    // one entry per slot with a player; item data: the slot
inline constexpr int escMethod = 5244;  // entries in EscMethod order: "USGA", "RCGA", "WHS"
}  // namespace ids::posting

// Hole history (dialog 246).
namespace ids::holeHistory {
inline constexpr int caption = 4080;  // "Hole %d"
inline constexpr int roundsLabel = 4081;
inline constexpr int rounds = 4082;
inline constexpr int parLabel = 4083;
inline constexpr int par = 4084;
inline constexpr int bestLabel = 4085;
inline constexpr int best = 4086;
inline constexpr int averageLabel = 4087;
inline constexpr int average = 4088;
inline constexpr int worstLabel = 4089;
inline constexpr int worst = 4090;
inline constexpr int puttsLabel = 4091;
inline constexpr int putts = 4092;
inline constexpr int girPuttsLabel = 4093;
inline constexpr int girPutts = 4094;
inline constexpr int chart = 4095;  // the scores in date order
inline constexpr int firstDate = 4096;
inline constexpr int lastDate = 4097;
inline constexpr int rows = 4098;  // the five statistic rows
}  // namespace ids::holeHistory

// Post Round, opened over a round loaded with its course (param unused: it shows the owner's
// slot when the owner plays, else slot 0, and the player list picks another), and hole history
// with the main window's command cmd::holeHistory (param: the hole index, 0..17).
void registerPostingScreens();

}  // namespace cb
