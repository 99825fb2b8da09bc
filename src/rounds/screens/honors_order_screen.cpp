// The honors of a hole after the first (dialog 239, from the hole view; its parameter is the hole
// index 0..17): the players numbered in their order of play on that tee.
#include <array>
#include <vector>

#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/session.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/honors.h"
#include "rounds/screens/round_screens.h"
#include "text/strings.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kHonorsOrderBar = 2049;
constexpr BarDef kBars[] = {
    {kHonorsOrderBar, kDone, kNone},
};

namespace id = ids::honorsOrder;

// Two layouts are built at compile time from one grid function, and the form's fill writes the
// text into them. It asks honorsOrder for the slots in playing order, from the current round, the
// current game set and the hole index, then gives each slot one numbered line. Nothing is read
// back from the controls, and the round is only read.
constexpr int kControls = 1 + kSlotCount;

struct Grid {
  int16_t width, textH, top, pitch;
};
// Control ids run on from id::line1, one per slot, which fill relies on to address lines by index.
// With top 52 and pitch 30, the third line lands at y = 52 + 2 * 30 = 112.
constexpr std::array<ControlTemplate, kControls> layOut(const Grid& g) {
  std::array<ControlTemplate, kControls> out{};
  int n = 0;
  out[n++] = {id::text, Ctl::text, nullptr, 0, 8, 8, int16_t(g.width - 16), g.textH};
  for (int i = 0; i < kSlotCount; ++i) {
    const auto y = int16_t(g.top + i * g.pitch);
    out[n++] = {id::line1 + i, Ctl::text, nullptr, kBold, 16, y, int16_t(g.width - 32), 24};
  }
  return out;
}
constexpr auto kPortrait = layOut({240, 40, 52, 30});
constexpr auto kLandscape = layOut({320, 40, 52, 30});
constexpr DialogTemplate kPortraitTemplate{dlg::honorsOrder, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::honorsOrder), kLandscape};

void fill(Window* w, intptr_t param) {
  const int hole = param >= 0 && param < kHoleCount ? static_cast<int>(param) : 0;
  setItemText(w, id::text, formatText(u"The honors for hole %d are shown below.", {hole + 1}));
  const RoundRecord& round = session().round;
  const std::vector<int> order = honorsOrder(round, session().games, hole);
  for (int i = 0; i < kSlotCount; ++i) {
    if (i >= static_cast<int>(order.size())) {
      hideItem(w, id::line1 + i);
      continue;
    }
    const int slot = order[static_cast<size_t>(i)];
    setItemText(w, id::line1 + i,
                formatText(u"%d. %s", {i + 1, scorecardName(round.slots[slot].playerId, slot)}));
  }
}

constexpr Form kForm{fill, nullptr};

intptr_t honorsOrderProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

extern const ScreenDef kHonorsOrderScreen{
    .name = "honors_order",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = honorsOrderProc,
    .bar = kHonorsOrderBar,
    .bars = kBars,
    .help = "holes",
    .sampleParam = 11,  // the sample round in play has scores up to hole 11
};

}  // namespace cb
