#include "store/store.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/database.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "store/owner.h"
#include "store/record_store.h"
#include "store/settings.h"

namespace cb {
namespace {

constexpr const char16_t* kNames[kStoreCount] = {
    u"Caddiebrain Courses V2",   u"Caddiebrain Players V2", u"Caddiebrain Rounds V2",
    u"Caddiebrain Games V2",     u"Caddiebrain Notes V2",   u"Caddiebrain Ads V2",
    u"Caddiebrain MoreShots V2", u"Caddiebrain GPS V2"};

// The first page is small, for callers that stop early; later ones grow to a size whose single
// statement is lost in the cost of the rows, with at most half a megabyte of bodies (fewer, larger
// pages saved a few per cent of a pass over 50,000 rounds; more would only spill out of the
// processor's cache between the two copies). A caller that writes while it
// enumerates throws pages away: after that the pages start again from one row.
constexpr int64_t kFirstPageRows = 16;
constexpr int64_t kLargestPageRows = 512;
constexpr size_t kPageBytes = 512 << 10;

// The page's two ways of reading (see fillPage). By the index, ?3 rows, each taken from the
// statement. In table order the positions up to ?3, NOT INDEXED keeping it on the table's own
// order where the planner would take the index for the handle; each row is handed to
// takePageRow (?4 is the page) inside the one step of the statement: a step and four column
// calls per row were, by a profile, as much again as the walk of the index cost.
constexpr const char* kRowsByIndex =
    "SELECT seq, key, body FROM cb_records WHERE handle = ?1 AND seq > ?2 ORDER BY seq LIMIT ?3";
constexpr const char* kPageRowFunction = "cb_page_row";
constexpr const char* kRowsInTableOrder =
    "SELECT 1 FROM cb_records NOT INDEXED WHERE seq > ?2 AND seq <= ?3 AND handle = ?1 AND "
    "cb_page_row(?4, handle, seq, key, body) LIMIT 1";
constexpr const char* kPagePointer = "cb_store_page";

// The caller has checked that id fits the 16-bit key: a larger one would land on another id.
bool insertRecord(sqlite3* conn, int64_t handle, uint32_t id, const void* body, uint32_t size) {
  CachedStatement q(conn, "INSERT INTO cb_records(handle, key, flag, body) VALUES(?1, ?2, 1, ?3)");
  q->bind(1, handle).bind(2, id).bindBlob(3, body, size);
  return q->run();
}

// Hands out the counter's value and moves it on; 0 when no usable id is left. The caller holds
// the write transaction.
uint32_t takeUniqueId() {
  uint32_t value = 1;
  readSetting(RegRoot::currentUser, kSettingsKey, kUniqueIdValue, &value, sizeof value);
  if (value == 0 || value > kLargestRecordId) return 0;
  uint32_t next = value + 1;
  if (!writeSetting(RegRoot::currentUser, kSettingsKey, kUniqueIdValue, kRegDword, &next,
                    sizeof next)) {
    return 0;
  }
  return value;
}

int64_t findDatabase(sqlite3* conn, const std::string& name) {
  Statement q(conn, "SELECT handle FROM cb_databases WHERE name = ?1");
  q.bind(1, name);
  return q.step() == SQLITE_ROW ? q.columnInt(0) : 0;
}

// Deletes every database of the store and its records, inside the caller's transaction; true
// when something was deleted.
bool deleteDatabases(sqlite3* conn, bool* failed) {
  bool deleted = false;
  *failed = false;
  for (const char16_t* name : kNames) {
    int64_t handle = findDatabase(conn, wideToUtf8(name));
    if (handle == 0) continue;
    Statement records(conn, "DELETE FROM cb_records WHERE handle = ?1");
    Statement database(conn, "DELETE FROM cb_databases WHERE handle = ?1");
    records.bind(1, handle);
    database.bind(1, handle);
    if (!records.run() || !database.run()) {
      *failed = true;
      return false;
    }
    deleted = true;
  }
  return deleted;
}

}  // namespace

Store::Database* Store::database(int db) {
  if (db < 0 || db >= kStoreCount || !open_) return nullptr;
  return &open_->at[db];
}

// The connection when db names an open database, else null.
sqlite3* Store::openDb(int db) {
  const Database* d = database(db);
  if (d == nullptr || d->handle == 0) return nullptr;
  return storeConnection();
}

// The stored key is 16 bits and is compared with the whole id, so a larger id never matches.
std::optional<int64_t> Store::findSeq(sqlite3* conn, int db, uint32_t id) {
  if (id > kLargestRecordId) return std::nullopt;
  CachedStatement q(
      conn, "SELECT seq FROM cb_records WHERE handle = ?1 AND key = ?2 ORDER BY seq LIMIT 1");
  q->bind(1, open_->at[db].handle).bind(2, id);
  if (q->step() != SQLITE_ROW) return std::nullopt;
  return q->columnInt(0);
}

// Sets up a store some of whose databases were just made: the owner, the counter and the
// identity. The counter starts above every id that survived in the other databases.
bool Store::initialiseStore(sqlite3* conn) {
  const int64_t players = open_->at[kPlayerDb].handle;
  if (players != 0 && !findSeq(conn, kPlayerDb, kOwnerId)) {
    uint8_t owner[kOwnerRecordSize];
    makeOwnerRecord(deviceOwnerName(), owner);
    if (!insertRecord(conn, players, kOwnerId, owner, sizeof owner)) return false;
  }
  uint32_t counter =
      CbDeviceType() == 2 || CbDeviceType() == 4 ? kFirstUniqueIdSmartphone : kFirstUniqueId;
  Statement highest(conn, "SELECT MAX(key) FROM cb_records");
  if (highest.step() == SQLITE_ROW) {
    uint32_t top = static_cast<uint32_t>(highest.columnInt(0));
    if (top >= counter) counter = top + 1;
  }
  uint8_t zero[8] = {};
  return writeSetting(RegRoot::currentUser, kSettingsKey, kUniqueIdValue, kRegDword, &counter,
                      sizeof counter) &&
         writeSetting(RegRoot::currentUser, kSettingsKey, kDatabaseIdValue, kRegBinary, zero,
                      sizeof zero);
}

namespace {

// Forgets what the page holds but keeps its memory (about one page's byte budget) for the next
// enumeration: given back at the end of each, it was taken again and its fresh pages
// faulted in by the next, which cost a pass over a thousand records a third of its time.
void restartPage(StorePage& page) {
  page.handle = 0;
  page.generation = 0;
  page.after = 0;
  page.rows.clear();
  page.bytes.clear();
  page.next = 0;
  page.want = 0;
  page.inOrder = false;
}

}  // namespace

// Reads the rows after the enumeration's position into its page; false on a read error.
//
// The eight databases share one table, so the index of each one's insertion order finds its
// rows wherever they lie; but a database that fills the stretch of the table it spans (the rounds
// of a store, say) is read for less straight from the table: a page of the next `want` positions,
// taking this database's rows among them. Each page picks the way for the next one from how
// densely it found this database's rows, so a database scattered among others' rows (the players
// among a season of rounds) never walks their rows and only the first page, by the index, is
// spent finding out.
bool Store::fillPage(sqlite3* conn, Database& d) {
  Page& page = d.page;
  const bool usedUp = page.next >= page.rows.size();
  if (page.want == 0) {
    page.want = kFirstPageRows;
    page.inOrder = false;
  } else {
    page.want = usedUp ? std::min(page.want * 2, kLargestPageRows) : 1;
  }
  page.handle = d.handle;
  page.generation = storeChangeGeneration();
  page.after = d.cursor;
  for (;;) {
    page.rows.clear();
    page.bytes.clear();
    page.next = 0;
    bool inOrder = page.inOrder && page.after <= INT64_MAX - page.want;
    const int rc = inOrder ? readInTableOrder(conn, page, page.after + page.want, &inOrder)
                           : readByIndex(conn, page, page.want);
    // An error leaves nothing.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
      page.rows.clear();
      return false;
    }
    if (page.inOrder && !inOrder) {
      page.inOrder = false;  // it could not be read so: the index reads it
      continue;
    }
    if (inOrder && page.rows.empty()) {
      // None of ours among these positions: only the index can tell the end from a gap.
      page.inOrder = false;
      continue;
    }
    if (!page.rows.empty()) {
      // The positions the page looked at: all it was given, unless its byte budget cut it short.
      const int64_t span =
          inOrder && rc == SQLITE_DONE ? page.want : page.rows.back().seq - page.after;
      // Two in three positions ours: the walk then costs less than the index whatever the size
      // of the others' rows. At one in two, others' rows that fill a leaf page each (2.5 to 4
      // KB) made it read twice the pages, and cost a third more.
      page.inOrder = static_cast<int64_t>(page.rows.size()) * 3 >= span * 2;
    }
    return true;
  }
}

