/*
 * Pins down the round record from three sides: its bytes in memory, the values worked out from its
 * fields, and its way into and out of the store. The layout and derived tests build records in
 * memory, zeroed first, so a field not set reads as 0. The store tests run on a temporary store
 * and load a round back by its id to compare it with the one in memory. There the order of saves
 * matters, since a change to the record in memory reaches the store with the next save.
 */
#include "records/round_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "records/game_record.h"
#include "records/note_record.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// The pointer looks into the record itself, so it is good only as long as the record lives.
template <typename T>
const uint8_t* bytesOf(const T& record) {
  return reinterpret_cast<const uint8_t*>(&record);
}

// The test values have differing bytes, so a swapped byte order shows as well as a wrong offset.
// The low byte comes first: 0x04030201 is stored as 01 02 03 04.
TEST(RoundLayout, FieldsLandAtTheirOffsets) {
  RoundRecord round{};
  round.slots[4].playerId = 0x04030201;
  round.slots[2].holeMarks[17] = 0xBEEF;
  round.slots[1].moreShotsId = 0xA1A2A3A4;
  round.slots[3].drive[5].flags = 0x1234;
  // The place sits in bits 28 to 30, so 0x30000000 reads back as place 3.
  round.slots[0].teeOrder = 0x30000000;
  round.gameSetId = 0x0D0C0B0A;
  const uint8_t* b = bytesOf(round);
  // The fifth slot starts at 1444.
  EXPECT_EQ(0, std::memcmp(b + 1444, "\x01\x02\x03\x04", 4));
  // Slot 2's mark of hole 18: 20 + 712 + 314 + 34.
  EXPECT_EQ(b[1080], 0xEF);
  EXPECT_EQ(b[1081], 0xBE);
  // A u32 on a 2-byte boundary only: slot 1's moreShotsId at 20 + 356 + 310.
  EXPECT_EQ(0, std::memcmp(b + 686, "\xA4\xA3\xA2\xA1", 4));
  // Slot 3's drive of hole 6: flags at 20 + 3 * 356 + 94 + 5 * 4 + 2.
  EXPECT_EQ(b[1204], 0x34);
  EXPECT_EQ(b[1205], 0x12);
  EXPECT_EQ(teeOrderPlace(round.slots[0]), 3);
  // The five slots of 356 bytes end at 20 + 5 * 356 = 1800; the set id follows 4 bytes later.
  EXPECT_EQ(0, std::memcmp(b + 1804, "\x0A\x0B\x0C\x0D", 4));
}

TEST(RoundDerived, HolesOfTheRound) {
  struct Case {
    int start, last, ninth, positionOfHole0;
  };
  // Holes count from 0 and wrap after 17. From start 17 the ninth hole is 17 + 8 = 25, less 18, so
  // 7, and hole 0 is at position 1.
  const Case cases[] = {{0, 17, 8, 0}, {9, 8, 17, 9}, {1, 0, 9, 17}, {17, 16, 7, 1}};
  for (const Case& c : cases) {
    RoundRecord round{};
    round.startHole = static_cast<uint8_t>(c.start);
    EXPECT_EQ(lastHole(round), c.last) << c.start;
    EXPECT_EQ(ninthHole(round), c.ninth) << c.start;
    EXPECT_EQ(holePosition(round, 0), c.positionOfHole0) << c.start;
    // The two conversions must undo each other: from start 9, hole 5 is at position 14, and 9 + 14
    // - 18 gives 5 again.
    EXPECT_EQ(holeAtPosition(round, holePosition(round, 5)), 5) << c.start;
  }
  EXPECT_EQ(previousHole(0), 17);
  EXPECT_EQ(previousHole(5), 4);
  EXPECT_EQ(nextHole(17), 0);
  EXPECT_EQ(nextHole(5), 6);
  // A start hole out of range never leads outside the arrays.
  RoundRecord bad{};
  bad.startHole = 200;
  EXPECT_EQ(firstHole(bad), 0);
  EXPECT_EQ(lastHole(bad), 17);
}

// Three things must hold together: a finish time, a start on hole index 0 or 9, and no score on
// the round's last hole.
TEST(RoundDerived, FinishedAfterNine) {
  struct Case {
    int start;
    uint32_t finish;
    int scoredLastHole;  // -1: none
    bool expected;
  };
  const Case cases[] = {
      {0, 1000, -1, true},   // front nine only
      {9, 1000, -1, true},   // back nine first, its last hole (index 8) unplayed
      {9, 1000, 8, false},   // all eighteen
      {0, 0, -1, false},     // still in play
      {3, 1000, -1, false},  // started elsewhere
  };
  for (const Case& c : cases) {
    RoundRecord round{};
    round.startHole = static_cast<uint8_t>(c.start);
    round.finishTime = c.finish;
    round.slots[0].gross[c.start] = 4;
    if (c.scoredLastHole >= 0) round.slots[0].gross[c.scoredLastHole] = 5;
    EXPECT_EQ(finishedAfterNine(round), c.expected) << c.start << " " << c.finish;
  }
}

