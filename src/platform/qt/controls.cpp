// The controls of a template as Qt widgets, and what dialogs do with them by id.
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

#include "platform/qt/internal.h"
#include "platform/qt/popups.h"

namespace cb {
namespace {

// Null until setKeypadTranslator is called; until then characters pass through unchanged.
int (*gTranslate)(int) = nullptr;
// Read only by numberFields; a single-line Ctl::field goes through the translator whatever this
// says.
bool gKeypadActive = false;

constexpr QRgb kGrey = 0x808080;
constexpr int kListRowHeight = 16;

void underline(QWidget* wd) {
  QPainter p(wd);
  // Row height() - 1 is the last one inside the widget; at height() the line would be clipped
  // away.
  p.setPen(QColor(kGrey));
  p.drawLine(0, wd->height() - 1, wd->width(), wd->height() - 1);
}

Qt::Alignment alignOf(uint32_t style) {
  // kRight wins when both flags are set. Only the horizontal part is given; callers add the
  // vertical one.
  Qt::Alignment a = (style & kRight)    ? Qt::AlignRight
                    : (style & kCenter) ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
  return a;
}

class ULabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QLabel::paintEvent(e);
    underline(this);
  }
};

// Edits: digits-only, keypad letters and (for Field) letters going to the dialog.
class LineEdit : public QLineEdit {
 public:
  LineEdit(Window* w, int id, QWidget* parent) : QLineEdit(parent), w_(w), id_(id) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The control is looked up by id for each event rather than kept as a pointer, so an event
    // that comes when the control is gone finds null.
    Control* c = findControl(w_, id_);
    const QString t = e->text();
    // One printable character without Ctrl goes to keypadCharacter first. Editing keys such as
    // Backspace and shortcuts such as Ctrl+C fall through to Qt. Only a Ctl::field lets its
    // letters go on to the dialog.
    if (c && t.size() == 1 && t[0].unicode() >= 32 && !(e->modifiers() & Qt::ControlModifier)) {
      if (keypadCharacter(w_, *c, this, t[0].unicode(), c->kind == Ctl::field)) return;
    }
    QLineEdit::keyPressEvent(e);
  }
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    Control* c = findControl(w_, id_);
    if (c && c->kind == Ctl::field) underline(this);
  }
  void focusInEvent(QFocusEvent* e) override {
    // Qt handles the focus first, so a dialog that selects text in its EN_SETFOCUS handler has the
    // last word.
    QLineEdit::focusInEvent(e);
    // The window coming back to the front (after a rotation, say) is not the field receiving
    // the focus: the dialog would select what is being typed.
    if (e->reason() != Qt::ActiveWindowFocusReason)
      sendMessage(w_, WM_COMMAND, makeCommand(id_, EN_SETFOCUS), 0);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    sendMessage(w_, WM_COMMAND, makeCommand(id_, EN_KILLFOCUS), 0);
  }

 private:
  Window* w_;
  int id_;
};

// Multi-line edits. Qt's usual wrapping (at a word, else anywhere) looks for a word boundary
// from every line of a run that has none, which takes minutes over a long paste without spaces;
// such text is wrapped anywhere instead, which is linear.
class TextEdit : public QPlainTextEdit {
 public:
  explicit TextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    QObject::connect(this, &QPlainTextEdit::textChanged, this,
                     [this] { wrapFor(document()->toRawText()); });
  }
  void setText(const QString& text) {
    wrapFor(text);  // before the text is laid out
    setPlainText(text);
  }

 private:
  static constexpr qsizetype kLongestWord = 1000;
  static bool hasLongRun(const QString& text) {
    qsizetype run = 0;
    for (QChar ch : text) {
      run = ch.isSpace() || ch == QChar::ParagraphSeparator ? 0 : run + 1;
      if (run > kLongestWord) return true;
    }
    return false;
  }
  void wrapFor(const QString& text) {
    const auto mode =
        hasLongRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode) setWordWrapMode(mode);
  }
};

