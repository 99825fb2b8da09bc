// The numbered texts of the program and the printf-style filling of their "%d" and "%s".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

// The text with this number, or null when the table has none.
const char16_t* stringText(int number);
std::vector<int> stringNumbers();

// The text, empty when the number is 0 or missing.
std::u16string loadText(int number);

// One argument for a placeholder: a number or a text.
struct TextArg {
  TextArg(int v) : number(v) {}
  TextArg(unsigned v) : number(v) {}
  TextArg(long v) : number(v) {}
  TextArg(unsigned long v) : number(int64_t(v)) {}
  TextArg(long long v) : number(v) {}
  TextArg(const char16_t* s) : text(s ? s : u""), isText(true) {}
  TextArg(std::u16string_view s) : text(s), isText(true) {}
  TextArg(const std::u16string& s) : text(s), isText(true) {}
  int64_t number = 0;
  std::u16string text;
  bool isText = false;
};

// Fills %d %i %u %x %s %c and %% (with flags, width and l/h size letters) from args in order;
// a missing argument counts as 0 or empty.
std::u16string formatText(std::u16string_view format, std::span<const TextArg> args);
std::u16string formatText(std::u16string_view format, std::initializer_list<TextArg> args);
// The numbered text filled in, or "ERROR: Cannot load string #<number>" when it is missing.
std::u16string formatString(int number, std::initializer_list<TextArg> args = {});

}  // namespace cb
