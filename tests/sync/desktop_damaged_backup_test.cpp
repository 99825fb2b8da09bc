// Damaged backup folders against the desktop companion: each is refused with a message naming
// the damage before the handheld is started, so its store stays exactly as it was, and none
// makes the desktop take more memory than the index allows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/byte_order.h"
#include "support/temp_store.h"
#include "sync/desktop_fixture.h"

namespace cb::test {
namespace {

constexpr uintmax_t kFourGigabytes = uintmax_t{1} << 32;

// The u32 at offset of a file, read or replaced.
uint32_t u32At(const std::string& path, size_t offset) {
  std::string bytes = readFile(path);
  return readLe32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}
void setU32At(const std::string& path, size_t offset, uint32_t value) {
  std::string bytes = readFile(path);
  writeLe32(reinterpret_cast<uint8_t*>(bytes.data()) + offset, value);
  writeFile(path, bytes);
}

class DesktopDamagedBackupTest : public DesktopTest {
 protected:
  void SetUp() override {
    fillSampleStore(handheld);
    RunResult backup = runDesktop("--data " + q(handheld) + " backup " + q(good), out);
    ASSERT_EQ(backup.status, 0) << backup.output;
    before = fingerprint(handheld);
  }
  // A copy of the good backup to damage.
  std::string copyOfGood(const std::string& name) {
    std::string folder = work.file(name);
    fs::copy(good, folder);
    return folder;
  }

  std::string good = work.file("good");
  std::string before;
};

TEST_F(DesktopDamagedBackupTest, IsRefusedBeforeAnythingIsSent) {
  const struct {
    const char* name;
    std::function<void(const std::string& folder)> damage;
    std::string says;
  } cases[] = {
      // Sizes: checked against the index before anything is read.
      {"players.bin grown to 4 GB",
       [](const std::string& f) { fs::resize_file(f + "/players.bin", kFourGigabytes); },
       "players.bin is 4294967296 bytes, but the index's 2 players take 92"},
      {"notes.bin grown to 4 GB",
       [](const std::string& f) { fs::resize_file(f + "/notes.bin", kFourGigabytes); },
       "notes.bin is 4294967296 bytes, which 4 notes cannot take"},
      {"courses.bin one byte short",
       [](const std::string& f) { fs::resize_file(f + "/courses.bin", 651); },
       "courses.bin is 651 bytes, but the index's 1 courses take 652"},
      {"a game set claiming 4 GB",
       [](const std::string& f) { setU32At(f + "/games.bin", 0, 0xFFFFFFF0u); },
       "games.bin is damaged: game set 1 has no valid size"},
      {"a note longer than the file",
       [](const std::string& f) { setU32At(f + "/notes.bin", 4, 1u << 20); },
       "notes.bin is damaged: note 1 has no valid length"},
      {"players.bin a FIFO",
       [](const std::string& f) {
         fs::remove(f + "/players.bin");
         ::mkfifo((f + "/players.bin").c_str(), 0600);
       },
       "cannot read players.bin"},
      // Ids: one store-wide range and each id once, whatever the kind.
      {"a note id twice",
       [](const std::string& f) {
         std::string notes = f + "/notes.bin";
         setU32At(notes, 8 + u32At(notes, 4), u32At(notes, 0));
       },
       "belongs to two records: a note and a note"},
      {"a GPS record with its course's id",
       [](const std::string& f) { setU32At(f + "/gps.bin", 0, u32At(f + "/courses.bin", 0)); },
       "belongs to two records: a course and a GPS record"},
      {"a round id above 65535",
       [](const std::string& f) { setU32At(f + "/rounds.bin", 0, 70000); },
       "a round has the id 70000, outside 1 to 65535"},
      {"a game set with id 0", [](const std::string& f) { setU32At(f + "/games.bin", 4, 0); },
       "a game set has the id 0"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = copyOfGood("damaged-" + std::to_string(++n));
    c.damage(folder);
    // Any attempt at gigabytes fails the run instead of taking them.
    RunResult restore = runDesktop("--data " + q(handheld) + " restore " + q(folder), out,
                                   std::string(CB_BIN_DIR) + "/caddiebrain", memoryCapped());
    EXPECT_EQ(restore.status, 1) << restore.output;
    EXPECT_NE(restore.output.find(c.says), std::string::npos) << restore.output;
    EXPECT_NE(restore.output.find("nothing was sent to the handheld"), std::string::npos)
        << restore.output;
    EXPECT_EQ(fingerprint(handheld), before);
  }
}

// Restore reads the head of the index only: a long list after it costs nothing.
TEST_F(DesktopDamagedBackupTest, OnlyTheHeadOfTheIndexIsRead) {
  std::string folder = copyOfGood("long-index");
  fs::resize_file(folder + "/index.txt", kFourGigabytes);
  std::string restored = work.file("restored");
  fs::create_directories(restored);
  RunResult restore = runDesktop("--data " + q(restored) + " restore " + q(folder), out,
                                 std::string(CB_BIN_DIR) + "/caddiebrain", memoryCapped());
  ASSERT_EQ(restore.status, 0) << restore.output;
  EXPECT_EQ(fingerprint(restored), before);
}

}  // namespace
}  // namespace cb::test
