// Courses from OpenStreetMap: a golf course mapped there (its leisure=golf_course area, golf=hole
// ways, greens, tees, bunkers and water) read from an .osm or .osm.pbf extract and turned into a
// course record and its GPS record, ready to be stored as a downloaded course is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "courses/osm_geometry.h"
#include "records/course_record.h"
#include "records/gps_record.h"

namespace cb {

// --- The map as read: only what a course needs ------------------------------------------------

using OsmTags = std::vector<std::pair<std::string, std::string>>;  // UTF-8, as mapped

struct OsmArea {
  OsmTags tags;
  std::vector<GeoLine> outers;  // the outer rings; an area from a closed way has one
};
struct OsmWay {
  OsmTags tags;
  GeoLine nodes;
};
struct OsmMap {
  std::vector<OsmArea> courses;  // leisure=golf_course
  std::vector<OsmArea> greens, tees, bunkers, water;
  std::vector<OsmWay> holes;  // golf=hole, nodes with locations
  // The objects tagged leisure=golf_course, whether or not they made an area (a way not closed,
  // a relation missing members), and of them the nodes (a course mapped as a point).
  int mappedCourses = 0;
  int courseNodes = 0;
};

// The tag's value, empty when the tag is absent.
std::string_view tagOf(const OsmTags& tags, std::string_view key);

// Reads an OpenStreetMap file (XML or PBF, also compressed, told apart by its name; a name the
// reader does not know is read as XML). Closed ways and multipolygon relations become areas.
// Nothing when the file cannot be read, is not a regular file (a FIFO, a device) or is broken;
// *problem then says why.
std::optional<OsmMap> readOsmFile(const std::string& path, std::string* problem);

// --- Tag values -------------------------------------------------------------------------------

// A length as mapped: "350", "350 m", "383 yd", "1150 ft", "350.5 meters". A bare number is in
// meters, as the map's convention has it. The length in meters; nothing for anything else, and for
// lengths outside (0, 10000] m.
std::optional<double> parseOsmLength(std::string_view text);
// A whole number from lowest to highest, surrounding spaces allowed ("4", " 12 "); nothing else.
std::optional<int> parseOsmNumber(std::string_view text, int lowest, int highest);

// --- Building the course ----------------------------------------------------------------------

enum class OsmUnit { yards, meters };

// What one hole lacked, as words for the golfer ("no par", "no green").
struct OsmHoleGap {
  int hole = 0;  // 1..18
  std::vector<std::string> missing;
};

struct OsmCourse {
  std::string name;  // UTF-8 as mapped (the record holds it converted and cut)
  CourseRecord course{};
  GpsRecord gps{};
  bool hasGps = false;
  std::vector<OsmHoleGap> gaps;  // holes up to the highest mapped number that lack something
  int holeCount = 0;             // the highest hole number mapped
};

// The name of each golf course of the map ("" for one without a name), in map order.
std::vector<std::string> osmCourseNames(const OsmMap& map);
// The course of index `which` (of osmCourseNames) with its holes, greens and hazards: the course
// record (one tee, lengths in the unit given) and its GPS record. Nothing for an index out of
// range.
std::optional<OsmCourse> buildOsmCourse(const OsmMap& map, size_t which, OsmUnit unit);

}  // namespace cb
