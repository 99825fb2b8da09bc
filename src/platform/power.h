// Keeping the screen and the machine awake while the golfer plays, as the handheld's idle-timer
// reset did: through the desktop's idle inhibitor, org.freedesktop.ScreenSaver on the session
// bus, or where there is none logind's "idle" inhibitor on the system bus. What is held is let
// go of on keepAwake(false), and by the buses when the program ends.
#pragma once

namespace cb {

// on: holds an inhibitor unless one is held; off: lets go of the one held. True when the machine
// is kept awake as asked (off: always).
bool keepAwake(bool on);
bool keptAwake();
// Whether either inhibitor answers on this desktop (asks the buses each time).
bool canKeepAwake();

}  // namespace cb