namespace {

// Adds a row to the page. The buffer is kept between enumerations: it grows by doubling, but never
// much past what one page holds.
void addRow(StorePage& page, int64_t seq, uint32_t key, const void* body, uint32_t size) {
  page.rows.push_back({seq, key, size, page.bytes.size()});
  const size_t need = page.bytes.size() + size;
  if (need > page.bytes.capacity()) {
    page.bytes.reserve(std::max(need, std::min(2 * page.bytes.capacity(), kPageBytes + size)));
  }
  const auto* b = static_cast<const uint8_t*>(body);
  if (size != 0) page.bytes.insert(page.bytes.end(), b, b + size);
}

// A page being read in table order, as takePageRow gets it.
struct OrderedFill {
  StorePage* page;
  bool outOfOrder = false;
};

// cb_page_row(fill, handle, seq, key, body): takes one row into the page being read in table
// order. True, which ends the statement, once the page's byte budget is spent (a page cut short
// is whole as far as it goes) or should a row come out of order, which no plan of the statement
// gives (the page is then read again by the index). noexcept: a failed allocation ends the
// program here, as anywhere else, rather than unwinding through SQLite.
void takePageRow(sqlite3_context* context, int, sqlite3_value** args) noexcept {
  auto* fill = static_cast<OrderedFill*>(sqlite3_value_pointer(args[0], kPagePointer));
  if (fill == nullptr) {
    sqlite3_result_error(context, "cb_page_row: not reading a page", -1);
    return;
  }
  StorePage& page = *fill->page;
  if (sqlite3_value_int64(args[1]) != page.handle) {
    sqlite3_result_int(context, 0);
    return;
  }
  const int64_t seq = sqlite3_value_int64(args[2]);
  if (seq <= (page.rows.empty() ? page.after : page.rows.back().seq)) {
    fill->outOfOrder = true;
    sqlite3_result_int(context, 1);
    return;
  }
  const void* body = sqlite3_value_blob(args[4]);
  const auto size = static_cast<uint32_t>(sqlite3_value_bytes(args[4]));
  addRow(page, seq, static_cast<uint32_t>(sqlite3_value_int64(args[3])), body, size);
  sqlite3_result_int(context, page.bytes.size() >= kPageBytes ? 1 : 0);
}

}  // namespace