// The self-drawn toggle: black with white text when on, white with a black border when off.
class PushButtonWidget : public QWidget {
 public:
  PushButtonWidget(Window* w, int id, QWidget* parent) : QWidget(parent), w_(w), id_(id) {
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    Control* c = findControl(w_, id_);
    if (!c) return;
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, c->checked ? Qt::black : Qt::white);
    if (!c->checked) {
      p.setPen(Qt::black);
      // drawRect paints one pixel beyond the rectangle's width and height. A 40 by 20 widget
      // passes 39 by 19, which keeps the right and bottom edges inside.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    QString text = property("cbText").toString();
    if (c->style & kBitmap) {
      QPixmap pm = renderImage(text.toStdString().c_str(), width() - px(4), height() - px(4));
      p.drawPixmap((width() - pm.width()) / 2, (height() - pm.height()) / 2, pm);
    } else {
      p.setPen(c->checked ? Qt::white : Qt::black);
      p.setFont(font());
      p.drawText(r.adjusted(px(3), 0, -px(3), 0), int(alignOf(c->style) | Qt::AlignVCenter), text);
    }
    if (hasFocus()) {
      p.setPen(QPen(c->checked ? Qt::white : Qt::black, 1, Qt::DotLine));
      // Two pixels in from the edge and in the contrasting colour, so the focus shows in both
      // states.
      p.drawRect(r.adjusted(2, 2, -3, -3));
    }
  }
  // A click only reports a command. The state does not flip here; it changes when checkItem is
  // called.
  void mouseReleaseEvent(QMouseEvent*) override { sendCommand(w_, id_); }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Space)
      sendCommand(w_, id_);
    else
      QWidget::keyPressEvent(e);
  }

 private:
  Window* w_;
  int id_;
};

class OwnerButton : public QAbstractButton {
 public:
  OwnerButton(Window* w, int id, QWidget* parent) : QAbstractButton(parent), w_(w), id_(id) {
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Window* w_;
  int id_;
};

class PaintedWidget : public QWidget {
 public:
  PaintedWidget(Window* w, int id, QWidget* parent) : QWidget(parent), w_(w), id_(id) {}

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override { sendCommand(w_, id_); }

 private:
  Window* w_;
  int id_;
};

class PictureWidget : public QWidget {
 public:
  PictureWidget(Window* w, int id, QWidget* parent) : QWidget(parent), w_(w), id_(id) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    Control* c = findControl(w_, id_);
    if (!c || c->image.empty()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, renderImage(c->image.c_str(), width(), height()));
  }

 private:
  Window* w_;
  int id_;
};

// The rows of a spinner's open list as the style draws them, only never shorter than a tap on a
// phone (elsewhere exactly as the style has them).
class TapTallRows : public QAbstractItemDelegate {
 public:
  TapTallRows(QAbstractItemDelegate* styled, QObject* parent)
      : QAbstractItemDelegate(parent), styled_(styled) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    styled_->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = styled_->sizeHint(option, index);
    s.setHeight(std::max(s.height(), tapSize()));
    return s;
  }
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    return styled_->editorEvent(event, model, option, index);
  }

 private:
  QPointer<QAbstractItemDelegate> styled_;  // the combo box's own, which it keeps
};

// A spinner list. Its first tap opens the list; a second tap soon after, on the spinner or on
// the list it opened, is a double tap: the list closes and the dialog hears NM_DBLCLK.
// The list itself is made when it first opens: building Qt's list view for every spinner of a
// screen is a good part of what opening that screen costs, and most lists are never opened.
class SpinnerBox : public QComboBox {
 public:
  SpinnerBox(Window* w, int id, QWidget* parent) : QComboBox(parent), w_(w), id_(id) {}

  // The list, ready as the golfer gets it: in the spinner's font, rows a finger can pick, double
  // taps heard.
  QAbstractItemView* list() {
    if (!listReady_) {
      listReady_ = true;
      view()->viewport()->installEventFilter(this);
      setItemDelegate(new TapTallRows(itemDelegate(), this));
      if (fontPending_) {
        QEvent fontChange(QEvent::FontChange);
        QComboBox::changeEvent(&fontChange);
      }
    }
    return view();
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && secondTap()) return;
    tapped_.start();
    QComboBox::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && secondTap()) return;
    QComboBox::mouseDoubleClickEvent(e);
  }
  QSize sizeHint() const override {
    hinted_ = true;
    return QComboBox::sizeHint();
  }
  // Qt makes the list on every font change, to give it the font. Until the list is wanted and
  // while no size worked out from the old font is kept, the font waits for it.
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::FontChange && !listReady_ && !hinted_) {
      fontPending_ = true;
      // Past QComboBox on purpose: its handler would make the list now, to hand it the font.
      QWidget::changeEvent(e);  // NOLINT(bugprone-parent-virtual-call)
      return;
    }
    QComboBox::changeEvent(e);
  }
  void showPopup() override {
    list();  // before Qt sizes the list by its rows
    QComboBox::showPopup();
    // Taps outside the list's rows land on its frame.
    if (QWidget* frame = view()->parentWidget(); frame && frame != watchedFrame_) {
      frame->installEventFilter(this);
      watchedFrame_ = frame;
    }
  }
  bool eventFilter(QObject* obj, QEvent* e) override {
    // Only the list's own parts are watched, so a list not made yet is none of them.
    if (listReady_ && (obj == view()->viewport() || obj == watchedFrame_) &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && secondTap())
      return true;
    return QComboBox::eventFilter(obj, e);
  }

 private:
  bool secondTap() {
    if (!tapped_.isValid() || tapped_.elapsed() > QApplication::doubleClickInterval()) return false;
    tapped_.invalidate();
    hidePopup();
    if (isLiveWindow(w_)) sendNotify(w_, id_, NM_DBLCLK, currentIndex());
    return true;
  }
  Window* w_;
  int id_;
  QElapsedTimer tapped_;
  QPointer<QWidget> watchedFrame_;
  bool listReady_ = false;
  bool fontPending_ = false;
  mutable bool hinted_ = false;
};

