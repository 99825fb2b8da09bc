#include "text/numbers.h"

#include <langinfo.h>
#include <locale.h>

#include "text/strings.h"

namespace cb {
namespace {

// Read once from the machine's locale at start-up (loadDecimalSeparator), never changed after.
char16_t gSeparator = u'.';

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

char16_t decimalSeparator() { return gSeparator; }
void setDecimalSeparator(char16_t separator) { gSeparator = separator; }

void loadDecimalSeparator() {
  // The user's locale without changing the process's own (printf keeps its ".").
  locale_t loc = newlocale(LC_ALL_MASK, "", locale_t{nullptr});
  if (!loc) loc = newlocale(LC_ALL_MASK, "C", locale_t{nullptr});
  if (!loc) return;
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  gSeparator =
      radix && *radix && static_cast<unsigned char>(*radix) < 0x80 ? char16_t(*radix) : u'.';
  if (radix && static_cast<unsigned char>(radix[0]) >= 0x80) {
    // A multi-byte separator (e.g. the Arabic one): decode its first UTF-8 character.
    unsigned char c0 = static_cast<unsigned char>(radix[0]);
    unsigned char c1 = static_cast<unsigned char>(radix[1]);
    if ((c0 & 0xE0) == 0xC0 && c1) gSeparator = char16_t(((c0 & 0x1F) << 6) | (c1 & 0x3F));
  }
  freelocale(loc);
}

// Needs a value of 0 or more, since the remainder of a negative one carries its own minus sign;
// formatHandicapTenths negates first. 123 gives "12.3".
std::u16string formatTenths(int value) {
  std::u16string sep(1, gSeparator);
  return formatText(u"%d%s%d", {value / 10, sep, value % 10});
}

std::u16string formatHandicapTenths(int value) {
  if (value >= 0) return formatTenths(value);
  // Appended rather than u"+" + text: GCC 12 at -O3 takes that for an overlapping copy.
  std::u16string text(1, u'+');
  text += formatTenths(-value);
  return text;
}

std::u16string formatHandicapWhole(int value) {
  return value < 0 ? formatText(u"+%d", {-value}) : formatText(u"%d", {value});
}

// Reads leading digits and at most one decimal, dropping the rest: "12.37" gives 123, "7." gives
// 70, and empty text gives 0. A full stop is accepted beside the locale's separator.
int parseTenths(std::u16string_view text) {
  int value = 0;
  size_t i = 0;
  for (; i < text.size() && isDigit(text[i]); ++i)
    if (value < 10000000) value = value * 10 + (text[i] - u'0');  // junk stays below 2^31 in tenths
  value *= 10;
  if (i < text.size() && (text[i] == gSeparator || text[i] == u'.') && i + 1 < text.size() &&
      isDigit(text[i + 1]))
    value += text[i + 1] - u'0';
  return value;
}

// Either sign makes the result negative, so "+1.5" gives -15, which formatHandicapTenths shows as
// "+1.5" again. Magnitudes up to 3276.7 fit the 16-bit result.
int16_t parseSignedTenths(std::u16string_view text) {
  bool negative = !text.empty() && (text[0] == u'+' || text[0] == u'-');
  int v = parseTenths(negative ? text.substr(1) : text);
  return static_cast<int16_t>(negative ? -v : v);
}

// Same sign rule in whole numbers: "+3" gives -3. Magnitudes up to 127 fit the result.
int8_t parseSignedWhole(std::u16string_view text) {
  bool negative = !text.empty() && (text[0] == u'+' || text[0] == u'-');
  int v = 0;
  for (size_t i = negative ? 1 : 0; i < text.size() && isDigit(text[i]); ++i)
    if (v < 100000000) v = v * 10 + (text[i] - u'0');
  return static_cast<int8_t>(negative ? -v : v);
}

}  // namespace cb