// The next `rows` rows by the index into the page, up to its byte budget (a page cut short by it
// is whole as far as it goes). SQLite's answer to the last step: SQLITE_ROW when the budget cut
// it short.
int Store::readByIndex(sqlite3* conn, Page& page, int64_t rows) {
  CachedStatement q(conn, kRowsByIndex);
  if (!q.ok()) return SQLITE_MISUSE;
  q->bind(1, page.handle).bind(2, page.after).bind(3, rows);
  int rc = SQLITE_DONE;
  while (page.bytes.size() < kPageBytes && (rc = q->step()) == SQLITE_ROW) {
    const uint32_t size = static_cast<uint32_t>(q->columnBytes(2));
    addRow(page, q->columnInt(0), static_cast<uint32_t>(q->columnInt(1)), q->columnBlob(2), size);
  }
  return rc;
}

// The rows at the positions after the page's up to last into the page, as readByIndex; *inOrder
// false (and nothing read) when they must be read by the index after all.
int Store::readInTableOrder(sqlite3* conn, Page& page, int64_t last, bool* inOrder) {
  *inOrder = false;
  if (!defineStoreFunction(conn, kPageRowFunction, 5, takePageRow)) return SQLITE_DONE;
  CachedStatement q(conn, kRowsInTableOrder);
  if (!q.ok()) return SQLITE_DONE;
  OrderedFill fill{&page};
  q->bind(1, page.handle).bind(2, page.after).bind(3, last).bindPointer(4, &fill, kPagePointer);
  const int rc = q->step();
  if (fill.outOfOrder) {
    page.rows.clear();
    page.bytes.clear();
    return SQLITE_DONE;
  }
  *inOrder = true;
  return rc;
}

