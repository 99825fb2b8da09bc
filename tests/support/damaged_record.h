// Damage as a crash, a full disk or another program leaves it: a record's body in the store file
// cut short, written straight through SQLite, past the record store.
#pragma once

#include <cstdint>
#include <vector>

namespace cb::test {

// Keeps the first `bytes` bytes of the body of record id in database db of the open store;
// returns the whole body as it was, to put back with restoreRecordBody.
std::vector<uint8_t> cutRecordShort(int db, uint32_t id, int bytes);
void restoreRecordBody(int db, uint32_t id, const std::vector<uint8_t>& body);

}  // namespace cb::test
