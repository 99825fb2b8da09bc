// The unit question (dialog 226), asked once on the first start: yards or meters. Answering it
// writes "Round Options", whose existence is what keeps it from coming back.
#include "rounds/screens/round_screens.h"
#include "text/strings.h"
#include "shell/views.h"
#include "store/settings.h"

namespace cb {
namespace {

constexpr int kQuestion = 3030;
constexpr int kUnit = 1210;

constexpr ControlTemplate k226[] = {
    {kQuestion, Ctl::text, u"Which unit of measure would you like to see course lengths in?", 0, 10,
     12, 220, 44},
    {kUnit, Ctl::spinner, nullptr, 0, 10, 62, 220, 24},
};
constexpr ControlTemplate k426[] = {
    {kQuestion, Ctl::text, u"Which unit of measure would you like to see course lengths in?", 0, 10,
     12, 300, 32},
    {kUnit, Ctl::spinner, nullptr, 0, 10, 50, 300, 24},
};
constexpr DialogTemplate kT226{226, k226};
constexpr DialogTemplate kT426{426, k426};
constexpr int kMetersChoice = 1;

intptr_t unitQuestionProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t) {
  switch (msg) {
    case WM_INITDIALOG:
      setUpScreen(w, 2026, 0);
      setHelpTopic(w, "round");
      listAdd(w, kUnit, loadText(7190));  // Yards
      listAdd(w, kUnit, loadText(7111));  // Meters
      listSelect(w, kUnit, 0);
      return 1;
    case WM_COMMAND:
      if (commandId(wParam) != IDOK) return 0;
      if (listSelected(w, kUnit) == kMetersChoice)
        setRoundOptions(kOptionMeters, true);
      else
        writeRoundOptions(roundOptions());
      endDialog(w, 1);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

const TemplateSet kUnitQuestionScreen{&kT226, nullptr, &kT426};
DialogProc const kUnitQuestionProc = unitQuestionProc;

void askUnitOfLengths(Window* owner) { runDialog(owner, unitQuestionProc, 0, kUnitQuestionScreen); }

}  // namespace cb
