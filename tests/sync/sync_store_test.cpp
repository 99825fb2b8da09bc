// What the handheld side of the sync promises about the store when things go wrong: a failed
// write is never reported as stored, emptying the store is one step, a restore cut off leaves
// the old store, and a desktop that stops talking is given up. Failures are injected with
// triggers on the store's own connection, or made real on a small tmpfs that fills up.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/locale.h"
#include "store/store.h"
#include "support/temp_store.h"
#include "sync/handheld_peer.h"
#include "sync/small_disk.h"

namespace cb::test {
namespace {

namespace fs = std::filesystem;

constexpr char16_t kIncomplete[] = u"Caddiebrain sync did not complete successfully.";
constexpr char16_t kNotReplaced[] =
    u"The store was not replaced: it is as it was before the desktop emptied it, and the records "
    u"sent after that were not stored.";

// A round the desktop sends: its id and a body that tells it apart.
Bytes roundBytes(uint32_t id, uint8_t fill) { return record(id, kSyncRoundSize, fill); }

// Stores count rounds with ids from first on, each filled with fill; their bodies by id.
std::map<uint32_t, Bytes> storeRounds(uint32_t first, int count, uint8_t fill) {
  std::map<uint32_t, Bytes> kept;
  CbBeginBatch();
  for (int i = 0; i < count; ++i) {
    uint32_t id = first + static_cast<uint32_t>(i);
    Bytes b = roundBytes(id, fill);
    EXPECT_EQ(CbNewRecord(kRoundDb, b.data(), kSyncRoundSize, &id, 0), 1);
    kept[id] = b;
  }
  EXPECT_EQ(CbCommitBatch(), 1);
  return kept;
}

// The rounds the store holds now, by id.
std::map<uint32_t, Bytes> storedRounds() {
  std::map<uint32_t, Bytes> now;
  for (uint32_t id : CbRecordIds(kRoundDb)) now[id] = *CbReadRecordCopy(kRoundDb, id);
  return now;
}

std::string integrity() {
  Statement q(storeConnection(), "PRAGMA integrity_check");
  return q.step() == SQLITE_ROW ? q.columnText(0) : "no answer";
}

uint32_t counter() {
  uint32_t value = 0;
  CbReadUniqueId(&value);
  return value;
}

// The first note that speaks of records not stored, in UTF-8; empty when none did.
std::string unstoredNote(RecordingAsk& user) {
  for (const std::u16string& text : user.texts()) {
    if (text.find(u"were not stored") != std::u16string::npos) return wideToUtf8(text);
  }
  return {};
}

class SyncStoreTest : public TempStoreTest {};

// The new store cannot be set up (its owner cannot be written): the old one stays, whole, and
// the reply says nothing changed. With nothing in the way, the reply 1 means a new empty store.
TEST_F(SyncStoreTest, EmptyingTheStoreIsOneStep) {
  const std::map<uint32_t, Bytes> old = storeRounds(20000, 3, 'o');
  ASSERT_TRUE(execSql(storeConnection(),
                      "CREATE TEMP TRIGGER no_owner BEFORE INSERT ON cb_records WHEN NEW.key = 1 "
                      "BEGIN SELECT RAISE(FAIL, 'disk full'); END"));
  {
    Handheld h;
    h.u32(kSendDeleteDb);
    EXPECT_EQ(h.readU32(), 0u);
    h.u32(kSendAllRounds);
    for (const auto& [id, body] : old) EXPECT_EQ(h.read(kSyncRoundSize), body) << id;
    EXPECT_EQ(h.read(kSyncRoundSize), Bytes(kSyncRoundSize, 0));
    EXPECT_EQ(h.done(), 1);
  }
  ASSERT_TRUE(execSql(storeConnection(), "DROP TRIGGER temp.no_owner"));
  reopen();
  EXPECT_EQ(storedRounds(), old);

  {
    Handheld h;
    h.u32(kSendDeleteDb);
    EXPECT_EQ(h.readU32(), 1u);
    EXPECT_EQ(h.done(), 1);
  }
  reopen();
  EXPECT_TRUE(storedRounds().empty());
  EXPECT_EQ(CbRecordIds(kPlayerDb), std::vector<uint32_t>{kOwnerId});
  EXPECT_EQ(counter(), kFirstUniqueId);
}

// A restore cut off after the store was emptied (the desktop gone, or the link dropped mid
// record) puts nothing of it on disk: the old store is there, whole.
TEST_F(SyncStoreTest, ARestoreCutOffLeavesTheOldStore) {
  const std::map<uint32_t, Bytes> old = storeRounds(20000, 4, 'o');
  Handheld h;
  h.u32(kSendDeleteDb);
  ASSERT_EQ(h.readU32(), 1u);
  h.u32(kSendDeletePlayers);
  EXPECT_EQ(h.readU32(), 1u);
  for (uint32_t id = 30000; id < 30003; ++id) h.u32(kRecvOneRound).bytes(roundBytes(id, 'n'));
  h.u32(kRecvHighestId).u32(40000);
  h.u32(kSendAllRounds);  // the exchange itself sees the new store
  for (uint32_t id = 30000; id < 30003; ++id)
    EXPECT_EQ(h.read(kSyncRoundSize), roundBytes(id, 'n'));
  EXPECT_EQ(h.read(kSyncRoundSize), Bytes(kSyncRoundSize, 0));
  Bytes half = roundBytes(30003, 'n');
  half.resize(700);
  h.u32(kRecvOneRound).bytes(half);
  EXPECT_EQ(h.finish(), 0);
  EXPECT_TRUE(h.user.saw(kIncomplete));
  EXPECT_TRUE(h.user.saw(kNotReplaced));

  reopen();
  EXPECT_EQ(storedRounds(), old);
  EXPECT_EQ(CbRecordIds(kPlayerDb), std::vector<uint32_t>{kOwnerId});
  EXPECT_EQ(counter(), kFirstUniqueId);
  EXPECT_EQ(integrity(), "ok");
}

// Records that cannot be written are counted, never claimed: DONE is still answered (the
// protocol has no other reply), but the exchange fails and says how many were lost.
TEST_F(SyncStoreTest, RecordsThatCannotBeWrittenAreReported) {
  ASSERT_TRUE(execSql(storeConnection(),
                      "CREATE TEMP TRIGGER full_disk BEFORE INSERT ON cb_records "
                      "WHEN NEW.key >= 30000 BEGIN SELECT RAISE(FAIL, 'disk full'); END"));
  Handheld h;
  for (uint32_t id : {20000u, 30000u, 20001u, 30001u, 20002u}) {
    h.u32(kRecvOneRound).bytes(roundBytes(id, 'r'));
  }
  EXPECT_EQ(h.done(), 0);
  EXPECT_EQ(unstoredNote(h.user),
            "2 of the 5 records received from the desktop were not stored; 2 could not be "
            "written (is the disk full?).");
  EXPECT_EQ(CbRecordIds(kRoundDb), (std::vector<uint32_t>{20000, 20001, 20002}));
  ASSERT_TRUE(execSql(storeConnection(), "DROP TRIGGER temp.full_disk"));
}

// An id the 16-bit key cannot hold (or 0) is refused whole: stored under its low 16 bits, 65537
// would have become a second owner.
TEST_F(SyncStoreTest, RecordsWithIdsOutsideTheKeyAreRefused) {
  Bytes owner = *CbReadRecordCopy(kPlayerDb, kOwnerId);
  Bytes game = record(65536 + 9000, 6 + 64, 'g');
  Handheld h;
  h.u32(kRecvOnePlayer).bytes(record(65536 + kOwnerId, kSyncPlayerSize, 'p'));
  h.u32(kRecvOneCourse).bytes(record(0, kSyncCourseSize, 'c'));
  h.u32(kRecvOneGps).bytes(record(0xFFFFFFFF, kSyncGpsSize, 'g'));
  h.u32(kRecvOneNote).u32(70000).u32(3).bytes({'a', 'b', 0});
  h.u32(kRecvOneGame).u32(static_cast<uint32_t>(game.size())).bytes(game);
  h.u32(kRecvOneMoreShots).bytes(record(65535, kSyncMoreShotsSize, 's'));  // the largest that fits
  EXPECT_EQ(h.done(), 0);
  EXPECT_EQ(unstoredNote(h.user),
            "5 of the 6 records received from the desktop were not stored; 5 had an id outside 1 "
            "to 65535.");
  EXPECT_EQ(CbRecordIds(kPlayerDb), std::vector<uint32_t>{kOwnerId});
  EXPECT_EQ(*CbReadRecordCopy(kPlayerDb, kOwnerId), owner);
  for (int db : {kCourseDb, kGpsDb, kNoteDb, kGameDb}) EXPECT_EQ(CbRecordCount(db), 0u) << db;
  EXPECT_EQ(CbRecordIds(kMoreShotsDb), std::vector<uint32_t>{65535});
}

// A desktop that asks for every round and then stops reading: the handheld's send stalls once,
// the silence runs out, and nothing more is tried or waited for.
TEST_F(SyncStoreTest, ADesktopThatStopsReadingIsGivenUpOnce) {
  storeRounds(20000, 300, 'r');  // about 550 KB: far more than the small buffers hold
  Handheld h(200, true, 0, 4096);
  h.u32(kSendAllRounds);
  EXPECT_EQ(h.result(), 0);
  int failedSends = 0;
  for (const std::u16string& text : h.user.texts()) failedSends += text == u"SEND nBytes=-1";
  EXPECT_EQ(failedSends, 1);
  EXPECT_TRUE(h.user.saw(kIncomplete));
}

// The disk fills up during a restore. Whatever space is left, the store afterwards opens, is
// sound, and is either the old one whole (and the desktop was told so) or the new empty one.
TEST(SyncFullDiskTest, EmptyingAFullStoreKeepsTheOldOneOrMakesTheNew) {
  TempDir scratch;
  const std::string templateFile = scratch.file("template.db");
  auto run = onSmallDisk(4 << 20, [&](const std::string& disk, Findings& found) {
    const std::string data = disk + "/data";
    setDataFolder(data);
    int created = 0;
    if (!found.check(CbOpenGolfDatabases(&created) == 1, "no store on the small disk")) return;
    const std::map<uint32_t, Bytes> old = storeRounds(20000, 300, 'o');
    CbCloseGolfDatabases();
    found.check(closeStoreConnection(), "the store was not merged into its file");
    fs::copy_file(data + "/caddiebrain.db", templateFile);

    bool sawOld = false, sawNew = false;
    for (uint64_t leave = 0; leave <= (1u << 20); leave += 64 << 10) {
      const std::string at = " with " + std::to_string(leave >> 10) + " KB left";
      fs::remove_all(data);
      fs::create_directory(data);
      fs::copy_file(templateFile, data + "/caddiebrain.db");
      setDataFolder(data);
      if (!found.check(CbOpenGolfDatabases(&created) == 1, "the store did not open" + at)) break;
      found.check(fillDisk(disk, leave), "cannot fill the disk" + at);
      uint32_t reply = 0;
      int result = -1;
      bool toldNotReplaced = false;
      {
        Handheld h;
        h.u32(kSendDeleteDb);
        reply = h.readU32();
        h.u32(kSyncDone);
        found.check(h.readU32() == kSyncDone, "no answer to DONE" + at);
        result = h.result();
        toldNotReplaced = h.user.saw(kNotReplaced);
      }
      emptyDisk(disk);
      CbCloseGolfDatabases();
      closeStoreConnection();
      if (!found.check(CbOpenGolfDatabases(&created) == 1, "the store does not open" + at)) break;
      found.check(integrity() == "ok", "the store is damaged" + at);
      found.check(reply == 0 || reply == 1, "reply " + std::to_string(reply) + at);
      if (reply == 1 && result == 1) {
        sawNew = true;
        found.check(
            storedRounds().empty() && CbRecordCount(kPlayerDb) == 1 && counter() == kFirstUniqueId,
            "the store was reported new but is not" + at);
      } else {
        sawOld = true;
        found.check(storedRounds() == old, "the old store was lost" + at);
        found.check(reply == 0 || toldNotReplaced, "nobody was told the store stayed" + at);
      }
      CbCloseGolfDatabases();
      closeStoreConnection();
    }
    found.check(sawOld && sawNew, "the disk sizes did not reach both outcomes");
  });
  if (!run) GTEST_SKIP() << "no tmpfs can be mounted here; the injected failure covers it";
  EXPECT_EQ(*run, "");
}

// Rounds streamed onto a disk that fills up, in groups that are committed one by one: the count
// the handheld reports as not stored is exactly what is missing afterwards, and what is there is
// whole.
TEST(SyncFullDiskTest, RecordsLostToAFullDiskAreCountedExactly) {
  auto run = onSmallDisk(2 << 20, [&](const std::string& disk, Findings& found) {
    setDataFolder(disk + "/data");
    int created = 0;
    if (!found.check(CbOpenGolfDatabases(&created) == 1, "no store on the small disk")) return;
    found.check(fillDisk(disk, 256 << 10), "cannot fill the disk");
    constexpr uint32_t kSent = 300;
    std::string note;
    int result = -1;
    {
      Handheld h;
      for (uint32_t i = 0; i < kSent; ++i) {
        h.u32(kRecvOneRound).bytes(roundBytes(20000 + i, 'f'));
        if (i % 20 == 19) {  // a request between groups: what came before is committed first
          h.u32(kSendDbId);
          h.read(kSyncDbIdSize);
        }
      }
      result = h.done();
      note = unstoredNote(h.user);
    }
    emptyDisk(disk);
    CbCloseGolfDatabases();
    closeStoreConnection();
    found.check(result == 0, "the exchange claimed success");
    unsigned lost = 0, received = 0;
    found.check(std::sscanf(note.c_str(), "%u of the %u", &lost, &received) == 2,
                "no count of the records not stored: '" + note + "'");
    found.check(received == kSent && lost > 0 && lost < kSent, "the note miscounts: " + note);
    if (!found.check(CbOpenGolfDatabases(&created) == 1, "the store does not open")) return;
    found.check(integrity() == "ok", "the store is damaged");
    std::map<uint32_t, Bytes> kept = storedRounds();
    found.check(kept.size() == kSent - lost,
                std::to_string(kept.size()) + " rounds are stored, the note says " + note);
    for (const auto& [id, body] : kept) {
      found.check(body == roundBytes(id, 'f'), "round " + std::to_string(id) + " is not whole");
    }
    CbCloseGolfDatabases();
    closeStoreConnection();
  });
  if (!run) GTEST_SKIP() << "no tmpfs can be mounted here; the injected failure covers it";
  EXPECT_EQ(*run, "");
}

}  // namespace
}  // namespace cb::test
