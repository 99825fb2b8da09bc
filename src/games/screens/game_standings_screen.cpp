// A player's game standings (dialog 222): every game the player plays with the standing through
// the hole, the per-hole game scorecard of the game selected, its stake and the player's
// winnings over all games. A press is called from here, and a tied final hole given with "Won
// last hole". The figures are the engine's (games/game_view.h).
#include "games/game_money.h"
#include "games/game_view.h"
#include "games/game_view_request.h"
#include "games/screens/game_play_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGameStandingsBar = 2031;
constexpr int kStandingsMenu = 2032;
constexpr MenuItem kStandingsItems[] = {{cmd::press, u"Press"},
                                        {cmd::standingsPlayer1, u"Player 1"},
                                        {cmd::standingsPlayer1 + 1, u"Player 2"},
                                        {cmd::standingsPlayer1 + 2, u"Player 3"},
                                        {cmd::standingsPlayer1 + 3, u"Player 4"},
                                        {cmd::standingsPlayer1 + 4, u"Player 5"}};
constexpr MenuDef kMenus[] = {
    {kStandingsMenu, u"", kStandingsItems},
};
constexpr BarDef kBars[] = {
    {kGameStandingsBar, kDone, menuKey(kStandingsMenu)},
};

// The gallery pictures the monochrome variant too.
constexpr ScreenSample kSample{.monochrome = true};

namespace id = ids::gameStandings;

constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, nullptr, kBold, 4, 2, 232, 20},
    {id::list, Ctl::listView, nullptr, 0, 0, 24, 240, 100},
    {id::wonLastHole, Ctl::check, u"Won last hole", kHidden, 8, 128, 224, 20},
    {id::scorecard, Ctl::painted, nullptr, 0, 0, 152, 240, 76, kPlayerGameScorecardClass},
    {id::total, Ctl::text, nullptr, 0, 6, 234, 110, 20},
    {id::stake, Ctl::text, nullptr, kRight, 124, 234, 110, 20},
    {id::winnings, Ctl::text, nullptr, kRight | kBold, 124, 258, 110, 20},
};
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, nullptr, kBold, 4, 1, 312, 20},
    {id::list, Ctl::listView, nullptr, 0, 0, 22, 320, 64},
    {id::wonLastHole, Ctl::check, u"Won last hole", kHidden, 8, 88, 200, 18},
    {id::scorecard, Ctl::painted, nullptr, 0, 0, 108, 320, 78, kPlayerGameScorecardClass},
    {id::total, Ctl::text, nullptr, 0, 6, 190, 100, 20},
    {id::stake, Ctl::text, nullptr, kCenter, 110, 190, 100, 20},
    {id::winnings, Ctl::text, nullptr, kRight | kBold, 214, 190, 100, 20},
};
constexpr DialogTemplate kPortraitTemplate{dlg::gameStandings, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::gameStandings), kLandscape};

struct Standings {
  GameViewRequest own;
  GameViewRequest* request = &own;  // the opener's when it gave one
  int slot = 0;
  int hole = 0;  // the standings run through it
};

Standings& state(Window* w) { return *stateOf<Standings>(w); }
RoundRecord& round() { return session().round; }
GameSet& games() { return session().games; }

int selectedGame(Window* w) {
  const int row = lvSelected(w, id::list);
  return row < 0 ? -1 : int(lvRowData(w, id::list, row));
}

// "Players" and "Points" are as wide as their titles and a little more; "Game" takes the rest,
// leaving room for a scroll bar so that the points never hide under one.
void fitColumns(Window* w) {
  const int players = textWidth(w, id::list, loadText(txt::players)) + 12;
  const int points = textWidth(w, id::list, loadText(txt::points)) + 12;
  const int game = itemRect(w, id::list).w - players - points - 2 - scrollBarWidth();
  lvSetColumnWidth(w, id::list, 0, game);
  lvSetColumnWidth(w, id::list, 1, players);
  lvSetColumnWidth(w, id::list, 2, points);
}

// The stake, totals, "Won last hole" and scorecard of the game selected.
void showGame(Window* w) {
  const Standings& s = state(w);
  const int game = selectedGame(w);
  const StandingsFooter footer = standingsFooter(round(), session().course, games(), s.slot, game,
                                                 s.hole, currencySymbol(), decimalSeparator());
  setItemText(w, id::total, footer.total);
  setItemText(w, id::stake, footer.stake);
  setItemText(w, id::winnings, footer.winnings);
  checkItem(w, id::wonLastHole, footer.wonLastHoleChecked);
  if (footer.wonLastHoleShown)
    showItem(w, id::wonLastHole);
  else
    hideItem(w, id::wonLastHole);
  setItemData(w, id::scorecard, game < 0 ? 0 : scorecardItemData(s.slot, game));
  redrawItem(w, id::scorecard);
}

