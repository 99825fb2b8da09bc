// Keys as a golfer presses them: each one goes to the application the way the window system
// delivers it (to the window that has the keyboard, then to its focused widget, through every
// event filter, shortcut override first), never to a screen's procedure. After each key the
// events it caused are processed, so a test reads the screen as the golfer would see it.
#pragma once

#include <Qt>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace cb {
struct Window;
}

namespace cb::test {

// One key, pressed and released.
void pressKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character of text as its key (digits, letters, space).
void typeKeys(std::u16string_view text);
inline void leftSoftKey() { pressKey(Qt::Key_F1); }
inline void rightSoftKey() { pressKey(Qt::Key_F2); }
inline void actionKey() { pressKey(Qt::Key_Return); }
inline void backKey() { pressKey(Qt::Key_Escape); }
inline void rotateKey() { pressKey(Qt::Key_R, Qt::ControlModifier); }

// The widget that has the keyboard now (the application's focus widget), or null.
QWidget* keyboardWidget();
// Where the keyboard is, as the layer names it: the dialog and its control (0 for the dialog
// itself); null when the keyboard is in no dialog (a message box, the menu, nowhere).
Window* keyboardDialog(int* control = nullptr);
// A line for a failed assertion: the focused widget's class and object name.
std::string describeFocus();

// The soft-key menu, when it is open: the texts of its rows as shown (the level shown now).
bool menuOpen();
std::u16string currentMenuRow();
// Opens the menu with the right soft key and walks to the row whose text is text (at any level
// shown now; a submenu row's text opens it first when given as "Sub/Item"), then chooses it
// with the Action key. False when no such row can be chosen.
bool chooseMenu(std::u16string_view path);

// Handles events until done() holds or milliseconds have passed: for what the program finishes
// on its own (a transfer, a timer). False when the time ran out first.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 5000);

}  // namespace cb::test
