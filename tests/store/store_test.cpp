/*
 * Runs the store's record calls against real database files in temporary folders, checking return
 * values, stored bytes and the unique-id counter. StoreTest cases get a freshly created, open
 * store from their fixture. The StoreFileTest and StoreProcessTest cases choose the data folder
 * themselves, so they also have to close the connection before their TempDir removes it. The
 * process cases close everything before forking, so each child opens a connection of its own and
 * reports what it stored through a pipe.
 */
#include "store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "platform/database.h"
#include "platform/locale.h"
#include "store/owner.h"
#include "store/settings.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::TempDir;
using test::TempStoreTest;

// Reads the counter without spending an id: the value is the id the next fresh record will get, so
// it reads 10003 once 10002 has been handed out.
uint32_t counter() {
  uint32_t value = 0;
  EXPECT_EQ(CbReadUniqueId(&value), 1);
  return value;
}

std::vector<uint8_t> body(size_t size, uint8_t fill) { return std::vector<uint8_t>(size, fill); }

// The final 1 asks the store to choose the id. The body is taken by non-const reference because
// the store writes that id into its first four bytes. If the add fails, the test records a failure
// but goes on.
uint32_t addFresh(int db, std::vector<uint8_t>& b) {
  uint32_t id = 0;
  EXPECT_EQ(CbNewRecord(db, b.data(), static_cast<uint32_t>(b.size()), &id, 1), 1);
  return id;
}

using StoreTest = TempStoreTest;

TEST_F(StoreTest, FirstStartMakesOwnerAndCounters) {
  for (int db = 0; db < kStoreCount; ++db) EXPECT_EQ(CbRecordCount(db), db == kPlayerDb ? 1u : 0u);
  uint8_t owner[kOwnerRecordSize] = {};
  ASSERT_EQ(CbReadRecord(kPlayerDb, owner, sizeof owner, kOwnerId), 1);
  EXPECT_EQ(owner[0], 1);
  EXPECT_EQ(owner[35], 1);  // kept in the list
  EXPECT_NE(owner[24], 0);  // a card name
  EXPECT_EQ(counter(), kFirstUniqueId);
  uint8_t identity[8];
  // Filled with a pattern first, so the zeros checked below must have been written by the call.
  std::memset(identity, 0xAA, sizeof identity);
  ASSERT_EQ(CbReadDatabaseId(identity), 1);
  EXPECT_TRUE(std::all_of(identity, identity + 8, [](uint8_t b) { return b == 0; }));

  auto round = body(1820, 7);
  EXPECT_EQ(addFresh(kRoundDb, round), 10002u);
  EXPECT_EQ(counter(), 10003u);
  uint32_t stored = 0;
  std::memcpy(&stored, round.data(), 4);
  EXPECT_EQ(stored, 10002u);  // the id is written into the body
}

