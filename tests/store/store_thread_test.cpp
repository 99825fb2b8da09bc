// The store is used by one thread at a time: a call from another thread while this one is inside
// the store or holds a batch open fails at once and changes nothing; once it is free, another
// thread may use it (the desktop sync and the beam receiver of the tests run on one).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/database.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::TempStoreTest;
using StoreThreadTest = TempStoreTest;

constexpr uint32_t kBody = 64;

std::vector<uint8_t> body(uint8_t fill) { return std::vector<uint8_t>(kBody, fill); }

uint32_t counter() {
  uint32_t value = 0;
  CbReadUniqueId(&value);
  return value;
}

// What every kind of call answers on another thread while this one has the store: each row is
// a call and whether it answered as a failure, leaving its out-values as they were.
struct Refusal {
  const char* call;
  std::function<bool()> refused;
};

std::vector<Refusal> refusals() {
  return {
      {"CbNewRecord",
       [] {
         auto b = body('t');
         uint32_t id = 0;
         return CbNewRecord(kRoundDb, b.data(), kBody, &id, 1) == 0 && id == 0 && b[0] == 't';
       }},
      {"CbNewRecord with its id",
       [] {
         auto b = body('t');
         uint32_t id = 30000;
         return CbNewRecord(kRoundDb, b.data(), kBody, &id, 0) == 0;
       }},
      {"CbReadRecord",
       [] {
         auto b = body('x');
         return CbReadRecord(kPlayerDb, b.data(), kBody, kOwnerId) == 0 && b == body('x');
       }},
      {"CbReadWholeRecord",
       [] {
         auto b = body('x');
         return CbReadWholeRecord(kPlayerDb, b.data(), kBody, kOwnerId) == RecordState::absent &&
                b == body('x');
       }},
      {"CbReadRecordCopy", [] { return !CbReadRecordCopy(kPlayerDb, kOwnerId); }},
      {"CbUpdateRecord",
       [] {
         auto b = body('u');
         return CbUpdateRecord(kPlayerDb, b.data(), kBody, kOwnerId) == 0;
       }},
      {"CbDeleteRecord", [] { return CbDeleteRecord(kPlayerDb, kOwnerId) == 0; }},
      {"CbFirstRecord",
       [] {
         auto b = body('x');
         uint32_t id = 7, position = 7;
         return CbFirstRecord(kPlayerDb, b.data(), kBody, &id, &position) == 0 && id == 7 &&
                position == 0 && b == body('x');
       }},
      {"CbNextRecord",
       [] {
         uint32_t id = 7;
         return CbNextRecord(kPlayerDb, nullptr, 0, &id) == 0 && id == 7;
       }},
      {"forEachRecord",
       [] {
         bool visited = false;
         return forEachRecord(kPlayerDb,
                              [&](uint32_t, const void*, uint32_t) {
                                visited = true;
                                return true;
                              }) == 0 &&
                !visited;
       }},
      {"CbRecordCount", [] { return CbRecordCount(kPlayerDb) == 0; }},
      {"CbFindRecord", [] { return !CbFindRecord(kPlayerDb, kOwnerId); }},
      {"CbRecordIds", [] { return CbRecordIds(kPlayerDb).empty(); }},
      {"CbNextUniqueID", [] { return CbNextUniqueID() == 0; }},
      {"CbSetUniqueId", [] { return CbSetUniqueId(5) == 0; }},
      {"CbReadUniqueId",
       [] {
         uint32_t value = 7;
         return CbReadUniqueId(&value) == 0 && value == 7;
       }},
      {"CbWriteDatabaseId",
       [] {
         const uint8_t id[8] = {9, 9, 9, 9, 9, 9, 9, 9};
         return CbWriteDatabaseId(id) == 0;
       }},
      {"CbBeginBatch", [] { return CbBeginBatch() == 0; }},
      {"CbCommitBatch", [] { return CbCommitBatch() == 0; }},
      {"CbAbortBatch",
       [] {
         CbAbortBatch();
         return true;  // that it aborted nothing shows when this thread's batch commits
       }},
      {"CbStoreIsOpen", [] { return !CbStoreIsOpen(); }},
      {"CbCloseGolfDatabases", [] { return CbCloseGolfDatabases() == 0; }},
      {"CbEmptyGolfDatabases", [] { return CbEmptyGolfDatabases() == 0; }},
      {"CbDeleteGolfDatabase", [] { return CbDeleteGolfDatabase() == 0; }},
      {"CbOpenGolfDatabases",
       [] {
         int created = 7;
         return CbOpenGolfDatabases(&created) == 0 && created == 0;
       }},
      {"writeDwordSetting", [] { return writeDwordSetting(kStartupRoundValue, 99) == 0; }},
      {"setRoundOptions", [] { return setRoundOptions(kOptionMeters, true) == 0; }},
      {"roundOptions", [] { return roundOptions() == 0; }},
      {"storeConnection", [] { return storeConnection() == nullptr; }},
      {"closeStoreConnection", [] { return !closeStoreConnection(); }},
      {"setDataFolder",
       [] {
         setDataFolder("/nonexistent/elsewhere");
         return true;  // that the store stayed where it was shows afterwards
       }},
  };
}

