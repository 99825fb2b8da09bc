// The program's forms as processes, each ending well or badly: afterwards caddiebrain.db by
// itself holds everything (a copy of that one file is a whole store), and a file that is not a
// store of ours is named and left exactly as it was.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_store.h"
#include "sync/handheld_process.h"
#include "sync/store_copy.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// Runs the program in its different forms, each as a separate process on one temporary data
// folder, and inspects the store file once the process has ended. run() adds the fixture's
// environment to the case's own, waits for the exit status and hands back what the program said.
// The first test copies the database file alone and opens the copy; the second compares a foreign
// file byte for byte before and after. Each test gets a fresh folder, but the cases within a test
// share it.
class StoreFileFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(std::string(CB_BIN_DIR) + "/caddiebrain")) GTEST_SKIP() << "not built";
    fs::create_directories(dir.file("run"));
    // Owner-only access matters because the program refuses a runtime folder that is open to
    // others.
    fs::permissions(dir.file("run"), fs::perms::owner_all);
    env = {{"XDG_RUNTIME_DIR", dir.file("run")}, {"TMPDIR", dir.path()}};
  }
  int run(const std::vector<std::string>& form, std::map<std::string, std::string> more,
          std::string* said) {
    // emplace leaves an existing name alone, so a value given by the case wins over the fixture's.
    for (const auto& [name, value] : env) more.emplace(name, value);
    test::HandheldProcess program(data, form, dir.file("err"), more);
    int status = program.finish();
    *said = program.said();
    return status;
  }

  test::TempDir dir;
  std::string data = dir.file("data");
  std::map<std::string, std::string> env;
};

TEST_F(StoreFileFormsTest, EachFormLeavesTheWholeStoreInItsFile) {
  // The program is handed a copy, so the shared test data stays as it is whatever happens to the
  // file.
  fs::copy_file(std::string(CB_TEST_DATA_DIR) + "/course_lakeside.gdx", dir.file("course.gdx"));
  test::writeFile(dir.file("bad.gdx"), "not a course\n");
  const struct {
    const char* name;
    std::vector<std::string> form;
    std::map<std::string, std::string> env;
    int status;
    size_t courses;
  } cases[] = {
      {"a course file", {dir.file("course.gdx")}, {}, 0, 1},
      {"a file that is not a course", {dir.file("bad.gdx")}, {}, 1, 1},
      {"the program closed at its first screen",
       {},
       {{"CADDIEBRAIN_EXIT_AT_FIRST_SCREEN", "1"}},
       0,
       1},
  };
  // Order matters, since all cases use the same store: the first imports one course, and the other
  // two expect that course to be still there, hence 1 in each.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string said;
    EXPECT_EQ(run(c.form, c.env, &said), c.status) << said;
    // Only the main file is copied, so anything still waiting in SQLite's write-ahead log would be
    // absent from the copy.
    test::StoreCopy copy = test::copyOfStoreFile(data + "/caddiebrain.db");
    ASSERT_TRUE(copy.opened) << "the file alone holds no store";
    EXPECT_EQ(copy.integrity, "ok");
    EXPECT_EQ(copy.of("Caddiebrain Players V2").count(1), 1u);  // the owner
    EXPECT_EQ(copy.of("Caddiebrain Courses V2").size(), c.courses);
    EXPECT_EQ(copy.of("Caddiebrain GPS V2").size(), c.courses);
    EXPECT_FALSE(fs::exists(data + "/caddiebrain.db-wal"));
  }
}

// Asked to stop by a signal, as a logout or the service manager asks, the program closes as its
// window would: the store whole in its one file, the write-ahead log merged, status 0.
TEST_F(StoreFileFormsTest, AStopSignalClosesTheStoreAsClosingTheWindowDoes) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::map<std::string, std::string> vars = env;
    vars["CADDIEBRAIN_PASS_FIRST_SCREEN"] = "1";
    test::HandheldProcess program(data, std::vector<std::string>{},
                                  dir.file("err" + std::to_string(signal)), vars);
    // The round list is up once the program says so; every wait is bounded.
    bool up = false;
    for (int tries = 0; tries < 600 && !up; ++tries) {
      up = program.said().find("start: ") != std::string::npos;
      if (!up) poll(nullptr, 0, 50);
    }
    ASSERT_TRUE(up) << program.said();
    program.signal(signal);
    EXPECT_EQ(program.finish(), 0) << program.said();
    EXPECT_FALSE(fs::exists(data + "/caddiebrain.db-wal"));
    test::StoreCopy copy = test::copyOfStoreFile(data + "/caddiebrain.db");
    ASSERT_TRUE(copy.opened);
    EXPECT_EQ(copy.integrity, "ok");
    EXPECT_EQ(copy.of("Caddiebrain Players V2").count(1), 1u);
  }
}

TEST_F(StoreFileFormsTest, AFileThatIsNotOursIsNamedAndLeftAlone) {
  // SQLite creates a missing database file but not a missing folder.
  fs::create_directories(data);
  const std::string path = data + "/caddiebrain.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('a');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the bytes are read, so the test holds no connection while the program runs.
  sqlite3_close(db);
  const std::string before = test::readFile(path);
  fs::copy_file(std::string(CB_TEST_DATA_DIR) + "/course_lakeside.gdx", dir.file("course.gdx"));

  // The empty form is a plain start without arguments.
  const std::vector<std::string> forms[] = {{dir.file("course.gdx")}, {}, {"-winsocksync"}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.empty() ? "start" : form[0]);
    std::string said;
    EXPECT_EQ(run(form, {{"CADDIEBRAIN_SYNC_PORT", "1"}}, &said), 1) << said;
    EXPECT_NE(said.find(path + " is not a Caddiebrain store"), std::string::npos) << said;
    EXPECT_EQ(test::readFile(path), before);
    // These are the side files SQLite makes when it works on a database; one left here would show
    // that the foreign file had not been left alone.
    for (const char* side : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(path + side));
  }
  EXPECT_TRUE(fs::exists(dir.file("course.gdx")));  // the golfer's file stays
}

}  // namespace
}  // namespace cb
