/*
 * Carries out the "courses" commands in two stages: parseCoursesCommand turns the words into a
 * CoursesCommand without touching the store, and runCoursesCommand passes it to one function per
 * action and returns the exit status. Answers go to standard output and failures to standard
 * error; status 2 marks a malformed course key, 1 the other failures. Commands on stored courses
 * open the store through openStore, read-only for list and export, and runCoursesCommand closes
 * it. A stored course leaves its id in gLastStored, which is used at the end to tell a running
 * copy.
 */
#include "course_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli_text.h"
#include "courses/course_import.h"
#include "courses/course_text.h"
#include "courses/course_text_writer.h"
#include "courses/osm_course.h"
#include "platform/database.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "shell/instance.h"
#include "store/store.h"
#include "stored_records.h"
#include "text/strings.h"

namespace cb::cli {
namespace {

// --- Reading the command line -------------------------------------------------------------------

std::optional<uint32_t> parseNumber(const std::string& text, uint64_t largest) {
  // Ten digits are enough for 4294967295 and far too few to overflow the 64-bit value, so the
  // range needs testing only once, after the loop. Empty text, signs and 0 are refused.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value == 0 || value > largest) return std::nullopt;
  return static_cast<uint32_t>(value);
}

bool parseSearch(const std::vector<std::string>& words, CourseSearch* search) {
  // The words from index 2 on are pairs of option and value. An option without its value fails,
  // one given twice keeps the last value, and with no options at all the search is left as it came
  // and still passes.
  for (size_t i = 2; i < words.size(); i += 2) {
    if (i + 1 >= words.size()) return false;
    std::string value = utf8ToNarrow(words[i + 1]);
    if (words[i] == "--name") {
      search->name = value;
    } else if (words[i] == "--city") {
      search->city = value;
    } else if (words[i] == "--state") {
      search->state = value;
    } else if (words[i] == "--country") {
      search->country = value;
    } else {
      return false;
    }
  }
  return true;
}

// --- Writing the answer -------------------------------------------------------------------------

// Record text (Windows-1252) as UTF-8 for a tab-separated line.
std::string column(std::string_view narrow) { return printable(narrowToUtf8(narrow)); }

// Control characters are kept here, unlike in column, because jsonString escapes them.
std::string field(const char* text, size_t size) { return narrowToUtf8(fieldText(text, size)); }

// A numbered message as one line: its line breaks become ": ".
std::string messageLine(int number, const std::u16string& name = {}) {
  std::string text = wideToUtf8(formatText(loadText(number), {name}));
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      line += text[i];
    } else if (!line.empty() && i + 1 < text.size() && text[i + 1] != '\n') {
      line += line.back() == '.' ? " " : ": ";
    }
  }
  return line;
}

// The last course this run stored: a running copy of the program is told about it at the end.
uint32_t gLastStored = 0;

// The third column appears only for a renamed course. Because gLastStored is set here, a command
// that stores a course has to report it through this function, or a running copy is not told of
// it.
void printStored(uint32_t id, std::string_view name, bool renamed) {
  gLastStored = id;
  std::printf("%u\t%s%s\n", id, column(name).c_str(), renamed ? "\trenamed" : "");
}

// --- The store ----------------------------------------------------------------------------------

int openStore(StoreAccess access) {
  // The access is set first so that it applies to the open below. The result is 1, or 0 once the
  // reason has been printed, so callers only have to return their failure status.
  setStoreAccess(access);
  int created = 0;
  if (CbOpenGolfDatabases(&created) == 1) return 1;
  std::string why = storeProblemText();
  fail(why.empty() ? "the store at " + storeFilePath() + " is incomplete" : why);
  return 0;
}

// A course's GPS record when it has a readable one; a gpsId naming nothing reads as none, as it
// does for the program.
bool readGps(const CourseRecord& course, GpsRecord* gps) {
  return course.gpsId != 0 && loadGpsRecord(course, *gps) == 1;
}

