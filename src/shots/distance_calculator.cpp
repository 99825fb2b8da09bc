/*
 * Turns paced steps into a length, offsets a marker by it and books the result into the round. All
 * lengths are whole numbers in the round's unit. The calculations keep no state; only booking
 * changes the session, and it checks its arguments before writing.
 */
#include "shots/distance_calculator.h"

#include <algorithm>

#include "records/course_record.h"
#include "records/round_record.h"

namespace cb {

int pacedLength(int steps, int stepsPer) { return stepsPer > 0 ? steps * 10 / stepsPer : 0; }

int markerDistance(int marker, int custom, bool courseMeters, bool roundMeters) {
  constexpr int kMarkers[] = {100, 150, 200, 250};
  // The marker is also the array index; outside the four fixed ones, custom is used.
  const int posted = marker >= kMarker100 && marker < kMarkerCustom ? kMarkers[marker] : custom;
  if (courseMeters == roundMeters) return posted;
  // Adding 5000 rounds to nearest: 150 meters become 164 yards, 150 yards become 137 meters.
  return courseMeters ? (posted * 10936 + 5000) / 10000 : (posted * 9144 + 5000) / 10000;
}

// With 30 steps at 12 per 10, paced is 25; from marker 150 that leaves 125 to the green, and 275
// from the tee of a 400 hole.
PacedDistances pacedDistances(const PaceInput& in, bool courseMeters, bool roundMeters) {
  PacedDistances out;
  out.paced = pacedLength(in.steps, in.stepsPer);
  const int offset = in.toMarker ? out.paced : -out.paced;
  const int toGreen = markerDistance(in.marker, in.custom, courseMeters, roundMeters) + offset;
  const int fromTee = in.total - toGreen;
  if (toGreen > 0 && fromTee > 0) {
    out.toGreen = toGreen;
    out.fromTee = fromTee;
  }
  return out;
}

int slotHoleLength(const RoundRecord& round, const CourseRecord& course, int slot, int hole) {
  return holeLengthIn(course, slotTee(round, slot), hole, isMeters(round));
}

WriteResult bookPacedShot(RoundSession& session, int slot, int hole, bool approach, int toGreen,
                          int total) {
  RoundRecord& round = session.round;
  const CourseRecord& course = session.course;
  if (slot < 0 || slot >= kSlotCount || !validHole(hole) || toGreen <= 0)
    return WriteResult::refused;
  PlayerSlot& s = round.slots[slot];
  if (s.playerId == 0) return WriteResult::refused;
  if (approach) {
    // Capped because the field holds 16 bits.
    s.approach[hole].length = uint16_t(std::min(toGreen, 0xFFFF));
    session.shots.setKind(kShotApproach);
  } else {
    int length = slotHoleLength(round, course, slot, hole);
    // The golfer may have typed a better length for the first player's tee.
    if (length == slotHoleLength(round, course, 0, hole)) length = total;
    // From a shorter tee the golfer may stand behind it: that is no drive, and a drive of 0
    // would wipe out the one already noted.
    if (length - toGreen <= 0) return WriteResult::refused;
    s.drive[hole].length = uint16_t(std::min(length - toGreen, 0xFFFF));
    session.shots.setKind(kShotDrive);
  }
  return saveRound(round, session.games.held);
}

}  // namespace cb
