/*
 * Builds an Ask whose callbacks add the icon's flag and show a message box, with numbered texts
 * filled through textArgs. The second screenAsk wraps the callbacks of the first, so both show the
 * same boxes. The callbacks hold bare owner and told pointers, which must stay valid while the Ask
 * is in use.
 */
#include "kit/screen_ask.h"

#include <utility>
#include <vector>

#include "kit/message_box.h"

namespace cb {
namespace {

// A StringId argument is replaced by its loaded text, so one numbered string can be filled with
// another.
std::vector<TextArg> textArgs(const AskArgs& args) {
  std::vector<TextArg> out;
  for (const AskArg& a : args) {
    if (auto* n = std::get_if<int64_t>(&a))
      out.emplace_back(static_cast<long long>(*n));
    else if (auto* s = std::get_if<std::u16string>(&a))
      out.emplace_back(*s);
    else
      out.emplace_back(loadText(std::get<StringId>(a).id));
  }
  return out;
}

uint32_t iconFlags(AskIcon icon) {
  switch (icon) {
    case AskIcon::information:
      return MB_ICONINFORMATION;
    case AskIcon::question:
      return MB_ICONQUESTION;
    case AskIcon::warning:
      return MB_ICONEXCLAMATION;
    case AskIcon::stop:
      return MB_ICONSTOP;
    default:
      return 0;
  }
}

}  // namespace

Ask screenAsk(Window* owner) {
  Ask ask;
  ask.yesNo = [owner](int id, const AskArgs& args, AskIcon icon) {
    std::vector<TextArg> a = textArgs(args);
    // Any answer other than Yes counts as no.
    return messageBoxArgs(owner, MB_YESNO | iconFlags(icon), id, a) == IDYES;
  };
  ask.tell = [owner](int id, const AskArgs& args, AskIcon icon) {
    std::vector<TextArg> a = textArgs(args);
    messageBoxArgs(owner, MB_OK | iconFlags(icon), id, a);
  };
  ask.showText = [owner](std::u16string_view title, std::u16string_view text, AskIcon icon) {
    messageBoxText(owner, MB_OK | iconFlags(icon), text, title);
  };
  return ask;
}

Ask screenAsk(Window* owner, bool* told) {
  Ask ask = screenAsk(owner);
  *told = false;
  // shown is a copy of the earlier callback, so storing the wrapper back in ask.yesNo does not
  // make it call itself.
  auto noted = [told](auto shown) {
    return [told, shown](auto&&... args) {
      *told = true;
      return shown(std::forward<decltype(args)>(args)...);
    };
  };
  ask.yesNo = noted(ask.yesNo);
  ask.tell = noted(ask.tell);
  ask.showText = noted(ask.showText);
  return ask;
}

}  // namespace cb
