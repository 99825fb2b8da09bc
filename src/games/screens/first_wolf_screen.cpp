// The first wolf (dialog 235): who is the wolf on the round's first hole of a new Wolf game. The
// parameter names the game's players, a bit per slot; Done ends with the chosen slot + 1.
#include "games/screens/game_setup_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "text/strings.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kFirstWolfBar = 2050;
constexpr BarDef kBars[] = {
    {kFirstWolfBar, kDone, kNone},
};

namespace id = ids::firstWolf;
constexpr int kMsgPlayerColumn = 7192;  // "Player"

constexpr char16_t kPromptText[] = u"Please choose who the wolf is on the first hole:";
constexpr ControlTemplate kPortrait[] = {
    {id::prompt, Ctl::text, kPromptText, 0, 6, 4, 228, 36},
    {id::list, Ctl::listView, nullptr, 0, 0, 44, 240, 160},
};
constexpr ControlTemplate kLandscape[] = {
    {id::prompt, Ctl::text, kPromptText, 0, 6, 2, 308, 24},
    {id::list, Ctl::listView, nullptr, 0, 0, 30, 320, 160},
};
constexpr DialogTemplate kPortraitTemplate{dlg::firstWolf, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::firstWolf), kLandscape};

void fill(Window* w, intptr_t players) {
  const RoundRecord& round = session().round;
  lvAddColumn(w, id::list, loadText(kMsgPlayerColumn), 100);
  lvFitLastColumn(w, id::list);
  for (int s = 0; s < kSlotCount; ++s) {
    if ((players >> s & 1) == 0) continue;
    lvAddRow(w, id::list, {fullScorecardName(round.slots[s].playerId, s)}, s);
  }
  if (lvRowCount(w, id::list) > 0) lvSelect(w, id::list, 0);
}

void done(Window* w) {
  const int row = lvSelected(w, id::list);
  // The slot goes out plus one because 0 already means that nothing was chosen; slot 0 ends the
  // dialog with 1.
  endDialog(w, row < 0 ? 0 : lvRowData(w, id::list, row) + 1);
}

constexpr CommandRow kCommands[] = {{cmd::ok, done}, {cmd::cancel, cancelScreen}};

intptr_t firstWolfProc(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      fill(w, lParam);
      return 1;
    case WM_NOTIFY:
      if (reinterpret_cast<const Notify*>(lParam)->code != NM_DBLCLK) return 0;
      done(w);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kFirstWolfScreen{
    .name = "first_wolf",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = firstWolfProc,
    .commands = kCommands,
    .bar = kFirstWolfBar,
    .bars = kBars,
    .help = "sidegames",
    .sampleParam = 0x1F,  // everyone in the round
};

// Packs the entry's players into the bit mask the screen expects and remembers the first of them.
// That one becomes the wolf when the dialog ends with 0, so cancelling still yields a player; the
// result is -1 only if the entry has none.
int chooseFirstWolf(Window* owner, const GameEntry& entry) {
  intptr_t players = 0;
  int first = -1;
  for (int s = 0; s < kSlotCount; ++s) {
    if (entry.players[s] == 0) continue;
    players |= intptr_t{1} << s;
    if (first < 0) first = s;
  }
  const intptr_t chosen = runScreen(owner, kFirstWolfScreen, players);
  return chosen > 0 ? static_cast<int>(chosen - 1) : first;
}

}  // namespace cb
