// Whether a control shows its whole text: the layout checks ask it of every screen.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "platform/qt/internal.h"

namespace cb {
namespace {

// Fonts hint and round differently from one display to the next: a text must fit with this
// much to spare (in per mille of its width).
constexpr int kSlackPerMille = 40;

int withSlack(int width) { return width + (width * kSlackPerMille + 999) / 1000; }

bool labelFits(const QLabel* l) {
  const QString text = l->text();
  if (text.isEmpty()) return true;
  const QFontMetrics fm(l->font());
  const QRect room = l->contentsRect();
  if (!l->wordWrap()) return withSlack(fm.horizontalAdvance(text)) <= room.width();
  // Wrapped: every word on a line of its own at worst, and all the lines within the height,
  // laid out as if the control were a little narrower.
  for (const QString& word :
       text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    if (withSlack(fm.horizontalAdvance(word)) > room.width()) return false;
  const int narrower = room.width() * 1000 / (1000 + kSlackPerMille);
  const QRect needed =
      fm.boundingRect(QRect(0, 0, narrower, 1 << 20), Qt::TextWordWrap | l->alignment(), text);
  return needed.height() <= room.height();
}

bool buttonFits(const QAbstractButton* b) {
  const QString text = b->text();
  if (text.isEmpty()) return true;
  const QFontMetrics fm(b->font());
  int room = b->width();
  if (auto* check = qobject_cast<const QCheckBox*>(b)) {
    QStyleOptionButton option;
    option.initFrom(check);
    room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
  } else if (qobject_cast<const QPushButton*>(b)) {
    room -= 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin);
  }
  return withSlack(fm.horizontalAdvance(text)) <= room;
}

}  // namespace

bool textFits(Window* w, int id) {
  Control* c = findControl(w, id);
  if (!c || !c->widget) return true;
  if (c->style & kBitmap) return true;
  if (auto* l = qobject_cast<QLabel*>(c->widget.data())) return labelFits(l);
  if (c->kind == Ctl::button || c->kind == Ctl::check)
    if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data())) return buttonFits(b);
  return true;
}

}  // namespace cb
