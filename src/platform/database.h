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

// The process-wide connection to the store file, opened on first use with WAL and full sync,
// and with the schema in place. Returns null (and leaves nothing behind) when the folder or the
// file cannot be made, the file is not a database of ours, or it cannot be written.
sqlite3* storeConnection();
void closeStoreConnection();

// A transaction that rolls back unless committed. BEGIN IMMEDIATE takes the write lock at
// once, so two processes handing out ids serialise here rather than failing mid-way. Inside an
// open transaction it becomes a savepoint, so a failed step undoes only itself.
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
};

bool execSql(sqlite3* db, const char* sql);

}  // namespace cb
