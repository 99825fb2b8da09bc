// Little-endian numbers at any byte, whatever the host's order and the pointer's alignment.
#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <array>

namespace cb {
namespace {

TEST(ByteOrder, ReadsAndWritesLittleEndianAtAnyOffset) {
  // One byte in front, so that no value sits at an aligned address.
  const std::array<uint8_t, 9> bytes{0xAA, 0xF0, 0xDE, 0xBC, 0x9A, 0x78, 0x56, 0x34, 0x92};
  const uint8_t* p = bytes.data() + 1;
  EXPECT_EQ(readLe16(p), 0xDEF0u);
  EXPECT_EQ(readLe32(p), 0x9ABCDEF0u);
  EXPECT_EQ(readLe32(p + 4), 0x92345678u);  // the top bit set in the last byte
  EXPECT_EQ(readLe64(p), 0x923456789ABCDEF0ull);
  EXPECT_EQ(readLeI32(p + 4), static_cast<int32_t>(0x92345678u));

  std::array<uint8_t, 9> out{};
  writeLe64(out.data() + 1, 0x923456789ABCDEF0ull);
  out[0] = 0xAA;
  EXPECT_EQ(out, bytes);
  std::array<uint8_t, 10> packed{};
  writeLe16(packed.data(), 0xBEEF);
  writeLe32(packed.data() + 2, 0xFEEDC0DEu);
  writeLeI32(packed.data() + 6, -2);
  EXPECT_EQ(packed,
            (std::array<uint8_t, 10>{0xEF, 0xBE, 0xDE, 0xC0, 0xED, 0xFE, 0xFE, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace cb
