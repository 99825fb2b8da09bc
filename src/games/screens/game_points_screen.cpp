// Game points (dialog 230): what scores alone cannot tell about a hole. For the player chosen,
// the marks for longest drive, closest to the pin, bingo, bango and bongo; for a Wolf game the
// wolf's partner, for a Custom game each player's points. Changes are made in memory as they are
// ticked; Done stores round and game set together, Cancel reads both back from the store.
#include "games/game_types.h"
#include "games/game_view.h"
#include "games/game_view_request.h"
#include "games/screens/game_play_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGamePointsBar = 2053;
constexpr BarDef kBars[] = {
    {kGamePointsBar, kDone, kCancel},
};

// Pictured over the round of four players in play: its wolf partners.
constexpr ScreenSample kSample{.round = &SampleRounds::fourPlayers};

namespace id = ids::gamePoints;

constexpr uint32_t kRow = kHidden;  // the rows are shown for the players of the game

// Controls that are not shown together share a place: a row's partner box and points spinner start
// at the same left edge, and "Bogey score" lies on the fourth row's name. The layout holds only
// while showRows() shows one of each pair, which for the bogey box means a Wolf 3some with at most
// three rows.
constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, nullptr, kBold, 4, 2, 232, 20},
    {id::player, Ctl::spinner, nullptr, 0, 8, 24, 224, 24},
    {id::longestDrive, Ctl::check, u"Longest drive", 0, 4, 52, 116, 20},
    {id::closestToPin, Ctl::check, u"Closest to pin", 0, 122, 52, 116, 20},
    {id::bingo, Ctl::check, u"Bingo (1st on)", 0, 4, 74, 116, 20},
    {id::bango, Ctl::check, u"Bango (closest)", 0, 122, 74, 116, 20},
    {id::bongo, Ctl::check, u"Bongo (1st in)", 0, 4, 96, 116, 20},
    {id::game, Ctl::spinner, nullptr, 0, 8, 122, 224, 24},
    {id::rowsLabel, Ctl::text, u"Partners:", 0, 8, 150, 224, 18},
    {id::name1, Ctl::text, nullptr, kRow, 8, 170, 130, 22},
    {id::name1 + 1, Ctl::text, nullptr, kRow, 8, 194, 130, 22},
    {id::name1 + 2, Ctl::text, nullptr, kRow, 8, 218, 130, 22},
    {id::name1 + 3, Ctl::text, nullptr, kRow, 8, 242, 130, 22},
    {id::name1 + 4, Ctl::text, nullptr, kRow, 8, 266, 130, 22},
    {id::wolf1, Ctl::text, u">>", kRow, 140, 170, 22, 22},
    {id::wolf1 + 1, Ctl::text, u">>", kRow, 140, 194, 22, 22},
    {id::wolf1 + 2, Ctl::text, u">>", kRow, 140, 218, 22, 22},
    {id::wolf1 + 3, Ctl::text, u">>", kRow, 140, 242, 22, 22},
    {id::wolf1 + 4, Ctl::text, u">>", kRow, 140, 266, 22, 22},
    {id::partner1, Ctl::check, nullptr, kRow, 164, 170, 24, 22},
    {id::partner1 + 1, Ctl::check, nullptr, kRow, 164, 194, 24, 22},
    {id::partner1 + 2, Ctl::check, nullptr, kRow, 164, 218, 24, 22},
    {id::partner1 + 3, Ctl::check, nullptr, kRow, 164, 242, 24, 22},
    {id::partner1 + 4, Ctl::check, nullptr, kRow, 164, 266, 24, 22},
    {id::points1, Ctl::spinner, nullptr, kRow, 164, 170, 60, 22},
    {id::points1 + 1, Ctl::spinner, nullptr, kRow, 164, 194, 60, 22},
    {id::points1 + 2, Ctl::spinner, nullptr, kRow, 164, 218, 60, 22},
    {id::points1 + 3, Ctl::spinner, nullptr, kRow, 164, 242, 60, 22},
    {id::points1 + 4, Ctl::spinner, nullptr, kRow, 164, 266, 60, 22},
    {id::bogey, Ctl::check, u"Bogey score", kRow, 8, 242, 160, 22},
};
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, nullptr, kBold, 4, 2, 152, 20},
    {id::player, Ctl::spinner, nullptr, 0, 4, 24, 152, 24},
    {id::longestDrive, Ctl::check, u"Longest drive", 0, 4, 52, 152, 20},
    {id::closestToPin, Ctl::check, u"Closest to pin", 0, 4, 72, 152, 20},
    {id::bingo, Ctl::check, u"Bingo (1st on)", 0, 4, 92, 152, 20},
    {id::bango, Ctl::check, u"Bango (closest)", 0, 4, 112, 152, 20},
    {id::bongo, Ctl::check, u"Bongo (1st in)", 0, 4, 132, 152, 20},
    {id::game, Ctl::spinner, nullptr, 0, 162, 2, 154, 24},
    {id::rowsLabel, Ctl::text, u"Partners:", 0, 162, 28, 154, 18},
    {id::name1, Ctl::text, nullptr, kRow, 162, 48, 94, 22},
    {id::name1 + 1, Ctl::text, nullptr, kRow, 162, 74, 94, 22},
    {id::name1 + 2, Ctl::text, nullptr, kRow, 162, 100, 94, 22},
    {id::name1 + 3, Ctl::text, nullptr, kRow, 162, 126, 94, 22},
    {id::name1 + 4, Ctl::text, nullptr, kRow, 162, 152, 94, 22},
    {id::wolf1, Ctl::text, u">>", kRow, 258, 48, 20, 22},
    {id::wolf1 + 1, Ctl::text, u">>", kRow, 258, 74, 20, 22},
    {id::wolf1 + 2, Ctl::text, u">>", kRow, 258, 100, 20, 22},
    {id::wolf1 + 3, Ctl::text, u">>", kRow, 258, 126, 20, 22},
    {id::wolf1 + 4, Ctl::text, u">>", kRow, 258, 152, 20, 22},
    {id::partner1, Ctl::check, nullptr, kRow, 280, 48, 24, 22},
    {id::partner1 + 1, Ctl::check, nullptr, kRow, 280, 74, 24, 22},
    {id::partner1 + 2, Ctl::check, nullptr, kRow, 280, 100, 24, 22},
    {id::partner1 + 3, Ctl::check, nullptr, kRow, 280, 126, 24, 22},
    {id::partner1 + 4, Ctl::check, nullptr, kRow, 280, 152, 24, 22},
    {id::points1, Ctl::spinner, nullptr, kRow, 258, 48, 58, 22},
    {id::points1 + 1, Ctl::spinner, nullptr, kRow, 258, 74, 58, 22},
    {id::points1 + 2, Ctl::spinner, nullptr, kRow, 258, 100, 58, 22},
    {id::points1 + 3, Ctl::spinner, nullptr, kRow, 258, 126, 58, 22},
    {id::points1 + 4, Ctl::spinner, nullptr, kRow, 258, 152, 58, 22},
    {id::bogey, Ctl::check, u"Bogey score", kRow, 162, 126, 150, 22},
};
constexpr DialogTemplate kPortraitTemplate{dlg::gamePoints, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::gamePoints), kLandscape};

