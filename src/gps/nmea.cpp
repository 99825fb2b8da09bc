#include "gps/nmea.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cb {

namespace {

// The altitude is the last field read.
constexpr int kLastField = 8;

// One closed field: at most 13 characters.
struct Field {
  const char* text;
  int length;
  // A non-digit where a digit belongs counts as 0, and so does a place past the field's end.
  // Without branches: the places are fixed, the characters are not, and a mispredicted branch
  // per digit costs more than the digit.
  int digitAt(int index) const {
    const char* at = index < length ? text + index : "0";
    const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    return digit < 10 ? static_cast<int>(digit) : 0;
  }
  int digitsAt(int first, int count) const {
    int value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + digitAt(first + i);
    return value;
  }
  // The digit run at the start (after a sign, which is dropped); a value too large for the
  // destination reads as 0 rather than wrapping.
  long leadingNumber(long limit) const {
    int i = 0;
    if (i < length && (text[i] == '-' || text[i] == '+')) ++i;
    long value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
      value = value * 10 + (text[i] - '0');
      if (value > limit) return 0;
    }
    return value;
  }
};

// The second letter of a talker whose GGA is read: GPS, any constellation (GN), GLONASS,
// Galileo, BeiDou. The fields are the same whoever talks.
inline bool isTalker(char c) { return c == 'P' || c == 'N' || c == 'L' || c == 'A' || c == 'B'; }

inline uint8_t byteOrZero(int value) { return value <= 255 ? static_cast<uint8_t>(value) : 0; }

inline void handleField(GgaParser* p, Field f) {
  if (f.length == 0) return;  // keeps the previous sentence's value
  GpsPosition& w = p->working;
  switch (p->fieldIndex) {
    case 1:  // ddmm.mmmm
      w.latDegrees = byteOrZero(f.digitsAt(0, 2));
      w.latMinutes = byteOrZero(f.digitsAt(2, 2));
      w.latMinuteFraction = static_cast<uint16_t>(f.digitsAt(5, 4));
      break;
    case 2:
      w.latHemisphere = f.text[0] == 'N' ? kNorth : kSouth;
      break;
    case 3:  // dddmm.mmmm
      w.lonDegrees = byteOrZero(f.digitsAt(0, 3));
      w.lonMinutes = byteOrZero(f.digitsAt(3, 2));
      w.lonMinuteFraction = static_cast<uint16_t>(f.digitsAt(6, 4));
      break;
    case 4:
      w.lonHemisphere = f.text[0] == 'E' ? kEast : kWest;
      break;
    case 5:
      p->fixQuality = f.digitAt(0);
      if (p->fixQuality == 0) {
        w.latHemisphere = 0;
        w.lonHemisphere = 0;
      } else if (p->fixQuality == 1) {
        w.differential = 0;
      } else if (p->fixQuality == 2) {
        w.differential = 1;
      }
      break;
    case 6:
      w.satellites = static_cast<uint8_t>(f.leadingNumber(255));
      break;
    case 8:
      w.altitude = static_cast<uint16_t>(f.leadingNumber(65535));
      break;
    default:
      break;
  }
}

// The comma that ends a field: handle it, move on to the next one. Only the first nine fields
// matter, so the count stops there and a runaway line cannot overflow it.
inline void closeField(GgaParser* p, Field f) {
  handleField(p, f);
  p->fieldLength = 0;
  if (p->fieldIndex <= kLastField) ++p->fieldIndex;
}

inline void endSentence(GgaParser* p, GgaPublish publish, void* context, int* result) {
  if (publish) publish(p->working, context);
  *result = p->fixQuality;
  p->state = 0;
}

// The bytes of an 8-byte word that are a comma or a line feed, as the high bit of each: exact
// per byte (no borrow runs from one byte into the next), so every flag is a separator.
inline uint64_t separatorBytes(const char* at) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
  uint64_t word;
  std::memcpy(&word, at, 8);
  static_assert(std::endian::native == std::endian::little);
  auto zeroBytes = [](uint64_t x) { return ~(((x & kLows) + kLows) | x | kLows); };
  return zeroBytes(word ^ (kOnes * ',')) | zeroBytes(word ^ (kOnes * '\n'));
}

// The first comma or line feed in [at, end), or end.
inline const char* findSeparator(const char* at, const char* end) {
  while (end - at >= 8) {
    if (const uint64_t found = separatorBytes(at); found != 0)
      return at + std::countr_zero(found) / 8;
    at += 8;
  }
  while (at < end && *at != ',' && *at != '\n') ++at;
  return at;
}

// What one separator at sep does to a sentence whose current field starts at *fieldStart: a
// comma closes the field, a line feed ends the sentence. True when the fields that matter are
// over (the sentence ended, or its last field read), with the place to go on from in *next.
inline bool separatorMet(GgaParser* p, const char* sep, const char** fieldStart, const char** next,
                         GgaPublish publish, void* context, int* result) {
  *next = sep + 1;
  if (*sep == '\n') {
    endSentence(p, publish, context, result);
    return true;
  }
  closeField(p, Field{*fieldStart,
                      static_cast<int>(std::min<ptrdiff_t>(sep - *fieldStart, kGgaFieldCapacity))});
  *fieldStart = sep + 1;
  return p->fieldIndex > kLastField;
}

// The separators of a block of bytes, one bit each from the lowest: sixteen bytes at a time
// with SSE2, else the eight of a word.
#if defined(__SSE2__)
constexpr ptrdiff_t kBlock = 16;
inline uint32_t separatorsOfBlock(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
  return static_cast<uint32_t>(_mm_movemask_epi8(found));
}
inline int placeOfBit(int bit) { return bit; }
#else
constexpr ptrdiff_t kBlock = 8;
inline uint64_t separatorsOfBlock(const char* at) { return separatorBytes(at); }
inline int placeOfBit(int bit) { return bit / 8; }
#endif

