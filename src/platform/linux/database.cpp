#include "platform/database.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace cb {
namespace {

std::mutex gMutex;
std::string gFolder;  // empty: use the default
StoreAccess gAccess = StoreAccess::readWrite;
StoreProblem gProblem = StoreProblem::none;
std::string gProblemPath;
sqlite3* gDb = nullptr;
std::map<const char*, std::unique_ptr<Statement>> gCache;  // statements prepared on gDb
bool gNeedsMark = false;  // gDb is a store of ours from before the mark
// The open batch on gDb (see beginBatch); only the thread that uses the store touches these.
int gBatchDepth = 0;
bool gBatchFailed = false;
int64_t gBatchChangesAtStart = 0;
// See storeChangeGeneration; only the thread that uses the store moves it.
uint64_t gGeneration = 1;

// Merges the log into the file when this connection wrote; true when the file alone is whole.
bool checkpoint(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") != 0) return true;
  int logFrames = -1, merged = -1;
  int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &merged);
  return rc == SQLITE_OK && merged == logFrames;
}

bool closeLocked() {
  ++gGeneration;
  gCache.clear();  // statements must be finalised before their connection closes
  bool whole = true;
  if (gDb != nullptr) {
    if (gBatchDepth > 0 && sqlite3_get_autocommit(gDb) == 0) execSql(gDb, "ROLLBACK");
    whole = checkpoint(gDb);
    // The last connection to close also merges the log and removes it.
    sqlite3_close_v2(gDb);
    gDb = nullptr;
  }
  gBatchDepth = 0;
  gBatchFailed = false;
  gNeedsMark = false;
  return whole;
}

