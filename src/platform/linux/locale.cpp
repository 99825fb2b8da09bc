/*
 * Converts text between Windows-1252, UTF-16 and UTF-8. Single bytes go through kHigh, by wideOf
 * one way and narrowOf the other, so a change to the table reaches both directions. UTF-8 is read
 * by decodeUtf8 and written by putUtf8, with whole code points in between, and utf8ToNarrow goes
 * by way of UTF-16. Input that is malformed or has no equivalent does not stop a conversion: it is
 * replaced or dropped and the rest goes on.
 */
#include "platform/locale.h"

#include <cstring>

namespace cb {
namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned codes, which map to themselves.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t wideOf(unsigned char c) {
  // 0x80 gives U+20AC from the table, while 0x81 finds 0 there and stays 0x81. Outside 0x80..0x9F
  // the byte is already its own code point.
  if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) return kHigh[c - 0x80];
  return c;
}

char narrowOf(char16_t w) {
  // These ranges have equal values in both sets. Past this line w is at least 0x80, so the zeros
  // in kHigh cannot match it.
  if (w < 0x80 || (w >= 0xA0 && w <= 0xFF)) return static_cast<char>(w);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == w && w != 0) return static_cast<char>(0x80 + i);
  }
  if (w >= 0x80 && w < 0xA0) return static_cast<char>(w);  // the unassigned ones round-trip
  return '?';
}

// Appends one code point as UTF-8.
void putUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes UTF-8; a malformed sequence gives U+FFFD and moves on by one byte.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Makes sure the whole sequence lies inside s before the loop reads it. E2 82 at the end of
    // the text fails here, then 82 fails on its own, giving two U+FFFD.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: for E2 82 AC the mask is 0x0F, and cp grows from
    // 0x2 to 0x82 to 0x20AC.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        good = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!good) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

std::string_view fieldText(const char* field, size_t fieldSize) {
  if (field == nullptr) return {};
  const void* zero = std::memchr(field, 0, fieldSize);
  size_t length =
      zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - field) : fieldSize;
  // A view into the field, not a copy, so it must not outlive the field's memory.
  return {field, length};
}

std::u16string toWide(std::string_view narrow) {
  std::u16string out;
  out.reserve(narrow.size());
  for (char c : narrow) {
    if (c == 0) break;
    out += wideOf(static_cast<unsigned char>(c));
  }
  return out;
}

std::string toNarrow(std::u16string_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (char16_t w : wide) {
    if (w == 0) break;
    if (w >= 0xD800 && w <= 0xDFFF) {  // half of a pair outside the code page
      // The high half writes the '?' and the low half nothing, so a pair gives one '?' rather than
      // two.
      if (w <= 0xDBFF) out += '?';
      continue;
    }
    out += narrowOf(w);
  }
  return out;
}

void toNarrow(std::u16string_view wide, char* field, size_t fieldSize) {
  // A size of 0 would wrap fieldSize - 1 to a huge count below.
  if (field == nullptr || fieldSize == 0) return;
  std::string narrow = toNarrow(wide);
  // With fieldSize 8, ten characters are cut to 7 and leave one zero; three leave five zeros.
  size_t n = narrow.size() < fieldSize - 1 ? narrow.size() : fieldSize - 1;
  std::memcpy(field, narrow.data(), n);
  std::memset(field + n, 0, fieldSize - n);
}

std::string narrowToUtf8(std::string_view narrow) {
  std::string out;
  for (char c : narrow) {
    if (c == 0) break;
    putUtf8(out, wideOf(static_cast<unsigned char>(c)));
  }
  return out;
}

std::u16string utf8ToWide(std::string_view utf8) {
  std::u16string out;
  for (char32_t cp : decodeUtf8(utf8)) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf8ToNarrow(std::string_view utf8) { return toNarrow(utf8ToWide(utf8)); }

std::string wideToUtf8(std::u16string_view wide) {
  std::string out;
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = wide[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      // D83D DE00 joins to 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    putUtf8(out, cp);
  }
  return out;
}

}  // namespace cb
