// Little-endian numbers at a byte pointer: how every record, the desktop sync, the beam and its
// discovery probe lay out their integers on disk and on the wire. Byte by byte, so the pointer
// needs no alignment and the host's own byte order never matters.
#pragma once

#include <cstdint>

namespace cb {

constexpr uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint32_t readLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint64_t readLe64(const uint8_t* p) {
  return static_cast<uint64_t>(readLe32(p)) | static_cast<uint64_t>(readLe32(p + 4)) << 32;
}

// Two's complement, as the wire carries it.
constexpr int32_t readLeI32(const uint8_t* p) { return static_cast<int32_t>(readLe32(p)); }

constexpr void writeLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

constexpr void writeLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr void writeLe64(uint8_t* p, uint64_t v) {
  writeLe32(p, static_cast<uint32_t>(v));
  writeLe32(p + 4, static_cast<uint32_t>(v >> 32));
}

constexpr void writeLeI32(uint8_t* p, int32_t v) { writeLe32(p, static_cast<uint32_t>(v)); }

}  // namespace cb
