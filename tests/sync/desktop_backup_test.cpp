// The desktop companion against the handheld program, end to end over loopback: back a store
// up, restore it into an empty one, back that up again and compare every byte; and a store that
// could not be restored is not backed up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/database.h"
#include "records/note_record.h"
#include "records/player_record.h"
#include "store/store.h"
#include "support/temp_store.h"
#include "sync/desktop_fixture.h"
#include "sync/sample_records.h"

namespace cb::test {
namespace {

// Runs the desktop with the real program as the handheld.
RunResult desktop(const std::string& arguments, const std::string& outputFile) {
  return runDesktop(arguments, outputFile);
}

class DesktopBackupTest : public DesktopTest {
 protected:
  std::string empty = work.file("empty");
};

TEST_F(DesktopBackupTest, BackupRestoreBackupGivesTheSameBytes) {
  fs::create_directories(handheld);
  fs::create_directories(empty);
  openStore(handheld);
  uint32_t amy = addSamplePlayer("Amy Alder", "AMY", true);
  uint32_t bob = addSamplePlayer("Bob Birch", "BOB", false);
  uint32_t links = addSampleCourse("Links", 1, true, true);
  uint32_t park = addSampleCourse("Park", 2, false, false);
  uint32_t r1 = addSampleRound(links, {{0, kOwnerId}, {1, amy}, {3, bob}}, 2, true, true, 1);
  addSampleRound(park, {{0, kOwnerId}}, 0, false, false, 2);
  // A round naming a shot record and a game set that are gone: left out, not a failure.
  RoundRecord broken{};
  loadRound(r1, broken);
  broken.slots[4].moreShotsId = 9999;
  broken.gameSetId = 9998;
  uint32_t brokenId = 0;
  CbNewRecord(kRoundDb, &broken, sizeof broken, &brokenId, 1);
  closeStore();

  std::string first = work.file("first"), second = work.file("second");
  RunResult backup = desktop("--data " + q(handheld) + " backup " + q(first), out);
  ASSERT_EQ(backup.status, 0) << backup.output;
  for (const char* line : {"players: 3", "courses: 2", "rounds: 3", "gps records: 1",
                           "game sets: 1", "shot records: 3", "notes: 4"}) {
    EXPECT_NE(backup.output.find(line), std::string::npos) << line << "\n" << backup.output;
  }
  std::string index = readFile(first + "/index.txt");
  EXPECT_EQ(index.rfind("caddiebrain-backup 1\n", 0), 0u);
  EXPECT_NE(index.find("player " + std::to_string(amy) + " card \"AMY\" name \"Amy Alder\""),
            std::string::npos);

  // The store got an identity, and the backup holds it.
  openStore(handheld);
  uint8_t dbId[8] = {};
  CbReadDatabaseId(dbId);
  EXPECT_NE(std::string(dbId, dbId + 8), std::string(8, '\0'));
  closeStore();

  RunResult restore = desktop("--data " + q(empty) + " restore " + q(first), out);
  ASSERT_EQ(restore.status, 0) << restore.output;
  EXPECT_NE(restore.output.find("checked: every record is on the handheld"), std::string::npos)
      << restore.output;
  RunResult again = desktop("--data " + q(empty) + " backup " + q(second), out);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(folderContents(first), folderContents(second));

  openStore(empty);
  uint32_t next = 0;
  CbReadUniqueId(&next);
  EXPECT_GT(next, brokenId);
  uint8_t restoredId[8] = {};
  CbReadDatabaseId(restoredId);
  EXPECT_EQ(std::string(restoredId, restoredId + 8), std::string(dbId, dbId + 8));
  closeStore();

  // A second backup into the same folder replaces it whole.
  RunResult replace = desktop("--data " + q(empty) + " backup " + q(second), out);
  ASSERT_EQ(replace.status, 0) << replace.output;
  EXPECT_EQ(folderContents(first), folderContents(second));
}

// A note longer than the sync carries, left by an older store, is named and left out; the rest
// of the store is backed up all the same.
TEST_F(DesktopBackupTest, AnOversizedNoteIsNamedAndLeftOutOfAWholeBackup) {
  fs::create_directories(handheld);
  openStore(handheld);
  addSamplePlayer("Amy Alder", "AMY", true);
  const uint32_t bob = addSamplePlayer("Bob Birch", "BOB", false);
  const uint32_t huge = addNote(std::string(1536 * 1024, 'x'));
  PlayerRecord p{};
  ASSERT_EQ(loadPlayer(bob, p), 1);
  p.noteId = huge;
  ASSERT_EQ(updatePlayer(p), WriteResult::saved);
  addSampleCourse("Links", 1, true, true);
  closeStore();

  const std::string folder = work.file("backup");
  RunResult backup = desktop("--data " + q(handheld) + " backup " + q(folder), out);
  ASSERT_EQ(backup.status, 0) << backup.output;
  EXPECT_NE(backup.output.find("left out of the backup: note " + std::to_string(huge) + " (" +
                               std::to_string(1536 * 1024) + " characters"),
            std::string::npos)
      << backup.output;
  for (const char* line : {"players: 3", "courses: 1"})
    EXPECT_NE(backup.output.find(line), std::string::npos) << line << "\n" << backup.output;
}

TEST_F(DesktopBackupTest, FailuresLeaveNothingHalfDone) {
  fs::create_directories(handheld);
  openStore(handheld);
  addSampleCourse("Links", 1, true, true);
  closeStore();
  std::string backup = work.file("backup");

  // A handheld that never connects: a message, a non-zero status, no folder.
  std::string command = std::string("'") + CB_BIN_DIR +
                        "/caddiebrain-desktop' --handheld /bin/false --port 0 backup " + q(backup) +
                        " > " + q(out) + " 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(readFile(out).find("backup failed: the handheld program ended"), std::string::npos)
      << readFile(out);
  EXPECT_FALSE(fs::exists(backup));
  EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), 2);

