// The one SQLite file that holds the record store and the settings, and the small RAII layer
// the store and the settings use to talk to it: the connection, its statements, transactions
// and batches.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

// The data folder: `--data`, else $CADDIEBRAIN_HOME, else $XDG_DATA_HOME/caddiebrain, else
// ~/.local/share/caddiebrain. setDataFolder() overrides the lookup for this process and closes
// a connection open on another folder (it does nothing while another thread is using the
// store). dataFolder() and storeFilePath() may be read from any thread: the folder is an
// immutable snapshot, swapped whole, so a thread that only needs to know where the store lives
// (the running-copy lock, say) never touches the connection.
std::string defaultDataFolder();
void setDataFolder(const std::string& folder);
std::string dataFolder();
std::string storeFilePath();  // dataFolder() + "/caddiebrain.db"

// The store is used by one thread at a time (store.h says which). A StoreUse is this thread's
// use for the length of one call: it is false when another thread is inside the store or holds
// a batch open, and the caller then fails without touching anything. Nothing ever waits for the
// store. Uses nest; the store is free for another thread once the outermost use ends with no
// batch open.
class StoreUse {
 public:
  StoreUse();
  ~StoreUse();
  StoreUse(const StoreUse&) = delete;
  StoreUse& operator=(const StoreUse&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  bool entered_;
};

// A prepared statement. Bind from 1, read columns from 0. One on the store's connection is a
// use of the store for its lifetime (see StoreUse): on another thread's connection it is never
// prepared.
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
  // A pointer for an SQL function of ours to take back by its type (SQLite's pointer passing:
  // SQL text can neither make nor read one).
  Statement& bindPointer(int index, void* pointer, const char* type);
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
  friend class StoreConnection;
  struct Kept {};
  // A statement the connection keeps in its cache: the holder (CachedStatement) is the use.
  Statement(sqlite3* db, std::string_view sql, Kept);
  void prepare(sqlite3* db, std::string_view sql);
  void release();

  sqlite3_stmt* stmt_ = nullptr;
  bool used_ = false;  // holds a StoreUse
};

// A statement prepared once per connection and kept for reuse; the holder resets it when it goes
// out of scope. Only for fixed SQL text (the text's address is the cache key). Not ok() on any
// connection but the store's, or while another thread uses the store.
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
  StoreUse use_;
  Statement* stmt_ = nullptr;
};

// How the process opens the store. The program reads and writes, making a new store where there
// is none; readOnly (the command-line tool) never creates, converts or marks anything, and finds
// no store where there is no file of ours. Set before the first use; a change closes the
// connection (and does nothing while another thread is using the store).
enum class StoreAccess { readWrite, readOnly };
void setStoreAccess(StoreAccess access);

// Our file carries SQLite's application id and a format number in its user version. A store of
// ours from before the mark (our tables, no id) is taken as ours and marked on its first write.
constexpr int32_t kStoreApplicationId = 0x43644272;  // "CdBr"
constexpr int32_t kStoreFormat = 1;

// Why the last attempt to open the store failed (none, on a thread other than the one using the
// store).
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

// An SQL function of the store's own (see defineStoreFunction).
using StoreFunction = void (*)(sqlite3_context* context, int count, sqlite3_value** args);

// One open connection to the store file, and what hangs on it: the statements prepared on it,
// the open batch and whether the file still wants our mark. Closing is destroying: the
// destructor rolls back a batch left open, merges the write-ahead log when it wrote, and
// closes. The process keeps one (storeConnection()); only the thread using the store touches it.
class StoreConnection {
 public:
  // Opens the store in folder (WAL and full sync, the schema in place, when writing). Not ok(),
  // leaving the file exactly as it was, when the folder or the file cannot be made or the file
  // is not a store of ours; problem() says why. generation is the counter the connection moves
  // (see storeChangeGeneration), which outlives it.
  StoreConnection(const std::string& folder, StoreAccess access, uint64_t* generation);
  ~StoreConnection();
  StoreConnection(const StoreConnection&) = delete;
  StoreConnection& operator=(const StoreConnection&) = delete;

  bool ok() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }
  StoreProblem problem() const { return problem_; }
  const std::string& path() const { return path_; }

  // Finalises every statement, rolls back an open batch and merges the log into the file; true
  // when the file alone holds every committed change. The connection is closed afterwards.
  bool close();

  // The kept statement for this SQL text (see CachedStatement); null when closed.
  Statement* cached(const char* sql);
  // Runs a statement without parameters or rows (BEGIN, COMMIT, a savepoint) from the cache:
  // these run on every change, and parsing them each time cost as much as the change itself.
  bool control(const char* sql);

  bool beginBatch();
  bool commitBatch();
  void abortBatch();
  int batchDepth() const { return batchDepth_; }

  // For Transaction: whether the open batch is lost (SQLite rolled it back on its own); marking
  // an unmarked store of ours inside the transaction of its first write.
  bool batchLost();
  bool markIfNeeded(int64_t changesAtStart);
  void markCommitted(bool marked);
  void changed() { ++*generation_; }
  // How many ReadPasses are open on the connection (see ReadPass).
  int& readPasses() { return readPasses_; }
  // See defineStoreFunction.
  bool defineFunction(const char* name, int args, StoreFunction function);

 private:
  sqlite3* open(const std::string& folder, StoreAccess access);
  sqlite3* fail(StoreProblem problem, sqlite3* db);

  sqlite3* db_ = nullptr;
  uint64_t* generation_;
  StoreProblem problem_ = StoreProblem::none;
  std::string path_;
  std::map<const char*, std::unique_ptr<Statement>> cache_;
  bool needsMark_ = false;  // a store of ours from before the mark
  int batchDepth_ = 0;
  int readPasses_ = 0;
  std::vector<const char*> functions_;  // the names defineFunction has defined
  bool batchFailed_ = false;
  int64_t batchChangesAtStart_ = 0;
};

