/*
 * Converts, loads, saves and edits the surveyed positions of a course. The course's gpsId links it
 * to its record, so loading starts from that id and saving may replace it. Edits go through a hole
 * block taken from the loaded record and change memory only, until saveGpsRecord writes the whole
 * record back. Point numbers are resolved to fields in two switches, which reading and editing
 * share.
 */
#include "records/gps_record.h"

#include <cstring>

#include "platform/locale.h"
#include "records/course_record.h"
#include "store/store.h"

namespace cb {
namespace {

// The fraction counts ten-thousandths of a minute: 43 degrees, 30 minutes, 5000 gives 43 + 30.5 /
// 60, about 43.5083.
double degreesOf(uint8_t degrees, uint8_t minutes, uint16_t fraction) {
  return degrees + (minutes + fraction / 10000.0) / 60.0;
}

// Where each of the nine user points lives in a hole block; the label only for the objects.
GpsPosition* positionOf(GpsHoleBlock& b, int point) {
  switch (point) {
    case kPointMarker200:
      return &b.marker200;
    case kPointMarker150:
      return &b.marker150;
    case kPointMarker100:
      return &b.marker100;
    case kPointFrontOfGreen:
      return &b.frontOfGreen;
    case kPointCenterOfGreen:
      return &b.centerOfGreen;
    case kPointBackOfGreen:
      return &b.backOfGreen;
    case kPointObject1:
      return &b.object1;
    case kPointObject2:
      return &b.object2;
    case kPointObject3:
      return &b.object3;
    default:
      return nullptr;
  }
}

char* labelOf(GpsHoleBlock& b, int point) {
  switch (point) {
    case kPointObject1:
      return b.object1Label;
    case kPointObject2:
      return b.object2Label;
    case kPointObject3:
      return b.object3Label;
    default:
      return nullptr;
  }
}

}  // namespace

// Hemisphere 0 takes the positive branch too, so an all-zero position gives 0.0; only
// isEmptyPosition tells it from a real place.
double latitudeOf(const GpsPosition& p) {
  double v = degreesOf(p.latDegrees, p.latMinutes, p.latMinuteFraction);
  return p.latHemisphere == kSouth ? -v : v;
}

double longitudeOf(const GpsPosition& p) {
  double v = degreesOf(p.lonDegrees, p.lonMinutes, p.lonMinuteFraction);
  return p.lonHemisphere == kWest ? -v : v;
}

int loadGpsRecord(const CourseRecord& course, GpsRecord& destination) {
  std::memset(&destination, 0, sizeof destination);
  if (course.gpsId == 0) return 1;
  // Read into a local first, so that a failed read leaves the destination zero-filled rather than
  // partly written.
  GpsRecord record{};
  if (CbReadWholeRecord(kGpsDb, &record, sizeof record, course.gpsId) != RecordState::whole)
    return 0;
  destination = record;
  return 1;
}

WriteResult saveGpsRecord(CourseRecord& course, GpsRecord& record) {
  if (course.gpsId != 0) {
    record.id = course.gpsId;
    const WriteResult updated =
        cbWrite(CbUpdateRecord(kGpsDb, &record, sizeof record, course.gpsId));
    if (updated != WriteResult::refused) return updated;
    // Anything but a missing record is a real failure; a missing one (deleted from the desktop)
    // is replaced below so that the survey is not lost.
    if (CbFindRecord(kGpsDb, course.gpsId)) return updated;
  }
  // The new record and the course's reference to it land together.
  GpsRecord copy = record;
  uint32_t id = 0;
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return result;
  result = cbWrite(CbNewRecord(kGpsDb, &copy, sizeof copy, &id, 1));
  CourseRecord updated = course;
  updated.gpsId = id;
  if (isSaved(result)) result = saveCourse(updated);
  if (!isSaved(result)) {
    CbAbortBatch();
    return result;
  }
  result = cbWrite(CbCommitBatch());
  if (!isSaved(result)) return result;
  // Only after the commit do the caller's objects take the new id; earlier, they could name a
  // record that was never stored.
  record.id = id;
  course.gpsId = id;
  return result;
}

GpsHoleBlock* holeBlock(GpsRecord& record, int hole) {
  return hole >= 0 && hole < 18 ? &record.holes[hole] : nullptr;
}

const GpsHoleBlock* holeBlock(const GpsRecord& record, int hole) {
  return hole >= 0 && hole < 18 ? &record.holes[hole] : nullptr;
}

std::optional<GpsPoint> pointOf(const GpsHoleBlock& block, int point) {
  // The cast lets the non-const lookups serve here; the block is only read, and the result holds
  // copies.
  auto& b = const_cast<GpsHoleBlock&>(block);
  const GpsPosition* position = positionOf(b, point);
  if (position == nullptr) return std::nullopt;
  GpsPoint out{*position, {}};
  if (const char* label = labelOf(b, point)) out.label = std::string(fieldText(label, 16));
  return out;
}

// Replaces all 16 bytes of the position; an object's label stays, even when an empty position
// erases the point.
int setPointOf(GpsHoleBlock& block, int point, const GpsPosition& position) {
  GpsPosition* target = positionOf(block, point);
  if (target == nullptr) return 0;
  *target = position;
  return 1;
}

int setPointLabel(GpsHoleBlock& block, int point, std::u16string_view label) {
  char* target = labelOf(block, point);
  if (target == nullptr) return 0;
  toNarrow(label, target, 16);
  return 1;
}

}  // namespace cb
