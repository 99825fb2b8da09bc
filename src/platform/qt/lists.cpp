// Spinner lists, list views, date pickers, progress bars and tabs.
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

#include "platform/qt/internal.h"

namespace cb {
namespace {

// Finds the control by id and casts its widget to T. The result is null for an unknown id, for a
// widget already deleted (the QPointer has cleared itself) and for a widget of another class, so
// callers test it and fall back to -1, 0 or an empty text.
template <typename T>
T* widgetOf(Window* w, int id) {
  Control* c = findControl(w, id);
  return c ? qobject_cast<T*>(c->widget.data()) : nullptr;
}

// QComboBox::addItem stores its data under this same role, so listData can read what listAdd gave.
// In list views it holds the row's value in column 0, and on the header item each column's
// alignment.
constexpr int kDataRole = Qt::UserRole;

}  // namespace

// --- Spinner lists -----------------------------------------------------------------------------

int listAdd(Window* w, int id, std::u16string_view text, intptr_t data) {
  auto* b = widgetOf<QComboBox>(w, id);
  if (!b) return -1;
  // The first item added to an empty combo box becomes current, which would otherwise signal a
  // choice the user did not make.
  const QSignalBlocker quiet(b);
  b->addItem(toQ(text), QVariant::fromValue<qlonglong>(data));
  return b->count() - 1;
}

void listClear(Window* w, int id) {
  if (auto* b = widgetOf<QComboBox>(w, id)) {
    const QSignalBlocker quiet(b);
    b->clear();
  }
}

int listCount(Window* w, int id) {
  auto* b = widgetOf<QComboBox>(w, id);
  return b ? b->count() : 0;
}

void listSelect(Window* w, int id, int index) {
  if (auto* b = widgetOf<QComboBox>(w, id)) {
    const QSignalBlocker quiet(b);
    // An index out of range clears the choice: with 3 items, 3 becomes -1.
    b->setCurrentIndex(index >= 0 && index < b->count() ? index : -1);
  }
}

int listSelected(Window* w, int id) {
  auto* b = widgetOf<QComboBox>(w, id);
  return b ? b->currentIndex() : -1;
}

std::u16string listText(Window* w, int id, int index) {
  auto* b = widgetOf<QComboBox>(w, id);
  return b && index >= 0 && index < b->count() ? fromQ(b->itemText(index)) : std::u16string();
}

void listSetData(Window* w, int id, int index, intptr_t data) {
  if (auto* b = widgetOf<QComboBox>(w, id); b && index >= 0 && index < b->count())
    b->setItemData(index, QVariant::fromValue<qlonglong>(data), kDataRole);
}

intptr_t listData(Window* w, int id, int index) {
  auto* b = widgetOf<QComboBox>(w, id);
  if (!b || index < 0 || index >= b->count()) return 0;
  return intptr_t(b->itemData(index, kDataRole).toLongLong());
}

// --- List views ----------------------------------------------------------------------------

void lvAddColumn(Window* w, int id, std::u16string_view title, int width, uint32_t align) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v) return;
  // The old count is the new column's index: with 2 columns, the new one is number 2 and the count
  // becomes 3.
  int col = v->columnCount();
  v->setColumnCount(col + 1);
  QTreeWidgetItem* h = v->headerItem();
  h->setText(col, toQ(title));
  Qt::Alignment a = (align & kRight)    ? Qt::AlignRight
                    : (align & kCenter) ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
  h->setTextAlignment(col, a | Qt::AlignVCenter);
  // Kept without the vertical part for fillRow, which aligns each cell as its column's header.
  // Columns therefore have to exist before rows are added.
  h->setData(col, kDataRole, int(a));
  v->setColumnWidth(col, pxX(width));
}

int lvColumnCount(Window* w, int id) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  return v ? v->columnCount() : 0;
}

// Converted back to template pixels, so rounding can show when the scale is below 1: at 0.5 a
// width of 101 becomes 51 pixels and reads back as 102.
int lvColumnWidth(Window* w, int id, int column) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  return v ? unpxX(v->columnWidth(column)) : 0;
}

