// The course text: the line-oriented form in which courses arrive from the course server and in
// ".gdx" files, optionally RC4-enciphered, and its parser into a course and a GPS record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "courses/rc4.h"
#include "records/course_record.h"
#include "records/gps_record.h"

namespace cb {

constexpr size_t kCourseKeySize = 16;
using CourseKey = std::array<uint8_t, kCourseKeySize>;

// The key of enciphered course texts: $CADDIEBRAIN_COURSE_KEY, else the "CourseKey" setting, as
// 32 hex digits (or 16 plain characters); the program's own key when neither is set. Nothing when
// the one given is malformed: deciphering with another key than the one asked for would read
// garbage, or encipher a file nobody can read, so every reader and writer refuses instead
// (kMsgCourseKeyMalformed). The course server tool uses the same.
std::optional<CourseKey> courseTextKey();
CourseKey defaultCourseTextKey();
// A key as written in the setting: 32 hex digits or 16 characters; nothing otherwise.
std::optional<CourseKey> parseCourseTextKey(std::string_view text);

constexpr size_t kCourseTextBlockSize = 512;
constexpr size_t kCourseTextLineLimit = 1023;

// Reads up to size bytes into buffer: the count, 0 at the end, -1 on failure (read as the end).
using ByteSource = std::function<long(uint8_t* buffer, size_t size)>;

// Hands out the bytes of a source read in blocks of 512, deciphered when a key is given, and
// cuts them into lines. After the end every line reads as empty.
class CourseTextStream {
 public:
  // key: null for plain text. progress, when given, gets the bytes read so far after each block.
  CourseTextStream(ByteSource source, const CourseKey* key,
                   std::function<void(uint64_t)> progress = {});

  // The next byte, or -1 at the end.
  int nextByte();
  // The next line without its line feed and without carriage returns, cut to 1023 characters
  // (the rest of a longer line is dropped). Returns false once the stream had nothing left.
  bool readLine(std::string* line);
  uint64_t bytesRead() const { return total_; }
  // True when the source failed rather than ended: what was read is not the whole text.
  bool failed() const { return failed_; }

 private:
  bool fill();

  ByteSource source_;
  bool enciphered_ = false;
  Rc4State rc4_{};
  std::function<void(uint64_t)> progress_;
  uint8_t block_[kCourseTextBlockSize] = {};
  size_t length_ = 0;
  size_t position_ = 0;
  uint64_t total_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

// Parses a course text into course (zeroed first) and, when the text has a GPS section, into gps
// (zeroed first) with *hasGps set. Stores nothing. Returns 0 when the first line is not
// "***BEGIN COURSE***".
int parseCourseText(CourseTextStream& stream, CourseRecord* course, GpsRecord* gps, bool* hasGps);

// Message numbers of course import and download.
constexpr int kMsgCourseTextInvalid = 7027;  // "Error downloading course."
constexpr int kMsgCourseNotSaved = 7028;     // "%s\n\nCould not save golf course."
constexpr int kMsgCourseStored = 7029;       // "%s\n\nSuccessfully downloaded."
constexpr int kMsgCourseRenamed = 7030;  // "... This course was a duplicate and has been renamed."
constexpr int kMsgCourseKeyMalformed = 7297;  // "The course key in CADDIEBRAIN_COURSE_KEY ..."

struct IncomingCourse {
  WriteResult stored = WriteResult::refused;
  uint32_t id = 0;
  int message = kMsgCourseNotSaved;  // 7029, 7030 when renamed, 7028 on failure
};

// Gives the course a unique name and stores it with its GPS record (when gps is not null), both
// or neither: a GPS record never stays behind without its course.
IncomingCourse storeIncomingCourse(CourseRecord* course, const GpsRecord* gps);

}  // namespace cb
