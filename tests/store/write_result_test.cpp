// What a write says became of it: saved; refused when the request cannot be stored as asked
// (nothing written, no SQLite error); failed when SQLite could not write. Each case leaves the
// store as it was.
#include "store/write_result.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/database.h"
#include "records/round_record.h"
#include "store/store.h"
#include "support/store_lock.h"
#include "support/temp_store.h"

namespace cb {
namespace {

class WriteResultTest : public test::TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    round = newRoundRecord(0, 0, 0, 0);
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    round.slots[0].gross[0] = 5;  // what each case tries to store
  }
  void TearDown() override {
    setStoreAccess(StoreAccess::readWrite);
    TempStoreTest::TearDown();
  }
  uint8_t storedGross() {
    RoundRecord stored{};
    EXPECT_EQ(loadRound(round.id, stored), 1);
    return stored.slots[0].gross[0];
  }
  RoundRecord round{};
};

TEST_F(WriteResultTest, EachWriteSaysWhetherItSavedWasRefusedOrFailed) {
  struct Case {
    const char* what;
    std::function<void(RoundRecord& round)> before;  // sets the store up for the case
    std::function<WriteResult(RoundRecord& round)> write;
    WriteResult expected;
  };
  const auto save = [](RoundRecord& r) { return saveRound(r); };
  const auto add = [](RoundRecord& r) {
    RoundRecord fresh = r;
    return addRound(fresh, 0);
  };
  const Case cases[] = {
      {"a rewrite of the stored round", {}, save, WriteResult::saved},
      {"no record to rewrite", [](RoundRecord& r) { r.id = 4321; }, save, WriteResult::refused},
      {"no id left", [](RoundRecord&) { ASSERT_EQ(CbSetUniqueId(kLargestRecordId + 1), 1); }, add,
       WriteResult::refused},
      {"an id beyond 16 bits",
       {},
       [](RoundRecord& r) {
         uint32_t id = kLargestRecordId + 1;
         return cbWrite(CbNewRecord(kRoundDb, &r, sizeof r, &id, 0));
       },
       WriteResult::refused},
      {"a read-only store",
       [this](RoundRecord&) {
         setStoreAccess(StoreAccess::readOnly);
         reopen();
       },
       save, WriteResult::refused},
      {"the file locked by another program",
       {},
       [](RoundRecord& r) {
         const test::StoreLock lock;
         return saveRound(r);
       },
       WriteResult::failed},
      {"a full store",
       [](RoundRecord&) {
         // The file may not grow by a page (SQLite keeps the pages it has): a record larger than
         // the room left in them has nowhere to go.
         ASSERT_TRUE(execSql(storeConnection(), "PRAGMA max_page_count = 1"));
       },
       [](RoundRecord&) {
         std::vector<uint8_t> body(256 << 10);
         uint32_t id = 0;
         return cbWrite(
             CbNewRecord(kNoteDb, body.data(), static_cast<uint32_t>(body.size()), &id, 1));
       },
       WriteResult::failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundRecord r = round;
    r.slots[0].gross[0] = static_cast<uint8_t>(storedGross() + 1);
    const uint32_t rounds = CbRecordCount(kRoundDb);
    const uint8_t before = storedGross();
    if (c.before) c.before(r);
    EXPECT_EQ(c.write(r), c.expected);
    const bool saved = c.expected == WriteResult::saved;
    EXPECT_EQ(CbRecordCount(kRoundDb), rounds);
    EXPECT_EQ(storedGross(), saved ? before + 1 : before);
    // Back to a store that writes, for the next case.
    setStoreAccess(StoreAccess::readWrite);
    reopen();
    ASSERT_EQ(CbSetUniqueId(kFirstUniqueId + 100), 1);
  }
}

TEST_F(WriteResultTest, AStoreAnotherThreadHoldsRefusesTheWrite) {
  std::promise<void> holding;
  std::promise<void> done;
  std::thread other([&] {
    EXPECT_EQ(CbBeginBatch(), 1);
    holding.set_value();
    done.get_future().wait();
    CbAbortBatch();
  });
  holding.get_future().wait();
  EXPECT_EQ(saveRound(round), WriteResult::refused);
  done.set_value();
  other.join();
  EXPECT_EQ(storedGross(), 0);
  EXPECT_EQ(saveRound(round), WriteResult::saved);
}

// A batch reports the first write that did not save, and nothing of it lands: the round goes
// with its parts or not at all.
TEST_F(WriteResultTest, ABatchReportsTheFirstWriteThatDidNotSave) {
  round.noteId = 999;  // a part that is gone: no reason to keep the round
  ASSERT_EQ(saveRound(round), WriteResult::saved);
  {
    const test::StoreLock lock;
    EXPECT_EQ(deleteRound(round.id), WriteResult::failed);
  }
  EXPECT_TRUE(CbFindRecord(kRoundDb, round.id));
  EXPECT_EQ(deleteRound(round.id), WriteResult::saved);
  EXPECT_EQ(deleteRound(round.id), WriteResult::refused);  // nothing left to delete
}

}  // namespace
}  // namespace cb
