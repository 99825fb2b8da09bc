#include "courses/osm_course.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <osmium/area/assembler.hpp>
#include <osmium/area/multipolygon_manager.hpp>
#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/relations/manager_util.hpp>
#include <osmium/tags/tags_filter.hpp>
#include <osmium/visitor.hpp>
#include <protozero/exception.hpp>
#include <protozero/pbf_reader.hpp>
#include <stdexcept>

#include "platform/locale.h"

namespace cb {
namespace {

constexpr double kMetersPerYard = 0.9144;

// --- Reading ----------------------------------------------------------------------------------

OsmTags tagsOf(const osmium::TagList& list) {
  OsmTags tags;
  for (const osmium::Tag& tag : list) tags.emplace_back(tag.key(), tag.value());
  return tags;
}

enum class AreaKind { none, course, green, tee, bunker, water };

// The first match decides, so a bunker that also has natural=water stays a bunker.
AreaKind kindOf(const osmium::TagList& tags) {
  const char* leisure = tags.get_value_by_key("leisure", "");
  const char* golf = tags.get_value_by_key("golf", "");
  const char* natural = tags.get_value_by_key("natural", "");
  if (std::strcmp(leisure, "golf_course") == 0) return AreaKind::course;
  if (std::strcmp(golf, "green") == 0) return AreaKind::green;
  if (std::strcmp(golf, "tee") == 0) return AreaKind::tee;
  if (std::strcmp(golf, "bunker") == 0) return AreaKind::bunker;
  if (std::strcmp(golf, "water_hazard") == 0 || std::strcmp(golf, "lateral_water_hazard") == 0 ||
      std::strcmp(natural, "water") == 0)
    return AreaKind::water;
  return AreaKind::none;
}

class MapHandler : public osmium::handler::Handler {
 public:
  // The map is borrowed and must outlive the handler. Hole lines reach it through way; greens,
  // tees and the other areas come through area, once the multipolygon manager has assembled them.
  explicit MapHandler(OsmMap* map) : map_(map) {}

  void way(const osmium::Way& way) {
    if (std::strcmp(way.tags().get_value_by_key("golf", ""), "hole") != 0) return;
    OsmWay hole{tagsOf(way.tags()), {}};
    for (const osmium::NodeRef& node : way.nodes()) {
      // A node missing from an extract cut at its edge: the line goes on without it.
      if (node.location().valid())
        hole.nodes.push_back({node.location().lat(), node.location().lon()});
    }
    // Two valid nodes are the least that gives a direction, and later code takes the first and
    // last node without asking.
    if (hole.nodes.size() >= 2) map_->holes.push_back(std::move(hole));
  }

  void area(const osmium::Area& area) {
    std::vector<OsmArea>* into = nullptr;
    switch (kindOf(area.tags())) {
      case AreaKind::course:
        into = &map_->courses;
        break;
      case AreaKind::green:
        into = &map_->greens;
        break;
      case AreaKind::tee:
        into = &map_->tees;
        break;
      case AreaKind::bunker:
        into = &map_->bunkers;
        break;
      case AreaKind::water:
        into = &map_->water;
        break;
      case AreaKind::none:
        return;
    }
    OsmArea made{tagsOf(area.tags()), {}};
    for (const osmium::OuterRing& outer : area.outer_rings()) {
      GeoLine ring;
      for (const osmium::NodeRef& node : outer) {
        if (node.location().valid()) ring.push_back({node.location().lat(), node.location().lon()});
      }
      // A ring repeats its first node at the end, so four nodes are a triangle, the smallest ring
      // that encloses anything.
      if (ring.size() >= 4) made.outers.push_back(std::move(ring));
    }
    // An area kept here has at least one outer ring, and greenOf and hazardsOf take outers.front()
    // relying on it. Inner rings are not read, so an island counts as part of its water.
    if (!made.outers.empty()) into->push_back(std::move(made));
  }

