// Courses from OpenStreetMap: the tag values and the green geometry on their own, then fictional
// courses drawn for these tests (tests/data/osm, made by make_fixtures.py) imported by
// caddiebrain-cli as a process and read back from the store. Distances the GPS view shows for the
// stored points are held against great-circle distances of the drawn positions on the WGS84 mean
// radius, computed here independently of the program's formula.
#include "courses/osm_course.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "courses/osm_geometry.h"
#include "gps/distance.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "store/store.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// Meters in one yard: multiplying by it turns yards into meters, dividing by it turns meters into
// yards.
constexpr double kYard = 0.9144;

// --- Tag values and geometry -------------------------------------------------------------------

TEST(OsmTagValues, LengthsWithAndWithoutUnits) {
  // Zero can stand for "refused" because no accepted length is zero: "0" itself is turned down. A
  // comma counts as a decimal point, so "0,4 km" gives 400, and "12000" is refused although it is
  // well formed, so there is an upper limit as well.
  const struct {
    const char* text;
    double meters;  // 0: refused
  } cases[] = {
      {"350", 350},
      {"350 m", 350},
      {" 350m ", 350},
      {"350.5 metres", 350.5},
      {"383 yd", 383 * kYard},
      {"383 Yards", 383 * kYard},
      {"1000 ft", 304.8},
      {"0,4 km", 400},
      {"", 0},
      {"m", 0},
      {"350 miles", 0},
      {"-350", 0},
      {"0", 0},
      {"12000", 0},
      {"350 m 20", 0},
      {"99999999999999", 0},
  };
  for (const auto& c : cases) {
    std::optional<double> got = parseOsmLength(c.text);
    if (c.meters == 0) {
      EXPECT_FALSE(got) << c.text;
    } else {
      ASSERT_TRUE(got) << c.text;
      // The unit conversion is floating-point arithmetic, so the result is held to a billionth of
      // a meter rather than to equality.
      EXPECT_NEAR(*got, c.meters, 1e-9) << c.text;
    }
  }
}

TEST(OsmTagValues, NumbersWithinTheirRange) {
  EXPECT_EQ(parseOsmNumber("4", 2, 9), 4);
  EXPECT_EQ(parseOsmNumber(" 18 ", 1, 18), 18);
  // "0" and "19" lie just outside the range 1 to 18, "4.0" shows that only whole numbers count,
  // and "12345678901" is too large for a 32-bit int.
  for (const char* refused : {"", "1;10", "10a", "-3", "19", "0", "4.0", "12345678901"})
    EXPECT_FALSE(parseOsmNumber(refused, 1, 18)) << refused;
}

TEST(OsmGeometry, PositionsRoundToTenThousandthsAndCarry) {
  // The sign moves into the hemisphere and the rest is split into degrees and minutes: -122.25
  // becomes west, 122 degrees and 0.25 * 60 = 15 minutes.
  GpsPosition p = toGpsPosition({47.5, -122.25});
  EXPECT_EQ(p.latHemisphere, kNorth);
  EXPECT_EQ(p.latDegrees, 47);
  EXPECT_EQ(p.latMinutes, 30);
  EXPECT_EQ(p.latMinuteFraction, 0);
  EXPECT_EQ(p.lonHemisphere, kWest);
  EXPECT_EQ(p.lonDegrees, 122);
  EXPECT_EQ(p.lonMinutes, 15);
  // 59.99999 minutes round up into the next degree, not to a 60th minute.
  p = toGpsPosition({-33.9999999, 18.0000004});
  EXPECT_EQ(p.latHemisphere, kSouth);
  // 0.9999999 of a degree is 59.999994 minutes, which rounds to 60.0000 and so carries 33 degrees
  // to 34. The longitude's 0.0000004 degrees are 0.000024 minutes, under half a ten-thousandth,
  // and round down to nothing.
  EXPECT_EQ(p.latDegrees, 34);
  EXPECT_EQ(p.latMinutes, 0);
  EXPECT_EQ(p.latMinuteFraction, 0);
  EXPECT_EQ(p.lonMinuteFraction, 0);
  // A coordinate that is not a number, or a latitude beyond 90 degrees, gives the empty position
  // instead of a wrapped or clamped one.
  EXPECT_TRUE(isEmptyPosition(toGpsPosition({NAN, 1})));
  EXPECT_TRUE(isEmptyPosition(toGpsPosition({91, 1})));
}