// Runs every refusal on a thread of its own; the calls that were not refused, by name.
std::vector<std::string> refusedOnAnotherThread() {
  std::vector<std::string> answered;
  std::thread other([&] {
    for (const Refusal& r : refusals()) {
      if (!r.refused()) answered.push_back(r.call);
    }
  });
  other.join();
  return answered;
}

TEST_F(StoreThreadTest, CallsFromAnotherThreadDuringABatchFailAndChangeNothing) {
  ASSERT_EQ(writeRoundOptions(kOptionStableford), 1);
  const std::vector<uint8_t> owner = *CbReadRecordCopy(kPlayerDb, kOwnerId);
  const std::string folder = dataFolder();
  ASSERT_EQ(CbBeginBatch(), 1);
  auto mine = body('m');
  uint32_t id = 0;
  ASSERT_EQ(CbNewRecord(kRoundDb, mine.data(), kBody, &id, 1), 1);
  EXPECT_EQ(refusedOnAnotherThread(), std::vector<std::string>{});
  std::string seen;
  std::thread([&] { seen = dataFolder(); }).join();  // where the store is: any thread may ask
  EXPECT_EQ(seen, folder);
  ASSERT_EQ(CbCommitBatch(), 1);

  // Everything as this thread left it: its batch whole, nothing of the other thread's.
  EXPECT_EQ(dataFolder(), folder);
  EXPECT_TRUE(CbStoreIsOpen());
  EXPECT_EQ(CbRecordIds(kRoundDb), std::vector<uint32_t>{id});
  EXPECT_EQ(*CbReadRecordCopy(kRoundDb, id), mine);
  EXPECT_EQ(*CbReadRecordCopy(kPlayerDb, kOwnerId), owner);
  EXPECT_EQ(counter(), id + 1);
  EXPECT_EQ(readDwordSetting(kStartupRoundValue, 0), 0u);
  EXPECT_EQ(roundOptions(), kOptionStableford);
  reopen();
  EXPECT_EQ(CbRecordIds(kRoundDb), std::vector<uint32_t>{id});
  EXPECT_EQ(roundOptions(), kOptionStableford);
}

// An SQL function that runs fn on the store's own thread while a statement is in progress.
void callDuringStatement(sqlite3_context* context, int, sqlite3_value**) {
  (*static_cast<std::function<void()>*>(sqlite3_user_data(context)))();
  sqlite3_result_null(context);
}

TEST_F(StoreThreadTest, ACallFromAnotherThreadWhileOneRunsFails) {
  // The other thread tries while this one is inside CbNewRecord, between its insert and commit.
  std::vector<std::string> answered;
  std::function<void()> meanwhile = [&] { answered = refusedOnAnotherThread(); };
  sqlite3* conn = storeConnection();
  ASSERT_EQ(sqlite3_create_function(conn, "meanwhile", 0, SQLITE_UTF8, &meanwhile,
                                    callDuringStatement, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_TRUE(execSql(conn,
                      "CREATE TEMP TRIGGER meanwhile AFTER INSERT ON cb_records "
                      "BEGIN SELECT meanwhile(); END"));
  auto mine = body('m');
  uint32_t id = 0;
  ASSERT_EQ(CbNewRecord(kRoundDb, mine.data(), kBody, &id, 1), 1);
  EXPECT_EQ(answered, std::vector<std::string>{});
  ASSERT_TRUE(execSql(conn, "DROP TRIGGER temp.meanwhile"));
  EXPECT_EQ(CbRecordIds(kRoundDb), std::vector<uint32_t>{id});
  EXPECT_EQ(CbRecordIds(kPlayerDb), std::vector<uint32_t>{kOwnerId});
  EXPECT_EQ(counter(), id + 1);
}

// Handed on while nothing is under way: the other thread's calls land, and this one's work on.
TEST_F(StoreThreadTest, AnotherThreadUsesTheStoreOnceItIsFree) {
  auto mine = body('m');
  uint32_t first = 0;
  ASSERT_EQ(CbNewRecord(kRoundDb, mine.data(), kBody, &first, 1), 1);
  uint32_t position = 0, key = 0;
  ASSERT_EQ(CbFirstRecord(kRoundDb, nullptr, 0, &key, &position), 1);

  uint32_t theirs = 0;
  auto b = body('o');
  std::optional<std::vector<uint8_t>> read;
  std::thread([&] {
    if (CbBeginBatch() == 1 && CbNewRecord(kRoundDb, b.data(), kBody, &theirs, 1) == 1 &&
        CbCommitBatch() == 1) {
      read = CbReadRecordCopy(kRoundDb, first);
    }
  }).join();
  ASSERT_NE(theirs, 0u);
  EXPECT_EQ(read, mine);
  // The enumeration this thread began goes on where it was, and sees the new record.
  ASSERT_EQ(CbNextRecord(kRoundDb, nullptr, 0, &key), 1);
  EXPECT_EQ(key, theirs);
  EXPECT_EQ(*CbReadRecordCopy(kRoundDb, theirs), b);
  EXPECT_EQ(CbNextRecord(kRoundDb, nullptr, 0, &key), 0);
  EXPECT_EQ(counter(), theirs + 1);
}

}  // namespace
}  // namespace cb
