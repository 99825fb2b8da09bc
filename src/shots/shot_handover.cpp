/*
 * Holds the shown kind and one optional length per measurable kind in file-level variables, so all
 * callers share a single handover state.
 */
#include "shots/shot_handover.h"

namespace cb {
namespace {

// Putts follow the chip in ShotKind, so this bound gives them no place in gPending; measured()
// must pass before a kind is used as index.
constexpr int kMeasuredKinds = kShotChip + 1;

ShotKind gKind = kShotDrive;
std::optional<int> gPending[kMeasuredKinds];

bool measured(ShotKind kind) { return kind >= kShotDrive && kind < kMeasuredKinds; }

}  // namespace

ShotKind shownShotKind() { return gKind; }

void setShownShotKind(ShotKind kind) {
  if (kind >= kShotDrive && kind < kShotKindCount) gKind = kind;
}

void setPendingLength(ShotKind kind, int length) {
  if (measured(kind) && length >= 0) gPending[kind] = length;
}

std::optional<int> takePendingLength(ShotKind kind) {
  if (!measured(kind)) return std::nullopt;
  std::optional<int> length = gPending[kind];
  gPending[kind].reset();
  return length;
}

bool hasPendingLength(ShotKind kind) { return measured(kind) && gPending[kind].has_value(); }

void resetShotHandover() {
  gKind = kShotDrive;
  for (auto& length : gPending) length.reset();
}

}  // namespace cb
