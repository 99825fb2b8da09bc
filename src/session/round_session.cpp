/*
 * Keeps the session's values within range as they are set: a bad shot kind or survey point is
 * ignored, while a bad hole becomes -1 and a bad tee 0.
 */
#include "session/round_session.h"

namespace cb {

void ShotHandover::setKind(ShotKind kind) {
  if (kind >= kShotDrive && kind < kShotKindCount) kind_ = kind;
}

void ShotHandover::setPending(ShotKind kind, int length) {
  if (kind >= kShotDrive && kind < kMeasuredKinds && length >= 0) pending_[kind] = length;
}

std::optional<int> ShotHandover::takePending(ShotKind kind) {
  if (!hasPending(kind)) return std::nullopt;
  // Copied out before the reset, so a second take finds nothing.
  std::optional<int> length = pending_[kind];
  pending_[kind].reset();
  return length;
}

bool ShotHandover::hasPending(ShotKind kind) const {
  return kind >= kShotDrive && kind < kMeasuredKinds && pending_[kind].has_value();
}

void ShotHandover::reset() { *this = ShotHandover{}; }

void GpsShotStart::advance(const GpsPosition& current) {
  // The old start must be saved first, or restore() would have only the new one to go back to.
  previous = start;
  start = current;
}

void GpsShotStart::setSurveySelection(int point) {
  if (point >= 0 && point < kGpsUserPointCount) surveySelection = point;
}

void RoundSession::setHole(int hole) { hole_ = validHole(hole) ? hole : -1; }

void RoundSession::leaveForNextHole() {
  shots.reset();
  gps.resetForNextHole();
}

void RoundSession::setShownTee(int tee) { shownTee_ = validTee(tee) ? tee : 0; }

}  // namespace cb