TEST(OsmGeometry, GreenEdgesAlongTheLine) {
  // A square green 20 m across, centred 100 m north of the tee at the origin.
  const double d = 1.0 / 111000;  // about a meter of latitude
  // A degree of longitude shrinks with the cosine of the latitude, so at 50 degrees north a meter
  // east takes about 1.56 times as many degrees as a meter north.
  const double e = d / std::cos(50 * M_PI / 180);
  const auto at = [&](double east, double north) { return GeoPoint{50 + north * d, 8 + east * e}; };
  // The ring is closed: its last point repeats the first, so the fourth side of the square is
  // there too.
  const GeoLine green = {at(-10, 90), at(10, 90), at(10, 110), at(-10, 110), at(-10, 90)};
  const struct {
    const char* what;
    GeoLine hole;
    bool front, back;
  } cases[] = {
      {"ends at the centre", {at(0, 0), at(0, 100)}, true, true},
      {"ends short of the green", {at(0, 0), at(0, 80)}, true, true},
      {"runs through it", {at(0, 0), at(0, 130)}, true, true},
      {"starts on the green", {at(0, 95), at(0, 100)}, false, true},
      {"heads elsewhere", {at(0, 0), at(50, 0)}, false, false},
      {"one point twice", {at(0, 0), at(0, 0)}, false, false},
  };
  // The line is followed past its last point: a hole ending at 80 m still finds the edges at 90
  // and 110. It isn't followed backwards, so a hole starting on the green at 95 has a back edge
  // but no front. Two equal points give no direction and therefore no edges.
  for (const auto& c : cases) {
    GreenEdges edges = greenEdges(c.hole, green);
    EXPECT_EQ(edges.front.has_value(), c.front) << c.what;
    EXPECT_EQ(edges.back.has_value(), c.back) << c.what;
    if (edges.front) {
      EXPECT_NEAR(geoDistance(*edges.front, at(0, 90)), 0, 0.01) << c.what;
    }
    if (edges.back) {
      EXPECT_NEAR(geoDistance(*edges.back, at(0, 110)), 0, 0.01) << c.what;
    }
  }
  std::optional<GeoPoint> centre = ringCentroid(green);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(geoDistance(*centre, at(0, 100)), 0, 0.01);
  // A marker is measured in a straight line from the centre, back along a bent line.
  const GeoLine dogleg = {at(0, 0), at(60, 60), at(0, 100)};
  // The bend is about 72 m from the centre and the tee 100 m, so the point 90 m away lies on the
  // first leg, near 10.6 m east and 10.6 m north.
  std::optional<GeoPoint> marker = pointAtDistance(dogleg, at(0, 100), 90);
  ASSERT_TRUE(marker);
  EXPECT_NEAR(geoDistance(*marker, at(0, 100)), 90, 1e-6);
  // No point of the bent line is more than 100 m from the centre, so a marker at 150 m has no
  // place on it and none is returned.
  EXPECT_FALSE(pointAtDistance(dogleg, at(0, 100), 150));
}

// --- The command, as a process -------------------------------------------------------------------

using CliRun = test::ProgramRun;
using test::runCli;

std::string osmFixture(const std::string& name) {
  return std::string(CB_TEST_DATA_DIR) + "/osm/" + name;
}

// A position drawn in the fixture, as the tests know it.
struct Drawn {
  // Counted from 1 as on the scorecard; 0 when the truth file says "None".
  int hole;
  GeoPoint tee, centre, front, back;
  double lineMeters;  // along the hole line, on the mean radius
};

