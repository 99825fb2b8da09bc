// The main window's procedure: it shows no content of its own, carries out the commands views
// pass to it and the messages of second processes (WM_CLOSE, WM_USER with an imported course).
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace cb {

intptr_t mainWindowProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam);

}  // namespace cb
