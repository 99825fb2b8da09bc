/*
 * Adds up one slot's round in a single pass over the holes, then sets the net score and takes the
 * money from the game scoring.
 */
#include "games/round_results.h"

#include <algorithm>

#include "games/game_money.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"

namespace cb {

PlayerResult playerResult(const RoundRecord& round, const CourseRecord& course, const GameSet& set,
                          int slot) {
  PlayerResult result;
  if (slot < 0 || slot >= kSlotCount || round.slots[slot].playerId == 0) return result;
  const PlayerSlot& player = round.slots[slot];
  result.courseHandicap = player.courseHandicap;
  int strokes = 0;
  int tee = slotTee(round, slot);
  for (int h = 0; h < kHoleCount; ++h) {
    int gross = player.gross[h];
    // A gross of 0 is a hole not scored; it adds no putts, points or strokes received.
    if (gross == 0) continue;
    int received = handicapStrokes(round, course, slot, h, result.courseHandicap);
    ++result.holesScored;
    result.gross += gross;
    strokes += received;
    result.putts += player.putts[h];
    if ((player.holeMarks[h] & kMarkRinged) == 0) {
      // Par 4 made in 5 with one stroke received: 4 - (5 - 1) + 2 = 2. Net three over par would
      // give -1, held at 0.
      result.points += std::max(0, coursePar(course, tee, h) - (gross - received) + 2);
    }
  }
  result.net = result.holesScored == kHoleCount ? result.gross - result.courseHandicap
                                                : result.gross - strokes;
  result.winnings = totalWinnings(round, course, set, slot, -1);
  return result;
}

}  // namespace cb
