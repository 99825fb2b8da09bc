// The process's record store as one object: the handles of the eight databases, each one's
// enumeration position and read-ahead page, and the settings the program keeps in memory. The
// connection underneath is the platform's (platform/database.h), which the registry shares.
// store.h's Cb* functions are thin calls on theStore(); see there for the thread rule. Every
// member is for the thread using the store, inside a StoreUse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/database.h"
#include "store/store.h"

namespace cb {

// An enumeration reads ahead: the records after its position come in pages, one statement for
// each, so that a whole pass costs about what one streaming read of the table does rather than
// a statement per record. A page is what the store held when it was read; it is dropped as soon
// as anything is written through this connection (a change, a commit, a rollback), so a caller
// that changes records between two steps sees its changes exactly as with one read per step.
// Lookups neither use nor move it. Another process's changes show from the next page on.
struct StorePage {
  struct Row {
    int64_t seq;
    uint32_t key;
    uint32_t size;
    size_t offset;  // into bytes
  };
  int64_t handle = 0;
  uint64_t generation = 0;
  int64_t after = 0;  // the position the next row follows; the page is the enumeration's own
  std::vector<Row> rows;
  std::vector<uint8_t> bytes;
  size_t next = 0;
  int64_t want = 0;      // rows to read next time; grows while the enumeration goes on
  bool inOrder = false;  // the next page is read in table order rather than by the index
};

// One open database: its handle (its row of cb_databases) and its enumeration.
struct StoreDatabase {
  int64_t handle = 0;
  int64_t cursor = 0;
  StorePage page;
};

class Store {
 public:
  int open(int* created);
  int close();
  int deleteAll();
  int empty();
  bool isOpen() const;

  int newRecord(int db, void* body, uint32_t size, uint32_t* id, int fresh);
  int updateRecord(int db, const void* body, uint32_t size, uint32_t id);
  int readRecord(int db, void* buffer, uint32_t size, uint32_t id);
  std::optional<std::vector<uint8_t>> readRecordCopy(int db, uint32_t id);
  RecordState readWholeRecord(int db, void* buffer, uint32_t size, uint32_t id);
  int deleteRecord(int db, uint32_t id);
  int firstRecord(int db, void* buffer, uint32_t capacity, uint32_t* id, uint32_t* position,
                  uint32_t* storedSize);
  int nextRecord(int db, void* buffer, uint32_t capacity, uint32_t* id, uint32_t* position,
                 uint32_t* storedSize);
  uint32_t recordCount(int db);
  int forEachRecord(int db, const RecordVisitor& visit);
  std::optional<uint32_t> findRecord(int db, uint32_t id);
  std::vector<uint32_t> recordIds(int db);
  uint32_t nextUniqueId();

  // "Round Options", read once at start-up and written through (store/settings.h).
  struct RoundOptions {
    uint32_t value = 0;
    bool exist = false;
  };
  RoundOptions roundOptions;

 private:
  using Page = StorePage;
  using Database = StoreDatabase;
  // The open databases; closing the store destroys them.
  struct Databases {
    Database at[kStoreCount];
  };

  Database* database(int db);
  sqlite3* openDb(int db);
  std::optional<int64_t> findSeq(sqlite3* conn, int db, uint32_t id);
  bool initialiseStore(sqlite3* conn);
  bool fillPage(sqlite3* conn, Database& d);
  static int readByIndex(sqlite3* conn, Page& page, int64_t rows);
  static int readInTableOrder(sqlite3* conn, Page& page, int64_t last, bool* inOrder);
  static bool pageCurrent(const Database& d);
  int readNext(int db, void* buffer, uint32_t capacity, uint32_t* id, uint32_t* position,
               uint32_t* storedSize);
  int openForReading(sqlite3* conn);
  int findOrMakeDatabases(sqlite3* conn, int* madeAny);
  void refind(sqlite3* conn);

  std::optional<Databases> open_;
};

// The process's one store.
Store& theStore();

}  // namespace cb
