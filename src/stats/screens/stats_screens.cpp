/*
 * Registers the stats screens group by group, scorecards first and posting after.
 */
#include "stats/screens/stats_screens.h"

#include "stats/screens/posting_screens.h"
#include "stats/screens/scorecard_screens.h"

namespace cb {

void registerStatsScreens() {
  registerScorecardScreens();
  registerPostingScreens();
}

}  // namespace cb