// Whether the page holds the enumeration's next row as the store holds it now.
bool Store::pageCurrent(const Database& d) {
  const Page& page = d.page;
  return page.next < page.rows.size() && page.handle == d.handle &&
         page.generation == storeChangeGeneration() && page.after == d.cursor;
}

// The enumeration's next record: from its page, read afresh when used up or out of date.
int Store::readNext(int db, void* buffer, uint32_t capacity, uint32_t* id, uint32_t* position,
                    uint32_t* storedSize) {
  if (position != nullptr) *position = 0;
  Database* open = database(db);
  if (open == nullptr || open->handle == 0) return 0;
  Database& d = *open;
  // A current page was read on this connection (opening or closing one moves the generation),
  // so only a fill needs it.
  if (!pageCurrent(d)) {
    sqlite3* conn = storeConnection();
    if (conn == nullptr) return 0;
    if (!fillPage(conn, d) || d.page.rows.empty()) {
      restartPage(d.page);
      return 0;
    }
  }
  Page& page = d.page;
  const Page::Row& row = page.rows[page.next++];
  d.cursor = row.seq;
  page.after = row.seq;
  if (id != nullptr) *id = row.key;
  if (buffer != nullptr && capacity != 0 && row.size != 0) {
    std::memcpy(buffer, page.bytes.data() + row.offset, row.size < capacity ? row.size : capacity);
  }
  if (storedSize != nullptr) *storedSize = row.size;
  if (position != nullptr) *position = static_cast<uint32_t>(row.seq);
  return 1;
}

bool Store::isOpen() const {
  if (!open_) return false;
  for (const Database& d : open_->at) {
    if (d.handle != 0) return true;
  }
  return false;
}

// A reader (the command-line tool) finds the databases that are there and creates nothing.
int Store::openForReading(sqlite3* conn) {
  int result = 1;
  open_.emplace();
  for (int db = 0; db < kStoreCount; ++db) {
    open_->at[db].handle = findDatabase(conn, wideToUtf8(kNames[db]));
    if (open_->at[db].handle == 0) result = 0;
  }
  return result;
}

// Finds each database, making the missing ones (and setting up the store when any was made),
// inside the caller's transaction.
int Store::findOrMakeDatabases(sqlite3* conn, int* madeAny) {
  int result = 1;
  *madeAny = 0;
  open_.emplace();
  for (int db = 0; db < kStoreCount; ++db) {
    std::string name = wideToUtf8(kNames[db]);
    int64_t& handle = open_->at[db].handle;
    handle = findDatabase(conn, name);
    if (handle != 0) continue;
    *madeAny = 1;
    Statement add(conn, "INSERT INTO cb_databases(name) VALUES(?1)");
    add.bind(1, name);
    if (add.run()) {
      handle = sqlite3_last_insert_rowid(conn);
    } else {
      result = 0;
    }
  }
  if (*madeAny && !initialiseStore(conn)) result = 0;
  return result;
}

// Finds the databases again where they are, every enumeration starting afresh.
void Store::refind(sqlite3* conn) {
  open_.emplace();
  for (int db = 0; db < kStoreCount; ++db) {
    open_->at[db].handle = findDatabase(conn, wideToUtf8(kNames[db]));
  }
}

int Store::open(int* created) {
  int madeAny = 0;
  if (created != nullptr) *created = 0;
  sqlite3* conn = storeConnection();
  if (conn == nullptr) return 0;
  if (sqlite3_db_readonly(conn, "main") != 0) return openForReading(conn);
  // One transaction: a store is never left with its databases made but not set up.
  Transaction txn(conn);
  if (!txn.ok()) return 0;
  int result = findOrMakeDatabases(conn, &madeAny);
  if (!txn.commit()) {
    open_.reset();
    return 0;
  }
  if (created != nullptr) *created = madeAny;
  return result;
}

int Store::close() {
  if (batchDepth() > 0) {
    sqlite3* conn = storeConnection();
    while (batchDepth() > 0) abortBatch(conn);
  }
  open_.reset();
  return 1;
}

int Store::deleteAll() {
  sqlite3* conn = storeConnection();
  if (conn == nullptr) return 0;
  Transaction txn(conn);
  if (!txn.ok()) return 0;
  bool failed = false;
  bool deleted = deleteDatabases(conn, &failed);
  if (failed || !txn.commit()) return 0;
  open_.reset();
  return deleted ? 1 : 0;
}

