// Placement of popups inside the main window, and the filter that holds Qt's own popups there.
#include "platform/qt/popups.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <algorithm>

#include "platform/qt/internal.h"

namespace cb {
namespace {

// Where a popup of Qt's own controls goes: where Qt put it when that is inside the window,
// else beside its control (lists shrink and scroll, a calendar keeps its size) or, for menus
// and tips, as near as fits.
void fitPopup(QWidget* popup, QWidget* opener) {
  const QRect bounds = mainWindowGlobalRect();
  const QRect now = popup->geometry();
  if (bounds.isEmpty() || bounds.contains(now)) return;
  const QRect anchor(opener->mapToGlobal(QPoint(0, 0)), opener->size());
  QRect r;
  if (auto* combo = qobject_cast<QComboBox*>(opener)) {
    // A list shorter than a few rows is no use: it then lies over its control.
    const int row = std::max(1, combo->view()->sizeHintForRow(0));
    r = placePopup(now.size(), anchor, bounds, PopupSide::below, false,
                   std::min(now.height(), 4 * row));
  } else if (qobject_cast<QDateTimeEdit*>(opener)) {
    r = placePopup(now.size(), anchor, bounds, PopupSide::below, false, now.height());
  } else {
    r = clampInside(now, bounds);
  }
  if (r != now) popup->setGeometry(r);
}

class PopupFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    // Show comes before the window is mapped: a geometry set here is where it appears.
    if (e->type() != QEvent::Show || !obj->isWidgetType()) return false;
    auto* popup = static_cast<QWidget*>(obj);
    if (!popup->isWindow()) return false;
    const Qt::WindowType type = popup->windowType();
    if (type != Qt::Popup && type != Qt::ToolTip) return false;
    // A submenu's parent is its menu: the opener is the first widget that is no popup.
    QWidget* opener = popup->parentWidget();
    while (opener && opener->isWindow() && opener->windowType() == Qt::Popup)
      opener = opener->parentWidget();
    Window* m = mainWindowIfAny();
    if (!opener || !m || !m->widget || opener->window() != m->widget->window()) return false;
    fitPopup(popup, opener);
    return false;
  }
};

}  // namespace

QRect placePopup(QSize size, QRect anchor, QRect bounds, PopupSide side, bool alignRight,
                 int minHeight) {
  const int bx = bounds.x(), by = bounds.y(), bw = bounds.width(), bh = bounds.height();
  const int w = std::clamp(size.width(), 0, std::max(0, bw));
  int h = std::clamp(size.height(), 0, std::max(0, bh));
  const int x =
      std::clamp(alignRight ? anchor.x() + anchor.width() - w : anchor.x(), bx, bx + bw - w);
  const int roomBelow = std::clamp(by + bh - (anchor.y() + anchor.height()), 0, bh);
  const int roomAbove = std::clamp(anchor.y() - by, 0, bh);
  bool below = side == PopupSide::below;
  bool over = false;
  if (h > (below ? roomBelow : roomAbove)) {
    if (h <= (below ? roomAbove : roomBelow)) {
      below = !below;
    } else {
      below = below ? roomBelow >= roomAbove : roomBelow > roomAbove;
      const int room = below ? roomBelow : roomAbove;
      if (room > 0 && room >= minHeight)
        h = room;
      else
        over = true;
    }
  }
  int y = over ? anchor.y() : below ? anchor.y() + anchor.height() : anchor.y() - h;
  y = std::clamp(y, by, by + bh - h);
  return QRect(x, y, w, h);
}

QRect clampInside(QRect r, QRect bounds) {
  const int w = std::min(r.width(), bounds.width());
  const int h = std::min(r.height(), bounds.height());
  return QRect(std::clamp(r.x(), bounds.x(), bounds.x() + bounds.width() - w),
               std::clamp(r.y(), bounds.y(), bounds.y() + bounds.height() - h), w, h);
}

QRect mainWindowGlobalRect() {
  Window* m = mainWindowIfAny();
  if (!m || !m->widget) return {};
  return QRect(m->widget->mapToGlobal(QPoint(0, 0)), m->widget->size());
}

void keepPopupsInside() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  qApp->installEventFilter(new PopupFitter(qApp));
}

}  // namespace cb
