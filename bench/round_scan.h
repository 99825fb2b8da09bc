// The floor the round benchmarks measure against: the round database's rows read straight from
// SQLite in stored order through one prepared statement on the store's own connection, each body
// copied into a round record, and a clock for the runs.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/database.h"
#include "records/round_record.h"
#include "store/store.h"

namespace cb::bench {

using Clock = std::chrono::steady_clock;

inline double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline int64_t streamingScan(int64_t handle, RoundRecord& round) {
  sqlite3* conn = storeConnection();
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(conn, "SELECT key, body FROM cb_records WHERE handle = ?1 ORDER BY seq", -1,
                     &q, nullptr);
  sqlite3_bind_int64(q, 1, handle);
  int64_t sink = 0;
  while (sqlite3_step(q) == SQLITE_ROW) {
    const int n = sqlite3_column_bytes(q, 1);
    std::memcpy(&round, sqlite3_column_blob(q, 1),
                std::min<size_t>(static_cast<size_t>(n), sizeof round));
    sink += sqlite3_column_int64(q, 0) + round.slots[0].gross[4];
  }
  sqlite3_finalize(q);
  return sink;
}

// The round database's handle in the store's own table of databases.
inline int64_t roundDbHandle() {
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(storeConnection(),
                     "SELECT handle FROM cb_databases WHERE name = 'Caddiebrain Rounds V2'", -1, &q,
                     nullptr);
  int64_t handle = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : 0;
  sqlite3_finalize(q);
  return handle;
}

// A store of the benchmark's own in a new temporary folder, open while this lives; closed and
// removed after.
class ScratchStore {
 public:
  ScratchStore() {
    char pattern[] = "/tmp/cbbench.XXXXXX";
    if (const char* made = mkdtemp(pattern)) folder_ = made;
    if (folder_.empty()) return;
    setDataFolder(folder_);
    int created = 0;
    open_ = CbOpenGolfDatabases(&created) == 1;
  }
  ~ScratchStore() {
    if (open_) {
      CbCloseGolfDatabases();
      closeStoreConnection();
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;
  bool open() const { return open_; }

 private:
  std::string folder_;
  bool open_ = false;
};

}  // namespace cb::bench
