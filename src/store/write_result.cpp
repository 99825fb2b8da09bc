/*
 * Splits unsaved writes by the store's last SQLite error.
 */
#include "store/write_result.h"

#include "platform/database.h"

namespace cb {

// Any value but 1 counts as unsaved.
WriteResult cbWrite(int cbResult) {
  if (cbResult == 1) return WriteResult::saved;
  return storeLastError() != SQLITE_OK ? WriteResult::failed : WriteResult::refused;
}

}  // namespace cb
