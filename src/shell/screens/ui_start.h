// What the screens need before the first one opens: the bars and menus, the program's images,
// the keypad, the message boxes, the listener of round changes and every part's screens.
#pragma once

namespace cb {

// Once per process; later calls do nothing.
void startUserInterface();
// Registers every part's screens, afresh (tests that stood in for a screen put them back).
void registerAllScreens();

}  // namespace cb
