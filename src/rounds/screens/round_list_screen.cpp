// The round list (dialog 200): the home screen. One line per stored round, newest first; from
// here rounds are resumed, started, looked at and exchanged.
#include "games/game_record.h"
#include "rounds/round_list.h"
#include "rounds/round_record.h"
#include "rounds/screens/round_screens.h"
#include "text/message_box.h"
#include "text/strings.h"
#include "text/times.h"
#include "shell/views.h"
#include "store/settings.h"

namespace cb {
namespace {

constexpr int kPrompt = 3020;
constexpr int kList = 1003;
constexpr uint32_t WM_ASKUNIT = WM_USER + 1;

constexpr ControlTemplate k200[] = {
    {kPrompt, Ctl::text, u"Please choose a round of golf to resume, or start a new one.", 0, 6, 4,
     228, 30},
    {kList, Ctl::listView, nullptr, 0, 0, 38, 240, 256},
};
constexpr ControlTemplate k400[] = {
    {kPrompt, Ctl::text, u"Please choose a round of golf to resume, or start a new one.", kSmall, 6,
     2, 308, 16},
    {kList, Ctl::listView, nullptr, 0, 0, 20, 320, 194},
};
constexpr DialogTemplate kT200{200, k200};
constexpr DialogTemplate kT400{400, k400};

// Screens of other parts opened from here, by dialog number.
constexpr int kScorecardScreen = 219;
constexpr int kPostingScreen = 236;
constexpr int kCourseListScreen = 215;
constexpr int kPlayerListScreen = 216;
constexpr int kCourseSearchScreen = 449;
constexpr int kRoundNotesScreen = 229;
constexpr int kSendScreen = 234;
constexpr int kReceiveScreen = 233;

void addColumns(Window* w) {
  // The widest date this locale writes (a two-digit day and month) plus a little air.
  int dateWidth =
      textWidth(w, kList, formatShortDate(secondsFromSystemTime({1958, 10, 14, 0, 0, 0})));
  lvAddColumn(w, kList, loadText(7034), dateWidth + 4 + 8);
  lvAddColumn(w, kList, u"", textWidth(w, kList, u"9999") + 4 + 8, kRight);
  lvAddColumn(w, kList, loadText(7066), 40);
  lvFitLastColumn(w, kList);
}

void fillList(Window* w) {
  lvClear(w, kList);
  for (const RoundLine& line : roundListLines(timeNow()))
    lvAddRow(w, kList, {line.date, line.total, line.course}, line.id);
  if (lvRowCount(w, kList) > 0) lvSelect(w, kList, 0);
}

uint32_t selectedRound(Window* w) {
  int row = lvSelected(w, kList);
  return row < 0 ? 0 : static_cast<uint32_t>(lvRowData(w, kList, row));
}

void resumeSelected(Window* w) {
  uint32_t id = selectedRound(w);
  if (!id || !resumeRound(id)) beep();  // on success this view is gone
}

void deleteSelected(Window* w) {
  uint32_t id = selectedRound(w);
  if (!id) {
    beep();
    return;
  }
  if (messageBox(w, MB_YESNO | MB_ICONQUESTION, 7025) != IDYES) return;
  if (!deleteRound(id)) beep();
  fillList(w);
}

// Loads the selected round with its course, then opens a screen for it.
void withSelectedRound(Window* w, int screen) {
  uint32_t id = selectedRound(w);
  if (!id || !loadSelectedRound(id, true)) {
    beep();
    return;
  }
  if (screen == 228)
    showRoundTimer(w, 0);
  else
    openScreen(screen, w, 0);
  fillList(w);
}

bool command(Window* w, int id) {
  switch (id) {
    case 1:
    case 1004:
      resumeSelected(w);
      return true;
    case 1005:
      switchToView(kNewRoundView);
      return true;
    case 1006:
      deleteSelected(w);
      return true;
    case 1007:
      withSelectedRound(w, kScorecardScreen);
      return true;
    case 1009:
      withSelectedRound(w, kPostingScreen);
      return true;
    case 5206:
      withSelectedRound(w, 228);
      return true;
    case 5209:
      withSelectedRound(w, kRoundNotesScreen);
      return true;
    case 1008:
      if (uint32_t round = selectedRound(w))
        openScreen(kSendScreen, w, round);
      else
        beep();
      return true;
    case 5199:
      openScreen(kCourseListScreen, w, -1);
      fillList(w);
      return true;
    case 5207:
      openScreen(kPlayerListScreen, w);
      fillList(w);
      return true;
    case 5217:
      openScreen(kCourseSearchScreen, w);
      fillList(w);
      return true;
    case 5219:
      openScreen(kReceiveScreen, w);
      fillList(w);
      return true;
    case 5200:
      showAbout(w, 1);
      return true;
    case 5208:
      sendCommand(mainWindow(), 5208);
      return true;
    default:
      return false;
  }
}

intptr_t roundListProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      setUpScreen(w, 2002, 0);
      setHelpTopic(w, "round");
      addColumns(w);
      fillList(w);
      if (!roundOptionsExist()) postMessage(w, WM_ASKUNIT);
      currentGameSet() = GameSet{};
      return 1;
    case WM_ASKUNIT:
      if (!roundOptionsExist()) askUnitOfLengths(w);
      return 1;
    case WM_COMMAND:
      return command(w, commandId(wParam));
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const Notify*>(lParam);
      if (n->id != kList || n->code != NM_DBLCLK) return 0;
      resumeSelected(w);
      return 1;
    }
    case WM_KEYDOWN:
      if (wParam != VK_RETURN && wParam != VK_ACTION) return 0;
      if (focusedItem(w) == kList) pressMenuKey(w);  // Enter on the list opens the menu
      return 1;
    case WM_CLOSE:
      postMessage(mainWindow(), WM_CLOSE);  // closing the round list closes the program
      return 1;
    default:
      return 0;
  }
}

Window* makeRoundList() { return createView(mainWindow(), roundListProc, kRoundListScreen); }

}  // namespace

const TemplateSet kRoundListScreen{&kT200, nullptr, &kT400};
DialogProc const kRoundListProc = roundListProc;

void registerRoundScreens() {
  registerView(kRoundListView, makeRoundList);
  registerView(kNewRoundView, makeNewRoundView);
}

}  // namespace cb
