// Distances between two positions on the course and the texts the GPS screens show for them.
#pragma once

#include <cstdint>
#include <string>

#include "records/gps_record.h"

namespace cb {

// Great-circle distance in whole meters, or yards when inYards, rounded half up.
uint32_t distanceBetween(const GpsPosition& point, const GpsPosition& current, bool inYards);

// Empty when either position is empty, "n/a" without satellites, "???" from 1000 on, else the
// number.
std::u16string distanceText(const GpsPosition& point, const GpsPosition& current, bool inYards);

// One half of a position as text, e.g. "48°7.038N"; empty when hemisphere is 0.
std::u16string coordinateText(uint8_t hemisphere, uint8_t degrees, uint8_t minutes,
                              uint16_t fraction);
std::u16string latitudeText(const GpsPosition& position);
std::u16string longitudeText(const GpsPosition& position);

// What the view shows without a receiver, worked out from the hole's length.
struct TeeBoxDistances {
  std::u16string marker200, marker150, marker100;
  std::u16string front, center, back;
};
// length: the hole's length in the round's unit (0 = not entered); the green's three points
// come from the hole's GPS block (empty when not recorded).
TeeBoxDistances teeBoxDistances(uint32_t length, const GpsPosition& frontOfGreen,
                                const GpsPosition& centerOfGreen, const GpsPosition& backOfGreen,
                                bool inYards);

}  // namespace cb
