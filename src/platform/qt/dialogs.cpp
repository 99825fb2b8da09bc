// Dialogs and views: made from templates, driven by their procedures, laid out again on
// rotation, run modally in a nested event loop.
#include <QApplication>
#include <QEventLoop>
#include <QPalette>
#include <QScrollArea>
#include <QScroller>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <map>

#include "platform/help.h"
#include "platform/qt/internal.h"

namespace cb {
namespace {

// Each window is built from a template set by makeDialog, entered in the two registries here, and
// then started by initDialog, which sends WM_INITDIALOG. Messages pass through sendMessage, which
// tries the screen's table, then the window's procedure, then defaultHandling. A view returns to
// its caller once started, while runModal keeps its caller waiting in an event loop until
// endDialog marks the dialog ended. Rotation and rescaling go through relayout and fitToWindow,
// which place the existing controls again. Procedures may destroy their own window, so code that
// has called one asks isLiveWindow before it touches the window again.
std::vector<Window*> gDialogs;  // open views and modal dialogs, oldest first
// Maps each registered window to its serial. A new window can be allocated at the address of a
// deleted one, so delayed calls compare the serial as well as the pointer.
std::map<const Window*, uint64_t> gLive;
// Raised before use, so the first window gets 1 and 0 stays free; postMessage uses 0 to mark the
// main window.
uint64_t gSerial = 0;
DialogHook gDialogHook;

// A control hidden by one layout and shown by another is the layout's to hide; one hidden by
// every layout that has it starts hidden and is the dialog's to show.
bool hiddenByLayout(const TemplateSet& set, const ControlTemplate& ct) {
  // A control visible on this layout needs no search, whatever the other layouts do with it.
  if (!(ct.style & kHidden)) return false;
  for (const DialogTemplate* t : {set.portrait, set.square, set.landscape}) {
    if (!t) continue;
    for (const ControlTemplate& other : t->controls)
      if (other.id == ct.id && !(other.style & kHidden)) return true;
  }
  return false;
}

// Both registries are cleared together, so a window that isLiveWindow denies can no longer be
// found by topDialog or openDialogs.
void forget(Window* w) {
  gDialogs.erase(std::remove(gDialogs.begin(), gDialogs.end(), w), gDialogs.end());
  gLive.erase(w);
}

// Builds and registers the window but calls no procedure; that is left to initDialog. Returns null
// when the program is closing, when no template fits the screen or when there is no main frame,
// and nothing has been allocated by then.
Window* makeDialog(Window* parent, DialogProc proc, const TemplateSet& set, intptr_t param,
                   Window::Kind kind, const ScreenDef* screen = nullptr) {
  if (closingDown()) return nullptr;
  const DialogTemplate* t = chooseTemplate(set);
  if (!t) return nullptr;
  QWidget* frame = mainFrame();
  if (!frame) return nullptr;
  auto* w = new Window;
  w->kind = kind;
  w->proc = proc;
  w->screen = screen;
  w->set = set;
  w->tmpl = t;
  w->param = param;
  w->parent = parent;
  w->widget = new QWidget(frame);
  w->widget->setObjectName(QStringLiteral("dialog%1").arg(t->number));
  w->widget->setAutoFillBackground(true);
  QPalette pal = w->widget->palette();
  pal.setColor(QPalette::Window, Qt::white);
  w->widget->setPalette(pal);
  w->widget->setGeometry(QRect(QPoint(0, 0), screenPixels()));
  w->client = new QWidget(w->widget);
  w->client->setGeometry(0, 0, screenPixels().width(), clientPixels());
  // Registration has to come before the fitToWindow call below, which returns at once for a window
  // that is not in gLive.
  gLive[w] = ++gSerial;
  gDialogs.push_back(w);
  QWidget* previous = nullptr;
  for (const ControlTemplate& ct : t->controls) {
    Control& c = w->controls[ct.id];
    c.id = ct.id;
    c.kind = ct.kind;
    c.style = ct.style;
    if (ct.className) c.className = ct.className;
    c.widget = createControlWidget(w, ct, c);
    c.layoutHidden = hiddenByLayout(set, ct);
    // The layout accounts for this hiding, so it must not also count as the dialog's own;
    // otherwise the control would stay hidden on the layout that shows it.
    if (c.layoutHidden) c.userHidden = false;
    w->order.push_back(ct.id);
    placeControl(w, c, ct);
    // Tab order follows template order. Widgets that refuse focus are left out of the chain, so
    // each link joins two that accept it.
    if (c.widget && c.widget->focusPolicy() != Qt::NoFocus) {
      if (previous) QWidget::setTabOrder(previous, c.widget);
      previous = c.widget;
    }
  }
  fitToWindow(w);
  return w;
}

// Raises the modal dialogs over any view made while they run.
void restack() {
  // The list runs oldest first and each raise puts a widget on top of the last, so the newest
  // modal dialog ends up in front.
  for (Window* d : gDialogs)
    if (d->kind == Window::Kind::modal && d->widget) d->widget->raise();
}

// Takes the first control in template order that is enabled, not hidden and willing to have focus.
// When none qualifies the window's own widget takes it, so key presses still arrive inside this
// window.
void focusFirst(Window* w) {
  for (int id : w->order) {
    Control* c = findControl(w, id);
    if (c && c->widget && c->widget->isEnabled() && c->widget->isVisibleTo(w->widget) &&
        c->widget->focusPolicy() != Qt::NoFocus) {
      c->widget->setFocus();
      return;
    }
  }
  if (w->widget) w->widget->setFocus();
}

// After a modal screen: the keyboard goes back to the control that had it before, when it is
// still on the top screen and can take it, else to the one the top screen last focused, else
// to its first field.
void giveFocusBack(const QPointer<QWidget>& before) {
  Window* top = topDialog();
  // A hidden top screen is left alone. runScreenOverHoleView relies on this: its view is still
  // hidden when runModal gets here, and it calls again after showing the view.
  if (!top || !top->widget || !top->widget->isVisible()) return;
  top->widget->activateWindow();
  auto usable = [top](QWidget* f) {
    return f && f->isEnabled() && f->isVisible() && f->focusPolicy() != Qt::NoFocus &&
           top->widget->isAncestorOf(f);
  };
  if (usable(before)) {
    before->setFocus(Qt::OtherFocusReason);
  } else if (QWidget* kept = top->widget->focusWidget(); usable(kept)) {
    kept->setFocus(Qt::OtherFocusReason);
  } else if (QWidget* now = QApplication::focusWidget(); !now || !top->widget->isAncestorOf(now)) {
    focusFirst(top);
  }
}

void initDialog(Window* w) {
  w->widget->show();
  w->widget->raise();
  if (w->kind == Window::Kind::view) restack();
  // The bar and help topic are set before WM_INITDIALOG goes out, so the procedure can replace
  // either one and its choice stands.
  if (const ScreenDef* s = w->screen) {
    setUpScreen(w, s->bar, s->backKeyOverride ? 1 : 0);
    setHelpTopic(w, s->help);
  }
  // A procedure that answers 0 has set the focus itself; without one the first control takes it.
  const intptr_t r = sendMessage(w, WM_INITDIALOG, 0, w->param);
  if (isLiveWindow(w) && (r != 0 || !w->proc)) focusFirst(w);
}

// Reached when neither the screen's table nor the procedure answered. A result of 1 means the
// message was dealt with here.
intptr_t defaultHandling(Window* w, uint32_t msg, uintptr_t wParam) {
  switch (msg) {
    case WM_HELP:
      if (w->kind == Window::Kind::main) {
        // Help asked of the main window belongs to the view in it, whose own handling picks the
        // topic. The general page appears when there is no such view or it answers 0.
        Window* v = mainView();
        if (v && sendMessage(v, WM_HELP) != 0) return 1;
        showHelp("help");
      } else {
        showHelp(w->helpTopic.empty() ? "help" : w->helpTopic.c_str());
      }
      return 1;
    case WM_CLOSE:
      if (w->kind == Window::Kind::main)
        destroyMainWindow();
      else if (w->kind == Window::Kind::modal)
        endDialog(w, IDCANCEL);
      else
        destroyWindow(w);
      return 1;
    case WM_COMMAND:
      // Done and Cancel close a modal dialog that does not handle them itself.
      if (w->kind == Window::Kind::modal &&
          (commandId(wParam) == IDOK || commandId(wParam) == IDCANCEL)) {
        endDialog(w, commandId(wParam));
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Compares addresses and does not look inside w, so it may be asked about a pointer whose window
// has been deleted. The main window is checked separately because it is not in gLive.
bool isLiveWindow(const Window* w) {
  if (!w) return false;
  if (w == mainWindowIfAny()) return true;
  return gLive.count(w) != 0;
}

bool isWindow(Window* w) { return isLiveWindow(w); }

// A missing layout falls through to the next: 320 by 240 takes landscape, or square if there is no
// landscape, or else portrait. 240 by 240 takes square if there is one, and 240 by 320 takes
// portrait. The result is null when the portrait template is the one reached and is missing.
const DialogTemplate* chooseTemplate(const TemplateSet& set, int w, int h) {
  if (w > h && set.landscape) return set.landscape;
  if (w >= h && set.square) return set.square;
  return set.portrait;
}

const DialogTemplate* chooseTemplate(const TemplateSet& set) {
  return chooseTemplate(set, screenWidth(), screenHeight());
}

namespace {

Window* newView(Window* parent, DialogProc proc, const TemplateSet& set, intptr_t param,
                const ScreenDef* screen) {
  Window* w =
      makeDialog(parent ? parent : mainWindow(), proc, set, param, Window::Kind::view, screen);
  if (!w) return nullptr;
  initDialog(w);
  // The procedure may have closed the view while handling WM_INITDIALOG; the caller then gets null
  // instead of a dead pointer.
  return isLiveWindow(w) ? w : nullptr;
}

// Blocks until the dialog ends and returns the value given to endDialog. The result is 0 when the
// dialog could not be made, was destroyed or the program is closing, so a caller cannot tell these
// from a dialog that ended with 0.
intptr_t runModal(Window* parent, DialogProc proc, intptr_t param, const TemplateSet& set,
                  const ScreenDef* screen) {
  Window* owner = parent ? parent : topDialog();
  Window* w =
      makeDialog(owner ? owner : mainWindow(), proc, set, param, Window::Kind::modal, screen);
  if (!w) return 0;
  // Everything under a modal dialog waits for it; the control that had the keyboard has it
  // again when the dialog ends (disabling its screen took it away).
  const QPointer<QWidget> focused = QApplication::focusWidget();
  // Holds just the windows this call disabled. With nested dialogs, the inner one finds the
  // screens below already disabled and leaves them so when it ends; the outer one enables them
  // later. The pointers are guarded because a window may be destroyed while the loop runs.
  std::vector<QPointer<QWidget>> disabled;
  for (Window* d : gDialogs)
    if (d != w && d->widget && d->widget->isEnabled()) {
      d->widget->setEnabled(false);
      disabled.push_back(d->widget);
    }
  initDialog(w);
  // A procedure can end its dialog during WM_INITDIALOG, before there is a loop to quit. The loop
  // must then be skipped, since nothing would be left to stop it.
  if (isLiveWindow(w) && !w->ended) {
    uint64_t serial = gLive[w];
    if (gDialogHook) {
      // The zero timer fires once the event loop is running, so the hook sees a dialog that is
      // already waiting for input and can end it in the usual way.
      QTimer::singleShot(0, w->widget, [w, serial] {
        auto it = gLive.find(w);
        if (it != gLive.end() && it->second == serial && !w->ended && gDialogHook) {
          DialogHook hook = gDialogHook;  // the hook may replace itself
          hook(w);
        }
      });
    }
    QEventLoop loop;
    // endDialog reaches the loop through this pointer. The loop lives on this stack frame, so the
    // pointer is cleared as soon as exec returns.
    w->loop = &loop;
    if (!closingDown()) loop.exec();
    w->loop = nullptr;
  }
  intptr_t result = isLiveWindow(w) ? w->result : 0;
  if (closingDown()) result = 0;
  destroyWindow(w);
  // Widgets are enabled again before focus is returned, because a disabled widget cannot take it.
  for (auto& p : disabled)
    if (p) p->setEnabled(true);
  giveFocusBack(focused);
  return result;
}

}  // namespace

Window* createView(const ScreenDef& screen, intptr_t param) {
  return newView(mainWindow(), screen.proc, screen.templates, param, &screen);
}

Window* createView(Window* parent, DialogProc proc, const TemplateSet& set, intptr_t param) {
  return newView(parent, proc, set, param, nullptr);
}

intptr_t runScreen(Window* owner, const ScreenDef& screen, intptr_t param) {
  return runModal(owner, screen.proc, param, screen.templates, &screen);
}

intptr_t runDialog(Window* parent, DialogProc proc, intptr_t param, const TemplateSet& set) {
  return runModal(parent, proc, param, set, nullptr);
}

intptr_t runScreenOverHoleView(const ScreenDef& screen, intptr_t param) {
  Window* view = mainView();
  // Noted before the view is hidden, since hiding it takes the focus away from its controls.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  if (view && view->widget) view->widget->hide();
  intptr_t result = runScreen(mainWindow(), screen, param);
  if (view && isLiveWindow(view) && view->widget) {
    view->widget->show();
    view->widget->setEnabled(true);
    giveFocusBack(focused);
  }
  return result;
}

const ScreenDef* screenOf(Window* w) { return isLiveWindow(w) ? w->screen : nullptr; }

// A view is destroyed at once and its result dropped. A modal dialog is merely marked and its loop
// told to quit; runModal then reads the result and destroys it, so the window still exists when
// this returns to a procedure.
void endDialog(Window* w, intptr_t result) {
  if (!isLiveWindow(w) || w->kind == Window::Kind::main) return;
  if (w->kind == Window::Kind::view) {
    destroyWindow(w);
    return;
  }
  w->result = result;
  w->ended = true;
  if (w->loop) w->loop->quit();
}

bool dialogEnded(Window* w) { return isLiveWindow(w) && w->ended; }

void destroyWindow(Window* w) {
  if (!isLiveWindow(w) || w->kind == Window::Kind::main) return;
  if (w->kind == Window::Kind::modal && w->loop && !w->ended) {
    // A running modal dialog is ended first; runDialog destroys it when its loop returns.
    endDialog(w, 0);
    return;
  }
  // Sent straight to the procedure, so neither the screen's table nor the default handling sees
  // WM_DESTROY. The window's state is still in place at this point and is released further down.
  if (w->proc) w->proc(w, WM_DESTROY, 0, 0);
  // The procedure may itself have destroyed the window, in which case the rest has already been
  // done.
  if (!isLiveWindow(w)) return;
  stopTimers(w);
  forget(w);  // mainView() reports none from here on
  w->alive = false;
  w->state.reset();
  w->stateType = nullptr;
  if (w->scroller) QScroller::ungrabGesture(w->scroller->viewport());
  if (w->widget) {
    w->widget->hide();
    // The Window is freed when its widget is destroyed, and deleteLater puts that off until
    // control is back in an event loop. Callers still on the stack can therefore finish with w.
    QObject::connect(w->widget, &QObject::destroyed, [w] { delete w; });
    w->widget->deleteLater();
  } else {
    delete w;
  }
}

void destroyAllDialogs() {
  // Modal loops end first (topmost first), then the views go.
  for (auto it = gDialogs.rbegin(); it != gDialogs.rend(); ++it)
    if ((*it)->kind == Window::Kind::modal && (*it)->loop) endDialog(*it, 0);
  // Collected into a separate list because destroyWindow erases from gDialogs, which would upset a
  // loop over it. Modal dialogs with a running loop are left out; runModal destroys those as their
  // loops return.
  std::vector<Window*> views;
  for (Window* d : gDialogs)
    if (d->kind == Window::Kind::view || !d->loop) views.push_back(d);
  for (Window* d : views) destroyWindow(d);
}

// The main view comes first, then the other views, then the modal dialogs, the last two groups
// oldest first. Apart from the main view, windows already marked as ended are left out.
std::vector<Window*> openDialogs() {
  std::vector<Window*> out;
  Window* v = mainView();
  if (v) out.push_back(v);
  for (Window* d : gDialogs)
    if (d->kind == Window::Kind::view && d != v && !d->ended) out.push_back(d);
  for (Window* d : gDialogs)
    if (d->kind == Window::Kind::modal && !d->ended) out.push_back(d);
  return out;
}

// The newest modal dialog still running wins, then the main view, then whatever window was
// registered last. Null means that no window is open.
Window* topDialog() {
  for (auto it = gDialogs.rbegin(); it != gDialogs.rend(); ++it)
    if ((*it)->kind == Window::Kind::modal && !(*it)->ended) return *it;
  if (Window* v = mainView()) return v;
  return gDialogs.empty() ? nullptr : gDialogs.back();
}

namespace {

// The client area: visible rows the window's, or taller and scrolled (a phone's layout too
// dense to tap). Its scroller swipes with a finger and follows the keyboard.
void setClientArea(Window* w, int width, int height, bool scrolled) {
  const int visible = clientPixels();
  if (!scrolled) {
    if (QScrollArea* area = w->scroller) {
      // Moving the client to another parent makes its controls lose focus, so the holder is noted
      // first and given it back afterwards.
      const QPointer<QWidget> focused = QApplication::focusWidget();
      // The scroll area owns the client while it holds it. Taking it out first keeps the controls
      // from being deleted along with the area.
      area->takeWidget();
      w->client->setParent(w->widget);
      // Qt hides a widget when its parent changes, so it has to be shown again.
      w->client->show();
      w->scroller = nullptr;
      QScroller::ungrabGesture(area->viewport());  // its recogniser is Qt's to free
      area->hide();
      area->deleteLater();
      if (focused && w->client->isAncestorOf(focused)) focused->setFocus(Qt::OtherFocusReason);
    }
    w->client->setGeometry(0, 0, width, visible);
    return;
  }
  if (!w->scroller) {
    const QPointer<QWidget> focused = QApplication::focusWidget();
    auto* area = new QScrollArea(w->widget);
    area->setObjectName(QStringLiteral("scroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(w->client);
    area->viewport()->setAutoFillBackground(false);
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    // The area is the connection's context object, so the connection ends when the area is deleted
    // and the captured pointer is not used after that.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
      if (now && area->widget() && area->widget()->isAncestorOf(now))
        area->ensureWidgetVisible(now, 0, px(4));
    });
    area->show();
    w->scroller = area;
    if (focused && w->client->isAncestorOf(focused)) {
      focused->setFocus(Qt::OtherFocusReason);
      area->ensureWidgetVisible(focused, 0, px(4));
    }
  }
  w->scroller->setGeometry(0, 0, width, visible);
  w->client->resize(width, height);
}

}  // namespace

void fitToWindow(Window* w) {
  if (!isLiveWindow(w) || w->kind == Window::Kind::main || !w->tmpl) return;
  const QSize screen = screenPixels();
  w->widget->setGeometry(QRect(QPoint(0, 0), screen));
  auto placeAll = [w] {
    for (const ControlTemplate& ct : w->tmpl->controls)
      if (Control* c = findControl(w, ct.id)) placeControl(w, *c, ct);
  };
  // Every fit starts again from the plain window scale, so a stretch made for an earlier size or
  // rotation does not carry over.
  w->sx = scaleX();
  w->sy = scaleY();
  setClientArea(w, screen.width(), clientPixels(), false);
  placeAll();
  int shortest = fitTaps(w);
  if (shortest == 0) return;
  // Too dense to tap in the window: as much taller as its shortest control needs, scrolled;
  // the scroll bar takes its width from the controls.
  const int bar = qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  double tall = 1;
  for (int round = 0; round < 4 && shortest > 0; ++round) {
    // Stretches in proportion to what the shortest control lacks. With a tap size of 44 and a
    // shortest control of 30, the factor becomes 1 * 45 / 30 = 1.5; if that control then measures
    // 36, it becomes 1.5 * 45 / 36 = 1.875. Rounds repeat because the placed heights need not grow
    // exactly in step, and they stop after four, with the factor capped at 6.
    tall = std::min(6.0, tall * double(tapSize() + 1) / shortest);
    // Controls are squeezed to the width left beside the scroll bar: on a screen 480 wide with a
    // bar of 20, the horizontal scale is multiplied by 460 / 480.
    w->sx = scaleX() * double(screen.width() - bar) / screen.width();
    w->sy = scaleY() * tall;
    setClientArea(w, screen.width() - bar, int(std::lround(clientHeight() * w->sy)), true);
    placeAll();
    shortest = fitTaps(w);
  }
}

// Moves the controls that already exist to the template for the present screen shape, so their
// contents survive a rotation. Nothing changes when no template fits.
void relayout(Window* w) {
  if (!isLiveWindow(w) || w->kind == Window::Kind::main) return;
  const DialogTemplate* t = chooseTemplate(w->set);
  if (!t) return;
  w->tmpl = t;
  // Painting is held back until the end, so the half-moved layout is not seen.
  w->widget->setUpdatesEnabled(false);
  std::map<int, const ControlTemplate*> placed;
  for (const ControlTemplate& ct : t->controls) placed[ct.id] = &ct;
  for (auto& [id, c] : w->controls) {
    auto it = placed.find(id);
    if (it == placed.end()) {
      if (c.widget) c.widget->hide();  // not on this layout
      continue;
    }
    c.layoutHidden = hiddenByLayout(w->set, *it->second);
    // A picture's template text names its image, which may differ between layouts. It is loaded
    // again only when the name has changed.
    if (c.kind == Ctl::picture && it->second->text) {
      std::string name = toQ(it->second->text).toStdString();
      if (name != c.image) setPicture(w, id, name.c_str());
    }
    placeControl(w, c, *it->second);
  }
  fitToWindow(w);
  // Done after fitToWindow, because the last column depends on the final width of the list.
  for (auto& [id, c] : w->controls)
    if (c.kind == Ctl::listView && placed.count(id)) lvFitLastColumn(w, id);
  layoutSoftKeys(w);
  w->widget->setUpdatesEnabled(true);
  w->widget->update();
}

// Fonts and column widths are renewed before relayout fits the controls. Widths are worked out
// from the stored unscaled values, so repeated scaling adds up no rounding error; columns stored
// as 0 or less keep the width they have.
void rescaleDialog(Window* w) {
  if (!isLiveWindow(w) || w->kind == Window::Kind::main) return;
  for (auto& [id, c] : w->controls) {
    applyControlFont(c);
    if (auto* v = qobject_cast<QTreeWidget*>(c.widget.data()))
      for (size_t i = 0; i < c.columnWidths.size(); ++i)
        if (c.columnWidths[i] > 0) v->setColumnWidth(int(i), pxX(c.columnWidths[i]));
  }
  relayout(w);
}

void setUpScreen(Window* w, int bar, int backKeyOverride) {
  if (!isLiveWindow(w)) return;
  w->backOverride = backKeyOverride != 0;
  buildSoftKeys(w, findBar(bar));
  if (QWidget* f = mainFrame()) f->window()->setWindowTitle(QStringLiteral("Caddiebrain"));
}

void setHelpTopic(Window* w, const char* topic) {
  // A null topic is stored as empty, which the default handling of WM_HELP turns into the general
  // page.
  if (isLiveWindow(w)) w->helpTopic = topic ? topic : "";
}

namespace {

// The screen's command table and hooks; true when one of them answered the message.
bool screenHook(Window* w, uint32_t msg, uintptr_t wParam) {
  const ScreenDef* s = w->screen;
  if (!s) return false;
  switch (msg) {
    case WM_COMMAND: {
      if (commandCode(wParam) != BN_CLICKED) return false;
      const int id = commandId(wParam);
      for (const CommandRow& row : s->commands) {
        // A row covers count consecutive ids: with command 100 and count 3 it answers 100 to 102,
        // and runAt receives 0 to 2. The first matching row takes the command, even if it has no
        // function to run, and the procedure then does not see it.
        if (id < row.command || id >= row.command + row.count) continue;
        if (row.runAt)
          row.runAt(w, id - row.command);
        else if (row.run)
          row.run(w);
        return true;
      }
      return false;
    }
    case WM_TIMER:
      if (!s->onTimer) return false;
      s->onTimer(w, int(wParam));
      return true;
    case WM_INITMENUPOPUP:
      if (!s->onMenu) return false;
      s->onMenu(w);
      return true;
    case WM_SETTINGCHANGE:
      // Other setting changes are passed on to the procedure; just the rotation code belongs to
      // this hook.
      if (!s->onRotate || wParam != kRotationCode) return false;
      s->onRotate(w);
      return true;
    default:
      return false;
  }
}

}  // namespace

// A message answered by the screen's table returns 1 and goes no further. A procedure that returns
// 0 lets the default handling run, so one that deals with WM_CLOSE or WM_HELP itself must return
// something else.
intptr_t sendMessage(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (!isLiveWindow(w)) return 0;
  if (screenHook(w, msg, wParam)) return 1;
  intptr_t r = w->proc ? w->proc(w, msg, wParam, lParam) : 0;
  if (r != 0 || !isLiveWindow(w)) return r;
  return defaultHandling(w, msg, wParam);
}

// Delivers the message from the event loop after the caller has returned. It is dropped if the
// window has gone by then, even when a new one has taken its address, because the serials differ.
void postMessage(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (!isLiveWindow(w) || !qApp) return;
  uint64_t serial = w->kind == Window::Kind::main ? 0 : gLive[w];
  QTimer::singleShot(0, qApp, [w, serial, msg, wParam, lParam] {
    if (serial == 0 ? w == mainWindowIfAny() : (gLive.count(w) && gLive[w] == serial))
      sendMessage(w, msg, wParam, lParam);
  });
}

intptr_t sendCommand(Window* w, int id, int code) {
  return sendMessage(w, WM_COMMAND, makeCommand(id, code), 0);
}

Window* parentWindow(Window* w) { return isLiveWindow(w) ? w->parent : nullptr; }
// Gives the number of the layout in use, which can change when the screen is rotated, or 0 for a
// window that is gone or has no template.
int templateNumber(Window* w) { return isLiveWindow(w) && w->tmpl ? w->tmpl->number : 0; }

// The type is stored beside the untyped pointer so that stateAny can refuse a request for a
// different one. Passing an empty state clears both.
void setStateAny(Window* w, std::shared_ptr<void> state, const std::type_info& type) {
  if (!isLiveWindow(w)) return;
  w->state = std::move(state);
  w->stateType = w->state ? &type : nullptr;
}

// Null covers a dead window, one without state and a request for a type other than the one stored.
void* stateAny(Window* w, const std::type_info& type) {
  if (!isLiveWindow(w) || !w->state || !w->stateType || *w->stateType != type) return nullptr;
  return w->state.get();
}

void setDialogHook(DialogHook hook) { gDialogHook = std::move(hook); }

void sendNotify(Window* w, int id, int code, int row) {
  // The record lives on this stack frame, so a receiver must copy what it wants to keep. For the
  // same reason the message is sent at once rather than posted.
  Notify n{id, code, row};
  sendMessage(w, WM_NOTIFY, uintptr_t(id), reinterpret_cast<intptr_t>(&n));
}

}  // namespace cb
