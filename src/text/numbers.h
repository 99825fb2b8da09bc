// Numbers as the golfer reads and types them: one-decimal values held in tenths, shown with the
// user's decimal separator, and handicaps where a plus handicap is stored negative.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cb {

// The first character of the user's locale decimal separator, read once at start-up.
char16_t decimalSeparator();
void loadDecimalSeparator();
void setDecimalSeparator(char16_t separator);  // tests

// 124 -> "12.4" (value >= 0).
std::u16string formatTenths(int value);
// -15 -> "+1.5", 15 -> "1.5".
std::u16string formatHandicapTenths(int value);
// -3 -> "+3", 3 -> "3".
std::u16string formatHandicapWhole(int value);
// "12" -> 120, "12.3" -> 123, "12." -> 120, "12.34" -> 123; the locale's separator or ".".
int parseTenths(std::u16string_view text);
// A leading "+" or "-" makes the result negative; truncated to 16 bits signed.
int16_t parseSignedTenths(std::u16string_view text);
// The same for whole numbers, truncated to a signed byte.
int8_t parseSignedWhole(std::u16string_view text);

}  // namespace cb
