// The round list (dialog 200): the home screen. One line per stored round, newest first; from
// here rounds are resumed, started, looked at and exchanged.
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/message_box.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/views.h"
#include "kit/write_message.h"
#include "notes/screens/note_screens.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "store/settings.h"
#include "store/store.h"
#include "text/strings.h"
#include "text/text_ids.h"
#include "text/times.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kRoundListBar = 2002;
constexpr int kRoundMenu = 211;
constexpr int kRoundMoreMenu = 9211;
constexpr MenuItem kRoundMoreItems[] = {
    {cmd::roundNotes, u"Round Notes"},
    {cmd::roundTimer, u"Round Timer"},
    {cmd::courses, u"Courses"},
    {cmd::golfers, u"Players"},
    {cmd::downloadCourse, u"Download Course"},
    {cmd::sendRound, u"Send"},
    {cmd::receive, u"Receive"},
};
// The More line has command 0 and a menu number instead, so kMenus must list a menu under that
// same number.
constexpr MenuItem kRoundItems[] = {
    {cmd::resumeRound, u"Resume Round"},
    {cmd::postRound, u"Post"},
    {cmd::roundScorecard, u"Scorecard"},
    {cmd::deleteRound, u"Delete Round"},
    {0, u"More", kRoundMoreMenu},
    {cmd::about, u"About Caddiebrain"},
    {cmd::exit, u"Exit"},
};
constexpr MenuDef kMenus[] = {
    {kRoundMenu, u"Round", kRoundItems},
    {kRoundMoreMenu, u"More", kRoundMoreItems},
};
constexpr BarDef kBars[] = {
    {kRoundListBar, {cmd::newRound, u"New Round"}, menuKey(kRoundMenu)},
};

namespace id = ids::roundList;
// Posted by the dialog to itself, so the unit question waits until WM_INITDIALOG has returned
// instead of running inside it.
constexpr uint32_t WM_ASKUNIT = WM_PRIVATE + 0;

constexpr char16_t kPromptText[] = u"Please choose a round of golf to resume, or start a new one.";
constexpr ControlTemplate kPortrait[] = {
    {id::prompt, Ctl::text, kPromptText, 0, 6, 4, 228, 30},
    {id::list, Ctl::listView, nullptr, 0, 0, 38, 240, 256},
};
constexpr ControlTemplate kLandscape[] = {
    {id::prompt, Ctl::text, kPromptText, 0, 6, 2, 308, 30},
    {id::list, Ctl::listView, nullptr, 0, 0, 34, 320, 180},
};
constexpr DialogTemplate kPortraitTemplate{dlg::roundList, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::roundList), kLandscape};

// The columns must stand in the order in which fillList gives its cells: date, total, course. The
// first two are as wide as a measured sample text plus 12; the last starts at 40 and is fitted
// once the others are there.
void addColumns(Window* w) {
  // The widest date this locale writes (a two-digit day and month) plus a little air.
  int dateWidth =
      textWidth(w, id::list, formatShortDate(secondsFromSystemTime({1958, 10, 14, 0, 0, 0})));
  lvAddColumn(w, id::list, loadText(txt::date), dateWidth + 4 + 8);
  lvAddColumn(w, id::list, u"", textWidth(w, id::list, u"9999") + 4 + 8, kRight);
  lvAddColumn(w, id::list, loadText(txt::golfCourse), 40);
  lvFitLastColumn(w, id::list);
}

// Reads the lines again and stores each round's id as its row's data, which is how selectedRound
// finds the round. The selection goes back to the first row, so whatever was selected before a
// refill is lost.
void fillList(Window* w) {
  lvClear(w, id::list);
  for (const RoundLine& line : roundListLines(timeNow()))
    lvAddRow(w, id::list, {line.date, line.total, line.course}, line.id);
  if (lvRowCount(w, id::list) > 0) lvSelect(w, id::list, 0);
}

// Returns 0 when no row is selected, so callers test the id before using it.
uint32_t selectedRound(Window* w) {
  int row = lvSelected(w, id::list);
  return row < 0 ? 0 : static_cast<uint32_t>(lvRowData(w, id::list, row));
}

void resumeSelected(Window* w) {
  uint32_t round = selectedRound(w);
  // Becomes true when resumeRound has already explained the failure in a message box. The beep is
  // for silent failures, including no selection, where the || skips the call.
  bool told = false;
  if (!round || !resumeRound(round, w, &told)) {  // on success this view is gone
    if (!told) beep();
  }
}