int Store::empty() {
  sqlite3* conn = storeConnection();
  if (conn == nullptr) return 0;
  int result = 0;
  {
    Transaction txn(conn);
    if (txn.ok()) {
      bool failed = false;
      int madeAny = 0;
      deleteDatabases(conn, &failed);
      // Every database is made again, so the store is set up as a new one.
      if (!failed && findOrMakeDatabases(conn, &madeAny) == 1 && txn.commit()) result = 1;
    }
  }
  if (result == 0) refind(conn);  // nothing changed: the databases are where they were
  return result;
}

int Store::newRecord(int db, void* body, uint32_t size, uint32_t* id, int fresh) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr || body == nullptr || id == nullptr || size < 4) return 0;
  // A fresh id moves the counter as well: two changes, which a failure undoes together.
  Transaction txn(conn, fresh == 1 ? Transaction::Scope::steps : Transaction::Scope::oneStatement);
  if (!txn.ok()) return 0;
  uint32_t newId = *id;
  if (fresh == 1) {
    newId = takeUniqueId();
    if (newId == 0) return 0;
  } else if (newId == 0 || newId > kLargestRecordId) {
    return 0;  // id 0 means no record, and a key holds 16 bits: it could never be found again
  }
  // The id and the record are committed together, and the caller's body changes only then.
  std::vector<uint8_t> copy(static_cast<const uint8_t*>(body),
                            static_cast<const uint8_t*>(body) + size);
  writeLe32(copy.data(), newId);
  if (!insertRecord(conn, open_->at[db].handle, newId, copy.data(), size) || !txn.commit()) {
    return 0;
  }
  writeLe32(static_cast<uint8_t*>(body), newId);
  *id = newId;
  return 1;
}

int Store::updateRecord(int db, const void* body, uint32_t size, uint32_t id) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr || (body == nullptr && size != 0)) return 0;
  Transaction txn(conn, Transaction::Scope::oneStatement);
  if (!txn.ok()) return 0;
  auto seq = findSeq(conn, db, id);
  if (!seq) return 0;
  CachedStatement q(conn, "UPDATE cb_records SET flag = 1, body = ?1 WHERE seq = ?2");
  q->bindBlob(1, body, size).bind(2, *seq);
  return q->run() && txn.commit() ? 1 : 0;
}

int Store::readRecord(int db, void* buffer, uint32_t size, uint32_t id) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr || (buffer == nullptr && size != 0) || id > kLargestRecordId) return 0;
  CachedStatement q(conn,
                    "SELECT body FROM cb_records WHERE handle = ?1 AND key = ?2 "
                    "ORDER BY seq LIMIT 1");
  q->bind(1, open_->at[db].handle).bind(2, id);
  if (q->step() != SQLITE_ROW) return 0;
  uint32_t stored = static_cast<uint32_t>(q->columnBytes(0));
  uint32_t n = stored < size ? stored : size;
  if (n != 0) std::memcpy(buffer, q->columnBlob(0), n);
  return 1;
}

RecordState Store::readWholeRecord(int db, void* buffer, uint32_t size, uint32_t id) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr || (buffer == nullptr && size != 0) || id > kLargestRecordId)
    return RecordState::absent;
  CachedStatement q(conn,
                    "SELECT body FROM cb_records WHERE handle = ?1 AND key = ?2 "
                    "ORDER BY seq LIMIT 1");
  q->bind(1, open_->at[db].handle).bind(2, id);
  if (q->step() != SQLITE_ROW) return RecordState::absent;
  if (static_cast<uint32_t>(q->columnBytes(0)) != size) return RecordState::damaged;
  if (size != 0) std::memcpy(buffer, q->columnBlob(0), size);
  return RecordState::whole;
}

std::optional<std::vector<uint8_t>> Store::readRecordCopy(int db, uint32_t id) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr || id > kLargestRecordId) return std::nullopt;
  CachedStatement q(conn,
                    "SELECT body FROM cb_records WHERE handle = ?1 AND key = ?2 "
                    "ORDER BY seq LIMIT 1");
  q->bind(1, open_->at[db].handle).bind(2, id);
  if (q->step() != SQLITE_ROW) return std::nullopt;
  const auto* p = static_cast<const uint8_t*>(q->columnBlob(0));
  return std::vector<uint8_t>(p, p + q->columnBytes(0));
}

