// A store another process holds locked longer than the tool waits is called busy, with the file
// named, and the tool exits 1; it is not called incomplete or damaged, and nothing is changed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/database.h"
#include "store/store.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

TEST(StoreBusyTest, AStoreLockedByAnotherProcessIsCalledBusy) {
  const test::TempDir dir;
  const std::string data = dir.path() + "/data";
  ASSERT_EQ(test::runCli({"--data", data, "demo"}).status, 0);
  const std::string path = data + "/caddiebrain.db";

  // Another program takes the file for itself and keeps it.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE cb_registry SET type = type WHERE 0;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (const char* command : {"rounds", "courses list"}) {
    SCOPED_TRACE(command);
    const test::ProgramRun run =
        test::runShell(std::string("'") + CB_BIN_DIR + "/caddiebrain-cli' --data " +
                       test::shellQuoted(data) + " " + command);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the store " + path + " is busy"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("incomplete"), std::string::npos) << run.err;
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(test::runCli({"--data", data, "rounds"}).status, 0);
}

}  // namespace
}  // namespace cb