TEST_F(StoreTest, SecondStartChangesNothing) {
  auto course = body(652, 1);
  addFresh(kCourseDb, course);
  const uint8_t identity[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(CbWriteDatabaseId(identity), 1);
  // The connection is closed too, so the second open has to find everything in the file.
  CbCloseGolfDatabases();
  closeStoreConnection();
  // Neither 0 nor 1, so the 0 expected below proves that the open call set the flag.
  int created = 7;
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  EXPECT_EQ(created, 0);
  // The course took 10002. A start that reset the counter would hand that id out a second time.
  EXPECT_EQ(counter(), 10003u);
  EXPECT_EQ(CbRecordCount(kPlayerDb), 1u);
  EXPECT_EQ(CbRecordCount(kCourseDb), 1u);
  uint8_t read[8] = {};
  ASSERT_EQ(CbReadDatabaseId(read), 1);
  EXPECT_EQ(std::memcmp(read, identity, 8), 0);
}

TEST_F(StoreTest, GivenIdIsKeptAndCounterUntouched) {
  auto player = body(46, 3);
  uint32_t id = 4242;
  // With a final 0 the store uses the id passed in and leaves the counter alone, so ids given by
  // callers and fresh ids are independent.
  ASSERT_EQ(CbNewRecord(kPlayerDb, player.data(), 46, &id, 0), 1);
  EXPECT_EQ(id, 4242u);
  EXPECT_EQ(counter(), kFirstUniqueId);
  auto read = body(46, 0);
  ASSERT_EQ(CbReadRecord(kPlayerDb, read.data(), 46, 4242), 1);
  EXPECT_EQ(read, player);
}

TEST_F(StoreTest, IdsAbove65535AreNeverStoredNorHandedOut) {
  // A key holds 16 bits: 65536 + 1 would land on the owner's id. Id 0 means no record.
  for (uint32_t given : {65536u, 65536u + kOwnerId, 0u}) {
    auto player = body(46, 9);
    uint32_t id = given;
    EXPECT_EQ(CbNewRecord(kPlayerDb, player.data(), 46, &id, 0), 0) << given;
    EXPECT_EQ(id, given);
  }
  // All three refusals left nothing behind; only the owner made at first start is listed.
  EXPECT_EQ(CbRecordIds(kPlayerDb), std::vector<uint32_t>{kOwnerId});
  auto read = body(20, 0);
  EXPECT_EQ(CbReadRecord(kNoteDb, read.data(), 20, 65536), 0);
  EXPECT_FALSE(CbFindRecord(kNoteDb, 65536));

  // Puts the counter on the last id that fits in 16 bits. The next add takes 65535 and moves the
  // counter to 65536, where it stays: later requests fail instead of wrapping round to ids already
  // in use.
  ASSERT_EQ(CbSetUniqueId(65535), 1);
  auto last = body(20, 1);
  EXPECT_EQ(addFresh(kNoteDb, last), 65535u);
  uint32_t none = 0;
  auto more = body(20, 2);
  EXPECT_EQ(CbNewRecord(kNoteDb, more.data(), 20, &none, 1), 0);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(more, body(20, 2));  // the caller's body is untouched
  EXPECT_EQ(CbRecordCount(kNoteDb), 1u);
  EXPECT_EQ(counter(), 65536u);
  EXPECT_EQ(CbNextUniqueID(), 0u);
}

TEST_F(StoreTest, EachDatabaseIsSearchedOnItsOwn) {
  auto round = body(1820, 5);
  uint32_t id = addFresh(kRoundDb, round);
  auto course = body(652, 0);
  // Fresh ids come from one counter for all databases, but a lookup only sees the database it
  // names. The failed read also leaves the caller's buffer as it was.
  EXPECT_EQ(CbReadRecord(kCourseDb, course.data(), 652, id), 0);
  EXPECT_EQ(course, body(652, 0));
  EXPECT_EQ(CbDeleteRecord(kCourseDb, id), 0);
  EXPECT_EQ(CbRecordCount(kRoundDb), 1u);
}

TEST_F(StoreTest, ReadUpdateDeleteAndShortBodies) {
  auto note = body(10, 4);
  uint32_t id = addFresh(kNoteDb, note);
  // Larger than the 10-byte record and filled with 0xEE, so a write past the record's real length
  // would show in the last six bytes.
  auto buffer = body(16, 0xEE);
  ASSERT_EQ(CbReadRecord(kNoteDb, buffer.data(), 16, id), 1);
  EXPECT_TRUE(std::equal(note.begin(), note.end(), buffer.begin()));
  EXPECT_TRUE(std::all_of(buffer.begin() + 10, buffer.end(), [](uint8_t b) { return b == 0xEE; }));

  auto longer = body(30, 6);
  // A stored body starts with its own id, so the replacement carries the same four bytes. Going
  // from 10 to 30 bytes also shows that an update may change a record's length.
  std::memcpy(longer.data(), &id, 4);
  ASSERT_EQ(CbUpdateRecord(kNoteDb, longer.data(), 30, id), 1);
  auto copy = CbReadRecordCopy(kNoteDb, id);
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, longer);

  ASSERT_EQ(CbDeleteRecord(kNoteDb, id), 1);
  // Once the record is gone, a second delete, a read and an update all report failure, and the
  // update does not bring the record back.
  EXPECT_EQ(CbDeleteRecord(kNoteDb, id), 0);
  EXPECT_FALSE(CbReadRecordCopy(kNoteDb, id));
  EXPECT_EQ(CbUpdateRecord(kNoteDb, longer.data(), 30, id), 0);
  EXPECT_EQ(CbRecordCount(kNoteDb), 0u);
}

