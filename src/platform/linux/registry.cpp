/*
 * Keeps registry-style settings as rows of the SQLite table cb_registry, addressed by root, key
 * and value name. Lookups report a failure the same way as a missing value: 0, false or an empty
 * list. Writes and deletes run inside a Transaction and succeed only once it commits. Keys get no
 * rows of their own here, so a subkey is listed only while some value is stored in it or deeper.
 */
#include "platform/registry.h"

#include <cstring>
#include <set>

#include "platform/database.h"

namespace cb {
namespace {

// The result is stored in the root column, so changing these numbers would orphan rows already
// written.
int rootCode(RegRoot root) { return root == RegRoot::currentUser ? 0 : 1; }

}  // namespace

int readSetting(RegRoot root, const std::string& key, const std::string& valueName, void* buffer,
                uint32_t size) {
  sqlite3* db = storeConnection();
  if (db == nullptr || buffer == nullptr) return 0;
  CachedStatement q(db, "SELECT data FROM cb_registry WHERE root = ?1 AND key = ?2 AND name = ?3");
  if (!q.ok()) return 0;
  q->bind(1, rootCode(root)).bind(2, key).bind(3, valueName);
  if (q->step() != SQLITE_ROW) return 0;
  int bytes = q->columnBytes(0);
  // Like the registry: a value larger than the buffer is a failed read, not a cut one.
  if (bytes < 0 || static_cast<uint32_t>(bytes) > size) return 0;
  // A zero-length value still returns 1 and leaves the buffer untouched; SQLite gives a null
  // pointer for an empty blob, which memcpy must not receive.
  if (bytes > 0) std::memcpy(buffer, q->columnBlob(0), static_cast<size_t>(bytes));
  return 1;
}

int writeSetting(RegRoot root, const std::string& key, const std::string& valueName, uint32_t type,
                 const void* data, uint32_t size) {
  sqlite3* db = storeConnection();
  if (db == nullptr || (data == nullptr && size != 0)) return 0;
  Transaction txn(db, Transaction::Scope::oneStatement);
  // The upsert needs a unique index or primary key on exactly (root, key, name).
  CachedStatement q(
      db,
      "INSERT INTO cb_registry(root, key, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(root, key, name) DO UPDATE SET type = excluded.type, "
      "data = excluded.data");
  if (!txn.ok() || !q.ok()) return 0;
  q->bind(1, rootCode(root)).bind(2, key).bind(3, valueName).bind(4, type).bindBlob(5, data, size);
  return q->run() && txn.commit() ? 1 : 0;
}

int deleteSetting(RegRoot root, const std::string& key, const std::string& valueName) {
  sqlite3* db = storeConnection();
  if (db == nullptr) return 0;
  Transaction txn(db, Transaction::Scope::oneStatement);
  CachedStatement q(db, "DELETE FROM cb_registry WHERE root = ?1 AND key = ?2 AND name = ?3");
  if (!txn.ok() || !q.ok()) return 0;
  q->bind(1, rootCode(root)).bind(2, key).bind(3, valueName);
  // sqlite3_changes() reports the latest finished statement, so it is read straight after run().
  // Deleting an absent value returns 0 without committing.
  return q->run() && sqlite3_changes(db) > 0 && txn.commit() ? 1 : 0;
}

bool settingExists(RegRoot root, const std::string& key, const std::string& valueName) {
  sqlite3* db = storeConnection();
  if (db == nullptr) return false;
  CachedStatement q(db, "SELECT 1 FROM cb_registry WHERE root = ?1 AND key = ?2 AND name = ?3");
  if (!q.ok()) return false;
  q->bind(1, rootCode(root)).bind(2, key).bind(3, valueName);
  return q->step() == SQLITE_ROW;
}

std::vector<std::string> settingValueNames(RegRoot root, const std::string& key) {
  std::vector<std::string> names;
  sqlite3* db = storeConnection();
  if (db == nullptr) return names;
  Statement q(db, "SELECT name FROM cb_registry WHERE root = ?1 AND key = ?2 ORDER BY name");
  q.bind(1, rootCode(root)).bind(2, key);
  while (q.step() == SQLITE_ROW) names.push_back(q.columnText(0));
  return names;
}

std::vector<std::string> settingSubkeys(RegRoot root, const std::string& key) {
  std::set<std::string> found;
  sqlite3* db = storeConnection();
  if (db == nullptr) return {};
  // The trailing backslash keeps siblings out: for key "A" the prefix "A\" matches "A\B" but not
  // "AB".
  std::string prefix = key + "\\";
  // substr() compares exactly; LIKE would treat '%' and '_' in key names as patterns.
  Statement q(db,
              "SELECT key FROM cb_registry WHERE root = ?1 AND "
              "substr(key, 1, length(?2)) = ?2 AND length(key) > length(?2)");
  q.bind(1, rootCode(root)).bind(2, prefix);
  while (q.step() == SQLITE_ROW) {
    std::string rest = q.columnText(0).substr(prefix.size());
    // Keeps only the next level: under "A", both "A\B" and "A\B\C" give "B", which the set holds
    // once. Without a further backslash, find() returns npos and substr() takes the whole rest.
    found.insert(rest.substr(0, rest.find('\\')));
  }
  return {found.begin(), found.end()};
}

}  // namespace cb
