/*
 * Works out the distance between two positions on a sphere and turns distances and coordinates
 * into short screen texts. Positions come as a hemisphere code, degrees, minutes and
 * ten-thousandths of a minute, and are converted to signed radians only for the calculation. The
 * tee box figures start from the hole's length instead and use position distances just for the
 * front and back of the green. The functions share no state, so they can be called in any order.
 */
#include "gps/distance.h"

#include <algorithm>
#include <cmath>

namespace cb {

namespace {

// The program's own constants: the results must match the surveys stored with them.
constexpr double kPi = 3.14159265;
// This makes one degree 20001600 / 180 = 111120 m and one minute of arc 1852 m, which is a
// nautical mile.
constexpr double kHalfCircumference = 20001600.0;  // meters from pole to pole
constexpr double kMetersPerYard = 0.9144;

// Degrees 56, minutes 20 and fraction 5100 give 56 + 20.51 / 60, about 56.3418. Only the
// hemisphere equal to negativeCode turns the sign: 2 for south, 4 for west.
double signedDegrees(uint8_t hemisphere, uint8_t degrees, uint8_t minutes, uint16_t fraction,
                     uint8_t negativeCode) {
  double value = degrees + (minutes + fraction / 10000.0) / 60.0;
  return hemisphere == negativeCode ? -value : value;
}

double radians(double degrees) { return degrees * kPi / 180.0; }

bool isEmpty(const GpsPosition& p) { return p.latHemisphere == 0; }

std::u16string ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The sign, then the text. Appended rather than u"-" + text: GCC 12 at -O3 takes that for an
// overlapping copy.
std::u16string withSign(char16_t sign, const std::u16string& text) {
  std::u16string out(1, sign);
  out += text;
  return out;
}

}  // namespace

uint32_t distanceBetween(const GpsPosition& a, const GpsPosition& b, bool inYards) {
  const double latA =
      radians(signedDegrees(a.latHemisphere, a.latDegrees, a.latMinutes, a.latMinuteFraction, 2));
  const double lonA =
      radians(signedDegrees(a.lonHemisphere, a.lonDegrees, a.lonMinutes, a.lonMinuteFraction, 4));
  const double latB =
      radians(signedDegrees(b.latHemisphere, b.latDegrees, b.latMinutes, b.latMinuteFraction, 2));
  const double lonB =
      radians(signedDegrees(b.lonHemisphere, b.lonDegrees, b.lonMinutes, b.lonMinuteFraction, 4));
  // The haversine formula works with half the differences, which keeps it accurate for points as
  // close together as those on a golf course.
  const double sinLat = std::sin((latA - latB) / 2);
  const double sinLon = std::sin((lonA - lonB) / 2);
  double h = sinLat * sinLat + std::cos(latA) * std::cos(latB) * sinLon * sinLon;
  // Rounding can push h a hair outside [0, 1] for nearly antipodal points; sqrt/asin would
  // then give NaN.
  h = std::clamp(h, 0.0, 1.0);
  // The arcsine gives half the central angle in radians, and kHalfCircumference / kPi is the
  // radius. Two points one minute of latitude apart come out at 1852 m, or 2025 yards after
  // rounding.
  double d = 2 * std::asin(std::sqrt(h)) * kHalfCircumference / kPi;
  if (inYards) d /= kMetersPerYard;
  return static_cast<uint32_t>(std::lround(d));
}

std::u16string distanceText(const GpsPosition& point, const GpsPosition& current, bool inYards) {
  if (isEmpty(point) || isEmpty(current)) return {};
  if (current.satellites == 0) return u"n/a";
  uint32_t d = distanceBetween(point, current, inYards);
  // At most three digits are shown, in either unit: 999 still appears as a number.
  if (d >= 1000) return u"???";
  return ascii(std::to_string(d));
}

std::u16string coordinateText(uint8_t hemisphere, uint8_t degrees, uint8_t minutes,
                              uint16_t fraction) {
  static const char kLetters[] = "NSEW";
  // Must come before kLetters is indexed with hemisphere - 1, since only the codes 1 to 4 have a
  // letter.
  if (hemisphere == 0 || hemisphere > 4) return {};
  std::string digits;
  // The loop below would add no digit for zero and leave the text ending in a bare point.
  if (fraction == 0) {
    digits = "0";
  } else {
    // Thousands to units, leading zeros kept, stopping once nothing is left.
    int rest = fraction;
    // A fraction of 380 gives 0, 3, 8 and stops, so the text is "038"; 5100 gives "51". Dropping
    // the leading zero would change the value.
    for (int place = 1000; place >= 1 && rest != 0; place /= 10) {
      digits += static_cast<char>('0' + (rest / place) % 10);
      rest %= place;
    }
  }
  std::u16string text = ascii(std::to_string(degrees));
  text += u'\u00B0';
  text += ascii(std::to_string(minutes));
  text += u'.';
  text += ascii(digits);
  text += static_cast<char16_t>(kLetters[hemisphere - 1]);
  return text;
}

std::u16string latitudeText(const GpsPosition& p) {
  return coordinateText(p.latHemisphere, p.latDegrees, p.latMinutes, p.latMinuteFraction);
}

std::u16string longitudeText(const GpsPosition& p) {
  return coordinateText(p.lonHemisphere, p.lonDegrees, p.lonMinutes, p.lonMinuteFraction);
}

TeeBoxDistances teeBoxDistances(uint32_t length, const GpsPosition& frontOfGreen,
                                const GpsPosition& centerOfGreen, const GpsPosition& backOfGreen,
                                bool inYards) {
  TeeBoxDistances t;
  // The signed copy keeps l - 10 below from wrapping round for lengths under 10.
  const long l = length;
  // A marker gets a text only when the hole is longer than its distance. A length of 380 gives
  // 180, 230 and 280, while 150 fills marker100 alone, with 50.
  if (l > 200) t.marker200 = ascii(std::to_string(l - 200));
  if (l > 150) t.marker150 = ascii(std::to_string(l - 150));
  if (l > 100) t.marker100 = ascii(std::to_string(l - 100));
  t.center = ascii(std::to_string(l));
  if (l == 0) return t;
  // Without a recorded center the green is taken to reach 10 units either way, so 380 gives 370
  // and 390. With one, front and back are signed offsets from the center and not distances from
  // the tee.
  if (isEmpty(centerOfGreen)) {
    t.front = ascii(std::to_string(l - 10));
    t.back = ascii(std::to_string(l + 10));
  } else {
    if (!isEmpty(frontOfGreen))
      t.front = withSign(u'-', distanceText(frontOfGreen, centerOfGreen, inYards));
    if (!isEmpty(backOfGreen))
      t.back = withSign(u'+', distanceText(backOfGreen, centerOfGreen, inYards));
  }
  return t;
}

}  // namespace cb
