// The hole view (dialogs 209 and 210): the main view while a round is in play. One hole at a
// time, a row per player; what is typed is stored at once, the checks run when the golfer moves
// on, and every other screen of the round opens from here. What it shows is worked out by the
// rounds logic (rounds/hole_play.h); this file fills the controls and acts on the golfer.
#include "games/game_money.h"
#include "games/game_standing.h"
#include "games/game_types.h"
#include "games/game_view_request.h"
#include "gps/gps_view_state.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/message_box.h"
#include "kit/messages.h"
#include "kit/registry.h"
#include "kit/sample.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/views.h"
#include "kit/write_message.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "stats/scorecard.h"
#include "store/settings.h"
#include "text/strings.h"
#include "text/text_ids.h"
#include "text/times.h"

namespace cb {

extern const TemplateSet kHoleView4Templates;
extern const TemplateSet kHoleView5Templates;
extern const ScreenDef kHoleViewScreen;
extern const ScreenDef kHoleView5Screen;

namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kHoleViewBar = 2058;
constexpr int kHoleMenu = 2059;
constexpr int kHoleHoleMenu = 92059;
constexpr int kHoleRoundMenu = 92060;
constexpr int kHoleTeeBoxMenu = 212;  // belongs to no bar
constexpr MenuItem kHoleTeeBoxItems[] = {
    {cmd::back, u"Back"},
    {cmd::shotTracking, u"Shot Tracking"},
    {cmd::scoreDetails, u"Score Details"},
    {cmd::gamePoints, u"Game Points"},
    {cmd::gameStandings, u"Game Standings"},
    {cmd::gps, u"Tee Box Distance"},
    {cmd::distanceCalculator, u"Distance Calculator"},
    {0, u"Hole", kHoleHoleMenu},
    {0, u"Round", kHoleRoundMenu},
};
constexpr MenuItem kHoleRoundItems[] = {{cmd::holeScorecard, u"Scorecard"},
                                        {cmd::players, u"Players"},
                                        {cmd::games, u"Games"},
                                        {cmd::roundTimer, u"Round Timer"},
                                        {cmd::preferences, u"Preferences"},
                                        {cmd::pauseRound, u"Pause Round"}};
constexpr MenuItem kHoleHoleItems[] = {{cmd::teeDetails, u"Tee details"},
                                       {cmd::holeHistory, u"Hole History"},
                                       {cmd::honors, u"Honors"},
                                       {cmd::roundNotes, u"Notes"}};
constexpr MenuItem kHoleItems[] = {
    {cmd::back, u"Back"},
    {cmd::gps, u"GPS"},
    {cmd::distanceCalculator, u"Distance Calculator"},
    {cmd::shotTracking, u"Shot Tracking"},
    {cmd::scoreDetails, u"Score Details"},
    {cmd::gamePoints, u"Game Points"},
    {cmd::gameStandings, u"Game Standings"},
    {0, u"Hole", kHoleHoleMenu},
    {0, u"Round", kHoleRoundMenu},
};
constexpr MenuDef kMenus[] = {
    {kHoleMenu, u"Hole", kHoleItems},
    {kHoleHoleMenu, u"Hole", kHoleHoleItems},
    {kHoleRoundMenu, u"Round", kHoleRoundItems},
    {kHoleTeeBoxMenu, u"Hole", kHoleTeeBoxItems},
};
constexpr BarDef kBars[] = {
    {kHoleViewBar, {cmd::next, u"Next"}, menuKey(kHoleMenu)},
};

// The four-row view is pictured over the round of four players in play (the five-row one over
// the round of five).
constexpr ScreenSample kSample{.round = &SampleRounds::fourPlayers};

namespace id = ids::holeView;

constexpr int kElapsedTimer = 1;
constexpr int kElapsedEvery = 30 * 1000;

struct HoleViewState {
  uint32_t roundId = 0;  // the round shown: the fields are never saved into another
  int focusedField = 0;  // the strokes or putts field that last had the focus
  bool updatingFields = false;
  bool focusFirstField = true;
  bool pressAvailable = false;
};

HoleViewState& state(Window* w) { return *stateOf<HoleViewState>(w); }
RoundRecord& round() { return session().round; }
CourseRecord& course() { return session().course; }
GameSet& games() { return session().games; }

int rowsOf(Window* w) { return screenOf(w) == &kHoleView5Screen ? 5 : 4; }
bool hasPlayer(int slot) { return round().slots[slot].playerId != 0; }
bool keepsPutts(int slot) { return hasPlayer(slot) && (round().puttsMask & (1u << slot)) != 0; }

int rowOfField(int field) {
  if (field >= id::strokes1 && field < id::strokes1 + kSlotCount) return field - id::strokes1;
  if (field >= id::putts1 && field < id::putts1 + kSlotCount) return field - id::putts1;
  return -1;
}
// The row the row commands act on: the focused field's, row 0 when none had the focus.
int focusedRow(Window* w) { return std::max(0, rowOfField(state(w).focusedField)); }

int selectedGame(Window* w) {
  const int line = listSelected(w, id::gameList);
  return line < 0 ? -1 : int(listData(w, id::gameList, line));
}
const GameEntry* selectedEntry(Window* w) { return gameEntry(round(), games(), selectedGame(w)); }

// --- Filling ------------------------------------------------------------------------------------

// The big strokes font: half as big again as the bold font on a tall screen, a quarter on a wide
// one.
void setFonts(Window* w) {
  const int bold = fontHeight(true);
  const int big = screenHeight() > screenWidth() ? bold * 3 / 2 : bold * 5 / 4;
  for (int r = 0; r < rowsOf(w); ++r) setItemFontHeight(w, id::strokes1 + r, big, true);
}

void fillRows(Window* w) {
  for (int r = 0; r < rowsOf(w); ++r) {
    const bool player = hasPlayer(r);
    for (int first : {id::name1, id::total1, id::strokes1, id::marks1, id::shots1}) {
      if (player)
        showItem(w, first + r);
      else
        hideItem(w, first + r);
    }
    if (keepsPutts(r))
      showItem(w, id::putts1 + r);
    else
      hideItem(w, id::putts1 + r);
    if (player) setItemText(w, id::name1 + r, scorecardName(round().slots[r].playerId, r));
    limitText(w, id::strokes1 + r, 2);
    limitText(w, id::putts1 + r, 2);
  }
  bool anyPutts = false;
  for (int r = 0; r < rowsOf(w); ++r) anyPutts = anyPutts || keepsPutts(r);
  if (anyPutts)
    showItem(w, id::puttsLabel);
  else
    hideItem(w, id::puttsLabel);
}

void fillTees(Window* w) {
  listClear(w, id::teeList);
  for (int t = 0; t < teeCount(course()); ++t) {
    const CourseRecord& c = course();
    listAdd(w, id::teeList, toWide(c.teeName[t], sizeof c.teeName[t]), t);
  }
  listSelect(w, id::teeList,
             session().shownTee() < listCount(w, id::teeList) ? session().shownTee() : -1);
}

void refreshInfo(Window* w) {
  setItemText(w, id::info, holeInfoLine(round(), course(), session().shownTee(), session().hole()));
  if (session().shownTee() < listCount(w, id::teeList))
    listSelect(w, id::teeList, session().shownTee());
}

void refreshTotals(Window* w) {
  const bool hidden = (roundOptions() & kOptionHideTotals) != 0;
  for (int r = 0; r < rowsOf(w); ++r)
    setItemText(
        w, id::total1 + r,
        hidden ? std::u16string() : runningTotalText(round(), course(), r, session().hole()));
  setItemText(w, id::totalLabel,
              hidden                                   ? u""
              : (round().roundFlags & kStablefordFlag) ? u"Pts"
                                                       : u"Tot");
}

void refreshShots(Window* w) {
  for (int r = 0; r < rowsOf(w); ++r)
    setItemText(w, id::shots1 + r,
                hasPlayer(r) ? shotSummaryText(round().slots[r], session().hole()) : u"");
}

void refreshStrokeMarks(Window* w) {
  const GameEntry* game = selectedEntry(w);
  for (int r = 0; r < rowsOf(w); ++r)
    setItemText(w, id::marks1 + r, strokeMarkText(round(), course(), game, r, session().hole()));
}

void refreshElapsed(Window* w) { setItemText(w, id::elapsed, elapsedTimeText(round(), timeNow())); }

// The game points marks, the game status texts and the press label of the selected game.
void refreshGameTexts(Window* w, bool fallback) {
  refreshStrokeMarks(w);
  const int game = selectedGame(w);
  const GameEntry* entry = selectedEntry(w);
  for (int r = 0; r < rowsOf(w); ++r)
    setItemText(w, id::points1 + r,
                entry ? gamePointsMark(round(), *entry, r, session().hole()) : std::u16string());
  if (!entry) {
    for (int r = 0; r < rowsOf(w); ++r) setItemText(w, id::status1 + r, u"");
    hideItem(w, id::pressLabel);
    state(w).pressAvailable = false;
    return;
  }
  const GameStatus status =
      gameStatus(round(), course(), games(), game, session().hole(), fallback);
  if (!status.shown) return;
  for (int r = 0; r < rowsOf(w); ++r) setItemText(w, id::status1 + r, status.texts[r]);
  state(w).pressAvailable = status.pressAvailable;
  if (status.pressAvailable)
    showItem(w, id::pressLabel);
  else
    hideItem(w, id::pressLabel);
}

// The games in use, one line each, keeping the game selected when it is still there.
void fillGameList(Window* w, int select) {
  listClear(w, id::gameList);
  const int count = gamesInUse(round(), games());
  bool plays[kSlotCount] = {};
  const PlayerInitials initials = playerInitials(round());
  for (int i = 0; i < count; ++i) {
    const GameEntry& entry = games().entries[size_t(i)];
    if (!gameEntryUsable(entry)) continue;
    listAdd(w, id::gameList, gameListLine(round(), entry, initials), i);
    for (int s = 0; s < kSlotCount; ++s) plays[s] = plays[s] || playsGame(entry, s);
  }
  const int lines = listCount(w, id::gameList);
  int line = lines > 0 ? 0 : -1;
  for (int l = 0; l < lines; ++l)
    if (listData(w, id::gameList, l) == select) line = l;
  listSelect(w, id::gameList, line);
  for (int c : {id::gameList, id::gameLabel}) {
    if (lines > 0)
      showItem(w, c);
    else
      hideItem(w, c);
  }
  for (int r = 0; r < rowsOf(w); ++r) {
    for (int first : {id::points1, id::status1}) {
      if (hasPlayer(r) && plays[r])
        showItem(w, first + r);
      else
        hideItem(w, first + r);
    }
  }
}

void showHole(Window* w, int hole) {
  if (hole != session().hole()) {
    session().shots.setKind(kShotDrive);            // shot entry starts at the drive
    scorecardHoleChanged(session().choices, hole);  // the card turns to the nine being played
  }
  session().setHole(hole);
  listSelect(w, id::holeList, hole);
  // Automatic presses due on this hole are made now; a called one preselects its game.
  const int before = gamesInUse(round(), games());
  std::optional<int> called = checkPresses(round(), course(), games(), hole);
  if (called || gamesInUse(round(), games()) != before)
    fillGameList(w, called ? *called : selectedGame(w));
  refreshInfo(w);
  HoleViewState& s = state(w);
  s.updatingFields = true;
  for (int r = 0; r < rowsOf(w); ++r) {
    if (!hasPlayer(r)) continue;
    const int gross = round().slots[r].gross[hole];
    setItemText(w, id::strokes1 + r, gross ? formatText(u"%d", {gross}) : std::u16string());
    if (keepsPutts(r)) setItemText(w, id::putts1 + r, puttsFieldText(round(), r, hole));
  }
  refreshShots(w);
  refreshGameTexts(w, true);
  s.updatingFields = false;
  refreshTotals(w);
  if (s.focusFirstField) {
    focusItem(w, id::strokes1);
    selectAllText(w, id::strokes1);
  }
  refreshElapsed(w);
}

// --- Entries ------------------------------------------------------------------------------------

HoleEntries fieldEntries(Window* w) {
  HoleEntries entries;
  for (int r = 0; r < rowsOf(w); ++r) {
    entries.strokes[r] = fieldValue(itemText(w, id::strokes1 + r));
    if (keepsPutts(r)) entries.putts[r] = fieldValue(itemText(w, id::putts1 + r));
  }
  // Rows beyond the layout keep what the round holds.
  for (int r = rowsOf(w); r < kSlotCount; ++r)
    entries.strokes[r] = round().slots[r].gross[std::max(session().hole(), 0)];
  return entries;
}

// What was typed stays in the open round and on the screen when the store cannot take it: the
// golfer is told and plays on, and the next save carries it. told false: the screen is going,
// and no box may open over it.
void saveEntries(Window* w, bool told = true) {
  if (session().hole() < 0 || round().id != state(w).roundId) return;
  const WriteResult result =
      saveHoleEntries(round(), course(), session().hole(), fieldEntries(w), games().held);
  if (told) tellWrite(w, result);
}

// The next strokes or putts field in tab order, its text selected.
void focusNextField(Window* w, int field) {
  std::vector<int> order;
  for (int r = 0; r < rowsOf(w); ++r) {
    if (!hasPlayer(r)) continue;
    order.push_back(id::strokes1 + r);
    if (keepsPutts(r)) order.push_back(id::putts1 + r);
  }
  for (size_t i = 0; i + 1 < order.size(); ++i)
    if (order[i] == field) {
      focusItem(w, order[i + 1]);
      selectAllText(w, order[i + 1]);
      return;
    }
}

void strokesTyped(Window* w, int row) {
  const int hole = session().hole();
  const std::u16string text = itemText(w, id::strokes1 + row);
  const StrokesEntered entered =
      enterStrokes(round(), course(), row, hole, text, (roundOptions() & kOptionRingedBogey) != 0);
  if (entered.wrongHole) messageBox(w, MB_OK | MB_ICONEXCLAMATION, txt::wrongHole);
  if (entered.pickedUp) {
    state(w).updatingFields = true;
    setItemText(w, id::strokes1 + row, formatText(u"%d", {int(entered.gross)}));
    state(w).updatingFields = false;
  }
  saveEntries(w);
  refreshTotals(w);
  refreshGameTexts(w, false);
  if (entered.advance) focusNextField(w, id::strokes1 + row);
}

void puttsTyped(Window* w, int row) {
  // Stored at once like the strokes: nothing typed waits in the screen for a later save.
  saveEntries(w);
  refreshTotals(w);
  focusNextField(w, id::putts1 + row);
}

void fieldFocused(Window* w, int field) {
  state(w).focusedField = field;
  selectAllText(w, field);
  const int row = rowOfField(field);
  if (row >= 0 && slotTee(round(), row) != session().shownTee()) {
    session().setShownTee(slotTee(round(), row));
    refreshInfo(w);
  }
}

// The Back key takes the last character of the focused field, as typing would.
void deleteCharacter(Window* w) {
  const int field = focusedItem(w);
  const int row = rowOfField(field);
  if (row < 0) return;
  std::u16string text = itemText(w, field);
  if (text.empty()) return;
  text.pop_back();
  setItemText(w, field, text);
  if (field == id::strokes1 + row)
    strokesTyped(w, row);
  else
    puttsTyped(w, row);
}

// --- Moving on ----------------------------------------------------------------------------------

// The round's summary at the end of a nine or of the round, else back to the round list.
void endOfPlay() {
  if (endPlay(round(), session().hole(), timeNow(), games().held) == EndOfPlay::summary &&
      findScreen(dlg::summary) && switchToView(dlg::summary))
    return;
  closeRound();
}

void arrive(Window* w, int hole) {
  if (!arriveAtHole(round(), course(), games(), hole)) beep();
  refreshGameTexts(w, true);
}

void nextHole(Window* w) {
  const int hole = session().hole();
  saveEntries(w);
  if (!leaveHole(round(), course(), games(), hole, screenAsk(w))) return;
  for (std::optional<int> row = tooManyPutts(round(), hole); row;
       row = tooManyPutts(round(), hole, *row + 1)) {
    if (messageBox(w, MB_YESNO | MB_ICONEXCLAMATION, txt::tooManyPutts, {*row + 1}) == IDYES) {
      focusItem(w, id::putts1 + *row);
      selectAllText(w, id::putts1 + *row);
      return;
    }
  }
  if (hole == lastHole(round())) {
    endOfPlay();
    return;
  }
  state(w).focusFirstField = true;
  session().leaveForNextHole();
  showHole(w, cb::nextHole(hole));
  arrive(w, session().hole());
}

void previousHole(Window* w) {
  saveEntries(w);
  if (session().hole() == firstHole(round())) {
    beep();
    return;
  }
  state(w).focusFirstField = true;
  showHole(w, cb::previousHole(session().hole()));
}

void holeChosen(Window* w) {
  const int hole = listSelected(w, id::holeList);
  if (hole < 0 || hole == session().hole()) return;
  saveEntries(w);
  state(w).focusFirstField = false;
  showHole(w, hole);
  state(w).focusFirstField = true;
}

// A press on the selected game from this hole, at the stake the game presses with.
void press(Window* w) {
  const int game = selectedGame(w);
  const GameEntry* entry = selectedEntry(w);
  if (!entry || !state(w).pressAvailable) {
    beep();
    return;
  }
  const int hole = session().hole();
  if (findScreen(dlg::wager)) {
    // The called-press dialog asks with the stake, open to change, and makes the press.
    GameViewRequest request{0, game, hole};
    intptr_t made = 0;
    openScreen(dlg::wager, w, &request, &made);
    if (made != 1 || !isWindow(w)) return;
  } else {
    if (messageBox(w, MB_YESNO | MB_ICONQUESTION, txt::pressOffer,
                   {gameTypeName(entry->type), hole + 1}) != IDYES)
      return;
    const Stake stake = pressStake(round(), *entry, hole);
    if (makePress(round(), games(), game, hole, stake.whole, stake.cents) != 1) {
      messageBox(w, MB_OK | MB_ICONEXCLAMATION, txt::outOfMemory);
      return;
    }
  }
  fillGameList(w, game);
  refreshGameTexts(w, true);
}

// --- Commands -----------------------------------------------------------------------------------

// Opens a screen of the round for a row; the hole is shown again afterwards.
void openForRow(Window* w, int dialog, int row) {
  saveEntries(w);
  openScreen(dialog, w, row);
  if (isWindow(w)) showHole(w, session().hole());
}

void openGameScreen(Window* w, int dialog, int row) {
  saveEntries(w);
  GameViewRequest request{row, std::max(selectedGame(w), 0), session().hole()};
  if (!gameEntry(round(), games(), request.game)) {
    beep();
    return;
  }
  openScreen(dialog, w, &request);
  if (!isWindow(w)) return;
  if (dialog == dlg::gameStandings && request.pressMade)
    fillGameList(w, request.game);
  else if (dialog == dlg::gamePoints)
    fillGameList(w, request.game);
  refreshGameTexts(w, true);
}

void honors(Window* w) {
  saveEntries(w);
  if (session().hole() == firstHole(round()))
    openScreen(dlg::honors, w);
  else
    openScreen(dlg::honorsOrder, w, session().hole());
}

void afterScreen(Window* w) {
  if (!isWindow(w)) return;
  refreshInfo(w);
  refreshTotals(w);
  refreshShots(w);
  refreshElapsed(w);
}

void gps(Window* w) {
  saveEntries(w);
  runCommand(cmd::gps, w, session().shownTee());
  afterScreen(w);
}

// A drive or approach booked there is finished in shot entry for that player's row.
void distanceCalculator(Window* w) {
  saveEntries(w);
  intptr_t row = -1;
  runCommand(cmd::distanceCalculator, w, session().shownTee(), &row);
  if (isWindow(w) && row >= 0 && row < rowsOf(w)) openForRow(w, dlg::shotEntry, int(row));
  afterScreen(w);
}

// A screen of the hole registered by another part, for the hole shown.
template <int command>
void holeCommand(Window* w) {
  saveEntries(w);
  runCommand(command, w, session().hole());
  afterScreen(w);
  if (command == cmd::teeDetails || command == cmd::holeHistory) lowerInputPanel();
}

void holeScorecard(Window* w) {
  saveEntries(w);
  openScreen(dlg::roundScorecard, w, session().hole());
  if (isWindow(w)) showHole(w, session().hole());
}

// The players screen replaces the view and opens it again when it is done (the number of rows
// may change).
void players(Window* w) {
  saveEntries(w);
  runCommand(cmd::players, w);
}

void gamesOfRound(Window* w) {
  saveEntries(w);
  const int selected = selectedGame(w);
  runCommand(cmd::games, w);
  if (isWindow(w)) {
    fillGameList(w, selected);
    refreshGameTexts(w, true);
  }
}

void pause(Window* w) {
  saveEntries(w);
  endOfPlay();
}

constexpr CommandRow kCommands[] = {
    {.command = id::name1,
     .count = kSlotCount,
     .runAt = [](Window* w, int row) { openForRow(w, dlg::playerScorecard, row); }},
    {.command = id::shots1,
     .count = kSlotCount,
     .runAt = [](Window* w, int row) { openForRow(w, dlg::shotEntry, row); }},
    {.command = id::points1,
     .count = kSlotCount,
     .runAt = [](Window* w, int row) { openGameScreen(w, dlg::gamePoints, row); }},
    {.command = id::status1,
     .count = kSlotCount,
     .runAt = [](Window* w, int row) { openGameScreen(w, dlg::gameStandings, row); }},
    {cmd::ok, nextHole},
    {cmd::next, nextHole},
    {cmd::back, previousHole},
    {cmd::gps, gps},
    {cmd::distanceCalculator, distanceCalculator},
    {cmd::shotTracking, [](Window* w) { openForRow(w, dlg::shotEntry, focusedRow(w)); }},
    {cmd::scoreDetails, [](Window* w) { openForRow(w, dlg::playerScorecard, focusedRow(w)); }},
    {cmd::gamePoints, [](Window* w) { openGameScreen(w, dlg::gamePoints, focusedRow(w)); }},
    {cmd::gameStandings, [](Window* w) { openGameScreen(w, dlg::gameStandings, focusedRow(w)); }},
    {cmd::teeDetails, holeCommand<cmd::teeDetails>},
    {cmd::holeHistory, holeCommand<cmd::holeHistory>},
    {cmd::honors, honors},
    {cmd::roundNotes, holeCommand<cmd::roundNotes>},
    {cmd::roundTimer, holeCommand<cmd::roundTimer>},
    {cmd::preferences, holeCommand<cmd::preferences>},
    {cmd::holeScorecard, holeScorecard},
    {cmd::players, players},
    {cmd::games, gamesOfRound},
    {cmd::pauseRound, pause},
    {cmd::doneInNine, pause},
    {cmd::startTimer,
     [](Window* w) {
       tellWrite(w, startRoundTimer(round(), timeNow(), games().held));
       refreshElapsed(w);
     }},
    {cmd::holePress,
     [](Window* w) {
       saveEntries(w);
       press(w);
     }},
    {cmd::about,
     [](Window* w) {
       saveEntries(w);
       openScreen(dlg::about, w, 0);  // closes itself
     }},
};

// What the table leaves: the fields typed into and the lists chosen from.
intptr_t command(Window* w, int command, int code) {
  if (rowOfField(command) >= 0) {
    if (code == EN_SETFOCUS) fieldFocused(w, command);
    if (code != EN_CHANGE || state(w).updatingFields) return 1;
    if (command < id::putts1)
      strokesTyped(w, rowOfField(command));
    else
      puttsTyped(w, rowOfField(command));
    return 1;
  }
  switch (command) {
    case id::holeList:
      if (code == CBN_SELCHANGE) holeChosen(w);
      return 1;
    case id::teeList:
      if (code == CBN_SELCHANGE && listSelected(w, id::teeList) >= 0) {
        session().setShownTee(listSelected(w, id::teeList));
        refreshInfo(w);
      }
      return 1;
    case id::gameList:
      if (code == CBN_SELCHANGE) refreshGameTexts(w, true);
      return 1;
    default:
      return 0;
  }
}

// Each time the menu opens: games commands greyed without games, and the commands that apply
// only to some holes put in second place when they apply.
void fitMenu(Window* w) {
  const bool anyGames = gamesInUse(round(), games()) > 0;
  enableMenuItem(w, cmd::gamePoints, anyGames);
  enableMenuItem(w, cmd::gameStandings, anyGames);
  struct Optional {
    int command;
    int text;
    bool offered;
  };
  const Optional optional[] = {
      {cmd::doneInNine, txt::doneInNine, doneInNineOffered(round(), session().hole())},
      {cmd::startTimer, txt::startTimer, startTimerOffered(round(), session().hole())},
      {cmd::holePress, txt::press, state(w).pressAvailable},
  };
  for (const Optional& o : optional) removeMenuItem(w, o.command);
  for (const Optional& o : optional) {
    if (!o.offered) continue;
    const std::vector<MenuEntry> entries = menuEntries(w);
    int second = 0, top = 0;
    for (const MenuEntry& e : entries) {
      if (e.depth != 0) continue;
      if (++top == 2) second = e.command;
    }
    insertMenuItem(w, second, o.command, loadText(o.text));
  }
}

void open(Window* w) {
  RoundRecord& r = round();
  makeState<HoleViewState>(w).roundId = r.id;
  bringToFront();
  // The view works on the open round's games; a round read without them gets them now.
  if (r.gameCount != 0 && games().id != r.gameSetId) loadGameSet(r, games());
  for (int h = 0; h < kHoleCount; ++h)
    listAdd(w, id::holeList, formatString(txt::hole, {h + 1}), h);
  if (r.startTime == 0) {
    r.startTime = timeNow();
    saveRound(r, games().held);
  }
  setRoundInPlay(session(), true);
  session().setShownTee(slotTee(r, 0));
  fillRows(w);
  fillTees(w);
  setFonts(w);
  fillGameList(w, 0);
  const int hole = firstHoleToShow(r);
  showHole(w, hole);
  arrive(w, hole);
  setTimer(w, kElapsedTimer, kElapsedEvery);
}

void timer(Window* w, int timer) {
  if (timer == kElapsedTimer) refreshElapsed(w);
}

intptr_t holeViewProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      open(w);
      return 0;  // the focus is set: row 0's strokes, or the list when a hole was chosen there
    case WM_COMMAND:
      return command(w, commandId(wParam), commandCode(wParam));
    case WM_KEYDOWN:
      if (wParam != VK_RETURN && wParam != VK_ACTION) return 0;
      pressMenuKey(w);
      return 1;
    case WM_CHAR:
      if (wParam == 'P' || wParam == 'p') sendCommand(w, cmd::gps);
      return 1;  // nothing else typed into the view itself means anything
    case WM_HOTKEY:
      if (wParam != VK_TBACK) return 0;
      deleteCharacter(w);
      return 1;
    case WM_ROUNDCHANGED:
      afterScreen(w);
      refreshGameTexts(w, true);
      return 1;
    case WM_DRAWITEM:
      paintTextButton(*reinterpret_cast<const DrawItem*>(lParam), true);
      return 1;
    case WM_DESTROY:
      if (stateOf<HoleViewState>(w)) saveEntries(w, false);
      killTimer(w, kElapsedTimer);
      session().setHole(-1);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kHoleViewScreen{
    .name = "hole_view",
    .templates = kHoleView4Templates,
    .proc = holeViewProc,
    .commands = kCommands,
    .onTimer = timer,
    .onMenu = fitMenu,
    .onRotate = setFonts,
    .bar = kHoleViewBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "holes",
    .backKeyOverride = true,
    .kind = ScreenKind::view,
    .sample = &kSample,
};

extern const ScreenDef kHoleView5Screen{
    .name = "hole_view5",
    .templates = kHoleView5Templates,
    .proc = holeViewProc,
    .commands = kCommands,
    .onTimer = timer,
    .onMenu = fitMenu,
    .onRotate = setFonts,
    .bar = kHoleViewBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "holes",
    .backKeyOverride = true,
    .kind = ScreenKind::view,
};

// The hole view for the open round: four rows, or five when slot 4 holds a player.
intptr_t openHoleView(Window*, intptr_t) {
  return switchToView(rowCount(session().round) == 5 ? kHoleView5Screen : kHoleViewScreen) ? 1 : 0;
}

}  // namespace cb
