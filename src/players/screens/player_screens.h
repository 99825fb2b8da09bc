// The player part's screens: their control ids (for whoever drives them, tests included) and
// their registration with the screen kit.
#pragma once

#include "platform/window.h"

namespace cb {

struct PlayerRecord;

namespace ids::roundPlayers {
inline constexpr int band = 3200;  // the black band behind the column titles
inline constexpr int playerTitle = 1226;
inline constexpr int handicapTitle = 1227;
inline constexpr int teesTitle = 1228;
inline constexpr int puttsTitle = 1229;
inline constexpr int name1 = 1030;      // to name1 + 4, one per slot; also "Player 1".. in the menu
inline constexpr int handicap1 = 1035;  // to handicap1 + 4
inline constexpr int putts1 = 1040;     // to putts1 + 4
inline constexpr int tees1 = 1045;      // to tees1 + 4
inline constexpr int stableford = 1050;
}  // namespace ids::roundPlayers

// The player's fields, in the editor and in the lower half of the choose screen.
namespace ids::playerFields {
inline constexpr int cardNameLabel = 3220;
inline constexpr int nameLabel = 3221;
inline constexpr int sexLabel = 3222;
inline constexpr int valueLabel = 3223;
inline constexpr int cardName = 1238;
inline constexpr int name = 1239;
inline constexpr int sex = 5289;
inline constexpr int type = 1242;  // the handicap type, entries in HandicapType order
inline constexpr int value = 1243;
inline constexpr int point = 4077;
inline constexpr int tenth = 1245;
inline constexpr int keep = 1244;
inline constexpr int fromRounds = 3224;  // the index the rounds give, while that kind is chosen
inline constexpr int male = 0;           // the sex list's entries
inline constexpr int female = 1;
}  // namespace ids::playerFields

namespace ids::choosePlayer {
inline constexpr int title = 3210;
inline constexpr int list = 1052;
}  // namespace ids::choosePlayer

namespace ids::golferList {
inline constexpr int prompt = 3230;
inline constexpr int list = 1234;
}  // namespace ids::golferList

namespace ids::handicapRecord {
inline constexpr int caption = 3270;
inline constexpr int indexLabel = 3271;
inline constexpr int index = 3272;
inline constexpr int detail = 3273;  // how many rounds count, the Low Handicap Index and its cap
inline constexpr int list = 3274;    // the last 20 differentials, newest first
inline constexpr int chart = 3275;   // the index over time
}  // namespace ids::handicapRecord

namespace ids::adjustHandicap {
inline constexpr int label = 3240;
inline constexpr int value = 1251;
inline constexpr int games = 1252;
}  // namespace ids::adjustHandicap

namespace ids::ringedScore {
inline constexpr int text = 3250;
inline constexpr int list = 5338;
inline constexpr int bogey = 0;  // the list's entries
inline constexpr int doubleBogey = 1;
}  // namespace ids::ringedScore

namespace ids::clubs {
inline constexpr int title = 3260;
inline constexpr int woods = 3261;
inline constexpr int hybrids = 3262;
inline constexpr int irons = 3263;
inline constexpr int wedges = 3264;
// The check box of the club at position p (1..26) of the club table.
inline constexpr int box(int position) { return 4100 + position; }
}  // namespace ids::clubs

// The players of the round (a view), choose player, golfer list, player editor, round handicap,
// ringed score and clubs, with the main window's "Players" command.
void registerPlayerScreens();

// The clubs screen over owner for a player: Done writes the bag into player (the caller stores
// it); 1 for Done, 0 for Cancel.
int editClubs(Window* owner, PlayerRecord& player);

}  // namespace cb
