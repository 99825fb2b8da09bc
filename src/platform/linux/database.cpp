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
#include <thread>

namespace cb {
namespace {

// What the process knows of its store apart from the connection itself: where it lives, how it
// is opened, why the last open failed, the change generation, and which thread is using it.
// Never destroyed: a thread may still ask for the data folder while the process exits.
struct ProcessStore {
  // The data folder as set (empty: the default), swapped whole so that any thread may read it.
  std::atomic<std::shared_ptr<const std::string>> folder{std::make_shared<const std::string>()};
  // The thread inside the store (none when it is free) and how deep its uses nest. Only the
  // holder touches depth and everything below.
  std::atomic<std::thread::id> holder{};
  int depth = 0;
  // The store's connection, for any thread to tell it from another (see isStoreConnection).
  std::atomic<sqlite3*> current{nullptr};
  StoreAccess access = StoreAccess::readWrite;
  StoreProblem problem = StoreProblem::none;
  std::string problemPath;
  uint64_t generation = 1;
  std::unique_ptr<StoreConnection> connection;
  // Set when SQLite answered that another process holds the store locked (after the busy wait):
  // the problem to name is then "busy", whatever step it stopped. Statements on a file being
  // looked at before the connection is opened set it too.
  std::atomic<bool> busy{false};
};

ProcessStore& process() {
  static ProcessStore* store = new ProcessStore;
  return *store;
}

// See storeLastError().
thread_local int lastStoreError = SQLITE_OK;

bool heldHere() {
  return process().holder.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool enterStore() {
  ProcessStore& p = process();
  const std::thread::id me = std::this_thread::get_id();
  if (p.holder.load(std::memory_order_relaxed) == me) {
    if (p.depth++ == 0) lastStoreError = SQLITE_OK;
    return true;
  }
  lastStoreError = SQLITE_OK;
  std::thread::id none;
  if (!p.holder.compare_exchange_strong(none, me, std::memory_order_acquire,
                                        std::memory_order_relaxed)) {
    return false;
  }
  p.depth = 1;
  return true;
}

void leaveStore() {
  ProcessStore& p = process();
  if (--p.depth > 0) return;
  if (p.connection && p.connection->batchDepth() > 0) return;  // the batch keeps the store
  p.holder.store(std::thread::id(), std::memory_order_release);
}

// Whether db is the store's connection, whose use goes through StoreUse; any other connection
// (a file looked at before it is opened) belongs to its caller alone.
bool isStoreConnection(sqlite3* db) {
  return db != nullptr && db == process().current.load(std::memory_order_acquire);
}

// The connection object behind db, for the thread using the store; null for any other db.
StoreConnection* connectionOf(sqlite3* db) {
  ProcessStore& p = process();
  return p.connection && p.connection->handle() == db ? p.connection.get() : nullptr;
}

// Merges the log into the file when this connection wrote; true when the file alone is whole.
bool checkpoint(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") != 0) return true;
  int logFrames = -1, merged = -1;
  int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &merged);
  return rc == SQLITE_OK && merged == logFrames;
}

// Whether a ReadPass is reading on the connection: it is not closed under the pass's statement.
bool inReadPass() {
  const ProcessStore& p = process();
  return p.connection && p.connection->readPasses() > 0;
}

// Closes the connection, the caller using the store; true when the file alone is whole.
bool closeConnection() {
  ProcessStore& p = process();
  if (inReadPass()) return false;
  ++p.generation;
  bool whole = true;
  if (p.connection) {
    p.current.store(nullptr, std::memory_order_release);
    whole = p.connection->close();
    p.connection.reset();
  }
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

// The objects kSchema makes: a store holding them all needs no pass over it at open.
constexpr const char* kSchemaObjects[] = {
    "cb_databases", "cb_records", "cb_records_by_key", "cb_records_in_order", "cb_registry",
};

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
FileKind inspectFile(const std::string& path, off_t size, bool* complete) {
  *complete = false;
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
    size_t schemaObjects = 0;
    while (objects.ok() && (rc = objects.step()) == SQLITE_ROW) {
      any = true;
      const std::string name = objects.columnText(0);
      allOurs = allOurs && isOurObject(name);
      for (const char* made : kSchemaObjects) schemaObjects += name == made;
    }
    *complete = schemaObjects == std::size(kSchemaObjects);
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

// Transaction control, each text one entry of the statement cache.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kSavepoint = "SAVEPOINT cb_nested";
constexpr const char* kRelease = "RELEASE cb_nested";
constexpr const char* kRollbackTo = "ROLLBACK TO cb_nested";

bool setMark(sqlite3* db) {
  char mark[96];
  std::snprintf(mark, sizeof mark, "PRAGMA application_id=%d; PRAGMA user_version=%d",
                static_cast<int>(kStoreApplicationId), static_cast<int>(kStoreFormat));
  return execSql(db, mark);
}

void noteResult(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) lastStoreError = rc;
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) process().busy = true;
}

}  // namespace

sqlite3* StoreConnection::fail(StoreProblem problem, sqlite3* db) {
  problem_ = problem;
  if (db != nullptr) sqlite3_close(db);
  return nullptr;
}

sqlite3* StoreConnection::open(const std::string& folder, StoreAccess access) {
  const std::string& path = path_;
  const bool writing = access == StoreAccess::readWrite;
  if (writing && !makeFolders(folder)) return fail(StoreProblem::cannotMake, nullptr);
  // The program creates the file itself, so that it is the owner's alone from the start.
  int fd = writing ? ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)
                   : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    return fail(!writing && (errno == ENOENT || errno == ENOTDIR) ? StoreProblem::missing
                                                                  : StoreProblem::cannotMake,
                nullptr);
  }
  struct stat st {};
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return fail(StoreProblem::notOurs, nullptr);

  bool complete = false;
  FileKind kind = inspectFile(path, st.st_size, &complete);
  switch (kind) {
    case FileKind::foreign:
      return fail(StoreProblem::notOurs, nullptr);
    case FileKind::newer:
      return fail(StoreProblem::newerVersion, nullptr);
    case FileKind::unreadable:
      return fail(StoreProblem::unusable, nullptr);
    case FileKind::empty:
      if (!writing) return fail(StoreProblem::missing, nullptr);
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
  } else if (ok && !complete) {
    // A store of ours that lost a table gets it back, as it always did; one that has them all
    // is not parsed again for it (the costliest statement of an open).
    ok = execSql(db, kSchema);
  }
  if (!ok) return fail(StoreProblem::unusable, db);
  needsMark_ = kind == FileKind::oursUnmarked;
  return db;
}

