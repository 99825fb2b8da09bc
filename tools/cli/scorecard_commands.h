// caddiebrain-cli's scorecard and stats commands: a round's card hole by hole and one player's
// statistics, with the figures of the program's scorecard screens. Both read an open store and
// change nothing in it.
#pragma once

#include <string>

namespace cb::cli {

// `scorecard ROUND_ID [--json]`: every player's holes, totals and card lines, the tees' par
// and stroke index rows, and the money of the games. 0 when printed; 1 (one line on standard
// error) for an unknown or damaged round; 2 for an id that is not one.
int scorecardCommand(const std::string& roundId, bool json);

// `stats ROUND_ID SLOT [--json]`: the "Totals", "Putts" and "Averages" views of the player in
// slot 0..4. 1 also for an empty slot or a damaged shot record.
int statsCommand(const std::string& roundId, const std::string& slot, bool json);

}  // namespace cb::cli
