// What the GPS screens show, without the window layer (the shot start and the survey selection
// they remember are the round session's GpsShotStart): the distances of one tick, the "Record ..."
// shortcuts the view's menu offers and the shot lengths it hands to shot entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gps/distance.h"
#include "records/gps_record.h"

namespace cb {

// --- The view -----------------------------------------------------------------------------------

// The receiver kind the screens work with: GpsDevice, none for a value no kind has. The setup
// offers the simulator, so a simulator chosen there runs whenever the view opens.
uint32_t gpsViewKind(uint32_t device);

// The text number that says why a kind delivers nothing: no receiver set up (7084), a location
// service that is not available (7277), else nothing received (7083).
int noDataText(uint32_t kind);

// The distance fields of one tick with a position.
struct GpsViewDistances {
  std::u16string back, center, front;
  std::u16string marker100, marker150, marker200;
  std::u16string object[3];
  std::u16string shot;
  std::u16string satellites;  // blank without satellites
  bool differential = false;
};
GpsViewDistances gpsViewDistances(const GpsHoleBlock& block, const GpsPosition& current,
                                  const GpsPosition& shotStart, bool inYards);

// The "Record ..." shortcuts for the view's menu: a marker worth recording for a hole of length
// (the round's unit) and the first green point not recorded; -1 for none. None at all without a
// current position.
struct RecordShortcuts {
  int marker = -1;  // kPointMarker200, 150 or 100
  int green = -1;   // kPointFrontOfGreen, Center or Back
};
RecordShortcuts recordShortcuts(const GpsHoleBlock& block, uint32_t length,
                                const GpsPosition& current);
// The menu text's message number of a shortcut's point (7242..7247); 0 for another point.
int recordShortcutText(int point);

// The number shown as the shot distance; 0 when it is not a number ("n/a", "???", empty).
int shownShotLength(std::u16string_view text);

// A drive measured from the tee without a shot start: the hole's length less the distance to
// the green's center. Nothing when the center is not recorded, there is no fix, or the golfer
// stands farther from the green than the hole is long (it would be negative).
std::optional<int> driveFromTee(uint32_t length, const GpsHoleBlock& block,
                                const GpsPosition& current, bool inYards);

// What a shot command hands to shot entry: the shown shot distance when a shot start exists,
// else for a drive the length from the tee. Nothing to hand over when neither gives a length.
std::optional<int> measuredShotLength(int kind, std::u16string_view shotText,
                                      const GpsPosition& shotStart, uint32_t length,
                                      const GpsHoleBlock& block, const GpsPosition& current,
                                      bool inYards);

}  // namespace cb
