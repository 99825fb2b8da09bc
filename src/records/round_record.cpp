/*
 * Works out the playing order, tees and progress of a round held in memory, and moves round
 * records in and out of the store. Holes are counted from 0 and run in a circle from the start
 * hole, so the order functions all build on firstHole. A held game count ties loading, saving and
 * deleting together: loadRound takes the count out of the round, saveRound puts it back into what
 * is stored, and deleteRound lets it go once the round is gone.
 */
#include "records/round_record.h"

#include <cstring>

#include "store/settings.h"
#include "store/store.h"

namespace cb {
namespace {

bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

}  // namespace

bool isHoleScored(const RoundRecord& round, int slot, int hole) {
  if (!validSlot(slot) || hole < 0 || hole >= kHoleCount) return false;
  return round.slots[slot].gross[hole] != 0;
}

int firstHole(const RoundRecord& round) {
  return round.startHole < kHoleCount ? round.startHole : 0;
}

// A start at hole 9 gives 26 mod 18 = 8, the hole just before the start.
int lastHole(const RoundRecord& round) { return (firstHole(round) + 17) % kHoleCount; }

int ninthHole(const RoundRecord& round) { return (firstHole(round) + 8) % kHoleCount; }

int previousHole(int hole) { return hole <= 0 ? 17 : hole - 1; }

int nextHole(int hole) { return hole >= 17 ? 0 : hole + 1; }

// The remainder of a negative number is negative in C++, hence the second step: from start 9, hole
// 3 gives -6, then 12.
int holePosition(const RoundRecord& round, int hole) {
  return ((hole - firstHole(round)) % kHoleCount + kHoleCount) % kHoleCount;
}

// Undoes holePosition: from start 9, position 12 gives 21 mod 18 = 3. A negative position counts
// back from the start, so -1 is the last hole.
int holeAtPosition(const RoundRecord& round, int position) {
  return ((firstHole(round) + position) % kHoleCount + kHoleCount) % kHoleCount;
}

// Looks at one hole of slot 0, not at how many were scored: hole 17 for a start at 0, hole 8 for a
// start at 9.
bool finishedAfterNine(const RoundRecord& round) {
  return round.finishTime != 0 && (round.startHole == 0 || round.startHole == 9) &&
         !isHoleScored(round, 0, lastHole(round));
}

// Empty slots may lie between players, so the count is no limit for a loop over slots.
int playerCount(const RoundRecord& round) {
  int n = 0;
  for (const PlayerSlot& slot : round.slots) {
    if (slot.playerId != 0) ++n;
  }
  return n;
}

bool isMeters(const RoundRecord& round) { return (round.roundFlags & kMetersFlag) != 0; }

int slotTee(const RoundRecord& round, int slot) {
  if (!validSlot(slot)) return 0;
  int tee = round.slots[slot].tee;
  return tee < 5 ? tee : 0;
}

int teeOrderPlace(const PlayerSlot& slot) { return static_cast<int>((slot.teeOrder >> 28) & 7u); }

// Replaces the whole field, clearing the bits outside the place too. Place 3 is stored as
// 0x30000000 and teeOrderPlace reads 3 again; a place outside 1..5 becomes 0.
void setTeeOrderPlace(PlayerSlot& slot, int place) {
  slot.teeOrder = place > 0 && place <= 5 ? static_cast<uint32_t>(place) << 28 : 0;
}

bool roundRecordUsable(const RoundRecord& round) {
  if (round.startHole >= kHoleCount) return false;
  for (const PlayerSlot& slot : round.slots) {
    // The tee of an empty slot is not looked at, so a stray value there does not cost the round.
    if (slot.playerId != 0 && slot.tee >= 5) return false;
  }
  return true;
}

RoundRecord newRoundRecord(uint32_t courseId, int startHole, int tee, uint32_t roundOptions) {
  RoundRecord round{};
  round.courseId = courseId;
  round.startHole = static_cast<uint8_t>(startHole >= 0 && startHole < kHoleCount ? startHole : 0);
  round.startTime = 0;
  round.puttsMask = kAllSlotsPutt;
  round.roundFlags = (roundOptions & kOptionMeters) != 0 ? kMetersFlag : 0;
  for (PlayerSlot& slot : round.slots)
    slot.tee = static_cast<uint8_t>(tee >= 0 && tee < 5 ? tee : 0);
  round.slots[0].playerId = kOwnerId;
  return round;
}

WriteResult addRound(RoundRecord& round, uint32_t roundOptions) {
  uint32_t id = 0;
  const WriteResult result = cbWrite(CbNewRecord(kRoundDb, &round, sizeof round, &id, 1));
  if (result != WriteResult::saved) return result;
  round.id = id;
  // Stored without it; it reaches the store with the next save.
  if ((roundOptions & kOptionStableford) != 0) round.roundFlags |= kStablefordFlag;
  return result;
}

int loadRound(uint32_t id, RoundRecord& destination, bool* damaged) {
  RoundRecord round{};
  const RecordState state = CbReadWholeRecord(kRoundDb, &round, sizeof round, id);
  const bool usable = state == RecordState::whole && roundRecordUsable(round);
  // A whole record with a start hole of 20, say, is reported as damaged as well.
  if (damaged != nullptr) *damaged = state != RecordState::absent && !usable;
  if (!usable) return 0;
  destination = round;
  return 1;
}

int loadRound(uint32_t id, RoundRecord& destination, HeldGameCount& held, bool* damaged) {
  RoundRecord round{};
  if (!loadRound(id, round, damaged)) return 0;
  // With 3 games stored, held.count becomes 3 and the round in memory shows 0, which is what makes
  // saveRound write the 3 back. A stored 0 leaves the held count as it was.
  if (held.holds(id)) {
    // Read again while its game set is unreadable: it stays without games in memory.
    held.count = round.gameCount != 0 ? round.gameCount : held.count;
    round.gameCount = 0;
  }
  destination = round;
  return 1;
}

WriteResult saveRound(const RoundRecord& round, const HeldGameCount& held) {
  if (held.holds(round.id) && round.gameCount == 0) {
    // The count goes into a copy, so the caller's round stays without games.
    RoundRecord stored = round;
    stored.gameCount = held.count;
    return cbWrite(CbUpdateRecord(kRoundDb, &stored, sizeof stored, stored.id));
  }
  return cbWrite(CbUpdateRecord(kRoundDb, &round, sizeof round, round.id));
}

namespace {

// A part that is already gone is no reason to keep the rest; one the store could not delete is.
bool deletePart(int db, uint32_t id, WriteResult* result) {
  // An id of 0 names no part, and *result keeps its earlier value.
  if (id == 0) return true;
  *result = cbWrite(CbDeleteRecord(db, id));
  return *result != WriteResult::failed;
}

}  // namespace

WriteResult deleteRound(uint32_t id) {
  RoundRecord round{};
  // Read directly and not through loadRound, so a round of the right size that fails
  // roundRecordUsable still takes its parts along.
  bool read = CbReadWholeRecord(kRoundDb, &round, sizeof round, id) == RecordState::whole;
  WriteResult result = cbWrite(CbBeginBatch());
  if (result != WriteResult::saved) return result;
  bool parts = true;
  if (read) {
    parts =
        deletePart(kGameDb, round.gameSetId, &result) && deletePart(kNoteDb, round.noteId, &result);
    // Once a part has failed, no further one is tried and result keeps that failure for the return
    // below.
    for (const PlayerSlot& slot : round.slots) {
      parts = parts && deletePart(kMoreShotsDb, slot.moreShotsId, &result);
    }
  }
  // Stricter than for the parts: the round's own record must really be deleted. Its result also
  // replaces that of a part that was already gone.
  if (!parts || (result = cbWrite(CbDeleteRecord(kRoundDb, id))) != WriteResult::saved) {
    CbAbortBatch();
    return result;
  }
  return cbWrite(CbCommitBatch());
}

WriteResult deleteRound(uint32_t id, HeldGameCount& held) {
  const WriteResult result = deleteRound(id);
  // After a failed delete the round is still stored, and the next saveRound needs the held count.
  if (result == WriteResult::saved && held.holds(id)) held.clear();
  return result;
}

}  // namespace cb