// List rows a finger can pick out: at least kListRowHeight handheld pixels, whatever the font,
// and a tap's size on a phone.
class TapRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(std::max({s.height(), px(kListRowHeight), tapSize()}));
    return s;
  }
};

class FrameWidget : public QWidget {
 public:
  FrameWidget(Color c, QWidget* parent) : QWidget(parent), colour_(toColor(c)) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

 private:
  QColor colour_;
};

}  // namespace

// Painting through the layer's painter lives in painting.cpp.
void paintOwnerButton(Window* w, int id, QAbstractButton* b);
void paintPaintedControl(Window* w, int id, QWidget* widget);
void OwnerButton::paintEvent(QPaintEvent*) { paintOwnerButton(w_, id_, this); }
void PaintedWidget::paintEvent(QPaintEvent*) { paintPaintedControl(w_, id_, this); }

// The pointer leads into w->controls and is good only while that entry stays. A dead window or an
// unknown id gives null, and the functions below that take an id build on this: they then do
// nothing or return an empty value.
Control* findControl(Window* w, int id) {
  if (!isLiveWindow(w)) return nullptr;
  auto it = w->controls.find(id);
  return it == w->controls.end() ? nullptr : &it->second;
}

QWidget* createControlWidget(Window* w, const ControlTemplate& t, Control& c) {
  keepPopupsInside();  // the lists, calendars and menus these controls open
  QWidget* parent = w->client;
  const QString text = t.text ? toQ(t.text) : QString();
  const int id = t.id;
  QWidget* out = nullptr;
  switch (t.kind) {
    case Ctl::text:
    case Ctl::utext: {
      QLabel* l = t.kind == Ctl::utext ? new ULabel(text, parent) : new QLabel(text, parent);
      // Taller than a line: a paragraph that wraps; else one line centred on its row.
      l->setWordWrap(t.h >= 28);
      l->setAlignment(alignOf(t.style) | (t.h >= 28 ? Qt::AlignTop : Qt::AlignVCenter));
      if (t.style & kWhiteText) l->setStyleSheet(QStringLiteral("color: white;"));
      out = l;
      break;
    }
    case Ctl::edit:
    case Ctl::field:
      if (t.style & kMultiLine) {
        auto* e = new TextEdit(parent);
        e->setText(text);
        e->setReadOnly(t.style & kReadOnly);
        out = e;
      } else {
        auto* e = new LineEdit(w, id, parent);
        if (!text.isEmpty()) e->setText(text);  // a new edit is empty: no layout for nothing
        e->setReadOnly(t.style & kReadOnly);
        e->setAlignment(alignOf(t.style) | Qt::AlignVCenter);
        if (t.kind == Ctl::field) e->setFrame(false);
        // A touch screen's keyboard opens on its number pad for a number.
        if (t.style & kDigits) e->setInputMethodHints(Qt::ImhDigitsOnly);
        c.keypad = t.kind == Ctl::field;
        QObject::connect(e, &QLineEdit::textEdited, e,
                         [w, id] { sendMessage(w, WM_COMMAND, makeCommand(id, EN_CHANGE), 0); });
        out = e;
      }
      break;
    case Ctl::button: {
      auto* b = new QPushButton(text, parent);
      b->setAutoDefault(false);
      QObject::connect(b, &QPushButton::clicked, b, [w, id] { sendCommand(w, id); });
      out = b;
      break;
    }
    case Ctl::check: {
      auto* b = new QCheckBox(text, parent);
      b->setStyleSheet(QStringLiteral("QCheckBox::indicator{width:%1px;height:%1px;}").arg(px(12)));
      QObject::connect(b, &QCheckBox::clicked, b, [w, id] { sendCommand(w, id); });
      out = b;
      break;
    }
    case Ctl::pushButton:
      out = new PushButtonWidget(w, id, parent);
      out->setProperty("cbText", text);
      break;
    case Ctl::ownerButton: {
      auto* b = new OwnerButton(w, id, parent);
      b->setText(text);
      QObject::connect(b, &QAbstractButton::clicked, b, [w, id] { sendCommand(w, id); });
      out = b;
      break;
    }
    case Ctl::spinner: {
      auto* b = new SpinnerBox(w, id, parent);
      QObject::connect(b, &QComboBox::activated, b,
                       [w, id] { sendMessage(w, WM_COMMAND, makeCommand(id, CBN_SELCHANGE), 0); });
      out = b;
      break;
    }
    case Ctl::listView: {
      auto* v = new QTreeWidget(parent);
      v->setItemDelegate(new TapRowDelegate(v));
      v->setRootIsDecorated(false);
      v->setUniformRowHeights(true);
      v->setAllColumnsShowFocus(true);
      v->setSelectionBehavior(QAbstractItemView::SelectRows);
      v->setSelectionMode(QAbstractItemView::SingleSelection);
      v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      v->setColumnCount(0);
      v->header()->setStretchLastSection(false);
      v->header()->setSectionsMovable(false);
      v->setIconSize(QSize(px(16), px(16)));
      QObject::connect(v, &QTreeWidget::itemDoubleClicked, v,
                       [w, id, v](QTreeWidgetItem* item, int) {
                         sendNotify(w, id, NM_DBLCLK, v->indexOfTopLevelItem(item));
                       });
      QObject::connect(v, &QTreeWidget::currentItemChanged, v,
                       [w, id, v](QTreeWidgetItem* item, QTreeWidgetItem*) {
                         sendNotify(w, id, LVN_ITEMCHANGED,
                                    item ? v->indexOfTopLevelItem(item) : -1);
                       });
      out = v;
      break;
    }
    case Ctl::dateTime: {
      auto* d = new QDateTimeEdit(parent);
      d->setTimeSpec(Qt::UTC);  // the seconds are local time already; no zone arithmetic
      QString date = QLocale::system().dateFormat(QLocale::ShortFormat);
      QString time = QLocale::system().timeFormat(QLocale::ShortFormat);
      time.remove(QStringLiteral(":ss"));
      d->setDisplayFormat((t.style & kTimeOnly)   ? time
                          : (t.style & kDateOnly) ? date
                                                  : date + QStringLiteral("  ") + time);
      d->setCalendarPopup(!(t.style & kTimeOnly));
      if (QCalendarWidget* cal = d->calendarWidget()) {
        // Narrow enough for the handheld's window: no week numbers, short day names.
        cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        cal->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
      }
      QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d,
                       [w, id] { sendNotify(w, id, DTN_DATETIMECHANGE, -1); });
      out = d;
      break;
    }
    case Ctl::progress: {
      auto* b = new QProgressBar(parent);
      b->setTextVisible(false);
      out = b;
      break;
    }
    case Ctl::tabs: {
      auto* b = new QTabBar(parent);
      b->setExpanding(false);
      QObject::connect(b, &QTabBar::currentChanged, b,
                       [w, id](int index) { sendNotify(w, id, TCN_SELCHANGE, index); });
      out = b;
      break;
    }
    case Ctl::picture:
      out = new PictureWidget(w, id, parent);
      c.image = text.toStdString();
      break;
    case Ctl::painted:
      out = new PaintedWidget(w, id, parent);
      break;
    case Ctl::frame:
      out = new FrameWidget(t.style & 0xFFFFFF, parent);
      c.style = t.style & ~0xFFFFFFu;
      break;
  }
  out->setObjectName(QStringLiteral("c%1").arg(id));
  out->setFont(baseFont(t.style & (kBold | kSmall)));
  if (t.style & kDisabled) out->setEnabled(false);
  c.userHidden = (t.style & kHidden) != 0;
  return out;
}