// The fields of a sentence from at, where a field starts with nothing gathered of it yet:
// every separator of a block is handled from one look at the block, each field where it lies.
// Returns where to go on; a field still open at the end is gathered into the buffer.
const char* readFields(GgaParser* p, const char* at, const char* end, GgaPublish publish,
                       void* context, int* result) {
  const char* fieldStart = at;
  const char* next = end;
  for (; end - at >= kBlock; at += kBlock) {
    for (auto found = separatorsOfBlock(at); found != 0; found &= found - 1) {
      if (separatorMet(p, at + placeOfBit(std::countr_zero(found)), &fieldStart, &next, publish,
                       context, result))
        return next;
    }
  }
  for (; at < end; ++at) {
    if ((*at == ',' || *at == '\n') &&
        separatorMet(p, at, &fieldStart, &next, publish, context, result))
      return next;
  }
  const int count = static_cast<int>(std::min<ptrdiff_t>(end - fieldStart, kGgaFieldCapacity));
  std::memcpy(p->field, fieldStart, static_cast<size_t>(count));
  p->fieldLength = count;
  return end;
}

// One step of the table.
inline void step(GgaParser* p, char c, GgaPublish publish, void* context, int* result) {
  switch (p->state) {
    case 0:
      p->state = c == 'G' ? 1 : 0;
      break;
    case 1:
      p->state = isTalker(c) ? 2 : 0;
      break;
    case 2:
      p->state = c == 'G' ? 3 : 0;
      break;
    case 3:
      p->state = c == 'G' ? 4 : isTalker(c) ? 2 : 0;
      break;
    case 4:
      p->state = c == 'A' ? 5 : isTalker(c) ? 2 : 0;
      break;
    case 5:
      p->ggaSeen = true;
      if (c == ',') {
        p->state = 6;
        p->fieldIndex = 0;
        p->fieldLength = 0;
      } else {
        p->state = 0;
      }
      break;
    default:  // 6: inside the sentence
      if (c == ',') {
        p->field[p->fieldLength] = 0;
        closeField(p, Field{p->field, p->fieldLength});
      } else if (c == '\n') {
        endSentence(p, publish, context, result);
      } else if (p->fieldLength < kGgaFieldCapacity) {
        p->field[p->fieldLength++] = c;
      }
      break;
  }
}

}  // namespace

void resetGgaParser(GgaParser* parser) {
  parser->state = 0;
  parser->fieldIndex = 0;
  parser->fieldLength = 0;
  parser->field[0] = 0;
  parser->ggaSeen = false;
}

int parseGgaPlain(GgaParser* p, const uint8_t* data, size_t size, GgaPublish publish,
                  void* context) {
  int result = 0;
  for (size_t n = 0; n < size; ++n) step(p, static_cast<char>(data[n]), publish, context, &result);
  return result;
}

// The same steps without the byte-by-byte waits: memchr looks for the "G" that may start a
// sentence and for the line feed once no field that matters is left, the separators between are
// found a block of bytes at a time, and a field that lies whole within this read is handled where
// it lies.
int parseGga(GgaParser* p, const uint8_t* data, size_t size, GgaPublish publish, void* context) {
  int result = 0;
  const char* at = reinterpret_cast<const char*>(data);
  const char* const end = at + size;
  while (at < end) {
    if (p->state == 0) {
      at = static_cast<const char*>(std::memchr(at, 'G', static_cast<size_t>(end - at)));
      if (at == nullptr) break;
      // The common cases in one look: the sentence wanted, or a sentence of another kind ("GP"
      // and a letter that ends the match). Anything else goes step by step.
      if (end - at >= 6 && isTalker(at[1]) && at[2] == 'G' && at[3] == 'G' && at[4] == 'A' &&
          at[5] == ',') {
        p->ggaSeen = true;
        p->state = 6;
        p->fieldIndex = 0;
        p->fieldLength = 0;
        at += 6;
      } else if (end - at >= 5 && isTalker(at[1]) && at[2] == 'G' && at[3] == 'G' && at[4] == 'A') {
        p->state = 5;
        at += 5;
      } else if (end - at >= 3 && isTalker(at[1]) && at[2] != 'G') {
        at += 3;
      } else if (end - at >= 4 && isTalker(at[1]) && at[2] == 'G' && at[3] != 'G' &&
                 !isTalker(at[3])) {
        at += 4;  // "GPG" and a letter that ends it: GSA, GSV
      } else {
        p->state = 1;
        ++at;
      }
    } else if (p->state == 6 && p->fieldIndex > kLastField) {
      at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
      if (at == nullptr) break;
      endSentence(p, publish, context, &result);
      ++at;
    } else if (p->state == 6 && p->fieldLength == 0) {
      at = readFields(p, at, end, publish, context, &result);
    } else if (p->state == 6) {
      // The rest of a field begun in an earlier read: gather it in the buffer.
      const char* stop = findSeparator(at, end);
      int room = kGgaFieldCapacity - p->fieldLength;
      int count = static_cast<int>(std::min<ptrdiff_t>(room, stop - at));
      std::memcpy(p->field + p->fieldLength, at, static_cast<size_t>(count));
      p->fieldLength += count;
      if (stop < end) step(p, *stop, publish, context, &result);
      at = stop < end ? stop + 1 : end;
    } else {
      step(p, *at++, publish, context, &result);
    }
  }
  return result;
}

}  // namespace cb
