// Import of a ".gdx" course file: a course text, enciphered when the file starts with a carriage
// return and a line feed. The golfer's file is removed only once its course is safely stored.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ask.h"
#include "store/write_result.h"

namespace cb {

struct CourseImport {
  WriteResult stored = WriteResult::refused;
  uint32_t id = 0;
};

// What becomes of the file once its course is stored: the hand-over from the golfer removes it,
// the command-line tool's import keeps it.
enum class ImportedFile { remove, keep };

// Parses and stores the course of the file at path, telling the golfer the outcome through ask
// (7027 for a text that is not a course, 7028 when it could not be stored, 7029 or 7030 when it
// was). Anything but an existing regular file is refused without a message. The store must be
// open. A file whose course was not stored always stays.
CourseImport importCourseFile(const std::string& path, const Ask& ask,
                              ImportedFile after = ImportedFile::remove);

// The command-line hand-over ("caddiebrain FILE.gdx"): opens the store, imports, closes the
// store. Saved, with the new course's id, when a course was stored; the caller tells a running
// copy about it and sets the exit status.
WriteResult importCourseFileFromCommandLine(const std::string& path, const Ask& ask,
                                            uint32_t* courseId);

}  // namespace cb