namespace {

// Where a template's rectangle lies in the client area, in window pixels, at the dialog's
// scales.
QRect placedRect(const Window* w, const ControlTemplate& t) {
  const double sx = w->sx > 0 ? w->sx : scaleX(), sy = w->sy > 0 ? w->sy : scaleY();
  auto at = [](int v, double s) { return int(std::lround(v * s)); };
  const int x = at(t.x, sx), y = at(t.y, sy);
  return QRect(x, y, at(t.x + t.w, sx) - x, at(t.y + t.h, sy) - y);
}

}  // namespace

void placeControl(Window* w, Control& c, const ControlTemplate& t) {
  if (!c.widget) return;
  c.widget->setGeometry(placedRect(w, t));
  c.widget->setVisible(!c.userHidden && !c.layoutHidden);
}

namespace {

// What a golfer taps: everything that takes a tap or the keyboard, but lists (their rows are
// the delegate's), texts, pictures, painted controls and bands.
bool tappedKind(Ctl k) {
  switch (k) {
    case Ctl::edit:
    case Ctl::field:
    case Ctl::button:
    case Ctl::check:
    case Ctl::pushButton:
    case Ctl::ownerButton:
    case Ctl::spinner:
    case Ctl::dateTime:
    case Ctl::tabs:
      return true;
    default:
      return false;
  }
}

// Controls whose content is a few digits or a drawing, which may give a narrower neighbour
// what they have beyond a tap's size.
bool yieldingKind(Ctl k) { return k == Ctl::field || k == Ctl::edit || k == Ctl::ownerButton; }

struct Placed {
  const ControlTemplate* t;
  QRect r;
  bool counts;  // not hidden by this layout: shown now or when the screen shows it
};

bool apart(const ControlTemplate& a, const ControlTemplate& b) {
  return !(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h);
}

// Grows p's span along one axis (vertical: top and bottom, else left and right) towards size:
// into the room up to the nearest control beside it on each side (a tappable one keeps a gap),
// half the missing size each way, the rest from the other side when one runs out; then from a
// neighbour that can spare it (yieldingKind, larger than size).
void growAlong(std::vector<Placed>& placed, Placed& p, bool vertical, const QRect& area, int size,
               int gap) {
  QRect& r = p.r;
  auto lo = [vertical](const QRect& q) { return vertical ? q.top() : q.left(); };
  auto hi = [vertical](const QRect& q) { return (vertical ? q.bottom() : q.right()) + 1; };
  auto across = [vertical](const QRect& a, const QRect& b) {
    return vertical ? a.left() <= b.right() && b.left() <= a.right()
                    : a.top() <= b.bottom() && b.top() <= a.bottom();
  };
  auto setSpan = [vertical](QRect& q, int from, int to) {
    if (vertical) {
      q.setTop(from);
      q.setBottom(to - 1);
    } else {
      q.setLeft(from);
      q.setRight(to - 1);
    }
  };
  // The nearest edges beside r on each side, leaving out one control, and which controls
  // they are.
  auto bounds = [&](const Placed* skip, int& low, int& high, Placed** below, Placed** above) {
    low = lo(area);
    high = hi(area);
    for (Placed& o : placed) {
      if (&o == &p || &o == skip || !apart(*o.t, *p.t) || !across(o.r, r)) continue;
      const int keep = tappedKind(o.t->kind) ? gap : 0;
      if (hi(o.r) <= lo(r) && hi(o.r) + keep >= low) {
        low = hi(o.r) + keep;
        if (below) *below = &o;
      }
      if (lo(o.r) >= hi(r) && lo(o.r) - keep <= high) {
        high = lo(o.r) - keep;
        if (above) *above = &o;
      }
    }
  };
  int low = 0, high = 0;
  Placed* below = nullptr;
  Placed* above = nullptr;
  bounds(nullptr, low, high, &below, &above);
  int from = lo(r), to = hi(r);
  const int need = size - (to - from);
  if (need <= 0) return;
  int down = std::min(std::max(0, from - low), need / 2);
  int up = std::min(std::max(0, high - to), need - down);
  down = std::min(std::max(0, from - low), need - up);
  from -= down;
  to += up;
  // A neighbour that can spare some (it stays a tap's size): half the rest from each side, all
  // of it from one when the other has none; only as far as nothing else stands.
  for (int pass = 0; pass < 2 && to - from < size; ++pass) {
    for (Placed* n : {below, above}) {
      const int missing = size - (to - from);
      if (!n || missing <= 0 || !yieldingKind(n->t->kind) || !tappedKind(n->t->kind)) continue;
      const int want = pass == 0 ? (missing + 1) / 2 : missing;
      int otherLow = 0, otherHigh = 0;
      bounds(n, otherLow, otherHigh, nullptr, nullptr);
      if (n == below) {
        const int at = std::max({from - want, lo(n->r) + size + gap, otherLow});
        if (at >= from) continue;
        from = at;
        setSpan(n->r, lo(n->r), std::min(hi(n->r), from - gap));
      } else {
        const int at = std::min({to + want, hi(n->r) - size - gap, otherHigh});
        if (at <= to) continue;
        to = at;
        setSpan(n->r, std::max(lo(n->r), to + gap), hi(n->r));
      }
    }
  }
  setSpan(r, from, to);
}

}  // namespace