// A GPS record may exist with all its positions empty; the list then shows the course as having no
// GPS. One filled position on any hole is enough.
bool hasPoints(const GpsRecord& gps) {
  for (const GpsHoleBlock& block : gps.holes) {
    const GpsPosition points[] = {block.backOfGreen, block.centerOfGreen, block.frontOfGreen,
                                  block.marker100,   block.marker150,     block.marker200,
                                  block.object1,     block.object2,       block.object3};
    for (const GpsPosition& p : points) {
      if (!isEmptyPosition(p)) return true;
    }
    for (const GpsPosition& p : block.extraPoint) {
      if (!isEmptyPosition(p)) return true;
    }
  }
  return false;
}

// $CADDIEBRAIN_COURSE_KEY unset or empty, or a key as courseTextKey reads one: 32 hex digits or
// 16 characters. (The CourseKey setting in the store is looked at once the store is open.)
bool courseKeyFromEnvironmentUsable() {
  const char* text = std::getenv("CADDIEBRAIN_COURSE_KEY");
  return text == nullptr || *text == 0 || parseCourseTextKey(text).has_value();
}

constexpr const char* kMalformedKeyLine =
    "CADDIEBRAIN_COURSE_KEY takes 32 hex digits (or 16 characters)";

// --- The commands -------------------------------------------------------------------------------

int listCourses(bool json) {
  int status = 0;
  std::string out = json ? "[" : "";
  bool first = true;
  for (uint32_t id : CbRecordIds(kCourseDb)) {
    CourseRecord course{};
    bool damaged = false;
    if (loadCourse(id, course, &damaged) != 1) {
      if (!damaged) continue;  // gone since the ids were read
      // A damaged course is reported and makes the status 1, but the rest are still listed.
      fail(damagedText("course", id));
      status = 1;
      continue;
    }
    GpsRecord gps;
    const bool gpsPoints = readGps(course, &gps) && hasPoints(gps);
    if (json) {
      // first changes only after a course is written, so one skipped above leaves no stray comma.
      out += first ? "" : ", ";
      out += "{\"id\": " + std::to_string(id) +
             ", \"name\": " + jsonString(field(course.name, sizeof course.name)) +
             ", \"city\": " + jsonString(field(course.city, sizeof course.city)) +
             ", \"state\": " + jsonString(field(course.state, sizeof course.state)) +
             ", \"country\": " + jsonString(field(course.country, sizeof course.country)) +
             ", \"gps\": " + (gpsPoints ? "true" : "false") + "}";
    } else {
      out += std::to_string(id) + "\t" + column(fieldText(course.name, sizeof course.name)) + "\t" +
             column(fieldText(course.city, sizeof course.city)) + "\t" +
             column(fieldText(course.state, sizeof course.state)) + "\t" +
             column(fieldText(course.country, sizeof course.country)) + "\t" +
             (gpsPoints ? "gps" : "-") + "\n";
    }
    first = false;
  }
  if (json) out += "]\n";
  std::fputs(out.c_str(), stdout);
  return status;
}

