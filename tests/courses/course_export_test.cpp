// Course texts written by the program: read back by the parser and by the file import, they
// give the records they came from, for the fixtures and for courses that use every column to its
// limit; what the text cannot carry comes back as documented, without moving anything after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "courses/course_import.h"
#include "courses/course_text.h"
#include "courses/course_text_writer.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

struct Parsed {
  int ok = 0;
  CourseRecord course{};
  GpsRecord gps{};
  bool hasGps = false;
};

// Reads a text as a file holds it: enciphered when it starts with the marker.
Parsed parse(const std::string& file) {
  const bool enciphered = file.size() >= 2 && file[0] == '\r' && file[1] == '\n';
  const std::string text = enciphered ? file.substr(2) : file;
  size_t offset = 0;
  const CourseKey key = defaultCourseTextKey();
  CourseTextStream stream(
      [&](uint8_t* buffer, size_t size) -> long {
        size_t n = std::min(size, text.size() - offset);
        std::memcpy(buffer, text.data() + offset, n);
        offset += n;
        return static_cast<long>(n);
      },
      enciphered ? &key : nullptr);
  Parsed p;
  p.ok = parseCourseText(stream, &p.course, &p.gps, &p.hasGps);
  return p;
}

// What the text carries of a course: all but the store's own ids, with the total par the
// reader computes.
CourseRecord carried(CourseRecord course) {
  course.id = 0;
  std::memset(course.holeNoteId, 0, sizeof course.holeNoteId);
  course.courseNoteId = 0;
  course.adId = 0;
  course.gpsId = 0;
  for (int t = 0; t < kTeeCount; ++t) course.teeTotalPar[t] = sumOfPars(course, t);
  return course;
}

GpsRecord carried(GpsRecord gps) {
  gps.id = 0;
  std::memset(gps.reserved, 0, sizeof gps.reserved);
  return gps;
}

template <typename Record>
void expectSameBytes(const Record& expected, const Record& actual) {
  const auto* a = reinterpret_cast<const uint8_t*>(&expected);
  const auto* b = reinterpret_cast<const uint8_t*>(&actual);
  for (size_t i = 0; i < sizeof(Record); ++i) {
    if (a[i] != b[i]) {
      ADD_FAILURE() << "first difference at byte " << i << ": " << int(a[i]) << " != " << int(b[i]);
      return;
    }
  }
}

// --- Courses that use every column ---------------------------------------------------------------

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}
  unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }

  // Any byte a line can hold: not a zero, a carriage return or a line feed.
  void text(char* field, size_t size) {
    std::memset(field, 0, size);
    const size_t length = below(4) == 0 ? size - 1 : below(static_cast<unsigned>(size));
    for (size_t i = 0; i < length; ++i) {
      unsigned c;
      do {
        c = 1 + below(255);
      } while (c == '\r' || c == '\n');
      field[i] = static_cast<char>(c);
    }
  }
  // Often the column's largest value, sometimes 0, otherwise anything up to it.
  unsigned upTo(unsigned largest) {
    switch (below(4)) {
      case 0:
        return largest;
      case 1:
        return 0;
      default:
        return below(largest + 1);
    }
  }

  CourseRecord course() {
    CourseRecord c{};
    text(c.name, sizeof c.name);
    text(c.city, sizeof c.city);
    text(c.state, sizeof c.state);
    text(c.country, sizeof c.country);
    text(c.phone, sizeof c.phone);
    c.courseFlags = static_cast<uint16_t>(upTo(65535));
    for (int t = 0; t < kTeeCount; ++t) {
      if (below(3) == 0) continue;  // a tee left empty, between named ones too
      text(c.teeName[t], sizeof c.teeName[t]);
      for (int s = 0; s < 2; ++s) {
        c.rating[t][s] = static_cast<uint16_t>(upTo(65535));
        c.slope[t][s] = static_cast<uint8_t>(upTo(255));
      }
      for (int h = 0; h < kCourseHoleCount; ++h) {
        c.par[t][h] = static_cast<uint8_t>(upTo(9));
        c.holeHandicap[t][h] = static_cast<uint8_t>(upTo(99));
        c.length[t][h] = static_cast<uint16_t>(upTo(65535));
      }
    }
    return carried(c);
  }

  GpsPosition position() {
    GpsPosition p{};
    if (below(5) == 0) return p;
    p.differential = static_cast<uint8_t>(upTo(9));
    p.satellites = static_cast<uint8_t>(upTo(99));
    p.altitude = static_cast<uint16_t>(upTo(65535));
    p.latHemisphere = static_cast<uint8_t>(below(3));
    p.latDegrees = static_cast<uint8_t>(upTo(255));
    p.latMinutes = static_cast<uint8_t>(upTo(99));
    p.latMinuteFraction = static_cast<uint16_t>(upTo(9999));
    const uint8_t lon[3] = {kNoHemisphere, kEast, kWest};
    p.lonHemisphere = lon[below(3)];
    p.lonDegrees = static_cast<uint8_t>(upTo(255));
    p.lonMinutes = static_cast<uint8_t>(upTo(99));
    p.lonMinuteFraction = static_cast<uint16_t>(upTo(9999));
    return p;
  }

  GpsRecord gps() {
    GpsRecord g{};
    for (GpsHoleBlock& b : g.holes) {
      for (GpsPosition* p : {&b.backOfGreen, &b.centerOfGreen, &b.frontOfGreen, &b.marker100,
                             &b.marker150, &b.marker200, &b.object1, &b.object2, &b.object3}) {
        *p = position();
      }
      for (GpsPosition& p : b.extraPoint) p = position();
      text(b.object1Label, sizeof b.object1Label);
      text(b.object2Label, sizeof b.object2Label);
      text(b.object3Label, sizeof b.object3Label);
    }
    return g;
  }

 private:
  std::mt19937 random_;
};

