// A form: a modal screen that shows values when it opens and takes them on Done.
//
// The result convention of every modal screen: Done ends it with 1 once the entries are taken;
// Cancel (and the Back key) end it with 0 and change nothing. A take that refuses the entries
// returns false, having told the golfer why, and the form stays open.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace cb {

struct Form {
  void (*fill)(Window* w, intptr_t param);  // on WM_INITDIALOG; may be null
  bool (*take)(Window* w);                  // on Done; null accepts at once
};

// Handles WM_INITDIALOG and Done and Cancel for the form; 0 for every other message, which is
// the screen's own. Use it first in the screen's procedure:
//   if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
intptr_t formMessage(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam, const Form& form);

// Cancel of a screen's command table: ends the modal screen with 0, changing nothing.
void cancelScreen(Window* w);

}  // namespace cb
