// Message boxes with the numbered texts, titled "Caddiebrain". Logic may show them too: the
// user interface installs the presenter that draws them; without one (or without a display)
// they go to standard error and take their default button. Tests script the answers.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/window.h"
#include "text/strings.h"

namespace cb {

struct MessageBoxCall {
  Window* owner;
  std::u16string text;
  std::u16string title;
  uint32_t flags;
  int number;  // the string number, 0 for a text given whole
};

using MessageBoxPresenter = int (*)(Window* owner, std::u16string_view text,
                                    std::u16string_view title, uint32_t flags);
void setMessageBoxPresenter(MessageBoxPresenter presenter);
// Answers every message box instead of the user while set (tests, scripts).
using MessageBoxHook = std::function<int(const MessageBoxCall& call)>;
void setMessageBoxHook(MessageBoxHook hook);

// The numbered text filled with args (at most 1024 characters) in a box of the given flags.
int messageBox(Window* owner, uint32_t flags, int number, std::initializer_list<TextArg> args = {});
int messageBoxArgs(Window* owner, uint32_t flags, int number, std::span<const TextArg> args);
// A text given whole, with its own title (the sync's debug trace).
int messageBoxText(Window* owner, uint32_t flags, std::u16string_view text,
                   std::u16string_view title);
// String 7123 with a stop icon and no owner.
void outOfMemory();

}  // namespace cb
