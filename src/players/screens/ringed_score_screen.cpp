// The ringed-hole option (dialog 242): which net score a ringed hole records, asked when the
// golfer first takes up Stableford scoring. Done stores the choice in "Round Options".
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "players/screens/player_screens.h"
#include "store/settings.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kRingedScoreBar = 2056;
constexpr BarDef kBars[] = {
    {kRingedScoreBar, kDone, kNone},
};

namespace id = ids::ringedScore;

constexpr char16_t kQuestion[] =
    u"You can ring a hole by tapping on the zero button for a players score.\n\nWhich net score do "
    u"you want to record for a ringed hole?";
constexpr ControlTemplate kPortrait[] = {
    {id::text, Ctl::text, kQuestion, 0, 8, 8, 224, 96},
    {id::list, Ctl::spinner, nullptr, 0, 8, 112, 224, 24},
};
constexpr ControlTemplate kLandscape[] = {
    {id::text, Ctl::text, kQuestion, 0, 8, 6, 304, 84},
    {id::list, Ctl::spinner, nullptr, 0, 8, 98, 304, 24},
};
constexpr DialogTemplate kPortraitTemplate{dlg::ringedScore, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::ringedScore), kLandscape};

void fill(Window* w, intptr_t) {
  listAdd(w, id::list, u"Bogey");
  listAdd(w, id::list, u"Double Bogey");
  listSelect(w, id::list, id::bogey);
}

bool take(Window* w) {
  const uint32_t chosen =
      listSelected(w, id::list) == id::doubleBogey ? kOptionRingedDouble : kOptionRingedBogey;
  writeRoundOptions((roundOptions() & ~uint32_t{kOptionRingedBogey | kOptionRingedDouble}) |
                    chosen);
  return true;
}

constexpr Form kForm{fill, take};

intptr_t ringedScoreProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

extern const ScreenDef kRingedScoreScreen{
    .name = "ringed_score",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = ringedScoreProc,
    .bar = kRingedScoreBar,
    .bars = kBars,
    .help = "players",  // asked from the players screen's Stableford box
};

}  // namespace cb
