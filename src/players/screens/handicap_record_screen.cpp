// The handicap record (dialog 225): a golfer's World Handicap System Handicap Index as the stored
// rounds give it, the last 20 differentials with those that make the index marked, and a chart of
// the index over time. Opened with the player's id from the golfer list and the player editor.
// The record is worked out once, when the screen opens; painting only draws.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "platform/locale.h"
#include "players/handicap_index.h"
#include "players/screens/player_screens.h"
#include "records/player_record.h"
#include "store/store.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "text/times.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kHandicapRecordBar = 2070;
constexpr BarDef kBars[] = {
    {kHandicapRecordBar, kDone, kNone},
};

namespace id = ids::handicapRecord;

constexpr ControlTemplate kPortrait[] = {
    {id::caption, Ctl::text, nullptr, kBold, 6, 2, 228, 20},
    {id::indexLabel, Ctl::text, nullptr, 0, 6, 26, 120, 22},
    {id::index, Ctl::text, nullptr, kBold, 128, 26, 106, 22},
    {id::detail, Ctl::text, nullptr, 0, 6, 50, 228, 20},
    {id::list, Ctl::listView, nullptr, 0, 0, 74, 240, 132},
    {id::chart, Ctl::painted, nullptr, 0, 6, 212, 228, 78, "handicapIndexChart"},
};
// Landscape: the figures across the top, the list at the left and the chart beside it.
constexpr ControlTemplate kLandscape[] = {
    {id::caption, Ctl::text, nullptr, kBold, 6, 2, 124, 20},
    {id::indexLabel, Ctl::text, nullptr, 0, 134, 2, 104, 20},
    {id::index, Ctl::text, nullptr, kBold, 240, 2, 74, 20},
    {id::detail, Ctl::text, nullptr, 0, 6, 24, 308, 20},
    {id::list, Ctl::listView, nullptr, 0, 0, 48, 156, 166},
    {id::chart, Ctl::painted, nullptr, 0, 162, 52, 152, 158, "handicapIndexChart"},
};
constexpr DialogTemplate kPortraitTemplate{dlg::handicapRecord, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::handicapRecord), kLandscape};

constexpr Color kBlack = 0x000000, kBlue = 0x0000FF, kLightGreen = 0x66FF66, kWhite = 0xFFFFFF;

std::u16string tenths(int value) { return formatHandicap(usgaIndex, value, decimalSeparator()); }

std::u16string detailText(const HandicapRecord& r) {
  if (r.lowIndex && r.capped != IndexCap::none)
    return formatString(r.capped == IndexCap::soft ? kMsgSoftCapped : kMsgHardCapped,
                        {tenths(*r.lowIndex)});
  return formatString(kMsgRoundsCount, {static_cast<int>(r.rounds.size())});
}

void fill(Window* w, intptr_t param) {
  PlayerRecord player{};
  const uint32_t playerId = param > 0 ? static_cast<uint32_t>(param) : 0;
  const bool found = playerId != 0 && loadPlayer(playerId, player) == 1;
  HandicapRecord& r =
      makeState<HandicapRecord>(w, found ? handicapRecord(player) : HandicapRecord{});
  setItemText(w, id::caption, found ? listName(player) : std::u16string());
  setItemText(w, id::indexLabel, loadText(kMsgIndexLabel));
  setItemText(w, id::index, r.index ? tenths(*r.index) : loadText(kMsgNoIndexYet));
  setItemText(w, id::detail, detailText(r));
  lvAddColumn(w, id::list, u"Date", 72);
  lvAddColumn(w, id::list, u"Diff", 36, kRight);
  lvAddColumn(w, id::list, u"Used", 20, kCenter);
  lvFitLastColumn(w, id::list);
  for (const CountedRound* c : latestDifferentials(r))
    lvAddRow(w, id::list, {formatShortDate(c->date), tenths(c->differential), c->used ? u"*" : u""},
             static_cast<intptr_t>(c->round));
  if (lvRowCount(w, id::list) > 0) lvSelect(w, id::list, 0);
}

// The index after each counted round as a line over a band, the newest at the right; the
// highest and the lowest index it reached stand at the left, top and bottom, so the line reads as
// figures, not only as a shape.
void paintChart(Window* dialog, int, Painter& p) {
  const Rect r = p.bounds();
  const bool colour = p.colourDisplay();
  p.fillRect(r, colour ? kLightGreen : kWhite);
  p.frameRect(r, kBlack);
  const HandicapRecord* record = stateOf<HandicapRecord>(dialog);
  if (record == nullptr) return;
  std::optional<int> low, high;
  for (const CountedRound& c : record->rounds) {
    if (!c.indexAfter) continue;
    low = std::min(low.value_or(*c.indexAfter), *c.indexAfter);
    high = std::max(high.value_or(*c.indexAfter), *c.indexAfter);
  }
  int scale = 0;  // the width the two figures take
  if (low && *low != *high) {
    const std::u16string top = tenths(*high), bottom = tenths(*low);
    scale = std::max(p.textWidth(top), p.textWidth(bottom)) + 4;
    constexpr int kRow = 14;
    p.text({r.x + 3, r.y + 2, scale, kRow}, top, kBlack);
    p.text({r.x + 3, r.y + r.h - kRow - 2, scale, kRow}, bottom, kBlack);
  }
  const std::vector<IndexChartPoint> line =
      indexChartLine(*record, r.x + 4 + scale, r.y + 6, r.w - 9 - scale, r.h - 13);
  for (size_t k = 1; k < line.size(); ++k)
    p.line({line[k - 1].x, line[k - 1].y}, {line[k].x, line[k].y}, colour ? kBlue : kBlack, 2);
}

constexpr Form kForm{fill, nullptr};

void rotated(Window* w) {
  lvFitLastColumn(w, id::list);
  redrawItem(w, id::chart);  // the figures stand; the drawing follows the size
}

intptr_t handicapRecordProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

void registerHandicapRecordPainters() { registerPaintedClass("handicapIndexChart", paintChart); }

extern const ScreenDef kHandicapRecordScreen{
    .name = "handicap_record",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = handicapRecordProc,
    .onRotate = rotated,
    .bar = kHandicapRecordBar,
    .bars = kBars,
    .help = "handicap",
    .sampleParam = kOwnerId,  // the sample store's owner has a season of rounds
};

}  // namespace cb