int Store::deleteRecord(int db, uint32_t id) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr) return 0;
  Transaction txn(conn, Transaction::Scope::oneStatement);
  if (!txn.ok()) return 0;
  auto seq = findSeq(conn, db, id);
  if (!seq) return 0;
  CachedStatement q(conn, "DELETE FROM cb_records WHERE seq = ?1");
  q->bind(1, *seq);
  return q->run() && txn.commit() ? 1 : 0;
}

int Store::firstRecord(int db, void* buffer, uint32_t capacity, uint32_t* id, uint32_t* position,
                       uint32_t* storedSize) {
  if (Database* d = database(db)) {
    d->cursor = 0;
    restartPage(d->page);
  }
  return readNext(db, buffer, capacity, id, position, storedSize);
}

int Store::nextRecord(int db, void* buffer, uint32_t capacity, uint32_t* id, uint32_t* position,
                      uint32_t* storedSize) {
  return readNext(db, buffer, capacity, id, position, storedSize);
}

int Store::forEachRecord(int db, const RecordVisitor& visit) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr) return 0;
  ReadPass pass(conn);
  if (!pass.ok()) return 0;
  static constexpr const char* kAll =
      "SELECT key, body FROM cb_records WHERE handle = ?1 ORDER BY seq";
  // A pass begun from another pass's visitor needs a statement of its own.
  std::optional<CachedStatement> kept;
  Statement own;
  Statement* q = &own;
  if (pass.nested()) {
    own = Statement(conn, kAll);
  } else {
    kept.emplace(conn, kAll);
    if (kept->ok()) q = &**kept;
  }
  if (!q->ok()) return 0;
  q->bind(1, open_->at[db].handle);
  int rc;
  while ((rc = q->step()) == SQLITE_ROW) {
    const void* body = q->columnBlob(1);
    const auto size = static_cast<uint32_t>(q->columnBytes(1));
    if (!visit(static_cast<uint32_t>(q->columnInt(0)), body, size)) return 1;
  }
  return rc == SQLITE_DONE ? 1 : 0;
}

uint32_t Store::recordCount(int db) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr) return 0;
  CachedStatement q(conn, "SELECT COUNT(*) FROM cb_records WHERE handle = ?1");
  q->bind(1, open_->at[db].handle);
  return q->step() == SQLITE_ROW ? static_cast<uint32_t>(q->columnInt(0)) : 0;
}

std::optional<uint32_t> Store::findRecord(int db, uint32_t id) {
  sqlite3* conn = openDb(db);
  if (conn == nullptr) return std::nullopt;
  auto seq = findSeq(conn, db, id);
  if (!seq) return std::nullopt;
  return static_cast<uint32_t>(*seq);
}

std::vector<uint32_t> Store::recordIds(int db) {
  std::vector<uint32_t> ids;
  sqlite3* conn = openDb(db);
  if (conn == nullptr) return ids;
  CachedStatement q(conn, "SELECT key FROM cb_records WHERE handle = ?1 ORDER BY seq");
  q->bind(1, open_->at[db].handle);
  while (q->step() == SQLITE_ROW) ids.push_back(static_cast<uint32_t>(q->columnInt(0)));
  return ids;
}

uint32_t Store::nextUniqueId() {
  sqlite3* conn = storeConnection();
  if (conn == nullptr) return 0;
  Transaction txn(conn);
  if (!txn.ok()) return 0;
  uint32_t id = takeUniqueId();
  return id != 0 && txn.commit() ? id : 0;
}

Store& theStore() {
  // Never destroyed, like the connection under it: nothing at exit may find it gone.
  static Store* store = new Store;
  return *store;
}

// The platform's names, each one call on the process's store, made inside a use of it: on a
// thread other than the one using the store every call fails at once and changes nothing.

const char16_t* storeName(int db) { return db >= 0 && db < kStoreCount ? kNames[db] : nullptr; }

bool CbStoreIsOpen() {
  StoreUse use;
  return use && theStore().isOpen();
}

int CbOpenGolfDatabases(int* created) {
  if (created != nullptr) *created = 0;
  StoreUse use;
  return use ? theStore().open(created) : 0;
}

