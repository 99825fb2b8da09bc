/*
 * Draws the scorecard and statistics pages through a Painter, from view structs prepared
 * elsewhere. An entry point clears the page to white, takes a CardMetrics set by the page's shape,
 * then moves a y position down the page row by row. The two card pages first build one Grid from
 * the labels they will show, and cells, bands and lines take their positions from it, so columns
 * line up from row to row. Painting order matters: fills come before the text on them, and lines
 * after the fills that would cover them. Nothing is kept between paints.
 */
#include "stats/screens/scorecard_paint.h"

#include <algorithm>
#include <string>

#include "stats/score_statistics.h"
#include "stats/scorecard.h"

namespace cb {
namespace {

// The values follow the field order of CardMetrics, so reordering that struct would silently
// change both sets. The third also decides wide(): 3 here gives false, 7 below gives true.
constexpr CardMetrics kTall{3, 2, 3, 1, 2, 84, 10, 26};
constexpr CardMetrics kWide{5, 3, 7, 4, 2, 110, 10, 32};

// At least 1, so that widths built as a number of characters cannot shrink to nothing.
int averageCharWidth(Painter& p) { return std::max(1, p.textWidth(u"x")); }
int rowHeight() { return fontHeight(false) + 5; }

// Dark green bands turn black without colour.
Color bandColour(Painter& p) { return p.colourDisplay() ? kInkDarkGreen : kInkBlack; }

// The columns of a nine: row labels, nine holes, the nine's total; centred on the page.
struct Grid {
  CardMetrics m;
  int x = 0;
  int labelW = 0, holeW = 0, totalW = 0;
  int digitW = 0;  // one digit
  int rowH = 0;

