// RC4 (ARCFOUR), the stream cipher of enciphered course texts. The keystream runs on across
// calls, so a stream may be deciphered block by block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cb {

struct Rc4State {
  uint8_t s[256];
  uint8_t i;
  uint8_t j;
};

// The standard key schedule; key byte for position n is key[n mod keyLength].
void rc4Init(Rc4State* state, const uint8_t* key, size_t keyLength);
// Enciphers or deciphers length bytes in place.
void rc4Apply(Rc4State* state, uint8_t* data, size_t length);

}  // namespace cb
