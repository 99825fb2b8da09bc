// Hole history (dialog 246): how the open round's slot-0 player has played the hole over every
// stored round on this course, with a chart of the scores in date order and a bar for each
// statistic row. The figures are worked out once, when the screen opens; painting only draws.
#include <algorithm>
#include <string>
#include <vector>

#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "stats/hole_history.h"
#include "stats/screens/posting_screens.h"
#include "text/strings.h"
#include "text/text_ids.h"
#include "text/times.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kHoleHistoryBar = 2066;
constexpr BarDef kBars[] = {
    {kHoleHistoryBar, kDone, kNone},
};

// The gallery pictures the monochrome variant too.
constexpr ScreenSample kSample{.monochrome = true};

namespace id = ids::holeHistory;

constexpr ControlTemplate kPortrait[] = {
    {id::caption, Ctl::text, nullptr, kBold, 5, 2, 112, 20},
    {id::roundsLabel, Ctl::text, u"Rounds:", 0, 5, 24, 56, 18},
    {id::rounds, Ctl::text, nullptr, 0, 63, 24, 48, 18},
    {id::parLabel, Ctl::text, u"Par:", 0, 150, 2, 36, 20},
    {id::par, Ctl::text, nullptr, 0, 188, 2, 47, 20},
    {id::bestLabel, Ctl::text, u"Best:", kBold, 5, 44, 40, 18},
    {id::best, Ctl::text, nullptr, 0, 47, 44, 30, 18},
    {id::averageLabel, Ctl::text, u"Ave:", kBold, 80, 44, 34, 18},
    {id::average, Ctl::text, nullptr, 0, 116, 44, 38, 18},
    {id::worstLabel, Ctl::text, u"Worst:", kBold, 158, 44, 48, 18},
    {id::worst, Ctl::text, nullptr, 0, 207, 44, 28, 18},
    {id::puttsLabel, Ctl::text, u"Ave Putts:", 0, 5, 64, 70, 18},
    {id::putts, Ctl::text, nullptr, 0, 76, 64, 34, 18},
    {id::girPuttsLabel, Ctl::text, u"Ave Putts, GIR:", 0, 114, 64, 86, 18},
    {id::girPutts, Ctl::text, nullptr, 0, 201, 64, 34, 18},
    {id::chart, Ctl::painted, nullptr, 0, 5, 86, 230, 108, "holeHistoryChart"},
    {id::firstDate, Ctl::text, nullptr, kLeft, 5, 196, 112, 18},
    {id::lastDate, Ctl::text, nullptr, kRight, 123, 196, 112, 18},
    {id::rows, Ctl::painted, nullptr, 0, 5, 218, 230, 76, "holeHistoryRows"},
};
// Landscape: the same three lines of figures, wider apart, over a lower and wider chart.
constexpr ControlTemplate kLandscape[] = {
    {id::caption, Ctl::text, nullptr, kBold, 5, 2, 120, 18},
    {id::roundsLabel, Ctl::text, u"Rounds:", 0, 210, 2, 56, 18},
    {id::rounds, Ctl::text, nullptr, 0, 268, 2, 47, 18},
    {id::parLabel, Ctl::text, u"Par:", 0, 140, 2, 30, 18},
    {id::par, Ctl::text, nullptr, 0, 172, 2, 30, 18},
    {id::bestLabel, Ctl::text, u"Best:", kBold, 5, 20, 40, 18},
    {id::best, Ctl::text, nullptr, 0, 47, 20, 30, 18},
    {id::averageLabel, Ctl::text, u"Ave:", kBold, 100, 20, 34, 18},
    {id::average, Ctl::text, nullptr, 0, 136, 20, 40, 18},
    {id::worstLabel, Ctl::text, u"Worst:", kBold, 210, 20, 48, 18},
    {id::worst, Ctl::text, nullptr, 0, 260, 20, 55, 18},
    {id::puttsLabel, Ctl::text, u"Ave Putts:", 0, 5, 38, 70, 18},
    {id::putts, Ctl::text, nullptr, 0, 77, 38, 40, 18},
    {id::girPuttsLabel, Ctl::text, u"Ave Putts, GIR:", 0, 140, 38, 90, 18},
    {id::girPutts, Ctl::text, nullptr, 0, 232, 38, 40, 18},
    {id::chart, Ctl::painted, nullptr, 0, 5, 58, 310, 70, "holeHistoryChart"},
    {id::firstDate, Ctl::text, nullptr, kLeft, 5, 130, 150, 16},
    {id::lastDate, Ctl::text, nullptr, kRight, 165, 130, 150, 16},
    {id::rows, Ctl::painted, nullptr, 0, 5, 148, 310, 65, "holeHistoryRows"},
};
constexpr DialogTemplate kPortraitTemplate{dlg::holeHistory, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::holeHistory), kLandscape};

constexpr Color kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF,
                kLightGrey = 0xC0C0C0, kLightGreen = 0x66FF66;