  int width() const { return labelW + 9 * holeW + totalW; }
  Rect label(int y) const { return {x, y, labelW, rowH}; }
  // Cells touch without gaps, and i may be 9: that gives the left edge of the total column, which
  // columnRules uses for its last line.
  Rect hole(int i, int y) const { return {x + labelW + i * holeW, y, holeW, rowH}; }
  Rect total(int y) const { return {x + labelW + 9 * holeW, y, totalW, rowH}; }
  Rect row(int y) const { return {x, y, width(), rowH}; }
};

Grid makeGrid(Painter& p, const std::vector<std::u16string>& labels) {
  Grid g;
  const Rect b = p.bounds();
  g.m = cardMetrics(b);
  g.rowH = rowHeight();
  g.digitW = p.textWidth(u"8");
  // Measured in bold: hole numbers and totals may be bold.
  g.holeW = p.textWidth(u"88", true) + g.m.columnGap;
  g.totalW = std::max({p.textWidth(u"888", true), p.textWidth(u"out", true)}) +
             2 * g.m.columnOffset + g.m.columnGap;
  int widest = 0;
  for (const std::u16string& label : labels) widest = std::max(widest, p.textWidth(label, true));
  // The label column is at least as wide as the metrics say, and as wide as its longest label
  // while the nine still fits the page.
  g.labelW = std::max(g.m.labelChars * averageCharWidth(p), widest + 2 * g.m.labelOffset);
  // Applied last, so fitting the page wins over the minimum from the metrics. On a page 240 wide
  // with holes of 17 and a total of 25, labels get at most 240 - 153 - 25 = 62.
  g.labelW = std::min(g.labelW, b.w - 9 * g.holeW - g.totalW);
  g.x = b.x + std::max(0, (b.w - g.width()) / 2);
  return g;
}

void labelText(Painter& p, const Grid& g, int y, std::u16string_view text, Color c,
               bool bold = false) {
  Rect r = g.label(y);
  p.text({r.x + g.m.labelOffset, r.y, r.w - g.m.labelOffset, r.h}, text, c, kLeft, bold);
}

// A figure of a hole column: one digit half a digit in, two at the column's text offset.
void holeText(Painter& p, const Grid& g, Rect cell, std::u16string_view text, Color c,
              bool bold = false) {
  // With digits 6 wide and an offset of 2, "4" starts 5 pixels into the cell and "12" starts 2 in,
  // so single figures sit near the middle of the pair's width.
  int x = cell.x + g.m.columnOffset + (text.size() == 1 ? g.digitW / 2 : 0);
  p.text({x, cell.y, cell.x + cell.w - x, cell.h}, text, c, kLeft, bold);
}

void totalText(Painter& p, const Grid& g, int y, std::u16string_view text, Color c,
               bool bold = false) {
  Rect r = g.total(y);
  p.text({r.x, r.y, r.w - g.m.columnOffset, r.h}, text, c, kRight, bold);
}

// An empty cell gets no fill either. Ringed scores skip cellInk and holeText: they are drawn in
// plain black, one pixel left of where a single digit would start, whatever the length of the
// text.
void scoreCell(Painter& p, const Grid& g, Rect cell, const CardCell& c) {
  if (c.text.empty()) return;
  if (c.style == ScoreStyle::ringed) {
    const int x = cell.x + g.m.columnOffset + g.digitW / 2 - 1;
    p.text({x, cell.y, cell.x + cell.w - x, cell.h}, c.text, kInkBlack);
    return;
  }
  const CellInk ink = cellInk(c.style, p.colourDisplay());
  // Inset by one pixel on each side, which keeps the fill off the cell's edges, where the row and
  // column lines run.
  if (ink.filled) p.fillRect({cell.x + 1, cell.y + 1, cell.w - 2, cell.h - 2}, ink.back);
  holeText(p, g, cell, c.text, ink.text, ink.bold);
}

// Hole numbers (or pars) in white on a band.
void bandRow(Painter& p, const Grid& g, int y, std::u16string_view label,
             const std::array<std::u16string, 9>& cells, std::u16string_view total) {
  p.fillRect(g.row(y), bandColour(p));
  labelText(p, g, y, label, kInkWhite);
  for (int i = 0; i < 9; ++i)
    holeText(p, g, g.hole(i, y), cells[static_cast<size_t>(i)], kInkWhite);
  totalText(p, g, y, total, kInkWhite);
}

// With wide cells the columns are ruled too.
void columnRules(Painter& p, const Grid& g, int top, int bottom) {
  if (!g.m.wide()) return;
  // Ten lines for nine holes: the last one separates the ninth hole from the total. bottom is the
  // first pixel below the rows, hence the - 1.
  for (int i = 0; i <= 9; ++i) {
    const int x = g.hole(i, top).x;
    p.line({x, top}, {x, bottom - 1}, kInkSilver);
  }
}

// Drops the cell styles, since bandRow paints its figures in one colour.
std::array<std::u16string, 9> textsOf(const std::array<CardCell, 9>& cells) {
  std::array<std::u16string, 9> out;
  for (size_t i = 0; i < 9; ++i) out[i] = cells[i].text;
  return out;
}

// "Totals" and "Putts": the label, then the figure ending just left of the middle, the percentage,
// and a bar from six characters right of the middle.
void statRow(Painter& p, const StatRow& row, int played, int y, int rowH) {
  const Rect b = p.bounds();
  const int mid = b.x + b.w / 2;
  const int avg = averageCharWidth(p);
  p.text({b.x + 4, y, mid - b.x - 4, rowH}, row.label, kInkBlack);
  const StatRowText text = statRowText(row, played);
  // Without a figure the row is its label alone, with no percentage or bar.
  if (text.figure.empty()) return;
  const int figureW = p.textWidth(text.figure);
  p.fillRect({mid - 4 - figureW, y, figureW, rowH}, kInkWhite);  // over a label that runs long
  p.text({b.x, y, mid - 4 - b.x, rowH}, text.figure, kInkBlack, kRight);
  const int barX = mid + 6 * avg;
  p.text({mid, y, barX - mid - 4, rowH}, text.percent, kInkBlack, kRight);
  if (text.barCount == 0) return;
  const int room = b.x + b.w - barX - 4;
  // Multiplying before dividing keeps the fraction: 80 pixels of room at 9 out of 18 give 40. A
  // tiny share still shows as 2 pixels. barOutOf must not be zero when barCount is above zero.
  const int length = std::max(2, room * text.barCount / text.barOutOf);
  const Rect bar{barX, y + 3, length, rowH - 6};
  p.fillRect(bar, p.colourDisplay() ? row.colour : row.monochrome);
  // The frame goes on after the fill, which covers the same rectangle and would hide it.
  p.frameRect(bar, kInkBlack);
}

void rule(Painter& p, int y) {
  const Rect b = p.bounds();
  p.line({b.x + 2, y}, {b.x + b.w - 3, y}, kInkSilver);
}

}  // namespace

// A square page counts as wide.
CardMetrics cardMetrics(Rect bounds) { return bounds.h > bounds.w ? kTall : kWide; }

void paintNinePage(Painter& p, const NinePage& page) {
  p.fillRect(p.bounds(), kInkWhite);
  // Every label of the page is gathered before the grid is made, because the label column has one
  // width for all rows.
  std::vector<std::u16string> labels{page.headLabel};
  for (const CardRow& row : page.players) labels.push_back(row.label);
  for (const CardRow& row : page.tees) labels.push_back(row.label);
  const Grid g = makeGrid(p, labels);
  const int top = p.bounds().y + g.m.topMargin;
  int y = top;
  bandRow(p, g, y, page.headLabel, page.holeNumbers, page.totalLabel);
  y += g.rowH;
  for (const CardRow& row : page.players) {
    labelText(p, g, y, row.label, kInkBlack);
    for (int i = 0; i < 9; ++i) scoreCell(p, g, g.hole(i, y), row.cells[static_cast<size_t>(i)]);
    totalText(p, g, y, row.total, kInkBlack);
    y += g.rowH;
    // y has already moved on, so y - 1 is the last pixel line of the row just painted.
    p.line({g.x, y - 1}, {g.x + g.width() - 1, y - 1}, kInkSilver);
  }
  for (const CardRow& row : page.tees) {
    bandRow(p, g, y, row.label, textsOf(row.cells), row.total);
    y += g.rowH;
    p.line({g.x, y - 1}, {g.x + g.width() - 1, y - 1}, kInkWhite);  // tee bands apart
  }
  // Ruled last, over the full height: the bands fill whole rows and would paint over lines drawn
  // earlier.
  columnRules(p, g, top, y);
}

void paintGamesPage(Painter& p, const std::vector<MoneyLine>& lines) {
  const Rect b = p.bounds();
  p.fillRect(b, kInkWhite);
  const CardMetrics m = cardMetrics(b);
  const int rowH = rowHeight() + 2;
  const int x = b.x + 6;
  // Names get a fixed 20 average characters, not a measured width, so a longer name does not move
  // the money column. The name's box ends 4 pixels before it.
  const int moneyX = x + 20 * averageCharWidth(p);
  int y = b.y + m.topMargin + 2;
  p.text({x, y, b.w - 12, rowH}, kGamesPageTitle, kInkBlack, kLeft, true);
  y += rowH + 4;
  for (const MoneyLine& line : lines) {
    p.text({x, y, moneyX - x - 4, rowH}, line.name, kInkBlack, kLeft, true);
    p.text({moneyX, y, b.x + b.w - moneyX - 4, rowH}, line.text, kInkBlack);
    y += rowH;
  }
}

void paintPlayerCard(Painter& p, const PlayerScorecardView& view) {
  const Rect b = p.bounds();
  p.fillRect(b, kInkWhite);
  const bool wideCells = cardMetrics(b).wide();
  // The score row's label depends on the cell width, so the same choice is measured here and
  // painted below.
  const Grid g = makeGrid(p, {kHoleRowLabel, scoreRowLabel(wideCells), kParRowLabel});
  int y = b.y + g.m.topMargin;
  for (const CardBlock& block : view.blocks) {
    const int top = y;
    labelText(p, g, y, kHoleRowLabel, kInkBlack, true);
    for (int i = 0; i < 9; ++i)
      holeText(p, g, g.hole(i, y), block.holeNumbers[static_cast<size_t>(i)], kInkBlack, true);
    totalText(p, g, y, block.totalLabel, kInkBlack, true);
    y += g.rowH;
    p.line({g.x, y - 1}, {g.x + g.width() - 1, y - 1}, kInkBlack);
    labelText(p, g, y, scoreRowLabel(wideCells), kInkBlack);
    for (int i = 0; i < 9; ++i) scoreCell(p, g, g.hole(i, y), block.scores[static_cast<size_t>(i)]);
    totalText(p, g, y, block.scoreTotal, kInkBlack, true);
    y += g.rowH;
    bandRow(p, g, y, kParRowLabel, block.pars, block.parTotal);
    y += g.rowH;
    // Ruled for each block before the gap of 4 is added, so the lines do not run on between
    // blocks.
    columnRules(p, g, top, y);
    y += 4;
  }
  // Under the card: the first lines large and bold, "Putts" and "Penalties" plain.
  const int large = b.h > b.w ? fontHeight(true) * 4 / 3 : fontHeight(true);
  int labelW = 0;
  for (const SummaryLine& line : view.lines)
    labelW = std::max(labelW, p.textWidth(line.label, line.large, line.large ? large : 0));
  const int x = g.x + g.m.labelOffset;
  // Values share this right edge. Their box starts 8 pixels after the widest label and is 4 pixels
  // wider than "Even" in the large bold font.
  const int valueRight = x + labelW + 12 + p.textWidth(u"Even", true, large);
  for (const SummaryLine& line : view.lines) {
    const int size = line.large ? large : 0;
    const int h = (line.large ? large : fontHeight(false)) + 5;
    p.text({x, y, labelW + 4, h}, line.label, kInkBlack, kLeft, line.large, size);
    p.text({x + labelW + 8, y, valueRight - x - labelW - 8, h}, line.value, kInkBlack, kRight,
           line.large, size);
    y += h;
  }
}

void paintStatView(Painter& p, const StatView& view) {
  const Rect b = p.bounds();
  p.fillRect(b, kInkWhite);
  const int rowH = rowHeight();
  int y = b.y + cardMetrics(b).topMargin + 2;
  for (const StatRow& row : view.rows) {
    statRow(p, row, view.played, y, rowH);
    y += rowH;
    if (row.ruleBelow) {
      // The line has one blank pixel above and one below: it lies at y + 1, and the next row
      // starts at y + 3.
      rule(p, y + 1);
      y += 3;
    }
  }
}

void paintAverages(Painter& p, const AveragesView& view) {
  const Rect b = p.bounds();
  p.fillRect(b, kInkWhite);
  const CardMetrics m = cardMetrics(b);
  const int rowH = fontHeight(false) + 4;
  const int labelX = b.x + 4;
  const int firstColumn = b.x + m.averagesX;
  // The labels keep to the left of the first figure column, in a smaller font if need be.
  int size = fontHeight(false);
  auto widest = [&](int s) {
    // Measured as painted, the par label in bold and the row labels plain; otherwise the chosen
    // size could be too large.
    int w = p.textWidth(kAveragesParLabel, true, s);
    for (const AverageRow& row : view.rows) w = std::max(w, p.textWidth(row.label, false, s));
    return w;
  };
  while (size > 8 && labelX + widest(size) > firstColumn) --size;
  auto column = [&](int c, int y) {
    // On a tall page the first column ends at 84 + 26 + 10 = 120 from the page's left edge and the
    // second at 146.
    const int right = firstColumn + (c + 1) * m.averagesColumn + m.averagesRight;
    return Rect{right - m.averagesColumn, y, m.averagesColumn, rowH};
  };
  int y = b.y + m.topMargin + 2;
  p.text({labelX, y, firstColumn - labelX, rowH}, kAveragesParLabel, kInkBlack, kRight, true, size);
  for (int c = 0; c < kAverageColumns; ++c)
    p.text(column(c, y), kAverageColumnNames[c], kInkBlack, kRight, true);
  y += rowH;
  const int tableRight = column(kAverageColumns - 1, y).x + m.averagesColumn;
  p.line({labelX, y}, {tableRight, y}, kInkBlack);
  y += 3;
  for (const AverageRow& row : view.rows) {
    p.text({labelX, y, firstColumn - labelX, rowH}, row.label, kInkBlack, kLeft, false, size);
    for (int c = 0; c < kAverageColumns; ++c)
      p.text(column(c, y), row.values[static_cast<size_t>(c)], kInkBlack, kRight);
    y += rowH;
    if (row.ruleBelow) {
      p.line({labelX, y + 1}, {tableRight, y + 1}, kInkSilver);
      y += 3;
    }
  }
}

}  // namespace cb
