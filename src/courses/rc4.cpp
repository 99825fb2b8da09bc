/*
 * Shuffles a table of 256 bytes by the key, then XORs data with bytes drawn from it while
 * shuffling on; rc4Init must come before rc4Apply.
 */
#include "courses/rc4.h"

#include <utility>

namespace cb {

void rc4Init(Rc4State* state, const uint8_t* key, size_t keyLength) {
  for (int n = 0; n < 256; ++n) state->s[n] = static_cast<uint8_t>(n);
  uint8_t j = 0;
  for (int n = 0; n < 256; ++n) {
    // An empty key adds 0, which avoids a modulo by zero.
    j = static_cast<uint8_t>(j + state->s[n] + (keyLength ? key[n % keyLength] : 0));
    std::swap(state->s[n], state->s[j]);
  }
  state->i = 0;
  state->j = 0;
}

void rc4Apply(Rc4State* state, uint8_t* data, size_t length) {
  uint8_t i = state->i;
  uint8_t j = state->j;
  uint8_t* s = state->s;
  for (size_t n = 0; n < length; ++n) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    data[n] ^= s[static_cast<uint8_t>(s[i] + s[j])];
  }
  state->i = i;
  state->j = j;
}

}  // namespace cb
