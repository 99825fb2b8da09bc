// The games of the round (dialog 206): one row per game with its stake. While a round is being
// set up it is a view between the players and the hole view; from the hole view's "Games" it is
// a modal screen over it. Add, Details and Delete work the same in both.
#include <algorithm>

#include "games/game_money.h"
#include "games/game_setup.h"
#include "games/game_types.h"
#include "games/game_view.h"
#include "games/screens/game_setup_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/message_box.h"
#include "kit/messages.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "text/numbers.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGamesBar = 2024;
constexpr int kGamesInPlayBar = 2054;
constexpr int kGamesMenu = 2023;
constexpr int kGamesInPlayMenu = 2055;
constexpr MenuItem kGamesInPlayItems[] = {
    {cmd::addGame, u"Add"}, {cmd::gameDetails, u"Details"}, {cmd::deleteGame, u"Delete"}};
constexpr MenuItem kGamesItems[] = {{cmd::addGame, u"Add"},
                                    {cmd::gameDetails, u"Details"},
                                    {cmd::deleteGame, u"Delete"},
                                    {cmd::gamePlayers, u"Players"}};
constexpr MenuDef kMenus[] = {
    {kGamesMenu, u"Games", kGamesItems},
    {kGamesInPlayMenu, u"Games", kGamesInPlayItems},
};
constexpr BarDef kBars[] = {
    {kGamesBar, kDone, menuKey(kGamesMenu)},
    {kGamesInPlayBar, kDone, menuKey(kGamesInPlayMenu)},
};

namespace id = ids::games;

constexpr int kWagerColumnWidth = 64;  // "$65535.99" whole

constexpr char16_t kPromptText[] = u"These are the games being played for this round.";
constexpr ControlTemplate kPortrait[] = {
    {id::prompt, Ctl::text, kPromptText, 0, 6, 4, 228, 30},
    {id::list, Ctl::listView, nullptr, 0, 0, 38, 240, 256},
};
constexpr ControlTemplate kLandscape[] = {
    {id::prompt, Ctl::text, kPromptText, 0, 6, 2, 308, 22},
    {id::list, Ctl::listView, nullptr, 0, 0, 26, 320, 188},
};
constexpr DialogTemplate kPortraitTemplate{dlg::games, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::games), kLandscape};

bool isView(Window* w) {
  const ScreenDef* s = screenOf(w);
  return s && s->kind == ScreenKind::view;
}

// The wager column keeps its width; the game's name takes the rest.
void fitColumns(Window* w) {
  const int width = itemRect(w, id::list).w;
  lvSetColumnWidth(w, id::list, 1, kWagerColumnWidth);
  lvSetColumnWidth(w, id::list, 0, std::max(40, width - kWagerColumnWidth - scrollBarWidth() - 4));
}

// Fills the list and selects the row at `row`, kept within the list.
void fillList(Window* w, int row) {
  RoundRecord& round = session().round;
  GameSet& set = session().games;
  const std::u16string currency = currencySymbol();
  lvClear(w, id::list);
  for (int i = 0; i < gamesInUse(round, set); ++i) {
    const GameEntry& game = set.entries[static_cast<size_t>(i)];
    lvAddRow(w, id::list,
             {gameDisplayName(round, game), stakeText(game, currency, decimalSeparator())}, i);
  }
  const int count = lvRowCount(w, id::list);
  if (count > 0) lvSelect(w, id::list, std::clamp(row, 0, count - 1));
}

int selectedGame(Window* w) {
  const int row = lvSelected(w, id::list);
  return row < 0 ? -1 : static_cast<int>(lvRowData(w, id::list, row));
}

void init(Window* w) {
  lvAddColumn(w, id::list, loadText(kMsgGameColumn), 100);
  lvAddColumn(w, id::list, loadText(kMsgWagerColumn), kWagerColumnWidth, kRight);
  fitColumns(w);
  fillList(w, 0);
}

void addGame(Window* w) {
  if (!roomForAnotherGame(session().round, session().games, screenAsk(w))) return;
  if (openGameSetup(w, -1) == 1) fillList(w, gamesInUse(session().round, session().games) - 1);
}

void details(Window* w) {
  const int game = selectedGame(w);
  if (game < 0) {
    beep();
    return;
  }
  if (openGameSetup(w, game) == 1) fillList(w, lvSelected(w, id::list));
}

void deleteGame(Window* w) {
  RoundRecord& round = session().round;
  GameSet& set = session().games;
  const int game = selectedGame(w);
  const GameEntry* entry = gameEntry(round, set, game);
  if (!entry) {
    beep();
    return;
  }
  if (messageBox(w, MB_YESNO | MB_ICONEXCLAMATION, kMsgReallyDeleteGame,
                 {gameDisplayName(round, *entry)}) != IDYES) {
    return;
  }
  // Its presses go with it: the row of the first entry that went, or the new last row.
  const int row = entriesDeletedWith(round, set, game).first;
  tellWrite(w, deleteEntry(round, set, game));
  fillList(w, row);
}

// Done of the view: the round starts in the hole view, which takes over from this one.
void done(Window* w) {
  if (!isView(w)) {
    endDialog(w, 1);
    return;
  }
  intptr_t shown = 0;
  if (!openScreen(dlg::holeView, mainView(), 0, &shown) || shown != 1) beep();
}

void fitMenu(Window* w) {
  const bool selected = selectedGame(w) >= 0;
  enableMenuItem(w, cmd::gameDetails, selected);
  enableMenuItem(w, cmd::deleteGame, selected);
  if (session().inPlay && menuHasItem(w, cmd::gamePlayers)) removeMenuItem(w, cmd::gamePlayers);
}

// The players view takes over and comes back here with its own Done.
void players(Window* w) {
  if (isView(w) && !session().inPlay) {
    runCommand(cmd::players, w);
  } else {
    beep();
  }
}

constexpr CommandRow kCommands[] = {
    {cmd::ok, done},
    {cmd::cancel,
     [](Window* w) {
       if (!isView(w)) endDialog(w, 0);  // the Back key of the modal screen
     }},
    {cmd::addGame, addGame},
    {cmd::gameDetails, details},
    {cmd::deleteGame, deleteGame},
    {cmd::gamePlayers, players},
};

intptr_t gamesProc(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      // The list works on the round's own games, read in when the round was read without them.
      takeUpRoundGames(session().round, session().games);
      init(w);
      return 1;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const Notify*>(lParam);
      if (n->id != id::list || n->code != NM_DBLCLK) return 0;
      details(w);
      return 1;
    }
    case WM_ROUNDCHANGED:
      fillList(w, lvSelected(w, id::list));
      return 1;
    case WM_CLOSE:
      if (!isView(w)) return 0;
      postMessage(mainWindow(), WM_CLOSE);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// The view of a round being set up, registered under its dialog number.
extern const ScreenDef kGamesViewScreen{
    .name = "games",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gamesProc,
    .commands = kCommands,
    .onMenu = fitMenu,
    .onRotate = fitColumns,
    .bar = kGamesBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "games",
    .kind = ScreenKind::view,
};

// The same list over the hole view, for "Games" during play.
extern const ScreenDef kGamesModalScreen{
    .name = "games_in_play",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gamesProc,
    .commands = kCommands,
    .onMenu = fitMenu,
    .onRotate = fitColumns,
    .bar = kGamesInPlayBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "games",
};

}  // namespace cb
