// What the soft-key bars of the screens are made of. Each screen holds its own bars and menus
// (constexpr tables in its file, named in its ScreenDef); the registry gathers those of every
// registered screen and hands them to the window layer, so that they are found by number.
#pragma once

#include <span>

#include "kit/commands.h"
#include "platform/window.h"

namespace cb {

inline constexpr SoftKey kDone{cmd::ok, u"Done"};
inline constexpr SoftKey kCancel{cmd::cancel, u"Cancel"};
inline constexpr SoftKey kNone{0, nullptr};
constexpr SoftKey menuKey(int menu) { return {0, u"Menu", menu}; }

// The one bar two parts share: "Done" alone, on About and on the course message.
namespace bar {
inline constexpr int about = 2003;
}  // namespace bar

// The bars that belong to no single screen (bar::about).
std::span<const BarDef> sharedBars();

}  // namespace cb
