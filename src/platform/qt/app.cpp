// The application, the main window, the screen and its rotation, keys, timers and the rest of
// what is not a control.
#include <dlfcn.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/help.h"
#include "platform/qt/internal.h"
#include "platform/qt/popups.h"

namespace cb {
namespace {

int gScreenW = 240;
int gScreenH = 320;
int gBeeps = 0;
bool gClosing = false;
// fontconfig's configuration and font list (a fifth of a start, expat parsing its files) are
// read on another core while the application starts (primeFonts, which the program calls and
// the tests do not), and joined before the first window: Qt asks fontconfig first for that
// window's fonts, and would read them on this thread. fontconfig comes with Qt's font database;
// where Qt was built without it there is nothing to read ahead. A start that makes no window
// joins it at exit.
struct FontPriming {
  std::thread thread;
  void start() {
    if (thread.joinable()) return;
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
      thread = std::thread([init] { init(); });
  }
  void join() {
    if (thread.joinable()) thread.join();
  }
  ~FontPriming() { join(); }
};
FontPriming gFontPriming;
Window* gMain = nullptr;
Window* gMainView = nullptr;
// Keyed by descriptor; erasing an entry deletes the notifier and ends the watch.
std::map<int, std::unique_ptr<QSocketNotifier>> gWatches;

// The desktop's window: it holds the handheld screen, scaled to fill it while keeping its
// proportions and centred, so a maximised window or a phone's screen shows the whole screen
// as large as it fits, drawn at that size rather than stretched.
class DesktopWindow : public QWidget {
 public:
  DesktopWindow() {
    setWindowTitle(QStringLiteral("Caddiebrain"));
    setObjectName(QStringLiteral("Caddiebrain"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    setPalette(pal);
    setMinimumSize(120, 120);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The window system's close goes through the main window procedure, as WM_CLOSE.
    e->ignore();
    if (gMain) sendMessage(gMain, WM_CLOSE);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    fitScreen();
  }
};

// Whether the widget takes typed letters itself (an edit, a date picker); a field that only
// forwards them to its dialog says so through its own key handling.
bool takesLetters(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return !e->isReadOnly();
  if (auto* e = qobject_cast<QTextEdit*>(w)) return !e->isReadOnly();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->isEditable();
  return qobject_cast<QAbstractSpinBox*>(w) != nullptr;
}

// A letter typed while the keyboard is on a control that takes no letters (a list, a button,
// the screen itself) is the top dialog's shortcut, as it is from a field: the dialog hears it
// as WM_CHAR, and keeps it when it answers.
bool letterForDialog(QObject* obj, QKeyEvent* ke) {
  const QString text = ke->text();
  if (text.size() != 1 || !text[0].isLetter() || text[0].unicode() >= 128) return false;
  if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (menuPanel() || helpViewOpen()) return false;
  // Once per key: where the key is delivered first, not again as it travels up the parents.
  QWidget* focus = QApplication::focusWidget();
  if (focus ? obj != focus : obj != gMain->widget->window()) return false;
  if (focus && takesLetters(focus)) return false;
  Window* top = topDialog();
  if (!top || !top->widget) return false;
  if (focus && focus != top->widget && !top->widget->isAncestorOf(focus)) return false;
  return sendMessage(top, WM_CHAR, uintptr_t(text[0].unicode()), 0) != 0;
}

// Keys the layer handles for whatever dialog is on top: the soft keys, Back, Action, rotation.
class KeyFilter : public QObject {
 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(obj);
    if (!widget || !gMain || !gMain->widget || widget->window() != gMain->widget->window())
      return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    int key = 0;
    if (ke->key() == Qt::Key_R && (ke->modifiers() & Qt::ControlModifier))
      key = VK_ROTATE;
    else if (ke->key() == Qt::Key_F1)
      key = VK_F1;
    else if (ke->key() == Qt::Key_F2)
      key = VK_F2;
    else if (ke->key() == Qt::Key_Escape)
      key = VK_TBACK;
    else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
      key = VK_RETURN;
    else if (ke->key() == Qt::Key_Help ||
             (ke->key() == Qt::Key_H && (ke->modifiers() & Qt::ControlModifier)))
      key = 0x2F;  // help
    if (key == 0) return e->type() == QEvent::KeyPress && letterForDialog(obj, ke);
    // An open menu or the help view takes the keys itself (their own filters); rotation is
    // still the window's.
    if (key != VK_ROTATE && (menuPanel() || helpViewOpen())) return false;
    if (key == VK_RETURN && widget->inherits("QPlainTextEdit")) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // we take it as a key press
      return true;
    }
    Window* top = topDialog();
    if (key == VK_ROTATE) {
      rotateScreen();
      return true;
    }
    if (key == 0x2F) {
      sendMessage(top ? top : gMain, WM_HELP);
      return true;
    }
    return top && handleLayerKey(top, key);
  }
};

KeyFilter* gKeyFilter = nullptr;
int gBaseScale = 0;  // the scale a new window opens at
double gScale = 0;   // the scale now: the window's size over the handheld screen's
// On a window markedly longer than the screen's shape (a phone's 1:2 screen), the screen fills
// it: its long side is stretched, its client area only (the bar keeps its height), while
// fonts and the short side keep gScale.
double gScaleX = 0;
double gScaleY = 0;

}  // namespace

int baseScale() {
  if (gBaseScale == 0) {
    const char* env = std::getenv("CADDIEBRAIN_SCALE");
    int v = env ? std::atoi(env) : 0;
    gBaseScale = v >= 1 && v <= 4 ? v : (hasDisplay() ? 2 : 1);
  }
  return gBaseScale;
}

double scale() {
  if (gScale <= 0) gScale = baseScale();
  return gScale;
}

double scaleX() { return gScaleX > 0 ? gScaleX : scale(); }
double scaleY() { return gScaleY > 0 ? gScaleY : scale(); }

QSize screenPixels() {
  const int h = px(kSoftKeyBarHeight) + int(std::lround(clientHeight() * scaleY()));
  return QSize(int(std::lround(gScreenW * scaleX())), gScaleY > 0 ? h : px(gScreenH));
}

int clientPixels() { return gScaleY > 0 ? pxY(clientHeight()) : px(clientHeight()); }

int tapSize() { return phoneShaped() ? px(kTapSize) : 0; }

bool phoneShaped() {
  return (gScaleX > 0 && gScaleX > gScale * 1.001) || (gScaleY > 0 && gScaleY > gScale * 1.001);
}

QFont baseFont(uint32_t style) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setHintingPreference(QFont::PreferNoHinting);  // the same shapes at every scale
  f.setPixelSize(px((style & kSmall) ? 10 : 11));
  f.setStyleStrategy(QFont::PreferAntialias);
  if (style & kBold) f.setWeight(QFont::Bold);
  return f;
}

