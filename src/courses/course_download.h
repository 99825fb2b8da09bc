// Courses from the course server: the search and download requests (HTTP POST forms), the
// parser of the search response, and the two exchanges: in blocking forms for the command-line
// tool, and on a thread of their own for the screens. Texts are single-byte Windows-1252, as
// course names are stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "store/settings.h"  // kCourseServerValue, the "CourseServer" setting
#include "store/write_result.h"

namespace cb {

// Where the server is: $CADDIEBRAIN_COURSE_SERVER, else the "CourseServer" setting
// (kCourseServerValue), else kDefaultCourseServer. A URL "http://host[:port]" or
// "https://host[:port]" (a bare host means http on port 80); the request paths are appended to
// it. Returned with its scheme and without a trailing "/". Any other scheme fails the exchanges.
inline constexpr const char* kDefaultCourseServer = "http://localhost";
std::string courseServer();

// The two request paths and the version text the download names.
inline constexpr const char* kSearchPath = "coursesDb/findcoursesWinMob.asp";
inline constexpr const char* kDownloadPath = "coursesDb/dlcourse_WinMob.asp";
inline constexpr const char* kDownloadVersion = "9.20";
inline constexpr const char* kCourseAgent = "Caddiebrain 9.20";

// Bounds on what a server may send: the search response and a course text. A response over its
// bound fails the exchange (7800) rather than being taken in part. No redirect is followed (a
// 3xx fails like any status but 200).
inline constexpr size_t kMaxSearchResponseBytes = 1 << 20;
inline constexpr size_t kMaxSearchRows = 1000;
inline constexpr size_t kMaxCourseDownloadBytes = 1 << 20;
// Time-outs of one exchange: connecting, and the whole exchange. $CADDIEBRAIN_COURSE_TIMEOUT_S
// (seconds, a fraction allowed: "0.5") shortens the whole-exchange one, and the connect one with
// it, for tests and scripts; it never lengthens them.
inline constexpr int kCourseConnectTimeoutS = 10;
inline constexpr int kCourseTransferTimeoutS = 60;
inline constexpr const char* kCourseTimeoutVariable = "CADDIEBRAIN_COURSE_TIMEOUT_S";

// Messages of the exchanges.
constexpr int kMsgNoCourseServer = 7800;     // "Could not access the Caddiebrain web site."
constexpr int kMsgNoCoursesFound = 7801;     // "No courses were found that match ..."
constexpr int kMsgMoreThan25Courses = 7802;  // "More than 25 courses found."
constexpr size_t kCoursesShownBeforeWarning = 25;

// What the search screen collects. state: the state's name, empty for "All"; country: the
// two-letter code, empty for "All".
struct CourseSearch {
  std::string name;
  std::string city;
  std::string state;
  std::string country;
};

// One row of the search response.
struct CourseRow {
  uint32_t id = 0;
  std::string name;
  bool gps = false;
};

// Form-encoding of one field: letters and digits as they are, space as "+", every other byte as
// "%XX" (upper-case hex).
std::string formEncode(std::string_view text);
// "CourseName=..&city=..&state=..&country=..&gps=y", every value form-encoded, never cut.
std::string searchForm(const CourseSearch& search);
// "version=9.20&courseId=ID".
std::string downloadForm(uint32_t courseId);

// Reads the search response as it arrives: lines end with a line feed (carriage returns are
// dropped), the first line is skipped, and every later line "ID,NAME,F" is a row: ID the number
// before the first comma, F the line's last character (the GPS flag is set when it is "y"), NAME
// everything between the first comma and the comma before F (it may hold commas). A line without
// a comma, without a comma after the id part ("5,y" has none: no name), whose next-to-last
// character is not a comma ("5,Name y"), with an empty name, or whose id is not a decimal number
// of 32 bits is skipped; a line is cut to 255 bytes before it is read; rows beyond
// kMaxSearchRows are dropped.
class SearchResponseParser {
 public:
  void feed(const char* data, size_t size);
  // Takes a last line that had no line feed.
  void finish();
  const std::vector<CourseRow>& rows() const { return rows_; }
  int lines() const { return lines_; }  // lines read so far, the first one included

 private:
  void endLine();
  std::string line_;
  std::vector<CourseRow> rows_;
  int lines_ = 0;
};
// One row line, as the parser reads it.
std::optional<CourseRow> parseCourseRow(std::string_view line);

enum class CourseFetch {
  stored,        // stored (renamed with "[1]" and so on when the name was taken)
  noConnection,  // no connection, an HTTP error status, a time-out, or too much data: 7800
  tooShort,      // fewer than the two marker bytes came: no message
  invalid,       // not a course text: 7027
  notSaved,      // not stored (FetchOutcome::stored says why): 7028 with the name
  malformedKey,  // the course key given is malformed: nothing was asked of the server; 7297
};

struct SearchOutcome {
  bool connected = false;  // false: 7800
  std::vector<CourseRow> rows;
};
struct FetchOutcome {
  CourseFetch result = CourseFetch::noConnection;
  uint32_t courseId = 0;   // the stored course
  std::string courseName;  // as stored (Windows-1252); for notSaved, as the text named it
  bool renamed = false;
  WriteResult stored = WriteResult::saved;  // for notSaved: refused or failed
};

// The blocking forms, for the command line and scripts: they return when the exchange is over.
// Posts the search; progress gets the number of lines read after each line. Rows in the order
// the server sent them.
SearchOutcome searchCourses(const CourseSearch& search,
                            const std::function<void(int lines)>& progress = {});
// Downloads course id, parses it with the same checks as a course file and stores it with its
// GPS record (storeIncomingCourse); nothing is stored unless the whole text parses. progress
// gets the bytes read so far. The store must be open.
FetchOutcome fetchCourse(uint32_t id, const std::function<void(uint64_t bytes)>& progress = {});

// An exchange under way on a thread of its own, so that a window stays free to answer the golfer
// whatever the server does. It is started on the owner's thread (the server's address is a
// setting, read from the store there), and its result is taken there once it is done: nothing
// on the transfer's thread touches the store. cancel() ends the transfer at once, a silent
// server included; the destructor cancels and waits, so neither the thread nor the connection
// outlives the owner. The time-outs above still end an exchange nobody cancels.
class CourseExchange {
 public:
  CourseExchange(const char* path, std::string form, size_t limit);
  ~CourseExchange();
  CourseExchange(const CourseExchange&) = delete;
  CourseExchange& operator=(const CourseExchange&) = delete;

  struct Progress {
    bool done = false;   // over: answered, failed, timed out or cancelled
    uint64_t bytes = 0;  // of the body, so far
    int lines = 0;       // line feeds among them
  };
  Progress progress() const;
  void cancel();
  bool cancelled() const;
  // Waits for the end. True when a whole 200 answer came and the exchange was not cancelled.
  bool succeeded();
  // The body received; whole only when succeeded().
  const std::string& body();

 private:
  struct Shared;
  void finish();
  std::unique_ptr<Shared> shared_;
  std::thread thread_;
};

std::unique_ptr<CourseExchange> startCourseSearch(const CourseSearch& search);
std::unique_ptr<CourseExchange> startCourseFetch(uint32_t id);
// What a search came to, as searchCourses says it.
SearchOutcome finishCourseSearch(CourseExchange& exchange);
// A download that came whole is parsed and stored as fetchCourse does; a cancelled or failed one
// stores nothing (noConnection). Call on the store's thread.
FetchOutcome finishCourseFetch(CourseExchange& exchange);

}  // namespace cb
