/*
 * Applies the rules of one hole to a slot of a round: the slot's tee picks par and stroke index,
 * and the handicap strokes turn gross into net.
 */
#include "rules/hole_rules.h"

#include "records/course_record.h"
#include "records/round_record.h"

namespace cb {

int slotPar(const RoundRecord& round, const CourseRecord& course, int slot, int hole) {
  return coursePar(course, slotTee(round, slot), hole);
}

int handicapStrokes(const RoundRecord& round, const CourseRecord& course, int slot, int hole,
                    int handicap) {
  return strokesOnHole(handicap, strokeIndex(course, slotTee(round, slot), hole));
}

int netDoubleBogey(int par, int strokesReceived) { return par > 0 ? par + 2 + strokesReceived : 0; }

int stablefordPoints(const RoundRecord& round, const CourseRecord& course, int slot, int hole) {
  if (slot < 0 || slot >= kSlotCount || round.slots[slot].playerId == 0) return 0;
  if (!isHoleScored(round, slot, hole)) return 0;
  const PlayerSlot& player = round.slots[slot];
  if ((player.holeMarks[hole] & kMarkRinged) != 0) return 0;
  // Course handicap 20 on stroke index 2 receives 1 + 1 = 2 strokes; a gross 6 on a par 4 is then
  // net 4, worth 2 points.
  const int strokes = handicapStrokes(round, course, slot, hole, player.courseHandicap);
  return stablefordPoints(slotPar(round, course, slot, hole), player.gross[hole] - strokes);
}

}  // namespace cb
