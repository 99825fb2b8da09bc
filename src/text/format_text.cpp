/*
 * Builds UTF-16 text from numbered strings and printf-style formats. formatString looks the string
 * up and hands it to formatText, which walks the format once, copies plain characters and takes
 * the arguments in order. Each argument carries its own kind, so a missing or mismatched one gives
 * 0 or empty text instead of undefined behaviour.
 */
#include <cstdio>

#include "text/strings.h"

namespace cb {

// Number 0 and a number without a string both give empty text, unlike formatString, which puts an
// error text in its place.
std::u16string loadText(int number) {
  const char16_t* t = number ? stringText(number) : nullptr;
  return t ? std::u16string(t) : std::u16string();
}

std::u16string formatText(std::u16string_view format, std::span<const TextArg> args) {
  std::u16string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char16_t ch = format[i];
    if (ch != u'%' || i + 1 >= format.size()) {
      out += ch;
      continue;
    }
    // %[flags][width][.precision][size]type
    size_t j = i + 1;
    std::string conversion = "%";
    while (j < format.size() &&
           std::u16string_view(u"-+ 0#").find(format[j]) != std::u16string_view::npos)
      conversion += char(format[j++]);
    while (j < format.size() && (format[j] >= u'0' && format[j] <= u'9'))
      conversion += char(format[j++]);
    if (j < format.size() && format[j] == u'.') {
      conversion += char(format[j++]);
      while (j < format.size() && format[j] >= u'0' && format[j] <= u'9')
        conversion += char(format[j++]);
    }
    while (j < format.size() && (format[j] == u'l' || format[j] == u'h')) ++j;
    // The format ended inside a conversion, as in "50% ": the unfinished part is copied as it
    // stands.
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    char16_t type = format[j];
    i = j;
    if (type == u'%') {
      out += u'%';
      continue;
    }
    // Null once the arguments run out; the cases below check for that. %% has already been handled
    // and uses up no argument, but an unknown type does.
    const TextArg* arg = next < args.size() ? &args[next] : nullptr;
    ++next;
    char buffer[64];
    switch (type) {
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X': {
        // The l and h sizes were dropped above, so ll always matches the long long passed to
        // snprintf.
        conversion += "ll";
        conversion += char(type == u'i' ? u'd' : type);
        long long v = arg && !arg->isText ? arg->number : 0;
        // Keeps the low 32 bits, so -1 prints as 4294967295.
        if (type == u'u') v = (long long)(uint32_t)v;
        std::snprintf(buffer, sizeof buffer, conversion.c_str(), v);
        for (const char* p = buffer; *p; ++p) out += char16_t(*p);
        break;
      }
      case u'c':
        if (arg)
          out += arg->isText ? (arg->text.empty() ? u'\0' : arg->text[0]) : char16_t(arg->number);
        break;
      case u's':
      case u'S': {
        std::u16string s = arg && arg->isText ? arg->text : std::u16string();
        // Width pads on the left ("-" on the right), as printf does.
        size_t width = 0;
        // With "%-5s" and "ab" the width is 5 and three spaces follow the text. A 0 flag still
        // pads with spaces.
        bool left = conversion.find('-') != std::string::npos;
        for (char c : conversion.substr(1))
          if (c >= '0' && c <= '9') width = width * 10 + size_t(c - '0');
        if (!left && s.size() < width) out.append(width - s.size(), u' ');
        out += s;
        if (left && s.size() < width) out.append(width - s.size(), u' ');
        break;
      }
      default:
        out += u'%';
        out += type;
        break;
    }
  }
  return out;
}

std::u16string formatText(std::u16string_view format, std::initializer_list<TextArg> args) {
  return formatText(format, std::span<const TextArg>(args.begin(), args.size()));
}

std::u16string formatString(int number, std::initializer_list<TextArg> args) {
  const char16_t* t = stringText(number);
  if (!t) return formatText(u"ERROR: Cannot load string #%d", {number});
  return formatText(t, args);
}

}  // namespace cb