int fitTaps(Window* w) {
  const int size = tapSize();
  if (!isLiveWindow(w) || !w->tmpl || size <= 0 || !w->client) return 0;
  const int gap = std::max(1, px(1));  // what keeps two controls a golfer taps apart
  // Every control of the layout stands in the way, shown or not (the screen may show it
  // later); controls the layout lays on top of each other ignore each other.
  std::vector<Placed> placed;
  for (const ControlTemplate& t : w->tmpl->controls) {
    const Control* c = findControl(w, t.id);
    placed.push_back({&t, placedRect(w, t), c && !c->layoutHidden});
  }
  const QRect area(0, 0, w->client->width(), w->client->height());
  for (Placed& p : placed) {
    if (!tappedKind(p.t->kind)) continue;
    growAlong(placed, p, true, area, size, gap);
    growAlong(placed, p, false, area, size, gap);
  }
  int shortest = 0;
  for (const Placed& p : placed) {
    Control* c = findControl(w, p.t->id);
    if (c && c->widget && c->widget->geometry() != p.r) c->widget->setGeometry(p.r);
    if (p.counts && tappedKind(p.t->kind) && p.r.height() < size)
      shortest = shortest ? std::min(shortest, p.r.height()) : p.r.height();
  }
  return shortest;
}

void applyControlFont(Control& c) {
  if (!c.widget) return;
  QFont f = baseFont(c.fontHeight ? (c.fontBold ? kBold : 0) : c.style & (kBold | kSmall));
  if (c.fontHeight) f.setPixelSize(std::max(1, px(c.fontHeight)));
  c.widget->setFont(f);
}