void deleteSelected(Window* w) {
  uint32_t round = selectedRound(w);
  if (!round) {
    beep();
    return;
  }
  if (messageBox(w, MB_YESNO | MB_ICONQUESTION, txt::reallyDeleteRound) != IDYES) return;
  // The list is refilled whatever the outcome of the write, so after a failure too it shows what
  // the store holds.
  tellWrite(w, deleteRound(round, session().games.held));
  fillList(w);
}

// Loads the selected round with its course, then opens a screen for it (with a request, or a
// number).
template <typename Param = intptr_t>
void withSelectedRound(Window* w, int screen, Param param = 0) {
  uint32_t round = selectedRound(w);
  if (!round) {
    beep();
    return;
  }
  bool told = false;
  // Reads into the session, replacing the round that was there; a failure already told in a box
  // gets no beep.
  if (!loadSelectedRound(session(), round, true, screenAsk(w, &told))) {
    if (!told) beep();
    return;
  }
  openScreen(screen, w, param);
  fillList(w);
}

// A screen that may change the stored rounds; the list is read again afterwards.
void openAndRefresh(Window* w, int screen, intptr_t param = 0) {
  openScreen(screen, w, param);
  fillList(w);
}

// The selected round's note and the owner's.
void roundNotes(Window* w) {
  // The pointers are taken before the round is loaded and stay good because withSelectedRound
  // loads into the same session object. The request itself lives in this function, so the screen
  // has to be finished with it when openScreen returns.
  NotesRequest notes{NoteOrigin::roundList, {&session().course, &session().round, kOwnerId}, 0};
  withSelectedRound(w, dlg::notes, &notes);
}

// Hands over only the id: unlike withSelectedRound, this neither loads the round into the session
// nor refills the list.
void sendRound(Window* w) {
  if (uint32_t round = selectedRound(w))
    openScreen(dlg::sendBeam, w, round);
  else
    beep();
}

// Every command in the menus and the bar above has its row here; ok, which has no menu line, does
// the same as resumeRound.
constexpr CommandRow kCommands[] = {
    {cmd::ok, resumeSelected},
    {cmd::resumeRound, resumeSelected},
    {cmd::newRound, [](Window*) { switchToView(dlg::newRound); }},
    {cmd::deleteRound, deleteSelected},
    {cmd::roundScorecard, [](Window* w) { withSelectedRound(w, dlg::playerScorecard); }},
    {cmd::postRound, [](Window* w) { withSelectedRound(w, dlg::posting); }},
    {cmd::roundTimer, [](Window* w) { withSelectedRound(w, dlg::roundTimer); }},
    {cmd::roundNotes, roundNotes},
    {cmd::sendRound, sendRound},
    {cmd::courses, [](Window* w) { openAndRefresh(w, dlg::courseList, -1); }},
    {cmd::golfers, [](Window* w) { openAndRefresh(w, dlg::golferList); }},
    {cmd::downloadCourse, [](Window* w) { openAndRefresh(w, dlg::courseSearch); }},
    {cmd::receive, [](Window* w) { openAndRefresh(w, dlg::receiveBeam); }},
    {cmd::about, [](Window* w) { openScreen(dlg::about, w, 1); }},  // stays until closed
    {cmd::exit, [](Window*) { sendCommand(mainWindow(), cmd::exit); }},
};

intptr_t roundListProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      addColumns(w);
      fillList(w);
      if (!roundOptionsExist()) postMessage(w, WM_ASKUNIT);
      // Drops the game set an earlier round left in the session; its round and course stay.
      session().games = GameSet{};
      return 1;
    case WM_ASKUNIT:
      // Tested again because the message was only queued: options written in the meantime make the
      // question needless.
      if (!roundOptionsExist()) askUnitOfLengths(w);
      return 1;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const Notify*>(lParam);
      if (n->id != id::list || n->code != NM_DBLCLK) return 0;
      resumeSelected(w);
      return 1;
    }
    case WM_KEYDOWN:
      // Enter and the action key count as handled even when the focus is elsewhere; only opening
      // the menu depends on it.
      if (wParam != VK_RETURN && wParam != VK_ACTION) return 0;
      if (focusedItem(w) == id::list) pressMenuKey(w);  // Enter on the list opens the menu
      return 1;
    case WM_CLOSE:
      postMessage(mainWindow(), WM_CLOSE);  // closing the round list closes the program
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// A const at namespace scope is local to its source file by default; extern lets other files refer
// to this one.
extern const ScreenDef kRoundListScreen{
    .name = "round_list",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = roundListProc,
    .commands = kCommands,
    .bar = kRoundListBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "round",
    .kind = ScreenKind::view,
};

}  // namespace cb
