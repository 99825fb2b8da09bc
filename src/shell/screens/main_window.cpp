#include "shell/screens/main_window.h"

#include "courses/course_list.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "rounds/hole_play.h"
#include "store/store.h"

namespace cb {
namespace {

// What the main window carries out when it reaches it: About, preferences, and the round
// screens the hole view's menu opens too. Each is registered by the part that has the screen;
// one not there yet answers with a beep.
constexpr int kCommands[] = {
    cmd::about,     cmd::preferences, cmd::players,   cmd::distanceCalculator,
    cmd::gps,       cmd::games,       cmd::teeEditor, cmd::roundNotes,
    cmd::scorecard, cmd::holeHistory, cmd::teeDetails};

// What a round command starts from: the hole view's tee for the tee screens, its hole for the
// hole screens (none while no hole is shown).
intptr_t commandParam(int command) {
  switch (command) {
    case cmd::teeEditor:
    case cmd::gps:
    case cmd::distanceCalculator:
      return session().shownTee();
    case cmd::teeDetails:
    case cmd::holeHistory:
    case cmd::roundNotes:
      return session().hole();
    default:
      return 0;
  }
}

// A course file was imported by a second process: remember the course for the course list, and
// open the list when the golfer is on the round list with nothing over it.
void newCourseArrived(uint32_t id) {
  if (!CbFindRecord(kCourseDb, id)) return;  // only a stored course is acted on
  selectNewCourse(session().newCourse, id);
  Window* view = mainView();
  const ScreenDef* screen = screenOf(view);
  if (screen && screen->dialog() == dlg::roundList && topDialog() == view)
    openScreen(dlg::courseList, view);
}

}  // namespace

intptr_t mainWindowProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_SETTINGCHANGE:
      return 1;  // every view lays itself out again
    case WM_USER:
      newCourseArrived(static_cast<uint32_t>(lParam));
      return 1;
    case WM_COMMAND: {
      const int command = commandId(wParam);
      if (command == cmd::exit) {
        postMessage(w, WM_CLOSE);
        return 1;
      }
      for (int c : kCommands)
        if (c == command) {
          runCommand(command, mainView(), commandParam(command));
          return 1;
        }
      return 0;
    }
    default:
      return 0;  // WM_CLOSE destroys the window, WM_HELP asks the view first
  }
}

}  // namespace cb