 private:
  OsmMap* map_;
};

bool multipolygonType(const osmium::TagList& tags) {
  const char* type = tags.get_value_by_key("type", "");
  return std::strcmp(type, "multipolygon") == 0 || std::strcmp(type, "boundary") == 0;
}

// libosmium keeps a tag list as key and value strings one after the other, each ended by a NUL,
// and finds every string after the first by looking for the NUL before it. A PBF file sizes its
// strings, so a key or value there may hold a NUL of its own: the list then has an odd count of
// strings and every walk over it runs past its end. The list is whole when its strings pair up
// and the last one ends where the list does; each object's list is checked before anything reads
// it.
void checkTags(const osmium::OSMObject& object) {
  const osmium::TagList& list = object.tags();
  const char* p = reinterpret_cast<const char*>(list.data()) + sizeof(osmium::TagList);
  const char* end = reinterpret_cast<const char*>(list.data()) + list.byte_size();
  size_t strings = 0;
  while (p < end) {
    const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
    if (nul == nullptr) break;
    p = static_cast<const char*>(nul) + 1;
    ++strings;
  }
  if (p != end || strings % 2 != 0) {
    throw std::runtime_error(std::string(osmium::item_type_to_name(object.type())) + " " +
                             std::to_string(object.id()) + " has a tag holding a NUL character");
  }
}

// What the first pass learns: the relations that make areas, and how the golf courses are mapped.
struct RelationPass : osmium::handler::Handler {
  std::vector<osmium::object_id_type> memberWays;  // of the areas we read
  int courseRelations = 0;
  void relation(const osmium::Relation& relation) {
    checkTags(relation);
    if (!multipolygonType(relation.tags())) return;
    const AreaKind kind = kindOf(relation.tags());
    if (kind == AreaKind::none) return;
    if (kind == AreaKind::course) ++courseRelations;
    for (const osmium::RelationMember& member : relation.members()) {
      if (member.type() == osmium::item_type::way) memberWays.push_back(member.ref());
    }
  }
};

// The ways a course is made of (hole ways, areas, the members of area relations): the nodes
// they need, in order.
struct WayPass : osmium::handler::Handler {
  const std::vector<osmium::object_id_type>* memberWays = nullptr;
  std::vector<osmium::object_id_type> nodes;
  int courseWays = 0;
  void way(const osmium::Way& way) {
    checkTags(way);
    const AreaKind kind = kindOf(way.tags());
    if (kind == AreaKind::course) ++courseWays;
    const bool wanted = std::strcmp(way.tags().get_value_by_key("golf", ""), "hole") == 0 ||
                        kind != AreaKind::none ||
                        std::binary_search(memberWays->begin(), memberWays->end(), way.id());
    if (!wanted) return;
    for (const osmium::NodeRef& node : way.nodes()) nodes.push_back(node.ref());
  }
};

// The locations of the needed nodes, wherever in the file the nodes come (an Overpass answer
// puts them after the ways). Every node's tags are checked on the way.
struct NodePass : osmium::handler::Handler {
  const std::vector<osmium::object_id_type>* needed = nullptr;
  std::vector<osmium::Location> locations;  // beside *needed
  int courseNodes = 0;
  void node(const osmium::Node& node) {
    checkTags(node);
    if (kindOf(node.tags()) == AreaKind::course) ++courseNodes;
    const auto found = std::lower_bound(needed->begin(), needed->end(), node.id());
    if (found != needed->end() && *found == node.id())
      locations[static_cast<size_t>(found - needed->begin())] = node.location();
  }
};

// Gives a way's nodes their locations; a node missing from an extract cut at its edge keeps an
// invalid one.
class WayLocations : public osmium::handler::Handler {
 public:
  explicit WayLocations(const NodePass& nodes) : nodes_(nodes) {}
  void way(osmium::Way& way) {
    const std::vector<osmium::object_id_type>& needed = *nodes_.needed;
    for (osmium::NodeRef& node : way.nodes()) {
      const auto found = std::lower_bound(needed.begin(), needed.end(), node.ref());
      if (found != needed.end() && *found == node.ref())
        node.set_location(nodes_.locations[static_cast<size_t>(found - needed.begin())]);
    }
  }

