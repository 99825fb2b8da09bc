// caddiebrain-cli demo: sample data of our own making in an empty store, to look around with.
#pragma once

namespace cb::cli {

// Opens (or creates) the store and fills it with the demo's courses, golfers and rounds, all or
// nothing. A store that already holds rounds, courses or golfers besides the owner is refused.
// Returns the exit status.
int demoCommand();

}  // namespace cb::cli