TEST_F(StoreTest, EnumerationKeepsInsertionOrderAndItsOwnPosition) {
  uint32_t id = 0;
  auto empty = body(8, 0);
  EXPECT_EQ(CbFirstRecord(kAdDb, empty.data(), 8, &id), 0);
  EXPECT_EQ(CbRecordCount(kAdDb), 0u);

  // Deliberately out of numeric order: a walk sorted by id would give 7, 20, 30000, 50000 and fail
  // the comparison below.
  std::vector<uint32_t> given = {30000, 20, 50000, 7};
  for (uint32_t g : given) {
    auto b = body(8, static_cast<uint8_t>(g));
    uint32_t gid = g;
    ASSERT_EQ(CbNewRecord(kAdDb, b.data(), 8, &gid, 0), 1);
  }
  std::vector<uint32_t> seen;
  // The position is handed back to each CbNextRecord call, which continues from it. It is non-zero
  // while there is a current record and 0 after the last one.
  uint32_t position = 0, size = 0;
  for (int more = CbFirstRecord(kAdDb, empty.data(), 8, &id, &position, &size); more;
       more = CbNextRecord(kAdDb, empty.data(), 8, &id, &position, &size)) {
    EXPECT_NE(position, 0u);
    EXPECT_EQ(size, 8u);
    seen.push_back(id);
    auto other = body(8, 0);
    EXPECT_EQ(CbReadRecord(kAdDb, other.data(), 8, 7), 1);  // a lookup does not move it
  }
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(seen, given);
  EXPECT_EQ(CbRecordIds(kAdDb), given);
  EXPECT_EQ(CbRecordCount(kAdDb), 4u);
}

TEST_F(StoreTest, IndexOutsideTheStoreFailsEverything) {
  for (int db : {-1, 8, 100}) {
    auto b = body(16, 1);
    uint32_t id = 5;
    EXPECT_EQ(CbNewRecord(db, b.data(), 16, &id, 0), 0) << db;
    EXPECT_EQ(CbNewRecord(db, b.data(), 16, &id, 1), 0) << db;
    EXPECT_EQ(CbUpdateRecord(db, b.data(), 16, 5), 0);
    EXPECT_EQ(CbReadRecord(db, b.data(), 16, 5), 0);
    EXPECT_FALSE(CbReadRecordCopy(db, 5));
    EXPECT_EQ(CbDeleteRecord(db, 5), 0);
    EXPECT_EQ(CbFirstRecord(db, b.data(), 16, &id), 0);
    EXPECT_EQ(CbNextRecord(db, b.data(), 16, &id), 0);
    EXPECT_EQ(CbRecordCount(db), 0u);
    EXPECT_FALSE(CbFindRecord(db, 5));
    EXPECT_EQ(storeName(db), nullptr);
  }
  EXPECT_EQ(counter(), kFirstUniqueId);  // no id was spent on the failed fresh add
}

TEST_F(StoreTest, DeletingTheStoreThenReopeningStartsAfresh) {
  auto round = body(1820, 1);
  addFresh(kRoundDb, round);
  CbCloseGolfDatabases();
  ASSERT_EQ(CbDeleteGolfDatabase(), 1);
  EXPECT_EQ(CbDeleteGolfDatabase(), 0);  // nothing left to delete
  int created = 0;
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(CbRecordCount(kRoundDb), 0u);
  EXPECT_EQ(CbRecordCount(kPlayerDb), 1u);
  EXPECT_EQ(counter(), kFirstUniqueId);
}

TEST_F(StoreTest, PartlyMissingStoreKeepsCounterAboveSurvivingIds) {
  auto round = body(1820, 1);
  // A given id does not move the counter, which is still at 10002 when the store closes.
  uint32_t id = 30000;
  ASSERT_EQ(CbNewRecord(kRoundDb, round.data(), 1820, &id, 0), 1);
  CbCloseGolfDatabases();
  sqlite3* conn = storeConnection();
  // Records go before the database row, because their handle is looked up through that row.
  ASSERT_TRUE(execSql(conn,
                      "DELETE FROM cb_records WHERE handle IN (SELECT handle FROM cb_databases "
                      "WHERE name = 'Caddiebrain Ads V2'); "
                      "DELETE FROM cb_databases WHERE name = 'Caddiebrain Ads V2'"));
  int created = 0;
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  EXPECT_EQ(created, 1);
  // Making the missing database again lifts the counter to one past the highest surviving id,
  // 30000 + 1. Left at 10002, it would in time reach 30000 and collide with the round.
  EXPECT_EQ(counter(), 30001u);
  EXPECT_EQ(CbRecordCount(kPlayerDb), 1u);  // the owner is not added twice
  EXPECT_EQ(CbRecordCount(kRoundDb), 1u);
}

