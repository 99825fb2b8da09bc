// The screens of scores and statistics: scorecards, score posting and hole history. Each group
// names its control ids in its own header (scorecard_screens.h, ...).
#pragma once

namespace cb {

void registerStatsScreens();

}  // namespace cb
