// Messages that several screens understand, numbered in the layer's WM_PROGRAM range. A
// screen's messages to itself are its own business: WM_PRIVATE + n, named in its file.
#pragma once

#include "platform/window.h"

namespace cb {

// To the main view, after the open round was changed through the rounds logic (times, unit,
// scoring): the view shows what it shows of the round again.
inline constexpr uint32_t WM_ROUNDCHANGED = WM_PROGRAM + 0;

}  // namespace cb