  // A folder that is not a backup is not overwritten.
  fs::create_directories(backup);
  writeFile(backup + "/thesis.txt", "mine");
  RunResult refused = desktop("--data " + q(handheld) + " backup " + q(backup), out);
  EXPECT_NE(refused.status, 0);
  EXPECT_EQ(readFile(backup + "/thesis.txt"), "mine");

  // A damaged backup is refused before the handheld's store is touched.
  std::string good = work.file("good");
  ASSERT_EQ(desktop("--data " + q(handheld) + " backup " + q(good), out).status, 0);
  std::string courses = readFile(good + "/courses.bin");
  writeFile(good + "/courses.bin", courses.substr(0, courses.size() - 1));
  RunResult damaged = desktop("--data " + q(handheld) + " restore " + q(good), out);
  EXPECT_NE(damaged.status, 0);
  EXPECT_NE(damaged.output.find("courses.bin"), std::string::npos) << damaged.output;
  openStore(handheld);
  EXPECT_EQ(CbRecordCount(kCourseDb), 1u);
}

// Stores that an older program or a peer left with records no restore could put back: the
// backup fails and writes nothing, rather than a folder that restore would then refuse.
TEST_F(DesktopBackupTest, AStoreThatCouldNotBeRestoredIsNotBackedUp) {
  using Bytes = std::vector<uint8_t>;
  auto withId = [](Bytes body, uint32_t id) {
    writeLe32(body.data(), id);
    return body;
  };
  const struct {
    const char* name;
    // Damages the open store; returns what the failure must say.
    std::function<std::string()> damage;
  } cases[] = {
      {"a round kept under the low bits of its id",
       [&] {
         uint32_t round = CbRecordIds(kRoundDb).front();
         storeRaw(kRoundDb, round, withId(*CbReadRecordCopy(kRoundDb, round), round + 65536), true);
         return "a round has the id " + std::to_string(round + 65536);
       }},
      {"a GPS record kept under the low bits of its id",
       [&] {
         uint32_t gps = CbRecordIds(kGpsDb).front();
         storeRaw(kGpsDb, gps, withId(*CbReadRecordCopy(kGpsDb, gps), gps + 65536), true);
         return "asked for record " + std::to_string(gps) +
                ", the handheld sent one that carries the id " + std::to_string(gps + 65536);
       }},
      {"a note sharing its course's id",
       [&] {
         uint32_t id = CbRecordIds(kCourseDb).front();
         CourseRecord course{};
         CbReadRecord(kCourseDb, &course, sizeof course, id);
         course.courseNoteId = id;
         CbUpdateRecord(kCourseDb, &course, sizeof course, id);
         std::string note = noteBytes(id, "Same id as its course");
         storeRaw(kNoteDb, id, Bytes(note.begin(), note.end()), false);
         return "the id " + std::to_string(id) + " belongs to two records: a course and a note";
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    std::string store = work.file("store-" + std::to_string(n));
    fillSampleStore(store);
    openStore(store);
    std::string expected = c.damage();
    closeStore();
    std::string folder = work.file("backup-" + std::to_string(n));
    RunResult backup = desktop("--data " + q(store) + " backup " + q(folder), out);
    EXPECT_NE(backup.status, 0) << backup.output;
    EXPECT_NE(backup.output.find(expected), std::string::npos) << backup.output;
    EXPECT_EQ(backup.output.find("backup complete"), std::string::npos) << backup.output;
    EXPECT_FALSE(fs::exists(folder));
  }
}

}  // namespace
}  // namespace cb::test