void lvSetColumnWidth(Window* w, int id, int column, int width) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v || column < 0) return;
  v->setColumnWidth(column, pxX(width));
  // Kept in template pixels: the window may be scaled again.
  std::vector<int>& widths = findControl(w, id)->columnWidths;
  // Columns skipped on the way get 0: setting column 2 first leaves 0, 0 and then its width. The
  // lookup above cannot be null, since v came from the same control.
  if (int(widths.size()) <= column) widths.resize(size_t(column) + 1, 0);
  widths[size_t(column)] = width;
}

int scrollBarWidth() {
  return qApp ? unpx(qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) : 16;
}

void lvFitLastColumn(Window* w, int id) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v || v->columnCount() == 0) return;
  int last = v->columnCount() - 1;
  int others = 0;
  for (int c = 0; c < last; ++c) others += v->columnWidth(c);
  int frame = v->frameWidth() * 2;
  // Room for the vertical scroll bar is set aside whether or not it shows. With a view 480 wide, a
  // frame of 1, other columns of 300 and a bar of 16, the last column gets 480 - 2 - 300 - 16 =
  // 162. The floor below keeps it visible when the others leave no room.
  int width = v->width() - frame - others - px(scrollBarWidth());
  v->setColumnWidth(last, std::max(width, px(20)));
}

// Rows take their icon from this list when they are added, so it has to be set first; rows already
// there keep what they have.
void lvSetImages(Window* w, int id, std::vector<std::string> images) {
  if (Control* c = findControl(w, id)) c->images = std::move(images);
}

// The caller has checked that the list view exists. Cells beyond the last column are dropped, and
// columns without a cell stay empty.
static void fillRow(Window* w, int id, QTreeWidgetItem* item,
                    const std::vector<std::u16string>& cells, int image) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  for (size_t i = 0; i < cells.size() && int(i) < v->columnCount(); ++i) {
    item->setText(int(i), toQ(cells[i]));
    int a = v->headerItem()->data(int(i), kDataRole).toInt();
    item->setTextAlignment(int(i), Qt::Alignment(a) | Qt::AlignVCenter);
  }
  Control* c = findControl(w, id);
  // An image of -1, or one past the end of the list, leaves the row without an icon.
  if (image >= 0 && c && size_t(image) < c->images.size())
    item->setIcon(0, QIcon(renderImage(c->images[size_t(image)].c_str(), px(16), px(16))));
}

int lvAddRow(Window* w, int id, const std::vector<std::u16string>& cells, intptr_t data,
             int image) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v) return -1;
  const QSignalBlocker quiet(v);
  auto* item = new QTreeWidgetItem;
  item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
  v->addTopLevelItem(item);
  fillRow(w, id, item, cells, image);
  return v->topLevelItemCount() - 1;
}

void lvDeleteRow(Window* w, int id, int row) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  // takeTopLevelItem hands ownership to the caller, so the item has to be deleted here.
  if (v && row >= 0 && row < v->topLevelItemCount()) delete v->takeTopLevelItem(row);
}

void lvClear(Window* w, int id) {
  if (auto* v = widgetOf<QTreeWidget>(w, id)) {
    const QSignalBlocker quiet(v);
    v->clear();
  }
}

int lvRowCount(Window* w, int id) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  return v ? v->topLevelItemCount() : 0;
}

void lvSetCell(Window* w, int id, int row, int column, std::u16string_view text) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (v && row >= 0 && row < v->topLevelItemCount())
    v->topLevelItem(row)->setText(column, toQ(text));
}

std::u16string lvCell(Window* w, int id, int row, int column) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v || row < 0 || row >= v->topLevelItemCount()) return {};
  return fromQ(v->topLevelItem(row)->text(column));
}

intptr_t lvRowData(Window* w, int id, int row) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v || row < 0 || row >= v->topLevelItemCount()) return 0;
  return intptr_t(v->topLevelItem(row)->data(0, kDataRole).toLongLong());
}

int lvSelected(Window* w, int id) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v) return -1;
  auto sel = v->selectedItems();
  return sel.isEmpty() ? -1 : v->indexOfTopLevelItem(sel.first());
}

