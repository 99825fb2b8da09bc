// The GGA reader on arbitrary bytes read in pieces, checked against the byte-by-byte form of
// the same state machine.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gps/nmea.h"

namespace {

// Feeds the same pieces to two GGA parsers and traps when they differ: after each piece on the
// return value, and at the end on the positions gathered through keep and on the state left
// behind.
struct Seen {
  std::vector<cb::GpsPosition> positions;
};

void keep(const cb::GpsPosition& p, void* seen) {
  static_cast<Seen*>(seen)->positions.push_back(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cb;
  if (size == 0) return 0;
  // Ranges from 1 to 128, never 0, which would keep the loop from advancing; a first byte of 130
  // gives 1 + 2 = 3.
  const size_t piece = 1 + data[0] % 128;
  ++data;
  --size;
  GgaParser fast, plain;
  Seen fastSeen, plainSeen;
  for (size_t at = 0; at < size; at += piece) {
    size_t n = std::min(piece, size - at);
    int a = parseGga(&fast, data + at, n, keep, &fastSeen);
    int b = parseGgaPlain(&plain, data + at, n, keep, &plainSeen);
    if (a != b) __builtin_trap();
  }
  if (fastSeen.positions.size() != plainSeen.positions.size()) __builtin_trap();
  for (size_t i = 0; i < fastSeen.positions.size(); ++i)
    if (std::memcmp(&fastSeen.positions[i], &plainSeen.positions[i], sizeof(GpsPosition)) != 0)
      __builtin_trap();
  // Catches a difference still pending in an unfinished sentence, which no reported position has
  // shown.
  if (fast.state != plain.state || fast.fieldIndex != plain.fieldIndex ||
      fast.ggaSeen != plain.ggaSeen || fast.fixQuality != plain.fixQuality)
    __builtin_trap();
  if (plain.fieldLength > kGgaFieldCapacity || fast.fieldLength > kGgaFieldCapacity)
    __builtin_trap();
  return 0;
}