QFont boldFont() { return baseFont(kBold); }

int initWindowing(int& argc, char** argv) {
  if (qApp) return 1;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!platform || !*platform) && (!display || !*display) && (!wayland || !*wayland))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  new QApplication(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Caddiebrain"));
  QApplication::setFont(baseFont());
  QApplication::setStyle(QStringLiteral("Fusion"));
  gKeyFilter = new KeyFilter;
  qApp->installEventFilter(gKeyFilter);
  watchLongPresses();
  return 1;
}

void primeFonts() { gFontPriming.start(); }

bool startWritesEnvironment() {
  return std::getenv("DESKTOP_STARTUP_ID") != nullptr ||
         std::getenv("XDG_ACTIVATION_TOKEN") != nullptr;
}

bool windowingStarted() { return qApp != nullptr; }

bool hasDisplay() {
  if (!qApp) return false;
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

QEventLoop* gMainLoop = nullptr;

int runMessageLoop() {
  if (!qApp || !gMain) return 1;
  // A loop of our own rather than the application's: ending it leaves no quit flag behind that
  // would end the next loop at once.
  QEventLoop loop;
  gMainLoop = &loop;
  // destroyMainWindow ends this loop through gMainLoop, with status 0.
  int status = loop.exec();
  gMainLoop = nullptr;
  return status;
}

void processEvents() {
  if (qApp) QApplication::processEvents();
}

// Creates the window if there is none, which needs initWindowing to have run.
QWidget* mainFrame() { return mainWindow()->widget; }

namespace {

QWidget* desktopWindow() { return gMain && gMain->widget ? gMain->widget->window() : nullptr; }

// Everything drawn in handheld pixels is laid out again at the scale s (sx, sy across and
// down the client area): every dialog's controls, fonts and bar, the application's font (lists,
// popups, the help).
void applyScale(double s, double sx, double sy) {
  if (s == gScale && sx == scaleX() && sy == scaleY()) return;
  gScale = s;
  gScaleX = sx;
  gScaleY = sy;
  QApplication::setFont(baseFont());
  if (gMain && gMain->widget) gMain->widget->setFont(baseFont());
  for (Window* d : openDialogs()) rescaleDialog(d);
}

}  // namespace

// The handheld screen as large as the window holds it whole, centred in it. A window markedly
// longer than the screen's shape along the screen's long side, as a phone's is (720 x 1440
// against 240 x 320), is filled instead: the client area stretches that way, so rows and gaps
// grow and controls can be made large enough to tap (tapSize), while the text keeps the size
// of the short side. A desktop's window of the screen's own shape is scaled as before.
void fitScreen() {
  QWidget* outer = desktopWindow();
  if (!outer || !gMain || !gMain->widget) return;
  const double W = outer->width(), H = outer->height();
  const double s = std::max(0.25, std::min(W / gScreenW, H / gScreenH));
  constexpr double kMarkedly = 1.15;  // 4:3 against 16:9 is 1.33, against 2:1 is 1.5
  double sx = s, sy = s;
  if (gScreenH > gScreenW && H / W > kMarkedly * gScreenH / gScreenW) {
    const int bar = int(std::lround(kSoftKeyBarHeight * s));
    sy = (H - bar) / (gScreenH - kSoftKeyBarHeight);
  } else if (gScreenW > gScreenH && W / H > kMarkedly * gScreenW / gScreenH) {
    sx = W / gScreenW;
  }
  applyScale(s, sx, sy);
  QWidget* screen = gMain->widget;
  const QSize size = screenPixels();
  screen->setGeometry(QRect(
      QPoint((outer->width() - size.width()) / 2, (outer->height() - size.height()) / 2), size));
}

static void sizeMainFrame() {
  QWidget* outer = desktopWindow();
  if (!outer) return;
  // A window the golfer has not resized keeps the screen's own shape (turned on rotation);
  // one made larger (maximised, a phone's screen) keeps its size and the screen fits in it.
  const QSize screen = gMain->widget->size();
  const bool own = (outer->size() == screen && !phoneShaped()) || !outer->isVisible();
  const double s = own ? baseScale() : scale();
  if (own) {
    const QSize want(int(std::lround(gScreenW * s)), int(std::lround(gScreenH * s)));
    outer->resize(want);
  }
  fitScreen();
}

Window* createMainWindow(DialogProc proc) {
  if (!qApp) return nullptr;
  if (gMain) {
    gMain->proc = proc;
    return gMain;
  }
  gFontPriming.join();
  gClosing = false;
  gScale = baseScale();
  gScaleX = gScaleY = 0;
  QApplication::setFont(baseFont());
  gMain = new Window;
  gMain->kind = Window::Kind::main;
  gMain->proc = proc;
  auto* outer = new DesktopWindow;
  gMain->widget = new QWidget(outer);
  gMain->widget->setObjectName(QStringLiteral("screen"));
  gMain->widget->setAutoFillBackground(true);
  gMain->widget->resize(px(gScreenW), px(gScreenH));
  outer->resize(px(gScreenW), px(gScreenH));
  fitScreen();
  outer->show();
  return gMain;
}

Window* mainWindowIfAny() { return gMain; }

Window* mainWindow() { return gMain ? gMain : createMainWindow(nullptr); }

void destroyMainWindow() {
  if (!gMain || gClosing) return;
  gClosing = true;
  destroyAllDialogs();
  gMainView = nullptr;
  Window* m = gMain;
  if (m->proc) m->proc(m, WM_DESTROY, 0, 0);
  stopTimers(m);
  if (m->widget) {
    QWidget* outer = m->widget->window();
    outer->hide();
    outer->deleteLater();
  }
  m->alive = false;
  gMain = nullptr;
  delete m;
  if (gMainLoop) gMainLoop->exit(0);
}

bool closingDown() { return gClosing; }

Window* mainView() { return gMainView && isLiveWindow(gMainView) ? gMainView : nullptr; }
void setMainView(Window* view) { gMainView = view; }

void bringToFront() {
  if (!gMain || !gMain->widget) return;
  QWidget* f = gMain->widget->window();
  f->show();
  f->setWindowState((f->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  f->raise();
  f->activateWindow();
}

int screenWidth() { return gScreenW; }
int screenHeight() { return gScreenH; }
int clientHeight() { return gScreenH - kSoftKeyBarHeight; }

void setScreenSize(int w, int h) {
  gScreenW = w;
  gScreenH = h;
  sizeMainFrame();
  for (Window* d : openDialogs()) {
    fitToWindow(d);
    layoutSoftKeys(d);
  }
}

void rotateScreen() {
  setScreenSize(gScreenH, gScreenW);
  // Every dialog moves to its other layout first; then it hears of the change, to redraw or to
  // set its fonts again.
  for (Window* d : openDialogs()) relayout(d);
  // A handler may close other dialogs, hence the live test before each message.
  for (Window* d : openDialogs())
    if (isLiveWindow(d)) sendMessage(d, WM_SETTINGCHANGE, kRotationCode, 0);
  if (gMain && gMain->proc) gMain->proc(gMain, WM_SETTINGCHANGE, kRotationCode, 0);
}

void lowerInputPanel() {}  // there is no on-screen keyboard on the desktop
void raiseInputPanel() {}

void setTimer(Window* w, int id, int milliseconds) {
  if (!isLiveWindow(w) || !w->widget) return;
  // A reference into the map, so a new timer is stored under id at once. Setting the same id again
  // restarts the existing timer with the new interval and adds no second connection.
  QTimer*& t = w->timers[id];
  if (!t) {
    t = new QTimer(w->widget);
    QObject::connect(t, &QTimer::timeout, w->widget, [w, id] {
      if (isLiveWindow(w)) sendMessage(w, WM_TIMER, uintptr_t(id), 0);
    });
  }
  t->start(milliseconds);
}

void killTimer(Window* w, int id) {
  if (!isLiveWindow(w)) return;
  auto it = w->timers.find(id);
  // Stopped but kept, so setTimer can start it again.
  if (it != w->timers.end() && it->second) it->second->stop();
}

int timerInterval(Window* w, int id) {
  if (!isLiveWindow(w)) return 0;
  auto it = w->timers.find(id);
  return it != w->timers.end() && it->second && it->second->isActive() ? it->second->interval() : 0;
}

void stopTimers(Window* w) {
  for (auto& [id, t] : w->timers)
    if (t) t->stop();
}

void beep() {
  ++gBeeps;
  if (hasDisplay()) QApplication::beep();
}

int beepCount() { return gBeeps; }

int saveScreenshot(const std::string& path) {
  if (!gMain || !gMain->widget) return 0;
  // Lets pending layout and paint events run, so the picture shows the current state.
  processEvents();
  QPixmap shot = gMain->widget->grab();
  return shot.save(QString::fromStdString(path), "PNG") ? 1 : 0;
}

void watchFd(int fd, std::function<void()> fn) {
  if (!qApp) return;
  auto n = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(n.get(), &QSocketNotifier::activated, [fn = std::move(fn)] { fn(); });
  gWatches[fd] = std::move(n);
}

void unwatchFd(int fd) { gWatches.erase(fd); }

}  // namespace cb
