// What the course server knows of its folder: the course files in it, the address fields of each
// course for the search, and the answers it sends. No network here; course_server.cpp does that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "courses/course_text.h"

namespace cb {

// A course file of the folder: a regular file (or a link to one) named "*.gdx" in any case, not
// hidden. Plain or enciphered (a carriage return and a line feed first) as course files are.
struct FolderFile {
  std::string name;
  int64_t modifiedNs = 0;
  uint64_t size = 0;
  bool operator==(const FolderFile&) const = default;
};
// The course files, by name; nothing when the folder cannot be read. Comparing two listings
// tells whether the index must be built again.
std::optional<std::vector<FolderFile>> listCourseFiles(const std::string& folder);

// The plain course text of a file, deciphered with key when it is enciphered; nothing when it
// cannot be read or would not fit a download (kMaxCourseDownloadBytes with its two marker
// bytes).
std::optional<std::string> readCourseFile(const std::string& path, const CourseKey& key);

struct IndexedCourse {
  uint32_t id = 0;
  std::string fileName;
  // Windows-1252, as the course text holds them.
  std::string name;
  std::string city;
  std::string state;
  std::string country;
  bool gps = false;
  // The same folded to lower case once, for the searches; the country as its two-letter code.
  std::string foldedName;
  std::string foldedCity;
  std::string foldedState;
  std::string countryCode;
};

struct CourseIndex {
  std::vector<IndexedCourse> courses;  // by file name
  std::vector<std::string> skipped;    // "file: why", for the log
  std::unordered_map<uint32_t, size_t> byId;
  std::vector<size_t> byName;  // places in courses, in the order of the search answer
  // The folded names in that order, each ended by a line feed, and where each begins (one more
  // for the end): a name search looks through them all at once.
  std::string foldedNames;
  std::vector<size_t> nameStarts;
  const IndexedCourse* find(uint32_t id) const;
};

// A course's id is the 32-bit FNV-1a hash of its file name, kept to 1..2^31-1, so it stays the
// same while files come and go beside it; on a collision the file later in name order takes the
// next free number. A file whose text does not parse, or whose course has no name, is skipped.
CourseIndex buildCourseIndex(const std::string& folder, const std::vector<FolderFile>& files,
                             const CourseKey& key);
uint32_t courseIdOfFileName(std::string_view fileName);

// Parses a plain course text as the program does; false when it is not one.
bool parsePlainCourseText(const std::string& text, CourseRecord* course, bool* hasGps);

// The fields of a form body ("a=1&b=x+y%21"), decoded: "+" is a space, "%XX" a byte. The value
// of the first field of that name (names compared without case); empty when absent.
std::string formField(std::string_view body, std::string_view name);

// The search as the form gives it. name and city match a part of the course's (case ignored),
// state and country the whole field (case ignored), an empty one anything.
struct CourseQuery {
  std::string name;
  std::string city;
  std::string state;    // the state's name, as the program's list sends it
  std::string country;  // the two-letter code, as the program's list sends it
  bool gps = false;     // "gps=y": the rows say which courses carry GPS data
};
CourseQuery queryOfForm(std::string_view body);
bool courseMatches(const IndexedCourse& course, const CourseQuery& query);

// The search answer: a first line "count=N", then a line "ID,NAME,F" for each matching course
// (F "y" for a course with GPS data when the query asked with gps=y, else "n"), by name, at most
// kMaxSearchRows of them, each ended by a line feed. When more matched, the first line says how
// many: "count=1000 of 1234" (the program skips that line).
std::string searchAnswer(const CourseIndex& index, const CourseQuery& query, size_t* rows);

// The download answer: the two marker bytes (a carriage return and a line feed, as an
// enciphered course file starts), then the text enciphered with key.
std::string downloadAnswer(const std::string& plainText, const CourseKey& key);

// 32 hex digits.
std::optional<CourseKey> parseCourseKey(std::string_view hex);

}  // namespace cb
