// Whose file is it: the store marks its file as ours, refuses another program's database without
// changing a byte, still takes a store of ours from before the mark, and opens read-only for the
// command-line tool, which never creates, converts or marks anything.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/database.h"
#include "platform/locale.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The schema the program wrote before its file carried a mark.
constexpr const char* kUnmarkedSchema = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE cb_databases(handle INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE);
CREATE TABLE cb_records(seq INTEGER PRIMARY KEY AUTOINCREMENT, handle INTEGER NOT NULL,
  key INTEGER NOT NULL, flag INTEGER NOT NULL, body BLOB NOT NULL);
CREATE INDEX cb_records_by_key ON cb_records(handle, key, seq);
CREATE INDEX cb_records_in_order ON cb_records(handle, seq);
CREATE TABLE cb_registry(root INTEGER NOT NULL, key TEXT NOT NULL, name TEXT NOT NULL,
  type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(root, key, name));
)sql";

// Writes a database at path with sql. inLog: the connection closes without merging its log, as
// the program used to, so that the file itself holds no table.
void makeDatabase(const std::string& path, const std::string& sql, bool inLog = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  if (inLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

// A store of ours as the program wrote it before the mark: the eight databases and one course.
std::string unmarkedStore() {
  std::string sql = kUnmarkedSchema;
  for (int db = 0; db < kStoreCount; ++db) {
    sql += "INSERT INTO cb_databases(name) VALUES('" + wideToUtf8(storeName(db)) + "');\n";
  }
  sql += "INSERT INTO cb_records(handle, key, flag, body) VALUES(1, 4242, 1, x'92100000414243');";
  return sql;
}

// application_id and user_version, read without touching the file.
std::pair<int64_t, int64_t> markOf(const std::string& path) {
  sqlite3* db = nullptr;
  std::pair<int64_t, int64_t> mark{-1, -1};
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Statement id(db, "PRAGMA application_id");
    Statement format(db, "PRAGMA user_version");
    if (id.step() == SQLITE_ROW && format.step() == SQLITE_ROW) {
      mark = {id.columnInt(0), format.columnInt(0)};
    }
  }
  sqlite3_close(db);
  return mark;
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = test::readFile(entry.path().string());
  }
  return files;
}

struct CliRun {
  int status;
  std::string out, err;
};

CliRun cli(const std::string& folder, const std::string& command) {
  TempDir scratch;
  std::string line = std::string(CB_BIN_DIR) + "/caddiebrain-cli --data '" + folder + "' " +
                     command + " >'" + scratch.file("out") + "' 2>'" + scratch.file("err") + "'";
  int raw = std::system(line.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readFile(scratch.file("out")),
          test::readFile(scratch.file("err"))};
}

class StoreMarkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CbCloseGolfDatabases();
    closeStoreConnection();
    setStoreAccess(StoreAccess::readWrite);
  }
  // Opens the store of folder as the program does; 1 when it opened.
  int openAsProgram(const std::string& folder) {
    CbCloseGolfDatabases();
    closeStoreConnection();
    setStoreAccess(StoreAccess::readWrite);
    setDataFolder(folder);
    int created = 0;
    return CbOpenGolfDatabases(&created);
  }
  TempDir dir;
};

TEST_F(StoreMarkTest, ANewStoreIsMarked) {
  ASSERT_EQ(openAsProgram(dir.path()), 1);
  EXPECT_EQ(markOf(dir.file("caddiebrain.db")),
            std::make_pair(int64_t{kStoreApplicationId}, int64_t{kStoreFormat}));
}

