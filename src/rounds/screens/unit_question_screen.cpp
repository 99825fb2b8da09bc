// The unit question (dialog 226), asked once on the first start: yards or meters. Answering it
// writes "Round Options", whose existence is what keeps it from coming back.
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "rounds/screens/round_screens.h"
#include "store/settings.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kUnitQuestionBar = 2026;
constexpr BarDef kBars[] = {
    {kUnitQuestionBar, kDone, kNone},
};

namespace id = ids::unitQuestion;

constexpr char16_t kQuestionText[] =
    u"Which unit of measure would you like to see course lengths in?";
constexpr ControlTemplate kPortrait[] = {
    {id::question, Ctl::text, kQuestionText, 0, 10, 12, 220, 44},
    {id::unit, Ctl::spinner, nullptr, 0, 10, 62, 220, 24},
};
constexpr ControlTemplate kLandscape[] = {
    {id::question, Ctl::text, kQuestionText, 0, 10, 12, 300, 32},
    {id::unit, Ctl::spinner, nullptr, 0, 10, 50, 300, 24},
};
constexpr DialogTemplate kPortraitTemplate{dlg::unitQuestion, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::unitQuestion), kLandscape};

void fill(Window* w, intptr_t) {
  listAdd(w, id::unit, loadText(txt::yards));
  listAdd(w, id::unit, loadText(txt::meters));
  listSelect(w, id::unit, id::yards);
}

bool take(Window* w) {
  if (listSelected(w, id::unit) == id::meters)
    setRoundOptions(kOptionMeters, true);
  else
    writeRoundOptions(roundOptions());
  return true;
}

constexpr Form kForm{fill, take};

intptr_t unitQuestionProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

extern const ScreenDef kUnitQuestionScreen{
    .name = "unit_question",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = unitQuestionProc,
    .bar = kUnitQuestionBar,
    .bars = kBars,
    .help = "round",
};

}  // namespace cb