bool hasItem(Window* w, int id) { return findControl(w, id) != nullptr; }

void setItemText(Window* w, int id, std::u16string_view text) {
  Control* c = findControl(w, id);
  if (!c || !c->widget) return;
  const QString q = toQ(text);
  QWidget* wd = c->widget;
  if (auto* l = qobject_cast<QLabel*>(wd))
    l->setText(q);
  else if (auto* e = qobject_cast<QLineEdit*>(wd))
    e->setText(q);
  else if (auto* m = dynamic_cast<TextEdit*>(wd))
    m->setText(q);
  else if (auto* b = qobject_cast<QAbstractButton*>(wd))
    b->setText(q);
  else {
    wd->setProperty("cbText", q);
    wd->update();
  }
}

std::u16string itemText(Window* w, int id) {
  Control* c = findControl(w, id);
  if (!c || !c->widget) return {};
  QWidget* wd = c->widget;
  if (auto* l = qobject_cast<QLabel*>(wd)) return fromQ(l->text());
  if (auto* e = qobject_cast<QLineEdit*>(wd)) return fromQ(e->text());
  if (auto* m = qobject_cast<QPlainTextEdit*>(wd)) return fromQ(m->toPlainText());
  if (auto* b = qobject_cast<QAbstractButton*>(wd)) return fromQ(b->text());
  if (auto* cb = qobject_cast<QComboBox*>(wd)) return fromQ(cb->currentText());
  return fromQ(wd->property("cbText").toString());
}

void setItemInt(Window* w, int id, int value) { setItemText(w, id, fromQ(QString::number(value))); }

// Spaces around the number are allowed. Empty or other text gives 0, so only ok tells a typed 0
// from no number; ok may be null.
int itemInt(Window* w, int id, bool* ok) {
  bool good = false;
  int v = toQ(itemText(w, id)).trimmed().toInt(&good);
  if (ok) *ok = good;
  return good ? v : 0;
}

void checkItem(Window* w, int id, bool on) {
  Control* c = findControl(w, id);
  if (!c || !c->widget) return;
  // A check box keeps its own state, which a user's click changes without touching c->checked;
  // isChecked therefore asks the box. setChecked does not emit clicked, so no command goes out
  // from here.
  if (auto* b = qobject_cast<QCheckBox*>(c->widget.data())) b->setChecked(on);
  c->checked = on;
  // Paints at once rather than on return to the event loop, so the new state shows even when the
  // handler goes on working.
  c->widget->repaint();
}

bool isChecked(Window* w, int id) {
  Control* c = findControl(w, id);
  if (!c || !c->widget) return false;
  if (auto* b = qobject_cast<QCheckBox*>(c->widget.data())) return b->isChecked();
  return c->checked;
}

