// The one SQLite file that holds the record store and the settings, and the small RAII layer
// the store and the settings use to talk to it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace cb {

// The data folder: `--data`, else $CADDIEBRAIN_HOME, else $XDG_DATA_HOME/caddiebrain, else
// ~/.local/share/caddiebrain. setDataFolder() overrides the lookup for this process and closes
// a connection open on another folder.
std::string defaultDataFolder();
void setDataFolder(const std::string& folder);
std::string dataFolder();
std::string storeFilePath();  // dataFolder() + "/caddiebrain.db"

// A prepared statement. Bind from 1, read columns from 0.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bindBlob(int index, const void* data, size_t size);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  // Runs the statement to its end; true when it finished without error.
  bool run();
  void reset();

  int64_t columnInt(int column) const;
  const void* columnBlob(int column) const;
  int columnBytes(int column) const;
  std::string columnText(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// A statement prepared once per connection and kept for reuse; the holder resets it when it goes
// out of scope. Only for fixed SQL text (the text's address is the cache key).
class CachedStatement {
 public:
  CachedStatement(sqlite3* db, const char* sql);
  ~CachedStatement();
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  bool ok() const { return stmt_ != nullptr && stmt_->ok(); }
  Statement& operator*() { return *stmt_; }
  Statement* operator->() { return stmt_; }

 private:
  Statement* stmt_ = nullptr;
};

// How the process opens the store. The program reads and writes, making a new store where there
// is none; readOnly (the command-line tool) never creates, converts or marks anything, and finds
// no store where there is no file of ours. Set before the first use; a change closes the
// connection.
enum class StoreAccess { readWrite, readOnly };
void setStoreAccess(StoreAccess access);

// Our file carries SQLite's application id and a format number in its user version. A store of
// ours from before the mark (our tables, no id) is taken as ours and marked on its first write.
constexpr int32_t kStoreApplicationId = 0x43644272;  // "CdBr"
constexpr int32_t kStoreFormat = 1;

// Why the last attempt to open the store failed.
enum class StoreProblem {
  none,
  cannotMake,    // the folder or the file could not be made, or the file cannot be read
  missing,       // read-only: there is no store file (or an empty one)
  notOurs,       // a file that is not a database, or another program's database
  newerVersion,  // ours, but written by a later format than this program knows
  unusable,      // ours, but it cannot be opened or set up (disk full, damaged)
  busy,          // another process holds it locked, longer than we wait
};
StoreProblem storeProblem();
// The problem as a sentence that names the file; empty when there is none.
std::string storeProblemText();

// The process-wide connection to the store file, opened on first use (WAL and full sync, the
// schema in place, when writing). Returns null, leaving the file exactly as it was, when the
// folder or the file cannot be made or the file is not a store of ours; storeProblem() says why.
sqlite3* storeConnection();
// Closes the connection. A writing connection first merges its write-ahead log into the store
// file, so that caddiebrain.db alone holds every committed change. False when that could not be
// done (the log then stays beside the file and is merged by the next open).
bool closeStoreConnection();

// A transaction that rolls back unless committed. BEGIN IMMEDIATE takes the write lock at
// once, so two processes handing out ids serialise here rather than failing mid-way. Inside an
// open batch it becomes a savepoint, so a failed step undoes only itself. It fails on a
// read-only connection, and inside a batch that SQLite already rolled back (a full disk can do
// that): nothing may then be written outside the batch that the caller believes still open.
class Transaction {
 public:
  explicit Transaction(sqlite3* db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool ok() const { return active_; }
  bool commit();

 private:
  sqlite3* db_;
  bool nested_ = false;
  bool active_ = false;
  int64_t changesAtStart_ = 0;
};

// Batches: one outer transaction that every Transaction inside joins as a savepoint. They nest;
// only the outermost commits. beginBatch fails on a read-only connection. commitBatch is true
// when the outermost commit landed (or, nested, when nothing inside has failed so far);
// abortBatch rolls the whole batch back once its outermost level ends.
bool beginBatch(sqlite3* db);
bool commitBatch(sqlite3* db);
void abortBatch(sqlite3* db);
int batchDepth();

bool execSql(sqlite3* db, const char* sql);

// Moves on whenever what this process's connection holds may have changed: a transaction or a
// batch begun, committed or rolled back, the connection closed. What was read before (an
// enumeration's read-ahead) is current only while this stays the same.
uint64_t storeChangeGeneration();

}  // namespace cb
