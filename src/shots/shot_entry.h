// Shot entry without the screen: what the shots screen shows for one kind of shot of one player
// on one hole, and how what the golfer chose is written back into the round and the extra shot
// records. The screen only moves these values in and out of its controls.
#pragma once

#include <cstdint>

#include "records/shot_record.h"

namespace cb {

struct CourseRecord;
struct HeldGameCount;
struct RoundRecord;
class ShotHandover;

// The parameter shot entry gets from the GPS view: slot 0, with the length just measured for the
// shown kind (the session's ShotHandover). Any other parameter is a player slot.
inline constexpr intptr_t kShotEntryFromGps = 0x100;
// Its result when, opened from the GPS view, the golfer would not correct an over-long chip.
inline constexpr intptr_t kShotEntryChipDeclined = 7;

inline constexpr int kLongestChip = 50;

// The hole shot entry works on: the hole view's (viewHole, -1 for none), else the hole the round
// would open on.
int shotEntryHole(const RoundRecord& round, int viewHole);

// One shot as the screen shows it. Directions: 0 none, 1 left, 2 right; reach: 0 none, 1 short,
// 2 long; putt break: 0 none, 1 left, 2 right, 3 straight.
struct ShotFields {
  int length = 0;    // 0 shows as empty
  int club = 0;      // club code
  bool hit = false;  // the result ("Fairway", "Green" or "Hole") is chosen
  int direction = 0;
  int reach = 0;
  int puttBreak = 0;
  bool bunker = false;
  bool save = false;  // chips only
  int penalties = 0;  // of the hole, whatever the kind
};

bool isPutt(ShotKind kind);
// The result a hit stores: a drive on a hole of par below 4 reaches the green, other drives and
// fairway shots the fairway; approaches and chips the green.
uint16_t hitResult(ShotKind kind, int par);
// True when the result list reads "Green" (else "Fairway", or "Hole" for putts).
bool resultIsGreen(ShotKind kind, int par);

// The stored shot (length and flags) of a kind; first-putt flags widen from their byte.
ShotSummary storedShot(const RoundRecord& round, const MoreShotsBuffers& buffers, int slot,
                       ShotKind kind, int hole);

// What the screen shows: the stored shot, a length measured by GPS for it in place of the stored
// one (taken from the hand-over, so used once), and on par 4s a drive or approach worked out from
// the other.
ShotFields shownShot(const RoundRecord& round, const MoreShotsBuffers& buffers,
                     const CourseRecord& course, int slot, ShotKind kind, int hole,
                     ShotHandover& handover);

// The flags the fields encode for a kind.
uint16_t encodeShot(ShotKind kind, const ShotFields& fields, int par);

// Writes the fields into the round (in memory) or the slot's buffer, marking a buffer that gets a
// fairway shot or second putt. A chip longer than kLongestChip is refused: its length stays as it
// was (the rest is written) and the result is false.
bool writeShot(RoundRecord& round, MoreShotsBuffers& buffers, const CourseRecord& course, int slot,
               ShotKind kind, int hole, const ShotFields& fields);

// Stores the buffers and then the round (keeping a game count held for it): what OK of the shots
// screen does. The first of the two that did not save, if any.
WriteResult storeShotEntry(RoundRecord& round, MoreShotsBuffers& buffers,
                           const HeldGameCount& held);

}  // namespace cb
