// "caddiebrain -winsocksync" as a real second process, with the test as the desktop: what it
// leaves in caddiebrain.db, what its exit status and standard error say, and what survives it
// being killed at any point of an exchange.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/database.h"
#include "store/store.h"
#include "support/temp_store.h"
#include "sync/handheld_peer.h"
#include "sync/handheld_process.h"
#include "sync/small_disk.h"
#include "sync/store_copy.h"

namespace cb::test {
namespace {

namespace fs = std::filesystem;

constexpr char kCourses[] = "Caddiebrain Courses V2";
constexpr char kPlayers[] = "Caddiebrain Players V2";
constexpr char kRounds[] = "Caddiebrain Rounds V2";
constexpr char kNotStored[] = "were not stored";

// A store of rounds made by this process in folder, closed again; their bodies by id.
std::map<uint32_t, Bytes> makeStore(const std::string& folder, uint32_t first, int count,
                                    uint8_t fill) {
  setDataFolder(folder);
  int created = 0;
  EXPECT_EQ(CbOpenGolfDatabases(&created), 1);
  std::map<uint32_t, Bytes> rounds;
  CbBeginBatch();
  for (int i = 0; i < count; ++i) {
    uint32_t id = first + static_cast<uint32_t>(i);
    Bytes b = record(id, kSyncRoundSize, fill);
    EXPECT_EQ(CbNewRecord(kRoundDb, b.data(), kSyncRoundSize, &id, 0), 1);
    rounds[id] = b;
  }
  EXPECT_EQ(CbCommitBatch(), 1);
  CbCloseGolfDatabases();
  EXPECT_TRUE(closeStoreConnection());
  return rounds;
}

// The exchange ends with DONE, with a hang-up, or with DONE after a record the store refuses;
// each time the store file by itself holds every record that was taken, and the exit status and
// standard error say how it went.
TEST(WinSockSyncStoreTest, TheStoreFileAloneHoldsWhatTheExchangeStored) {
  const struct {
    const char* name;
    bool refusedRecord;
    bool done;
    int status;
    const char* said;
  } cases[] = {
      {"done", false, true, 0, nullptr},
      {"hung up", false, false, 1, "Caddiebrain sync did not complete successfully."},
      {"refused id", true, true, 3,
       "1 of the 4 records received from the desktop were not stored; 1 had an id outside 1 "
       "to 65535."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    DesktopEnd desktop;
    HandheldProcess handheld(dir.file("data"), desktop.port(), dir.file("err"));
    ASSERT_TRUE(desktop.accept()) << handheld.said();
    const Bytes player = record(500, kSyncPlayerSize, 'p');
    const Bytes course = record(600, kSyncCourseSize, 'c');
    const Bytes round = record(700, kSyncRoundSize, 'r');
    const Bytes big = record(65536 + 700, kSyncRoundSize, 'x');
    const std::pair<uint32_t, const Bytes*> sent[] = {
        {kRecvOnePlayer, &player},
        {kRecvOneCourse, &course},
        {kRecvOneRound, &round},
        {kRecvOneRound, c.refusedRecord ? &big : nullptr}};
    for (const auto& [command, body] : sent) {
      if (body == nullptr) continue;
      desktop.u32(command);
      desktop.bytes(body->data(), body->size());
    }
    if (c.done) {
      desktop.u32(kSyncDone);
      EXPECT_EQ(desktop.readU32(), kSyncDone);
    }
    desktop.hangUp();
    EXPECT_EQ(handheld.finish(), c.status) << handheld.said();
    if (c.said != nullptr) {
      EXPECT_NE(handheld.said().find(c.said), std::string::npos) << handheld.said();
    }

    StoreCopy copy = copyOfStoreFile(dir.file("data/caddiebrain.db"));
    ASSERT_TRUE(copy.opened);
    EXPECT_EQ(copy.integrity, "ok");
    EXPECT_EQ(copy.of(kPlayers).size(), 2u);  // the owner and player 500
    EXPECT_EQ(copy.of(kPlayers).at(500), player);
    EXPECT_EQ(copy.of(kCourses).at(600), course);
    EXPECT_EQ(copy.of(kRounds).size(), 1u);
    EXPECT_EQ(copy.of(kRounds).at(700), round);
    EXPECT_FALSE(fs::exists(dir.file("data/caddiebrain.db-wal")));
  }
}

// Asked to stop in the middle of a restore (the desktop giving up, a logout, Ctrl+C), the handheld
// ends the exchange as if the desktop had hung up: the old store is whole, in its file alone.
TEST(WinSockSyncStoreTest, AskedToStopMidRestoreItLeavesTheOldStoreInItsFile) {
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    TempDir dir;
    const std::map<uint32_t, Bytes> old = makeStore(dir.file("data"), 20000, 20, 'o');
    DesktopEnd desktop;
    HandheldProcess handheld(dir.file("data"), desktop.port(), dir.file("err"));
    ASSERT_TRUE(desktop.accept()) << handheld.said();
    desktop.u32(kSendDeleteDb);
    EXPECT_EQ(desktop.readU32(), 1u);
    for (uint32_t id = 30000; id < 30005; ++id) {
      const Bytes round = record(id, kSyncRoundSize, 'n');
      desktop.u32(kRecvOneRound);
      desktop.bytes(round.data(), round.size());
    }
    desktop.u32(kSendDbId);  // its answer means the rounds before it were taken
    EXPECT_EQ(desktop.read(kSyncDbIdSize).size(), kSyncDbIdSize);
    handheld.signal(number);
    EXPECT_EQ(handheld.finish(), 1);
    EXPECT_NE(handheld.said().find("The store was not replaced"), std::string::npos)
        << handheld.said();
    StoreCopy copy = copyOfStoreFile(dir.file("data/caddiebrain.db"));
    EXPECT_EQ(copy.integrity, "ok");
    EXPECT_EQ(copy.of(kRounds), old);
    EXPECT_FALSE(fs::exists(dir.file("data/caddiebrain.db-wal")));
  }
}

// A desktop that keeps the connection but neither sends nor takes a byte is given up after the
// time-out set in the environment, whether the handheld waits for a request or for room to
// send a reply.
TEST(WinSockSyncStoreTest, TheTimeOutSetInTheEnvironmentEndsASilentExchange) {
  for (bool asksForRounds : {false, true}) {
    SCOPED_TRACE(asksForRounds ? "stops reading" : "says nothing");
    TempDir dir;
    makeStore(dir.file("data"), 20000, asksForRounds ? 600 : 0, 'r');
    DesktopEnd desktop;
    HandheldProcess handheld(dir.file("data"), desktop.port(), dir.file("err"),
                             {{"CADDIEBRAIN_SYNC_TIMEOUT_MS", "300"}});
    ASSERT_TRUE(desktop.accept()) << handheld.said();
    int small = 4096;
    setsockopt(desktop.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    if (asksForRounds) desktop.u32(kSendAllRounds);
    EXPECT_EQ(handheld.finish(), 1) << handheld.said();
    EXPECT_NE(handheld.said().find("Caddiebrain sync did not complete successfully."),
              std::string::npos)
        << handheld.said();
  }
}

// The handheld killed outright at random points of a restore (the store emptied, then the
// backup's records, identity and counter, then DONE) or of a merge (new bodies for the same
// ids): the store opens after it, is sound, and holds the old records or the new ones, each
// whole; a restore is all old or all new.
TEST(WinSockSyncStoreTest, AHandheldKilledMidExchangeLeavesAWholeStore) {
  TempDir dir;
  const std::string data = dir.file("data");
  const std::map<uint32_t, Bytes> old = makeStore(data, 20000, 150, 'o');
  fs::copy_file(data + "/caddiebrain.db", dir.file("old.db"));
  std::map<uint32_t, Bytes> restored, merged;
  for (uint32_t i = 0; i < 150; ++i) {
    restored[30000 + i] = record(30000 + i, kSyncRoundSize, 'n');
    merged[20000 + i] = record(20000 + i, kSyncRoundSize, 'm');
  }

  std::mt19937 random(20240501);  // fixed: a failure is repeated by running the test again
  for (int run = 0; run < 16; ++run) {
    const bool restore = run % 2 == 0;
    const std::map<uint32_t, Bytes>& sent = restore ? restored : merged;
    // Killed before step killAt: 1 empties the store (restore), 2.. send each record, the last
    // sends the counter and DONE. The first two runs get as far as DONE's answer.
    const int steps = static_cast<int>(sent.size()) + 2;
    const int killAt = run < 2 ? steps : static_cast<int>(random() % static_cast<uint32_t>(steps));
    SCOPED_TRACE((restore ? "restore killed at step " : "merge killed at step ") +
                 std::to_string(killAt));
    fs::remove_all(data);
    fs::create_directory(data);
    fs::copy_file(dir.file("old.db"), data + "/caddiebrain.db");

    DesktopEnd desktop;
    HandheldProcess handheld(data, desktop.port(), dir.file("err"));
    ASSERT_TRUE(desktop.accept()) << handheld.said();
    int step = 0;
    bool answeredDone = false;
    if (step++ < killAt && restore) {
      desktop.u32(kSendDeleteDb);
      EXPECT_EQ(desktop.readU32(), 1u);
    }
    for (auto it = sent.begin(); it != sent.end() && step++ < killAt; ++it) {
      desktop.u32(kRecvOneRound);
      desktop.bytes(it->second.data(), it->second.size());
    }
    if (step++ < killAt) {
      desktop.u32(kRecvHighestId);
      desktop.u32(40000);
      desktop.u32(kSyncDone);
      answeredDone = desktop.readU32() == kSyncDone;
      EXPECT_TRUE(answeredDone) << handheld.said();
    }
    handheld.kill9();
    handheld.finish();
    desktop.hangUp();

    setDataFolder(data);
    int created = 0;
    ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
    EXPECT_EQ(created, 0);
    {
      Statement check(storeConnection(), "PRAGMA integrity_check");
      ASSERT_EQ(check.step(), SQLITE_ROW);
      EXPECT_EQ(check.columnText(0), "ok");
    }
    std::map<uint32_t, Bytes> now;
    for (uint32_t id : CbRecordIds(kRoundDb)) now[id] = *CbReadRecordCopy(kRoundDb, id);
    if (restore) {
      EXPECT_TRUE(now == (answeredDone ? restored : old))
          << now.size() << " rounds, the first " << (now.empty() ? 0 : now.begin()->first);
    } else {
      ASSERT_EQ(now.size(), old.size());
      for (const auto& [id, body] : now) {
        EXPECT_TRUE(body == old.at(id) || body == merged.at(id)) << id;
        if (answeredDone) {
          EXPECT_EQ(body, merged.at(id)) << id;
        }
      }
    }
    CbCloseGolfDatabases();
    closeStoreConnection();
  }
}

// On a disk that fills up, the handheld still answers DONE, but its exit status and its message
// say what became of the records: some not stored (a merge), or the whole restore not stored
// and the old store kept.
TEST(WinSockSyncStoreTest, AFullDiskMakesTheExchangeFail) {
  const struct {
    const char* name;
    bool restore;
    int status;
    const char* said;
  } cases[] = {
      {"merge", false, 3, kNotStored},
      {"restore", true, 4, "The store was not replaced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = onSmallDisk(2 << 20, [&c](const std::string& disk, Findings& found) {
      const std::string data = disk + "/data";
      const std::map<uint32_t, Bytes> old = makeStore(data, 20000, 20, 'o');
      found.check(fillDisk(disk, 192 << 10), "cannot fill the disk");
      TempDir outside;
      DesktopEnd desktop;
      HandheldProcess handheld(data, desktop.port(), outside.file("err"));
      if (!found.check(desktop.accept(), "the handheld did not call: " + handheld.said())) return;
      if (c.restore) {
        desktop.u32(kSendDeleteDb);
        found.check(desktop.readU32() == 1, "the store was not emptied");
      }
      for (uint32_t i = 0; i < 300; ++i) {
        const Bytes round = record(30000 + i, kSyncRoundSize, 'f');
        desktop.u32(kRecvOneRound);
        desktop.bytes(round.data(), round.size());
      }
      desktop.u32(kSyncDone);
      found.check(desktop.readU32() == kSyncDone, "no answer to DONE");
      desktop.hangUp();
      const int status = handheld.finish();
      const std::string said = handheld.said();
      found.check(status == c.status, "exit status " + std::to_string(status) + ": " + said);
      found.check(said.find(c.said) != std::string::npos, "not said: " + said);
      emptyDisk(disk);
      StoreCopy copy = copyOfStoreFile(data + "/caddiebrain.db");
      if (c.restore) found.check(copy.of(kRounds) == old, "the old store was not kept");
    });
    if (!run) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(*run, "");
  }
}

}  // namespace
}  // namespace cb::test