// The process's connection to the store file, opened on first use. Null, leaving the file
// exactly as it was, when the folder or the file cannot be made or the file is not a store of
// ours (storeProblem() says why), and on a thread other than the one using the store. The
// pointer is for the calling thread's immediate use.
sqlite3* storeConnection();
// Closes the process's connection (destroys it). A writing connection first merges its
// write-ahead log into the store file, so that caddiebrain.db alone holds every committed
// change. False when that could not be done (the log then stays beside the file and is merged
// by the next open), and when another thread is using the store (nothing is closed then).
bool closeStoreConnection();

// A transaction that rolls back unless committed. BEGIN IMMEDIATE takes the write lock at
// once, so two processes handing out ids serialise here rather than failing mid-way. Inside an
// open batch it becomes a savepoint, so a failed step undoes only itself. It fails on a
// read-only connection, and inside a batch that SQLite already rolled back (a full disk can do
// that): nothing may then be written outside the batch that the caller believes still open.
//
// A change made by one statement needs no savepoint of its own inside a batch: SQLite undoes a
// failed statement whole, and the batch's transaction already holds the write lock. Such a
// transaction (oneStatement) joins the batch as it is; outside one it is the usual BEGIN
// IMMEDIATE. Reads inside it are fine; a second change is not.
class Transaction {
 public:
  enum class Scope { steps, oneStatement };
  // On the store's connection, a use of the store for its lifetime (see StoreUse).
  explicit Transaction(sqlite3* db, Scope scope = Scope::steps);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool ok() const { return active_; }
  bool commit();

 private:
  bool control(const char* sql);

  sqlite3* db_;
  StoreConnection* store_ = nullptr;  // when db_ is the store's connection
  bool used_ = false;
  bool nested_ = false;
  bool joined_ = false;  // inside a batch with no savepoint of its own (Scope::oneStatement)
  bool active_ = false;
  int64_t changesAtStart_ = 0;
};

// A read of a table through one statement that calls out for each row (the store's pass over a
// database). While one lives, no transaction or batch can begin on the store's connection, so
// nothing is written under the running statement. On the store's connection, a use of the store
// for its lifetime; not ok() on any other, or while another thread uses the store.
class ReadPass {
 public:
  explicit ReadPass(sqlite3* db);
  ~ReadPass();
  ReadPass(const ReadPass&) = delete;
  ReadPass& operator=(const ReadPass&) = delete;
  bool ok() const { return store_ != nullptr; }
  // Begun inside another pass (its statements are running).
  bool nested() const { return nested_; }

 private:
  StoreUse use_;
  StoreConnection* store_ = nullptr;
  bool nested_ = false;
};

// Batches: one outer transaction that every Transaction inside joins as a savepoint. They nest;
// only the outermost commits. beginBatch fails on a read-only connection. commitBatch is true
// when the outermost commit landed (or, nested, when nothing inside has failed so far);
// abortBatch rolls the whole batch back once its outermost level ends. An open batch keeps the
// store for its thread until the outermost level ends (see StoreUse).
bool beginBatch(sqlite3* db);
bool commitBatch(sqlite3* db);
void abortBatch(sqlite3* db);
int batchDepth();

bool execSql(sqlite3* db, const char* sql);

// Defines an SQL function of the store's own on the store's connection, once for the
// connection's life (defining it again would throw away every prepared statement); name is the
// key, so it must be fixed text. Only SQL run by our code can call it (not a trigger or a view of
// the file). False when db is not the store's connection or SQLite refused.
bool defineStoreFunction(sqlite3* db, const char* name, int args, StoreFunction function);

// The SQLite error that ended this thread's last call of the store, SQLITE_OK when SQLite
// reported none (the call refused the request itself, or never got the store); each outermost
// use of the store starts it afresh. A batch already rolled back counts as SQLITE_ABORT.
int storeLastError();

// Moves on whenever what this process's connection holds may have changed: a transaction or a
// batch begun, committed or rolled back, the connection opened or closed. What was read before
// (an enumeration's read-ahead) is current only while this stays the same. It keeps rising
// across connections. For the thread using the store; 0 on another.
uint64_t storeChangeGeneration();

}  // namespace cb
