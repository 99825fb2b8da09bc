// Shot details: the 4-byte shot summary kept in the round's player slots, the extra shots record
// of database 6 (two fairway shots and the second putt per hole), the flag bits of a shot and of
// a putt, and the club table that a player's bag is a bit set over.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "store/write_result.h"

namespace cb {

static_assert(std::endian::native == std::endian::little, "records are little-endian images");

struct RoundRecord;

enum ShotKind : int {
  kShotDrive = 0,
  kShotFairway1 = 1,
  kShotFairway2 = 2,
  kShotApproach = 3,
  kShotChip = 4,
  kShotFirstPutt = 5,
  kShotSecondPutt = 6,
};
constexpr int kShotKindCount = 7;

// Bits of a shot's flags (drive, fairway shots, approach, chip).
enum ShotFlags : uint16_t {
  kShotClubMask = 0x001F,  // club code, 0 = no club
  kShotLieMask = 0x00E0,
  kShotLieBunker = 0x00A0,  // "Bunker shot"
  kShotMissLeft = 0x0100,
  kShotMissRight = 0x0200,
  kShotMissDirectionMask = 0x0300,
  kShotMissShort = 0x0400,
  kShotMissLong = 0x0800,
  kShotMissLengthMask = 0x0C00,
  kShotResultMask = 0xF000,
  kShotResultFairway = 0x1000,
  kShotResultGreen = 0x2000,
  kShotResultSave = 0x3000,  // chip saved, "Up && down"
};

// Bits of a putt's flags (a byte for the first putt, a word for the second).
enum PuttFlags : uint16_t {
  kPuttSideMask = 0x03,
  kPuttMissLeft = 0x01,
  kPuttMissRight = 0x02,
  kPuttHoled = 0x03,
  kPuttLengthMask = 0x0C,
  kPuttShort = 0x04,
  kPuttLong = 0x08,
  kPuttBreakMask = 0x30,
  kPuttBreakLeft = 0x10,
  kPuttBreakRight = 0x20,
  kPuttBreakStraight = 0x30,
};

#pragma pack(push, 1)

struct ShotSummary {
  uint16_t length;  // yards or meters (feet for a putt); 0 = not entered
  uint16_t flags;   // ShotFlags, or PuttFlags for the second putt
};
static_assert(sizeof(ShotSummary) == 4);
static_assert(offsetof(ShotSummary, length) == 0);
static_assert(offsetof(ShotSummary, flags) == 2);

struct MoreShotsRecord {
  uint32_t id;  // 0 = not stored and empty; kUnsavedMoreShotsId = has data, not stored yet
  uint8_t reserved1[4];
  ShotSummary fairway1[18];
  ShotSummary fairway2[18];
  uint8_t reserved2[216];
  ShotSummary secondPutt[18];
};
static_assert(sizeof(MoreShotsRecord) == 440);
static_assert(offsetof(MoreShotsRecord, id) == 0);
static_assert(offsetof(MoreShotsRecord, reserved1) == 4);
static_assert(offsetof(MoreShotsRecord, fairway1) == 8);
static_assert(offsetof(MoreShotsRecord, fairway2) == 80);
static_assert(offsetof(MoreShotsRecord, reserved2) == 152);
static_assert(offsetof(MoreShotsRecord, secondPutt) == 368);
static_assert(std::is_trivially_copyable_v<MoreShotsRecord>);

#pragma pack(pop)

constexpr uint32_t kMoreShotsRecordSize = sizeof(MoreShotsRecord);
constexpr uint32_t kUnsavedMoreShotsId = 0xFFFFFFFF;

// The club table, in the order screens list the clubs; position 0 is the empty club.
struct ClubInfo {
  uint16_t code;
  const char16_t* name;
};
constexpr int kClubTableSize = 28;
extern const std::array<ClubInfo, kClubTableSize> clubTable;
constexpr int kPutterCode = 21;
constexpr uint32_t kPutterBit = 1u << kPutterCode;

// The table entry of a club code, or null for a code the table does not know (a record from
// outside may carry any value in the club bits).
const ClubInfo* clubByCode(int code);
// A bag of 0, or any bag with bit 0 set, holds every club.
bool bagHasAllClubs(uint32_t clubsInBag);
bool clubInBag(uint32_t clubsInBag, int code);
// The bag the clubs screen stores: the putter plus the ticked codes.
uint32_t bagFromClubs(const std::vector<int>& codes);

// The clubs offered for a shot: the empty club first, then every club of the bag in table order,
// plus the shot's current club when the bag lacks it (a club taken out of the bag later still
// shows on the shots that used it).
std::vector<ClubInfo> clubChoices(uint32_t clubsInBag, int currentClub);

// One buffer per player slot, zero-filled, filled from database 6 where the slot names a record.
using MoreShotsBuffers = std::array<MoreShotsRecord, 5>;
void loadMoreShots(const RoundRecord& round, MoreShotsBuffers& buffers);
// Adds the buffers marked unsaved (writing their new ids into the round's slots) and rewrites the
// stored ones. The caller saves the round afterwards. The first write that did not save, if any.
WriteResult saveMoreShots(RoundRecord& round, MoreShotsBuffers& buffers);
// A fairway shot or second putt was written into the buffer: make sure it gets stored.
void markMoreShotsDirty(MoreShotsRecord& buffer);

}  // namespace cb
