// What became of a write, so that every screen and the command-line tool tell the golfer the
// same way (kit/write_message.h says how a screen does).
#pragma once

#include <cstdint>

namespace cb {

enum class WriteResult {
  // The change landed on disk.
  saved,
  // Nothing was written because the request cannot be stored as asked: the store is read-only,
  // no id is left or the id does not fit 16 bits, there is no record to rewrite, another thread
  // holds the store, or a rule of the program refused the golfer's entry (the logic has told the
  // golfer why through its Ask).
  refused,
  // Nothing was written because the store could not write: the disk is full, an I/O error,
  // another program holds the file locked, or the batch it belonged to is already rolled back.
  failed,
};

// A write that also hands out an id: the id when saved, 0 otherwise.
struct WriteOutcome {
  WriteResult result = WriteResult::refused;
  uint32_t id = 0;
};

// What a Cb* write's 1 or 0 means, told right after the call on the same thread: 1 is saved; 0
// is failed when SQLite answered that call with an error and refused when it never got that far.
WriteResult cbWrite(int cbResult);

// Several writes that belong together report the first that did not save.
inline WriteResult firstNotSaved(WriteResult first, WriteResult next) {
  return first != WriteResult::saved ? first : next;
}

inline bool isSaved(WriteResult r) { return r == WriteResult::saved; }

}  // namespace cb
