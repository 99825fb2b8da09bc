// The golfer list (dialog 216): every stored player, the owner first, the others by name. From
// here players are added, edited, deleted and beamed.
#include "infrared/screens/beam_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/write_message.h"
#include "players/player_rules.h"
#include "players/screens/player_screens.h"
#include "records/player_record.h"
#include "store/store.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGolferListBar = 2016;
constexpr int kGolfersMenu = 2017;
constexpr MenuItem kGolfersItems[] = {{cmd::golferDetails, u"Details"},
                                      {cmd::addGolfer, u"Add"},
                                      {cmd::deleteGolfer, u"Delete"},
                                      {cmd::sendGolfer, u"Send"},
                                      {cmd::handicapRecord, u"Handicap Record"}};
constexpr MenuDef kMenus[] = {
    {kGolfersMenu, u"Golfers", kGolfersItems},
};
constexpr BarDef kBars[] = {
    {kGolferListBar, kDone, menuKey(kGolfersMenu)},
};

namespace id = ids::golferList;

constexpr char16_t kPrompt[] = u"These are the players currently available.";
constexpr ControlTemplate kPortrait[] = {
    {id::prompt, Ctl::text, kPrompt, 0, 6, 4, 228, 30},
    {id::list, Ctl::listView, nullptr, 0, 0, 38, 240, 256},
};
constexpr ControlTemplate kLandscape[] = {
    {id::prompt, Ctl::text, kPrompt, 0, 6, 2, 308, 22},
    {id::list, Ctl::listView, nullptr, 0, 0, 26, 320, 188},
};
constexpr DialogTemplate kPortraitTemplate{dlg::golferList, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::golferList), kLandscape};

// The list again, with the given player selected (the owner when it is gone).
void fillList(Window* w, uint32_t select) {
  lvClear(w, id::list);
  int row = 0;
  for (const PlayerChoice& line : golferList()) {
    // Each row carries its player's id as row data, which selectedPlayer reads back; the texts
    // alone would not tell two golfers of the same name apart.
    int added = lvAddRow(w, id::list, {line.text}, static_cast<intptr_t>(line.id));
    if (line.id == select) row = added;
  }
  if (lvRowCount(w, id::list) > 0) lvSelect(w, id::list, row);
}

// Gives 0 when no row is selected. The callers test for 0 before using the id, since no stored
// player has it.
uint32_t selectedPlayer(Window* w) {
  const int row = lvSelected(w, id::list);
  return row < 0 ? 0 : static_cast<uint32_t>(lvRowData(w, id::list, row));
}

// Add (0) or Details of the selected player in the editor; the list shows the outcome.
void editPlayer(Window* w, bool details) {
  const uint32_t player = details ? selectedPlayer(w) : 0;
  // Without this check, Details with nothing selected would pass 0 to the editor and open it for a
  // new player.
  if (details && player == 0) {
    beep();
    return;
  }
  intptr_t result = 0;
  // The editor ends with 1 after saving, so any other outcome leaves the rows and the selection as
  // they were. Its result does not carry a new player's id, so after Add the owner is selected;
  // after Details the same golfer is selected again, even if a new name moved the row.
  if (openScreen(dlg::playerEditor, w, player, &result) && result == 1)
    fillList(w, details ? player : kOwnerId);
}

void deleteSelected(Window* w) {
  const uint32_t player = selectedPlayer(w);
  // The owner cannot be deleted, which also keeps a row for fillList to fall back on.
  if (player == 0 || player == kOwnerId) {
    beep();
    return;
  }
  // The deletion gets its questions to the user through ask. The list is filled again only when
  // the write is reported as done; otherwise the selected golfer stays selected.
  if (tellAskedWrite(w, [player](const Ask& ask) { return deletePlayer(player, ask); }))
    fillList(w, kOwnerId);
}

void sendSelected(Window* w) {
  PlayerRecord player{};
  const uint32_t id = selectedPlayer(w);
  // The record is read from the store at this moment, so what is sent is the stored player and not
  // the text of the row.
  if (id == 0 || loadPlayer(id, player) != 1) {
    beep();
    return;
  }
  sendPlayerScreen(w, player);
}

void handicapRecord(Window* w) {
  if (const uint32_t player = selectedPlayer(w); player != 0)
    openScreen(dlg::handicapRecord, w, player);
  else
    beep();
}

// Both OK and Cancel end here with 1: edits and deletions are stored as they happen, so there is
// nothing left to take back.
void closeList(Window* w) { endDialog(w, 1); }

constexpr CommandRow kCommands[] = {
    {cmd::ok, closeList},
    {cmd::cancel, closeList},
    {cmd::golferDetails, [](Window* w) { editPlayer(w, true); }},
    {cmd::addGolfer, [](Window* w) { editPlayer(w, false); }},
    {cmd::deleteGolfer, deleteSelected},
    {cmd::sendGolfer, sendSelected},
    {cmd::handicapRecord, handicapRecord},
};

intptr_t golferListProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      // The column must exist before fillList adds rows to it; its width of 40 is only a start, as
      // the next call fits it to the list.
      lvAddColumn(w, id::list, u"Name", 40);
      lvFitLastColumn(w, id::list);
      fillList(w, kOwnerId);
      return 1;
    case WM_KEYDOWN:
      // The Action key on a golfer opens the golfer.
      if ((wParam != VK_RETURN && wParam != VK_ACTION) || focusedItem(w) != id::list) return 0;
      editPlayer(w, true);
      return 1;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const Notify*>(lParam);
      // Other controls and other notifications get 0, which marks them as not handled here.
      if (n->id != id::list || n->code != NM_DBLCLK) return 0;
      editPlayer(w, true);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kGolferListScreen{
    .name = "golfer_list",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = golferListProc,
    .commands = kCommands,
    .bar = kGolferListBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "golfers",
};

}  // namespace cb
