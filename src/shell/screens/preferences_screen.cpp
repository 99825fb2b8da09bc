// Preferences (dialog 227): the open round's unit and scoring method together with the defaults
// for new rounds ("Round Options"), in one step.
#include "rounds/round_record.h"
#include "shell/screens/shell_screens.h"
#include "text/strings.h"
#include "shell/views.h"
#include "store/settings.h"

namespace cb {
namespace {

constexpr int kUnitLabel = 3011;
constexpr int kRingedLabel = 3012;
constexpr int kUnit = 4070;
constexpr int kRinged = 4069;
constexpr int kTotals = 5213;
constexpr int kStableford = 5214;

constexpr ControlTemplate k227[] = {
    {kUnitLabel, Ctl::text, u"Course lengths in:", 0, 8, 12, 110, 22},
    {kUnit, Ctl::spinner, nullptr, 0, 122, 12, 110, 22},
    {kTotals, Ctl::check, u"Show running totals", 0, 8, 46, 224, 22},
    {kStableford, Ctl::check, u"Stableford scoring", 0, 8, 74, 224, 22},
    {kRingedLabel, Ctl::text, u"Ringed score:", 0, 8, 108, 110, 22},
    {kRinged, Ctl::spinner, nullptr, 0, 122, 108, 110, 22},
};
constexpr ControlTemplate k427[] = {
    {kUnitLabel, Ctl::text, u"Course lengths in:", 0, 8, 12, 130, 22},
    {kUnit, Ctl::spinner, nullptr, 0, 150, 12, 130, 22},
    {kTotals, Ctl::check, u"Show running totals", 0, 8, 44, 280, 22},
    {kStableford, Ctl::check, u"Stableford scoring", 0, 8, 70, 280, 22},
    {kRingedLabel, Ctl::text, u"Ringed score:", 0, 8, 102, 130, 22},
    {kRinged, Ctl::spinner, nullptr, 0, 150, 102, 130, 22},
};
constexpr DialogTemplate kT227{227, k227};
constexpr DialogTemplate kT427{427, k427};

void fillPreferences(Window* w) {
  const RoundRecord& round = currentRound();
  uint32_t options = roundOptions();
  listAdd(w, kUnit, loadText(7111));  // Meters
  listAdd(w, kUnit, loadText(7190));  // Yards
  listSelect(w, kUnit, (round.roundFlags & kMetersFlag) ? 0 : 1);
  checkItem(w, kTotals, !(options & kOptionHideTotals));
  checkItem(w, kStableford, (round.roundFlags & kStablefordFlag) != 0);
  listAdd(w, kRinged, loadText(7007));  // Bogey
  listAdd(w, kRinged, loadText(7039));  // Double
  listSelect(w, kRinged, (options & kOptionRingedBogey) ? 0 : 1);
}

void takePreferences(Window* w) {
  RoundRecord& round = currentRound();
  uint32_t options = roundOptions();
  auto set = [](uint32_t& bits, uint32_t mask, bool on) { bits = on ? bits | mask : bits & ~mask; };
  bool meters = listSelected(w, kUnit) == 0;
  round.roundFlags = meters ? round.roundFlags | kMetersFlag : round.roundFlags & ~kMetersFlag;
  set(options, kOptionMeters, meters);
  set(options, kOptionHideTotals, !isChecked(w, kTotals));
  bool stableford = isChecked(w, kStableford);
  round.roundFlags =
      stableford ? round.roundFlags | kStablefordFlag : round.roundFlags & ~kStablefordFlag;
  set(options, kOptionStableford, stableford);
  set(options, kOptionRingedBogey | kOptionRingedDouble, false);
  set(options, listSelected(w, kRinged) == 0 ? kOptionRingedBogey : kOptionRingedDouble, true);
  writeRoundOptions(options);
  saveRound(round);
  if (Window* view = mainView()) sendMessage(view, WM_ROUNDCHANGED);
}

intptr_t preferencesProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t) {
  switch (msg) {
    case WM_INITDIALOG:
      setUpScreen(w, 2038, 0);
      setHelpTopic(w, "prefs");
      fillPreferences(w);
      return 1;
    case WM_COMMAND:
      if (commandId(wParam) == IDOK) {
        takePreferences(w);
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

const TemplateSet kPreferencesScreen{&kT227, nullptr, &kT427};
DialogProc const kPreferencesProc = preferencesProc;

intptr_t showPreferences(Window* owner, intptr_t param) {
  return runDialog(owner, preferencesProc, param, kPreferencesScreen);
}

}  // namespace cb
