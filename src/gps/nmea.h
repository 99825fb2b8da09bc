// The receiver's GGA reader: a small state machine fed one byte at a time that knows only the
// GGA sentence ("GPGGA", and the same from the GN, GL, GA and GB talkers), takes the position
// fields by fixed character places, and publishes its working position at each line feed. It checks
// neither "$" nor the checksum, and a field that is empty in a sentence keeps the previous
// sentence's value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/gps_record.h"

namespace cb {

constexpr int kGgaFieldCapacity = 13;

struct GgaParser {
  int state = 0;
  int fieldIndex = 0;
  char field[kGgaFieldCapacity + 1] = {};
  int fieldLength = 0;
  GpsPosition working{};
  int fixQuality = 0;
  bool ggaSeen = false;  // a GGA name and one more character met since the last reset
};

// Back to state 0 with the GGA-seen flag cleared; the working position stays.
void resetGgaParser(GgaParser* parser);

// Called with the working position at the end of each GGA sentence.
using GgaPublish = void (*)(const GpsPosition& position, void* context);

// Feeds size bytes. Returns the fix quality of the last sentence completed within them, or 0
// when none completed.
int parseGga(GgaParser* parser, const uint8_t* data, size_t size, GgaPublish publish,
             void* context);
// The same, one table step per byte: the plain statement of what parseGga does faster.
int parseGgaPlain(GgaParser* parser, const uint8_t* data, size_t size, GgaPublish publish,
                  void* context);

}  // namespace cb
