// The currency symbol (dialog 208): what stakes and winnings are shown with. Done stores it.
#include "games/game_money.h"
#include "games/game_setup.h"
#include "games/screens/game_setup_screens.h"
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kCurrencyBar = 2051;
constexpr BarDef kBars[] = {
    {kCurrencyBar, kDone, kCancel},
};

namespace id = ids::currency;

constexpr ControlTemplate kPortrait[] = {
    {id::label, Ctl::text, u"Currency symbol:", 0, 8, 12, 120, 24},
    {id::symbol, Ctl::edit, nullptr, 0, 132, 12, 48, 24},
};
constexpr ControlTemplate kLandscape[] = {
    {id::label, Ctl::text, u"Currency symbol:", 0, 8, 12, 120, 24},
    {id::symbol, Ctl::edit, nullptr, 0, 132, 12, 48, 24},
};
constexpr DialogTemplate kPortraitTemplate{dlg::currency, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::currency), kLandscape};

void fill(Window* w, intptr_t) {
  limitText(w, id::symbol, kCurrencyChars);
  setItemText(w, id::symbol, currencySymbol());
  focusItem(w, id::symbol);
  selectAllText(w, id::symbol);
}

bool take(Window* w) {
  // A setting that cannot be written leaves the symbol in use as it was.
  setCurrencySymbol(itemText(w, id::symbol));
  return true;
}

constexpr Form kForm{fill, take};

intptr_t currencyProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

extern const ScreenDef kCurrencyScreen{
    .name = "currency",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = currencyProc,
    .bar = kCurrencyBar,
    .bars = kBars,
    .help = "sidegames",
    .backKeyOverride = true,
};

}  // namespace cb