// What the open dialog remembers between messages. Marks stay in the check boxes until takeMarks()
// runs, while partners and points go straight into the game entry.
struct GamePoints {
  GameViewRequest own;
  // By default this points into the same object, so a copied GamePoints would still refer to the
  // first one's own; reach it by reference through state().
  GameViewRequest* request = &own;  // the opener's when it gave one
  // -1 until open() finds a player; the mark boxes are disabled as long as it is.
  int slot = -1;                    // the player whose marks the boxes show
  int game = -1;                    // the game whose rows are shown
  int hole = 0;
  // Slot of each visible row, rebuilt by showRows(). Rows are packed, so a game of slots 0, 2 and
  // 3 has slot 2 in row 1; a row number must go through here before it is used as a slot.
  std::vector<int> rowSlots;
};

// The state is made by open() on WM_INITDIALOG, so nothing may call this earlier.
GamePoints& state(Window* w) { return *stateOf<GamePoints>(w); }
RoundRecord& round() { return session().round; }
GameSet& games() { return session().games; }

void show(Window* w, int control, bool on) {
  if (on)
    showItem(w, control);
  else
    hideItem(w, control);
}

void showMarks(Window* w) {
  const GamePoints& s = state(w);
  bool on[5];
  gamePointMarks(round(), s.slot, s.hole, on);
  for (int i = 0; i < 5; ++i) {
    checkItem(w, id::mark1 + i, on[i]);
    enableItem(w, id::mark1 + i, s.slot >= 0);
  }
}

