#include "gps/nmea.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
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

// 0 empties the position; 1 and 2 say whether it is differential.
inline void setFixQualityOf(GgaParser* p, int quality) {
  p->fixQuality = quality;
  if (quality == 0) {
    p->working.latHemisphere = 0;
    p->working.lonHemisphere = 0;
  } else if (quality == 1) {
    p->working.differential = 0;
  } else if (quality == 2) {
    p->working.differential = 1;
  }
}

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
      setFixQualityOf(p, f.digitAt(0));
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

// The fast form below takes the same steps as the table, a window of up to 64 bytes at a time:
// one look at each 16 bytes marks its commas and line feeds, and every field of the window is
// then read where it lies, sixteen bytes at once.

constexpr int kWindow = 64;
constexpr ptrdiff_t kBlock = 16;
constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;

#if defined(__SSE2__) && defined(__x86_64__)
inline __m128i load16(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
inline uint32_t bytesEqual(__m128i bytes, char c) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}
// The bytes of a block equal to either of two, bit i for byte i.
inline uint32_t bytesEqual(const char* at, char c, char d) {
  const __m128i bytes = load16(at);
  return bytesEqual(bytes, c) | bytesEqual(bytes, d);
}
#else
inline uint32_t bytesEqual(const char* at, char c, char d) {
  uint32_t found = 0;
  for (int i = 0; i < kBlock; ++i) found |= uint32_t{at[i] == c || at[i] == d} << i;
  return found;
}
#endif

// The place of the lowest bit set; without the test for none that std::countr_zero adds where
// the processor's own instruction leaves that case undefined.
inline int lowestBit(uint64_t nonZero) { return __builtin_ctzll(nonZero); }

// The first byte in [at, end) equal to c or d, or end; begin is where the read starts, so that
// its last bytes can be looked at in one block that reaches back over bytes already looked at.
inline const char* findEither(const char* begin, const char* at, const char* end, char c, char d) {
  for (; end - at >= kBlock; at += kBlock) {
    if (const uint32_t found = bytesEqual(at, c, d); found != 0) return at + lowestBit(found);
  }
  if (at == end) return end;
  if (end - begin >= kBlock) {
    const uint32_t found = bytesEqual(end - kBlock, c, d) >> (kBlock - (end - at));
    return found != 0 ? at + lowestBit(found) : end;
  }
  while (at < end && *at != c && *at != d) ++at;
  return at;
}

inline const char* findByte(const char* begin, const char* at, const char* end, char c) {
  return findEither(begin, at, end, c, c);
}

// Up to 64 bytes from a place in the read: bit i of a mask for the byte at + i.
struct Window {
  uint64_t commas = 0;
  uint64_t feeds = 0;
  int size = 0;
};

inline void addMarks(Window* w, const char* block, int shift) {
  auto place = [shift](uint32_t bits) {
    return shift >= 0 ? uint64_t{bits} << shift : uint64_t{bits} >> -shift;
  };
  w->commas |= place(bytesEqual(block, ',', ','));
  w->feeds |= place(bytesEqual(block, '\n', '\n'));
}

// Needs at least 16 bytes of the read before end.
inline Window markWindow(const char* at, const char* end) {
  Window w;
  if (end - at >= kWindow) {
    w.size = kWindow;
    for (int k = 0; k < kWindow; k += kBlock) addMarks(&w, at + k, k);
    return w;
  }
  w.size = static_cast<int>(end - at);
  int k = 0;
  for (; k + kBlock <= w.size; k += kBlock) addMarks(&w, at + k, k);
  // The read ends within this block: mark the 16 bytes that end it, some marked already (the
  // same bytes give the same marks), some perhaps before at.
  if (k < w.size) addMarks(&w, end - kBlock, w.size - static_cast<int>(kBlock));
  return w;
}

// Each pair of digit bytes (0-1, 2-3, ...) as its two-digit number in the pair's first byte.
inline uint64_t digitPairs(uint64_t digits) { return (digits * 10 + (digits >> 8)) & kEvenBytes; }

