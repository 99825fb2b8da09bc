// An Ask that keeps what logic told the user, each as the title and text a message box would
// show, and answers every question with `answer`. The sync and the beam talk from threads of
// their own in tests, so it locks.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/ask.h"
#include "text/strings.h"

namespace cb::test {

class RecordingAsk {
 public:
  struct Said {
    std::u16string title;
    std::u16string text;
    AskIcon icon;
  };

  RecordingAsk() = default;
  RecordingAsk(const RecordingAsk&) = delete;  // the Ask it hands out points here
  RecordingAsk& operator=(const RecordingAsk&) = delete;

  Ask ask() {
    Ask a;
    a.yesNo = [this](int id, const AskArgs& args, AskIcon icon) {
      keep({u"Caddiebrain", numbered(id, args), icon});
      return answer;
    };
    a.tell = [this](int id, const AskArgs& args, AskIcon icon) {
      keep({u"Caddiebrain", numbered(id, args), icon});
    };
    a.showText = [this](std::u16string_view title, std::u16string_view text, AskIcon icon) {
      keep({std::u16string(title), std::u16string(text), icon});
    };
    return a;
  }

  std::vector<Said> said() {
    std::lock_guard<std::mutex> g(lock_);
    return said_;
  }
  std::vector<std::u16string> texts() {
    std::vector<std::u16string> t;
    for (const Said& s : said()) t.push_back(s.text);
    return t;
  }
  bool saw(const std::u16string& text) {
    for (const std::u16string& t : texts()) {
      if (t == text) return true;
    }
    return false;
  }

  bool answer = false;

 private:
  static std::u16string numbered(int id, const AskArgs& args) {
    std::vector<TextArg> filled;
    for (const AskArg& a : args) {
      if (auto* n = std::get_if<int64_t>(&a))
        filled.emplace_back(static_cast<long long>(*n));
      else if (auto* s = std::get_if<std::u16string>(&a))
        filled.emplace_back(*s);
      else
        filled.emplace_back(loadText(std::get<StringId>(a).id));
    }
    const char16_t* format = stringText(id);
    return format ? formatText(format, filled) : formatText(u"missing string #%d", {id});
  }
  void keep(Said s) {
    std::lock_guard<std::mutex> g(lock_);
    said_.push_back(std::move(s));
  }

  std::mutex lock_;
  std::vector<Said> said_;
};

}  // namespace cb::test
