// What the GPS view and the distance calculator hand over to shot entry: the kind of shot to show
// and a measured length per kind, each used once. Kept for the run, not stored; the hole view
// clears it when it moves to another hole.
#pragma once

#include <optional>

#include "records/shot_record.h"

namespace cb {

// The shot kind shot entry shows (drive .. chip); "Drive" until someone sets another.
ShotKind shownShotKind();
void setShownShotKind(ShotKind kind);

// A length measured for a kind (drive .. chip); taking it clears it.
void setPendingLength(ShotKind kind, int length);
std::optional<int> takePendingLength(ShotKind kind);
bool hasPendingLength(ShotKind kind);

// Another hole: the kind goes back to "Drive" and the measured lengths are dropped.
void resetShotHandover();

}  // namespace cb