inline unsigned byteOf(uint64_t word, int index) {
  return static_cast<unsigned>((word >> (8 * index)) & 0xFF);
}

// Up to eight digit bytes, the first the most significant, as a number: three multiplications.
inline uint64_t digitsValue(uint64_t x) {
  x = (x * 10 + (x >> 8)) & kEvenBytes;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFull;
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFFull;
}

#if defined(__SSE2__) && defined(__x86_64__)
// Row n: 0xFF in the places below n.
alignas(16) constexpr char kPlacesBelow[kGgaFieldCapacity + 1][16] = {
    {},
    {-1},
    {-1, -1},
    {-1, -1, -1},
    {-1, -1, -1, -1},
    {-1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};

// A field's first 16 places as digit values, 0 for a non-digit or a place past the field's
// end, as Field::digitAt reads them; and the places that hold digits, bit i for place i.
struct FieldDigits {
  __m128i values;
  uint32_t digits;

  FieldDigits(const char* text, int length) {
    const __m128i bytes = _mm_sub_epi8(load16(text), _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(9)), bytes);
    const __m128i keep = _mm_and_si128(isDigit, load16(kPlacesBelow[length]));
    values = _mm_and_si128(bytes, keep);
    digits = static_cast<uint32_t>(_mm_movemask_epi8(keep));
  }
  // The values of places first .. first + 7.
  template <int kFirst>
  uint64_t word() const {
    return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_srli_si128(values, kFirst)));
  }
};

// Field::leadingNumber from the digits of the field.
inline long leadingNumber(const char* text, int length, long limit) {
  const int sign = text[0] == '-' || text[0] == '+' ? 1 : 0;
  const FieldDigits d(text, length);
  const int count = lowestBit(~(d.digits >> sign));
  if (count == 0) return 0;
  if (count > 8) return Field{text, length}.leadingNumber(limit);
  const uint64_t run = sign != 0 ? d.word<1>() : d.word<0>();
  const long value = static_cast<long>(digitsValue(run << (8 * (8 - count))));
  return value > limit ? 0 : value;
}
#endif

// handleField for a field of the window that is not empty, its index known: text is its first
// character, length at most 13, end the read's end.
template <int kIndex>
[[gnu::always_inline]] inline void handleWindowField(GgaParser* p, const char* text, int length,
                                                     const char* end) {
  GpsPosition& w = p->working;
  if constexpr (kIndex == 2) {
    w.latHemisphere = text[0] == 'N' ? kNorth : kSouth;
  } else if constexpr (kIndex == 4) {
    w.lonHemisphere = text[0] == 'E' ? kEast : kWest;
  } else if constexpr (kIndex == 5) {
    const unsigned digit = static_cast<unsigned char>(text[0]) - unsigned{'0'};
    setFixQualityOf(p, digit < 10 ? static_cast<int>(digit) : 0);
  } else if constexpr (kIndex == 1 || kIndex == 3 || kIndex == 6 || kIndex == 8) {
#if defined(__SSE2__) && defined(__x86_64__)
    if (end - text >= kBlock) {
      if constexpr (kIndex == 1) {  // ddmm.mmmm
        const FieldDigits d(text, length);
        const uint64_t from0 = digitPairs(d.word<0>());
        const uint64_t from1 = digitPairs(d.word<1>());
        w.latDegrees = static_cast<uint8_t>(byteOf(from0, 0));
        w.latMinutes = static_cast<uint8_t>(byteOf(from0, 2));
        w.latMinuteFraction = static_cast<uint16_t>(byteOf(from1, 4) * 100 + byteOf(from1, 6));
      } else if constexpr (kIndex == 3) {  // dddmm.mmmm
        const FieldDigits d(text, length);
        const uint64_t from1 = digitPairs(d.word<1>());
        const uint64_t from2 = digitPairs(d.word<2>());
        w.lonDegrees =
            byteOrZero(static_cast<int>(byteOf(d.word<0>(), 0) * 100 + byteOf(from1, 0)));
        w.lonMinutes = static_cast<uint8_t>(byteOf(from1, 2));
        w.lonMinuteFraction = static_cast<uint16_t>(byteOf(from2, 4) * 100 + byteOf(from2, 6));
      } else if constexpr (kIndex == 6) {
        w.satellites = static_cast<uint8_t>(leadingNumber(text, length, 255));
      } else {
        w.altitude = static_cast<uint16_t>(leadingNumber(text, length, 65535));
      }
      return;
    }
#endif
    // Too near the read's end for sixteen bytes at once: the table's own handling.
    (void)end;
    const int index = p->fieldIndex;
    p->fieldIndex = kIndex;
    handleField(p, Field{text, length});
    p->fieldIndex = index;
  }
}