std::string envOr(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Creates every missing folder of path with mode 0700. True when path is a folder at the end.
bool makeFolders(const std::string& path) {
  if (path.empty()) return false;
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    size_t next = path.find('/', pos + 1);
    partial = path.substr(0, next);
    if (!partial.empty() && partial != "/") {
      if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    pos = next;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS cb_databases(
  handle INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS cb_records(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  handle INTEGER NOT NULL,
  key INTEGER NOT NULL,
  flag INTEGER NOT NULL,
  body BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS cb_records_by_key ON cb_records(handle, key, seq);
CREATE INDEX IF NOT EXISTS cb_records_in_order ON cb_records(handle, seq);
CREATE TABLE IF NOT EXISTS cb_registry(
  root INTEGER NOT NULL,
  key TEXT NOT NULL,
  name TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(root, key, name));
)sql";

// Every schema object the store has ever had: a file holding only these is ours.
constexpr const char* kOurObjects[] = {
    "cb_databases",
    "cb_records",
    "cb_registry",
    "cb_records_by_key",
    "cb_records_in_order",
    "sqlite_sequence",
    "sqlite_autoindex_cb_databases_1",
    "sqlite_autoindex_cb_registry_1",
};

bool isOurObject(const std::string& name) {
  for (const char* ours : kOurObjects) {
    if (name == ours) return true;
  }
  return false;
}

// What a file holds, judged without changing a byte of it.
enum class FileKind { empty, ours, oursUnmarked, foreign, newer, unreadable };

int64_t pragmaValue(sqlite3* db, const char* sql) {
  Statement q(db, sql);
  return q.step() == SQLITE_ROW ? q.columnInt(0) : 0;
}

// A path as an SQLite URI: everything but plain characters percent-encoded.
std::string fileUri(const std::string& path, const char* query) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + query;
}

// Opens path read-only for a look at whose it is. A file with a log beside it may be in use (a
// copy of the program closing while a second process starts): the look takes the usual locks
// and reads the log, which holds the latest of it. A file without one is looked at immutable:
// no locks and no side files, so another program's file is left exactly as it was.
FileKind inspectFile(const std::string& path, off_t size) {
  if (size == 0) return FileKind::empty;
  struct stat log {};
  const bool withLog = stat((path + "-wal").c_str(), &log) == 0;
  sqlite3* db = nullptr;
  FileKind kind = FileKind::unreadable;
  if (sqlite3_open_v2(fileUri(path, withLog ? "mode=ro" : "mode=ro&immutable=1").c_str(), &db,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 10000);
    Statement objects(db, "SELECT name FROM sqlite_master");
    int rc = objects.ok() ? SQLITE_ROW : sqlite3_errcode(db);
    bool any = false, allOurs = true;
    while (objects.ok() && (rc = objects.step()) == SQLITE_ROW) {
      any = true;
      allOurs = allOurs && isOurObject(objects.columnText(0));
    }
    if (rc == SQLITE_DONE) {
      int64_t application = pragmaValue(db, "PRAGMA application_id");
      int64_t format = pragmaValue(db, "PRAGMA user_version");
      if (application == kStoreApplicationId) {
        kind = format > kStoreFormat ? FileKind::newer : FileKind::ours;
      } else if (application != 0 || format != 0 || !allOurs) {
        kind = FileKind::foreign;
      } else {
        kind = any ? FileKind::oursUnmarked : FileKind::empty;
      }
    } else if (rc == SQLITE_NOTADB) {
      kind = FileKind::foreign;
    }
  }
  sqlite3_close(db);
  return kind;
}

bool setMark(sqlite3* db) {
  char mark[96];
  std::snprintf(mark, sizeof mark, "PRAGMA application_id=%d; PRAGMA user_version=%d",
                static_cast<int>(kStoreApplicationId), static_cast<int>(kStoreFormat));
  return execSql(db, mark);
}

// Set when SQLite answered that another process holds the store locked (after the busy wait):
// the problem to name is then "busy", whatever step it stopped.
std::atomic<bool> gBusy{false};

void noteResult(int rc) {
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) gBusy = true;
}

sqlite3* fail(StoreProblem problem, sqlite3* db = nullptr) {
  gProblem = problem;
  if (db != nullptr) sqlite3_close(db);
  return nullptr;
}

sqlite3* openConnection(const std::string& folder, StoreAccess access) {
  std::string path = folder + "/caddiebrain.db";
  gProblemPath = path;
  gProblem = StoreProblem::none;
  gBusy = false;
  const bool writing = access == StoreAccess::readWrite;
  if (writing && !makeFolders(folder)) return fail(StoreProblem::cannotMake);
  // The program creates the file itself, so that it is the owner's alone from the start.
  int fd = writing ? open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)
                   : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    return fail(!writing && (errno == ENOENT || errno == ENOTDIR) ? StoreProblem::missing
                                                                  : StoreProblem::cannotMake);
  }
  struct stat st {};
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  if (!regular) return fail(StoreProblem::notOurs);

  FileKind kind = inspectFile(path, st.st_size);
  switch (kind) {
    case FileKind::foreign:
      return fail(StoreProblem::notOurs);
    case FileKind::newer:
      return fail(StoreProblem::newerVersion);
    case FileKind::unreadable:
      return fail(StoreProblem::unusable);
    case FileKind::empty:
      if (!writing) return fail(StoreProblem::missing);
      break;
    case FileKind::ours:
    case FileKind::oursUnmarked:
      break;
  }

  sqlite3* db = nullptr;
  if (!writing) {
    // With no log beside it nobody has the store open and the file holds all of it: it is read
    // as it is, leaving no side files behind. With one, the log is read too (merging it is the
    // writer's), under the usual locks.
    struct stat log {};
    const bool withLog = stat((path + "-wal").c_str(), &log) == 0;
    if (sqlite3_open_v2(fileUri(path, withLog ? "mode=ro" : "mode=ro&immutable=1").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      return fail(StoreProblem::unusable, db);
    }
    sqlite3_busy_timeout(db, 10000);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
  }
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    return fail(StoreProblem::unusable, db);
  }
  sqlite3_busy_timeout(db, 10000);
  bool ok = sqlite3_db_readonly(db, "main") == 0 && execSql(db, "PRAGMA journal_mode=WAL") &&
            execSql(db, "PRAGMA synchronous=FULL") && execSql(db, "PRAGMA foreign_keys=OFF");
  if (ok && kind == FileKind::empty) {
    // A new store gets its tables and its mark together. Another process making the same
    // store at the same moment waits for the lock and then finds it made.
    ok = execSql(db, "BEGIN IMMEDIATE");
    if (ok) {
      Statement check(db,
                      "SELECT name FROM sqlite_master WHERE name NOT LIKE 'cb\\_%' ESCAPE "
                      "'\\' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1");
      ok = check.ok() && check.step() == SQLITE_DONE;  // still nobody else's
    }
    ok = ok && execSql(db, kSchema) && setMark(db) && execSql(db, "COMMIT");
    if (!ok && sqlite3_get_autocommit(db) == 0) execSql(db, "ROLLBACK");
  } else if (ok) {
    // A store of ours that lost a table gets it back, as it always did.
    ok = execSql(db, kSchema);
  }
  if (!ok) return fail(StoreProblem::unusable, db);
  gNeedsMark = kind == FileKind::oursUnmarked;
  return db;
}