// The player's games again, the given game selected when the player plays it.
void fillPlayer(Window* w, int select) {
  const Standings& s = state(w);
  setItemText(w, id::title, fullScorecardName(round().slots[s.slot].playerId, s.slot));
  lvClear(w, id::list);
  int row = 0;
  for (const StandingsLine& line :
       standingsLines(round(), session().course, games(), s.slot, s.hole)) {
    const int added = lvAddRow(w, id::list, {line.name, line.players, line.points}, line.game);
    if (line.game == select) row = added;
  }
  if (lvRowCount(w, id::list) > 0) lvSelect(w, id::list, row);
  showGame(w);
}

void open(Window* w, intptr_t param) {
  Standings& s = makeState<Standings>(w);
  takeUpRoundGames(round(), games());
  s.own = defaultGameViewRequest(round(), session().hole());
  if (GameViewRequest* request = requestOf<GameViewRequest>(w, param)) s.request = request;
  s.slot = s.request->slot >= 0 && s.request->slot < kSlotCount ? s.request->slot : 0;
  s.hole = standingsHole(round(), s.request->hole);
  lvAddColumn(w, id::list, loadText(txt::game), 60);
  lvAddColumn(w, id::list, loadText(txt::players), 40);
  lvAddColumn(w, id::list, loadText(txt::points), 40);
  fitColumns(w);
  fillPlayer(w, s.request->game);
}

void wonLastHoleClicked(Window* w) {
  const int game = selectedGame(w);
  tellWrite(w,
            setWonLastHole(round(), games(), game, state(w).slot, isChecked(w, id::wonLastHole)));
  fillPlayer(w, game);
}

void press(Window* w) {
  Standings& s = state(w);
  const int game = selectedGame(w);
  if (!pressOffered(round(), games(), game)) {
    beep();
    return;
  }
  const GameEntry pressed = games().entries[size_t(game)];
  if (!offerPress(w, game, s.hole) || !isWindow(w)) return;
  s.request->pressMade = true;
  // The opener's game is where it was, or a place further on when the press went before it.
  s.request->game = indexAfterPress(round(), pressed, game, s.request->game);
  fillPlayer(w, indexAfterPress(round(), pressed, game, game));
}

void showPlayer(Window* w, int slot) {
  if (round().slots[slot].playerId == 0) {
    beep();
    return;
  }
  const int game = selectedGame(w);
  state(w).slot = slot;
  fillPlayer(w, game);
}

// "Press" while the game selected may be pressed; a "Player" item per player of the round.
void fitMenu(Window* w) {
  removeMenuItem(w, cmd::press);
  for (int k = 0; k < kSlotCount; ++k) removeMenuItem(w, cmd::standingsPlayer1 + k);
  if (pressOffered(round(), games(), selectedGame(w)))
    insertMenuItem(w, 0, cmd::press, loadText(txt::press));
  for (int k = 0; k < kSlotCount; ++k) {
    const uint32_t player = round().slots[k].playerId;
    if (player != 0) insertMenuItem(w, 0, cmd::standingsPlayer1 + k, scorecardName(player, k));
  }
}

constexpr CommandRow kCommands[] = {
    {.command = cmd::standingsPlayer1, .count = kSlotCount, .runAt = showPlayer},
    {cmd::ok, [](Window* w) { endDialog(w, 1); }},
    {cmd::cancel, cancelScreen},
    {cmd::press, press},
    {id::wonLastHole, wonLastHoleClicked},
};

void rotated(Window* w) {
  fitColumns(w);
  redrawItem(w, id::scorecard);
}

intptr_t gameStandingsProc(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      open(w, lParam);
      return 1;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const Notify*>(lParam);
      if (n->id != id::list || n->code != LVN_ITEMCHANGED) return 0;
      showGame(w);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kGameStandingsScreen{
    .name = "game_standings",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gameStandingsProc,
    .commands = kCommands,
    .onMenu = fitMenu,
    .onRotate = rotated,
    .bar = kGameStandingsBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "pgame",
    .request = &typeid(GameViewRequest),
    .sample = &kSample,
};

}  // namespace cb