// Where the walk over a window's separators stands: those not yet met, the start of the open
// field, the fields closed, and the place of the line feed met, if any.
struct Walk {
  uint64_t separators;
  int start;
  int fieldIndex;
  int lineFeed;
};

// The separator that closes field kIndex: false when the window has none left or it is the
// line feed.
template <int kIndex>
[[gnu::always_inline]] inline bool closeWindowField(GgaParser* p, const Window& w, const char* at,
                                                    const char* end, Walk* walk) {
  if (walk->separators == 0) return false;
  const int sep = lowestBit(walk->separators);
  walk->separators &= walk->separators - 1;
  if ((w.feeds >> sep) & 1) {
    walk->lineFeed = sep;
    return false;
  }
  if constexpr (kIndex != 0 && kIndex != 7) {
    if (sep > walk->start)
      handleWindowField<kIndex>(p, at + walk->start, std::min(sep - walk->start, kGgaFieldCapacity),
                                end);
  }
  walk->start = sep + 1;
  walk->fieldIndex = kIndex + 1;
  return true;
}

// The fields from the open one to the last that matters, straight through (one jump in).
[[gnu::always_inline]] inline void walkWindow(GgaParser* p, const Window& w, const char* at,
                                              const char* end, Walk* walk) {
  switch (walk->fieldIndex) {
    case 0:
      if (!closeWindowField<0>(p, w, at, end, walk)) return;
      [[fallthrough]];
    case 1:
      if (!closeWindowField<1>(p, w, at, end, walk)) return;
      [[fallthrough]];
    case 2:
      if (!closeWindowField<2>(p, w, at, end, walk)) return;
      [[fallthrough]];
    case 3:
      if (!closeWindowField<3>(p, w, at, end, walk)) return;
      [[fallthrough]];
    case 4:
      if (!closeWindowField<4>(p, w, at, end, walk)) return;
      [[fallthrough]];
    case 5:
      if (!closeWindowField<5>(p, w, at, end, walk)) return;
      [[fallthrough]];
    case 6:
      if (!closeWindowField<6>(p, w, at, end, walk)) return;
      [[fallthrough]];
    case 7:
      if (!closeWindowField<7>(p, w, at, end, walk)) return;
      [[fallthrough]];
    default:
      closeWindowField<8>(p, w, at, end, walk);
      return;
  }
}

// The common case without the walk's tests at every separator: a window from the sentence's
// first field that holds the nine fields that matter before any line feed. Returns where to
// go on, or null when the window is not such a one.
[[gnu::always_inline]] inline const char* readWholeSentence(GgaParser* p, const Window& w,
                                                            const char* at, const char* end,
                                                            GgaPublish publish, void* context,
                                                            int* result) {
  int sep[kLastField + 1];
  uint64_t commas = w.commas;
  for (int& place : sep) {
    if (commas == 0) return nullptr;
    place = lowestBit(commas);
    commas &= commas - 1;
  }
  const int last = sep[kLastField];
  if ((w.feeds & ((uint64_t{2} << last) - 1)) != 0) return nullptr;
  auto field = [&](auto index) {
    constexpr int kIndex = decltype(index)::value;
    const int start = sep[kIndex - 1] + 1;
    const int length = sep[kIndex] - start;
    if (length > 0)
      handleWindowField<kIndex>(p, at + start, std::min(length, kGgaFieldCapacity), end);
  };
  field(std::integral_constant<int, 1>{});
  field(std::integral_constant<int, 2>{});
  field(std::integral_constant<int, 3>{});
  field(std::integral_constant<int, 4>{});
  field(std::integral_constant<int, 5>{});
  field(std::integral_constant<int, 6>{});
  field(std::integral_constant<int, 8>{});
  p->fieldIndex = kLastField + 1;
  // Only the line feed matters now: in this window, or for the caller to look for.
  const uint64_t feeds = last < 63 ? w.feeds >> (last + 1) : 0;
  if (feeds == 0) return at + w.size;
  endSentence(p, publish, context, result);
  return at + last + 1 + lowestBit(feeds) + 1;
}