// Marks a store of ours from before the mark inside the transaction of its first write; the
// caller commits, then calls markCommitted with the answer.
bool markIfNeeded(sqlite3* db, int64_t changesAtStart) {
  if (!gNeedsMark || db != gDb || sqlite3_total_changes64(db) == changesAtStart) return false;
  return setMark(db);
}

void markCommitted(bool marked) {
  if (marked) gNeedsMark = false;
}

}  // namespace

std::string defaultDataFolder() {
  std::string home = envOr("CADDIEBRAIN_HOME");
  if (!home.empty()) return home;
  std::string xdg = envOr("XDG_DATA_HOME");
  if (!xdg.empty()) return xdg + "/caddiebrain";
  std::string user = envOr("HOME");
  if (user.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      user = pw->pw_dir;
    }
  }
  return user + "/.local/share/caddiebrain";
}

void setDataFolder(const std::string& folder) {
  std::lock_guard lock(gMutex);
  if (gFolder == folder) return;
  closeLocked();
  gFolder = folder;
}

void setStoreAccess(StoreAccess access) {
  std::lock_guard lock(gMutex);
  if (gAccess == access) return;
  closeLocked();
  gAccess = access;
}

std::string dataFolder() {
  std::lock_guard lock(gMutex);
  return gFolder.empty() ? defaultDataFolder() : gFolder;
}

std::string storeFilePath() { return dataFolder() + "/caddiebrain.db"; }

StoreProblem storeProblem() {
  std::lock_guard lock(gMutex);
  if (gBusy && (gProblem == StoreProblem::none || gProblem == StoreProblem::unusable))
    return StoreProblem::busy;
  return gProblem;
}

std::string storeProblemText() {
  const StoreProblem problem = storeProblem();
  std::lock_guard lock(gMutex);
  const std::string& path = gProblemPath;
  switch (problem) {
    case StoreProblem::none:
      return {};
    case StoreProblem::cannotMake:
      return "cannot make or read the store " + path;
    case StoreProblem::missing:
      return "there is no store at " + path;
    case StoreProblem::notOurs:
      return path + " is not a Caddiebrain store (another program's file?); it was left as it is";
    case StoreProblem::newerVersion:
      return path + " was written by a newer Caddiebrain; it was left as it is";
    case StoreProblem::unusable:
      return "cannot open the store " + path + " (damaged, or the disk is full)";
    case StoreProblem::busy:
      return "the store " + path +
             " is busy: another program has it locked; try again when it has finished";
  }
  return {};
}

sqlite3* storeConnection() {
  std::string folder = dataFolder();
  std::lock_guard lock(gMutex);
  if (gDb == nullptr) gDb = openConnection(folder, gAccess);
  return gDb;
}

bool closeStoreConnection() {
  std::lock_guard lock(gMutex);
  return closeLocked();
}

CachedStatement::CachedStatement(sqlite3* db, const char* sql) {
  std::lock_guard lock(gMutex);
  if (db == nullptr || db != gDb) return;
  auto& slot = gCache[sql];
  if (!slot || !slot->ok()) slot = std::make_unique<Statement>(db, sql);
  stmt_ = slot.get();
}

CachedStatement::~CachedStatement() {
  if (stmt_ != nullptr) stmt_->reset();
}

bool execSql(sqlite3* db, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  noteResult(rc);
  return rc == SQLITE_OK;
}

