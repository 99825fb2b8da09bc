// The Ask that logic code talks through, answered by message boxes over a screen.
#pragma once

#include "platform/ask.h"
#include "platform/window.h"

namespace cb {

// Questions and messages in boxes owned by owner (the top dialog when null).
Ask screenAsk(Window* owner);
// The same, noting in *told (false to begin with) whether it showed anything: a failure already
// explained needs no beep as well.
Ask screenAsk(Window* owner, bool* told);

}  // namespace cb
