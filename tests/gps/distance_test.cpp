/*
 * Checks how two GPS positions become the distance text a golfer reads, how coordinates are
 * written, and how a tee box's distances follow from the length of the hole. Positions are built
 * by one helper and go first through the numeric distance and then through its text, so a failure
 * shows which stage is wrong. The text adds rules the number lacks: a limit, a satellite check and
 * blanks for empty positions. Tee box distances need no receiver, since they come from the hole's
 * length and any surveyed green.
 */
#include "gps/distance.h"

#include <gtest/gtest.h>

#include <string>

namespace cb {
namespace {

// Fractions are ten-thousandths of a minute, so 380 means 0.0380. Satellites default to 8 because
// a current position with none reads as n/a.
GpsPosition at(uint8_t latH, uint8_t latD, uint8_t latM, uint16_t latF, uint8_t lonH, uint8_t lonD,
               uint8_t lonM, uint16_t lonF, uint8_t satellites = 8) {
  GpsPosition p{};
  p.latHemisphere = latH;
  p.latDegrees = latD;
  p.latMinutes = latM;
  p.latMinuteFraction = latF;
  p.lonHemisphere = lonH;
  p.lonDegrees = lonD;
  p.lonMinutes = lonM;
  p.lonMinuteFraction = lonF;
  p.satellites = satellites;
  return p;
}

TEST(Distance, Table) {
  const GpsPosition base = at(kNorth, 48, 7, 380, kEast, 11, 31, 0);
  struct Case {
    const char* what;
    GpsPosition point;
    GpsPosition current;
    bool yards;
    uint32_t distance;
    std::u16string text;
  } cases[] = {
      // 0.0010 minutes of latitude: 1.85 m, 2.03 yd.
      {"tiny, meters", at(kNorth, 48, 7, 390, kEast, 11, 31, 0), base, false, 2, u"2"},
      {"tiny, yards", at(kNorth, 48, 7, 390, kEast, 11, 31, 0), base, true, 2, u"2"},
      {"same point", base, base, false, 0, u"0"},
      // 0.5390 minutes: 998.2 m; 0.5400 minutes: 1000.1 m.
      {"just under the limit", at(kNorth, 0, 0, 5390, kEast, 0, 0, 0),
       at(kNorth, 0, 0, 0, kEast, 0, 0, 0), false, 998, u"998"},
      {"at the limit", at(kNorth, 0, 0, 5400, kEast, 0, 0, 0), at(kNorth, 0, 0, 0, kEast, 0, 0, 0),
       false, 1000, u"???"},
      {"1000 yards or more", at(kNorth, 0, 0, 5000, kEast, 0, 0, 0),
       at(kNorth, 0, 0, 0, kEast, 0, 0, 0), true, 1013, u"???"},
      // Signed longitudes across the zero meridian: 0.4 minutes apart, 740.8 m.
      {"across the zero meridian", at(kNorth, 0, 0, 0, kEast, 0, 0, 2000),
       at(kNorth, 0, 0, 0, kWest, 0, 0, 2000), false, 741, u"741"},
      {"across the equator", at(kNorth, 0, 0, 2000, kEast, 0, 0, 0),
       at(kSouth, 0, 0, 2000, kEast, 0, 0, 0), false, 741, u"741"},
      {"no satellites", base, at(kNorth, 48, 7, 390, kEast, 11, 31, 0, 0), false, 2, u"n/a"},
      {"empty point", GpsPosition{}, base, false, 0, u""},
      {"empty current position", base, GpsPosition{}, false, 0, u""},
      {"antipodes", at(kNorth, 0, 0, 0, kEast, 0, 0, 0), at(kNorth, 0, 0, 0, kWest, 180, 0, 0),
       false, 20001600, u"???"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty position has no distance to compare, so those rows check only the text; their
    // distance of 0 is a filler.
    if (!isEmptyPosition(c.point) && !isEmptyPosition(c.current)) {
      EXPECT_EQ(distanceBetween(c.point, c.current, c.yards), c.distance);
    }
    EXPECT_EQ(distanceText(c.point, c.current, c.yards), c.text);
  }
}

// Leading zeros of the fraction are kept and trailing ones dropped, down to one digit: 63 gives
// .0063, 500 gives .05 and 0 gives .0. An unknown hemisphere code gives empty text.
TEST(Distance, CoordinateText) {
  struct Case {
    uint8_t hemisphere, degrees, minutes;
    uint16_t fraction;
    std::u16string text;
  } cases[] = {
      {kNorth, 48, 7, 380, u"48\u00B07.038N"},
      {kSouth, 33, 52, 63, u"33\u00B052.0063S"},
      {kEast, 11, 31, 500, u"11\u00B031.05E"},
      {kWest, 151, 0, 1200, u"151\u00B00.12W"},
      {kEast, 0, 0, 0, u"0\u00B00.0E"},
      {kNorth, 1, 2, 9999, u"1\u00B02.9999N"},
      {0, 48, 7, 380, u""},
      {7, 48, 7, 380, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(coordinateText(c.hemisphere, c.degrees, c.minutes, c.fraction), c.text);
  GpsPosition p = at(kSouth, 33, 52, 63, kWest, 151, 12, 9999);
  EXPECT_EQ(latitudeText(p), u"33\u00B052.0063S");
  EXPECT_EQ(longitudeText(p), u"151\u00B012.9999W");
}

// Without a survey the green is taken as 10 deep on either side of its center, so 380 gives 370
// and 390. A marker's distance is the length less its own: 380 - 200 = 180.
TEST(Distance, TeeBoxDistances) {
  const GpsPosition none{};
  TeeBoxDistances t = teeBoxDistances(380, none, none, none, true);
  EXPECT_EQ(t.marker200, u"180");
  EXPECT_EQ(t.marker150, u"230");
  EXPECT_EQ(t.marker100, u"280");
  EXPECT_EQ(t.center, u"380");
  EXPECT_EQ(t.front, u"370");
  EXPECT_EQ(t.back, u"390");

  // Markers that would lie behind the tee are left blank instead of going negative.
  t = teeBoxDistances(120, none, none, none, true);
  EXPECT_EQ(t.marker200, u"");
  EXPECT_EQ(t.marker150, u"");
  EXPECT_EQ(t.marker100, u"20");
  EXPECT_EQ(t.center, u"120");

  // With no length recorded only the center shows a figure, 0.
  t = teeBoxDistances(0, none, none, none, true);
  EXPECT_EQ(t.marker100, u"");
  EXPECT_EQ(t.center, u"0");
  EXPECT_EQ(t.front, u"");
  EXPECT_EQ(t.back, u"");

  // With a surveyed green the depth comes from the survey: front 0.0100 minutes before the
  // center (18.5 m, 20 yd); the back is not recorded.
  GpsPosition center = at(kNorth, 48, 7, 400, kEast, 11, 31, 0);
  // Only the front is surveyed besides the center, so its text is the offset from the center, -20,
  // and not 330.
  GpsPosition front = at(kNorth, 48, 7, 300, kEast, 11, 31, 0);
  t = teeBoxDistances(350, front, center, none, true);
  EXPECT_EQ(t.center, u"350");
  EXPECT_EQ(t.front, u"-20");
  EXPECT_EQ(t.back, u"");
}

}  // namespace
}  // namespace cb
