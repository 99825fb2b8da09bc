// A press held on a screen, on its body or on a list's row, is the context menu a golfer with a
// phone expects: the screen's soft-key menu (the right key's), the held row chosen first. Qt's
// own press-and-hold time decides; a press Qt made from a touch counts as a mouse's does. A
// screen without a menu lets the press be an ordinary one.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QTreeWidget>

#include "platform/help.h"
#include "platform/qt/internal.h"
#include "platform/qt/popups.h"

namespace cb {
namespace {

// The top screen, when widget lies in its body (the controls' area, not the bar).
Window* screenUnder(QWidget* widget) {
  if (!widget || menuPanel() || helpViewOpen()) return nullptr;
  Window* top = topDialog();
  if (!top || !top->client) return nullptr;
  return top->client == widget || top->client->isAncestorOf(widget) ? top : nullptr;
}

class LongPress : public QObject {
 public:
  LongPress() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { held(); });
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        // Once per press: where it lands first, not again as it travels up the parents.
        if (me->timestamp() == pressedAt_ && timer_.isActive()) return false;
        swallow_ = false;
        timer_.stop();
        Window* w =
            me->button() == Qt::LeftButton ? screenUnder(qobject_cast<QWidget*>(obj)) : nullptr;
        if (!w) return false;
        pressedAt_ = me->timestamp();
        target_ = qobject_cast<QWidget*>(obj);
        window_ = w;
        at_ = me->globalPosition().toPoint();
        timer_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        return false;
      }
      case QEvent::MouseMove:
        if (timer_.isActive() &&
            (static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - at_).manhattanLength() >
                QApplication::startDragDistance())
          timer_.stop();  // a drag or a swipe, not a hold
        return swallow_ && obj == target_;
      case QEvent::MouseButtonRelease:
        timer_.stop();
        if (swallow_ && obj == target_) {
          swallow_ = false;  // the hold was the menu's: no click on release
          return true;
        }
        return false;
      default:
        return false;
    }
  }

 private:
  void held() {
    Window* w = window_;
    if (!target_ || !isLiveWindow(w) || topDialog() != w || menuPanel()) return;
    if (!w->keys[1].menu || !w->keys[1].enabled) return;
    // A held row is the row the menu is for.
    if (auto* view = qobject_cast<QTreeWidget*>(target_->parentWidget());
        view && target_ == view->viewport()) {
      if (QTreeWidgetItem* item = view->itemAt(view->viewport()->mapFromGlobal(at_)))
        view->setCurrentItem(item);
    }
    if (!isLiveWindow(w)) return;
    swallow_ = true;
    pressMenuKey(w);
  }

  QTimer timer_;
  QPointer<QWidget> target_;
  Window* window_ = nullptr;
  QPoint at_;
  quint64 pressedAt_ = 0;
  bool swallow_ = false;
};

}  // namespace

void watchLongPresses() {
  static LongPress* filter = nullptr;
  if (filter || !qApp) return;
  filter = new LongPress;
  qApp->installEventFilter(filter);
}

}  // namespace cb
