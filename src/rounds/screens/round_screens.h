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

namespace ids::honors {
inline constexpr int text = 3050;
inline constexpr int name1 = 5248;   // to name1 + 4, one per slot
inline constexpr int place1 = 5253;  // to place1 + 4: the slot's place on the first tee
}  // namespace ids::honors

namespace ids::honorsOrder {
inline constexpr int text = 3060;
inline constexpr int line1 = 3061;  // to line1 + 4: "1. name", in order of play
}  // namespace ids::honorsOrder

// The round list, the new round screen, the unit question and the honors.
void registerRoundScreens();

// Asks for the unit of lengths (the first start's question) over owner.
void askUnitOfLengths(Window* owner);

}  // namespace cb