StoreConnection::StoreConnection(const std::string& folder, StoreAccess access,
                                 uint64_t* generation)
    : generation_(generation), path_(folder + "/caddiebrain.db") {
  db_ = open(folder, access);
  changed();
}

StoreConnection::~StoreConnection() { close(); }

bool StoreConnection::close() {
  changed();
  cache_.clear();  // statements must be finalised before their connection closes
  functions_.clear();
  bool whole = true;
  if (db_ != nullptr) {
    if (batchDepth_ > 0 && sqlite3_get_autocommit(db_) == 0) execSql(db_, "ROLLBACK");
    whole = checkpoint(db_);
    // The last connection to close also merges the log and removes it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  batchDepth_ = 0;
  batchFailed_ = false;
  needsMark_ = false;
  return whole;
}

Statement* StoreConnection::cached(const char* sql) {
  if (db_ == nullptr) return nullptr;
  auto& slot = cache_[sql];
  if (!slot || !slot->ok()) slot.reset(new Statement(db_, sql, Statement::Kept{}));
  return slot.get();
}

bool StoreConnection::defineFunction(const char* name, int args, StoreFunction function) {
  if (db_ == nullptr) return false;
  for (const char* defined : functions_) {
    if (std::strcmp(defined, name) == 0) return true;
  }
  const int rc = sqlite3_create_function_v2(db_, name, args, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                            nullptr, function, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return false;
  functions_.push_back(name);
  return true;
}

bool StoreConnection::control(const char* sql) {
  Statement* q = cached(sql);
  if (q == nullptr || !q->ok()) return execSql(db_, sql);
  const int rc = q->step();
  q->reset();
  return rc == SQLITE_DONE;
}

// Marks a store of ours from before the mark inside the transaction of its first write; the
// caller commits, then calls markCommitted with the answer.
bool StoreConnection::markIfNeeded(int64_t changesAtStart) {
  if (!needsMark_ || sqlite3_total_changes64(db_) == changesAtStart) return false;
  return setMark(db_);
}

void StoreConnection::markCommitted(bool marked) {
  if (marked) needsMark_ = false;
}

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
  StoreUse use;
  if (!use) return;
  ProcessStore& p = process();
  if (*p.folder.load() == folder || inReadPass()) return;
  closeConnection();
  p.folder.store(std::make_shared<const std::string>(folder));
}

void setStoreAccess(StoreAccess access) {
  StoreUse use;
  if (!use) return;
  ProcessStore& p = process();
  if (p.access == access || inReadPass()) return;
  closeConnection();
  p.access = access;
}

std::string dataFolder() {
  const std::shared_ptr<const std::string> folder = process().folder.load();
  return folder->empty() ? defaultDataFolder() : *folder;
}

std::string storeFilePath() { return dataFolder() + "/caddiebrain.db"; }

StoreProblem storeProblem() {
  StoreUse use;
  if (!use) return StoreProblem::none;
  const ProcessStore& p = process();
  if (p.busy && (p.problem == StoreProblem::none || p.problem == StoreProblem::unusable))
    return StoreProblem::busy;
  return p.problem;
}

std::string storeProblemText() {
  StoreUse use;
  if (!use) return {};
  const StoreProblem problem = storeProblem();
  const std::string& path = process().problemPath;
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

StoreUse::StoreUse() : entered_(enterStore()) {}

StoreUse::~StoreUse() {
  if (entered_) leaveStore();
}

sqlite3* storeConnection() {
  StoreUse use;
  if (!use) return nullptr;
  ProcessStore& p = process();
  if (!p.connection) {
    const std::string folder = dataFolder();
    p.busy = false;
    auto made = std::make_unique<StoreConnection>(folder, p.access, &p.generation);
    p.problem = made->problem();
    p.problemPath = made->path();
    if (!made->ok()) return nullptr;
    p.connection = std::move(made);
    p.current.store(p.connection->handle(), std::memory_order_release);
  }
  return p.connection->handle();
}

bool closeStoreConnection() {
  StoreUse use;
  if (!use) return false;
  return closeConnection();
}

CachedStatement::CachedStatement(sqlite3* db, const char* sql) {
  if (!use_ || db == nullptr) return;
  StoreConnection* connection = connectionOf(db);
  if (connection != nullptr) stmt_ = connection->cached(sql);
}

CachedStatement::~CachedStatement() {
  if (stmt_ != nullptr) stmt_->reset();
}

bool defineStoreFunction(sqlite3* db, const char* name, int args, StoreFunction function) {
  StoreUse use;
  StoreConnection* connection = use && db != nullptr ? connectionOf(db) : nullptr;
  return connection != nullptr && connection->defineFunction(name, args, function);
}

bool execSql(sqlite3* db, const char* sql) {
  const bool store = isStoreConnection(db);
  if (store && !enterStore()) return false;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  noteResult(rc);
  if (store) leaveStore();
  return rc == SQLITE_OK;
}

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (isStoreConnection(db)) {
    if (!enterStore()) return;
    used_ = true;
  }
  prepare(db, sql);
}

Statement::Statement(sqlite3* db, std::string_view sql, Kept) { prepare(db, sql); }

void Statement::prepare(sqlite3* db, std::string_view sql) {
  int rc = SQLITE_MISUSE;
  if (db == nullptr || (rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()),
                                                &stmt_, nullptr)) != SQLITE_OK) {
    noteResult(rc);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

void Statement::release() {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  if (used_) leaveStore();
  used_ = false;
}

Statement::~Statement() { release(); }

Statement::Statement(Statement&& other) noexcept : stmt_(other.stmt_), used_(other.used_) {
  other.stmt_ = nullptr;
  other.used_ = false;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    release();
    stmt_ = other.stmt_;
    used_ = other.used_;
    other.stmt_ = nullptr;
    other.used_ = false;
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

Statement& Statement::bindPointer(int index, void* pointer, const char* type) {
  if (stmt_ != nullptr) sqlite3_bind_pointer(stmt_, index, pointer, type, nullptr);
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

// SQLite rolls a transaction back on its own after some failures (a full disk among them): a
// batch whose transaction is gone has failed, whatever its callers do next.
bool StoreConnection::batchLost() {
  if (batchDepth_ > 0 && sqlite3_get_autocommit(db_) != 0) batchFailed_ = true;
  const bool lost = batchDepth_ > 0 && batchFailed_;
  if (lost) noteResult(SQLITE_ABORT);  // nothing can be written into it any more
  return lost;
}

bool StoreConnection::beginBatch() {
  if (db_ == nullptr || sqlite3_db_readonly(db_, "main") != 0 || readPasses_ > 0) return false;
  changed();
  if (batchDepth_ == 0) {
    if (!control(kBegin)) return false;
    batchFailed_ = false;
    batchChangesAtStart_ = sqlite3_total_changes64(db_);
  } else if (batchLost()) {
    return false;
  }
  ++batchDepth_;
  return true;
}

bool StoreConnection::commitBatch() {
  if (batchDepth_ == 0 || db_ == nullptr) return false;
  changed();
  batchLost();
  if (--batchDepth_ > 0) return !batchFailed_;
  bool ok = !batchFailed_;
  if (ok) {
    bool marked = markIfNeeded(batchChangesAtStart_);
    ok = control(kCommit);
    if (ok) markCommitted(marked);
  }
  if (!ok && sqlite3_get_autocommit(db_) == 0) control(kRollback);
  batchFailed_ = false;
  return ok;
}

void StoreConnection::abortBatch() {
  if (batchDepth_ == 0) return;
  changed();
  batchFailed_ = true;
  if (--batchDepth_ == 0) {
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) control(kRollback);
    batchFailed_ = false;
  }
}

// Transaction control on the store's connection comes from its statement cache.
bool Transaction::control(const char* sql) {
  return store_ != nullptr ? store_->control(sql) : execSql(db_, sql);
}

Transaction::Transaction(sqlite3* db, Scope scope) : db_(db) {
  if (db_ == nullptr) return;
  if (isStoreConnection(db_)) {
    if (!enterStore()) return;
    used_ = true;
    store_ = connectionOf(db_);
  }
  if (sqlite3_db_readonly(db_, "main") != 0) return;
  if (store_ != nullptr) {
    if (store_->readPasses() > 0 || store_->batchLost()) return;
    store_->changed();
  }
  nested_ = sqlite3_get_autocommit(db_) == 0;
  changesAtStart_ = sqlite3_total_changes64(db_);
  joined_ = nested_ && scope == Scope::oneStatement;
  active_ = joined_ || control(nested_ ? kSavepoint : kBegin);
}

Transaction::~Transaction() {
  if (active_ && !joined_) {
    if (store_ != nullptr) store_->changed();
    if (nested_) {
      control(kRollbackTo);
      control(kRelease);
    } else if (sqlite3_get_autocommit(db_) == 0) {
      control(kRollback);
    }
  }
  if (used_) leaveStore();
}

bool Transaction::commit() {
  if (!active_) return false;
  if (store_ != nullptr) store_->changed();
  if (joined_) {
    // The batch's transaction vanishing took the change with it.
    if (sqlite3_get_autocommit(db_) != 0) return false;
  } else if (nested_) {
    // A savepoint whose outer transaction vanished committed nothing.
    if (sqlite3_get_autocommit(db_) != 0 || !control(kRelease)) return false;
  } else {
    bool marked = store_ != nullptr && store_->markIfNeeded(changesAtStart_);
    if (!control(kCommit)) return false;  // the destructor rolls back
    if (store_ != nullptr) store_->markCommitted(marked);
  }
  active_ = false;
  return true;
}

ReadPass::ReadPass(sqlite3* db) {
  if (!use_ || !isStoreConnection(db)) return;
  store_ = connectionOf(db);
  if (store_ == nullptr) return;
  nested_ = store_->readPasses() > 0;
  ++store_->readPasses();
}

ReadPass::~ReadPass() {
  if (store_ != nullptr) --store_->readPasses();
}

namespace {

// The store's connection object when db is it and this thread may use the store; the caller
// holds a StoreUse.
StoreConnection* usedConnection(sqlite3* db) {
  return db != nullptr && heldHere() ? connectionOf(db) : nullptr;
}

}  // namespace

bool beginBatch(sqlite3* db) {
  StoreUse use;
  StoreConnection* connection = use ? usedConnection(db) : nullptr;
  return connection != nullptr && connection->beginBatch();
}

bool commitBatch(sqlite3* db) {
  StoreUse use;
  StoreConnection* connection = use ? usedConnection(db) : nullptr;
  return connection != nullptr && connection->commitBatch();
}

void abortBatch(sqlite3* db) {
  StoreUse use;
  if (StoreConnection* connection = use ? usedConnection(db) : nullptr) connection->abortBatch();
}

int batchDepth() {
  if (!heldHere()) return 0;
  const ProcessStore& p = process();
  return p.connection ? p.connection->batchDepth() : 0;
}

int storeLastError() { return lastStoreError; }

uint64_t storeChangeGeneration() { return heldHere() ? process().generation : 0; }

}  // namespace cb