// Reads one hole per line, ten fields separated by blanks. A file that can't be opened gives an
// empty list rather than an error, which is why the callers assert the number of holes before they
// use it.
std::vector<Drawn> readTruth(const std::string& name) {
  std::ifstream in(osmFixture(name));
  std::vector<Drawn> holes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Drawn d;
    std::string hole;
    // The order is fixed by the file: hole, then latitude before longitude for tee, centre, front
    // and back, then the length of the line. The hole is read as text because it may be "None",
    // which a number field would fail on.
    fields >> hole >> d.tee.lat >> d.tee.lon >> d.centre.lat >> d.centre.lon >> d.front.lat >>
        d.front.lon >> d.back.lat >> d.back.lon >> d.lineMeters;
    d.hole = hole == "None" ? 0 : std::stoi(hole);
    holes.push_back(d);
  }
  return holes;
}

// The geodesic the golfer would measure: haversine on the WGS84 mean radius.
double meanRadiusMeters(GeoPoint a, GeoPoint b) {
  // The coordinates are in degrees and the sine and cosine want radians, hence rad. On this radius
  // one degree of latitude comes to about 111,195 m.
  const double r = 6371008.8, rad = M_PI / 180;
  const double sLat = std::sin((a.lat - b.lat) * rad / 2),
               sLon = std::sin((a.lon - b.lon) * rad / 2);
  const double h = sLat * sLat + std::cos(a.lat * rad) * std::cos(b.lat * rad) * sLon * sLon;
  // The arcsine form keeps its precision over the few hundred meters of a hole, where an arccosine
  // of a value close to 1 would lose digits.
  return 2 * r * std::asin(std::sqrt(h));
}

// What a receiver standing on a drawn point reports, made here without the importer's code.
GpsPosition receiverAt(GeoPoint p) {
  // The fraction of a minute is cut off here, not rounded as toGpsPosition does. The two can
  // differ by a ten-thousandth of a minute, about 0.19 m of latitude, which the one-yard
  // tolerances of the tests absorb.
  GpsPosition g{};
  const auto half = [](double v, uint8_t* deg, uint8_t* min, uint16_t* frac) {
    const double a = std::fabs(v);
    *deg = static_cast<uint8_t>(a);
    const double minutes = (a - *deg) * 60;
    *min = static_cast<uint8_t>(minutes);
    *frac = static_cast<uint16_t>((minutes - *min) * 10000);
  };
  // The lambda writes through uint16_t pointers, so the fractions land in plain variables first
  // and are then assigned to the record's fields.
  uint16_t f1, f2;
  g.latHemisphere = p.lat < 0 ? kSouth : kNorth;
  g.lonHemisphere = p.lon < 0 ? kWest : kEast;
  half(p.lat, &g.latDegrees, &g.latMinutes, &f1);
  half(p.lon, &g.lonDegrees, &g.lonMinutes, &f2);
  g.latMinuteFraction = f1;
  g.lonMinuteFraction = f2;
  g.satellites = 8;
  return g;
}

// Every stored point is empty (16 zero bytes) or a well-formed position of the drawn area.
void expectSane(const GpsPosition& p, int latDegrees, int lonDegrees, const std::string& where) {
  if (isEmptyPosition(p)) {
    const GpsPosition zero{};
    EXPECT_EQ(std::memcmp(&p, &zero, sizeof p), 0) << where;
    return;
  }
  EXPECT_EQ(p.latHemisphere, latDegrees < 0 ? kSouth : kNorth) << where;
  EXPECT_EQ(p.lonHemisphere, lonDegrees < 0 ? kWest : kEast) << where;
  EXPECT_EQ(p.latDegrees, std::abs(latDegrees)) << where;
  EXPECT_EQ(p.lonDegrees, std::abs(lonDegrees)) << where;
  EXPECT_LT(p.latMinutes, 60) << where;
  EXPECT_LT(p.lonMinutes, 60) << where;
  uint16_t latFraction = p.latMinuteFraction, lonFraction = p.lonMinuteFraction;
  EXPECT_LT(latFraction, 10000) << where;
  EXPECT_LT(lonFraction, 10000) << where;
  EXPECT_EQ(p.reserved1 | p.reserved2 | p.differential, 0) << where;
  // A mapped point reads as a fix, so that distances from it are figures, not "n/a".
  EXPECT_EQ(p.satellites, kSatellitesOf2dFix) << where;
  uint16_t altitude = p.altitude;
  EXPECT_EQ(altitude, 0) << where;
}

