// caddiebrain-cli's course commands: the stored courses, the course server's search and
// download, and course text files in and out.
//
//   courses list [--json]
//   courses search [--name N] [--city C] [--state S] [--country CODE] [--json]
//   courses download ID                  a course of the server, by the server's id
//   courses import FILE...               plain or enciphered course texts; the files are kept
//   courses export ID FILE [--enciphered]
//   courses import-osm FILE [--course NAME] [--unit yards|meters]
//                                        a golf course mapped in OpenStreetMap (.osm, .osm.pbf)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "courses/course_download.h"

namespace cb::cli {

enum class CoursesAction { list, search, download, import, exportFile, importOsm };

struct CoursesCommand {
  CoursesAction action = CoursesAction::list;
  bool json = false;
  CourseSearch search;             // search: Windows-1252, as the server takes them
  uint32_t id = 0;                 // download: the server's id; export: the stored course's
  std::vector<std::string> files;  // import: the files; export: the one to write
  bool enciphered = false;         // export
  std::string osmCourse;           // import-osm: the course's name as mapped (UTF-8), or empty
  bool meters = false;             // import-osm: lengths and markers in meters
};

// The command of the words (the command line less --data, --json, --help and --version), or
// nothing when they are not a well-formed courses command; *problem then names what is wrong
// when there is more to say than the usage (an id that is not one).
std::optional<CoursesCommand> parseCoursesCommand(const std::vector<std::string>& words, bool json,
                                                  std::string* problem);

// Runs it on the store of the data folder, opening it as the command needs: read-only for list
// and export, read and write (made when missing) for import and download, not at all for search.
// 0 when done; 1, with one line on standard error for each thing that failed, otherwise.
int runCoursesCommand(const CoursesCommand& command);

}  // namespace cb::cli
