// The round part's screens: their control ids (for whoever drives them, tests included) and
// their registration with the screen kit.
#pragma once

#include "platform/window.h"

namespace cb {

namespace ids::roundList {
inline constexpr int prompt = 3020;
inline constexpr int list = 1003;
}  // namespace ids::roundList

namespace ids::newRound {
inline constexpr int prompt = 3040;
inline constexpr int courseLabel = 3041;
inline constexpr int teesLabel = 3042;
inline constexpr int startLabel = 3043;
inline constexpr int course = 1010;
inline constexpr int tees = 1014;
inline constexpr int start = 1016;
}  // namespace ids::newRound

namespace ids::unitQuestion {
inline constexpr int question = 3030;
inline constexpr int unit = 1210;
inline constexpr int yards = 0;  // the unit list's entries
inline constexpr int meters = 1;
}  // namespace ids::unitQuestion

// The hole view (four or five player rows): row r's controls are the first plus r.
namespace ids::holeView {
inline constexpr int holeList = 1170;
inline constexpr int teeList = 1171;
inline constexpr int elapsed = 1172;
inline constexpr int name1 = 1175;
inline constexpr int total1 = 1180;
inline constexpr int strokes1 = 1185;
inline constexpr int putts1 = 1190;
inline constexpr int marks1 = 1195;
inline constexpr int shots1 = 1200;
inline constexpr int points1 = 1205;
inline constexpr int status1 = 1210;
inline constexpr int info = 1217;
inline constexpr int gameList = 1219;
inline constexpr int pressLabel = 1220;
// Column labels over the rows.
inline constexpr int strokesLabel = 3070;
inline constexpr int puttsLabel = 3071;
inline constexpr int totalLabel = 3072;
inline constexpr int shotsLabel = 3073;
inline constexpr int gameLabel = 3074;
}  // namespace ids::holeView

namespace ids::honors {
inline constexpr int text = 3050;
inline constexpr int name1 = 5248;   // to name1 + 4, one per slot
inline constexpr int place1 = 5253;  // to place1 + 4: the slot's place on the first tee
}  // namespace ids::honors

namespace ids::honorsOrder {
inline constexpr int text = 3060;
inline constexpr int line1 = 3061;  // to line1 + 4: "1. name", in order of play
}  // namespace ids::honorsOrder

// The round list, the new round screen, the unit question, the hole view and the honors.
void registerRoundScreens();

// Asks for the unit of lengths (the first start's question) over owner.
void askUnitOfLengths(Window* owner);

}  // namespace cb