TEST_F(StoreTest, BatchLandsWholeOrNotAtAll) {
  auto a = body(8, 1), b = body(8, 2);
  ASSERT_EQ(CbBeginBatch(), 1);
  uint32_t first = addFresh(kNoteDb, a);
  addFresh(kNoteDb, b);
  // Aborting takes back the counter along with both records, so the same ids are handed out again
  // later.
  CbAbortBatch();
  EXPECT_EQ(CbRecordCount(kNoteDb), 0u);
  EXPECT_FALSE(CbFindRecord(kNoteDb, first));
  EXPECT_EQ(counter(), kFirstUniqueId);

  // Batches nest: each begin needs its own commit, and the record added after the inner commit
  // still belongs to the outer batch.
  ASSERT_EQ(CbBeginBatch(), 1);
  ASSERT_EQ(CbBeginBatch(), 1);
  addFresh(kNoteDb, a);
  EXPECT_EQ(CbCommitBatch(), 1);
  addFresh(kNoteDb, b);
  EXPECT_EQ(CbCommitBatch(), 1);
  EXPECT_EQ(CbRecordCount(kNoteDb), 2u);
}

TEST(StoreFileTest, DataFolderAndFileAreTheOwnersOnly) {
  TempDir dir;
  // Only the temporary folder exists so far; opening the store has to make all three levels below
  // it.
  std::string folder = dir.file("a/b/caddiebrain");
  setDataFolder(folder);
  int created = 0;
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // The mask drops the file type bits that stat returns along with the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder + "/caddiebrain.db").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  CbCloseGolfDatabases();
  closeStoreConnection();
}

TEST(StoreFileTest, BadFilesAndFoldersFailCleanly) {
  TempDir dir;
  // A file that is not a database: refused, and left exactly as it was.
  std::string junk(5000, 'x');
  std::string folder = dir.file("junk");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  test::writeFile(folder + "/caddiebrain.db", junk);
  setDataFolder(folder);
  int created = 0;
  EXPECT_EQ(CbOpenGolfDatabases(&created), 0);
  EXPECT_EQ(test::readFile(folder + "/caddiebrain.db"), junk);
  uint32_t id = 0;
  auto b = body(8, 0);
  // After a failed open, record calls report failure in the usual way, as the 0 from
  // CbNextUniqueID does below.
  EXPECT_EQ(CbNewRecord(kNoteDb, b.data(), 8, &id, 1), 0);

  // A folder that cannot be made, because a file stands in the way.
  test::writeFile(dir.file("plain"), "x");
  setDataFolder(dir.file("plain/sub"));
  EXPECT_EQ(CbOpenGolfDatabases(&created), 0);
  EXPECT_EQ(CbNextUniqueID(), 0u);
  closeStoreConnection();
}