TEST(CourseTextWriter, EveryColumnAtItsLimitsReadsBackTheSame) {
  Generator generate(20261216);
  for (int n = 0; n < 200; ++n) {
    SCOPED_TRACE("course " + std::to_string(n));
    const CourseRecord course = generate.course();
    const bool withGps = n % 3 != 0;
    const GpsRecord gps = withGps ? generate.gps() : GpsRecord{};
    const std::string text = courseText(course, withGps ? &gps : nullptr);
    for (const std::string& file : {text, encipherCourseText(text, defaultCourseTextKey())}) {
      Parsed back = parse(file);
      ASSERT_EQ(back.ok, 1);
      ASSERT_EQ(back.hasGps, withGps);
      expectSameBytes(course, back.course);
      expectSameBytes(gps, back.gps);
    }
  }
}

TEST(CourseTextWriter, WhatTheTextCannotCarryIsDroppedWithoutShiftingTheRest) {
  CourseRecord course{};
  course.id = 10040;
  std::strcpy(course.name, "Two\r\nLines");
  std::memset(course.city, 'c', sizeof course.city);  // no terminator: 19 are kept
  std::strcpy(course.teeName[0], "Blue");
  course.teeTotalPar[0] = 99;
  course.teeTotalPar[1] = 70;  // a total on a tee that holds nothing else
  course.par[0][0] = 12;
  course.holeHandicap[0][0] = 150;
  course.length[0][0] = 401;
  course.par[0][1] = 4;
  course.holeNoteId[3] = 10041;
  course.courseNoteId = 10042;
  course.adId = 10043;
  course.gpsId = 10044;
  GpsRecord gps{};
  gps.id = 10044;
  gps.reserved[0] = 7;
  GpsPosition& p = gps.holes[0].backOfGreen;
  p = {kNorth, 48, 7, 9, 380, kWest, 122, 5, 9, 12, 545, 120, 12};
  gps.holes[0].centerOfGreen = {7, 1, 2, 0, 10000, 8, 3, 100, 0, 20000, 1, 2, 3};
  std::memcpy(gps.holes[0].object1Label, "0123456789ABCDEF", 16);  // no terminator
  gps.holes[0].object2Label[0] = '\n';
  gps.holes[0].object3 = {kSouth, 33, 52, 0, 63, kEast, 151, 12, 0, 9999, 3, 4, 1};

  Parsed back = parse(courseText(course, &gps));
  ASSERT_EQ(back.ok, 1);
  CourseRecord expected = carried(course);
  std::strcpy(expected.name, "Two  Lines");
  expected.city[19] = '\0';
  expected.par[0][0] = 0;
  expected.holeHandicap[0][0] = 0;
  expected.teeTotalPar[0] = 4;
  expected.teeTotalPar[1] = 0;
  expectSameBytes(expected, back.course);

  GpsRecord expectedGps = carried(gps);
  GpsHoleBlock& hole = expectedGps.holes[0];
  hole.backOfGreen.reserved1 = 0;
  hole.backOfGreen.reserved2 = 0;
  hole.backOfGreen.satellites = 0;  // 120 has three digits
  hole.backOfGreen.differential = 0;
  // Codes the reader does not take, minutes and fractions wider than their columns.
  hole.centerOfGreen = {0, 1, 2, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3};
  hole.object1Label[15] = '\0';
  hole.object2Label[0] = ' ';
  expectSameBytes(expectedGps, back.gps);
}

