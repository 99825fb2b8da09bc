/*
 * Answers the open, accept and cancel messages of modal screens; a result of 0 leaves the message
 * to the screen's own procedure.
 */
#include "kit/form.h"

#include "kit/commands.h"

namespace cb {

intptr_t formMessage(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam, const Form& form) {
  switch (msg) {
    case WM_INITDIALOG:
      if (form.fill) form.fill(w, lParam);
      return 1;
    case WM_COMMAND:
      switch (commandId(wParam)) {
        case cmd::ok:
          // A refusing take still returns 1, because the command has been handled.
          if (!form.take || form.take(w)) endDialog(w, 1);
          return 1;
        case cmd::cancel:
          endDialog(w, 0);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void cancelScreen(Window* w) { endDialog(w, 0); }

}  // namespace cb