int searchServer(const CourseSearch& search, bool json) {
  // The server's address may be a setting: read from the store when there is one, never made.
  setStoreAccess(StoreAccess::readOnly);
  SearchOutcome found = searchCourses(search);
  if (!found.connected) {
    fail(messageLine(kMsgNoCourseServer));
    return 1;
  }
  // A search that connects but finds nothing is a success: it prints [] as JSON and no line as
  // text.
  std::string out = json ? "[" : "";
  bool first = true;
  for (const CourseRow& row : found.rows) {
    if (json) {
      out += first ? "" : ", ";
      out += "{\"id\": " + std::to_string(row.id) +
             ", \"name\": " + jsonString(narrowToUtf8(row.name)) +
             ", \"gps\": " + (row.gps ? "true" : "false") + "}";
    } else {
      out +=
          std::to_string(row.id) + "\t" + column(row.name) + "\t" + (row.gps ? "gps" : "-") + "\n";
    }
    first = false;
  }
  if (json) out += "]\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}

int downloadCourse(uint32_t id) {
  if (!openStore(StoreAccess::readWrite)) return 1;
  FetchOutcome fetched = fetchCourse(id);
  const std::u16string name = toWide(fetched.courseName);
  switch (fetched.result) {
    case CourseFetch::stored:
      // The id printed is the one the course has in this store, which need not be the server's id
      // given on the command line.
      printStored(fetched.courseId, fetched.courseName, fetched.renamed);
      return 0;
    case CourseFetch::noConnection:
      fail(messageLine(kMsgNoCourseServer));
      return 1;
    case CourseFetch::tooShort:
      fail("the course server sent no course for id " + std::to_string(id));
      return 1;
    case CourseFetch::invalid:
      fail(messageLine(kMsgCourseTextInvalid));
      return 1;
    case CourseFetch::notSaved:
      failWrite(printable(narrowToUtf8(fetched.courseName)), fetched.stored);
      return 1;
    case CourseFetch::malformedKey:
      fail(kMalformedKeyLine);
      return 2;
  }
  return 1;
}

int importFiles(const std::vector<std::string>& files) {
  if (!openStore(StoreAccess::readWrite)) return 1;
  int status = 0;
  // Each file stands alone: a failure is reported and leaves the status at 1, and the loop goes on
  // with the next file.
  for (const std::string& path : files) {
    int told = 0;
    std::u16string name;
    Ask ask;
    // The import reports through this callback. Only the last message number is kept, with its
    // first argument when that is text, to be worded below as a single line. told and name start
    // afresh for each file, so a message is not put down to the wrong one.
    ask.tell = [&](int number, const AskArgs& args, AskIcon) {
      told = number;
      if (!args.empty() && std::holds_alternative<std::u16string>(args[0]))
        name = std::get<std::u16string>(args[0]);
    };
    CourseImport imported = importCourseFile(path, ask, ImportedFile::keep);
    if (isSaved(imported.stored)) {
      CourseRecord course{};
      // The course is read back to print its name as stored, which after a rename differs from the
      // file's.
      loadCourse(imported.id, course);
      printStored(imported.id, fieldText(course.name, sizeof course.name),
                  told == kMsgCourseRenamed);
      continue;
    }
    status = 1;
    if (told == kMsgCourseNotSaved) {
      failWrite(printable(wideToUtf8(name)) + " from " + path, imported.stored);
      continue;
    }
    fail(path + ": " +
         (told != 0 ? messageLine(told, name) : std::string("not a file that can be read")));
  }
  return status;
}

int exportCourse(uint32_t id, const std::string& path, bool enciphered) {
  if (!openStore(StoreAccess::readOnly)) return 1;
  // The key is asked for only now because it may be a setting in the store, which has to be open.
  // A plain export goes on without one.
  const std::optional<CourseKey> key = courseTextKey();
  if (enciphered && !key) {
    fail(kMalformedKeyLine);
    return 2;
  }
  CourseRecord course{};
  bool damaged = false;
  if (loadCourse(id, course, &damaged) != 1) {
    fail(damaged ? damagedText("course", id) : "no course with id " + std::to_string(id));
    return 1;
  }
  GpsRecord gps;
  const bool hasGps = readGps(course, &gps);
  // A GPS record that is missing or unreadable does not stop the export: courseText gets a null
  // pointer instead.
  std::string text = courseText(course, hasGps ? &gps : nullptr);
  if (enciphered) text = encipherCourseText(text, *key);
  std::string why;
  if (!writeFileWhole(path, text, &why)) {
    fail(path + ": " + why);
    return 1;
  }
  return 0;
}

// Names compared as a golfer types them: letters of either case alike (ASCII and Latin-1).
std::u16string folded(const std::string& utf8) {
  std::u16string text = utf8ToWide(utf8);
  for (char16_t& c : text) {
    // Capitals lie 0x20 below their small letters in both ranges: É, C9, becomes é, E9. D7 is the
    // multiplication sign and has no small form.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
  }
  return text;
}

std::string courseLabel(const std::string& name) { return name.empty() ? "(no name)" : name; }

int importOsm(const std::string& path, const std::string& wanted, bool meters) {
  std::string problem;
  std::optional<OsmMap> map = readOsmFile(path, &problem);
  if (!map) {
    fail(path + ": not an OpenStreetMap file that can be read (" + problem + ")");
    return 1;
  }
  const std::vector<std::string> names = osmCourseNames(*map);
  if (names.empty()) {
    // A course tagged but not drawn as an area is there, only unusable: say what it lacks.
    if (map->mappedCourses == 0) {
      fail(path + ": no golf course (leisure=golf_course area) in the file");
    } else if (map->courseNodes == map->mappedCourses) {
      // Equal counts mean that all the courses found are points; if even one of them is something
      // else, the outline message below is given instead.
      fail(path + ": the golf course is mapped as a point, not as an area with an outline");
    } else {
      fail(path +
           ": the golf course's outline is not a closed area (a way not closed, or a relation "
           "with members missing from the file)");
    }
    return 1;
  }
  // which indexes names here and is passed on to buildOsmCourse, so both have to number the file's
  // courses in the same order.
  size_t which = 0;
  if (!wanted.empty()) {
    const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
      return folded(name) == folded(wanted);
    });
    // With no match find_if gives the end, so which becomes names.size(), and the test below
    // relies on this. When several names fold alike, the first is taken.
    which = static_cast<size_t>(found - names.begin());
  }
  // A lone course needs no --course: which stays 0 and this test is false. Otherwise the names to
  // choose from go to standard output and the complaint to standard error.
  if ((wanted.empty() && names.size() > 1) || which == names.size()) {
    for (const std::string& name : names) std::printf("%s\n", column(courseLabel(name)).c_str());
    fail(path + (wanted.empty() ? ": several golf courses in the file; pick one with --course NAME"
                                : ": no golf course named " + wanted + " in the file"));
    return 1;
  }
  // The course is built before the store is opened, so a file that gives none leaves the store
  // untouched.
  std::optional<OsmCourse> built =
      buildOsmCourse(*map, which, meters ? OsmUnit::meters : OsmUnit::yards);
  if (!built) return 1;
  if (!openStore(StoreAccess::readWrite)) return 1;
  IncomingCourse stored =
      storeIncomingCourse(&built->course, built->hasGps ? &built->gps : nullptr);
  if (!isSaved(stored.stored)) {
    failWrite(courseLabel(built->name), stored.stored);
    return 1;
  }
  printStored(stored.id, fieldText(built->course.name, sizeof built->course.name),
              stored.message == kMsgCourseRenamed);
  // Unmapped holes and missing details are notes to the user, not failures: the course is stored
  // by now and the status stays 0.
  if (built->holeCount == 0) std::printf("no holes are mapped on this course\n");
  for (const OsmHoleGap& gap : built->gaps) {
    std::string line = "hole " + std::to_string(gap.hole) + ":";
    for (size_t i = 0; i < gap.missing.size(); ++i) line += (i ? ", " : " ") + gap.missing[i];
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

}  // namespace

