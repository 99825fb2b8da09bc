// caddiebrain-cli report: the season on one HTML page. Every round's scorecard in the colours of
// the round scorecard, and per player the gross and net scores over the season, the average
// score by par, the putts and the money of each round, and the hole that costs the most against
// par. Self-contained (inline CSS and SVG, no scripts, nothing fetched); the store is only read.
#pragma once

#include <string>

namespace cb::cli {

// Writes the report of every player (or only the one whose full or card name is player, when
// given) to htmlFile. The store must be open. Returns the exit status: 0, or 1 with the reason
// on standard error.
int reportCommand(const std::string& player, const std::string& htmlFile);

}  // namespace cb::cli
