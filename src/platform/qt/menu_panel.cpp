// The soft-key menu as a panel inside the main window. A submenu takes its menu's place in the
// panel, headed by a row that leads back, so no level ever reaches past the window's edges.
// While the panel is open it takes the keys: the arrows move, Return (or Right on a submenu)
// chooses, Back and Left go up a level, the soft keys close it; a tap outside closes it too.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/internal.h"
#include "platform/qt/popups.h"

namespace cb {
namespace {

constexpr int kKindRole = Qt::UserRole;       // what a row is: below
constexpr int kIndexRole = Qt::UserRole + 1;  // its node in the level shown
enum RowKind { kCommandRow, kSubmenuRow, kBackRow };

constexpr int kRowHeight = 22;  // handheld pixels: a row a finger can hit
// ... and on a phone, a tap's size.
int rowHeight() { return std::max(px(kRowHeight), tapSize()); }

class MenuDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    const bool enabled = i.flags() & Qt::ItemIsEnabled;
    const bool current = enabled && (o.state & QStyle::State_Selected);
    const int kind = i.data(kKindRole).toInt();
    p->save();
    p->fillRect(o.rect, current ? QColor(0x23, 0x30, 0x4a) : QColor(Qt::white));
    if (kind == kBackRow) {
      p->setPen(QColor(0xc0, 0xc0, 0xc0));
      p->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
    }
    QFont f = o.font;
    f.setBold(kind == kBackRow);
    p->setFont(f);
    p->setPen(!enabled  ? QColor(0x90, 0x90, 0x90)
              : current ? QColor(Qt::white)
                        : QColor(Qt::black));
    const QRect text = o.rect.adjusted(px(6), 0, -px(6), 0);
    const int arrow =
        kind == kSubmenuRow ? QFontMetrics(f).horizontalAdvance(QChar(0x203A)) + px(4) : 0;
    p->drawText(text.adjusted(0, 0, -arrow, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(f).elidedText(i.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                           text.width() - arrow));
    if (kind == kSubmenuRow)
      p->drawText(text, Qt::AlignRight | Qt::AlignVCenter, QString(QChar(0x203A)));
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(px(60), rowHeight());
  }
};

class MenuPanel;
MenuPanel* gPanel = nullptr;

// Covers the window while the menu is open: a tap anywhere but the panel closes it.
class Backdrop : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void mousePressEvent(QMouseEvent*) override { closeMenuPanel(); }
};

class MenuPanel : public QFrame {
 public:
  MenuPanel(Window* w, int side, QWidget* backdrop)
      : QFrame(backdrop), w_(w), side_(side), nodes_(w->menu), frame_(backdrop->parentWidget()) {
    setObjectName(QStringLiteral("menuPanel"));
    setStyleSheet(QStringLiteral("#menuPanel{background:white;border:1px solid #23304a;}"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("menuList"));
    list_->setFocusPolicy(Qt::NoFocus);  // the screen keeps its focus; keys come to us
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setItemDelegate(new MenuDelegate(list_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);  // the style sheet's border is the frame
    layout->addWidget(list_);
    QObject::connect(list_, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* item) { activate(list_->row(item)); });
    QObject::connect(list_, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
      if (item->flags() & Qt::ItemIsEnabled) list_->setCurrentItem(item);
    });
    if (w->widget) QObject::connect(w->widget, &QObject::destroyed, this, [] { closeMenuPanel(); });
    qApp->installEventFilter(this);
  }
  ~MenuPanel() override {
    qApp->removeEventFilter(this);
    if (gPanel == this) gPanel = nullptr;  // the window went with it
  }

