#include "courses/course_text_writer.h"

#include <cstdio>
#include <cstring>

#include "courses/rc4.h"

namespace cb {

namespace {

// A record text as one line's value: up to the first zero, at most size - 1 characters (what
// the reader keeps). A carriage return or line feed would end or vanish from the line, so each
// becomes a space.
std::string lineValue(const char* field, size_t size) {
  std::string text;
  for (size_t i = 0; i + 1 < size && field[i] != '\0'; ++i) {
    const char c = field[i];
    text.push_back(c == '\r' || c == '\n' ? ' ' : c);
  }
  return text;
}

// A number in a fixed-width column: what does not fit the column is written as 0, since a wider
// number would shift every field after it.
unsigned fitting(unsigned value, unsigned largest) { return value <= largest ? value : 0; }

void addLine(std::string* text, const std::string& line) {
  *text += line;
  *text += "\r\n";
}

std::string format(const char* pattern, auto... values) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

// --- Tees ---------------------------------------------------------------------------------------

// A tee section is written for every tee that holds anything; the reader leaves the others zero.
bool teeHasContent(const CourseRecord& course, int t) {
  if (course.teeName[t][0] != '\0') return true;
  for (int s = 0; s < 2; ++s) {
    if (course.rating[t][s] != 0 || course.slope[t][s] != 0) return true;
  }
  for (int h = 0; h < kCourseHoleCount; ++h) {
    if (course.par[t][h] != 0 || course.holeHandicap[t][h] != 0 || course.length[t][h] != 0)
      return true;
  }
  return false;
}

void addTee(std::string* text, const CourseRecord& course, int t) {
  addLine(text, format("***T%d", t + 1));
  addLine(text, "TN:" + lineValue(course.teeName[t], sizeof course.teeName[t]));
  const char* labels[2] = {"RM:", "RW:"};
  for (int s = 0; s < 2; ++s) {
    // Tenths with the point written in: the reader skips the point.
    const unsigned rating = course.rating[t][s];
    addLine(text, format("%s %u.%u %u", labels[s], rating / 10, rating % 10,
                         static_cast<unsigned>(course.slope[t][s])));
  }
  for (int h = 0; h < kCourseHoleCount; ++h) {
    // Par is one character, the stroke index two.
    addLine(text, format("H%02d%u %2u %u", h + 1, fitting(course.par[t][h], 9),
                         fitting(course.holeHandicap[t][h], 99),
                         static_cast<unsigned>(course.length[t][h])));
  }
}

// --- GPS ----------------------------------------------------------------------------------------

// The 28 characters of a point. Hemisphere codes the reader would not take are written as 0 (no
// hemisphere), as it would read them.
std::string pointField(const GpsPosition& p) {
  const unsigned lat = p.latHemisphere == kNorth || p.latHemisphere == kSouth ? p.latHemisphere : 0;
  const unsigned lon = p.lonHemisphere == kEast || p.lonHemisphere == kWest ? p.lonHemisphere : 0;
  // Packed fields are read by value into the call, never through a reference.
  const unsigned latFraction = p.latMinuteFraction;
  const unsigned lonFraction = p.lonMinuteFraction;
  const unsigned altitude = p.altitude;
  return format("%1u%02u%05u%1u%03u%02u%04u%1u%03u%02u%04u", fitting(p.differential, 9),
                fitting(p.satellites, 99), altitude, lat, static_cast<unsigned>(p.latDegrees),
                fitting(p.latMinutes, 99), fitting(latFraction, 9999), lon,
                static_cast<unsigned>(p.lonDegrees), fitting(p.lonMinutes, 99),
                fitting(lonFraction, 9999));
}

std::string gpsLine(const GpsHoleBlock& block) {
  GpsPosition points[12] = {block.backOfGreen, block.centerOfGreen, block.frontOfGreen,
                            block.marker100,   block.marker150,     block.marker200};
  for (int k = 0; k < 6; ++k) points[6 + k] = block.extraPoint[k];
  std::string line;
  for (const GpsPosition& p : points) line += pointField(p);
  const struct {
    const char* label;
    GpsPosition position;
  } objects[3] = {{block.object1Label, block.object1},
                  {block.object2Label, block.object2},
                  {block.object3Label, block.object3}};
  for (const auto& object : objects) {
    const std::string label = lineValue(object.label, sizeof block.object1Label);
    line += pointField(object.position) + format("%02zu", label.size()) + label;
  }
  return line;
}

}  // namespace

std::string courseText(const CourseRecord& course, const GpsRecord* gps) {
  std::string text;
  addLine(&text, "***BEGIN COURSE***");
  addLine(&text, "N: " + lineValue(course.name, sizeof course.name));
  addLine(&text, "C: " + lineValue(course.city, sizeof course.city));
  addLine(&text, "S: " + lineValue(course.state, sizeof course.state));
  addLine(&text, "W: " + lineValue(course.country, sizeof course.country));
  addLine(&text, "P: " + lineValue(course.phone, sizeof course.phone));
  addLine(&text, format("E: %u", static_cast<unsigned>(course.courseFlags)));
  for (int t = 0; t < kTeeCount; ++t) {
    if (teeHasContent(course, t)) addTee(&text, course, t);
  }
  if (gps != nullptr) {
    addLine(&text, "***BEGIN GPS V1***");
    addLine(&text, "GPS data follows");
    for (const GpsHoleBlock& block : gps->holes) addLine(&text, gpsLine(block));
    addLine(&text, "***END GPS***");
  }
  addLine(&text, "***END COURSE***");
  return text;
}

std::string encipherCourseText(std::string_view plain, const CourseKey& key) {
  std::string out = "\r\n";
  out.append(plain);
  Rc4State rc4;
  rc4Init(&rc4, key.data(), key.size());
  rc4Apply(&rc4, reinterpret_cast<uint8_t*>(out.data()) + 2, plain.size());
  return out;
}

}  // namespace cb