class OsmImportTest : public test::TempStoreTest {
 protected:
  // Puts the store's directory and the command in front of the test's own words, so a test passes
  // only what follows import-osm. The store is reopened once the process has ended, so that the
  // checks read what the command wrote.
  CliRun cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--data", dir().path(), "courses", "import-osm"});
    CliRun run = runCli(arguments);
    reopen();
    return run;
  }
  // The one stored course and its GPS record.
  void readBack(CourseRecord* course, GpsRecord* gps) {
    // The ASSERT macros return from this function alone, which is why it is void and hands its
    // results back through pointers. Exactly one course must be stored; a test that imports a
    // second one has to read the ids itself.
    const std::vector<uint32_t> ids = CbRecordIds(kCourseDb);
    ASSERT_EQ(ids.size(), 1u);
    ASSERT_EQ(loadCourse(ids[0], *course), 1);
    ASSERT_NE(course->gpsId, 0u);
    ASSERT_EQ(loadGpsRecord(*course, *gps), 1);
  }
  // The course and its GPS record are in separate databases, so a failed import must leave both of
  // them empty.
  void expectNothingStored() {
    EXPECT_TRUE(CbRecordIds(kCourseDb).empty());
    EXPECT_TRUE(CbRecordIds(kGpsDb).empty());
  }
};

struct LinksCase {
  const char* file;
  bool meters;
};

class LinksImportTest : public OsmImportTest, public ::testing::WithParamInterface<LinksCase> {};