// The fields of a sentence from at, where a field starts with nothing gathered of it yet, up to
// the end of the sentence or of its last field read. Returns where to go on; a field still open
// at the end of the read is gathered into the buffer.
[[gnu::always_inline]] inline const char* readFields(GgaParser* p, const char* begin,
                                                     const char* at, const char* end,
                                                     GgaPublish publish, void* context,
                                                     int* result) {
  if (end - begin < kBlock) {
    // Too few bytes for a block: the table's own steps.
    for (; at < end; ++at) step(p, *at, publish, context, result);
    return end;
  }
  for (;;) {
    const Window w = markWindow(at, end);
    if (p->fieldIndex == 0) {
      if (const char* next = readWholeSentence(p, w, at, end, publish, context, result))
        return next;
    }
    Walk walk{w.commas | w.feeds, 0, p->fieldIndex, -1};
    walkWindow(p, w, at, end, &walk);
    p->fieldIndex = walk.fieldIndex;
    const int start = walk.start;
    if (walk.lineFeed >= 0) {
      endSentence(p, publish, context, result);
      return at + walk.lineFeed + 1;
    }
    if (p->fieldIndex > kLastField) {
      // Only the line feed matters now: in this window, or for the caller to look for.
      const uint64_t feeds = start < 64 ? w.feeds >> start : 0;
      if (feeds == 0) return at + w.size;
      endSentence(p, publish, context, result);
      return at + start + lowestBit(feeds) + 1;
    }
    if (at + w.size == end) {
      // The open field goes on in the next read: keep what fits of it.
      const int count = std::min(w.size - start, kGgaFieldCapacity);
      std::memcpy(p->field, at + start, static_cast<size_t>(count));
      p->fieldLength = count;
      return end;
    }
    if (start == 0) {
      // One field fills the window: its first 13 characters are all that is read of it.
      const char* comma = findByte(begin, at + kWindow, end, ',');
      const char* feed = findByte(begin, at + kWindow, comma, '\n');
      if (feed < comma) {
        endSentence(p, publish, context, result);
        return feed + 1;
      }
      if (comma == end) {
        std::memcpy(p->field, at, kGgaFieldCapacity);
        p->fieldLength = kGgaFieldCapacity;
        return end;
      }
      closeField(p, Field{at, kGgaFieldCapacity});
      at = comma + 1;
      if (p->fieldIndex > kLastField || at == end) return at;
      continue;
    }
    at += start;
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

// The same steps without the byte-by-byte waits: a block scan looks for the "G" that may start a
// sentence and for the line feed once no field that matters is left, and the fields between
// are read a window at a time.
int parseGga(GgaParser* p, const uint8_t* data, size_t size, GgaPublish publish, void* context) {
  int result = 0;
  const char* const begin = reinterpret_cast<const char*>(data);
  const char* const end = begin + size;
  const char* at = begin;
  while (at < end) {
    if (p->state == 0) {
      at = findByte(begin, at, end, 'G');
      if (at == end) break;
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
      at = findByte(begin, at, end, '\n');
      if (at == end) break;
      endSentence(p, publish, context, &result);
      ++at;
    } else if (p->state == 6 && p->fieldLength == 0) {
      at = readFields(p, begin, at, end, publish, context, &result);
    } else if (p->state == 6) {
      // The rest of a field begun in an earlier read: gather it in the buffer.
      const char* stop = findEither(begin, at, end, ',', '\n');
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