TEST(RoundDerived, PlayersScoresAndTees) {
  RoundRecord round{};
  round.slots[0].playerId = 1;
  round.slots[3].playerId = 10005;
  round.slots[3].gross[2] = 6;
  round.slots[3].tee = 7;
  EXPECT_EQ(playerCount(round), 2);
  EXPECT_TRUE(isHoleScored(round, 3, 2));
  EXPECT_FALSE(isHoleScored(round, 3, 3));
  // Slots run from 0 to 4 and holes from 0 to 17; an index just past either end answers false.
  EXPECT_FALSE(isHoleScored(round, 5, 2));
  EXPECT_FALSE(isHoleScored(round, 3, 18));
  // A tee out of range reads as tee 0, yet the record as a whole counts as unusable until the tee
  // is at most 4.
  EXPECT_EQ(slotTee(round, 3), 0);
  EXPECT_FALSE(roundRecordUsable(round));
  round.slots[3].tee = 4;
  EXPECT_TRUE(roundRecordUsable(round));
}

class RoundStore : public test::TempStoreTest {};

TEST_F(RoundStore, NewRoundIsStoredAsStarted) {
  RoundRecord round =
      newRoundRecord(10050, 9, 2, kOptionMeters | kOptionStableford | kOptionHideTotals);
  ASSERT_EQ(addRound(round, kOptionMeters | kOptionStableford), WriteResult::saved);
  EXPECT_EQ(round.id, kFirstUniqueId);
  EXPECT_EQ(round.courseId, 10050u);
  EXPECT_EQ(round.startHole, 9);
  // One bit for each of the five slots: 1 + 2 + 4 + 8 + 16.
  EXPECT_EQ(round.puttsMask, 31);
  EXPECT_EQ(round.slots[0].playerId, kOwnerId);
  for (const PlayerSlot& slot : round.slots) EXPECT_EQ(slot.tee, 2);
  EXPECT_EQ(round.startTime, 0u);
  EXPECT_EQ(round.finishTime, 0u);
  EXPECT_EQ(round.gameCount, 0);
  // Stableford is set in memory only; the next save stores it.
  EXPECT_EQ(round.roundFlags, kMetersFlag | kStablefordFlag);
  RoundRecord stored{};
  ASSERT_EQ(loadRound(round.id, stored), 1);
  EXPECT_EQ(stored.roundFlags, kMetersFlag);
  ASSERT_EQ(saveRound(round), WriteResult::saved);
  ASSERT_EQ(loadRound(round.id, stored), 1);
  EXPECT_EQ(0, std::memcmp(&stored, &round, sizeof round));
}

TEST_F(RoundStore, UnusableRoundsAreNotLoaded) {
  RoundRecord good = newRoundRecord(1, 0, 0, 0);
  ASSERT_EQ(addRound(good, 0), WriteResult::saved);
  RoundRecord badStart = good;
  badStart.startHole = 18;
  RoundRecord badTee = good;
  badTee.slots[0].tee = 5;
  // Start hole 18 and tee 5 are the first values past the valid ranges. The records go in through
  // CbNewRecord directly, and the destination is filled beforehand to show that a refused load
  // leaves it untouched.
  for (RoundRecord* bad : {&badStart, &badTee}) {
    uint32_t id = 0;
    ASSERT_EQ(CbNewRecord(kRoundDb, bad, sizeof *bad, &id, 1), 1);
    RoundRecord destination = good;
    EXPECT_EQ(loadRound(id, destination), 0);
    EXPECT_EQ(0, std::memcmp(&destination, &good, sizeof good));
  }
}

TEST_F(RoundStore, DeletingARoundTakesWhatHangsOnIt) {
  RoundRecord round = newRoundRecord(1, 0, 0, 0);
  ASSERT_EQ(addRound(round, 0), WriteResult::saved);
  GameSet set;
  ASSERT_NE(addEntry(round, set), nullptr);
  round.gameCount = 1;
  ASSERT_EQ(saveNote(NoteKind::round, 0, NoteHolders{nullptr, &round, 0}, u"windy"),
            WriteResult::saved);
  MoreShotsRecord shots{};
  uint32_t shotsId = 0;
  ASSERT_EQ(CbNewRecord(kMoreShotsDb, &shots, sizeof shots, &shotsId, 1), 1);
  round.slots[0].moreShotsId = shotsId;
  // deleteRound is given just an id, so the ids of the set, the note and the extra shots must be
  // in the stored round before it can follow them.
  ASSERT_EQ(saveRound(round), WriteResult::saved);
  ASSERT_EQ(saveGameSet(set), WriteResult::saved);

  ASSERT_EQ(deleteRound(round.id), WriteResult::saved);
  EXPECT_FALSE(CbFindRecord(kRoundDb, round.id));
  EXPECT_FALSE(CbFindRecord(kGameDb, round.gameSetId));
  EXPECT_FALSE(CbFindRecord(kNoteDb, round.noteId));
  EXPECT_FALSE(CbFindRecord(kMoreShotsDb, shotsId));
  EXPECT_EQ(deleteRound(round.id), WriteResult::refused);
}

}  // namespace
}  // namespace cb
