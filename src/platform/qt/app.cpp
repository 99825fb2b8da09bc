// The application, the main window, the screen and its rotation, keys, timers and the rest of
// what is not a control.
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "platform/help.h"
#include "platform/qt/internal.h"
#include "platform/qt/popups.h"

namespace cb {
namespace {

// Unscaled pixels; px() is applied when widgets are sized. rotateScreen swaps the two values.
int gScreenW = 240;
int gScreenH = 320;
int gBeeps = 0;
// Set at the start of destroyMainWindow and cleared only when createMainWindow builds a new
// window, so it stays true after the window has gone.
bool gClosing = false;
Window* gMain = nullptr;
Window* gMainView = nullptr;
// Keyed by descriptor; erasing an entry deletes the notifier and ends the watch.
std::map<int, std::unique_ptr<QSocketNotifier>> gWatches;

class MainFrame : public QWidget {
 public:
  MainFrame() {
    setWindowTitle(QStringLiteral("Caddiebrain"));
    setObjectName(QStringLiteral("Caddiebrain"));
    setAutoFillBackground(true);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The window system's close goes through the main window procedure, as WM_CLOSE.
    e->ignore();
    // Ignoring the event keeps the widget open, so whether the window goes is up to the procedure.
    if (gMain) sendMessage(gMain, WM_CLOSE);
  }
};

// Keys the layer handles for whatever dialog is on top: the soft keys, Back, Action, rotation.
class KeyFilter : public QObject {
 protected:
  // Sees events for the whole application, so it first lets go of those for widgets outside the
  // main window. Returning true ends the event here; false lets the widget have it.
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(obj);
    if (!widget || !gMain || !gMain->widget || widget->window() != gMain->widget) return false;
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
    if (key == 0) return false;
    // An open menu or the help view takes the keys itself (their own filters); rotation is
    // still the window's.
    if (key != VK_ROTATE && (menuPanel() || helpViewOpen())) return false;
    // Return in a multi-line edit must stay a line break.
    if (key == VK_RETURN && widget->inherits("QPlainTextEdit")) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      // Accepting ShortcutOverride makes Qt deliver the key again as an ordinary KeyPress, which
      // comes back through this filter and is acted on then. Acting here too would do it twice.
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
int gScale = 0;

}  // namespace

int scale() {
  // The answer is kept for the rest of the run. hasDisplay() is false until the application
  // exists, so a first call before initWindowing would fix the scale at 1 unless the environment
  // gives a value from 1 to 4.
  if (gScale == 0) {
    const char* env = std::getenv("CADDIEBRAIN_SCALE");
    int v = env ? std::atoi(env) : 0;
    gScale = v >= 1 && v <= 4 ? v : (hasDisplay() ? 2 : 1);
  }
  return gScale;
}

QFont baseFont(uint32_t style) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(px((style & kSmall) ? 10 : 11));
  f.setStyleStrategy(QFont::PreferAntialias);
  if (style & kBold) f.setWeight(QFont::Bold);
  return f;
}

QFont boldFont() { return baseFont(kBold); }

int initWindowing(int& argc, char** argv) {
  // A second call must not build another QApplication or install the filter twice.
  if (qApp) return 1;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Qt reads this variable while QApplication is built, so it must be set first. With no display
  // named, the program runs offscreen rather than failing at start; a platform already chosen in
  // the environment is kept.
  if ((!platform || !*platform) && (!display || !*display) && (!wayland || !*wayland))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication keeps using argc and argv, so both must stay valid as long as it lives.
  new QApplication(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Caddiebrain"));
  QApplication::setFont(baseFont());
  QApplication::setStyle(QStringLiteral("Fusion"));
  gKeyFilter = new KeyFilter;
  qApp->installEventFilter(gKeyFilter);
  return 1;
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

static void sizeMainFrame() {
  if (gMain && gMain->widget) gMain->widget->setFixedSize(px(gScreenW), px(gScreenH));
}

Window* createMainWindow(DialogProc proc) {
  if (!qApp) return nullptr;
  if (gMain) {
    // The window may already exist without a procedure, when mainWindow() made it on demand; the
    // caller's procedure then takes over that same window.
    gMain->proc = proc;
    return gMain;
  }
  gClosing = false;
  gMain = new Window;
  gMain->kind = Window::Kind::main;
  gMain->proc = proc;
  gMain->widget = new MainFrame;
  sizeMainFrame();
  gMain->widget->show();
  return gMain;
}

Window* mainWindowIfAny() { return gMain; }

Window* mainWindow() { return gMain ? gMain : createMainWindow(nullptr); }

// Dialogs go first, and the procedure gets WM_DESTROY while gMain still points to the window: were
// it null already, a call to mainWindow() from there would build a new one. gClosing stops a
// second entry from those callbacks. The loop is ended last.
void destroyMainWindow() {
  if (!gMain || gClosing) return;
  gClosing = true;
  destroyAllDialogs();
  gMainView = nullptr;
  Window* m = gMain;
  if (m->proc) m->proc(m, WM_DESTROY, 0, 0);
  stopTimers(m);
  if (m->widget) {
    m->widget->hide();
    // Deferred, because this may run inside closeEvent of this same widget.
    m->widget->deleteLater();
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
  QWidget* f = gMain->widget;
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
    if (d->widget) d->widget->setGeometry(0, 0, px(gScreenW), px(gScreenH));
    if (d->client) d->client->setGeometry(0, 0, px(gScreenW), px(clientHeight()));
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
  QObject::connect(n.get(), &QSocketNotifier::activated, [fn] { fn(); });
  gWatches[fd] = std::move(n);
}

void unwatchFd(int fd) { gWatches.erase(fd); }

}  // namespace cb
