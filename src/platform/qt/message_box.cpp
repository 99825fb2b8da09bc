// Message boxes, drawn as the handheld draws them: a box with its title band, centred on the
// program's window and wholly inside it, the text wrapped to the window's width (and scrolled
// when it is longer than the window is tall).
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <cstdio>

#include "platform/qt/internal.h"
#include "platform/qt/popups.h"

namespace cb {
namespace {

// Builds a modal box by hand, without layouts, and turns the way it ends into a button id.
// buildMessageBox finds the area to fill, settles the width, derives the text height from it and
// only then places the children, so those steps cannot change places. showMessageBox runs the box,
// or answers with the default button when there is no display. The answer travels as the dialog's
// result code, with 0 left to mean that no button was chosen. These sizes are handheld pixels and
// go through px() before use.
constexpr int kMargin = 8;   // from the window's edges, handheld pixels
constexpr int kPad = 6;      // inside the box
constexpr int kTitle = 20;   // the title band
constexpr int kButton = 24;  // button height
constexpr int kIcon = 24;

// A frameless dialog that paints its own title band and outline. It carries the answer for a box
// closed without a button, which both reject() and showMessageBox use.
class MessageBoxDialog : public QDialog {
 public:
  MessageBoxDialog(QWidget* parent, QString title, int closedAnswer)
      : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
        title_(std::move(title)),
        closedAnswer_(closedAnswer) {
    setObjectName(QStringLiteral("messageBox"));
    setModal(true);
  }
  int closedAnswer() const { return closedAnswer_; }

 protected:
  // QDialog's own reject() would end with 0 and lose the difference between Cancel, No and OK.
  void reject() override { done(closedAnswer_); }  // Escape, the Back key
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::white);
    QLinearGradient g(0, 0, 0, px(kTitle));
    g.setColorAt(0, QColor(0x4a, 0x5d, 0x7e));
    g.setColorAt(1, QColor(0x23, 0x30, 0x4a));
    p.fillRect(QRect(0, 0, r.width(), px(kTitle)), g);
    p.setPen(Qt::white);
    // Set before the title is drawn, because the shortening below measures with the painter's
    // current font.
    p.setFont(baseFont(kBold));
    p.drawText(QRect(px(kPad), 0, r.width() - 2 * px(kPad), px(kTitle)),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(title_, Qt::ElideRight, r.width() - 2 * px(kPad)));
    p.setPen(QColor(0x23, 0x30, 0x4a));
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's size, so without the -1
    // the right and bottom edges would fall outside the box.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }

 private:
  QString title_;
  int closedAnswer_;
};

struct ButtonDef {
  const char* text;
  int id;
};

std::vector<ButtonDef> buttonsOf(uint32_t flags) {
  // The low four bits choose the button set, listed from left to right. A value not handled here
  // gets a single OK.
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_YESNO:
      return {{"Yes", IDYES}, {"No", IDNO}};
    case MB_YESNOCANCEL:
      return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    default:
      return {{"OK", IDOK}};
  }
}

QIcon iconOf(uint32_t flags) {
  QStyle* s = QApplication::style();
  // The next four bits choose the icon. With none of these values the icon is null, and
  // buildMessageBox then reserves no room for it.
  switch (flags & 0xF0) {
    case MB_ICONSTOP:
      return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case MB_ICONQUESTION:
      return s->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MB_ICONEXCLAMATION:
      return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case MB_ICONINFORMATION:
      return s->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
      return {};
  }
}

// The area the box is centred in: the program's window, or without one a window's worth of
// the screen's middle.
QRect areaFor(Window* owner, QWidget** parent) {
  // The handheld screen, not the desktop window around it: a box never reaches past the
  // screen's edges, whatever the window's size.
  QWidget* frame = nullptr;
  if (Window* m = mainWindowIfAny(); m && m->widget) frame = m->widget;
  if (!frame && isLiveWindow(owner) && owner->widget) frame = owner->widget;
  *parent = frame;
  if (frame) return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect s = screen ? screen->availableGeometry() : QRect(0, 0, px(240), px(320));
  QRect area(0, 0, std::min(s.width(), screenPixels().width()),
             std::min(s.height(), screenPixels().height()));
  area.moveCenter(s.center());
  return area;
}

}  // namespace