// Gives nothing when the words make no valid command. *problem is written only where a more exact
// reason can be named and is otherwise left as the caller passed it.
std::optional<CoursesCommand> parseCoursesCommand(const std::vector<std::string>& words, bool json,
                                                  std::string* problem) {
  if (words.size() < 2 || words[0] != "courses") return std::nullopt;
  CoursesCommand command;
  command.json = json;
  const std::string& action = words[1];
  if (action == "list" && words.size() == 2) {
    command.action = CoursesAction::list;
    return command;
  }
  if (action == "search") {
    command.action = CoursesAction::search;
    if (!parseSearch(words, &command.search)) return std::nullopt;
    return command;
  }
  if (json) return std::nullopt;  // the other commands have no JSON form
  if (action == "import" && words.size() >= 3) {
    command.action = CoursesAction::import;
    command.files.assign(words.begin() + 2, words.end());
    return command;
  }
  if (action == "import-osm") {
    command.action = CoursesAction::importOsm;
    bool unitGiven = false, courseGiven = false;
    for (size_t i = 2; i < words.size(); ++i) {
      const bool option = words[i] == "--course" || words[i] == "--unit";
      if (option && i + 1 >= words.size()) return std::nullopt;
      // ++i takes the value together with its option. A second --course or --unit, or an empty
      // course name, matches neither of these branches and is refused by the one for options.
      if (words[i] == "--course" && !courseGiven && !words[i + 1].empty()) {
        command.osmCourse = words[++i];
        courseGiven = true;
      } else if (words[i] == "--unit" && !unitGiven &&
                 (words[i + 1] == "yards" || words[i + 1] == "meters")) {
        command.meters = words[++i] == "meters";
        unitGiven = true;
      } else if (option) {
        if (words[i] == "--unit") *problem = "--unit takes yards or meters";
        return std::nullopt;
      } else if (command.files.empty() && !words[i].empty()) {
        command.files.push_back(words[i]);
      } else {
        return std::nullopt;
      }
    }
    if (command.files.empty()) return std::nullopt;
    return command;
  }
  std::vector<std::string> operands;
  for (size_t i = 2; i < words.size(); ++i) {
    // --enciphered may stand anywhere after export. For download it counts as an operand, so
    // "download 5 --enciphered" has two and is refused.
    if (action == "export" && words[i] == "--enciphered") {
      command.enciphered = true;
    } else {
      operands.push_back(words[i]);
    }
  }
  const bool download = action == "download" && operands.size() == 1;
  const bool exportFile = action == "export" && operands.size() == 2;
  // Unknown actions end here too, as do "list" with extra words and "import" without files.
  if (!download && !exportFile) return std::nullopt;
  // A server's ids are its own; a stored course's fit the store's 16-bit keys.
  std::optional<uint32_t> id = parseNumber(operands[0], download ? 0xFFFFFFFFu : kLargestRecordId);
  if (!id) {
    *problem = "not a course id: " + operands[0];
    return std::nullopt;
  }
  command.action = download ? CoursesAction::download : CoursesAction::exportFile;
  command.id = *id;
  if (exportFile) command.files = {operands[1]};
  return command;
}

