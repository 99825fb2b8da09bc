// A small JSON reader for tests that read what a program printed: objects, arrays, strings
// (UTF-8, with the escapes our programs write), numbers (whole, or with a fraction, whose
// literal is kept in text: "12.4"), true, false and null. Anything
// it cannot read comes back as a null value with ok() false at the top.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cb::test {

struct Json {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  int64_t number = 0;  // the whole part of a number
  std::string text;    // a string, or a number as written
  std::vector<Json> items;
  std::map<std::string, Json> members;

  bool isNull() const { return kind == Kind::null; }
  // A missing member or index reads as null.
  const Json& operator[](const std::string& key) const {
    auto it = members.find(key);
    return it == members.end() ? none() : it->second;
  }
  const Json& operator[](size_t i) const { return i < items.size() ? items[i] : none(); }
  size_t size() const { return kind == Kind::array ? items.size() : members.size(); }
  int integer() const { return static_cast<int>(number); }

  // One shared null that lives as long as the program, so the references from operator[] stay
  // valid and lookups can be chained: v["a"]["b"] is null even when "a" is missing.
  static const Json& none() {
    static const Json empty;
    return empty;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  // The value of the whole text; ok() says whether all of it was read.
  Json read() {
    Json v = value();
    space();
    // Leftover text is an error: "1 2" stops before the 2 and yields null.
    if (i_ != s_.size()) ok_ = false;
    return ok_ ? v : Json{};
  }
  bool ok() const { return ok_; }

 private:
  void space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r'))
      ++i_;
  }
  bool take(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  Json value() {
    Json v;
    space();
    if (i_ >= s_.size()) return fail();
    const char c = s_[i_];
    if (c == '{') {
      v.kind = Json::Kind::object;
      ++i_;
      if (take('}')) return v;
      do {
        space();
        std::string key = string();
        if (!take(':')) return fail();
        v.members[key] = value();
      } while (ok_ && take(','));
      if (!take('}')) return fail();
    } else if (c == '[') {
      v.kind = Json::Kind::array;
      ++i_;
      if (take(']')) return v;
      do v.items.push_back(value());
      while (ok_ && take(','));
      if (!take(']')) return fail();
    } else if (c == '"') {
      v.kind = Json::Kind::string;
      v.text = string();
    } else if (word("true") || word("false")) {
      v.kind = Json::Kind::boolean;
      v.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
    } else if (word("null")) {
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = Json::Kind::number;
      const size_t start = i_;
      const bool negative = c == '-';
      if (negative) ++i_;
      if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') return fail();
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')
        v.number = v.number * 10 + (s_[i_++] - '0');
      if (negative) v.number = -v.number;
      if (take('.')) {
        if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') return fail();
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      }
      v.text = std::string(s_.substr(start, i_ - start));
    } else {
      return fail();
    }
    return v;
  }
  std::string string() {
    std::string out;
    if (i_ >= s_.size() || s_[i_] != '"') {
      fail();
      return out;
    }
    for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
      if (s_[i_] != '\\') {
        out += s_[i_];
        continue;
      }
      if (++i_ >= s_.size()) break;
      switch (s_[i_]) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':  // our programs escape control characters only
          if (i_ + 4 >= s_.size()) {
            fail();
            return out;
          }
          out += static_cast<char>(std::stoi(std::string(s_.substr(i_ + 1, 4)), nullptr, 16));
          i_ += 4;
          break;
        default:
          out += s_[i_];
      }
    }
    if (i_ >= s_.size()) fail();
    ++i_;
    return out;
  }
  Json fail() {
    ok_ = false;
    i_ = s_.size();
    return Json{};
  }

  std::string_view s_;
  size_t i_ = 0;
  bool ok_ = true;
};

// The text "null" and unreadable text both give a null value; only ok tells them apart.
inline Json parseJson(std::string_view text, bool* ok = nullptr) {
  JsonReader reader(text);
  Json v = reader.read();
  if (ok) *ok = reader.ok();
  return v;
}

}  // namespace cb::test
