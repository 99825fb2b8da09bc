// Arrow keys for a screen that is one painted page (the scorecards): no control of its own takes
// the keys, so the arrows that no control uses reach the dialog's procedure as WM_KEYDOWN with
// VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN. A procedure that returns 0 for one leaves it to the
// layer as before. Asked for once, on WM_INITDIALOG; it ends with the dialog.
#pragma once

namespace cb {

struct Window;

void passArrowKeys(Window* w);

}  // namespace cb