TEST_P(LinksImportTest, CourseTeeAndEveryPointOfTheEighteenHoles) {
  const LinksCase& c = GetParam();
  std::vector<std::string> arguments = {osmFixture(c.file)};
  // Without --unit the lengths are stored in yards; the cases with meters set ask for the other
  // unit.
  if (c.meters) arguments.insert(arguments.end(), {"--unit", "meters"});
  const CliRun run = cli(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  CourseRecord course;
  GpsRecord gps;
  readBack(&course, &gps);
  EXPECT_EQ(run.out, std::to_string(course.id) + "\tBrackenridge Links\n");  // nothing missing

  EXPECT_STREQ(course.name, "Brackenridge Links");
  // Each \xfc escape ends at the next letter only because t and h are not hex digits. A letter
  // from a to f in that place would be read as part of the escape.
  EXPECT_STREQ(course.city, "L\xfctzelfl\xfch");  // Windows-1252
  EXPECT_STREQ(course.state, "Bern");
  EXPECT_STREQ(course.country, "CH");
  EXPECT_STREQ(course.teeName[0], "Yellow");
  EXPECT_STREQ(course.teeName[1], "");
  EXPECT_EQ(lengthsInMeters(course), c.meters);
  const int pars[] = {4, 4, 3, 5, 4, 3, 4, 5, 4, 4, 3, 5, 4, 4, 3, 4, 5, 4};
  const int yards[] = {380, 410, 165, 480, 365, 140, 400, 470, 350,
                       390, 185, 460, 420, 340, 130, 405, 475, 375};
  const int index[] = {7, 3, 15, 1, 11, 17, 5, 9, 13, 8, 16, 2, 6, 12, 18, 4, 10, 14};
  for (int h = 0; h < 18; ++h) {
    EXPECT_EQ(coursePar(course, 0, h), pars[h]) << h + 1;
    EXPECT_EQ(strokeIndex(course, 0, h), index[h]) << h + 1;
    // The map gives holes 1, 4, 7, ... in yards and the others in whole meters.
    const double meters = h % 3 == 0 ? yards[h] * kYard : std::round(yards[h] * kYard);
    // The expected value goes through the map's own rounding: hole 2 is 410 yards, 374.9 m, tagged
    // as 375 m, which is 410.1 yards and stored as 410. In meters it stays 375.
    EXPECT_EQ(storedLength(course, 0, h), std::lround(c.meters ? meters : meters / kYard)) << h + 1;
  }
  EXPECT_EQ(totalPar(course, 0), 72);

  const std::vector<Drawn> drawn = readTruth("links18.truth");
  ASSERT_EQ(drawn.size(), 18u);
  // Meters in one unit of the chosen kind, so a distance in meters divided by it can be compared
  // with the nominal 100, 150 and 200.
  const double unit = c.meters ? 1 : kYard;
  for (const Drawn& d : drawn) {
    const std::string hole = "hole " + std::to_string(d.hole);
    const GpsHoleBlock& block = *holeBlock(gps, d.hole - 1);
    for (int point = 0; point < kGpsUserPointCount; ++point)
      expectSane(pointOf(block, point)->position, 47, 7, hole + " point " + std::to_string(point));
    for (const GpsPosition& extra : block.extraPoint) expectSane(extra, 47, 7, hole + " extra");

    // The green as the GPS view shows it to a golfer on the tee, and its three points from the
    // green's centre, in yards as the view would show them in a round in yards.
    ASSERT_FALSE(isEmptyPosition(block.centerOfGreen)) << hole;
    ASSERT_FALSE(isEmptyPosition(block.frontOfGreen)) << hole;
    ASSERT_FALSE(isEmptyPosition(block.backOfGreen)) << hole;
    // The tee goes through receiverAt and not toGpsPosition, so that an error in the importer's
    // conversion can't cancel itself out on both ends of the distance.
    const GpsPosition tee = receiverAt(d.tee);
    const struct {
      const char* what;
      GpsPosition shown;
      GeoPoint drawn;
    } greens[] = {{"centre", block.centerOfGreen, d.centre},
                  {"front", block.frontOfGreen, d.front},
                  {"back", block.backOfGreen, d.back}};
    for (const auto& g : greens) {
      EXPECT_NEAR(distanceBetween(g.shown, tee, true), meanRadiusMeters(g.drawn, d.tee) / kYard, 1)
          << hole << " tee to " << g.what;
      // For the centre itself both sides are zero; for the front and back this checks the depth of
      // the green apart from the tee's position.
      EXPECT_NEAR(distanceBetween(g.shown, block.centerOfGreen, true),
                  meanRadiusMeters(g.drawn, d.centre) / kYard, 1)
          << hole << " centre to " << g.what;
    }

    // The markers in the unit chosen; one farther than the tee stays empty.
    const double teeDistance = meanRadiusMeters(d.centre, d.tee) / unit;
    const std::pair<int, GpsPosition> markers[] = {
        {100, block.marker100}, {150, block.marker150}, {200, block.marker200}};
    for (const auto& [nominal, marker] : markers) {
      const std::string what = hole + " marker " + std::to_string(nominal);
      // With the tee 140 units from the centre, 140 < 149 expects the 150 marker to be empty, and
      // the 200 marker with it, while the 100 marker must be there.
      if (teeDistance < nominal - 1) {
        EXPECT_TRUE(isEmptyPosition(marker)) << what;
        continue;
      }
      ASSERT_FALSE(isEmptyPosition(marker)) << what;
      EXPECT_NEAR(distanceBetween(block.centerOfGreen, marker, !c.meters), nominal, 1) << what;
      // The right distance from the green could also be met beyond it; being nearer to the tee
      // than the centre is puts the marker on the tee's side.
      EXPECT_LT(distanceBetween(tee, marker, !c.meters), teeDistance) << what;
    }

    // Hazards: labelled ones first, each near the green or the landing area.
    bool emptySeen = false;
    for (int object = kPointObject1; object <= kPointObject3; ++object) {
      std::optional<GpsPoint> p = pointOf(block, object);
      if (isEmptyPosition(p->position)) {
        EXPECT_EQ(p->label, "") << hole;
        emptySeen = true;
        continue;
      }
      // Once an empty slot has been seen no filled one may follow, so the hazards take the slots
      // from the first without gaps.
      EXPECT_FALSE(emptySeen) << hole;
      EXPECT_TRUE(p->label == "Bunker" || p->label == "Water") << hole << " " << p->label;
    }
  }
  // Each of the three slots adds its label and a semicolon, so empty ones remain visible:
  // "Bunker;Water;;" is two hazards and an unused third slot. The hole is counted from 1 here and
  // from 0 in holeBlock.
  const auto labels = [&](int hole) {
    std::string text;
    for (int object = kPointObject1; object <= kPointObject3; ++object)
      text += pointOf(*holeBlock(gps, hole - 1), object)->label + ";";
    return text;
  };
  EXPECT_EQ(labels(3), "Bunker;Water;;");         // the par 3 over the pond
  EXPECT_EQ(labels(7), "Bunker;Bunker;Bunker;");  // four nearby: the three nearest
  // Only the presence of water is required on hole 12; its slot and its neighbours are left open.
  EXPECT_NE(labels(12).find("Water"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothReadersBothUnits, LinksImportTest,
                         ::testing::Values(LinksCase{"links18.osm", false},
                                           LinksCase{"links18.osm.pbf", false},
                                           LinksCase{"links18.osm", true},
                                           LinksCase{"links18.osm.pbf", true},
                                           // nodes after the ways, as Overpass answers
                                           LinksCase{"links18_ways_first.osm", false}));

TEST_F(OsmImportTest, MissingTagsAreLeftEmptyAndReportedPerHole) {
  const CliRun run = cli({osmFixture("pampas9.osm")});
  ASSERT_EQ(run.status, 0) << run.err;
  CourseRecord course;
  GpsRecord gps;
  readBack(&course, &gps);
  // Missing data doesn't fail the import: the status is 0 and the gaps follow the course's line in
  // hole order, with several gaps of one hole joined by a comma. Holes 10 to 18 of this nine-hole
  // course are not reported.
  EXPECT_EQ(run.out, std::to_string(course.id) +
                         "\tPampas Nine\n"
                         "hole 3: no par\n"
                         "hole 5: no green\n"
                         "hole 7: no par, no stroke index\n"
                         "hole 8: no hole way\n");
  EXPECT_STREQ(course.city, "Lomas");
  EXPECT_STREQ(course.state, "");
  EXPECT_STREQ(course.teeName[0], "OSM");
  // A zero marks what the map lacks: the pars of holes 3, 7 and 8 and, below, the stroke indexes
  // of 7 and 8. The total is then the sum of the known pars, 24.
  const int pars[] = {4, 4, 0, 5, 4, 3, 0, 0, 4};
  const int index[] = {5, 1, 9, 3, 7, 8, 0, 0, 4};
  int sum = 0;
  for (int h = 0; h < 9; ++h) {
    EXPECT_EQ(coursePar(course, 0, h), pars[h]) << h + 1;
    EXPECT_EQ(strokeIndex(course, 0, h), index[h]) << h + 1;
    sum += pars[h];
  }
  EXPECT_EQ(totalPar(course, 0), sum);

  // Lengths from dist where it can be read ("320 m", "383 yd", "350"), else along the line.
  const std::vector<Drawn> drawn = readTruth("pampas9.truth");
  ASSERT_EQ(drawn.size(), 9u);
  const double measured[] = {drawn[0].lineMeters,
                             320,
                             drawn[2].lineMeters,
                             383 * kYard,
                             drawn[4].lineMeters,
                             drawn[5].lineMeters,
                             drawn[6].lineMeters,
                             0,
                             350};
  for (int h = 0; h < 9; ++h) {
    // Holes 2 and 4 have their length from the tag, so only the rounding to whole yards is
    // allowed: 320 m is 349.96 yards, stored as 350. The others get a full yard, which covers a
    // length measured along the line with a slightly different formula.
    EXPECT_NEAR(storedLength(course, 0, h), measured[h] / kYard, h == 1 || h == 3 ? 0.5 : 1)
        << h + 1;
  }
  for (int h = 9; h < 18; ++h) EXPECT_EQ(storedLength(course, 0, h), 0) << h + 1;

  // South and west of the equator and Greenwich; no green, no points; no hole, nothing at all.
  for (int h = 0; h < 18; ++h) {
    const GpsHoleBlock& block = *holeBlock(gps, h);
    for (int point = 0; point < kGpsUserPointCount; ++point)
      expectSane(pointOf(block, point)->position, -34, -58, "hole " + std::to_string(h + 1));
    // Indexes 4 and 7 are hole 5, which has no green, and hole 8, which has no way. The 100 marker
    // is expected wherever there is a green, so each of those holes must be drawn longer than 100
    // yards.
    const bool greenExpected = h < 9 && h != 4 && h != 7;
    EXPECT_EQ(!isEmptyPosition(block.centerOfGreen), greenExpected) << h + 1;
    EXPECT_EQ(!isEmptyPosition(block.frontOfGreen), greenExpected) << h + 1;
    EXPECT_EQ(!isEmptyPosition(block.marker100), greenExpected) << h + 1;
  }
  const GpsPosition tee = receiverAt(drawn[0].tee);
  EXPECT_NEAR(distanceBetween(holeBlock(gps, 0)->centerOfGreen, tee, true),
              meanRadiusMeters(drawn[0].centre, drawn[0].tee) / kYard, 1);
}

// Water a golfer must carry: a pond whose far edge is 35 m short of the green's front edge,
// water across the fairway between the landing area and the green, a pond in front of a par 3's
// tee. Each is stored with its own hole only, though hole 2's water and bunker lie within reach
// of hole 1's line and green.
TEST_F(OsmImportTest, WaterToCarryIsStoredWithItsHoleOnly) {
  const CliRun run = cli({osmFixture("carries.osm"), "--unit", "meters"});
  ASSERT_EQ(run.status, 0) << run.err;
  CourseRecord course;
  GpsRecord gps;
  readBack(&course, &gps);
  const struct {
    std::string labels;
    int waterFromCentre;  // meters from the green's centre to the water's, as drawn
  } holes[] = {{"Water;Bunker;;", 65}, {"Water;Bunker;;", 100}, {"Water;;;", 100}};
  for (int h = 0; h < 3; ++h) {
    const GpsHoleBlock& block = *holeBlock(gps, h);
    std::string labels;
    for (int object = kPointObject1; object <= kPointObject3; ++object)
      labels += pointOf(block, object)->label + ";";
    EXPECT_EQ(labels, holes[h].labels) << "hole " << h + 1;
    EXPECT_NEAR(distanceBetween(block.centerOfGreen, block.object1, false),
                holes[h].waterFromCentre, 1)
        << "hole " << h + 1;
  }
  // Without a receiver the view measures the green from its centre: figures, not "n/a".
  const GpsHoleBlock& first = *holeBlock(gps, 0);
  const TeeBoxDistances shown = teeBoxDistances(storedLength(course, 0, 0), first.frontOfGreen,
                                                first.centerOfGreen, first.backOfGreen, false);
  EXPECT_EQ(shown.front, u"-16");
  EXPECT_EQ(shown.back, u"+16");
}

TEST_F(OsmImportTest, SeveralCoursesAreListedAndOneIsPickedByName) {
  const std::string file = osmFixture("two_courses.osm");
  CliRun run = cli({file});
  // With two courses and no --course the command doesn't choose: it fails, prints the names alone
  // on standard output and mentions the option on the error stream. An unknown name below gives
  // the same list.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "North Links\nSouth Links\n");
  EXPECT_NE(run.err.find("--course"), std::string::npos) << run.err;
  expectNothingStored();

  run = cli({"--course", "nowhere links", file});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "North Links\nSouth Links\n");
  expectNothingStored();

  // The name matches regardless of case, and the option may stand before or after the file.
  run = cli({file, "--course", "south LINKS"});
  ASSERT_EQ(run.status, 0) << run.err;
  CourseRecord course;
  GpsRecord gps;
  readBack(&course, &gps);
  EXPECT_EQ(run.out, std::to_string(course.id) + "\tSouth Links\n");
  EXPECT_STREQ(course.country, "GB");
  EXPECT_EQ(coursePar(course, 0, 1), 4);
  EXPECT_EQ(storedLength(course, 0, 2), 0);  // a course of two holes
  // The drawn courses lie 2 km apart: the south one's greens, not the north one's.
  EXPECT_EQ(holeBlock(gps, 0)->centerOfGreen.latMinutes, 58);

  run = cli({file, "--course", "South Links"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<uint32_t> ids = CbRecordIds(kCourseDb);
  ASSERT_EQ(ids.size(), 2u);
  // The same course imported again doesn't replace the first: it becomes a second record with [1]
  // added to its name, and the output line says so. The GPS record isn't shared either, hence two
  // of them.
  EXPECT_EQ(run.out, std::to_string(ids[1]) + "\tSouth Links[1]\trenamed\n");
  EXPECT_EQ(CbRecordIds(kGpsDb).size(), 2u);
}

TEST_F(OsmImportTest, FilesWithoutACourseOrBrokenStoreNothing) {
  test::TempDir files;
  const std::string xml = test::readFile(osmFixture("links18.osm"));
  const std::string pbf = test::readFile(osmFixture("links18.osm.pbf"));
  ASSERT_FALSE(xml.empty());
  ASSERT_FALSE(pbf.empty());
  test::writeFile(files.file("cut.osm"), xml.substr(0, xml.size() / 2));
  test::writeFile(files.file("cut.osm.pbf"), pbf.substr(0, pbf.size() - 40));
  test::writeFile(files.file("notes.osm"), "just some notes\n");
  // A FIFO would hold the reader for ever and a device never end: refused as not a file.
  ASSERT_EQ(mkfifo(files.file("pipe.osm").c_str(), 0600), 0);
  // A PBF file's strings are sized: a tag key or a course name holding a NUL. A PBF blob header
  // may lack its type.
  const std::string cases[] = {files.file("cut.osm"),
                               files.file("cut.osm.pbf"),
                               files.file("notes.osm"),
                               files.file("missing.osm"),
                               osmFixture("nul_key.osm.pbf"),
                               osmFixture("nul_name.osm.pbf"),
                               osmFixture("no_course.osm"),
                               osmFixture("open_outline.osm"),
                               osmFixture("point_course.osm"),
                               files.file("pipe.osm"),
                               "/dev/zero",
                               osmFixture("untyped_blob.osm.pbf")};
  for (const std::string& path : cases) {
    const CliRun run = cli({path});
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_EQ(run.out, "") << path;
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    expectNothingStored();
  }
  EXPECT_NE(cli({osmFixture("nul_key.osm.pbf")}).err.find("NUL"), std::string::npos);
  EXPECT_NE(cli({"/dev/zero"}).err.find("not a regular file"), std::string::npos);
  // "No golf course" only when none is tagged; a course that is there says what it lacks.
  const std::pair<const char*, const char*> said[] = {
      {"no_course.osm", "no golf course"},
      {"open_outline.osm", "outline is not a closed area"},
      {"point_course.osm", "mapped as a point"},
  };
  for (const auto& [file, words] : said) {
    const std::string err = cli({osmFixture(file)}).err;
    EXPECT_NE(err.find(words), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  // The NUL files differ from this one only in the NUL: the hand-made PBF itself is read.
  const CliRun whole = cli({osmFixture("hand_written.osm.pbf")});
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(CbRecordIds(kCourseDb).size(), 1u);
}

TEST_F(OsmImportTest, CommandLinesItRefuses) {
  const std::string file = osmFixture("links18.osm");
  // In order: no file, two files, an unknown unit, two options without their value, an option
  // given twice, and an option this command doesn't take.
  const std::vector<std::vector<std::string>> refused = {
      {},
      {file, file},
      {file, "--unit", "feet"},
      {file, "--unit"},
      {file, "--course"},
      {file, "--course", "A", "--course", "B"},
      {"--json", file},
  };
  for (const auto& words : refused) {
    const CliRun run = cli(words);
    // Status 2 is for a wrong command line, against 1 for a file or course that can't be used. The
    // first case has no words, and back() on an empty vector is undefined, hence the test before
    // it.
    EXPECT_EQ(run.status, 2) << (words.empty() ? "" : words.back());
    EXPECT_NE(run.err.find("import-osm FILE"), std::string::npos);
  }
  expectNothingStored();
}

}  // namespace
}  // namespace cb
