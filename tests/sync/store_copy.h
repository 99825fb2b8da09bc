// What a copy of caddiebrain.db alone holds: the file is copied by itself (no log beside it) into
// a folder of its own and read there, as a backup of "the store file" would be.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_store.h"

namespace cb::test {

struct StoreCopy {
  bool opened = false;
  std::string integrity;  // PRAGMA integrity_check's answer
  // database name -> record key -> body
  std::map<std::string, std::map<uint32_t, std::vector<uint8_t>>> records;

  const std::map<uint32_t, std::vector<uint8_t>>& of(const std::string& name) const {
    static const std::map<uint32_t, std::vector<uint8_t>> kNone;
    auto found = records.find(name);
    return found != records.end() ? found->second : kNone;
  }
};

inline StoreCopy copyOfStoreFile(const std::string& storeFile) {
  StoreCopy copy;
  TempDir elsewhere;
  const std::string lone = elsewhere.file("caddiebrain.db");
  std::error_code error;
  if (!std::filesystem::copy_file(storeFile, lone, error)) return copy;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(lone.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW) {
      copy.integrity = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    }
    sqlite3_finalize(q);
    q = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name, key, body FROM cb_records JOIN cb_databases "
                           "USING(handle) ORDER BY seq",
                           -1, &q, nullptr) == SQLITE_OK) {
      copy.opened = true;
      while (sqlite3_step(q) == SQLITE_ROW) {
        const auto* body = static_cast<const uint8_t*>(sqlite3_column_blob(q, 2));
        copy.records[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))]
                    [static_cast<uint32_t>(sqlite3_column_int64(q, 1))] =
            std::vector<uint8_t>(body, body + sqlite3_column_bytes(q, 2));
      }
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return copy;
}

}  // namespace cb::test