std::unique_ptr<QDialog> buildMessageBox(Window* owner, std::u16string_view text,
                                         std::u16string_view title, uint32_t flags) {
  QWidget* parent = nullptr;
  const QRect area = areaFor(owner, &parent);
  const std::vector<ButtonDef> defs = buttonsOf(flags);
  int closed = IDCANCEL;  // what closing the box answers: Cancel, else No, else OK
  if ((flags & 0xF) == MB_YESNO) closed = IDNO;
  if ((flags & 0xF) == MB_OK) closed = IDOK;
  auto box = std::make_unique<MessageBoxDialog>(parent, toQ(title), closed);
  const QFont font = baseFont();
  const QFontMetrics fm(font);
  const int pad = px(kPad);

  // Widths: the box is as wide as its text on one line, or as the window allows.
  const int maxBox = area.width() - 2 * px(kMargin);
  const QIcon icon = iconOf(flags);
  const int iconSpace = icon.isNull() ? 0 : px(kIcon) + pad;
  // The 2 is the painted outline, one pixel each side. At scale 2 in an area 480 wide, maxBox is
  // 480 - 32 = 448 and maxInner is 448 - 24 - 2 = 422.
  const int maxInner = maxBox - 2 * pad - 2;
  // Makes each line ending a single character, so that measuring and drawing see the same breaks.
  const QString body = toQ(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const int flagsWrap = Qt::AlignLeft | Qt::TextWordWrap;
  // The huge height leaves width as the only limit. The result is the width of the longest wrapped
  // line, so a short message gets a narrow box.
  int textWidth =
      fm.boundingRect(QRect(0, 0, maxInner - iconSpace, 1 << 20), flagsWrap, body).width();
  int buttonWidth = px(56);
  for (const ButtonDef& d : defs)
    buttonWidth = std::max(buttonWidth, fm.horizontalAdvance(QString::fromLatin1(d.text)) + px(16));
  const int gap = pad;
  const int n = int(defs.size());
  // Shrinks the buttons when the row would be too wide. With maxInner 422, a gap of 12 and three
  // buttons, each may take (422 - 24) / 3 = 132.
  buttonWidth = std::min(buttonWidth, (maxInner - (n - 1) * gap) / n);
  const int buttonsWidth = n * buttonWidth + (n - 1) * gap;
  const int titleWidth = QFontMetrics(baseFont(kBold)).horizontalAdvance(toQ(title));
  // The widest of text, buttons and title decides, with a floor of 120 handheld pixels, but the
  // window's limit wins over them all. A title that is still too long is shortened in paintEvent.
  const int inner =
      std::min(maxInner, std::max({iconSpace + textWidth, buttonsWidth, titleWidth, px(120)}));
  textWidth = inner - iconSpace;

  // Heights: the text scrolls when the window cannot hold it.
  auto* label = new QLabel(body, box.get());
  label->setObjectName(QStringLiteral("messageText"));
  label->setFont(font);
  // Without this QLabel could take angle brackets in a message for markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // What remains for the text once margins, outline, title band, three pads and the buttons are
  // taken off. At scale 2 in an area 640 high: 640 - 32 - 2 - 40 - 36 - 48 = 482. The sum must
  // match boxHeight below, or a full box would outgrow the area.
  const int maxBody = area.height() - 2 * px(kMargin) - 2 - px(kTitle) - 3 * pad - px(kButton);
  int textHeight = label->heightForWidth(textWidth);
  const bool scrolls = textHeight > maxBody;
  // Saved before the scroll bar is taken off: the scroll area keeps this full width while the
  // label inside becomes narrower.
  const int bodyWidth = textWidth;
  if (scrolls) {
    textWidth -= QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Measured again, since narrower text may wrap into more lines.
    textHeight = label->heightForWidth(textWidth);
  }
  // At least as tall as the icon, so a one-line message does not let the buttons run into it.
  const int bodyHeight = std::min(std::max(textHeight, icon.isNull() ? 0 : px(kIcon)), maxBody);

  const int boxWidth = inner + 2 * pad + 2;
  const int boxHeight = 1 + px(kTitle) + pad + bodyHeight + pad + px(kButton) + pad + 1;
  const int top = 1 + px(kTitle) + pad;
  const int left = 1 + pad;
  if (!icon.isNull()) {
    auto* picture = new QLabel(box.get());
    picture->setPixmap(icon.pixmap(px(kIcon), px(kIcon)));
    picture->setGeometry(left, top, px(kIcon), px(kIcon));
  }
  // The scroll area does not resize its widget by default, so the label needs its full size before
  // it goes in.
  label->resize(textWidth, textHeight);
  if (scrolls) {
    auto* scroll = new QScrollArea(box.get());
    scroll->setObjectName(QStringLiteral("messageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area takes over ownership of the label from the box.
    scroll->setWidget(label);
    scroll->setGeometry(left + iconSpace, top, bodyWidth, bodyHeight);
  } else {
    label->setGeometry(left + iconSpace, top, textWidth, bodyHeight);
  }

  const int defaultId = messageBoxDefault(flags);
  int x = left + (inner - buttonsWidth) / 2;
  const int y = top + bodyHeight + pad;
  for (const ButtonDef& d : defs) {
    auto* b = new QPushButton(QString::fromLatin1(d.text), box.get());
    b->setObjectName(QStringLiteral("button%1").arg(d.id));
    b->setGeometry(x, y, buttonWidth, px(kButton));
    x += buttonWidth + gap;
    // Copied for the handler below, because defs is gone by the time a button is clicked.
    const int id = d.id;
    QDialog* dialog = box.get();
    // The id becomes the result that exec() returns.
    QObject::connect(b, &QPushButton::clicked, dialog, [dialog, id] { dialog->done(id); });
    if (id == defaultId) {
      b->setDefault(true);
      b->setFocus();
    }
  }

  QRect r(0, 0, boxWidth, boxHeight);
  r.moveCenter(area.center());
  box->setGeometry(clampInside(r, area));
  return box;
}

int showMessageBox(Window* owner, std::u16string_view text, std::u16string_view title,
                   uint32_t flags) {
  if (!hasDisplay()) {
    // Nobody can answer: say it on standard error and take the default button.
    std::fprintf(stderr, "%s: %s\n", toQ(title).toUtf8().constData(),
                 toQ(text).toUtf8().constData());
    return messageBoxDefault(flags);
  }
  std::unique_ptr<QDialog> box = buildMessageBox(owner, text, title, flags);
  // exec() runs a nested event loop, so other events are handled meanwhile and the owner may be
  // gone when it returns.
  const int answer = box->exec();
  // A box ended from outside (the program closing) answers as if closed.
  return answer ? answer : static_cast<MessageBoxDialog*>(box.get())->closedAnswer();
}

}  // namespace cb
