// Record text is single-byte Windows-1252, zero-terminated within its field; screens work in
// UTF-16. These convert between the two, cutting at the destination's size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cb {

// The text of a record field: the bytes up to the first zero or the end of the field.
std::string_view fieldText(const char* field, size_t fieldSize);

// Windows-1252 bytes (up to a zero byte or the end) to UTF-16.
std::u16string toWide(std::string_view narrow);
inline std::u16string toWide(const char* field, size_t fieldSize) {
  return toWide(fieldText(field, fieldSize));
}

// UTF-16 to Windows-1252; characters without a Windows-1252 form become '?'. The field form
// writes at most fieldSize - 1 characters and always zero-terminates (zero-fills the rest).
std::string toNarrow(std::u16string_view wide);
void toNarrow(std::u16string_view wide, char* field, size_t fieldSize);

// Convenience for programs that print record text: Windows-1252 to and from UTF-8.
std::string narrowToUtf8(std::string_view narrow);
std::string utf8ToNarrow(std::string_view utf8);
std::u16string utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::u16string_view wide);

}  // namespace cb