void enableItem(Window* w, int id, bool on) {
  if (Control* c = findControl(w, id); c && c->widget) c->widget->setEnabled(on);
}
bool isItemEnabled(Window* w, int id) {
  Control* c = findControl(w, id);
  return c && c->widget && c->widget->isEnabled();
}
void showItem(Window* w, int id) {
  if (Control* c = findControl(w, id); c && c->widget) {
    c->userHidden = false;
    c->widget->setVisible(!c->layoutHidden);
  }
}
void hideItem(Window* w, int id) {
  if (Control* c = findControl(w, id); c && c->widget) {
    c->userHidden = true;
    c->widget->hide();
  }
}
bool isItemVisible(Window* w, int id) {
  Control* c = findControl(w, id);
  return c && c->widget && !c->userHidden && !c->layoutHidden && c->widget->isVisibleTo(w->client);
}
void focusItem(Window* w, int id) {
  if (Control* c = findControl(w, id); c && c->widget) c->widget->setFocus();
}
int focusedItem(Window* w) {
  if (!isLiveWindow(w)) return 0;
  // The dialog's own focus child: it is kept even while the window is not the active one.
  QWidget* f = w->widget ? w->widget->focusWidget() : nullptr;
  if (!f) f = QApplication::focusWidget();
  for (auto& [id, c] : w->controls)
    if (c.widget && f && (f == c.widget || c.widget->isAncestorOf(f))) return id;
  return 0;
}

Window* keyboardFocus(int* control) {
  if (control) *control = 0;
  QWidget* f = QApplication::focusWidget();
  if (!f) return nullptr;
  // The innermost dialog that holds it: a modal screen lies inside the frame beside the view.
  Window* found = nullptr;
  for (Window* d : openDialogs()) {
    if (!d->widget || !(d->widget == f || d->widget->isAncestorOf(f))) continue;
    found = d;
  }
  if (found && control)
    for (auto& [id, c] : found->controls)
      if (c.widget && (f == c.widget || c.widget->isAncestorOf(f))) *control = id;
  return found;
}

void limitText(Window* w, int id, int chars) {
  Control* c = findControl(w, id);
  if (!c) return;
  c->limit = chars;
  if (auto* e = qobject_cast<QLineEdit*>(c->widget.data()))
    e->setMaxLength(chars > 0 ? chars : 32767);
}
int textLimit(Window* w, int id) {
  Control* c = findControl(w, id);
  return c ? c->limit : 0;
}
void selectAllText(Window* w, int id) {
  Control* c = findControl(w, id);
  if (!c) return;
  if (auto* e = qobject_cast<QLineEdit*>(c->widget.data())) e->selectAll();
  if (auto* m = qobject_cast<QPlainTextEdit*>(c->widget.data())) m->selectAll();
}
void setItemBold(Window* w, int id, bool bold) {
  if (Control* c = findControl(w, id); c && c->widget) {
    c->style = bold ? c->style | kBold : c->style & ~kBold;
    c->fontHeight = 0;
    applyControlFont(*c);
  }
}
int fontHeight(bool bold) { return unpx(baseFont(bold ? kBold : 0).pixelSize()); }
void setItemFontHeight(Window* w, int id, int height, bool bold) {
  Control* c = findControl(w, id);
  if (!c || !c->widget) return;
  c->fontHeight = std::max(1, height);
  c->fontBold = bold;
  applyControlFont(*c);
}
void redrawItem(Window* w, int id) {
  if (Control* c = findControl(w, id); c && c->widget) c->widget->update();
}
intptr_t itemData(Window* w, int id) {
  Control* c = findControl(w, id);
  return c ? c->data : 0;
}
void setItemData(Window* w, int id, intptr_t data) {
  if (Control* c = findControl(w, id)) {
    c->data = data;
    if (c->widget) c->widget->update();
  }
}
void setPicture(Window* w, int id, const char* image) {
  if (Control* c = findControl(w, id)) {
    c->image = image ? image : "";
    if (c->widget) c->widget->update();
  }
}
Rect itemRect(Window* w, int id) {
  Control* c = findControl(w, id);
  if (!c || !c->widget) return {0, 0, 0, 0};
  const QRect r = c->widget->geometry();
  const double sx = w->sx > 0 ? w->sx : scaleX(), sy = w->sy > 0 ? w->sy : scaleY();
  auto back = [](int v, double s) { return int(std::lround(v / s)); };
  return {back(r.x(), sx), back(r.y(), sy), back(r.width(), sx), back(r.height(), sy)};
}

