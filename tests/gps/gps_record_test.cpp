/*
 * Checks the GPS survey record of a golf course from its raw bytes up to its life in the store.
 * The first tests work on records in memory: they set points and labels through a hole block, then
 * read them back as bytes, as fields and as decimal degrees. The store tests start from a saved
 * course, whose gpsId links it to its GPS record. Saving a survey may create that record and
 * change the link, so those tests compare the course in memory, the stored course and the reloaded
 * record.
 */
#include "records/gps_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "records/course_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// Builds a complete position in which only the latitude varies, so a test can tell points apart by
// degrees or fraction. Fractions are ten-thousandths of a minute: 5000 is half a minute.
GpsPosition position(uint8_t latDegrees, uint16_t fraction) {
  GpsPosition p{};
  p.latHemisphere = kNorth;
  p.latDegrees = latDegrees;
  p.latMinutes = 30;
  p.latMinuteFraction = fraction;
  p.lonHemisphere = kWest;
  p.lonDegrees = 122;
  p.lonMinutes = 15;
  p.lonMinuteFraction = 5000;
  p.altitude = 12;
  p.satellites = 7;
  p.differential = 1;
  return p;
}

TEST(GpsLayout, PointsAndLabelsLandAtTheirOffsets) {
  GpsRecord record{};
  // Stays valid through the loops because record is assigned in place, never moved.
  const auto* b = reinterpret_cast<const uint8_t*>(&record);
  // The user points in list order and the index k of each within its hole block.
  const int blockIndex[kGpsUserPointCount] = {5, 4, 3, 2, 1, 0, -1, -1, -1};
  for (int h : {0, 9, 17}) {
    for (int point = 0; point < kGpsUserPointCount; ++point) {
      // Cleared on each pass so that bytes left by the previous point cannot satisfy the checks.
      record = GpsRecord{};
      ASSERT_EQ(setPointOf(*holeBlock(record, h), point, position(static_cast<uint8_t>(point), 0)),
                1);
      // The first six points are bare 16-byte positions stored in reverse list order; objects
      // follow at 192 as 32-byte entries, label first, position 16 bytes in. For hole index 9,
      // point 0 uses slot 5: 24 + 2592 + 80 = 2696.
      size_t at = blockIndex[point] >= 0 ? 24 + 288 * h + 16 * blockIndex[point]
                                         : 24 + 288 * h + 192 + 32 * (point - kPointObject1) + 16;
      EXPECT_EQ(b[at], kNorth) << h << " " << point;
      EXPECT_EQ(b[at + 1], point) << h << " " << point;
      EXPECT_EQ(b[at + 6], kWest);
    }
    record = GpsRecord{};
    ASSERT_EQ(setPointLabel(*holeBlock(record, h), kPointObject2, u"Pond"), 1);
    // Five bytes, so the terminating zero is compared too.
    EXPECT_EQ(0, std::memcmp(b + 24 + 288 * h + 192 + 32, "Pond", 5));
  }
  GpsPosition p = position(47, 1234);
  const auto* pb = reinterpret_cast<const uint8_t*>(&p);
  EXPECT_EQ(pb[4], 0xD2);  // 1234 little-endian at 4
  EXPECT_EQ(pb[5], 0x04);
  EXPECT_EQ(pb[12], 12);
  EXPECT_EQ(pb[14], 7);
  EXPECT_EQ(pb[15], 1);
}

TEST(GpsPoints, NamedPointsLabelsAndLimits) {
  GpsRecord record{};
  GpsHoleBlock* block = holeBlock(record, 3);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(holeBlock(record, 18), nullptr);
  EXPECT_EQ(holeBlock(record, -1), nullptr);
  ASSERT_EQ(setPointOf(*block, kPointCenterOfGreen, position(40, 1)), 1);
  ASSERT_EQ(setPointOf(*block, kPointObject3, position(41, 2)), 1);
  ASSERT_EQ(setPointLabel(*block, kPointObject3, u"Fairway bunker left"), 1);
  // Only the object points have room for a label; other points refuse one.
  EXPECT_EQ(setPointLabel(*block, kPointMarker150, u"x"), 0);
  EXPECT_EQ(setPointOf(*block, 9, position(1, 1)), 0);
  EXPECT_FALSE(pointOf(*block, 9));

  auto center = pointOf(*block, kPointCenterOfGreen);
  ASSERT_TRUE(center);
  EXPECT_EQ(center->position.latDegrees, 40);
  EXPECT_TRUE(center->label.empty());
  EXPECT_EQ(block->centerOfGreen.latMinuteFraction, 1);
  auto object = pointOf(*block, kPointObject3);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->label, "Fairway bunker ");  // cut to 15 characters
  EXPECT_EQ(object->position.latDegrees, 41);

  // Erasing is recording the empty position: 16 zero bytes, shown blank.
  ASSERT_EQ(setPointOf(*block, kPointCenterOfGreen, GpsPosition{}), 1);
  // An erased point is still returned, with an empty position, whereas index 9 above gives no
  // value at all.
  EXPECT_TRUE(isEmptyPosition(pointOf(*block, kPointCenterOfGreen)->position));
  const uint8_t zero[16] = {};
  EXPECT_EQ(0, std::memcmp(&block->centerOfGreen, zero, 16));
}