// Signals are not blocked here, so listeners hear of this selection, unlike listSelect. A row out
// of range clears the selection.
void lvSelect(Window* w, int id, int row) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v) return;
  if (row < 0 || row >= v->topLevelItemCount()) {
    v->clearSelection();
    return;
  }
  QTreeWidgetItem* item = v->topLevelItem(row);
  v->setCurrentItem(item);
  item->setSelected(true);
  v->scrollToItem(item);
}

void lvSort(Window* w, int id, const std::function<int(intptr_t, intptr_t)>& compare) {
  auto* v = widgetOf<QTreeWidget>(w, id);
  if (!v) return;
  const QSignalBlocker quiet(v);
  // The items belong to this list alone until they are added back, and the view is empty
  // meanwhile, so compare must work from the two row values and not read rows.
  QList<QTreeWidgetItem*> items;
  while (v->topLevelItemCount() > 0) items.append(v->takeTopLevelItem(0));
  // Stable, so rows that compare equal keep their order. A negative result puts the first row
  // ahead.
  std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return compare(intptr_t(a->data(0, kDataRole).toLongLong()),
                   intptr_t(b->data(0, kDataRole).toLongLong())) < 0;
  });
  v->addTopLevelItems(items);
}

int textWidth(Window* w, int id, std::u16string_view text) {
  Control* c = findControl(w, id);
  QFontMetrics fm(c && c->widget ? c->widget->font() : baseFont());
  // Measured in the control's own font and rounded up so the text fits: 61 pixels at scale 2 give
  // 31. The tiny subtraction keeps floating-point noise just above a whole number from adding a
  // pixel.
  return int(std::ceil(fm.horizontalAdvance(toQ(text)) / scale() - 1e-9));
}

// --- Date pickers, progress, tabs ----------------------------------------------------------

static const QDateTime kOrigin(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);

// Seconds count from the start of 1900, so 86400 stands for 2 January 1900. The minimum is set
// first, which keeps earlier dates from being picked.
void setDateTime(Window* w, int id, uint32_t seconds) {
  if (auto* d = widgetOf<QDateTimeEdit>(w, id)) {
    const QSignalBlocker quiet(d);
    d->setMinimumDateTime(kOrigin);
    d->setDateTime(kOrigin.addSecs(qint64(seconds)));
  }
}

uint32_t dateTime(Window* w, int id) {
  auto* d = widgetOf<QDateTimeEdit>(w, id);
  if (!d) return 0;
  qint64 s = kOrigin.secsTo(d->dateTime());
  // Clamped, as a plain cast would wrap: dates before 1900 give 0, and those past 4294967295
  // seconds, reached in February 2036, give that maximum.
  return s < 0 ? 0 : s > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(s);
}

void setProgressRange(Window* w, int id, int low, int high) {
  if (auto* b = widgetOf<QProgressBar>(w, id)) b->setRange(low, high);
}
// QProgressBar ignores a value outside its range, so the range has to be set first.
void setProgress(Window* w, int id, int value) {
  if (auto* b = widgetOf<QProgressBar>(w, id)) b->setValue(value);
}
int progress(Window* w, int id) {
  auto* b = widgetOf<QProgressBar>(w, id);
  // A bar with no value yet reports one below its minimum, such as -1 for 0 to 100; 0 is also the
  // answer when there is no bar.
  return b ? b->value() : 0;
}

int tabAdd(Window* w, int id, std::u16string_view text) {
  auto* b = widgetOf<QTabBar>(w, id);
  if (!b) return -1;
  // The first tab added becomes current, which would otherwise be signalled as a change of tab.
  const QSignalBlocker quiet(b);
  return b->addTab(toQ(text));
}
void tabSelect(Window* w, int id, int index) {
  if (auto* b = widgetOf<QTabBar>(w, id)) {
    const QSignalBlocker quiet(b);
    // QTabBar ignores an index out of range and keeps the current tab, whereas listSelect clears
    // the choice.
    b->setCurrentIndex(index);
  }
}
int tabSelected(Window* w, int id) {
  auto* b = widgetOf<QTabBar>(w, id);
  return b ? b->currentIndex() : -1;
}

}  // namespace cb
