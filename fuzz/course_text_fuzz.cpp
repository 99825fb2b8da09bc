// The course text parser on arbitrary bytes, plain and deciphered, read in pieces of the sizes
// a file or a download hands over.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "courses/course_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cb;
  if (size == 0) return 0;
  // The first byte picks the cipher and the piece size; the rest is the text.
  const bool enciphered = data[0] & 1;
  const size_t piece = 1 + (data[0] >> 1) * 4;
  ++data;
  --size;
  size_t offset = 0;
  const CourseKey key = defaultCourseTextKey();
  CourseTextStream stream(
      [&](uint8_t* buffer, size_t capacity) -> long {
        size_t n = std::min({capacity, piece, size - offset});
        std::memcpy(buffer, data + offset, n);
        offset += n;
        return static_cast<long>(n);
      },
      enciphered ? &key : nullptr);
  static CourseRecord course;
  static GpsRecord gps;
  bool hasGps = false;
  int ok = parseCourseText(stream, &course, &gps, &hasGps);
  if (ok) {
    // Every text field stays terminated within its field.
    if (std::memchr(course.name, 0, sizeof course.name) == nullptr) __builtin_trap();
    for (const auto& tee : course.teeName)
      if (std::memchr(tee, 0, sizeof tee) == nullptr) __builtin_trap();
    for (const auto& hole : gps.holes)
      for (const char* label : {hole.object1Label, hole.object2Label, hole.object3Label})
        if (std::memchr(label, 0, 16) == nullptr) __builtin_trap();
  }
  return 0;
}