// Neither the program nor the command-line tool takes another program's file: both say so, and
// not a byte of the folder changes.
TEST_F(StoreMarkTest, AnotherProgramsFileIsRefusedUntouched) {
  const struct {
    const char* name;
    std::string sql;  // empty: the file is text, not a database
    StoreProblem problem;
    const char* said;
  } cases[] = {
      {"its own tables",
       "CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT);"
       "INSERT INTO photos VALUES(1, 'lake');",
       StoreProblem::notOurs, "is not a Caddiebrain store"},
      {"its own tables, write-ahead log",
       "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(7);",
       StoreProblem::notOurs, "is not a Caddiebrain store"},
      {"our tables beside its own", unmarkedStore() + "CREATE TABLE other(x);",
       StoreProblem::notOurs, "is not a Caddiebrain store"},
      {"its own id and nothing else", "PRAGMA application_id=1234;", StoreProblem::notOurs,
       "is not a Caddiebrain store"},
      {"not a database", "", StoreProblem::notOurs, "is not a Caddiebrain store"},
      {"ours from a later format",
       unmarkedStore() + "PRAGMA application_id=" + std::to_string(kStoreApplicationId) +
           "; PRAGMA user_version=" + std::to_string(kStoreFormat + 1) + ";",
       StoreProblem::newerVersion, "was written by a newer Caddiebrain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string path = folder.file("caddiebrain.db");
    if (c.sql.empty()) {
      test::writeFile(path, std::string(6000, 'x'));
    } else {
      makeDatabase(path, c.sql);
    }
    const auto before = filesIn(folder.path());

    EXPECT_EQ(openAsProgram(folder.path()), 0);
    EXPECT_EQ(storeProblem(), c.problem);
    EXPECT_NE(storeProblemText().find(path + " " + c.said), std::string::npos)
        << storeProblemText();
    uint32_t id = 0;
    uint8_t body[8] = {};
    EXPECT_EQ(CbNewRecord(kNoteDb, body, sizeof body, &id, 1), 0);
    CbCloseGolfDatabases();
    closeStoreConnection();
    EXPECT_EQ(filesIn(folder.path()), before);

    for (const char* command : {"rounds", "results 10002"}) {
      CliRun run = cli(folder.path(), command);
      EXPECT_EQ(run.status, 1) << command;
      EXPECT_NE(run.err.find(c.said), std::string::npos) << command << ": " << run.err;
      EXPECT_EQ(filesIn(folder.path()), before) << command;
    }
  }
}

// A store the program wrote before the mark (its tables and nothing else, with everything
// perhaps still in its log) is ours: it opens as before, the tool reads it without marking it,
// and the program marks it with its first write.
TEST_F(StoreMarkTest, AStoreFromBeforeTheMarkIsStillOurs) {
  for (bool inLog : {false, true}) {
    SCOPED_TRACE(inLog ? "everything in its log" : "merged into its file");
    TempDir folder;
    const std::string path = folder.file("caddiebrain.db");
    makeDatabase(path, unmarkedStore(), inLog);

    CliRun run = cli(folder.path(), "rounds");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(markOf(path), std::make_pair(int64_t{0}, int64_t{0}));

    ASSERT_EQ(openAsProgram(folder.path()), 1) << storeProblemText();
    auto course = CbReadRecordCopy(kCourseDb, 4242);
    ASSERT_TRUE(course);
    EXPECT_EQ(*course, std::vector<uint8_t>({0x92, 0x10, 0, 0, 'A', 'B', 'C'}));
    EXPECT_EQ(markOf(path), std::make_pair(int64_t{0}, int64_t{0}));  // opening writes nothing

    uint8_t note[8] = {};
    uint32_t id = 0;
    ASSERT_EQ(CbNewRecord(kNoteDb, note, sizeof note, &id, 1), 1);
    EXPECT_EQ(markOf(path), std::make_pair(int64_t{kStoreApplicationId}, int64_t{kStoreFormat}));
    ASSERT_EQ(openAsProgram(folder.path()), 1);
    EXPECT_TRUE(CbFindRecord(kNoteDb, id));
  }
}

// A store of ours that lost a table or an index (a tool, a hand at the sqlite3 prompt) gets it
// back at the next open, and what it still holds is kept.
TEST_F(StoreMarkTest, AStoreThatLostPartOfItsSchemaGetsItBack) {
  for (const char* lost : {"DROP TABLE cb_registry", "DROP INDEX cb_records_by_key"}) {
    SCOPED_TRACE(lost);
    TempDir folder;
    const std::string path = folder.file("caddiebrain.db");
    ASSERT_EQ(openAsProgram(folder.path()), 1);
    uint8_t note[8] = {1, 2, 3};
    uint32_t id = 0;
    ASSERT_EQ(CbNewRecord(kNoteDb, note, sizeof note, &id, 1), 1);
    CbCloseGolfDatabases();
    closeStoreConnection();
    makeDatabase(path, lost);

    ASSERT_EQ(openAsProgram(folder.path()), 1) << storeProblemText();
    EXPECT_TRUE(CbFindRecord(kNoteDb, id));
    EXPECT_EQ(writeDwordSetting("StartupRound", 7), 1);
    EXPECT_EQ(dwordSetting("StartupRound"), 7u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    Statement objects(db,
                      "SELECT count(*) FROM sqlite_master WHERE name IN ('cb_registry', "
                      "'cb_records_by_key')");
    EXPECT_EQ(objects.step(), SQLITE_ROW);
    EXPECT_EQ(objects.columnInt(0), 2);
    objects = Statement();
    sqlite3_close(db);
  }
}

// Read-only, the store is read and nothing else: no file where there was none, no write into
// one that is there.
TEST_F(StoreMarkTest, ReadOnlyNeverCreatesOrWrites) {
  const struct {
    const char* name;
    const char* file;  // null: no file at all
  } missing[] = {{"no folder", nullptr}, {"no file", nullptr}, {"an empty file", ""}};
  for (const auto& c : missing) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    std::string data = std::string(c.name) == "no folder" ? folder.file("data") : folder.path();
    if (c.file != nullptr) test::writeFile(folder.file("caddiebrain.db"), c.file);
    const auto before = filesIn(folder.path());
    CliRun run = cli(data, "rounds");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("there is no store at " + data + "/caddiebrain.db"), std::string::npos)
        << run.err;
    EXPECT_EQ(filesIn(folder.path()), before);
  }

  ASSERT_EQ(openAsProgram(dir.path()), 1);
  CbCloseGolfDatabases();
  closeStoreConnection();
  const std::string stored = test::readFile(dir.file("caddiebrain.db"));
  const auto closed = filesIn(dir.path());
  CliRun run = cli(dir.path(), "rounds");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(filesIn(dir.path()), closed);  // not even a side file
  setStoreAccess(StoreAccess::readOnly);
  int created = 0;
  ASSERT_EQ(CbOpenGolfDatabases(&created), 1);
  EXPECT_EQ(CbRecordIds(kPlayerDb), std::vector<uint32_t>{kOwnerId});
  uint8_t note[8] = {};
  uint32_t id = 0;
  EXPECT_EQ(CbNewRecord(kNoteDb, note, sizeof note, &id, 1), 0);
  EXPECT_EQ(CbBeginBatch(), 0);
  EXPECT_EQ(CbNextUniqueID(), 0u);
  CbCloseGolfDatabases();
  closeStoreConnection();
  EXPECT_EQ(test::readFile(dir.file("caddiebrain.db")), stored);
}

}  // namespace
}  // namespace cb
