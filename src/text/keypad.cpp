#include "text/keypad.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "store/settings.h"

namespace cb {
namespace {

struct Pair {
  int ch;
  // The character code '0' to '9', not the number 0 to 9, so keypadDigit can return it in place of
  // the typed character.
  int digit;
};
// The machine's keypad table, read once at start-up (loadKeypadTable): a setting, not state.
std::vector<Pair> gPairs;
bool gPresent = false;
constexpr size_t kMaxPairs = 20;

int hexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first two comma-separated hexadecimal numbers; other characters (and the zero bytes of
// wide text) are skipped.
std::vector<int> firstTwoNumbers(const uint8_t* data, size_t size) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (size_t i = 0; i < size && out.size() < 2; ++i) {
    // A comma closes a number only if a hexadecimal digit came before it, so "41,,61" gives 0x41
    // and 0x61.
    if (data[i] == ',') {
      if (any) out.push_back(value);
      value = 0;
      any = false;
    } else if (int h = hexValue(data[i]); h >= 0) {
      value = value * 16 + h;
      any = true;
    }
  }
  if (any && out.size() < 2) out.push_back(value);
  return out;
}

}  // namespace

void loadKeypadTable() {
  gPairs.clear();
  gPresent = false;
  for (const std::string& name : settingValueNames(RegRoot::localMachine, kPhoneDigitsKey)) {
    if (name.empty() || name[0] < '0' || name[0] > '9' || name.size() > 64) continue;
    // Zeroed so that the whole buffer can be parsed whatever the value's length: the parser skips
    // zero bytes.
    uint8_t data[64] = {0};
    // Read up to 64 bytes; a longer value is cut there rather than refused.
    if (!readSetting(RegRoot::localMachine, kPhoneDigitsKey, name, data, sizeof data)) {
      std::vector<uint8_t> big(4096, 0);
      if (!readSetting(RegRoot::localMachine, kPhoneDigitsKey, name, big.data(),
                       uint32_t(big.size())))
        continue;
      std::copy(big.begin(), big.begin() + sizeof data, data);
    }
    for (int number : firstTwoNumbers(data, sizeof data)) {
      if (gPairs.size() >= kMaxPairs) break;
      gPairs.push_back({number & 0x7f, name[0]});
      gPresent = true;
    }
  }
}

bool keypadTablePresent() { return gPresent; }

int keypadDigit(int ch) {
  if (!gPresent || (ch >= '0' && ch <= '9')) return ch;
  int other =
      (ch < 128 && std::isupper(ch)) ? std::tolower(ch) : (ch < 128 ? std::toupper(ch) : ch);
  // The first match wins if two keys list the same character. Stored characters are at most 0x7f,
  // so codes from 128 up never match.
  for (const Pair& p : gPairs)
    if (p.ch == ch || p.ch == other) return p.digit;
  return ch;
}

}  // namespace cb
