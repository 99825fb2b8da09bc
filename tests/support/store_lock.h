// Another connection that holds the store file's write lock, as another program would, while it
// lives; the store's own connection stops waiting for it at once, so that a write meets the lock
// (SQLITE_BUSY) without the busy wait a real run has.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/database.h"

namespace cb::test {

class StoreLock {
 public:
  StoreLock() {
    sqlite3_busy_timeout(storeConnection(), 0);
    EXPECT_EQ(sqlite3_open(storeFilePath().c_str(), &other_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~StoreLock() { release(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  void release() {
    if (other_ == nullptr) return;
    sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other_);
    other_ = nullptr;
  }

 private:
  sqlite3* other_ = nullptr;
};

}  // namespace cb::test
