// The window layer: screens are dialog procedures that receive messages and work on their
// controls by id. Templates, bars and menus are plain tables; Qt Widgets sit behind this header
// (src/platform/qt/) and no screen ever includes a Qt header.
//
// Coordinates in templates and painters are pixels of the handheld screen (240 x 320 in
// portrait); the layer scales them for the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace cb {

// A dialog, a view or the main window.
struct Window;

using DialogProc = intptr_t (*)(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Messages.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_SETTINGCHANGE = 0x001A;
constexpr uint32_t WM_DRAWITEM = 0x002B;  // lParam: DrawItem*
constexpr uint32_t WM_NOTIFY = 0x004E;    // lParam: Notify*
constexpr uint32_t WM_HELP = 0x0053;
constexpr uint32_t WM_KEYDOWN = 0x0100;        // wParam: key code below
constexpr uint32_t WM_CHAR = 0x0102;           // wParam: the character
constexpr uint32_t WM_INITDIALOG = 0x0110;     // lParam: the dialog's parameter
constexpr uint32_t WM_COMMAND = 0x0111;        // wParam: makeCommand(id, code)
constexpr uint32_t WM_TIMER = 0x0113;          // wParam: timer id
constexpr uint32_t WM_INITMENUPOPUP = 0x0117;  // the dialog's menu is about to pop up
constexpr uint32_t WM_HOTKEY = 0x0312;         // wParam VK_TBACK: the Back key, when overridden
constexpr uint32_t WM_USER = 0x0400;  // the main window: a course imported by a second process

// Messages of our own, in two ranges so that no two ever share a number:
// - WM_PROGRAM + n: messages several screens understand (listed in kit/messages.h);
// - WM_PRIVATE + n: a screen's own messages to itself, which only its procedure sees.
constexpr uint32_t WM_PROGRAM = WM_USER + 0x100;
constexpr uint32_t WM_PRIVATE = WM_USER + 0x200;

constexpr uintptr_t kRotationCode = 0x3002;  // wParam of WM_SETTINGCHANGE on rotation

// Keys (WM_KEYDOWN, sendKey).
constexpr int VK_RETURN = 0x0D;
constexpr int VK_TBACK = 0x1B;  // Escape on the desktop
constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
constexpr int VK_F1 = 0x70, VK_F2 = 0x71;  // the soft keys
constexpr int VK_ACTION = 0x86;
constexpr int VK_ROTATE = 0x1000;  // Ctrl+R on the desktop

// Command notification codes (high half of WM_COMMAND's wParam).
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;  // spinner lists
constexpr int EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300;
constexpr uintptr_t makeCommand(int id, int code) {
  return (uintptr_t(uint16_t(code)) << 16) | uint16_t(id);
}
constexpr int commandId(uintptr_t wParam) { return int(wParam & 0xFFFF); }
constexpr int commandCode(uintptr_t wParam) { return int((wParam >> 16) & 0xFFFF); }

// WM_NOTIFY.
constexpr int NM_CLICK = -2, NM_DBLCLK = -3, LVN_ITEMCHANGED = -101, TCN_SELCHANGE = -551,
              DTN_DATETIMECHANGE = -759;
struct Notify {
  int id;
  int code;
  int row;  // list views: the row concerned, -1 for none
};

// Control kinds and styles.
enum class Ctl : uint8_t {
  text,         // static text
  utext,        // static text underlined in grey ("UText")
  edit,         // edit field
  field,        // underlined edit field that knows the phone keypad ("Field")
  button,       // push button; sends WM_COMMAND id
  check,        // check box
  pushButton,   // self-drawn toggle ("PushButton"): black when on
  ownerButton,  // painted by the dialog through WM_DRAWITEM
  spinner,      // single-choice list with item data
  listView,     // rows and columns
  dateTime,     // date-and-time picker
  progress,     // progress bar
  tabs,         // tab strip
  picture,      // a named image
  painted,      // a control of a registered painted class (className)
  frame,        // a filled band (text: none); style low 24 bits: colour
};

// Text alignment for text, buttons and edits.
constexpr uint32_t kLeft = 0x0, kCenter = 0x1, kRight = 0x2;
constexpr uint32_t kMultiLine = 0x4;
constexpr uint32_t kBitmap = 0x80;  // pushButton: the text names an image
constexpr uint32_t kReadOnly = 0x800;
constexpr uint32_t kDigits = 0x2000;     // edit: digits only
constexpr uint32_t kBold = 0x10000;      // shown in the shared bold font
constexpr uint32_t kToggle = 0x20000;    // ownerButton: checkItem sets its state
constexpr uint32_t kDateOnly = 0x40000;  // dateTime: no time part
constexpr uint32_t kTimeOnly = 0x80000;  // dateTime: no date part
constexpr uint32_t kSmall = 0x100000;    // a smaller font
constexpr uint32_t kHidden = 0x1000000;
constexpr uint32_t kDisabled = 0x2000000;
constexpr uint32_t kWhiteText = 0x4000000;  // text on a dark band
constexpr uint32_t kOverlaps = 0x8000000;   // may overlap others (layout check)

struct ControlTemplate {
  int id;
  Ctl kind;
  const char16_t* text;
  uint32_t style;
  int16_t x, y, w, h;
  const char* className = nullptr;  // Ctl::painted
};

struct DialogTemplate {
  int number;
  std::span<const ControlTemplate> controls;
};

// Portrait n (2xx), square n + 100, landscape n + 200 (4xx); any may be absent but portrait.
struct TemplateSet {
  const DialogTemplate* portrait;
  const DialogTemplate* square = nullptr;
  const DialogTemplate* landscape = nullptr;
};

// The template for a screen of w x h pixels.
const DialogTemplate* chooseTemplate(const TemplateSet& set, int w, int h);
const DialogTemplate* chooseTemplate(const TemplateSet& set);  // for the current screen

// Soft-key bars and menus, as tables: each screen's definition holds its own, and the program
// hands the whole set over whenever it changes (setBarTables); findBar and findMenu look them up.
struct MenuItem {
  int command;  // 0 with a submenu
  const char16_t* text;
  int submenu = 0;  // number of another menu
};
struct MenuDef {
  int number;
  const char16_t* title;
  std::span<const MenuItem> items;
};
struct SoftKey {
  int command;  // 0: no key
  const char16_t* text;
  int menu = 0;  // opens this menu instead of sending the command
};
struct BarDef {
  int number;
  SoftKey left;
  SoftKey right;
};
void setBarTables(std::span<const BarDef> bars, std::span<const MenuDef> menus);
const BarDef* findBar(int number);
const MenuDef* findMenu(int number);

// Landscape templates carry the portrait number plus 200.
constexpr int landscapeOf(int dialog) { return dialog + 200; }

// What is static about a screen: the layer sets up its bar, Back key and help topic before
// WM_INITDIALOG, so that its procedure only fills and acts. The registry, the gallery and the
// tests walk these.
enum class ScreenKind : uint8_t { modal, view };
struct ScreenSample;
// A command the screen answers (a soft key, a menu item, a button): WM_COMMAND with BN_CLICKED
// and this id. A row may answer a run of count commands; runAt is told which (0 for the first).
struct CommandRow {
  int command;
  void (*run)(Window* w) = nullptr;
  int count = 1;
  void (*runAt)(Window* w, int index) = nullptr;
};
struct ScreenDef {
  const char* name;  // snake_case, as the gallery names its pictures
  TemplateSet templates;
  // The messages the command table and the hooks below leave: opening (WM_INITDIALOG), controls'
  // notifications, painting, keys. May be null. The table and the hooks come first: a message
  // they answer never reaches it.
  DialogProc proc;
  std::span<const CommandRow> commands = {};
  void (*onTimer)(Window* w, int timer) = nullptr;  // WM_TIMER
  void (*onMenu)(Window* w) = nullptr;              // WM_INITMENUPOPUP: fit the menu to the moment
  void (*onRotate)(Window* w) = nullptr;            // after the layer has laid the screen out again
  int bar;                                          // soft-key bar number, 0 for none
  // The bars and menus the screen owns (constexpr tables in its file): the registry gathers
  // those of every registered screen, so findBar and findMenu know them by number.
  std::span<const BarDef> bars = {};
  std::span<const MenuDef> menus = {};
  const char* help;              // help topic
  bool backKeyOverride = false;  // the Back key reaches the screen instead of closing it
  ScreenKind kind = ScreenKind::modal;
  intptr_t sampleParam = 0;  // what the gallery and the screen tests open it with
  // What the parameter points to when the screen takes a request (kit/registry.h: a typed
  // openScreen, requestOf); null when it takes a number or nothing.
  const std::type_info* request = nullptr;
  const ScreenSample* sample = nullptr;  // how the gallery pictures it (kit/sample.h)
  int dialog() const { return templates.portrait ? templates.portrait->number : 0; }
};

// --- Application ---------------------------------------------------------------------------

// Starts the toolkit. Without a display (no DISPLAY and no WAYLAND_DISPLAY) the offscreen
// platform is used. Returns 1 when windows can be made.
int initWindowing(int& argc, char** argv);
// Reads the font configuration ahead on another thread while the toolkit starts; joined before
// the first window is made, or at exit. fontconfig reads the environment as it goes: the caller
// makes sure nothing writes the environment until then.
void primeFonts();
// True when the toolkit takes a launcher's startup notice out of the environment as it starts
// (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN): no other thread may read the environment then.
bool startWritesEnvironment();
bool windowingStarted();
// True when a person can see the windows (not offscreen, not headless).
bool hasDisplay();
// Runs until the main window is destroyed; returns the exit code.
int runMessageLoop();
// Handles pending events (tests, start-up timing).
void processEvents();

// The main window holds one view at a time; its procedure gets WM_COMMAND, WM_CLOSE, WM_USER,
// WM_HELP and WM_DESTROY. Created visible, titled "Caddiebrain".
Window* createMainWindow(DialogProc proc);
Window* mainWindow();  // created on first use when needed
void destroyMainWindow();
Window* mainView();
void setMainView(Window* view);
void bringToFront();
// True once the main window has been closed: modal loops have ended and no new screen opens.
bool closingDown();

// The handheld screen in pixels (240 x 320 by default); rotateScreen swaps them and sends
// WM_SETTINGCHANGE with kRotationCode to every open dialog, views first.
int screenWidth();
int screenHeight();
void setScreenSize(int w, int h);
void rotateScreen();
// The area a dialog has above its soft-key bar.
int clientHeight();
constexpr int kSoftKeyBarHeight = 26;

// --- Dialogs ---------------------------------------------------------------------------------

// A modeless dialog filling the main window; none when no template can be chosen. It is not the
// main view yet (the kit's switchToView makes it so).
Window* createView(const ScreenDef& screen, intptr_t param = 0);
// A modal dialog over owner (the top dialog when null): runs until endDialog, returns its
// result (0 when it could not open).
intptr_t runScreen(Window* owner, const ScreenDef& screen, intptr_t param = 0);
// The same, with the main view and its bar hidden and disabled while it runs.
intptr_t runScreenOverHoleView(const ScreenDef& screen, intptr_t param = 0);
// The screen a dialog was made from (null for the main window).
const ScreenDef* screenOf(Window* w);

// Lower-level forms for dialogs without a definition (the layer's own tests).
Window* createView(Window* parent, DialogProc proc, const TemplateSet& set, intptr_t param = 0);
intptr_t runDialog(Window* parent, DialogProc proc, intptr_t param, const TemplateSet& set);
void endDialog(Window* w, intptr_t result);
// True once a modal dialog has been ended (its loop is returning); work it runs should stop.
bool dialogEnded(Window* w);
void destroyWindow(Window* w);
// Moves every control to the template chooseTemplate picks now (entries are kept). The layer
// does it for every open dialog on rotation, before the dialog hears of it (WM_SETTINGCHANGE).
void relayout(Window* w);
// Full screen, the soft-key bar from its table, the Back key to the dialog when backKeyOverride.
void setUpScreen(Window* w, int bar, int backKeyOverride);
void setHelpTopic(Window* w, const char* topic);  // WM_HELP's default answer

intptr_t sendMessage(Window* w, uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
void postMessage(Window* w, uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
intptr_t sendCommand(Window* w, int id, int code = BN_CLICKED);
bool isWindow(Window* w);
Window* parentWindow(Window* w);
int templateNumber(Window* w);  // the template shown now

// A screen's own state, typed: made with the window (makeState) and freed with it, or lent by
// the opener for the dialog's life (lendState). stateOf gives null for none or another type.
template <typename T, typename... Args>
T& makeState(Window* w, Args&&... args);
template <typename T>
void lendState(Window* w, T* state);
template <typename T>
T* stateOf(Window* w);
// Every open dialog, the main view first and the topmost modal last.
std::vector<Window*> openDialogs();
Window* topDialog();

// Modal dialogs and message boxes ask this hook, when set, once they run (tests, gallery).
using DialogHook = std::function<void(Window* dialog)>;
void setDialogHook(DialogHook hook);

// --- Controls --------------------------------------------------------------------------------

bool hasItem(Window* w, int id);
void setItemText(Window* w, int id, std::u16string_view text);
std::u16string itemText(Window* w, int id);
void setItemInt(Window* w, int id, int value);
int itemInt(Window* w, int id, bool* ok = nullptr);
void checkItem(Window* w, int id, bool on);
bool isChecked(Window* w, int id);
void enableItem(Window* w, int id, bool on);
bool isItemEnabled(Window* w, int id);
void showItem(Window* w, int id);
void hideItem(Window* w, int id);
bool isItemVisible(Window* w, int id);
void focusItem(Window* w, int id);
int focusedItem(Window* w);  // 0 when none
// Where the keyboard is now (the application's focus): the dialog and its control (0 when the
// dialog itself has it); null when it is in no dialog (a message box, the menu, nowhere).
Window* keyboardFocus(int* control = nullptr);
void limitText(Window* w, int id, int chars);
int textLimit(Window* w, int id);
void selectAllText(Window* w, int id);
void setItemBold(Window* w, int id, bool bold);
// The height of the shared fonts in template pixels; a control can have a font of its own height.
int fontHeight(bool bold);
void setItemFontHeight(Window* w, int id, int height, bool bold);
void redrawItem(Window* w, int id);
intptr_t itemData(Window* w, int id);  // the 4 bytes of a painted or push button
void setItemData(Window* w, int id, intptr_t data);
void setPicture(Window* w, int id, const char* image);
struct Rect {
  int x, y, w, h;
};
Rect itemRect(Window* w, int id);  // in template pixels, relative to the dialog
// When the field is full, focus the next field in tab order (selecting its text).
void advanceWhenFull(Window* w, int id, bool selectAll);
// Number fields understand the phone keypad (characters through keypadDigit).
void numberFields(Window* w);
// The keypad translation that Field and number fields use; active when a keypad table exists.
void setKeypadTranslator(int (*translate)(int ch), bool active);

// Spinner lists.
int listAdd(Window* w, int id, std::u16string_view text, intptr_t data = 0);
void listClear(Window* w, int id);
int listCount(Window* w, int id);
void listSelect(Window* w, int id, int index);
int listSelected(Window* w, int id);  // -1 when none
std::u16string listText(Window* w, int id, int index);
void listSetData(Window* w, int id, int index, intptr_t data);
intptr_t listData(Window* w, int id, int index);

// List views (full-row selection; double tap sends NM_DBLCLK).
void lvAddColumn(Window* w, int id, std::u16string_view title, int width, uint32_t align = kLeft);
int lvColumnCount(Window* w, int id);
int lvColumnWidth(Window* w, int id, int column);
void lvSetColumnWidth(Window* w, int id, int column, int width);
// Makes the last column fill the list less the others and a scroll bar.
void lvFitLastColumn(Window* w, int id);
void lvSetImages(Window* w, int id, std::vector<std::string> images);
int lvAddRow(Window* w, int id, const std::vector<std::u16string>& cells, intptr_t data = 0,
             int image = -1);
void lvDeleteRow(Window* w, int id, int row);
void lvClear(Window* w, int id);
int lvRowCount(Window* w, int id);
void lvSetCell(Window* w, int id, int row, int column, std::u16string_view text);
std::u16string lvCell(Window* w, int id, int row, int column);
intptr_t lvRowData(Window* w, int id, int row);
int lvSelected(Window* w, int id);          // -1 when none
void lvSelect(Window* w, int id, int row);  // selects, focuses and shows the row
// Reorders the rows: compare(a, b) < 0 puts the row with data a first.
void lvSort(Window* w, int id, const std::function<int(intptr_t a, intptr_t b)>& compare);
int scrollBarWidth();
int textWidth(Window* w, int id, std::u16string_view text);  // in the control's font
// Whether the control's text is shown whole, with a little room to spare for fonts that render
// a shade wider (labels, check boxes and buttons; true for other kinds).
bool textFits(Window* w, int id);

// Date-and-time pickers: seconds since 1900-01-01 local time.
void setDateTime(Window* w, int id, uint32_t seconds);
uint32_t dateTime(Window* w, int id);

// Progress bars and tabs.
void setProgressRange(Window* w, int id, int low, int high);
void setProgress(Window* w, int id, int value);
int progress(Window* w, int id);
int tabAdd(Window* w, int id, std::u16string_view text);
void tabSelect(Window* w, int id, int index);
int tabSelected(Window* w, int id);

// --- Painting --------------------------------------------------------------------------------

using Color = uint32_t;  // 0xRRGGBB
struct Point {
  int x, y;
};
class Painter {
 public:
  virtual ~Painter() = default;
  virtual Rect bounds() const = 0;
  virtual void fillRect(Rect r, Color c) = 0;
  virtual void frameRect(Rect r, Color c) = 0;  // 1-pixel outline inside r
  virtual void line(Point a, Point b, Color c, int width = 1) = 0;
  virtual void ellipse(Rect r, Color fill, Color outline) = 0;
  virtual void polygon(std::span<const Point> points, Color fill) = 0;
  virtual void text(Rect r, std::u16string_view text, Color c, uint32_t align = kLeft,
                    bool bold = false, int size = 0) = 0;  // size 0: the control's font
  virtual int textWidth(std::u16string_view text, bool bold = false, int size = 0) = 0;
  virtual void image(Rect r, const char* name) = 0;
  virtual void invertOutline(Rect r) = 0;
  virtual void focusRect(Rect r) = 0;
  virtual bool colourDisplay() const = 0;
};

// Whether painters say the display has colour (true unless set otherwise): screens paint their
// monochrome variants when it has none.
void setColourDisplay(bool colour);

// Named images (pictures, bitmaps of push buttons, list icons) are painted by functions.
using ImagePainter = void (*)(Painter& p, Rect r);
void registerImage(const char* name, ImagePainter paint);
bool imageExists(const char* name);

// Painted controls: the class's function paints the whole control.
using ControlPainter = void (*)(Window* dialog, int id, Painter& p);
void registerPaintedClass(const char* className, ControlPainter paint);

struct DrawItem {
  int id;
  Painter* painter;
  Rect rect;
  bool selected;  // pressed
  bool checked;   // a toggle in its on state
  bool focused;
  bool focusOnly;  // only the focus changed
  std::u16string text;
  uint32_t style;
};
// The owner-drawn button painters.
void paintTextButton(const DrawItem& item, bool highlight);
void paintIconButton(const DrawItem& item, const char* icon, int size);

// --- Soft keys and menus ---------------------------------------------------------------------

struct MenuEntry {
  int command;
  std::u16string text;
  bool enabled;
  int depth;  // 0 for the top menu, 1 inside a submenu
  bool submenu;
};
std::vector<MenuEntry> menuEntries(Window* w);  // the popup menu as it is now
void enableMenuItem(Window* w, int command, bool on);
void removeMenuItem(Window* w, int command);
// Inserts before the item beforeCommand (0: at the end of the top menu).
void insertMenuItem(Window* w, int beforeCommand, int command, std::u16string_view text);
void setMenuItemText(Window* w, int command, std::u16string_view text);
bool menuHasItem(Window* w, int command);
std::u16string softKeyText(Window* w, int side);  // 0 left, 1 right
void setSoftKeyText(Window* w, int side, std::u16string_view text);
void enableSoftKey(Window* w, int side, bool on);
// Presses the right soft key: pops up the menu (or sends the key's command).
void pressMenuKey(Window* w);
// Tests and the gallery choose from a popup menu through this hook; 0 dismisses it.
using MenuHook = std::function<int(Window* w, const std::vector<MenuEntry>& entries)>;
void setMenuHook(MenuHook hook);

// --- Input -----------------------------------------------------------------------------------

// Types text into a control as keystrokes (so keypad translation and forwarding apply).
void typeText(Window* w, int id, std::u16string_view text);
// Presses a key (VK_*) on the dialog's focused control, as the keyboard would.
void sendKey(Window* w, int key);
void lowerInputPanel();
void raiseInputPanel();

// --- Timers, sounds, message boxes -----------------------------------------------------------

void setTimer(Window* w, int id, int milliseconds);
void killTimer(Window* w, int id);
int timerInterval(Window* w, int id);  // 0 when not running

void beep();
int beepCount();  // how many beeps so far (tests)

constexpr uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4;
constexpr uint32_t MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
                   MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;
// The button a message box takes when nobody can answer it.
constexpr int messageBoxDefault(uint32_t flags) {
  const uint32_t buttons = flags & 0xF;
  const int which = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  if (buttons == MB_OKCANCEL) return which == 0 ? IDOK : IDCANCEL;
  if (buttons == MB_YESNO) return which == 0 ? IDYES : IDNO;
  if (buttons == MB_YESNOCANCEL) return which == 0 ? IDYES : which == 1 ? IDNO : IDCANCEL;
  return IDOK;
}
// Shows a message box in the window (or on standard error without a display).
int showMessageBox(Window* owner, std::u16string_view text, std::u16string_view title,
                   uint32_t flags);

// Writes the main window as it looks now, modal dialogs included, to a PNG file.
int saveScreenshot(const std::string& path);

// Calls fn whenever fd is readable, on the user-interface thread.
void watchFd(int fd, std::function<void()> fn);
void unwatchFd(int fd);

// --- Typed state, the type-erased part ------------------------------------------------------

void setStateAny(Window* w, std::shared_ptr<void> state, const std::type_info& type);
void* stateAny(Window* w, const std::type_info& type);

template <typename T, typename... Args>
T& makeState(Window* w, Args&&... args) {
  auto state = std::make_shared<T>(std::forward<Args>(args)...);
  T& ref = *state;
  setStateAny(w, std::move(state), typeid(T));
  return ref;
}
template <typename T>
void lendState(Window* w, T* state) {
  setStateAny(w, std::shared_ptr<void>(state, [](void*) {}), typeid(T));
}
template <typename T>
T* stateOf(Window* w) {
  return static_cast<T*>(stateAny(w, typeid(T)));
}

}  // namespace cb
