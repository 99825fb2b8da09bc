/*
 * Sends key events to the window that holds the keyboard and works the soft-key menu with them.
 * pressKey looks that window up afresh each time, since the key before may have opened or closed
 * one; typing and menu choice are built on it. The menu is found by its list's object name among
 * the top-level widgets, so no pointer to it is kept between calls.
 */
#include "support/keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "platform/window.h"

namespace cb::test {
namespace {

// The window the keyboard is in, as the window system would pick it: an open popup, else the
// modal window on top, else the active window, else the program's window.
QWidget* keyboardWindow() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // With no window marked active, a focused widget still tells which window it belongs to.
  if (QWidget* focus = QApplication::focusWidget()) return focus->window();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->objectName() == QLatin1String("Caddiebrain")) return top;
  return nullptr;
}

// Only a visible list counts as an open menu; null means that the menu is closed.
QListWidget* menuList() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* list = top->findChild<QListWidget*>(QStringLiteral("menuList")))
      if (list->isVisible()) return list;
  return nullptr;
}

}  // namespace

void pressKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Lets pending focus and window changes settle first, so that the lookup sees their result.
  QApplication::processEvents();
  QWidget* window = keyboardWindow();
  if (!window) {
    ADD_FAILURE() << "no window has the keyboard";
    return;
  }
  // windowHandle() is null until the native window exists; asking for winId() creates it.
  if (!window->windowHandle()) window->winId();  // a window the system knows
  QString text;
  // Qt's letter codes are the capitals: Key_A is 65, which becomes 'a' (97) without Shift and
  // stays 'A' with it. Keys outside printable ASCII, and those with Ctrl or Alt, get no text.
  if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde &&
      !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
    text = QChar(qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z && !(modifiers & Qt::ShiftModifier)
                     ? qtKey - Qt::Key_A + 'a'
                     : qtKey);
  // Through the window system's entry point: the shortcut override, the event filters, the
  // focused widget and its parents, as a real key press travels.
  QTest::sendKeyEvent(QTest::Press, window->windowHandle(), Qt::Key(qtKey), text, modifiers);
  QApplication::processEvents();
  // The press may have closed the window, so the release goes to whichever has the keyboard now,
  // or is dropped if none has.
  if (QWidget* again = keyboardWindow(); again && again->windowHandle())
    QTest::sendKeyEvent(QTest::Release, again->windowHandle(), Qt::Key(qtKey), text, modifiers);
  QApplication::processEvents();
}

// Letters need mapping because 'a' is 97 while Key_A is 65. Other characters pass their own code:
// '7' is 55, the same as Key_7.
void typeKeys(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= u'a' && c <= u'z')
      pressKey(Qt::Key_A + (c - u'a'));
    else if (c >= u'A' && c <= u'Z')
      pressKey(Qt::Key_A + (c - u'A'), Qt::ShiftModifier);
    else
      pressKey(int(c));
  }
}

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
  return QTest::qWaitFor([&] { return done(); }, milliseconds);
}

QWidget* keyboardWidget() { return QApplication::focusWidget(); }

Window* keyboardDialog(int* control) { return keyboardFocus(control); }

std::string describeFocus() {
  QWidget* f = QApplication::focusWidget();
  if (!f) return "the focus is nowhere";
  std::string s = std::string("the focus is on a ") + f->metaObject()->className();
  if (!f->objectName().isEmpty()) s += " named " + f->objectName().toStdString();
  int id = 0;
  if (keyboardFocus(&id)) s += ", control " + std::to_string(id);
  return s;
}

bool menuOpen() { return menuList() != nullptr; }

// Empty both when the menu is closed and when no row is current.
std::u16string currentMenuRow() {
  QListWidget* list = menuList();
  if (!list || !list->currentItem()) return {};
  const QString t = list->currentItem()->text();
  return std::u16string(reinterpret_cast<const char16_t*>(t.utf16()), size_t(t.size()));
}

// "Sub/Item" takes two rounds: "Sub" is chosen with "Item" left over, then "Item" with nothing
// left, which ends the loop. An empty path only opens the menu and returns true.
bool chooseMenu(std::u16string_view path) {
  if (!menuOpen()) rightSoftKey();
  while (!path.empty()) {
    const size_t slash = path.find(u'/');
    const std::u16string_view part = path.substr(0, slash);
    path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
    // Looked up again for each level, since choosing a submenu row can change which list is shown.
    QListWidget* list = menuList();
    if (!list) return false;
    const QString want =
        QString(reinterpret_cast<const QChar*>(part.data()), qsizetype(part.size()));
    // Disabled rows are passed over; if several enabled rows share the text, the last one wins.
    int target = -1;
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->text() == want && (list->item(row)->flags() & Qt::ItemIsEnabled))
        target = row;
    if (target < 0) return false;
    // Walk there with the arrows, as a golfer would, then choose.
    for (int guard = 0; list->currentRow() != target && guard < 2 * list->count(); ++guard)
      pressKey(list->currentRow() < target ? Qt::Key_Down : Qt::Key_Up);
    // The walk stops after twice as many presses as rows, 10 for a list of 5, so a row the arrows
    // cannot reach gives false and not an endless loop.
    if (list->currentRow() != target) return false;
    actionKey();
  }
  QApplication::processEvents();
  return true;
}

}  // namespace cb::test
