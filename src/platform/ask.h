// How logic code talks to the user without knowing about windows: it asks a numbered Yes/No
// question or shows a numbered message, with the arguments that fill the text's placeholders,
// or (rarely) a text of its own under its own title. The screens supply the real thing (message
// boxes over the string table); tests supply scripts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cb {

// A placeholder value: a number for "%d", a text for "%s", or another numbered text of the
// string table for "%s" (so logic code never holds translated words of its own).
struct StringId {
  int id;
  friend bool operator==(StringId, StringId) = default;
};
using AskArg = std::variant<int64_t, std::u16string, StringId>;
using AskArgs = std::vector<AskArg>;

enum class AskIcon { none, information, question, warning, stop };

// "title: text" and a new line on standard error, in UTF-8.
void writeNoteToStderr(std::u16string_view title, std::u16string_view text);

struct Ask {
  // Returns true for Yes.
  std::function<bool(int stringId, const AskArgs& args, AskIcon icon)> yesNo;
  // An OK-only message.
  std::function<void(int stringId, const AskArgs& args, AskIcon icon)> tell;
  // An OK-only text given whole under a title of its own: what has no numbered text (the
  // desktop sync's debug trace, titled "Caddiebrain Debug", and its final failure).
  std::function<void(std::u16string_view title, std::u16string_view text, AskIcon icon)> showText;

  // Without a question handler the answer is No: nothing irreversible happens unasked.
  bool question(int stringId, const AskArgs& args = {}, AskIcon icon = AskIcon::question) const {
    return yesNo ? yesNo(stringId, args, icon) : false;
  }
  void message(int stringId, const AskArgs& args = {}, AskIcon icon = AskIcon::none) const {
    if (tell) tell(stringId, args, icon);
  }
  // Without a text handler the note goes to standard error as "title: text", as a message box
  // does without a display: a second process run from a script still reports what happened.
  void note(std::u16string_view title, std::u16string_view text,
            AskIcon icon = AskIcon::none) const {
    if (showText)
      showText(title, text, icon);
    else
      writeNoteToStderr(title, text);
  }
};

}  // namespace cb
