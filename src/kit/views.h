// The main window shows one view at a time. Switching makes the new view, makes it the main
// view and destroys the old one; when the new one cannot be made the old one stays.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace cb {

// False (with a beep) when the view could not be made.
bool switchToView(const ScreenDef& view, intptr_t param = 0);
// The view registered under dialog; false with a beep when there is none.
bool switchToView(int dialog, intptr_t param = 0);

}  // namespace cb
