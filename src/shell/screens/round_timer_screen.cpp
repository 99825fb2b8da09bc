// The round timer (dialog 228): when the open round started and finished. It corrects those
// times and may give a round not started its start; it never creates a finish time: only the
// end of play finishes a round.
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/round_record.h"
#include "rounds/round_changes.h"
#include "shell/screens/shell_screens.h"
#include "text/times.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kRoundTimerBar = 2019;
constexpr BarDef kBars[] = {
    {kRoundTimerBar, kDone, kCancel},
};

namespace id = ids::roundTimer;

constexpr ControlTemplate kPortrait[] = {
    {id::startLabel, Ctl::text, u"Starting time:", 0, 8, 10, 224, 18},
    {id::start, Ctl::dateTime, nullptr, 0, 8, 30, 224, 24},
    {id::finishLabel, Ctl::text, u"Finish time:", 0, 8, 66, 224, 18},
    {id::finish, Ctl::dateTime, nullptr, 0, 8, 86, 224, 24},
};
constexpr ControlTemplate kLandscape[] = {
    {id::startLabel, Ctl::text, u"Starting time:", 0, 8, 16, 96, 24},
    {id::start, Ctl::dateTime, nullptr, 0, 108, 16, 204, 24},
    {id::finishLabel, Ctl::text, u"Finish time:", 0, 8, 52, 96, 24},
    {id::finish, Ctl::dateTime, nullptr, 0, 108, 52, 204, 24},
};
constexpr DialogTemplate kPortraitTemplate{dlg::roundTimer, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::roundTimer), kLandscape};

// A time not yet set shows as now: a picker has no empty state, and a zero would read as
// 1 January 1900.
uint32_t shownTime(uint32_t seconds) { return seconds != 0 ? seconds : timeNow(); }

// What the start picker showed on opening, to tell a start the golfer gave from one left alone.
struct TimerState {
  uint32_t shownStart = 0;
};

void fill(Window* w, intptr_t) {
  const RoundRecord& round = session().round;
  setDateTime(w, id::start, shownTime(round.startTime));
  makeState<TimerState>(w).shownStart = dateTime(w, id::start);
  setDateTime(w, id::finish, shownTime(round.finishTime));
  enableItem(w, id::finish, round.finishTime != 0);  // the end of play sets it, not the timer
}

bool take(Window* w) {
  // A round not started gets the start the golfer set; Done on a picker left at now starts
  // nothing (the hole view starts the round when play begins). changeRoundTimes leaves an unset
  // finish alone whatever its picker holds.
  const uint32_t start = dateTime(w, id::start);
  const bool given = session().round.startTime != 0 || start != stateOf<TimerState>(w)->shownStart;
  return tellWrite(w, changeRoundTimes(session(), given ? start : 0, dateTime(w, id::finish)));
}

constexpr Form kForm{fill, take};

intptr_t roundTimerProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

extern const ScreenDef kRoundTimerScreen{
    .name = "round_timer",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = roundTimerProc,
    .bar = kRoundTimerBar,
    .bars = kBars,
    .help = "timer",
    .backKeyOverride = true,
};

}  // namespace cb
