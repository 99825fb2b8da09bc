// The main window: it shows no content of its own, carries out the commands views pass to it
// and the messages of second processes (WM_CLOSE, WM_USER with an imported course).
#include "shell/views.h"
#include "store/store.h"

namespace cb {
namespace {

constexpr int kCourseListScreen = 215;

// A course file was imported by a second process: remember the course for the course list, and
// open the list when the golfer is on the round list.
void newCourseArrived(uint32_t id) {
  if (!CbFindRecord(kCourseDb, id)) return;  // only a stored course is acted on
  setNewCourseSelection(id);
  Window* view = mainView();
  if (view && (templateNumber(view) == kRoundListView || templateNumber(view) == 400) &&
      topDialog() == view)
    openScreen(kCourseListScreen, view);
}

}  // namespace

intptr_t mainWindowProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_SETTINGCHANGE:
      return 1;  // every view lays itself out again
    case WM_USER:
      newCourseArrived(static_cast<uint32_t>(lParam));
      return 1;
    case WM_COMMAND:
      switch (int command = commandId(wParam)) {
        case 5208:  // Exit
          postMessage(w, WM_CLOSE);
          return 1;
        case 5200:
          showAbout(mainView(), 1);
          return 1;
        case 5203:
          showPreferences(mainView(), 0);
          return 1;
        case 5198:
        case 5201:
        case 5202:
        case 5204:
        case 5205:
        case 5209:
        case 5212:
        case 5348:
        case 5389:
          openScreen(command, mainView());
          return 1;
        default:
          return 0;
      }
    default:
      return 0;  // WM_CLOSE destroys the window, WM_HELP asks the view first
  }
}

}  // namespace cb