int CbCloseGolfDatabases() {
  StoreUse use;
  return use ? theStore().close() : 0;
}

int CbDeleteGolfDatabase() {
  StoreUse use;
  return use ? theStore().deleteAll() : 0;
}

int CbEmptyGolfDatabases() {
  StoreUse use;
  return use ? theStore().empty() : 0;
}

int CbNewRecord(int db, void* body, uint32_t size, uint32_t* id, int fresh) {
  StoreUse use;
  return use ? theStore().newRecord(db, body, size, id, fresh) : 0;
}

int CbUpdateRecord(int db, const void* body, uint32_t size, uint32_t id) {
  StoreUse use;
  return use ? theStore().updateRecord(db, body, size, id) : 0;
}

int CbReadRecord(int db, void* buffer, uint32_t size, uint32_t id) {
  StoreUse use;
  return use ? theStore().readRecord(db, buffer, size, id) : 0;
}

RecordState CbReadWholeRecord(int db, void* buffer, uint32_t size, uint32_t id) {
  StoreUse use;
  return use ? theStore().readWholeRecord(db, buffer, size, id) : RecordState::absent;
}

std::optional<std::vector<uint8_t>> CbReadRecordCopy(int db, uint32_t id) {
  StoreUse use;
  if (!use) return std::nullopt;
  return theStore().readRecordCopy(db, id);
}

int CbDeleteRecord(int db, uint32_t id) {
  StoreUse use;
  return use ? theStore().deleteRecord(db, id) : 0;
}

int CbFirstRecord(int db, void* buffer, uint32_t capacity, uint32_t* id, uint32_t* position,
                  uint32_t* storedSize) {
  if (position != nullptr) *position = 0;
  StoreUse use;
  return use ? theStore().firstRecord(db, buffer, capacity, id, position, storedSize) : 0;
}

int CbNextRecord(int db, void* buffer, uint32_t capacity, uint32_t* id, uint32_t* position,
                 uint32_t* storedSize) {
  if (position != nullptr) *position = 0;
  StoreUse use;
  return use ? theStore().nextRecord(db, buffer, capacity, id, position, storedSize) : 0;
}

uint32_t CbRecordCount(int db) {
  StoreUse use;
  return use ? theStore().recordCount(db) : 0;
}

int forEachRecord(int db, const RecordVisitor& visit) {
  StoreUse use;
  return use && visit ? theStore().forEachRecord(db, visit) : 0;
}

std::optional<uint32_t> CbFindRecord(int db, uint32_t id) {
  StoreUse use;
  if (!use) return std::nullopt;
  return theStore().findRecord(db, id);
}

std::vector<uint32_t> CbRecordIds(int db) {
  StoreUse use;
  if (!use) return {};
  return theStore().recordIds(db);
}

uint32_t CbNextUniqueID() {
  StoreUse use;
  return use ? theStore().nextUniqueId() : 0;
}

int CbDeviceType() { return 0; }

int CbVolumePath(std::string* path) {
  if (path == nullptr) return 0;
  *path = storeFilePath();
  return 1;
}

// The registry goes through the same connection, and so through the same use of the store.

int CbReadDatabaseId(uint8_t id[8]) {
  return readSetting(RegRoot::currentUser, kSettingsKey, kDatabaseIdValue, id, 8);
}

int CbWriteDatabaseId(const uint8_t id[8]) {
  return writeSetting(RegRoot::currentUser, kSettingsKey, kDatabaseIdValue, kRegBinary, id, 8);
}

int CbReadUniqueId(uint32_t* value) {
  return readSetting(RegRoot::currentUser, kSettingsKey, kUniqueIdValue, value, sizeof *value);
}

int CbSetUniqueId(uint32_t value) {
  return writeSetting(RegRoot::currentUser, kSettingsKey, kUniqueIdValue, kRegDword, &value,
                      sizeof value);
}

int CbBeginBatch() {
  StoreUse use;
  return use && beginBatch(storeConnection()) ? 1 : 0;
}

int CbCommitBatch() {
  StoreUse use;
  if (!use || batchDepth() == 0) return 0;
  return commitBatch(storeConnection()) ? 1 : 0;
}

void CbAbortBatch() {
  StoreUse use;
  if (!use || batchDepth() == 0) return;
  abortBatch(storeConnection());
}

}  // namespace cb
