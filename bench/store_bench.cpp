// The record store beside plain prepared SQLite statements on an equivalent table, in the same
// run: read by id, rewrite by id, add with a fresh id and a full enumeration, with 1,000, 10,000
// and 50,000 round records of 1,820 bytes.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/database.h"
#include "store/store.h"

namespace {

using Clock = std::chrono::steady_clock;
// Every body written here is bound with this length, and enumerate copies this many bytes per row,
// so vectors and read buffers must hold at least 1,820 bytes.
constexpr uint32_t kBody = 1820;

// The elapsed time is shared over count operations; a count of 1 gives the whole time in
// microseconds, which the enumeration below divides by 1000 to get milliseconds.
double microsPer(Clock::time_point start, int count) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

// The statements are prepared once and reused, so the timed loops pay for binding and stepping but
// not for parsing SQL.
struct Plain {
  sqlite3* db = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  sqlite3_stmt* add = nullptr;
  sqlite3_stmt* scan = nullptr;

  // The table must exist before the statements are prepared, because preparing against a missing
  // table fails. With WAL and synchronous=FULL each commit waits for the log to reach the disk.
  // The index on (key, seq) lets the read find the lowest seq of a key without sorting.
  explicit Plain(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE r(seq INTEGER PRIMARY KEY, key INTEGER, body BLOB);"
                 "CREATE INDEX r_key ON r(key, seq);",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "SELECT body FROM r WHERE key = ?1 ORDER BY seq LIMIT 1", -1, &read,
                       nullptr);
    sqlite3_prepare_v2(db, "UPDATE r SET body = ?1 WHERE key = ?2", -1, &write, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO r(key, body) VALUES(?1, ?2)", -1, &add, nullptr);
    sqlite3_prepare_v2(db, "SELECT key, body FROM r ORDER BY seq", -1, &scan, nullptr);
  }
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  ~Plain() {
    for (sqlite3_stmt* s : {read, write, add, scan}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so body must stay alive and
  // unchanged until the step is done. There is no transaction here: the caller opens one, so that
  // the bulk load can share a single commit.
  void insert(uint32_t key, const std::vector<uint8_t>& body) {
    sqlite3_bind_int64(add, 1, key);
    sqlite3_bind_blob(add, 2, body.data(), kBody, SQLITE_STATIC);
    sqlite3_step(add);
    sqlite3_reset(add);
  }
  // An unknown key leaves out untouched. The reset matters after a hit too, since the statement
  // has not run to its end and would otherwise keep its read transaction open.
  void readOne(uint32_t key, uint8_t* out) {
    sqlite3_bind_int64(read, 1, key);
    if (sqlite3_step(read) == SQLITE_ROW) {
      std::memcpy(out, sqlite3_column_blob(read, 0),
                  static_cast<size_t>(sqlite3_column_bytes(read, 0)));
    }
    sqlite3_reset(read);
  }
  // The write lock is taken at BEGIN, and each call commits on its own, so the figure includes one
  // full commit per rewrite.
  void rewrite(uint32_t key, const std::vector<uint8_t>& body) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_blob(write, 1, body.data(), kBody, SQLITE_STATIC);
    sqlite3_bind_int64(write, 2, key);
    sqlite3_step(write);
    sqlite3_reset(write);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  size_t enumerate(uint8_t* out) {
    size_t n = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
      std::memcpy(out, sqlite3_column_blob(scan, 1), kBody);
      ++n;
    }
    sqlite3_reset(scan);
    return n;
  }
};

// The last column is store time over plain time: 3.00 against 2.00 prints 1.50x, and a value below
// 1 means the store was faster.
void row(const char* what, int records, double ours, double plain) {
  std::printf("%-22s %8d %12.2f %12.2f %8.2fx\n", what, records, ours, plain, ours / plain);
}

void run(int records, const std::string& root) {
  std::string folder = root + "/n" + std::to_string(records);
  std::filesystem::create_directories(folder);
  cb::setDataFolder(folder);
  int created = 0;
  cb::CbOpenGolfDatabases(&created);
  Plain plain(folder + "/plain.db");

  // Both sides are loaded inside one batch or transaction, so the load does not pay for a commit
  // per record. The plain table takes the ids the store handed out, which makes the picks below
  // valid on both sides.
  std::vector<uint8_t> body(kBody, 0x5A);
  std::vector<uint32_t> ids;
  cb::CbBeginBatch();
  sqlite3_exec(plain.db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < records; ++i) {
    uint32_t id = 0;
    cb::CbNewRecord(cb::kRoundDb, body.data(), kBody, &id, 1);
    ids.push_back(id);
    plain.insert(id, body);
  }
  sqlite3_exec(plain.db, "COMMIT", nullptr, nullptr, nullptr);
  cb::CbCommitBatch();

  // The fixed seed gives the same sequence of picks on each start, and drawing them before the
  // clock starts keeps the generator out of the timings. An id may be picked more than once.
  std::mt19937 rng(42);
  std::vector<uint32_t> picks(20000);
  for (auto& p : picks) p = ids[rng() % ids.size()];
  std::vector<uint8_t> out(kBody);

  auto t = Clock::now();
  for (uint32_t id : picks) cb::CbReadRecord(cb::kRoundDb, out.data(), kBody, id);
  double ourRead = microsPer(t, static_cast<int>(picks.size()));
  t = Clock::now();
  for (uint32_t id : picks) plain.readOne(id, out.data());
  row("read by id (us)", records, ourRead, microsPer(t, static_cast<int>(picks.size())));

  // Far fewer than the 20,000 reads, because each plain write waits for its own commit. The
  // rewrites use the first 300 picks.
  const int writes = 300;
  t = Clock::now();
  for (int i = 0; i < writes; ++i) cb::CbUpdateRecord(cb::kRoundDb, body.data(), kBody, picks[i]);
  double ourWrite = microsPer(t, writes);
  t = Clock::now();
  for (int i = 0; i < writes; ++i) plain.rewrite(picks[i], body);
  row("rewrite by id (us)", records, ourWrite, microsPer(t, writes));

  t = Clock::now();
  for (int i = 0; i < writes; ++i) {
    uint32_t id = 0;
    cb::CbNewRecord(cb::kRoundDb, body.data(), kBody, &id, 1);
  }
  double ourAdd = microsPer(t, writes);
  t = Clock::now();
  for (int i = 0; i < writes; ++i) {
    sqlite3_exec(plain.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The plain table has no id generator, so keys 60000 to 60299 are made up here; its key index
    // is not unique, so a repeated key would not fail.
    plain.insert(static_cast<uint32_t>(60000 + i), body);
    sqlite3_exec(plain.db, "COMMIT", nullptr, nullptr, nullptr);
  }
  row("add, fresh id (us)", records, ourAdd, microsPer(t, writes));

  // A pass over the whole database, the best of a few so that a stray pause of the machine
  // weighs on neither side.
  double ourScan = 1e300, plainScan = 1e300;
  for (int pass = 0; pass < 5; ++pass) {
    t = Clock::now();
    uint32_t id = 0;
    // The body is empty because the calls in the loop header do the work, copying each record into
    // out. Both sides have had 300 adds by now, so the size labelled 1,000 scans 1,300 rows.
    for (int more = cb::CbFirstRecord(cb::kRoundDb, out.data(), kBody, &id); more;
         more = cb::CbNextRecord(cb::kRoundDb, out.data(), kBody, &id)) {
    }
    ourScan = std::min(ourScan, microsPer(t, 1) / 1000.0);
    t = Clock::now();
    plain.enumerate(out.data());
    plainScan = std::min(plainScan, microsPer(t, 1) / 1000.0);
  }
  row("enumerate all (ms)", records, ourScan, plainScan);

  // The store is closed before the next size points the data folder elsewhere, and before main
  // removes the folders.
  cb::CbCloseGolfDatabases();
  cb::closeStoreConnection();
}

}  // namespace

int main() {
  char pattern[] = "/tmp/cbbench.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) return 1;
  std::string root = made;
  std::printf("%-22s %8s %12s %12s %9s\n", "operation", "records", "store", "plain SQLite",
              "ratio");
  for (int n : {1000, 10000, 50000}) run(n, root);
  std::filesystem::remove_all(root);
  std::printf(
      "\nTarget, at every size: a read by id within 1.5x of plain SQLite and the same cost at\n"
      "every size, a rewrite within 1.1x, an add with a fresh id within 1.2x, a full\n"
      "enumeration within 1.3x.\n");
  return 0;
}