// The boxes into the marks of the player they show (in memory).
void takeMarks(Window* w) {
  // Ticking a mark box changes nothing in the round by itself. This has to run before s.slot moves
  // to another player and before a save, or the ticks on screen are lost.
  const GamePoints& s = state(w);
  bool on[5];
  for (int i = 0; i < 5; ++i) on[i] = isChecked(w, id::mark1 + i);
  setGamePointMarks(round(), s.slot, s.hole, on);
}

// The rows of the game chosen: names, the wolf, the partner boxes or the points lists.
void showRows(Window* w) {
  GamePoints& s = state(w);
  const GameEntry* entry = gameEntry(round(), games(), s.game);
  // Without an entry the default HoleEntry has kind none and no rows, so the code below hides the
  // label, all rows and the bogey box.
  const HoleEntry hole = entry ? holeEntry(round(), *entry, s.hole) : HoleEntry{};
  const bool wolf = hole.kind == HoleEntryKind::wolf || hole.kind == HoleEntryKind::wolf3some;
  const bool custom = hole.kind == HoleEntryKind::custom;
  setItemText(w, id::rowsLabel, loadText(custom ? txt::pointsLabel : txt::partnersLabel));
  show(w, id::rowsLabel, hole.kind != HoleEntryKind::none);
  s.rowSlots.clear();
  for (int r = 0; r < kSlotCount; ++r) {
    const bool used = r < int(hole.rows.size());
    // Rows past the last player get an empty default, which clears the name and tick left by a
    // game with more players.
    const HoleEntryRow row = used ? hole.rows[size_t(r)] : HoleEntryRow{};
    if (used) s.rowSlots.push_back(row.slot);
    setItemText(w, id::name1 + r, row.name);
    show(w, id::name1 + r, used);
    show(w, id::wolf1 + r, used && row.wolf);
    checkItem(w, id::partner1 + r, row.partner);
    // Without a known wolf the partner boxes stay visible but cannot be ticked.
    enableItem(w, id::partner1 + r, hole.wolfKnown);
    show(w, id::partner1 + r, used && wolf && !row.wolf);
    // The points lists are filled with 0 to 7 in order, so the line number is the points value
    // itself; pointsChosen() relies on the same match.
    if (used && custom) listSelect(w, id::points1 + r, row.points);
    show(w, id::points1 + r, used && custom);
  }
  checkItem(w, id::bogey, hole.bogeyPartner);
  enableItem(w, id::bogey, hole.wolfKnown);
  show(w, id::bogey, hole.kind == HoleEntryKind::wolf3some);
}

void fillGames(Window* w) {
  GamePoints& s = state(w);
  s.game = holeEntryGameShown(round(), games(), s.request->game);
  listClear(w, id::game);
  for (int g : holeEntryGames(round(), games())) {
    const int line = listAdd(w, id::game, gameDisplayName(round(), games().entries[size_t(g)]), g);
    if (g == s.game) listSelect(w, id::game, line);
  }
  show(w, id::game, s.game >= 0);
  showRows(w);
}

// The order matters: the round's games are taken up before any is listed, the defaults are worked
// out before the opener's request may replace them, and the points lists are filled before
// fillGames() selects in them.
void open(Window* w, intptr_t param) {
  GamePoints& s = makeState<GamePoints>(w);
  takeUpRoundGames(round(), games());
  s.own = defaultGameViewRequest(round(), session().hole());
  if (GameViewRequest* request = requestOf<GameViewRequest>(w, param)) s.request = request;
  // A request with a hole out of range, such as -1, falls back to the default hole.
  s.hole = validHole(s.request->hole) ? s.request->hole : s.own.hole;
  setItemText(w, id::title, formatString(txt::hole, {s.hole + 1}));
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const uint32_t player = round().slots[slot].playerId;
    if (player == 0) continue;
    const int line = listAdd(w, id::player, scorecardName(player, slot), slot);
    // The first player found is taken provisionally and gives way to the requested slot. With
    // players in slots 0, 1 and 2 and slot 2 requested, 0 is chosen first and then 2; a requested
    // slot without a player leaves the first one chosen.
    if (s.slot < 0 || slot == s.request->slot) {
      s.slot = slot;
      listSelect(w, id::player, line);
    }
  }
  for (int r = 0; r < kSlotCount; ++r) {
    for (int points = 0; points <= 7; ++points)
      listAdd(w, id::points1 + r, formatText(u"%d", {points}), points);
  }
  showMarks(w);
  fillGames(w);
}

