// What a screen tells the golfer after a write, the same on every screen: a saved write says
// nothing; a refused one beeps (a reason the golfer needs has been told already, through the
// screen's Ask); a failed one says in a message box what was not saved. The caller keeps its
// screen open on a false answer where it can, so that nothing typed is lost.
#pragma once

#include <functional>
#include <initializer_list>

#include "platform/ask.h"
#include "platform/window.h"
#include "store/write_result.h"
#include "text/strings.h"

namespace cb {

// True when saved. failedText is the screen's own text for a failure (with its arguments), or
// 0 for the general one (txt::notSaved).
bool tellWrite(Window* owner, WriteResult result, int failedText = 0,
               std::initializer_list<TextArg> args = {});

// A write that asks the golfer first ("Really delete player?"), made with the screen's Ask and
// told by the same rule, except that a refusal the golfer chose by answering No is not beeped:
// nothing went wrong.
bool tellAskedWrite(Window* owner, const std::function<WriteResult(const Ask& ask)>& write);

}  // namespace cb
