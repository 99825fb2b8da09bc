// The distance calculator without the screen: steps paced off turned into a length with the
// golfer's stride, that length taken from or added to a yardage marker, and a paced drive or
// approach booked into the round.
#pragma once

#include <optional>

#include "session/round_session.h"
#include "store/write_result.h"

namespace cb {

struct CourseRecord;
struct RoundRecord;

// The markers (PaceMarker) and what the calculator remembers between openings for "Recall"
// (PaceMemory) are the round session's.
inline constexpr int kDefaultStepsPer = 12;

// Steps x 10 / steps per 10 units; 0 without a stride.
int pacedLength(int steps, int stepsPer);

// A marker distance in the round's unit (markers are posted in the course's unit).
int markerDistance(int marker, int custom, bool courseMeters, bool roundMeters);

struct PacedDistances {
  int paced = 0;
  // Both set, or neither when the green would not lie between the tee and the golfer.
  std::optional<int> toGreen;
  std::optional<int> fromTee;
};
struct PaceInput {
  int steps = 0;
  int stepsPer = kDefaultStepsPer;
  bool toMarker = false;
  int marker = kMarker150;
  int custom = 0;
  int total = 0;  // the hole's length as the golfer has it
};
PacedDistances pacedDistances(const PaceInput& in, bool courseMeters, bool roundMeters);

// The hole's length for the tee of a slot, in the round's unit.
int slotHoleLength(const RoundRecord& round, const CourseRecord& course, int slot, int hole);

// Books the paced distance to the green for slot on hole of the session's round: a drive of the
// hole's length less it (the "Total Distance" typed when the slot plays the first player's
// length), or an approach of it; shot entry is set to show that kind next. The round is saved.
// Refused with nothing changed for an empty slot, a hole out of range, no distance or a drive
// that would not be longer than 0.
WriteResult bookPacedShot(RoundSession& session, int slot, int hole, bool approach, int toGreen,
                          int total);

}  // namespace cb