// The colour of each statistic row on a colour display, and on a monochrome one.
constexpr Color kRowColour[kHoleHistoryRowCount] = {kRed, kBlue, kBlack, kBlue, kBlue};
constexpr Color kRowMonochrome[kHoleHistoryRowCount] = {kWhite, kLightGrey, kBlack, kLightGrey,
                                                        kLightGrey};

std::u16string number(int value) { return utf8ToWide(std::to_string(value)); }

std::u16string dateText(const HoleHistory& h, uint32_t date) {
  return h.rounds == 0 ? std::u16string() : formatShortDate(date);
}

void show(Window* w, const HoleHistory& h) {
  setItemText(w, id::caption, formatString(txt::hole, {h.hole + 1}));
  setItemText(w, id::rounds, number(h.rounds));
  setItemText(w, id::par, number(h.par));
  setItemText(w, id::best, number(h.best));
  setItemText(w, id::worst, number(h.worst));
  setItemText(w, id::average, holeAverageText(h));
  setItemText(w, id::putts, holePuttsText(h));
  setItemText(w, id::girPutts, holeGirPuttsText(h));
  setItemText(w, id::firstDate, dateText(h, h.firstDate()));
  setItemText(w, id::lastDate, dateText(h, h.lastDate()));
}

void fill(Window* w, intptr_t param) {
  const int hole = validHole(static_cast<int>(param)) ? static_cast<int>(param) : 0;
  HoleHistory& h = makeState<HoleHistory>(
      w, holeHistory(holeHistoryKey(session().round, session().course, hole), timeNow()));
  show(w, h);
}

// The band with the scale's ticks and, from two rounds on, the line of the scores.
void paintChart(Window* dialog, int, Painter& p) {
  const Rect r = p.bounds();
  p.fillRect(r, kLightGreen);
  const int bottom = r.y + r.h - 1;
  for (int k = 1; k < kChartTopScore; ++k) {
    const int y = bottom - k * (r.h - 1) / kChartTopScore;
    p.line({r.x, y}, {r.x + 9, y}, kBlack);
  }
  const HoleHistory* h = stateOf<HoleHistory>(dialog);
  if (h == nullptr) return;
  const std::vector<ChartPoint> line = holeChartLine(*h, r.x, r.y, r.w - 1, r.h - 1);
  for (size_t k = 1; k < line.size(); ++k)
    p.line({line[k - 1].x, line[k - 1].y}, {line[k].x, line[k].y}, kBlue, 2);
}

// A label at the left; with a count, the count just left of the middle, its percentage and a
// bar to the right edge as long as the count's share.
void paintRows(Window* dialog, int, Painter& p) {
  const HoleHistory* h = stateOf<HoleHistory>(dialog);
  if (h == nullptr) return;
  const Rect r = p.bounds();
  const int rowHeight = r.h / kHoleHistoryRowCount;
  const int middle = r.x + r.w / 2;
  const int countWidth = p.textWidth(u"000");
  const int percentWidth = p.textWidth(u"100%");
  const int barLeft = middle + 4 + percentWidth + 6;
  const int room = r.x + r.w - 1 - barLeft;
  const bool colour = p.colourDisplay();
  const auto rows = h->rows();
  for (int i = 0; i < kHoleHistoryRowCount; ++i) {
    const HoleHistoryRow& row = rows[static_cast<size_t>(i)];
    const int y = r.y + i * rowHeight;
    p.text({r.x, y, middle - countWidth - 2 - r.x, rowHeight}, loadText(row.label), kBlack);
    if (!rowShowsFigures(row)) continue;
    p.text({middle - countWidth - 2, y, countWidth, rowHeight}, number(row.count), kBlack, kRight);
    p.text({middle + 4, y, percentWidth, rowHeight}, number(rowPercent(row)) + u"%", kBlack,
           kRight);
    const int length = std::max(2, room * std::min(row.count, row.outOf) / row.outOf);
    const Rect bar{barLeft, y + 3, length, rowHeight - 6};
    p.fillRect(bar, colour ? kRowColour[i] : kRowMonochrome[i]);
    p.frameRect(bar, kBlack);
  }
}

constexpr Form kForm{fill, nullptr};

// Laid out again for the other orientation: the figures stand, the drawings follow the size.
void rotated(Window* w) {
  redrawItem(w, id::chart);
  redrawItem(w, id::rows);
}

intptr_t holeHistoryProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

void registerHoleHistoryPainters() {
  registerPaintedClass("holeHistoryChart", paintChart);
  registerPaintedClass("holeHistoryRows", paintRows);
}

extern const ScreenDef kHoleHistoryScreen{
    .name = "hole_history",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = holeHistoryProc,
    .onRotate = rotated,
    .bar = kHoleHistoryBar,
    .bars = kBars,
    .help = "mrStats",
    .sampleParam = 4,
    .sample = &kSample,
};

}  // namespace cb
