// The round timer (dialog 228): when the open round started and finished. It corrects those
// times but never creates either: the hole view starts a round and the end of play finishes it.
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "rounds/round_changes.h"
#include "rounds/round_record.h"
#include "shell/screens/shell_screens.h"
#include "text/times.h"

namespace cb {
namespace {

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

// A time not yet set shows as now, greyed: a picker has no empty state, and a zero would read
// as 1 January 1900.
void showTime(Window* w, int id, uint32_t seconds) {
  setDateTime(w, id, seconds != 0 ? seconds : timeNow());
  enableItem(w, id, seconds != 0);
}

void fill(Window* w, intptr_t) {
  const RoundRecord& round = currentRound();
  showTime(w, id::start, round.startTime);
  showTime(w, id::finish, round.finishTime);
}

bool take(Window* w) {
  // An unset start stays unset (the hole view starts the round); changeRoundTimes leaves an unset
  // finish alone whatever its picker holds.
  const bool started = currentRound().startTime != 0;
  changeRoundTimes(started ? dateTime(w, id::start) : 0, dateTime(w, id::finish));
  return true;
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
    .bar = bar::roundTimer,
    .help = "timer",
    .backKeyOverride = true,
};

}  // namespace cb
