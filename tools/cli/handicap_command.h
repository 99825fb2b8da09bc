// caddiebrain-cli handicap: a golfer's World Handicap System Handicap Index as the rounds in the
// store give it, with every counted round's adjusted gross score, differential and the index
// after it, and the rounds that do not count with the reason; as a table or as JSON.
//
//   handicap PLAYER [--json]   PLAYER a player id, or a full or card name (any letter case)
#pragma once

#include <string>

namespace cb::cli {

// Over the open store: 0 when printed; 1, with one line on standard error, for a player that is
// not there or a name several players share, or when damaged round records were left out.
int handicapCommand(const std::string& player, bool json);

}  // namespace cb::cli