Statement::Statement(sqlite3* db, std::string_view sql) {
  int rc = SQLITE_MISUSE;
  if (db == nullptr || (rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()),
                                                &stmt_, nullptr)) != SQLITE_OK) {
    noteResult(rc);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

Statement& Statement::bind(int index, int64_t value) {
  if (stmt_ != nullptr) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  if (stmt_ != nullptr) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  return *this;
}

Statement& Statement::bindBlob(int index, const void* data, size_t size) {
  if (stmt_ != nullptr) {
    // A zero-length blob must still be a blob, not NULL.
    static const char empty = 0;
    sqlite3_bind_blob(stmt_, index, size != 0 ? data : &empty, static_cast<int>(size),
                      SQLITE_TRANSIENT);
  }
  return *this;
}

int Statement::step() {
  const int rc = stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_MISUSE;
  noteResult(rc);
  return rc;
}

bool Statement::run() {
  int rc;
  while ((rc = step()) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

void Statement::reset() {
  if (stmt_ != nullptr) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

int64_t Statement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
const void* Statement::columnBlob(int column) const { return sqlite3_column_blob(stmt_, column); }
int Statement::columnBytes(int column) const { return sqlite3_column_bytes(stmt_, column); }
std::string Statement::columnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

namespace {

// SQLite rolls a transaction back on its own after some failures (a full disk among them): a
// batch whose transaction is gone has failed, whatever its callers do next.
bool batchLost(sqlite3* db) {
  if (gBatchDepth > 0 && sqlite3_get_autocommit(db) != 0) gBatchFailed = true;
  return gBatchDepth > 0 && gBatchFailed;
}

}  // namespace

Transaction::Transaction(sqlite3* db) : db_(db) {
  if (db_ == nullptr || sqlite3_db_readonly(db_, "main") != 0) return;
  if (batchLost(db_)) return;
  ++gGeneration;
  nested_ = sqlite3_get_autocommit(db_) == 0;
  changesAtStart_ = sqlite3_total_changes64(db_);
  active_ = execSql(db_, nested_ ? "SAVEPOINT cb_nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!active_) return;
  ++gGeneration;
  if (nested_) {
    execSql(db_, "ROLLBACK TO cb_nested");
    execSql(db_, "RELEASE cb_nested");
  } else if (sqlite3_get_autocommit(db_) == 0) {
    execSql(db_, "ROLLBACK");
  }
}

bool Transaction::commit() {
  if (!active_) return false;
  ++gGeneration;
  if (nested_) {
    // A savepoint whose outer transaction vanished committed nothing.
    if (sqlite3_get_autocommit(db_) != 0 || !execSql(db_, "RELEASE cb_nested")) return false;
  } else {
    bool marked = markIfNeeded(db_, changesAtStart_);
    if (!execSql(db_, "COMMIT")) return false;  // the destructor rolls back
    markCommitted(marked);
  }
  active_ = false;
  return true;
}

bool beginBatch(sqlite3* db) {
  if (db == nullptr || sqlite3_db_readonly(db, "main") != 0) return false;
  ++gGeneration;
  if (gBatchDepth == 0) {
    if (!execSql(db, "BEGIN IMMEDIATE")) return false;
    gBatchFailed = false;
    gBatchChangesAtStart = sqlite3_total_changes64(db);
  } else if (batchLost(db)) {
    return false;
  }
  ++gBatchDepth;
  return true;
}

bool commitBatch(sqlite3* db) {
  if (gBatchDepth == 0 || db == nullptr) return false;
  ++gGeneration;
  batchLost(db);
  if (--gBatchDepth > 0) return !gBatchFailed;
  bool ok = !gBatchFailed;
  if (ok) {
    bool marked = markIfNeeded(db, gBatchChangesAtStart);
    ok = execSql(db, "COMMIT");
    if (ok) markCommitted(marked);
  }
  if (!ok && sqlite3_get_autocommit(db) == 0) execSql(db, "ROLLBACK");
  gBatchFailed = false;
  return ok;
}

void abortBatch(sqlite3* db) {
  if (gBatchDepth == 0) return;
  ++gGeneration;
  gBatchFailed = true;
  if (--gBatchDepth == 0) {
    if (db != nullptr && sqlite3_get_autocommit(db) == 0) execSql(db, "ROLLBACK");
    gBatchFailed = false;
  }
}

int batchDepth() { return gBatchDepth; }

uint64_t storeChangeGeneration() { return gGeneration; }

}  // namespace cb
