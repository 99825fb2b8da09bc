#include "platform/arrow_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include "platform/help.h"
#include "platform/qt/internal.h"
#include "platform/qt/popups.h"

namespace cb {
namespace {

int virtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    default:
      return 0;
  }
}

// Sits on the dialog's own widget, which hears a key press when it has the keyboard itself or
// when the control that has it let the key go by.
class ArrowKeys : public QObject {
 public:
  ArrowKeys(Window* w, QObject* parent) : QObject(parent), w_(w) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    const int key = virtualKey(ke->key());
    if (key == 0 || (ke->modifiers() & ~Qt::KeypadModifier) != 0) return false;
    // An open menu or help view keeps its keys, even those it lets go by at its ends.
    if (!isLiveWindow(w_) || menuPanel() || helpViewOpen()) return false;
    if (sendMessage(w_, WM_KEYDOWN, uintptr_t(key)) == 0) return false;
    ke->accept();
    return true;
  }

 private:
  Window* w_;
};

}  // namespace

void passArrowKeys(Window* w) {
  if (!isLiveWindow(w) || !w->widget) return;
  w->widget->installEventFilter(new ArrowKeys(w, w->widget));  // freed with the widget
}

}  // namespace cb
