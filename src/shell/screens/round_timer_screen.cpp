// The round timer (dialog 228): when the open round started and finished. It corrects those
// times but never creates a finish time; only the end of play does.
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "rounds/round_changes.h"
#include "rounds/round_record.h"
#include "shell/screens/shell_screens.h"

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

void fill(Window* w, intptr_t) {
  const RoundRecord& round = currentRound();
  setDateTime(w, id::start, round.startTime);
  // A round in play has no finish time: its greyed picker shows the start rather than 1900.
  setDateTime(w, id::finish, round.finishTime != 0 ? round.finishTime : round.startTime);
  enableItem(w, id::finish, round.finishTime != 0);
}

bool take(Window* w) {
  changeRoundTimes(dateTime(w, id::start), dateTime(w, id::finish));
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