int runCoursesCommand(const CoursesCommand& command) {
  // The course key deciphers imported and downloaded courses and enciphers exported ones: one
  // given but malformed is refused as a malformed --key of the course server is, never
  // replaced by the program's own without a word.
  const bool keyed = command.action == CoursesAction::import ||
                     command.action == CoursesAction::download ||
                     (command.action == CoursesAction::exportFile && command.enciphered);
  // Checked before the store is opened or the server is asked, so a malformed key changes nothing.
  if (keyed && !courseKeyFromEnvironmentUsable()) {
    fail(kMalformedKeyLine);
    return 2;
  }
  int status = 1;
  switch (command.action) {
    case CoursesAction::list:
      status = openStore(StoreAccess::readOnly) ? listCourses(command.json) : 1;
      break;
    case CoursesAction::search:
      status = searchServer(command.search, command.json);
      break;
    case CoursesAction::download:
      status = downloadCourse(command.id);
      break;
    case CoursesAction::import:
      status = importFiles(command.files);
      break;
    case CoursesAction::exportFile:
      status = exportCourse(command.id, command.files[0], command.enciphered);
      break;
    case CoursesAction::importOsm:
      status = importOsm(command.files[0], command.osmCourse, command.meters);
      break;
  }
  // Reached by every action that was run, even after a failed open or a search, which does not go
  // through openStore.
  CbCloseGolfDatabases();
  // A copy of the program running on this store shows the new course at once, as it does for a
  // course file handed to it; the course is stored either way.
  if (gLastStored != 0 && runningInstanceExists() &&
      sendToRunningInstance("course " + std::to_string(gLastStored), 5000) ==
          InstanceAnswer::unreachable)
    fail(
        "the running Caddiebrain did not answer; its course list shows the course when it is "
        "next filled");
  // A running copy that does not answer gets a line on standard error but leaves the status alone.
  // After an import of several files only the last id is sent.
  return status;
}

}  // namespace cb::cli
