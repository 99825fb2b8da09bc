/*
 * Translates between the packed length and flags of a stored shot and the plain ShotFields.
 * Drives, approaches, chips and first putts live in the round's slot, while fairway shots and
 * second putts live in a separate buffer per slot. Reading goes through storedShot to shownShot,
 * which fills in a missing length and unpacks the flags; writing goes through encodeShot to
 * writeShot. Both directions change memory only, until storeShotEntry saves the buffers and the
 * round. The two flag translations must stay inverses, or a shot would change merely by being
 * shown and left.
 */
#include "shots/shot_entry.h"

#include <algorithm>
#include <optional>

#include "records/course_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "rules/hole_rules.h"
#include "session/round_session.h"

namespace cb {
namespace {

bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// The summary a kind keeps in the slot or the buffer; null for the first putt (two byte arrays).
ShotSummary* summaryOf(RoundRecord& round, MoreShotsBuffers& buffers, int slot, ShotKind kind,
                       int hole) {
  // Slot and hole are used as indexes unchecked, so callers test them first.
  PlayerSlot& s = round.slots[slot];
  MoreShotsRecord& more = buffers[size_t(slot)];
  switch (kind) {
    case kShotDrive:
      return &s.drive[hole];
    case kShotFairway1:
      return &more.fairway1[hole];
    case kShotFairway2:
      return &more.fairway2[hole];
    case kShotApproach:
      return &s.approach[hole];
    case kShotChip:
      return &s.chip[hole];
    case kShotSecondPutt:
      return &more.secondPutt[hole];
    default:
      return nullptr;
  }
}

// Must name the same kinds that summaryOf finds in the buffer, or a change there would go
// unmarked.
bool inBuffer(ShotKind kind) {
  return kind == kShotFairway1 || kind == kShotFairway2 || kind == kShotSecondPutt;
}

// On par 4s a drive and an approach make the hole: one gives the other.
int prefill(const RoundRecord& round, const MoreShotsBuffers& buffers, const CourseRecord& course,
            int slot, ShotKind kind, int hole) {
  // The result is only a suggestion, and 0 means there is none. It reads the other shot as stored,
  // never as suggested, so the two cannot feed each other.
  if (slotPar(round, course, slot, hole) != 4) return 0;
  const int length = holeLengthIn(course, slotTee(round, slot), hole, isMeters(round));
  if (kind == kShotDrive) {
    const int approach = storedShot(round, buffers, slot, kShotApproach, hole).length;
    // On a hole of 380 a stored approach of 150 suggests a drive of 230. An approach longer than
    // the hole gives 0.
    return approach > 0 ? std::max(0, length - approach) : 0;
  }
  if (kind == kShotApproach) {
    const int drive = storedShot(round, buffers, slot, kShotDrive, hole).length;
    const int left = length - drive;
    // On a hole of 380 a drive of 250 leaves 130 for the approach. A drive of 340 leaves 40,
    // within kLongestChip, so no approach is suggested.
    return drive > 0 && left > kLongestChip ? left : 0;
  }
  return 0;
}

}  // namespace

int shotEntryHole(const RoundRecord& round, int viewHole) {
  return validHole(viewHole) ? viewHole : firstHoleToShow(round);
}

bool isPutt(ShotKind kind) { return kind == kShotFirstPutt || kind == kShotSecondPutt; }

// Uses the same test as the list's text, so the stored result agrees with the word the golfer saw.
uint16_t hitResult(ShotKind kind, int par) {
  return resultIsGreen(kind, par) ? kShotResultGreen : kShotResultFairway;
}

bool resultIsGreen(ShotKind kind, int par) {
  switch (kind) {
    case kShotDrive:
      return par < 4;
    case kShotFairway1:
    case kShotFairway2:
      return false;
    default:
      return true;
  }
}

ShotSummary storedShot(const RoundRecord& round, const MoreShotsBuffers& buffers, int slot,
                       ShotKind kind, int hole) {
  // An invalid slot or hole reads as an empty shot.
  if (!validSlot(slot) || !validHole(hole)) return {};
  if (kind == kShotFirstPutt)
    return {round.slots[slot].firstPuttLength[hole], round.slots[slot].firstPuttFlags[hole]};
  // The accessors below only read; the casts spare a second switch.
  const ShotSummary* s = summaryOf(const_cast<RoundRecord&>(round),
                                   const_cast<MoreShotsBuffers&>(buffers), slot, kind, hole);
  return s ? *s : ShotSummary{};
}

ShotFields shownShot(const RoundRecord& round, const MoreShotsBuffers& buffers,
                     const CourseRecord& course, int slot, ShotKind kind, int hole,
                     ShotHandover& handover) {
  ShotFields f;
  if (!validSlot(slot) || !validHole(hole)) return f;
  const ShotSummary shot = storedShot(round, buffers, slot, kind, hole);
  f.length = shot.length;
  // The order sets the priority: a measured length beats the stored one, and a suggestion is used
  // only if the length is still 0. The screen writes back whatever it shows, so a suggested length
  // is stored once the golfer moves on.
  if (std::optional<int> measured = handover.takePending(kind)) f.length = *measured;
  if (f.length == 0) f.length = prefill(round, buffers, course, slot, kind, hole);
  f.penalties = round.slots[slot].penalties[hole];
  const uint16_t flags = shot.flags;
  if (isPutt(kind)) {
    // The putter is set here because encodeShot keeps no club for putts.
    f.club = kPutterCode;
    // Holed is one value of the side field, so a holed putt has no direction.
    const int side = flags & kPuttSideMask;
    f.hit = side == kPuttHoled;
    if (!f.hit) {
      // The side value is used directly as the direction number, so the left and right codes must
      // stay 1 and 2.
      f.direction = side;
      f.reach = (flags & kPuttLengthMask) == kPuttShort  ? 1
                : (flags & kPuttLengthMask) == kPuttLong ? 2
                                                         : 0;
    }
    // The break sits from bit 4 up: 0x20 gives 2, right.
    f.puttBreak = (flags & kPuttBreakMask) >> 4;
    return f;
  }
  f.club = flags & kShotClubMask;
  const int result = flags & kShotResultMask;
  switch (kind) {
    case kShotApproach:
      f.hit = result == kShotResultGreen;
      break;
    case kShotChip:
      f.save = result == kShotResultSave;
      // A save counts as a hit too, so the list and the box both show it.
      f.hit = result == kShotResultGreen || f.save;
      break;
    default:
      // Either result counts, since a drive stores green on a par 3 and fairway on longer holes.
      f.hit = result == kShotResultFairway || result == kShotResultGreen;
      break;
  }
  f.bunker = kind != kShotDrive && (flags & kShotLieMask) == kShotLieBunker;
  // If both miss bits are set, left wins; below, short wins over long.
  f.direction = (flags & kShotMissLeft) ? 1 : (flags & kShotMissRight) ? 2 : 0;
  f.reach = (flags & kShotMissShort) ? 1 : (flags & kShotMissLong) ? 2 : 0;
  return f;
}

uint16_t encodeShot(ShotKind kind, const ShotFields& f, int par) {
  uint16_t flags = 0;
  if (isPutt(kind)) {
    // A holed putt keeps its break but drops direction and reach.
    if (f.hit) {
      flags = kPuttHoled;
    } else {
      if (f.direction == 1) flags |= kPuttMissLeft;
      if (f.direction == 2) flags |= kPuttMissRight;
      if (f.reach == 1) flags |= kPuttShort;
      if (f.reach == 2) flags |= kPuttLong;
    }
    // The range check keeps other values from spilling into neighbouring bits: 3 becomes 0x30, and
    // 4 is ignored.
    if (f.puttBreak >= 1 && f.puttBreak <= 3) flags |= uint16_t(f.puttBreak << 4);
    return flags;
  }
  flags = uint16_t(f.club & kShotClubMask);
  // A save is stored in place of the green result, even if the result list is blank.
  if (kind == kShotChip && f.save)
    flags |= kShotResultSave;
  else if (f.hit)
    flags |= hitResult(kind, par);
  if (f.bunker && kind != kShotDrive) flags |= kShotLieBunker;
  if (f.direction == 1) flags |= kShotMissLeft;
  if (f.direction == 2) flags |= kShotMissRight;
  if (f.reach == 1) flags |= kShotMissShort;
  if (f.reach == 2) flags |= kShotMissLong;
  return flags;
}

bool writeShot(RoundRecord& round, MoreShotsBuffers& buffers, const CourseRecord& course, int slot,
               ShotKind kind, int hole, const ShotFields& f) {
  // Nothing is written, yet the answer is true, because false is reserved for an over-long chip.
  if (!validSlot(slot) || !validHole(hole)) return true;
  PlayerSlot& s = round.slots[slot];
  const int length = std::clamp(f.length, 0, 0xFFFF);
  const uint16_t flags = encodeShot(kind, f, slotPar(round, course, slot, hole));
  s.penalties[hole] = uint8_t(f.penalties);
  if (kind == kShotFirstPutt) {
    // First putts have one byte for the length, so 300 is stored as 255.
    s.firstPuttLength[hole] = uint8_t(std::min(length, 255));
    s.firstPuttFlags[hole] = uint8_t(flags);
    return true;
  }
  ShotSummary* shot = summaryOf(round, buffers, slot, kind, hole);
  if (!shot) return true;
  shot->flags = flags;
  // Comes after the flags and penalties, which are kept even on refusal. A chip of 50 passes, 51
  // does not.
  if (kind == kShotChip && length > kLongestChip) return false;
  shot->length = uint16_t(length);
  if (inBuffer(kind)) markMoreShotsDirty(buffers[size_t(slot)]);
  return true;
}

WriteResult storeShotEntry(RoundRecord& round, MoreShotsBuffers& buffers,
                           const HeldGameCount& held) {
  // The round is saved whatever became of the buffers: what did land must be pointed at.
  const WriteResult shots = saveMoreShots(round, buffers);
  // saveRound runs even if the buffers failed; the buffers' failure is then the one reported.
  return firstNotSaved(shots, saveRound(round, held));
}

}  // namespace cb