void playerChosen(Window* w) {
  const int line = listSelected(w, id::player);
  if (line < 0) return;
  // The boxes still show the previous player here, so their marks are put away before the slot
  // changes.
  takeMarks(w);
  state(w).slot = int(listData(w, id::player, line));
  showMarks(w);
}

void gameChosen(Window* w) {
  const int line = listSelected(w, id::game);
  if (line < 0) return;
  // Nothing needs saving from the old rows first, as partners and points are already in their
  // entry.
  state(w).game = int(listData(w, id::game, line));
  showRows(w);
}

// A partner box (or "Bogey score") ticked or cleared; the other boxes follow.
void partnerClicked(Window* w, int control, int partner) {
  GameEntry* entry = gameEntry(round(), games(), state(w).game);
  // Rows are redrawn after a refusal too: the control has already changed its own tick, and
  // showRows() puts back what the entry holds.
  if (!entry || !chooseWolfPartner(*entry, state(w).hole, partner, isChecked(w, control))) beep();
  showRows(w);
}

void pointsChosen(Window* w, int row) {
  const GamePoints& s = state(w);
  GameEntry* entry = gameEntry(round(), games(), s.game);
  const int points = listSelected(w, id::points1 + row);
  // The row is checked against the rows of the game now shown, because all five points lists exist
  // even when the game has fewer players.
  if (!entry || row >= int(s.rowSlots.size()) || points < 0) return;
  setCustomPoints(*entry, s.hole, s.rowSlots[size_t(row)], points);
}

void done(Window* w) {
  GamePoints& s = state(w);
  takeMarks(w);
  // After a failed write the dialog stays open with the changes still in memory, so Done can be
  // tried again. The opener's request is touched only once the save has succeeded.
  if (!tellWrite(w, saveGamePoints(round(), games()))) return;
  // With no game shown the request keeps the index it came with.
  if (s.game >= 0) s.request->game = s.game;
  endDialog(w, 1);
}

// Marks put away when switching players are already in the round, so closing alone would not undo
// them; both records are read back. The dialog closes even when that fails, and the request's game
// stays as it was.
void cancel(Window* w) {
  // What was ticked since the last save is dropped; the store has the round as it was.
  if (revertGamePoints(round(), games()) != 1) beep();
  endDialog(w, 0);
}

constexpr CommandRow kCommands[] = {{cmd::ok, done}, {cmd::cancel, cancel}};

// The controls: partners ticked, points and players chosen.
intptr_t command(Window* w, int command, int code) {
  // The row is the distance from the first id: 4042 - 4040 = row 2. The partner, points and bogey
  // ids follow each other five apart, so the ranges stay separate only while kSlotCount is at most
  // 5.
  if (command >= id::partner1 && command < id::partner1 + kSlotCount) {
    const size_t row = size_t(command - id::partner1);
    if (code == BN_CLICKED && row < state(w).rowSlots.size())
      partnerClicked(w, command, state(w).rowSlots[row]);
    return 1;
  }
  if (command >= id::points1 && command < id::points1 + kSlotCount) {
    if (code == CBN_SELCHANGE) pointsChosen(w, command - id::points1);
    return 1;
  }
  // The five mark boxes have no case here, because takeMarks() reads them all at once when they
  // are needed.
  switch (command) {
    case id::player:
      if (code == CBN_SELCHANGE) playerChosen(w);
      return 1;
    case id::game:
      if (code == CBN_SELCHANGE) gameChosen(w);
      return 1;
    case id::bogey:
      if (code == BN_CLICKED) partnerClicked(w, id::bogey, kWolfBogeyPartner);
      return 1;
    default:
      return 0;
  }
}

intptr_t gamePointsProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      open(w, lParam);
      return 1;
    case WM_COMMAND:
      return command(w, commandId(wParam), commandCode(wParam));
    default:
      return 0;
  }
}

}  // namespace

// A const at namespace scope is local to its source file unless declared extern, and this one has
// to be reachable from outside.
extern const ScreenDef kGamePointsScreen{
    .name = "game_points",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gamePointsProc,
    .commands = kCommands,
    .bar = kGamePointsBar,
    .bars = kBars,
    .help = "gamepts",
    .request = &typeid(GameViewRequest),
    .sample = &kSample,
};

}  // namespace cb
