// The course server's search response on arbitrary bytes, read in pieces of the sizes a
// transfer hands over, and each of its lines as a row on its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "courses/course_download.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cb;
  if (size == 0) return 0;
  // The first byte picks the piece size; the rest is the response.
  const size_t piece = 1 + data[0] * 8;
  const char* text = reinterpret_cast<const char*>(data + 1);
  --size;
  SearchResponseParser parser;
  for (size_t at = 0; at < size; at += piece) parser.feed(text + at, std::min(piece, size - at));
  parser.finish();
  if (parser.rows().size() > kMaxSearchRows) __builtin_trap();
  for (const CourseRow& row : parser.rows()) {
    // A row always has a name, cut with its line.
    if (row.name.empty() || row.name.size() > 251) __builtin_trap();
  }
  std::optional<CourseRow> row = parseCourseRow(std::string_view(text, size));
  if (row && (row->name.empty() || row->name.size() + 4 > size)) __builtin_trap();
  return 0;
}
