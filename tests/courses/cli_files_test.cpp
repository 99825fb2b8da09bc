// caddiebrain-cli and the files around it, as a process against a real store: the report written
// whole through a file of its own, past a link planted beside it; a malformed course key in the
// environment refused before any course is read or written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "courses/cli_store.h"
#include "store/store.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using CliRun = test::ProgramRun;

class CliFilesTest : public test::CliStoreTest {
 protected:
  test::TempDir files_;
};

TEST_F(CliFilesTest, ReportNeverWritesThroughALinkPlantedBesideIt) {
  ASSERT_EQ(cli({"demo"}).status, 0);
  const std::string page = files_.file("season.html");
  const std::string victim = files_.file("victim.txt");
  test::writeFile(victim, "keep me\n");
  ASSERT_EQ(::symlink(victim.c_str(), (page + ".part").c_str()), 0);

  const CliRun run = cli({"report", "--html", page});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::readFile(victim), "keep me\n");
  EXPECT_FALSE(std::filesystem::is_symlink(page));
  EXPECT_NE(test::readFile(page).find("</html>"), std::string::npos);
  // Nothing else is left beside it: the page, the planted link, the victim.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(files_.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 3u);
}

TEST_F(CliFilesTest, AMalformedCourseKeyIsRefusedNotReplaced) {
  const std::string course = std::string(CB_TEST_DATA_DIR) + "/course_lakeside.gdx";
  const std::string exported = files_.file("out.gdx");
  const std::vector<std::vector<std::string>> keyed = {
      {"courses", "import", course},
      {"courses", "export", "1", exported, "--enciphered"},
      {"courses", "download", "1"},
  };
  for (const char* key : {"not a key", "0123456789abcdef0123456789abcdeX", "12"}) {
    setenv("CADDIEBRAIN_COURSE_KEY", key, 1);
    for (const auto& words : keyed) {
      const CliRun run = cli(words);
      EXPECT_EQ(run.status, 2) << key << ": " << words[1];
      EXPECT_NE(run.err.find("CADDIEBRAIN_COURSE_KEY"), std::string::npos) << run.err;
    }
  }
  unsetenv("CADDIEBRAIN_COURSE_KEY");
  EXPECT_TRUE(CbRecordIds(kCourseDb).empty());
  EXPECT_FALSE(std::filesystem::exists(exported));

  // Well-formed keys, and none, are taken.
  for (const char* key : {"000102030405060708090a0b0c0d0e0F", "0123456789abcdef", ""}) {
    setenv("CADDIEBRAIN_COURSE_KEY", key, 1);
    const CliRun run = cli({"courses", "import", course});
    EXPECT_EQ(run.status, 0) << key << ": " << run.err;
  }
  unsetenv("CADDIEBRAIN_COURSE_KEY");
  EXPECT_EQ(CbRecordIds(kCourseDb).size(), 3u);
}

}  // namespace
}  // namespace cb