// Two processes taking fresh ids at once never hand out the same one, and lose nothing.
TEST(StoreProcessTest, TwoWritersNeverShareAnId) {
  TempDir dir;
  setDataFolder(dir.path());
  int created = 0;
  // The store is made before the fork so that the children compete only for ids, not for creating
  // the database. It is closed again because an SQLite connection must not be carried across a
  // fork.
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  CbCloseGolfDatabases();
  closeStoreConnection();

  constexpr int kEach = 150;
  int fds[2][2];
  pid_t pids[2];
  for (int w = 0; w < 2; ++w) {
    ASSERT_EQ(pipe(fds[w]), 0);
    pids[w] = fork();
    ASSERT_GE(pids[w], 0);
    // The child leaves through _exit, never by returning: otherwise its copy of dir would delete
    // the folder the other processes are using. Each exit code names the step that failed.
    if (pids[w] == 0) {
      close(fds[w][0]);
      int c = 0;
      if (CbOpenGolfDatabases(&c) != 1) _exit(2);
      for (int i = 0; i < kEach; ++i) {
        std::vector<uint8_t> b(64, static_cast<uint8_t>(w));
        uint32_t id = 0;
        if (CbNewRecord(kNoteDb, b.data(), 64, &id, 1) != 1) _exit(3);
        if (write(fds[w][1], &id, sizeof id) != sizeof id) _exit(4);
      }
      _exit(0);
    }
    // While the parent held this end, the read loop below would never see the end of the pipe.
    // Closing it before the next fork also keeps the second child from inheriting it.
    close(fds[w][1]);
  }
  std::vector<uint32_t> ids;
  // The pipes are read one after the other. The second writer is not held up meanwhile, since its
  // 150 ids of 4 bytes make only 600 bytes, well within a pipe's usual capacity.
  for (int w = 0; w < 2; ++w) {
    uint32_t id;
    while (read(fds[w][0], &id, sizeof id) == sizeof id) ids.push_back(id);
    close(fds[w][0]);
    int status = 0;
    waitpid(pids[w], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ASSERT_EQ(ids.size(), 2u * kEach);
  // A set drops duplicates, so equal sizes mean that all 300 ids differ.
  EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  EXPECT_EQ(CbRecordCount(kNoteDb), 2u * kEach);
  for (uint32_t id : ids) EXPECT_TRUE(CbFindRecord(kNoteDb, id)) << id;
  CbCloseGolfDatabases();
  closeStoreConnection();
}

// Every record whose call returned 1 survives a writer killed mid-stream, byte for byte.
TEST(StoreProcessTest, KilledWriterLosesNothingItConfirmed) {
  TempDir dir;
  setDataFolder(dir.path());
  int created = 0;
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  CbCloseGolfDatabases();
  closeStoreConnection();

  // Builds a body from n alone, so the parent can work out what the child stored without being
  // sent it. For n = 1, byte 4 is 31 + 4 = 35. Bytes 0 to 3 stay zero because the store puts the
  // id there.
  auto bodyFor = [](uint32_t n) {
    std::vector<uint8_t> b(1820);
    for (size_t i = 4; i < b.size(); ++i) b[i] = static_cast<uint8_t>((n * 31 + i) & 0xFF);
    return b;
  };
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fd[0]);
    int c = 0;
    if (CbOpenGolfDatabases(&c) != 1) _exit(2);
    // Has no end of its own: the child runs until it is killed or a call fails.
    for (uint32_t n = 0;; ++n) {
      auto b = bodyFor(n);
      uint32_t id = 0;
      if (CbNewRecord(kRoundDb, b.data(), 1820, &id, 1) != 1) _exit(3);
      // Rewrite every other one so updates are interrupted too.
      if (n % 2 == 1 && CbUpdateRecord(kRoundDb, b.data(), 1820, id) != 1) _exit(4);
      // Sent only after the store calls returned 1, so each report in the pipe stands for a
      // confirmed record. Eight bytes are few enough for a pipe to take in one piece, so the kill
      // cannot leave half a report.
      uint32_t report[2] = {n, id};
      if (write(fd[1], report, sizeof report) != sizeof report) _exit(5);
    }
  }
  close(fd[1]);
  std::vector<std::pair<uint32_t, uint32_t>> confirmed;
  uint32_t report[2];
  while (confirmed.size() < 200 && read(fd[0], report, sizeof report) == sizeof report) {
    confirmed.emplace_back(report[0], report[1]);
  }
  kill(pid, SIGKILL);
  // Reports written before the kill may still be waiting, and they count as confirmed too. The
  // loop ends because no process holds the writing end any more.
  while (read(fd[0], report, sizeof report) == sizeof report) {
    confirmed.emplace_back(report[0], report[1]);
  }
  close(fd[0]);
  // Waits until the writer is really gone before the store is opened again. Its status is not
  // checked, since death by signal is expected.
  waitpid(pid, nullptr, 0);
  ASSERT_GE(confirmed.size(), 200u);

  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  // Only confirmed records are checked; the store may also hold one whose report was never sent.
  for (auto [n, id] : confirmed) {
    auto expected = bodyFor(n);
    std::memcpy(expected.data(), &id, 4);
    auto stored = CbReadRecordCopy(kRoundDb, id);
    ASSERT_TRUE(stored) << id;
    EXPECT_EQ(*stored, expected) << id;
  }
  CbCloseGolfDatabases();
  closeStoreConnection();
}

}  // namespace
}  // namespace cb
