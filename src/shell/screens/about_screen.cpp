// About (dialog 214): the logo, the version and two lines about the program. Opened with 0 it
// closes itself after two seconds (start-up, hole view); otherwise it waits for "Done".
#include "shell/screens/shell_screens.h"
#include "text/strings.h"
#include "shell/views.h"
#include "program_version.h"

namespace cb {
namespace {

constexpr int kLogo = 1229;
constexpr int kVersion = 1230;
constexpr int kTagline = 1231;
constexpr int kLine1 = 1232;
constexpr int kLine2 = 1233;
constexpr int kCloseTimer = 1;
constexpr char16_t kVersionNumber[] = CB_VERSION_U16;

constexpr ControlTemplate k214[] = {
    {kLogo, Ctl::picture, u"logo", 0, 70, 16, 100, 100},
    {kVersion, Ctl::text, u"", kCenter | kBold, 10, 130, 220, 20},
    {kTagline, Ctl::text, u"Caddiebrain golf companion", kCenter | kBold, 10, 152, 220, 18},
    {kLine1, Ctl::text, u"Scores, side games, handicaps, GPS distances and courses.",
     kCenter | kSmall, 16, 186, 208, 32},
    {kLine2, Ctl::text, u"Press F1 or Done to go on.", kCenter | kSmall, 16, 236, 208, 16},
};
constexpr ControlTemplate k414[] = {
    {kLogo, Ctl::picture, u"logo", 0, 16, 40, 100, 100},
    {kVersion, Ctl::text, u"", kLeft | kBold, 130, 46, 180, 20},
    {kTagline, Ctl::text, u"Caddiebrain golf companion", kLeft | kBold, 130, 68, 180, 18},
    {kLine1, Ctl::text, u"Scores, side games, handicaps, GPS distances and courses.",
     kLeft | kSmall, 130, 96, 180, 32},
    {kLine2, Ctl::text, u"Press F1 or Done to go on.", kLeft | kSmall, 130, 140, 180, 16},
};
constexpr DialogTemplate kT214{214, k214};
constexpr DialogTemplate kT414{414, k414};

intptr_t aboutProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      setUpScreen(w, 2003, 0);
      setHelpTopic(w, "help");
      setItemText(w, kVersion, formatString(kVersion, {kVersionNumber}));
      if (lParam == 0) setTimer(w, kCloseTimer, 2000);
      return 1;
    case WM_TIMER:
      if (wParam != kCloseTimer) return 0;
      killTimer(w, kCloseTimer);
      endDialog(w, 1);
      return 1;
    case WM_COMMAND:
      if (commandId(wParam) == 1 || commandId(wParam) == 2 || commandId(wParam) == 1313) {
        endDialog(w, 1);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

const TemplateSet kAboutScreen{&kT214, nullptr, &kT414};
DialogProc const kAboutProc = aboutProc;

intptr_t showAbout(Window* owner, intptr_t param) {
  return runDialog(owner, aboutProc, param, kAboutScreen);
}

}  // namespace cb
