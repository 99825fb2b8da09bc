// About (dialog 214): the logo, the version and two lines about the program. Opened with 0 it
// closes itself after two seconds (start-up, hole view); otherwise it waits for "Done".
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "program_version.h"
#include "shell/screens/shell_screens.h"
#include "text/strings.h"

namespace cb {
namespace {

namespace id = ids::about;
constexpr char16_t kVersionNumber[] = CB_VERSION_U16;
constexpr int kVersionText = 1230;  // "Version %s"

// The widths centre everything on x = 120: the logo spans 70 to 170, the wide texts 10 to 230 and
// the small ones 16 to 224. The version text is empty here because aboutProc fills it in.
constexpr ControlTemplate kPortrait[] = {
    {id::logo, Ctl::picture, u"logo", 0, 70, 16, 100, 100},
    {id::version, Ctl::text, u"", kCenter | kBold, 10, 130, 220, 20},
    {id::tagline, Ctl::text, u"Caddiebrain golf companion", kCenter | kBold, 10, 152, 220, 18},
    {id::line1, Ctl::text, u"Scores, side games, handicaps, GPS distances and courses.",
     kCenter | kSmall, 16, 186, 208, 32},
    {id::line2, Ctl::text, u"Press F1 or Done to go on.", kCenter | kSmall, 16, 236, 208, 16},
};
// Keeps the same control ids as the portrait layout, so aboutProc works on either. The texts start
// at 112, 8 to the right of the logo's edge (8 + 96 = 104).
constexpr ControlTemplate kLandscape[] = {
    {id::logo, Ctl::picture, u"logo", 0, 8, 40, 96, 96},
    {id::version, Ctl::text, u"", kLeft | kBold, 112, 46, 202, 20},
    {id::tagline, Ctl::text, u"Caddiebrain golf companion", kLeft | kBold, 112, 68, 202, 18},
    {id::line1, Ctl::text, u"Scores, side games, handicaps, GPS distances and courses.",
     kLeft | kSmall, 112, 96, 202, 32},
    {id::line2, Ctl::text, u"Press F1 or Done to go on.", kLeft | kSmall, 112, 140, 202, 16},
};
constexpr DialogTemplate kPortraitTemplate{dlg::about, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::about), kLandscape};

// The commands and the timer all end the dialog here, so its result is 1 however it closes.
void closeAbout(Window* w) { endDialog(w, 1); }

constexpr CommandRow kCommands[] = {
    {cmd::ok, closeAbout}, {cmd::cancel, closeAbout}, {cmd::done, closeAbout}};

// Ticks of other timers are ignored. The timer is stopped before the dialog ends, so that it
// cannot fire again on a closing window.
void timer(Window* w, int timer) {
  if (timer != id::closeTimer) return;
  killTimer(w, id::closeTimer);
  closeAbout(w);
}

intptr_t aboutProc(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      setItemText(w, id::version, formatString(kVersionText, {kVersionNumber}));
      // Only 0 starts the countdown; normalStart opens the screen with 1, so there it stays until
      // a command closes it.
      if (lParam == 0) setTimer(w, id::closeTimer, 2000);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// A const at namespace scope is private to its source file unless declared extern, and normalStart
// runs this screen from another one.
extern const ScreenDef kAboutScreen{
    .name = "about",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = aboutProc,
    .commands = kCommands,
    .onTimer = timer,
    .bar = bar::about,
    .help = "help",
    .sampleParam = 1,
};

}  // namespace cb
