/*
 * Turns a hole's recorded points, the current position and the unit into the texts, menu shortcuts
 * and shot lengths the GPS screens use. The functions keep nothing between calls, so the caller
 * passes in the block and positions each time. A shot length goes through text: gpsViewDistances
 * writes the shot field, and measuredShotLength reads such a text back with shownShotLength, or
 * falls back on driveFromTee for a drive when no shot was started.
 */
#include "gps/gps_view_state.h"

#include <string>

#include "gps/gps_receiver.h"
#include "text/text_ids.h"

namespace cb {

namespace {

std::u16string numberText(long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// Kinds are compared by number, so one added above kGpsLocation would come out as none until this
// bound moves.
uint32_t gpsViewKind(uint32_t device) { return device <= kGpsLocation ? device : 0; }

int noDataText(uint32_t kind) {
  if (kind == kGpsNone) return txt::noGpsDevice;
  return kind == kGpsLocation && gpsLocationUnavailable() ? txt::noLocationService : txt::noGpsData;
}

GpsViewDistances gpsViewDistances(const GpsHoleBlock& block, const GpsPosition& current,
                                  const GpsPosition& shotStart, bool inYards) {
  GpsViewDistances d;
  d.back = distanceText(block.backOfGreen, current, inYards);
  d.center = distanceText(block.centerOfGreen, current, inYards);
  d.front = distanceText(block.frontOfGreen, current, inYards);
  d.marker100 = distanceText(block.marker100, current, inYards);
  d.marker150 = distanceText(block.marker150, current, inYards);
  d.marker200 = distanceText(block.marker200, current, inYards);
  d.object[0] = distanceText(block.object1, current, inYards);
  d.object[1] = distanceText(block.object2, current, inYards);
  d.object[2] = distanceText(block.object3, current, inYards);
  d.shot = distanceText(shotStart, current, inYards);
  if (current.satellites != 0) d.satellites = numberText(current.satellites);
  d.differential = current.differential == 1;
  return d;
}

RecordShortcuts recordShortcuts(const GpsHoleBlock& block, uint32_t length,
                                const GpsPosition& current) {
  RecordShortcuts r;
  if (isEmptyPosition(current)) return r;
  // Longest marker first, and one already recorded passes the turn on: at length 320 with the 200
  // marker recorded, the 150 one is offered. The limits are exclusive, so 300 starts at 150 and
  // 200 offers none.
  if (length > 300 && isEmptyPosition(block.marker200))
    r.marker = kPointMarker200;
  else if (length > 250 && isEmptyPosition(block.marker150))
    r.marker = kPointMarker150;
  else if (length > 200 && isEmptyPosition(block.marker100))
    r.marker = kPointMarker100;
  if (isEmptyPosition(block.frontOfGreen))
    r.green = kPointFrontOfGreen;
  else if (isEmptyPosition(block.centerOfGreen))
    r.green = kPointCenterOfGreen;
  else if (isEmptyPosition(block.backOfGreen))
    r.green = kPointBackOfGreen;
  return r;
}

int recordShortcutText(int point) {
  switch (point) {
    case kPointMarker100:
      return txt::record100;
    case kPointMarker150:
      return txt::record150;
    case kPointMarker200:
      return txt::record200;
    case kPointFrontOfGreen:
      return txt::recordFront;
    case kPointCenterOfGreen:
      return txt::recordCenter;
    case kPointBackOfGreen:
      return txt::recordBack;
    default:
      return 0;
  }
}

int shownShotLength(std::u16string_view text) {
  // Six digits at most keep the value at 999999 or less, so the int cannot overflow.
  if (text.empty() || text.size() > 6) return 0;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return value;
}

std::optional<int> driveFromTee(uint32_t length, const GpsHoleBlock& block,
                                const GpsPosition& current, bool inYards) {
  if (length == 0 || isEmptyPosition(block.centerOfGreen) || isEmptyPosition(current) ||
      current.satellites == 0)
    return std::nullopt;
  // Signed: standing behind the tee, or on a wrong hole, must not come out as a huge number.
  const long drive = long(length) - long(distanceBetween(block.centerOfGreen, current, inYards));
  // With length 400 and 250 left to the center the drive is 150; with 410 left it is -10 and
  // dropped. Exactly 0 is still returned.
  if (drive < 0) return std::nullopt;
  return int(drive);
}

std::optional<int> measuredShotLength(int kind, std::u16string_view shotText,
                                      const GpsPosition& shotStart, uint32_t length,
                                      const GpsHoleBlock& block, const GpsPosition& current,
                                      bool inYards) {
  if (!isEmptyPosition(shotStart)) {
    const int shown = shownShotLength(shotText);
    if (shown > 0) return shown;
  }
  // A shot start whose text gives no number also gets here; testing the start again keeps such a
  // shot from being measured from the tee.
  if (kind == 0 && isEmptyPosition(shotStart)) return driveFromTee(length, block, current, inYards);
  return std::nullopt;
}

}  // namespace cb
