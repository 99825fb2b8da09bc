// The round record: one round on one course by up to five players, scored hole by hole. It is
// stored in database 2 and exchanged whole with the desktop and other handhelds, so its layout is
// fixed to the byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "records/shot_record.h"
#include "store/write_result.h"

namespace cb {

constexpr int kSlotCount = 5;
constexpr int kHoleCount = 18;

// roundFlags bits.
enum RoundFlag : uint8_t {
  kMetersFlag = 0x01,
  kStablefordFlag = 0x02,
};

// holeMarks bits.
enum HoleMark : uint16_t {
  kMarkRinged = 0x01,
  kMarkLongestDrive = 0x02,
  kMarkClosestToPin = 0x04,
  kMarkBingo = 0x08,
  kMarkBongo = 0x10,
  kMarkBango = 0x80,
};

#pragma pack(push, 1)

struct PlayerSlot {
  uint32_t playerId;  // 0 = empty slot
  uint8_t gross[18];
  uint8_t putts[18];
  uint8_t penalties[18];
  uint8_t firstPuttLength[18];  // feet
  uint8_t firstPuttFlags[18];   // PuttFlags
  ShotSummary drive[18];
  ShotSummary approach[18];
  ShotSummary chip[18];
  uint32_t moreShotsId;  // database 6, 0 = none
  uint16_t holeMarks[18];
  int8_t courseHandicap;
  uint8_t tee;        // 0..4
  uint32_t teeOrder;  // bits 28-30: place on the first tee, 1..5; 0 = not set
};
static_assert(sizeof(PlayerSlot) == 356);
static_assert(offsetof(PlayerSlot, playerId) == 0);
static_assert(offsetof(PlayerSlot, gross) == 4);
static_assert(offsetof(PlayerSlot, putts) == 22);
static_assert(offsetof(PlayerSlot, penalties) == 40);
static_assert(offsetof(PlayerSlot, firstPuttLength) == 58);
static_assert(offsetof(PlayerSlot, firstPuttFlags) == 76);
static_assert(offsetof(PlayerSlot, drive) == 94);
static_assert(offsetof(PlayerSlot, approach) == 166);
static_assert(offsetof(PlayerSlot, chip) == 238);
static_assert(offsetof(PlayerSlot, moreShotsId) == 310);
static_assert(offsetof(PlayerSlot, holeMarks) == 314);
static_assert(offsetof(PlayerSlot, courseHandicap) == 350);
static_assert(offsetof(PlayerSlot, tee) == 351);
static_assert(offsetof(PlayerSlot, teeOrder) == 352);

struct RoundRecord {
  uint32_t id;
  uint32_t courseId;
  uint32_t startTime;   // seconds since 1900-01-01 local time; 0 = not started
  uint32_t finishTime;  // 0 = not finished
  uint8_t startHole;    // 0..17
  uint8_t puttsMask;    // bit s: slot s records putts
  uint8_t gameCount;    // games in use in the game set, 0..255
  uint8_t roundFlags;   // RoundFlag
  PlayerSlot slots[5];
  uint32_t noteId;     // database 4, 0 = none
  uint32_t gameSetId;  // database 3, meaningful only while gameCount is not 0
  uint8_t reserved[12];
};
static_assert(sizeof(RoundRecord) == 1820);
static_assert(offsetof(RoundRecord, id) == 0);
static_assert(offsetof(RoundRecord, courseId) == 4);
static_assert(offsetof(RoundRecord, startTime) == 8);
static_assert(offsetof(RoundRecord, finishTime) == 12);
static_assert(offsetof(RoundRecord, startHole) == 16);
static_assert(offsetof(RoundRecord, puttsMask) == 17);
static_assert(offsetof(RoundRecord, gameCount) == 18);
static_assert(offsetof(RoundRecord, roundFlags) == 19);
static_assert(offsetof(RoundRecord, slots) == 20);
static_assert(offsetof(RoundRecord, noteId) == 1800);
static_assert(offsetof(RoundRecord, gameSetId) == 1804);
static_assert(offsetof(RoundRecord, reserved) == 1808);
static_assert(std::is_trivially_copyable_v<RoundRecord>);

#pragma pack(pop)

constexpr uint32_t kRoundRecordSize = sizeof(RoundRecord);
constexpr uint8_t kAllSlotsPutt = 31;

// The stored game count of a round opened while its game set could not be read, so that saving
// the round without games does not drop the reference to them (see loadGameSet). The round's
// game set in memory keeps it (GameSet::held); roundId 0 = none held.
struct HeldGameCount {
  uint32_t roundId = 0;
  uint8_t count = 0;
  bool holds(uint32_t id) const { return id != 0 && roundId == id; }
  // The count held for this round, 0 when none.
  uint8_t of(uint32_t id) const { return holds(id) ? count : 0; }
  void hold(uint32_t id, uint8_t n) {
    roundId = id;
    count = n;
  }
  void clear() { *this = HeldGameCount{}; }
};

// --- Derived notions ---------------------------------------------------------------------------

// Hole h is scored for slot s when its gross score is not 0; the round's progress is judged by
// slot 0. False for a slot or hole out of range.
bool isHoleScored(const RoundRecord& round, int slot, int hole);
// The round's first hole, 0 for a start hole out of range (loadRound refuses such rounds; this
// keeps every caller inside the arrays all the same).
int firstHole(const RoundRecord& round);
int lastHole(const RoundRecord& round);   // (first + 17) mod 18
int ninthHole(const RoundRecord& round);  // (first + 8) mod 18
int previousHole(int hole);               // 17 before 0
int nextHole(int hole);                   // 0 after 17
// Playing order: position 0..17 of a hole from the round's first hole, and back.
int holePosition(const RoundRecord& round, int hole);
int holeAtPosition(const RoundRecord& round, int position);
// Finished, started on hole 1 or 10, and slot 0 has no score on the round's last hole.
bool finishedAfterNine(const RoundRecord& round);
int playerCount(const RoundRecord& round);
bool isMeters(const RoundRecord& round);
// The slot's tee, 0 when the stored value is out of range.
int slotTee(const RoundRecord& round, int slot);
// Place 1..5 on the first tee, 0 = not set.
int teeOrderPlace(const PlayerSlot& slot);
void setTeeOrderPlace(PlayerSlot& slot, int place);

// --- The record in the store --------------------------------------------------------------------

// Whether a record from the store or from outside can be used: start hole 0..17, every player's
// tee 0..4.
bool roundRecordUsable(const RoundRecord& round);

// A new round on course courseId (steps before storing): zeros, the start hole, putts for all,
// the unit from "Round Options" bit 0, the tee in all five slots, the owner in slot 0. The owner's
// course handicap is the caller's next step (courseHandicapFor).
RoundRecord newRoundRecord(uint32_t courseId, int startHole, int tee, uint32_t roundOptions);
// Stores a new round under a fresh id (written into round.id); then sets the Stableford flag in
// memory when "Round Options" asks for it.
WriteResult addRound(RoundRecord& round, uint32_t roundOptions);
// Reads round id; returns 0 (destination unchanged) when it is missing, damaged (not 1820
// bytes) or unusable. *damaged, when given, is true for the last two: a record that is there but
// cannot be read, as against none.
int loadRound(uint32_t id, RoundRecord& destination, bool* damaged = nullptr);
// The same for the round whose game count is held: read again while its game set is unreadable,
// it stays without games in memory (count 0) and the held count follows the stored one.
int loadRound(uint32_t id, RoundRecord& destination, HeldGameCount& held, bool* damaged = nullptr);
// Rewrites the stored round; a round whose game count is held keeps its stored count while it
// has no games in memory.
WriteResult saveRound(const RoundRecord& round, const HeldGameCount& held = {});
// Deletes the round with its game set, note and extra shot records (each when present). A
// damaged round goes alone: the ids in it cannot be trusted, and could name other records. A
// count held for the round is let go. All of it goes, or nothing.
WriteResult deleteRound(uint32_t id, HeldGameCount& held);
WriteResult deleteRound(uint32_t id);

}  // namespace cb
