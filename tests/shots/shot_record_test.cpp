#include "records/shot_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/database.h"
#include "records/round_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

std::vector<int> codesOf(const std::vector<ClubInfo>& clubs) {
  std::vector<int> codes;
  for (const ClubInfo& c : clubs) codes.push_back(c.code);
  return codes;
}

TEST(ShotLayout, MoreShotsPerHoleOffsets) {
  MoreShotsRecord r{};
  r.fairway1[17].length = 0x0102;
  r.fairway2[0].flags = kShotResultFairway | 12;
  r.secondPutt[5].flags = kPuttMissLeft | kPuttLong | kPuttBreakRight;
  const auto* b = reinterpret_cast<const uint8_t*>(&r);
  EXPECT_EQ(b[8 + 17 * 4], 0x02);
  EXPECT_EQ(b[8 + 17 * 4 + 1], 0x01);
  EXPECT_EQ(b[80 + 2], 12);
  EXPECT_EQ(b[80 + 3], 0x10);
  EXPECT_EQ(b[368 + 5 * 4 + 2], 0x29);
}

TEST(Clubs, TheTableInListOrder) {
  ASSERT_EQ(clubTable.size(), 28u);
  EXPECT_EQ(clubTable[0].code, 0);
  EXPECT_EQ(std::u16string(clubTable[7].name), u"9W");
  EXPECT_EQ(clubTable[8].code, 22);
  EXPECT_EQ(std::u16string(clubTable[8].name), u"1H");
  EXPECT_EQ(clubTable[14].code, 8);
  EXPECT_EQ(std::u16string(clubTable[27].name), u"P");
  EXPECT_EQ(clubTable[27].code, kPutterCode);
  for (int code = 0; code < 28; ++code) EXPECT_NE(clubByCode(code), nullptr) << code;
  for (int code : {28, 31, -1, 255}) EXPECT_EQ(clubByCode(code), nullptr) << code;
}

TEST(Clubs, Choices) {
  std::vector<int> all;
  for (const ClubInfo& c : clubTable) all.push_back(c.code);
  EXPECT_EQ(codesOf(clubChoices(0, 0)), all);
  EXPECT_EQ(codesOf(clubChoices(1u | kPutterBit, 0)), all);  // bit 0: every club
  EXPECT_EQ(codesOf(clubChoices(kPutterBit, 0)), (std::vector<int>{0, kPutterCode}));
  // Driver, 7 iron and putter; a shot once made with the 3 hybrid still lists it, in its place.
  const uint32_t bag = 1u << 1 | 1u << 14 | kPutterBit;
  EXPECT_EQ(codesOf(clubChoices(bag, 0)), (std::vector<int>{0, 1, 14, 21}));
  EXPECT_EQ(codesOf(clubChoices(bag, 24)), (std::vector<int>{0, 1, 24, 14, 21}));
  // A club code the table does not know is left out.
  EXPECT_EQ(codesOf(clubChoices(bag, 30)), (std::vector<int>{0, 1, 14, 21}));

  EXPECT_EQ(bagFromClubs({}), kPutterBit);
  EXPECT_EQ(bagFromClubs({1, 14, 0, 29}), bag);
  EXPECT_TRUE(clubInBag(0, 17));
  EXPECT_FALSE(clubInBag(bag, 17));
}

class ShotStore : public test::TempStoreTest {};

TEST_F(ShotStore, ExtraShotRecordsAreMadeWhenFirstNeeded) {
  RoundRecord round = newRoundRecord(1, 0, 0, 0);
  round.slots[1].playerId = 700;
  ASSERT_EQ(addRound(round, 0), WriteResult::saved);
  MoreShotsBuffers buffers;
  loadMoreShots(round, buffers);
  for (const MoreShotsRecord& b : buffers) EXPECT_EQ(b.id, 0u);
  ASSERT_EQ(saveMoreShots(round, buffers), WriteResult::saved);
  EXPECT_EQ(CbRecordCount(kMoreShotsDb), 0u);  // nobody recorded a fairway shot

  buffers[1].secondPutt[3] = ShotSummary{6, kPuttHoled};
  markMoreShotsDirty(buffers[1]);
  EXPECT_EQ(buffers[1].id, kUnsavedMoreShotsId);
  ASSERT_EQ(saveMoreShots(round, buffers), WriteResult::saved);
  const uint32_t id = round.slots[1].moreShotsId;
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, kUnsavedMoreShotsId);
  EXPECT_EQ(buffers[1].id, id);
  EXPECT_EQ(uint32_t{round.slots[0].moreShotsId}, 0u);  // copied: the field is packed
  ASSERT_EQ(saveRound(round), WriteResult::saved);

  // Later changes rewrite the same record.
  MoreShotsBuffers again;
  loadMoreShots(round, again);
  EXPECT_EQ(again[1].secondPutt[3].length, 6);
  again[1].fairway1[3].length = 180;
  markMoreShotsDirty(again[1]);  // already stored: stays under its id
  EXPECT_EQ(again[1].id, id);
  ASSERT_EQ(saveMoreShots(round, again), WriteResult::saved);
  EXPECT_EQ(CbRecordCount(kMoreShotsDb), 1u);
  MoreShotsRecord stored{};
  ASSERT_EQ(CbReadRecord(kMoreShotsDb, &stored, sizeof stored, id), 1);
  EXPECT_EQ(stored.fairway1[3].length, 180);

  // The record vanished (deleted from the desktop): saving puts the shots back under its id.
  ASSERT_EQ(CbDeleteRecord(kMoreShotsDb, id), 1);
  again[1].fairway2[3].length = 90;
  ASSERT_EQ(saveMoreShots(round, again), WriteResult::saved);
  ASSERT_EQ(CbReadRecord(kMoreShotsDb, &stored, sizeof stored, id), 1);
  EXPECT_EQ(stored.fairway2[3].length, 90);

  // A rewrite that fails while the record is still there is a failure, not a second record
  // under the same id.
  ASSERT_TRUE(execSql(storeConnection(),
                      "CREATE TEMP TRIGGER fail_shots BEFORE UPDATE ON main.cb_records "
                      "WHEN NEW.handle = (SELECT handle FROM main.cb_databases "
                      "WHERE name = 'Caddiebrain MoreShots V2') "
                      "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
  again[1].fairway2[3].length = 95;
  EXPECT_EQ(saveMoreShots(round, again), WriteResult::failed);
  EXPECT_EQ(CbRecordCount(kMoreShotsDb), 1u);
  ASSERT_TRUE(execSql(storeConnection(), "DROP TRIGGER temp.fail_shots"));
  ASSERT_EQ(saveMoreShots(round, again), WriteResult::saved);
  ASSERT_EQ(CbReadRecord(kMoreShotsDb, &stored, sizeof stored, id), 1);
  EXPECT_EQ(stored.fairway2[3].length, 95);
}

}  // namespace
}  // namespace cb