TEST(GpsPoints, DecimalDegrees) {
  GpsPosition p = position(47, 5000);  // N 47 30.5000, W 122 15.5000
  // 30.5 / 60 = 0.508333 of a degree; south and west turn the sign negative.
  EXPECT_NEAR(latitudeOf(p), 47.508333, 1e-6);
  EXPECT_NEAR(longitudeOf(p), -122.258333, 1e-6);
  p.latHemisphere = kSouth;
  p.lonHemisphere = kEast;
  EXPECT_NEAR(latitudeOf(p), -47.508333, 1e-6);
  EXPECT_NEAR(longitudeOf(p), 122.258333, 1e-6);
}

class GpsStore : public test::TempStoreTest {
 protected:
  void SetUp() override {
    test::TempStoreTest::SetUp();
    course = blankCourse();
    std::strcpy(course.name, "Surveyed");
    ASSERT_EQ(addCourse(course), WriteResult::saved);
  }
  // Reads the link back from the store, so a match with course.gpsId shows that the course itself
  // was saved, not just changed in memory.
  uint32_t storedGpsId() {
    CourseRecord stored{};
    EXPECT_EQ(loadCourse(course.id, stored), 1);
    return stored.gpsId;
  }
  CourseRecord course{};
};

TEST_F(GpsStore, FirstPointCreatesTheRecord) {
  GpsRecord record;
  // Filled with junk to prove that loading for a course without a GPS record overwrites every byte
  // with zero and still reports success.
  std::memset(&record, 0xAA, sizeof record);
  ASSERT_EQ(loadGpsRecord(course, record), 1);
  const GpsRecord zero{};
  EXPECT_EQ(0, std::memcmp(&record, &zero, sizeof record));

  ASSERT_EQ(setPointOf(*holeBlock(record, 0), kPointMarker150, position(47, 10)), 1);
  ASSERT_EQ(saveGpsRecord(course, record), WriteResult::saved);
  EXPECT_NE(course.gpsId, 0u);
  EXPECT_EQ(record.id, course.gpsId);
  EXPECT_EQ(storedGpsId(), course.gpsId);

  GpsRecord loaded{};
  ASSERT_EQ(loadGpsRecord(course, loaded), 1);
  EXPECT_EQ(0, std::memcmp(&loaded, &record, sizeof record));
}

TEST_F(GpsStore, ReservedHeadBytesSurviveSaving) {
  GpsRecord fromDesktop{};
  std::memset(fromDesktop.reserved, 0x5C, sizeof fromDesktop.reserved);
  uint32_t id = 0;
  ASSERT_EQ(CbNewRecord(kGpsDb, &fromDesktop, sizeof fromDesktop, &id, 1), 1);
  course.gpsId = id;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);

  GpsRecord record{};
  ASSERT_EQ(loadGpsRecord(course, record), 1);
  ASSERT_EQ(setPointOf(*holeBlock(record, 17), kPointObject1, position(47, 1)), 1);
  ASSERT_EQ(saveGpsRecord(course, record), WriteResult::saved);
  // A record that still exists is updated under its own id, so the link does not change.
  EXPECT_EQ(course.gpsId, id);
  GpsRecord loaded{};
  ASSERT_EQ(loadGpsRecord(course, loaded), 1);
  for (uint8_t b : loaded.reserved) EXPECT_EQ(b, 0x5C);
  EXPECT_EQ(loaded.holes[17].object1.latDegrees, 47);
}

TEST_F(GpsStore, SurveyOfAVanishedRecordIsKept) {
  GpsRecord record{};
  ASSERT_EQ(saveGpsRecord(course, record), WriteResult::saved);
  const uint32_t oldId = course.gpsId;
  ASSERT_EQ(CbDeleteRecord(kGpsDb, oldId), 1);  // removed from the desktop meanwhile

  GpsRecord unreadable;
  // A link to a missing record fails to load, unlike a course that has no link yet.
  EXPECT_EQ(loadGpsRecord(course, unreadable), 0);
  ASSERT_EQ(setPointOf(*holeBlock(record, 5), kPointFrontOfGreen, position(47, 99)), 1);
  ASSERT_EQ(saveGpsRecord(course, record), WriteResult::saved);
  // The save falls back to a new record and relinks the course, so the point just set is not lost.
  EXPECT_NE(course.gpsId, oldId);
  EXPECT_EQ(storedGpsId(), course.gpsId);
  GpsRecord loaded{};
  ASSERT_EQ(loadGpsRecord(course, loaded), 1);
  EXPECT_EQ(loaded.holes[5].frontOfGreen.latMinuteFraction, 99);
}

TEST_F(GpsStore, NoNewRecordWhenTheCourseCannotBeSaved) {
  // Never added to the store, so there is no stored course to take the link.
  CourseRecord unsaved = blankCourse();
  GpsRecord record{};
  const uint32_t before = CbRecordCount(kGpsDb);
  EXPECT_EQ(saveGpsRecord(unsaved, record), WriteResult::refused);
  EXPECT_EQ(unsaved.gpsId, 0u);
  // An unchanged count shows that the refused save leaves no GPS record behind without a course
  // pointing to it.
  EXPECT_EQ(CbRecordCount(kGpsDb), before);
}

}  // namespace
}  // namespace cb
