// The shell's own screens (About, preferences, round timer): their control ids and their
// registration with the screen kit.
#pragma once

#include "platform/window.h"

namespace cb {

namespace ids::about {
inline constexpr int logo = 1229;
inline constexpr int version = 1230;
inline constexpr int tagline = 1231;
inline constexpr int line1 = 1232;
inline constexpr int line2 = 1233;
inline constexpr int closeTimer = 1;
}  // namespace ids::about

namespace ids::preferences {
inline constexpr int unitLabel = 3011;
inline constexpr int ringedLabel = 3012;
inline constexpr int formulaLabel = 3013;
inline constexpr int formula = 4071;  // "Course handicap:", the formula for an index
inline constexpr int unit = 4070;
inline constexpr int ringed = 4069;
inline constexpr int totals = 5213;
inline constexpr int stableford = 5214;
inline constexpr int meters = 0;  // the unit list's entries
inline constexpr int yards = 1;
inline constexpr int ringedBogey = 0;  // the ringed score list's entries
inline constexpr int ringedDouble = 1;
inline constexpr int formulaClassic = 0;  // the formula list's entries
inline constexpr int formulaWhs = 1;
}  // namespace ids::preferences

namespace ids::roundTimer {
inline constexpr int startLabel = 3001;
inline constexpr int finishLabel = 3002;
inline constexpr int start = 1321;
inline constexpr int finish = 1322;
}  // namespace ids::roundTimer

extern const ScreenDef kAboutScreen;  // opened with 0 it closes itself after two seconds

// About, preferences and the round timer, with the main window's commands that open them.
void registerShellScreens();

}  // namespace cb