 private:
  const NodePass& nodes_;
};

// libosmium compares each PBF blob's type with strncmp on the type's bytes, which are a null
// pointer when the blob header has no type at all (undefined behaviour). Such a header is refused
// here first; anything else about the framing is left to libosmium, which reports it.
void checkPbfFraming(int fd) {
  constexpr uint32_t kLargestHeader = 64 * 1024;  // libosmium's own bound
  off_t at = 0;
  for (;;) {
    unsigned char size[4];
    if (::pread(fd, size, sizeof size, at) != static_cast<ssize_t>(sizeof size)) return;
    const uint32_t length = uint32_t{size[0]} << 24 | uint32_t{size[1]} << 16 |
                            uint32_t{size[2]} << 8 | uint32_t{size[3]};
    if (length == 0 || length > kLargestHeader) return;
    std::string header(length, '\0');
    if (::pread(fd, header.data(), length, at + 4) != static_cast<ssize_t>(length)) return;
    bool typed = false;
    int64_t dataSize = -1;
    try {
      protozero::pbf_reader fields{header};
      while (fields.next()) {
        if (fields.tag() == 1 && fields.wire_type() == protozero::pbf_wire_type::length_delimited) {
          typed = !fields.get_view().empty();
        } else if (fields.tag() == 3 && fields.wire_type() == protozero::pbf_wire_type::varint) {
          dataSize = fields.get_int32();
        } else {
          fields.skip();
        }
      }
    } catch (const protozero::exception&) {
      return;
    }
    if (!typed) throw std::runtime_error("a PBF blob header without a type");
    if (dataSize <= 0) return;
    at += 4 + static_cast<off_t>(length) + static_cast<off_t>(dataSize);
  }
}

// These have to be the tags kindOf knows: a kind listed only there would never be assembled into
// an area, and one listed only here would be dropped by MapHandler.
osmium::TagsFilter areaFilter() {
  osmium::TagsFilter filter{false};
  filter.add_rule(true, osmium::TagMatcher{"leisure", "golf_course"});
  for (const char* golf : {"green", "tee", "bunker", "water_hazard", "lateral_water_hazard"})
    filter.add_rule(true, osmium::TagMatcher{"golf", golf});
  filter.add_rule(true, osmium::TagMatcher{"natural", "water"});
  return filter;
}

// --- Tag values -------------------------------------------------------------------------------

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// --- Building ---------------------------------------------------------------------------------

bool insideArea(GeoPoint point, const OsmArea& area) {
  return std::any_of(area.outers.begin(), area.outers.end(),
                     [&](const GeoLine& ring) { return insideRing(point, ring); });
}

// An area's place: the centroid of its first outer ring (a green or a bunker has one).
std::optional<GeoPoint> centreOf(const OsmArea& area) {
  if (area.outers.empty()) return std::nullopt;
  return ringCentroid(area.outers.front());
}

// The areas of a kind whose centre lies on the course.
std::vector<const OsmArea*> onCourse(const std::vector<OsmArea>& areas, const OsmArea& course) {
  std::vector<const OsmArea*> found;
  for (const OsmArea& area : areas) {
    // The centre decides, so an area across the boundary counts only when its middle is inside.
    // The pointers collected refer into areas, which must stay unchanged while they are used.
    std::optional<GeoPoint> centre = centreOf(area);
    if (centre && insideArea(*centre, course)) found.push_back(&area);
  }
  return found;
}

// Map text into a record field: a control character (a TAB, a line break or an ESC in a name)
// is stored as a space, as no field of a course holds one.
void setText(const std::string& utf8, char* field, size_t size) {
  std::u16string text = utf8ToWide(utf8);
  for (char16_t& c : text) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = u' ';
  }
  toNarrow(text, field, size);
}

// The green of a hole: the one its line ends in, else the nearest to the line's end within a
// green's width (lines are often drawn to the green's edge).
const OsmArea* greenOf(const GeoLine& hole, const std::vector<const OsmArea*>& greens) {
  constexpr double kReach = 30;
  const OsmArea* best = nullptr;
  // Starting at the reach makes it the limit: greens at 25 and 12 meters give the one at 12, a
  // single one at 31 gives none.
  double bestDistance = kReach;
  for (const OsmArea* green : greens) {
    const double d = distanceToRing(hole.back(), green->outers.front());
    if (d == 0) return green;
    if (d <= bestDistance) {
      bestDistance = d;
      best = green;
    }
  }
  return best;
}

// The tee's name for the record: the tee area the first hole starts in, by its name or colour.
std::string teeName(const GeoLine& firstHole, const std::vector<const OsmArea*>& tees) {
  for (const OsmArea* tee : tees) {
    if (!insideArea(firstHole.front(), *tee)) continue;
    // The first tag with a value wins; a tee without any of them lets the search go on to another
    // tee around the same point.
    for (const char* key : {"name", "tee", "colour"}) {
      std::string_view value = trimmed(tagOf(tee->tags, key));
      if (value.empty()) continue;
      std::string text(value);
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
  return "OSM";
}

// What a golfer plays over on a hole: the green, and the hole line from where the drive comes to
// rest (from the tee on a hole no longer than a drive and a bit) to the green.
struct HolePlay {
  const GeoLine* green = nullptr;  // the green's outline; none when the hole has no green
  GeoLine carry;                   // empty for a hole not mapped
};

GeoLine carryLine(const GeoLine& hole) {
  constexpr double kDrive = 220 * kMetersPerYard;
  if (lineLength(hole) > kDrive + 40) return lineFrom(hole, kDrive);
  return hole;
}

// How far a hazard lies from a hole's play: from the green's edge, or from the line the ball
// travels over to it, whichever is nearer.
double gapToPlay(const OsmArea& hazard, const HolePlay& play) {
  double d = INFINITY;
  for (const GeoLine& ring : hazard.outers) {
    if (!play.carry.empty()) d = std::min(d, gapBetween(ring, play.carry));
    if (play.green) d = std::min(d, gapBetween(ring, *play.green));
  }
  return d;
}

struct Hazard {
  const OsmArea* area;
  const char* label;
  double distance;  // to the hole's play
};

// For each hole up to three hazards within reach of its play, nearest first. A hazard clearly
// nearer another hole's play is that hole's (a neighbour's greenside bunker, water across the
// next fairway); one about as near to two holes, a pond between them, is in play on both.
std::vector<std::vector<Hazard>> hazardsByHole(const std::vector<HolePlay>& plays,
                                               const std::vector<const OsmArea*>& bunkers,
                                               const std::vector<const OsmArea*>& water) {
  constexpr double kReach = 40;
  constexpr double kShared = 10;
  std::vector<std::vector<Hazard>> found(plays.size());
  if (plays.empty()) return found;
  const auto consider = [&](const std::vector<const OsmArea*>& areas, const char* label) {
    for (const OsmArea* area : areas) {
      std::vector<double> gaps;
      gaps.reserve(plays.size());
      for (const HolePlay& play : plays) gaps.push_back(gapToPlay(*area, play));
      const double nearest = *std::min_element(gaps.begin(), gaps.end());
      for (size_t h = 0; h < plays.size(); ++h) {
        if (gaps[h] <= kReach && gaps[h] <= nearest + kShared)
          found[h].push_back({area, label, gaps[h]});
      }
    }
  };
  consider(bunkers, "Bunker");
  consider(water, "Water");
  for (std::vector<Hazard>& hazards : found) {
    std::stable_sort(hazards.begin(), hazards.end(),
                     [](const Hazard& a, const Hazard& b) { return a.distance < b.distance; });
    if (hazards.size() > 3) hazards.resize(3);
  }
  return found;
}

}  // namespace

std::string_view tagOf(const OsmTags& tags, std::string_view key) {
  for (const auto& [k, v] : tags) {
    if (k == key) return v;
  }
  return {};
}

std::optional<OsmMap> readOsmFile(const std::string& path, std::string* problem) {
  // libosmium reports a broken file by throwing; nothing of it leaves this function.
  // Opened once, here: a FIFO or a device is refused (it would block or never end), and every
  // pass reads the file that was checked, through its descriptor, whatever the path names later.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *problem = std::strerror(errno);
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *problem = "not a regular file";
    return std::nullopt;
  }
  try {
    const osmium::io::File named{path};
    osmium::io::File file{"/proc/self/fd/" + std::to_string(fd), "osm"};
    if (named.format() != osmium::io::file_format::unknown) {
      file.set_format(named.format());
      file.set_compression(named.compression());
    }
    if (file.format() == osmium::io::file_format::pbf) checkPbfFraming(fd);
    const auto pass = [&file](osmium::osm_entity_bits::type kinds, auto&... handlers) {
      osmium::io::Reader reader{file, kinds, osmium::io::read_meta::no};
      osmium::apply(reader, handlers...);
      reader.close();
    };
    // Four passes, so that the order of the file does not matter and only the nodes of the ways
    // a course is made of get their locations kept (a region's extract holds far more nodes than
    // memory should): relations, the ways they and the course need, those ways' nodes, and the
    // ways again, now with locations, to make the areas.
    osmium::area::Assembler::config_type config;
    osmium::area::MultipolygonManager<osmium::area::Assembler> multipolygons{config, areaFilter()};
    RelationPass relations;  // checks each relation's tags before the manager reads them
    pass(osmium::osm_entity_bits::relation, relations, multipolygons);
    multipolygons.prepare_for_lookup();
    std::sort(relations.memberWays.begin(), relations.memberWays.end());
    WayPass ways;
    ways.memberWays = &relations.memberWays;
    pass(osmium::osm_entity_bits::way, ways);
    std::sort(ways.nodes.begin(), ways.nodes.end());
    ways.nodes.erase(std::unique(ways.nodes.begin(), ways.nodes.end()), ways.nodes.end());
    NodePass nodes;
    nodes.needed = &ways.nodes;
    nodes.locations.resize(ways.nodes.size());
    pass(osmium::osm_entity_bits::node, nodes);

    OsmMap map;
    map.mappedCourses = relations.courseRelations + ways.courseWays + nodes.courseNodes;
    map.courseNodes = nodes.courseNodes;
    MapHandler handler{&map};  // every tag list has been checked by now
    WayLocations locations{nodes};
    pass(osmium::osm_entity_bits::way, locations, handler,
         multipolygons.handler(
             [&handler](osmium::memory::Buffer&& buffer) { osmium::apply(buffer, handler); }));
    return map;
  } catch (const std::exception& e) {
    *problem = e.what();
  } catch (...) {
    *problem = "not an OpenStreetMap file";
  }
  return std::nullopt;
}

// "385,5 yd" gives 385.5 * 0.9144 = 352.5012 meters; a bare number is taken as meters.
std::optional<double> parseOsmLength(std::string_view text) {
  text = trimmed(text);
  size_t i = 0;
  double value = 0;
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    digits = true;
    if (value > 1e9) return std::nullopt;
  }
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    ++i;
    double scale = 0.1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value += (text[i++] - '0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  // At least one digit before or after the point is needed: ".5" is read, "." and an empty text
  // are not.
  if (!digits) return std::nullopt;
  const std::string unit = lowered(trimmed(text.substr(i)));
  double meters;
  if (unit.empty() || unit == "m" || unit == "meter" || unit == "meters" || unit == "metre" ||
      unit == "metres") {
    meters = value;
  } else if (unit == "yd" || unit == "yds" || unit == "yard" || unit == "yards") {
    meters = value * kMetersPerYard;
  } else if (unit == "ft" || unit == "feet" || unit == "foot") {
    meters = value * 0.3048;
  } else if (unit == "km") {
    meters = value * 1000;
  } else {
    return std::nullopt;
  }
  // Zero is refused too, so buildOsmCourse then falls back to the length of the drawn line.
  if (!(meters > 0) || meters > 10000) return std::nullopt;
  return meters;
}

std::optional<int> parseOsmNumber(std::string_view text, int lowest, int highest) {
  text = trimmed(text);
  // Nine digits are at most 999999999, which fits an int. Signs and lists such as "4;5" are
  // refused as a whole below.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

std::vector<std::string> osmCourseNames(const OsmMap& map) {
  std::vector<std::string> names;
  // One name per course in map order, empty ones included, so an index into names is the which of
  // buildOsmCourse.
  for (const OsmArea& course : map.courses) names.emplace_back(tagOf(course.tags, "name"));
  return names;
}

std::optional<OsmCourse> buildOsmCourse(const OsmMap& map, size_t which, OsmUnit unit) {
  if (which >= map.courses.size()) return std::nullopt;
  const OsmArea& area = map.courses[which];
  const bool meters = unit == OsmUnit::meters;
  const double unitMeters = meters ? 1.0 : kMetersPerYard;

  OsmCourse out;
  out.name = std::string(tagOf(area.tags, "name"));
  CourseRecord& course = out.course;
  setText(out.name.empty() ? "Golf course" : out.name, course.name, sizeof course.name);
  setText(std::string(tagOf(area.tags, "addr:city")), course.city, sizeof course.city);
  setText(std::string(tagOf(area.tags, "addr:state")), course.state, sizeof course.state);
  setText(std::string(tagOf(area.tags, "addr:country")), course.country, sizeof course.country);
  course.courseFlags = meters ? kCourseMetersFlag : 0;

  // The holes on this course, by number; the first way of a number wins (a second loop of a
  // 27-hole course repeats them).
  const OsmWay* holes[kCourseHoleCount] = {};
  for (const OsmWay& way : map.holes) {
    if (way.nodes.empty()) continue;
    if (!insideArea(way.nodes.back(), area) && !insideArea(way.nodes.front(), area)) continue;
    std::optional<int> number = parseOsmNumber(tagOf(way.tags, "ref"), 1, kCourseHoleCount);
    if (!number || holes[*number - 1] != nullptr) continue;
    holes[*number - 1] = &way;
    out.holeCount = std::max(out.holeCount, *number);
  }
  const std::vector<const OsmArea*> greens = onCourse(map.greens, area);
  const std::vector<const OsmArea*> bunkers = onCourse(map.bunkers, area);
  const std::vector<const OsmArea*> water = onCourse(map.water, area);

  std::string tee = "OSM";
  for (const OsmWay* way : holes) {
    if (way != nullptr) {
      tee = teeName(way->nodes, onCourse(map.tees, area));
      break;
    }
  }
  setText(tee, course.teeName[0], sizeof course.teeName[0]);

  // Hazards need every hole's play at once: each goes to the hole it lies nearest to.
  std::vector<HolePlay> plays(static_cast<size_t>(out.holeCount));
  for (int h = 0; h < out.holeCount; ++h) {
    if (holes[h] == nullptr) continue;
    if (const OsmArea* green = greenOf(holes[h]->nodes, greens))
      plays[h].green = &green->outers.front();
    plays[h].carry = carryLine(holes[h]->nodes);
  }
  const std::vector<std::vector<Hazard>> hazardsOfHole = hazardsByHole(plays, bunkers, water);

  for (int h = 0; h < out.holeCount; ++h) {
    OsmHoleGap gap{h + 1, {}};
    const OsmWay* way = holes[h];
    if (way == nullptr) {
      out.gaps.push_back({h + 1, {"no hole way"}});
      continue;
    }
    const GeoLine& line = way->nodes;
    if (std::optional<int> par = parseOsmNumber(tagOf(way->tags, "par"), 2, 9)) {
      course.par[0][h] = static_cast<uint8_t>(*par);
    } else {
      gap.missing.push_back("no par");
    }
    if (std::optional<int> index = parseOsmNumber(tagOf(way->tags, "handicap"), 1, 18)) {
      course.holeHandicap[0][h] = static_cast<uint8_t>(*index);
    } else {
      gap.missing.push_back("no stroke index");
    }
    const double length = parseOsmLength(tagOf(way->tags, "dist")).value_or(lineLength(line));
    course.length[0][h] =
        static_cast<uint16_t>(std::min(std::lround(length / unitMeters), long{0xFFFF}));

    GpsHoleBlock& block = *holeBlock(out.gps, h);
    const OsmArea* green = greenOf(line, greens);
    std::optional<GeoPoint> centre = green ? centreOf(*green) : std::nullopt;
    if (!centre) {
      gap.missing.push_back("no green");
    } else {
      block.centerOfGreen = toGpsPosition(*centre);
      GreenEdges edges = greenEdges(line, green->outers.front());
      if (edges.front) {
        block.frontOfGreen = toGpsPosition(*edges.front);
      } else {
        gap.missing.push_back("no front of green");
      }
      if (edges.back) {
        block.backOfGreen = toGpsPosition(*edges.back);
      } else {
        gap.missing.push_back("no back of green");
      }
      // A marker farther than the hole is long stays empty.
      const std::pair<int, GpsPosition*> markers[] = {
          {100, &block.marker100}, {150, &block.marker150}, {200, &block.marker200}};
      for (const auto& [nominal, position] : markers) {
        if (std::optional<GeoPoint> p = pointAtDistance(line, *centre, nominal * unitMeters))
          *position = toGpsPosition(*p);
      }
    }
    const std::vector<Hazard>& hazards = hazardsOfHole[h];
    for (size_t i = 0; i < hazards.size(); ++i) {
      const int point = kPointObject1 + static_cast<int>(i);
      std::optional<GeoPoint> where = centreOf(*hazards[i].area);
      if (!where) continue;
      setPointOf(block, point, toGpsPosition(*where));
      setPointLabel(block, point, utf8ToWide(hazards[i].label));
    }
    if (!gap.missing.empty()) out.gaps.push_back(std::move(gap));
  }
  course.teeTotalPar[0] = sumOfPars(course, 0);
  for (const GpsHoleBlock& block : out.gps.holes) {
    for (const GpsPosition* p : {&block.centerOfGreen, &block.object1})
      out.hasGps = out.hasGps || !isEmptyPosition(*p);
  }
  return out;
}

}  // namespace cb
