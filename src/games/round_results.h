// What each player takes home from a round: gross, net, Stableford points, putts and the money
// of all side games. Worked out afresh from the round each time.
#pragma once

#include <cstdint>

namespace cb {

struct CourseRecord;
struct GameSet;
struct RoundRecord;

struct PlayerResult {
  int courseHandicap = 0;
  int holesScored = 0;
  int gross = 0;
  // gross less the course handicap when all 18 holes are scored, else less the strokes received
  // on the holes scored.
  int net = 0;
  // British Stableford points with the full course handicap; ringed holes score none.
  int points = 0;
  int putts = 0;
  int64_t winnings = 0;  // hundredths, every game through its last hole
};

// The figures of one slot (zeros for a slot without a player).
PlayerResult playerResult(const RoundRecord& round, const CourseRecord& course, const GameSet& set,
                          int slot);

}  // namespace cb