TEST(CourseTextWriter, EncipheredFormIsTheMarkerAndRc4OfThePlainText) {
  // The fixtures were enciphered by a second RC4 written on its own.
  const std::string data = std::string(CB_TEST_DATA_DIR) + "/";
  EXPECT_EQ(
      encipherCourseText(test::readFile(data + "course_lakeside.gdx"), defaultCourseTextKey()),
      test::readFile(data + "course_lakeside_enciphered.gdx"));
  EXPECT_EQ(encipherCourseText("", defaultCourseTextKey()), "\r\n");
}

// --- The fixtures, through the store
// --------------------------------------------------------------

class CourseExportTest : public test::TempStoreTest {
 protected:
  struct Stored {
    CourseRecord course{};
    GpsRecord gps{};
    std::string name;  // as the text gave it, before any "[n]"
  };

  // Imports a file, keeping it; nothing when it is not a course.
  std::optional<Stored> import(const std::string& path) {
    Ask quiet;
    CourseImport imported = importCourseFile(path, quiet, ImportedFile::keep);
    if (!isSaved(imported.stored)) return std::nullopt;
    EXPECT_TRUE(std::filesystem::exists(path));
    Stored s;
    EXPECT_EQ(loadCourse(imported.id, s.course), 1);
    EXPECT_EQ(loadGpsRecord(s.course, s.gps), 1);
    return s;
  }

  test::TempDir files_;
};

TEST_F(CourseExportTest, EveryFixtureCourseSurvivesExportAndImport) {
  std::vector<std::string> done;
  for (const auto& entry : std::filesystem::directory_iterator(CB_TEST_DATA_DIR)) {
    if (entry.path().extension() != ".gdx") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::optional<Stored> first = import(entry.path().string());
    if (!first) continue;  // not a course: nothing to export
    done.push_back(name);
    const CourseRecord& course = first->course;
    const bool hasGps = course.gpsId != 0;
    const std::string text = courseText(course, hasGps ? &first->gps : nullptr);
    const std::string forms[2] = {text, encipherCourseText(text, *courseTextKey())};
    for (const std::string& form : forms) {
      const std::string path = files_.file("export.gdx");
      test::writeFile(path, form);
      std::optional<Stored> again = import(path);
      ASSERT_TRUE(again);
      CourseRecord back = again->course;
      // A second copy of a course is stored under the next free "[n]" name.
      EXPECT_EQ(std::string(back.name).rfind(std::string(course.name) + "[", 0), 0u) << back.name;
      std::memcpy(back.name, course.name, sizeof back.name);
      EXPECT_NE(back.id, course.id);
      EXPECT_EQ(back.gpsId != 0, hasGps);
      back.id = course.id;
      back.gpsId = course.gpsId;
      expectSameBytes(course, back);
      GpsRecord gps = again->gps;
      gps.id = first->gps.id;
      expectSameBytes(first->gps, gps);
    }
  }
  for (const char* fixture : {"course_lakeside.gdx", "course_lakeside_enciphered.gdx",
                              "course_lakeside_no_gps.gdx", "course_truncated.gdx"}) {
    EXPECT_NE(std::find(done.begin(), done.end(), fixture), done.end()) << fixture;
  }
}

}  // namespace
}  // namespace cb
