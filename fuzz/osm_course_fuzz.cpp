// The OpenStreetMap importer on arbitrary input: the tag values (lengths with units, hole numbers,
// pars), a course built from arbitrary point lists and tags, down to the positions and texts of
// the records, and whole files, XML and PBF, read and built as the command does.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "courses/osm_course.h"
#include "courses/osm_geometry.h"

namespace {

using namespace cb;

// Reads the input front to back and gives 0 once it is used up, so an input of any length still
// yields complete points, lines and texts. It borrows the data and does not copy it.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return offset_ >= size_; }
  uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }
  // A point: mostly a few hundred meters around one spot (where the geometry has work to do),
  // sometimes raw doubles (NaN, infinities, the poles, the date line).
  GeoPoint point() {
    const uint8_t kind = byte();
    // Kinds 0 to 15, one in sixteen of the byte values, build two doubles from raw bits, eight
    // bytes each with the first byte on top.
    if (kind < 16) {
      double v[2];
      for (double& d : v) {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        std::memcpy(&d, &bits, sizeof d);
      }
      return {v[0], v[1]};
    }
    // Two bytes make a signed 16-bit number in steps of 0.00001 degrees: 100 gives 0.001 degrees,
    // and the extremes are about 0.328 degrees either way.
    const auto offset = [this] {
      return static_cast<int16_t>(static_cast<uint16_t>(byte() << 8 | byte())) * 1e-5;
    };
    const double lat = (kind & 0x20) ? -47.0 : 47.0;
    // Close enough to the date line for an offset to cross it: a step count of 2000 adds 0.02 and
    // gives 180.01.
    const double lon = (kind & 0x40) ? 179.99 : 7.0;
    return {lat + offset(), lon + offset()};
  }
  // Gives 1 to most points, so the result is never empty and ring can take its front. With most at
  // 32, a byte of 33 gives two points.
  GeoLine line(size_t most) {
    GeoLine points(1 + byte() % most);
    for (GeoPoint& p : points) p = point();
    return points;
  }
  // The first point is repeated at the end to close the ring, so it has from 2 to most + 1 points.
  GeoLine ring(size_t most) {
    GeoLine points = line(most);
    points.push_back(points.front());
    return points;
  }
  // Up to 23 bytes of any value, zero bytes included: a length byte of 24 gives an empty text, 25
  // gives one character.
  std::string text() {
    std::string s(byte() % 24, '\0');
    for (char& c : s) c = static_cast<char>(byte());
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

// An empty position is accepted as it is. Any other must name a hemisphere on both axes and keep
// its parts in range, so a fraction rounded up to 10000 without a carry into the minutes traps.
void check(const GpsPosition& p) {
  if (isEmptyPosition(p)) return;
  if (p.latHemisphere != kNorth && p.latHemisphere != kSouth) __builtin_trap();
  if (p.lonHemisphere != kEast && p.lonHemisphere != kWest) __builtin_trap();
  if (p.latDegrees > 90 || p.lonDegrees > 180 || p.latMinutes > 59 || p.lonMinutes > 59)
    __builtin_trap();
  if (p.latMinuteFraction > 9999 || p.lonMinuteFraction > 9999) __builtin_trap();
}

void checkRecords(const OsmCourse& built) {
  const CourseRecord& c = built.course;
  const std::pair<const char*, size_t> fields[] = {{c.name, sizeof c.name},
                                                   {c.city, sizeof c.city},
                                                   {c.state, sizeof c.state},
                                                   {c.country, sizeof c.country},
                                                   {c.teeName[0], sizeof c.teeName[0]}};
  // A terminator must lie inside the field itself, however long the tag that filled it was.
  for (const auto& [field, fieldSize] : fields)
    if (std::memchr(field, 0, fieldSize) == nullptr) __builtin_trap();
  for (int h = 0; h < 18; ++h) {
    // A par of 0 passes as not set; otherwise it must be from 2 to 9. A hole handicap may be
    // anything from 0 to 18.
    if (c.par[0][h] != 0 && (c.par[0][h] < 2 || c.par[0][h] > 9)) __builtin_trap();
    if (c.holeHandicap[0][h] > 18) __builtin_trap();
  }
  for (const GpsHoleBlock& block : built.gps.holes) {
    for (const GpsPosition* p :
         {&block.backOfGreen, &block.centerOfGreen, &block.frontOfGreen, &block.marker100,
          &block.marker150, &block.marker200, &block.object1, &block.object2, &block.object3})
      check(*p);
    for (const char* label : {block.object1Label, block.object2Label, block.object3Label})
      if (std::memchr(label, 0, 16) == nullptr) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the path by its remainder: 7 gives 2, which matches none of the
  // branches below and falls through to the course built at the end.
  const uint8_t mode = data[0] % 5;
  // Both views cover the same bytes after the first. The tag and file modes use them whole, the
  // others take them piece by piece through in.
  Bytes in(data + 1, size - 1);
  const std::string_view whole(reinterpret_cast<const char*>(data + 1), size - 1);

  if (mode == 0) {  // the tag values
    if (std::optional<double> meters = parseOsmLength(whole)) {
      // Written as a negated range so that NaN, for which both comparisons are false, traps as
      // well.
      if (!(*meters > 0 && *meters <= 10000)) __builtin_trap();
    }
    if (std::optional<int> n = parseOsmNumber(whole, 1, 18)) {
      if (*n < 1 || *n > 18) __builtin_trap();
    }
    return 0;
  }

  if (mode == 1) {  // the geometry on its own
    const GeoLine hole = in.line(32);
    const GeoLine green = in.ring(32);
    const GeoPoint centre = in.point();
    // Edges, centroid and points along the hole may be absent for degenerate shapes; those that
    // are present must convert to a valid position.
    GreenEdges edges = greenEdges(hole, green);
    if (edges.front) check(toGpsPosition(*edges.front));
    if (edges.back) check(toGpsPosition(*edges.back));
    if (std::optional<GeoPoint> c = ringCentroid(green)) check(toGpsPosition(*c));
    // The result is not used: the call is there to run the code on odd points and rings.
    insideRing(centre, green);
    const double away = distanceToRing(centre, green);
    if (away < 0) __builtin_trap();
    // From 0 to 510 in steps of 2.
    const double distance = in.byte() * 2.0;
    if (std::optional<GeoPoint> p = pointAtDistance(hole, centre, distance))
      check(toGpsPosition(*p));
    if (std::optional<GeoPoint> p = pointAlong(hole, distance)) check(toGpsPosition(*p));
    return 0;
  }

  if (mode == 3 || mode == 4) {  // a whole file, read as the command reads it
    // The process id in the name keeps fuzzers running side by side from overwriting each other's
    // file. Within one process the same path is written anew for each input.
    static const std::string base =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/osm_course_fuzz." +
        std::to_string(::getpid());
    const std::string path = base + (mode == 3 ? ".osm" : ".osm.pbf");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    const bool written = std::fwrite(whole.data(), 1, whole.size(), file) == whole.size();
    // Buffered bytes may reach the disk only at the close, so its result counts as part of the
    // write.
    if (std::fclose(file) != 0 || !written) return 0;
    std::string problem;
    std::optional<OsmMap> map = readOsmFile(path, &problem);
    // Removed before the result is looked at, so that rejected inputs leave no file behind either.
    std::remove(path.c_str());
    if (!map) return 0;
    // Each name the importer lists must lead to a course that can be built, even from a damaged
    // file that was still readable.
    for (size_t i = 0; i < osmCourseNames(*map).size(); ++i) {
      std::optional<OsmCourse> built = buildOsmCourse(*map, i, OsmUnit::yards);
      if (!built) __builtin_trap();
      checkRecords(*built);
    }
    return 0;
  }

  // A whole course from arbitrary areas, holes and tags.
  OsmMap map;
  // One course is put in whatever the input holds, which makes index 0 valid for the builds below.
  // Braced lists are evaluated left to right, so the same input gives the same tags.
  map.courses.push_back({{{"name", in.text()},
                          {"addr:city", in.text()},
                          {"addr:state", in.text()},
                          {"addr:country", in.text()}},
                         {in.ring(8)}});
  const int holes = in.byte() % 6;
  // At most five holes, and none are added once the input is used up, which spares the run holes
  // made of zeros alone.
  for (int i = 0; i < holes && !in.empty(); ++i) {
    map.holes.push_back({{{"golf", "hole"},
                          {"ref", in.text()},
                          {"par", in.text()},
                          {"handicap", in.text()},
                          {"dist", in.text()}},
                         in.line(8)});
  }
  std::vector<OsmArea>* kinds[] = {&map.greens, &map.tees, &map.bunkers, &map.water};
  const int areas = in.byte() % 8;
  for (int i = 0; i < areas && !in.empty(); ++i) {
    // One byte picks which of the four lists gets the area, so a single input can mix greens,
    // tees, bunkers and water.
    kinds[in.byte() % 4]->push_back({{{"name", in.text()}}, {in.ring(8)}});
  }
  // The same map is built in both units, so the dist texts go through both conversions.
  for (const OsmUnit unit : {OsmUnit::yards, OsmUnit::meters}) {
    std::optional<OsmCourse> built = buildOsmCourse(map, 0, unit);
    if (!built) __builtin_trap();
    checkRecords(*built);
  }
  return 0;
}
