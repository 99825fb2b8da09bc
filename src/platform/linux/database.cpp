#include "platform/database.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace cb {
namespace {

std::mutex gMutex;
std::string gFolder;  // empty: use the default
sqlite3* gDb = nullptr;
std::map<const char*, std::unique_ptr<Statement>> gCache;  // statements prepared on gDb

void closeLocked() {
  gCache.clear();  // statements must be finalised before their connection closes
  if (gDb != nullptr) {
    sqlite3_close_v2(gDb);
    gDb = nullptr;
  }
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

sqlite3* openConnection(const std::string& folder) {
  if (!makeFolders(folder)) return nullptr;
  std::string path = folder + "/caddiebrain.db";
  // Create the file ourselves so that it is the owner's alone from the start.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  if (!regular) return nullptr;

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 10000);
  bool ok = sqlite3_db_readonly(db, "main") == 0 && execSql(db, "PRAGMA journal_mode=WAL") &&
            execSql(db, "PRAGMA synchronous=FULL") && execSql(db, "PRAGMA foreign_keys=OFF") &&
            execSql(db, kSchema);
  if (ok) {
    // A file that was not a database fails above; one that is another program's database has
    // none of our tables' shape and is refused here.
    Statement check(db, "SELECT handle, name FROM cb_databases LIMIT 0");
    ok = check.ok();
  }
  if (!ok) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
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

std::string dataFolder() {
  std::lock_guard lock(gMutex);
  return gFolder.empty() ? defaultDataFolder() : gFolder;
}

std::string storeFilePath() { return dataFolder() + "/caddiebrain.db"; }

sqlite3* storeConnection() {
  std::string folder = dataFolder();
  std::lock_guard lock(gMutex);
  if (gDb == nullptr) gDb = openConnection(folder);
  return gDb;
}

void closeStoreConnection() {
  std::lock_guard lock(gMutex);
  closeLocked();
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
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (db == nullptr || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_,
                                          nullptr) != SQLITE_OK) {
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

int Statement::step() { return stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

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

Transaction::Transaction(sqlite3* db) : db_(db) {
  if (db_ == nullptr) return;
  nested_ = sqlite3_get_autocommit(db_) == 0;
  active_ = execSql(db_, nested_ ? "SAVEPOINT cb_nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!active_) return;
  if (nested_) {
    execSql(db_, "ROLLBACK TO cb_nested");
    execSql(db_, "RELEASE cb_nested");
  } else {
    execSql(db_, "ROLLBACK");
  }
}

bool Transaction::commit() {
  if (!active_) return false;
  if (!execSql(db_, nested_ ? "RELEASE cb_nested" : "COMMIT")) return false;  // dtor rolls back
  active_ = false;
  return true;
}

}  // namespace cb
