// A course's surveyed positions: one GpsRecord per course in database 7, named by the course's
// gpsId, with the green, the markers, three labelled objects and six carried points per hole.
// GpsPosition is also the form in which receivers deliver the current position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "store/write_result.h"

namespace cb {

struct CourseRecord;

enum GpsHemisphere : uint8_t {
  kNoHemisphere = 0,
  kNorth = 1,
  kSouth = 2,
  kEast = 3,
  kWest = 4,
};

#pragma pack(push, 1)

struct GpsPosition {
  uint8_t latHemisphere;  // 0 = no position at all
  uint8_t latDegrees;
  uint8_t latMinutes;
  uint8_t reserved1;
  uint16_t latMinuteFraction;  // ten-thousandths of a minute
  uint8_t lonHemisphere;
  uint8_t lonDegrees;
  uint8_t lonMinutes;
  uint8_t reserved2;
  uint16_t lonMinuteFraction;
  uint16_t altitude;   // whole meters
  uint8_t satellites;  // 0 = no fix
  uint8_t differential;
};
static_assert(sizeof(GpsPosition) == 16);
static_assert(offsetof(GpsPosition, latHemisphere) == 0);
static_assert(offsetof(GpsPosition, latDegrees) == 1);
static_assert(offsetof(GpsPosition, latMinutes) == 2);
static_assert(offsetof(GpsPosition, reserved1) == 3);
static_assert(offsetof(GpsPosition, latMinuteFraction) == 4);
static_assert(offsetof(GpsPosition, lonHemisphere) == 6);
static_assert(offsetof(GpsPosition, lonDegrees) == 7);
static_assert(offsetof(GpsPosition, lonMinutes) == 8);
static_assert(offsetof(GpsPosition, reserved2) == 9);
static_assert(offsetof(GpsPosition, lonMinuteFraction) == 10);
static_assert(offsetof(GpsPosition, altitude) == 12);
static_assert(offsetof(GpsPosition, satellites) == 14);
static_assert(offsetof(GpsPosition, differential) == 15);

// A fix whose satellite count nobody gave (gpsd without a sky view, a point drawn on a map)
// carries the fewest satellites such a fix needs, so that the screens read it as a fix.
inline constexpr uint8_t kSatellitesOf2dFix = 3;
inline constexpr uint8_t kSatellitesOf3dFix = 4;

struct GpsHoleBlock {
  GpsPosition backOfGreen;
  GpsPosition centerOfGreen;
  GpsPosition frontOfGreen;
  GpsPosition marker100;
  GpsPosition marker150;
  GpsPosition marker200;
  GpsPosition extraPoint[6];  // carried, never shown or changed here
  char object1Label[16];
  GpsPosition object1;
  char object2Label[16];
  GpsPosition object2;
  char object3Label[16];
  GpsPosition object3;
};
static_assert(sizeof(GpsHoleBlock) == 288);
static_assert(offsetof(GpsHoleBlock, backOfGreen) == 0);
static_assert(offsetof(GpsHoleBlock, centerOfGreen) == 16);
static_assert(offsetof(GpsHoleBlock, frontOfGreen) == 32);
static_assert(offsetof(GpsHoleBlock, marker100) == 48);
static_assert(offsetof(GpsHoleBlock, marker150) == 64);
static_assert(offsetof(GpsHoleBlock, marker200) == 80);
static_assert(offsetof(GpsHoleBlock, extraPoint) == 96);
static_assert(offsetof(GpsHoleBlock, object1Label) == 192);
static_assert(offsetof(GpsHoleBlock, object1) == 208);
static_assert(offsetof(GpsHoleBlock, object2Label) == 224);
static_assert(offsetof(GpsHoleBlock, object2) == 240);
static_assert(offsetof(GpsHoleBlock, object3Label) == 256);
static_assert(offsetof(GpsHoleBlock, object3) == 272);

struct GpsRecord {
  uint32_t id;
  uint8_t reserved[20];  // kept as stored
  GpsHoleBlock holes[18];
};
static_assert(sizeof(GpsRecord) == 5208);
static_assert(offsetof(GpsRecord, id) == 0);
static_assert(offsetof(GpsRecord, reserved) == 4);
static_assert(offsetof(GpsRecord, holes) == 24);
static_assert(std::is_trivially_copyable_v<GpsRecord>);

#pragma pack(pop)

constexpr uint32_t kGpsRecordSize = sizeof(GpsRecord);

// The nine points the surveying screens name, in the order of their list.
enum GpsUserPoint : int {
  kPointMarker200 = 0,
  kPointMarker150 = 1,
  kPointMarker100 = 2,
  kPointFrontOfGreen = 3,
  kPointCenterOfGreen = 4,
  kPointBackOfGreen = 5,
  kPointObject1 = 6,
  kPointObject2 = 7,
  kPointObject3 = 8,
};
constexpr int kGpsUserPointCount = 9;

inline bool isEmptyPosition(const GpsPosition& p) { return p.latHemisphere == 0; }
// Signed decimal degrees (south and west negative).
double latitudeOf(const GpsPosition& p);
double longitudeOf(const GpsPosition& p);

// Reads the course's GPS record, or gives an all-zero record (id 0) when the course has none.
// Returns 0 when the course names a record that cannot be read (destination zero-filled).
int loadGpsRecord(const CourseRecord& course, GpsRecord& destination);
// Writes the record back under the course's gpsId. A course without one, or whose gpsId names no
// stored record, gets a new record under a fresh id, and the course is saved pointing at it.
WriteResult saveGpsRecord(CourseRecord& course, GpsRecord& record);

// The block of hole index 0..17; null for any other index.
GpsHoleBlock* holeBlock(GpsRecord& record, int hole);
const GpsHoleBlock* holeBlock(const GpsRecord& record, int hole);

// One of the nine points of a hole; for the objects also its label (Windows-1252 text).
struct GpsPoint {
  GpsPosition position;
  std::string label;
};
std::optional<GpsPoint> pointOf(const GpsHoleBlock& block, int point);
// Records (or with an empty position, erases) one of the nine points. 0 for an unknown point.
int setPointOf(GpsHoleBlock& block, int point, const GpsPosition& position);
// Sets an object's label, cut to 15 characters. 0 for a point that is not an object.
int setPointLabel(GpsHoleBlock& block, int point, std::u16string_view label);

}  // namespace cb
