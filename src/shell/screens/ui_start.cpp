#include "shell/screens/ui_start.h"

#include <algorithm>

#include "courses/screens/course_screens.h"
#include "games/screens/game_screens.h"
#include "gps/gps_receiver.h"
#include "gps/screens/gps_screens.h"
#include "infrared/screens/beam_screens.h"
#include "kit/message_box.h"
#include "kit/messages.h"
#include "kit/registry.h"
#include "notes/screens/note_screens.h"
#include "platform/location.h"
#include "platform/power.h"
#include "platform/window.h"
#include "players/screens/player_screens.h"
#include "rounds/round_changes.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "shell/screens/shell_screens.h"
#include "shots/screens/shot_screens.h"
#include "stats/screens/stats_screens.h"
#include "text/keypad.h"
#include "text/numbers.h"

namespace cb {
namespace {

// The logo (bitmap 102): a green with its flag and a ball.
void paintLogo(Painter& p, Rect r) {
  int s = std::min(r.w, r.h);
  int x = r.x + (r.w - s) / 2, y = r.y + (r.h - s) / 2;
  p.ellipse({x, y + s / 5, s, s * 3 / 5}, 0x3C9A3C, 0x2E7D32);
  p.ellipse({x + s / 8, y + s * 3 / 10, s * 3 / 4, s * 2 / 5}, 0x66BB6A, 0x66BB6A);
  p.ellipse({x + s * 45 / 100, y + s * 47 / 100, s / 10, s / 20}, 0x1B1B1B, 0x1B1B1B);
  p.line({x + s / 2, y + s / 2}, {x + s / 2, y + s / 12}, 0xF5F5F5, std::max(1, s / 40));
  const Point flag[] = {
      {x + s / 2, y + s / 12}, {x + s * 78 / 100, y + s * 15 / 100}, {x + s / 2, y + s * 23 / 100}};
  p.polygon(flag, 0xE53935);
  p.ellipse({x + s * 66 / 100, y + s * 58 / 100, s / 9, s / 9}, 0xFFFFFF, 0x9E9E9E);
}

// List icons of bitmap 121: 0 nothing, 1 a satellite dot for courses with GPS data.
void paintNoIcon(Painter&, Rect) {}
void paintGpsIcon(Painter& p, Rect r) {
  int s = std::min(r.w, r.h);
  p.ellipse({r.x + s / 4, r.y + s / 4, s / 2, s / 2}, 0x1E88E5, 0x0D47A1);
}

int presentMessageBox(Window* owner, std::u16string_view text, std::u16string_view title,
                      uint32_t flags) {
  return showMessageBox(owner, text, title, flags);
}

// The open round changed under the main view: it shows the round again.
void roundChanged() {
  if (Window* view = mainView()) sendMessage(view, WM_ROUNDCHANGED);
}

bool gStarted = false;

}  // namespace

ShellSession::ShellSession() { scope_.get().roundChanged = roundChanged; }

// Every part with screens registers them here; the shell lists parts, not screens.
void registerAllScreens() {
  clearScreenRegistry();
  registerShellScreens();
  registerRoundScreens();
  registerCourseScreens();
  registerBeamScreens();
  registerPlayerScreens();
  registerGameScreens();
  registerStatsScreens();
  registerGpsScreens();
  registerShotScreens();
  registerNoteScreens();
}

void startUserInterface() {
  if (gStarted) return;
  gStarted = true;
  installBarTables();
  registerImage("logo", paintLogo);
  registerImage("course", paintNoIcon);
  registerImage("gps", paintGpsIcon);
  setMessageBoxPresenter(presentMessageBox);
  loadKeypadTable();
  // No platform input-mode function here: only a keypad table turns number fields to digits.
  setKeypadTranslator(keypadDigit, keypadTablePresent());
  loadDecimalSeparator();
  setKeepAwakeService(keepAwake);
  setLocationStarter(startLocationService);
  registerAllScreens();
}

}  // namespace cb
