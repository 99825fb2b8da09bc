/*
 * Turns a WriteResult into a beep, a box or silence, and into true only for a saved write.
 * tellAskedWrite runs the write itself, then reports through tellWrite unless a No explains the
 * refusal.
 */
#include "kit/write_message.h"

#include "kit/message_box.h"
#include "kit/screen_ask.h"
#include "text/text_ids.h"

namespace cb {

bool tellWrite(Window* owner, WriteResult result, int failedText,
               std::initializer_list<TextArg> args) {
  switch (result) {
    case WriteResult::saved:
      return true;
    case WriteResult::refused:
      beep();
      return false;
    case WriteResult::failed:
      messageBox(owner, MB_OK | MB_ICONEXCLAMATION, failedText != 0 ? failedText : txt::notSaved,
                 args);
      return false;
  }
  return false;
}

bool tellAskedWrite(Window* owner, const std::function<WriteResult(const Ask& ask)>& write) {
  Ask ask = screenAsk(owner);
  bool declined = false;
  // The original yesNo is captured before it is replaced, and one No among several answers sets
  // declined for good.
  ask.yesNo = [&declined, yesNo = ask.yesNo](int stringId, const AskArgs& args, AskIcon icon) {
    const bool yes = yesNo && yesNo(stringId, args, icon);
    declined = declined || !yes;
    return yes;
  };
  const WriteResult result = write(ask);
  // A write that failed after a No is still reported.
  if (result == WriteResult::refused && declined) return false;
  return tellWrite(owner, result);
}

}  // namespace cb
