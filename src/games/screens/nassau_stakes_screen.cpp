// Nassau stakes (dialog 241): separate stakes for the front nine, the back nine and the whole
// round. Opened from the game setup with a NassauStakesEdit lent to it; Done takes the three
// stakes into it (each must be entered, 0 being a stake) and ends with 1.
#include <array>

#include "games/game_setup.h"
#include "games/screens/game_setup_screens.h"
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kNassauStakesBar = 2052;
constexpr BarDef kBars[] = {
    {kNassauStakesBar, kDone, kCancel},
};

namespace id = ids::nassauStakes;

struct Row {
  int label, whole, point, cents;
  const char16_t* text;
};
constexpr Row kRows[] = {
    {id::frontLabel, id::frontWhole, id::frontPoint, id::frontCents, u"Front:"},
    {id::backLabel, id::backWhole, id::backPoint, id::backCents, u"Back:"},
    {id::totalLabel, id::totalWhole, id::totalPoint, id::totalCents, u"Total:"},
};

// The three rows, each a label, whole units, the point and the hundredths, from x on.
constexpr std::array<ControlTemplate, 12> layOut(int16_t x, int16_t top, int16_t pitch) {
  std::array<ControlTemplate, 12> out{};
  size_t n = 0;
  for (int r = 0; r < 3; ++r) {
    const Row& row = kRows[r];
    const auto y = int16_t(top + r * pitch);
    out[n++] = {row.label, Ctl::text, row.text, 0, 8, y, int16_t(x - 12), 24};
    out[n++] = {row.whole, Ctl::edit, nullptr, kRight | kDigits, x, y, 64, 24};
    out[n++] = {row.point, Ctl::text, u".", kCenter, int16_t(x + 66), y, 10, 24};
    out[n++] = {row.cents, Ctl::edit, nullptr, kDigits, int16_t(x + 78), y, 32, 24};
  }
  return out;
}
constexpr auto kPortrait = layOut(72, 12, 34);
constexpr auto kLandscape = layOut(104, 12, 34);
constexpr DialogTemplate kPortraitTemplate{dlg::nassauStakes, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::nassauStakes), kLandscape};

// Opened without an edit (the gallery, a stray number), the dialog works on one of its own.
NassauStakesEdit& editOf(Window* w) {
  if (auto** lent = stateOf<NassauStakesEdit*>(w)) return **lent;
  return *stateOf<NassauStakesEdit>(w);
}

void fill(Window* w, intptr_t param) {
  if (NassauStakesEdit* edit = requestOf<NassauStakesEdit>(w, param)) {
    makeState<NassauStakesEdit*>(w, edit);
  } else {
    makeState<NassauStakesEdit>(w);
  }
  const NassauStakesEdit& edit = editOf(w);
  const StakeFields* fields[] = {&edit.front, &edit.back, &edit.total};
  for (int r = 0; r < 3; ++r) {
    limitText(w, kRows[r].whole, kStakeWholeDigits);
    limitText(w, kRows[r].cents, kStakeCentsDigits);
    setItemText(w, kRows[r].whole, fields[r]->whole);
    setItemText(w, kRows[r].cents, fields[r]->cents);
  }
  numberFields(w);
  focusItem(w, id::frontWhole);
}

StakeFields fieldsOf(Window* w, const Row& row) {
  return {itemText(w, row.whole), itemText(w, row.cents)};
}

bool take(Window* w) {
  NassauStakesEdit& edit = editOf(w);
  return takeNassauStakes(fieldsOf(w, kRows[0]), fieldsOf(w, kRows[1]), fieldsOf(w, kRows[2]),
                          screenAsk(w), &edit.frontStake, &edit.backStake, &edit.totalStake);
}

constexpr Form kForm{fill, take};

intptr_t nassauStakesProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

extern const ScreenDef kNassauStakesScreen{
    .name = "nassau_stakes",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = nassauStakesProc,
    .bar = kNassauStakesBar,
    .bars = kBars,
    .help = "sidegames",
    .backKeyOverride = true,
    .request = &typeid(NassauStakesEdit),
};

}  // namespace cb
