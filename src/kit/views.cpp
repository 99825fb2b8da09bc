/*
 * Swaps the main view for a new one; the overload by number looks up the definition and passes it
 * on.
 */
#include "kit/views.h"

#include "kit/registry.h"

namespace cb {

bool switchToView(const ScreenDef& view, intptr_t param) {
  // A definition that is not a view is refused just like one that could not be made.
  Window* next = view.kind == ScreenKind::view ? createView(view, param) : nullptr;
  if (!next) {
    beep();
    return false;
  }
  Window* old = mainView();
  setMainView(next);
  if (old && old != next) destroyWindow(old);
  return true;
}

bool switchToView(int dialog, intptr_t param) {
  const ScreenDef* view = findScreen(dialog);
  if (!view) {
    beep();
    return false;
  }
  return switchToView(*view, param);
}

}  // namespace cb