// Moves the focus once the text has reached the limit; without a limit it does nothing. The search
// runs forward through w->order to the next edit or field that is enabled and not hidden. After
// the last one the focus stays where it is, with no wrap round to the first.
void advanceWhenFull(Window* w, int id, bool selectAll) {
  Control* c = findControl(w, id);
  if (!c || c->limit <= 0 || int(itemText(w, id).size()) < c->limit) return;
  auto it = std::find(w->order.begin(), w->order.end(), id);
  for (++it; it != w->order.end(); ++it) {
    Control* n = findControl(w, *it);
    if (n && (n->kind == Ctl::edit || n->kind == Ctl::field) && n->widget &&
        n->widget->isEnabled() && n->widget->isVisibleTo(w->client)) {
      n->widget->setFocus();
      if (selectAll) selectAllText(w, *it);
      return;
    }
  }
}

void setKeypadTranslator(int (*translate)(int), bool active) {
  gTranslate = translate;
  gKeypadActive = active;
}

int keypadDigitOf(int ch) { return gTranslate ? gTranslate(ch) : ch; }

// Works on the controls the window has at the time of the call, so it must run after they are
// made. It only switches keypad on; it does not clear the flag again.
void numberFields(Window* w) {
  if (!isLiveWindow(w) || !gKeypadActive) return;
  for (auto& [id, c] : w->controls)
    if (c.kind == Ctl::edit && (c.style & kDigits)) c.keypad = true;
}

// Returns true when the character is dealt with and the edit must not insert it itself. In order,
// a shortcut letter goes to the dialog, a non-digit for a digits-only control is dropped, and a
// translated character is inserted in place of the typed one. If the translator turns 'w' into
// '1', a digits-only keypad edit receives '1'; a '5' that stays '5' returns false and Qt inserts
// it.
bool keypadCharacter(Window* w, Control& c, QWidget* target, int ch, bool forwardLetters) {
  int out = c.keypad ? keypadDigitOf(ch) : ch;
  // The test looks at the translated character: a key that became a digit is no longer a letter,
  // so it stays with the field. What the dialog receives is the character as typed.
  if (forwardLetters && (out == 13 || out == VK_ACTION || (out < 128 && std::isalpha(out)))) {
    // Letters are the dialog's shortcuts; the field never sees them.
    sendMessage(w, WM_CHAR, uintptr_t(ch), 0);
    return true;
  }
  if ((c.style & kDigits) && !(out >= '0' && out <= '9')) return true;  // swallowed
  if (out != ch) {
    if (auto* e = qobject_cast<QLineEdit*>(target)) {
      e->insert(QString(QChar(out)));
      sendMessage(w, WM_COMMAND, makeCommand(c.id, EN_CHANGE), 0);
    }
    return true;
  }
  return false;
}

// Sends key events one at a time, so the text takes the same path as typing: the key filter,
// LineEdit::keyPressEvent and the digit and length limits. Each event is handled before sendEvent
// returns.
void typeText(Window* w, int id, std::u16string_view text) {
  Control* c = findControl(w, id);
  if (!c || !c->widget) return;
  c->widget->setFocus();
  for (char16_t ch : text) {
    const QString s = QString(QChar(ch));
    int key = QChar(ch).isLetter() ? Qt::Key_A + (QChar(ch).toUpper().unicode() - 'A')
              : ch == u'\b'        ? Qt::Key_Backspace
                                   : int(ch);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch == u'\b' ? QString() : s);
    QApplication::sendEvent(c->widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, s);
    QApplication::sendEvent(c->widget, &release);
  }
}

// Sends only a press. The event passes the application's key filter first, so soft keys, Back and
// rotation act as from a keyboard. What the filter leaves goes to the focused control, or to the
// client area when there is none.
void sendKey(Window* w, int key) {
  if (!isLiveWindow(w)) return;
  int qkey = key == VK_F1       ? Qt::Key_F1
             : key == VK_F2     ? Qt::Key_F2
             : key == VK_TBACK  ? Qt::Key_Escape
             : key == VK_RETURN ? Qt::Key_Return
             : key == VK_ROTATE ? Qt::Key_R
             : key == VK_UP     ? Qt::Key_Up
             : key == VK_DOWN   ? Qt::Key_Down
             : key == VK_LEFT   ? Qt::Key_Left
             : key == VK_RIGHT  ? Qt::Key_Right
                                : key;
  // The key filter knows rotation as Ctrl+R, so a plain R would not turn the screen.
  Qt::KeyboardModifiers mods = key == VK_ROTATE ? Qt::ControlModifier : Qt::NoModifier;
  QWidget* target = nullptr;
  if (int f = focusedItem(w)) target = findControl(w, f)->widget;
  if (!target) target = w->client;
  QKeyEvent press(QEvent::KeyPress, qkey, mods);
  QApplication::sendEvent(target, &press);
}

}  // namespace cb
