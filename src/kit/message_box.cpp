/*
 * Turns a numbered or ready-made text into a MessageBoxCall and passes it to present, which picks
 * who answers. Both the numbered and the whole-text path end there, so one hook sees every box.
 * The hook and the presenter are shared by the whole program and stay until replaced.
 */
#include "kit/message_box.h"

#include <cstdio>

#include "platform/locale.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// Injection hooks, not state: the shell installs the presenter, tests answer through the hook.
MessageBoxPresenter gPresenter = nullptr;
MessageBoxHook gHook;

// The hook wins over the presenter; setting an empty hook gives the presenter its turn again.
int present(const MessageBoxCall& call) {
  if (gHook) return gHook(call);
  if (gPresenter) return gPresenter(call.owner, call.text, call.title, call.flags);
  std::fprintf(stderr, "%s: %s\n", wideToUtf8(call.title).c_str(), wideToUtf8(call.text).c_str());
  return messageBoxDefault(call.flags);
}

}  // namespace

void setMessageBoxPresenter(MessageBoxPresenter presenter) { gPresenter = presenter; }
void setMessageBoxHook(MessageBoxHook hook) { gHook = std::move(hook); }

int messageBox(Window* owner, uint32_t flags, int number, std::initializer_list<TextArg> args) {
  return messageBoxArgs(owner, flags, number, std::span<const TextArg>(args.begin(), args.size()));
}

int messageBoxArgs(Window* owner, uint32_t flags, int number, std::span<const TextArg> args) {
  const char16_t* format = stringText(number);
  // A number with no string shows that number instead, and args are dropped.
  std::u16string text =
      format ? formatText(format, args) : formatText(u"ERROR: Cannot load string #%d", {number});
  // A text of 1500 characters loses its last 477.
  if (text.size() > 1023) text.resize(1023);
  return present({owner, std::move(text), u"Caddiebrain", flags, number});
}

int messageBoxText(Window* owner, uint32_t flags, std::u16string_view text,
                   std::u16string_view title) {
  return present({owner, std::u16string(text), std::u16string(title), flags, 0});
}

void outOfMemory() { messageBox(nullptr, MB_ICONSTOP, txt::outOfMemory); }

}  // namespace cb
