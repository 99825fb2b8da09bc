/*
 * Cuts a stored record's body with plain SQL on the store's own connection and later writes the
 * saved bytes back.
 */
#include "support/damaged_record.h"

#include <gtest/gtest.h>

#include "platform/database.h"
#include "platform/locale.h"
#include "store/store.h"

namespace cb::test {
namespace {

// ?1 and ?2 pick the row; ?3 is left for the new value, so the binds below must keep these
// numbers.
constexpr const char* kWhere =
    " WHERE key = ?2 AND handle = (SELECT handle FROM cb_databases WHERE name = ?1)";

}  // namespace

std::vector<uint8_t> cutRecordShort(int db, uint32_t id, int bytes) {
  std::vector<uint8_t> body;
  if (auto stored = CbReadRecordCopy(db, id)) body = *stored;
  // Strictly greater, so that the cut removes something: a 10-byte body cut to 10 fails here.
  EXPECT_GT(body.size(), static_cast<size_t>(bytes)) << "record " << id;
  Statement q(storeConnection(),
              std::string("UPDATE cb_records SET body = substr(body, 1, ?3)") + kWhere);
  q.bind(1, wideToUtf8(storeName(db))).bind(2, int64_t{id}).bind(3, int64_t{bytes});
  EXPECT_TRUE(q.run());
  // An UPDATE that matches no row still succeeds; the count shows that the record was found.
  EXPECT_EQ(sqlite3_changes(storeConnection()), 1);
  return body;
}

void restoreRecordBody(int db, uint32_t id, const std::vector<uint8_t>& body) {
  Statement q(storeConnection(), std::string("UPDATE cb_records SET body = ?3") + kWhere);
  q.bind(1, wideToUtf8(storeName(db))).bind(2, int64_t{id}).bindBlob(3, body.data(), body.size());
  EXPECT_TRUE(q.run());
  EXPECT_EQ(sqlite3_changes(storeConnection()), 1);
}

}  // namespace cb::test
