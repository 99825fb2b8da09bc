// The round timer (dialog 228): when the open round started and finished. It corrects those
// times but never creates a finish time; only the end of play does.
#include "rounds/round_record.h"
#include "shell/screens/shell_screens.h"
#include "shell/views.h"

namespace cb {
namespace {

constexpr int kStartLabel = 3001;
constexpr int kFinishLabel = 3002;
constexpr int kStart = 1321;
constexpr int kFinish = 1322;

constexpr ControlTemplate k228[] = {
    {kStartLabel, Ctl::text, u"Starting time:", 0, 8, 10, 224, 18},
    {kStart, Ctl::dateTime, nullptr, 0, 8, 30, 224, 24},
    {kFinishLabel, Ctl::text, u"Finish time:", 0, 8, 66, 224, 18},
    {kFinish, Ctl::dateTime, nullptr, 0, 8, 86, 224, 24},
};
constexpr ControlTemplate k428[] = {
    {kStartLabel, Ctl::text, u"Starting time:", 0, 8, 16, 96, 24},
    {kStart, Ctl::dateTime, nullptr, 0, 108, 16, 204, 24},
    {kFinishLabel, Ctl::text, u"Finish time:", 0, 8, 52, 96, 24},
    {kFinish, Ctl::dateTime, nullptr, 0, 108, 52, 204, 24},
};
constexpr DialogTemplate kT228{228, k228};
constexpr DialogTemplate kT428{428, k428};

void showTimes(Window* w) {
  const RoundRecord& round = currentRound();
  setDateTime(w, kStart, round.startTime);
  // A round in play has no finish time: its greyed picker shows the start rather than 1900.
  setDateTime(w, kFinish, round.finishTime != 0 ? round.finishTime : round.startTime);
  enableItem(w, kFinish, round.finishTime != 0);
}

void takeTimes(Window* w) {
  RoundRecord& round = currentRound();
  round.startTime = dateTime(w, kStart);
  if (round.finishTime != 0) round.finishTime = dateTime(w, kFinish);
  saveRound(round);
  if (Window* view = mainView()) sendMessage(view, WM_ROUNDCHANGED);
}

intptr_t roundTimerProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t) {
  switch (msg) {
    case WM_INITDIALOG:
      setUpScreen(w, 2019, 1);
      setHelpTopic(w, "timer");
      showTimes(w);
      return 1;
    case WM_COMMAND:
      if (commandId(wParam) == IDOK) {
        takeTimes(w);
        endDialog(w, 1);
        return 1;
      }
      if (commandId(wParam) == IDCANCEL) {
        endDialog(w, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

const TemplateSet kRoundTimerScreen{&kT228, nullptr, &kT428};
DialogProc const kRoundTimerProc = roundTimerProc;

intptr_t showRoundTimer(Window* owner, intptr_t param) {
  return runDialog(owner, roundTimerProc, param, kRoundTimerScreen);
}

}  // namespace cb