  void showLevel() {
    list_->clear();
    if (!path_.empty())
      addRow(QString(QChar(0x2039)) + u' ' + toQ(parentNode()->text), kBackRow, 0);
    const std::vector<MenuNode>& nodes = level();
    for (size_t i = 0; i < nodes.size(); ++i) {
      QListWidgetItem* item =
          addRow(toQ(nodes[i].text), nodes[i].isSubmenu ? kSubmenuRow : kCommandRow, int(i));
      if (!nodes[i].enabled && !nodes[i].isSubmenu) item->setFlags(Qt::NoItemFlags);
    }
    place();
    // The first row that can be chosen is current; the back row only when nothing else can.
    for (int row = path_.empty() ? 0 : 1; row < list_->count(); ++row)
      if (list_->item(row)->flags() & Qt::ItemIsEnabled) {
        list_->setCurrentRow(row);
        return;
      }
    list_->setCurrentRow(path_.empty() ? -1 : 0);
  }

  // Closes the panel and hands the command (0: none) to the window afterwards.
  void finish(int command) {
    Window* w = w_;
    closeMenuPanel();
    if (command && isLiveWindow(w)) postMessage(w, WM_COMMAND, makeCommand(command, 0), 0);
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (!frame_) return false;
    switch (e->type()) {
      case QEvent::Resize:
        if (obj == frame_) closeMenuPanel();  // rotated: the menu would no longer fit
        return false;
      case QEvent::Show:
        // Another screen came up over the window: the menu was for the one below.
        if (obj->isWidgetType() && static_cast<QWidget*>(obj)->parentWidget() == frame_ &&
            obj != parentWidget())
          closeMenuPanel();
        return false;
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
        break;
      default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(obj);
    if (!widget || widget->window() != frame_->window()) return false;
    if (!isLiveWindow(w_)) {
      closeMenuPanel();  // its screen has gone
      return false;
    }
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_R && (ke->modifiers() & Qt::ControlModifier)) {
      closeMenuPanel();
      return false;  // the rotation goes ahead
    }
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // every key is the menu's while it is open
      return true;
    }
    return key(obj, ke);
  }

  void mousePressEvent(QMouseEvent* e) override { e->accept(); }  // not the backdrop's

 private:
  QListWidgetItem* addRow(const QString& text, int kind, int index) {
    auto* item = new QListWidgetItem(text, list_);
    item->setData(kKindRole, kind);
    item->setData(kIndexRole, index);
    return item;
  }

  const std::vector<MenuNode>& level() const {
    const std::vector<MenuNode>* nodes = &nodes_;
    for (size_t i : path_) nodes = &(*nodes)[i].children;
    return *nodes;
  }
  const MenuNode* parentNode() const {
    const std::vector<MenuNode>* nodes = &nodes_;
    const MenuNode* node = nullptr;
    for (size_t i : path_) {
      node = &(*nodes)[i];
      nodes = &node->children;
    }
    return node;
  }

  void place() {
    QFont bold = list_->font();
    bold.setBold(true);
    const QFontMetrics fm(list_->font()), fmBold(bold);
    int width = px(96);
    for (int row = 0; row < list_->count(); ++row) {
      const QListWidgetItem* item = list_->item(row);
      const bool back = item->data(kKindRole).toInt() == kBackRow;
      width = std::max(width, (back ? fmBold : fm).horizontalAdvance(item->text()) + px(12 + 12));
    }
    const int border = 2;  // the panel's outline, one pixel each side
    const int height = list_->count() * rowHeight() + border;
    QRect anchor(0, clientPixels(), frame_->width(), frame_->height() - clientPixels());
    if (QPushButton* key = w_->keys[side_].button)
      anchor = QRect(key->mapTo(frame_, QPoint(0, 0)), key->size());
    auto placeAt = [&](int w) {
      return placePopup(QSize(w + border, height), anchor, frame_->rect(), PopupSide::above,
                        side_ == 1, 3 * rowHeight() + border);
    };
    QRect r = placeAt(width);
    if (r.height() < height) {
      // It scrolls: room for the scroll bar beside the rows.
      list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      r = placeAt(width + list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    } else {
      list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setGeometry(r);
    list_->scrollToTop();
  }

  void activate(int row) {
    QListWidgetItem* item = list_->item(row);
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    const size_t index = size_t(item->data(kIndexRole).toInt());
    switch (item->data(kKindRole).toInt()) {
      case kBackRow:
        back();
        break;
      case kSubmenuRow:
        path_.push_back(index);
        showLevel();
        break;
      default:
        finish(level()[index].command);
        break;
    }
  }

  void back() {
    if (path_.empty()) {
      finish(0);
      return;
    }
    const size_t from = path_.back();
    path_.pop_back();
    showLevel();
    // Back on the row of the submenu just left.
    for (int row = 0; row < list_->count(); ++row)
      if (list_->item(row)->data(kKindRole).toInt() == kSubmenuRow &&
          size_t(list_->item(row)->data(kIndexRole).toInt()) == from)
        list_->setCurrentRow(row);
  }

  // The next row that can be chosen in the key's direction; the current row stays at an end.
  void move(int key) {
    const int count = list_->count();
    if (count == 0) return;
    auto choosable = [this](int row) {
      return bool(list_->item(row)->flags() & Qt::ItemIsEnabled);
    };
    const int page = std::max(1, list_->viewport()->height() / std::max(1, rowHeight()) - 1);
    const int from = list_->currentRow();
    int target = from;
    switch (key) {
      case Qt::Key_Up:
      case Qt::Key_PageUp: {
        const int steps = key == Qt::Key_Up ? 1 : page;
        for (int row = from - 1, seen = 0; row >= 0 && seen < steps; --row)
          if (choosable(row)) target = row, ++seen;
        break;
      }
      case Qt::Key_Down:
      case Qt::Key_PageDown: {
        const int steps = key == Qt::Key_Down ? 1 : page;
        for (int row = from + 1, seen = 0; row < count && seen < steps; ++row)
          if (choosable(row)) target = row, ++seen;
        break;
      }
      case Qt::Key_Home:
        for (int row = 0; row < count; ++row)
          if (choosable(row)) {
            target = row;
            break;
          }
        break;
      case Qt::Key_End:
        for (int row = count - 1; row >= 0; --row)
          if (choosable(row)) {
            target = row;
            break;
          }
        break;
    }
    if (target != from && target >= 0) {
      list_->setCurrentRow(target);
      list_->scrollToItem(list_->item(target));
    }
  }

  bool key(QObject*, QKeyEvent* e) {
    const int row = list_->currentRow();
    const int kind = row >= 0 ? list_->item(row)->data(kKindRole).toInt() : -1;
    switch (e->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
        // Moved here, never handed to the list: a list at its end ignores the key, which then
        // comes back up to this filter through its parents.
        move(e->key());
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Space:
        activate(row);
        return true;
      case Qt::Key_Right:
        if (kind == kSubmenuRow) activate(row);
        return true;
      case Qt::Key_Left:
      case Qt::Key_Backspace:
        if (!path_.empty()) back();
        return true;
      case Qt::Key_Escape:
        back();
        return true;
      case Qt::Key_F1:
      case Qt::Key_F2:
        finish(0);
        return true;
      default:
        return true;  // nothing reaches the screen under the menu
    }
  }

  Window* w_;
  int side_;
  std::vector<MenuNode> nodes_;  // as it was when opened: the screen may change its own
  std::vector<size_t> path_;     // the submenus entered, by index
  QPointer<QWidget> frame_;
  QListWidget* list_;
};

}  // namespace

QWidget* openMenuPanel(Window* w, int side) {
  closeMenuPanel();
  if (!isLiveWindow(w) || w->menu.empty() || side < 0 || side > 1) return nullptr;
  Window* m = mainWindowIfAny();
  if (!m || !m->widget) return nullptr;
  auto* backdrop = new Backdrop(m->widget);
  backdrop->setObjectName(QStringLiteral("menuBackdrop"));
  backdrop->setGeometry(m->widget->rect());
  gPanel = new MenuPanel(w, side, backdrop);
  gPanel->showLevel();
  backdrop->show();
  backdrop->raise();
  return gPanel;
}

QWidget* menuPanel() { return gPanel; }

void closeMenuPanel() {
  if (!gPanel) return;
  MenuPanel* panel = gPanel;
  gPanel = nullptr;
  qApp->removeEventFilter(panel);
  QWidget* backdrop = panel->parentWidget();
  backdrop->hide();
  backdrop->deleteLater();
}

}  // namespace cb
