// What the screens need before the first one opens: the bars and menus, the program's images,
// the keypad, the message boxes and every part's screens.
#pragma once

#include "kit/session.h"

namespace cb {

// The program's one round session, installed for the screens while it lives, its changes told to
// the main view. The shell's run has one; so does each screen test.
class ShellSession {
 public:
  ShellSession();
  RoundSession& get() { return scope_.get(); }

 private:
  ScopedSession scope_;
};

// Once per process; later calls do nothing.
void startUserInterface();
// Registers every part's screens, afresh (tests that stood in for a screen put them back).
void registerAllScreens();

}  // namespace cb
