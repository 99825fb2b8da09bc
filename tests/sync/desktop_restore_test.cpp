// A restore that goes wrong on the handheld's side: the desktop reads every kind back before it
// says the restore is complete, and when it fails it says what the handheld's store now holds.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_store.h"
#include "sync/desktop_fixture.h"

namespace cb::test {
namespace {

class DesktopRestoreTest : public DesktopTest {
 protected:
  void SetUp() override {
    fillSampleStore(handheld);
    RunResult backup = runDesktop("--data " + q(handheld) + " backup " + q(backupFolder), out);
    ASSERT_EQ(backup.status, 0) << backup.output;
    backedUp = fingerprint(handheld);
  }
  RunResult restoreInto(const std::string& store,
                        const std::string& program = std::string(CB_BIN_DIR) + "/caddiebrain") {
    return runDesktop("--data " + q(store) + " restore " + q(backupFolder), out, program);
  }

  std::string backupFolder = work.file("backup");
  std::string backedUp;
};

// The handheld's store refuses GPS records and game sets, as a full disk would: their loss is
// named, with counts, and the restore fails. Once the store takes them, running it again works.
TEST_F(DesktopRestoreTest, RecordsThatDidNotArriveAreNamed) {
  std::string target = work.file("target");
  openStore(target);
  closeStore();
  alterStoreFile(target,
                 "CREATE TRIGGER full_disk BEFORE INSERT ON cb_records WHEN NEW.handle IN "
                 "(SELECT handle FROM cb_databases WHERE name IN "
                 "('Caddiebrain GPS V2', 'Caddiebrain Games V2')) "
                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");

  RunResult restore = restoreInto(target);
  EXPECT_EQ(restore.status, 1) << restore.output;
  for (const char* says :
       {"the handheld did not store the whole backup: GPS records 0 of 1, game sets 0 of 1;",
        "the restore did not complete and the handheld keeps its old store as it was: run the "
        "restore again"}) {
    EXPECT_NE(restore.output.find(says), std::string::npos) << says << "\n" << restore.output;
  }
  EXPECT_EQ(restore.output.find("restore complete"), std::string::npos) << restore.output;

  alterStoreFile(target, "DROP TRIGGER full_disk");
  RunResult again = restoreInto(target);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(fingerprint(target), backedUp);
}

// Where the exchange broke decides what the desktop can say of the handheld's store. A stand-in
// handheld breaks it at each point; the real one refuses to empty its store.
TEST_F(DesktopRestoreTest, AFailureSaysWhatTheHandheldHolds) {
  const struct {
    const char* name;
    std::string handheld;  // after it read the first command
    std::string says;
  } cases[] = {
      {"the empty refused", "printf '\\x00\\x00\\x00\\x00' >&3; cat <&3 >/dev/null",
       "restore failed: the handheld could not empty its store; its records are unchanged"},
      {"the link lost before the reply", "exit 0",
       "the handheld did not say whether it emptied its store, so the state of its store is "
       "not known: run the restore again"},
      {"the link lost after the empty",
       "printf '\\x01\\x00\\x00\\x00' >&3; head -c 4 <&3 >/dev/null; exit 0",
       "the restore did not complete and the handheld keeps its old store as it was: run the "
       "restore again"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string fake = work.file("handheld-" + std::to_string(++n));
    writeFakeHandheld(fake, "head -c 4 <&3 > \"$0.command\"\n" + c.handheld);
    RunResult restore = restoreInto(work.file("unused"), fake);
    EXPECT_EQ(restore.status, 1) << restore.output;
    EXPECT_EQ(readFile(fake + ".command"), std::string("\x09\0\0\0", 4));  // empty the store
    EXPECT_NE(restore.output.find(c.says), std::string::npos) << restore.output;
  }

  // The real handheld, its store unable to delete anything: what the desktop says is so.
  alterStoreFile(handheld,
                 "CREATE TRIGGER stuck BEFORE DELETE ON cb_records "
                 "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  RunResult refused = restoreInto(handheld);
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_NE(refused.output.find(cases[0].says), std::string::npos) << refused.output;
  EXPECT_EQ(fingerprint(handheld), backedUp);
}

}  // namespace
}  // namespace cb::test
