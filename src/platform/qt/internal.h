// What the Qt side of the window layer shares between its files.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class QEventLoop;
class QScrollArea;
class QTimer;
class QPushButton;

namespace cb {

struct Control {
  int id = 0;
  Ctl kind = Ctl::text;
  uint32_t style = 0;
  QPointer<QWidget> widget;
  intptr_t data = 0;                // painted and push buttons
  bool checked = false;             // push and toggle buttons
  bool userHidden = false;          // hidden by the dialog, not by the layout
  int limit = 0;                    // edits
  bool keypad = false;              // edits that translate keypad letters
  std::string image;                // pictures
  std::string className;            // painted controls
  std::vector<std::string> images;  // list views
  bool layoutHidden = false;        // hidden by the layout shown (the other one shows it)
  int fontHeight = 0;               // a font height of its own, template pixels; 0: the style's
  bool fontBold = false;            // ... and whether that font is bold
  std::vector<int> columnWidths;    // list views: column widths set, template pixels
};

struct MenuNode {
  int command = 0;
  std::u16string text;
  bool enabled = true;
  std::vector<MenuNode> children;  // a submenu when not empty
  bool isSubmenu = false;
};

struct SoftKeyState {
  int command = 0;
  std::u16string text;
  int menu = 0;
  bool enabled = true;
  QPushButton* button = nullptr;
};

struct Window {
  enum class Kind { main, view, modal } kind = Kind::view;
  DialogProc proc = nullptr;
  const ScreenDef* screen = nullptr;  // null for dialogs made without a definition
  TemplateSet set{};
  const DialogTemplate* tmpl = nullptr;
  QPointer<QWidget> widget;  // the whole screen: client area and bar
  QPointer<QWidget> client;  // where the controls live
  QPointer<QWidget> bar;
  Window* parent = nullptr;
  intptr_t param = 0;
  std::shared_ptr<void> state;
  const std::type_info* stateType = nullptr;
  bool alive = true;
  bool backOverride = false;
  std::string helpTopic;
  std::map<int, Control> controls;
  std::vector<int> order;  // template order, for tab order and advanceWhenFull
  std::map<int, QTimer*> timers;
  SoftKeyState keys[2];
  std::vector<MenuNode> menu;
  QEventLoop* loop = nullptr;
  bool ended = false;
  // The scales of its client area (0: the window's). On a phone a layout too dense to tap
  // is made taller than the window and scrolls in scroller.
  double sx = 0, sy = 0;
  QPointer<QScrollArea> scroller;
  intptr_t result = 0;
};

// Scale from handheld pixels to desktop pixels: the window's size over the handheld screen's,
// any real number; a new window opens at baseScale().
double scale();
int baseScale();
inline int px(int v) { return int(std::lround(v * scale())); }
inline int unpx(int v) { return int(std::lround(v / scale())); }
// Across and down a dialog's client area: the same as px() but on a window of a phone's shape,
// which the screen fills by stretching its long side (fitScreen).
double scaleX();
double scaleY();
inline int pxX(int v) { return int(std::lround(v * scaleX())); }
inline int pxY(int v) { return int(std::lround(v * scaleY())); }
inline int unpxX(int v) { return int(std::lround(v / scaleX())); }
inline int unpxY(int v) { return int(std::lround(v / scaleY())); }
// The screen widget's size and its client area's height (above the bar), in window pixels.
QSize screenPixels();
int clientPixels();
// Whether the screen is stretched to a phone's window; there every control a golfer taps is
// made at least tapSize() window pixels each way where the layout has room (0 elsewhere, so
// a desktop's window shows the layouts exactly as drawn).
bool phoneShaped();
int tapSize();
// 7 mm on a phone whose short side (about 68 mm) is the handheld's 240 pixels: 24.7.
constexpr int kTapSize = 25;
// Fits the handheld screen to the desktop window (scale and centre) after it changed size.
void fitScreen();
// Lays a dialog out again at the scale now: geometry, fonts, columns, bar.
void rescaleDialog(Window* w);
// A control's font as its style and the dialog chose it, at the scale now.
void applyControlFont(Control& c);
QFont baseFont(uint32_t style = 0);
QFont boldFont();

inline QString toQ(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}
inline std::u16string fromQ(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}
inline QColor toColor(Color c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Layer internals used across files.
QWidget* mainFrame();
Window* mainWindowIfAny();
Control* findControl(Window* w, int id);
QWidget* createControlWidget(Window* w, const ControlTemplate& t, Control& c);
void placeControl(Window* w, Control& c, const ControlTemplate& t);
// On a phone, grows the controls a golfer taps to tapSize() where the layout has room; the
// height of the shortest one still short of it (0: none).
int fitTaps(Window* w);
// Places a dialog's client area and controls at the scale now (the controls' templates
// placed already): on a phone, made large enough to tap, and taller than the window, scrolled,
// when the layout cannot be.
void fitToWindow(Window* w);
void buildSoftKeys(Window* w, const BarDef* bar);
void layoutSoftKeys(Window* w);
bool handleLayerKey(Window* w, int key);  // F1, F2, Back, Return; true when used
QPixmap renderImage(const char* name, int w, int h);
void sendNotify(Window* w, int id, int code, int row);
void destroyAllDialogs();
bool isLiveWindow(const Window* w);
// Characters typed into keypad fields: translated, or forwarded to the dialog.
bool keypadCharacter(Window* w, Control& c, QWidget* target, int ch, bool forwardLetters);
int keypadDigitOf(int ch);
// Stops pending deletions and timers of a window.
void stopTimers(Window* w);
// A press held on a screen opens its soft-key menu (long_press.cpp); installed at start.
void watchLongPresses();
// The soft-key bar's look, for the layer's own bars (the help view's).
QWidget* newSoftKeyBar(QWidget* parent);
QPushButton* newSoftKeyButton(const QString& text, QWidget* bar);

}  // namespace cb
