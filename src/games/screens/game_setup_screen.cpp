// The game setup (dialog 207): the kind of game, its stake, its players or teams with their game
// handicaps, and the options the kind offers. Opened with the index of the game to change, or of
// none for a new game; Done saves round and game set (the rules are in games/game_setup.h).
#include <array>
#include <cstddef>

#include "games/game_money.h"
#include "games/game_setup.h"
#include "games/game_types.h"
#include "games/game_view.h"
#include "games/screens/game_setup_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "text/strings.h"

namespace cb {

// The setup runs as one form over the session's round and game set. Opening it turns either a
// stored game entry or a proposed new one into a GameSetup and spreads that over the controls; the
// chosen type then decides which options show, and the ticked players and handicap mode decide the
// handicap column. While it is open the controls hold the choices, and SetupState keeps what they
// cannot show, such as the separate Nassau stakes. Saving gathers both back into a GameSetup and
// passes it on with the game's index.
extern const ScreenDef kCurrencyScreen;
extern const ScreenDef kNassauStakesScreen;

namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGameSetupBar = 2029;
constexpr int kGameSetupMenu = 2030;
// The More entry leads to the Nassau stakes. It is taken out for a press and greyed for types that
// are not Nassau.
constexpr MenuItem kGameSetupItems[] = {
    {cmd::currency, u"Currency"}, {cmd::moreGameOptions, u"More"}, {cmd::cancel, u"Cancel"}};
constexpr MenuDef kMenus[] = {
    {kGameSetupMenu, u"", kGameSetupItems},
};
constexpr BarDef kBars[] = {
    {kGameSetupBar, kDone, menuKey(kGameSetupMenu)},
};

namespace id = ids::gameSetup;

// Controls that take turns in one place: the type decides which is shown.
constexpr uint32_t kTurn = kOverlaps;

// Controls at the same position must never be shown together: presses, birdie and points share 4,
// 88, the custom name lies where the options label and handicap mode are, and the lone wolf box
// covers par to win. typeChosen keeps them apart.
constexpr ControlTemplate kPortraitFixed[] = {
    {id::typeLabel, Ctl::text, u"Game:", 0, 4, 4, 54, 24},
    {id::type, Ctl::spinner, nullptr, 0, 60, 4, 176, 24},
    {id::wagerLabel, Ctl::text, u"Wager:", 0, 4, 32, 54, 24},
    {id::currency, Ctl::button, u"$", 0, 60, 32, 30, 24},
    {id::wagerWhole, Ctl::edit, nullptr, kRight | kDigits, 94, 32, 60, 24},
    {id::wagerPoint, Ctl::text, u".", kCenter, 156, 32, 10, 24},
    {id::wagerCents, Ctl::edit, nullptr, kDigits, 168, 32, 32, 24},
    {id::optionsLabel, Ctl::text, u"Options:", 0, 4, 60, 54, 24},
    {id::handicapMode, Ctl::spinner, nullptr, 0, 60, 60, 176, 24},
    {id::presses, Ctl::spinner, nullptr, 0, 4, 88, 232, 24},
    {id::birdie, Ctl::spinner, nullptr, kTurn, 4, 88, 232, 24},
    {id::nameLabel, Ctl::text, u"Name:", kTurn, 4, 60, 54, 24},
    {id::name, Ctl::edit, nullptr, kTurn, 60, 60, 80, 24},
    {id::points, Ctl::spinner, nullptr, kTurn, 4, 88, 232, 24},
    {id::carryovers, Ctl::check, u"Carryovers", 0, 4, 116, 92, 24},
    {id::parToWin, Ctl::check, u"Par to win", 0, 98, 116, 138, 24},
    {id::loneWolf, Ctl::check, u"Lone wolf must win", kTurn, 98, 116, 138, 24},
    {id::playersLabel, Ctl::text, u"Players:", 0, 4, 144, 100, 20},
};
// The same controls as in the portrait table, but points shares its place with the handicap mode
// here (4, 82) instead of with presses and birdie.
constexpr ControlTemplate kLandscapeFixed[] = {
    {id::typeLabel, Ctl::text, u"Game:", 0, 4, 2, 50, 24},
    {id::type, Ctl::spinner, nullptr, 0, 56, 2, 260, 24},
    {id::wagerLabel, Ctl::text, u"Wager:", 0, 4, 30, 50, 24},
    {id::currency, Ctl::button, u"$", 0, 56, 30, 28, 24},
    {id::wagerWhole, Ctl::edit, nullptr, kRight | kDigits, 86, 30, 50, 24},
    {id::wagerPoint, Ctl::text, u".", kCenter, 137, 30, 8, 24},
    {id::wagerCents, Ctl::edit, nullptr, kDigits, 146, 30, 28, 24},
    {id::optionsLabel, Ctl::text, u"Options:", 0, 4, 56, 100, 24},
    {id::handicapMode, Ctl::spinner, nullptr, 0, 4, 82, 176, 24},
    {id::presses, Ctl::spinner, nullptr, 0, 4, 108, 176, 24},
    {id::birdie, Ctl::spinner, nullptr, kTurn, 4, 108, 176, 24},
    {id::nameLabel, Ctl::text, u"Name:", kTurn, 4, 56, 50, 24},
    {id::name, Ctl::edit, nullptr, kTurn, 56, 56, 80, 24},
    {id::points, Ctl::spinner, nullptr, kTurn, 4, 82, 176, 24},
    {id::carryovers, Ctl::check, u"Carryovers", 0, 4, 134, 176, 24},
    {id::parToWin, Ctl::check, u"Par to win", 0, 4, 160, 176, 24},
    {id::loneWolf, Ctl::check, u"Lone wolf must win", kTurn, 4, 160, 176, 24},
    {id::playersLabel, Ctl::text, u"Players:", 0, 182, 30, 100, 20},
};

// A row per slot: the team 1 box, the player's box and the game handicap.
struct PlayerGrid {
  // top is the y of the first row and pitch the step from one row to the next; every row is 24
  // high, so a smaller pitch would make rows overlap.
  int16_t teamX, playerX, playerW, handicapX, handicapW, top, pitch;
};
constexpr size_t kFixed = std::size(kPortraitFixed);
// Must equal the number of entries layOut writes: the fixed ones and three for each slot. Adding a
// control to the row means raising the 3.
constexpr size_t kControls = kFixed + 3 * kSlotCount;
// Copies the fixed controls, then adds the slot rows below or beside them, all at compile time.
// Row s starts at top + s * pitch: slot 2 lies at 166 + 2 * 25 = 216 in portrait and at 52 + 2 *
// 31 = 114 in landscape.
constexpr std::array<ControlTemplate, kControls> layOut(const ControlTemplate (&fixed)[kFixed],
                                                        PlayerGrid g) {
  std::array<ControlTemplate, kControls> out{};
  size_t n = 0;
  for (const ControlTemplate& c : fixed) out[n++] = c;
  for (int s = 0; s < kSlotCount; ++s) {
    const auto y = int16_t(g.top + s * g.pitch);
    out[n++] = {id::team1 + s, Ctl::check, nullptr, 0, g.teamX, y, 22, 24};
    out[n++] = {id::player1 + s, Ctl::check, nullptr, 0, g.playerX, y, g.playerW, 24};
    out[n++] = {id::handicap1 + s, Ctl::edit, nullptr, kRight, g.handicapX, y, g.handicapW, 24};
  }
  return out;
}
constexpr auto kPortrait = layOut(kPortraitFixed, {4, 30, 148, 184, 48, 166, 25});
// The player boxes take what the left column spares: a card name of six letters, or "Player 5".
constexpr auto kLandscape = layOut(kLandscapeFixed, {182, 204, 82, 288, 28, 52, 31});
// kFixed is counted from the portrait table alone, so a control added to one orientation has to be
// added to the other.
static_assert(std::size(kLandscapeFixed) == kFixed);
constexpr DialogTemplate kPortraitTemplate{dlg::gameSetup, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::gameSetup), kLandscape};

// Made by fill and reached through stateOf afterwards, so fill has to run before any handler that
// asks for it.
struct SetupState {
  int index = -1;               // the game changed, -1 for a new one
  bool isPress = false;         // a press has no Nassau stakes of its own
  bool defaultPlayers = false;  // a new game's players follow its type until a box is touched
  bool separateStakes = false;  // Nassau front and back stakes entered
  // nassauStakes reads these back only when separateStakes is set; otherwise it starts from the
  // wager on screen.
  Stake front{}, back{};
};

// A player id of 0 marks an empty slot.
bool slotHasPlayer(int slot) { return session().round.slots[slot].playerId != 0; }

// The type is the data stored with the selected row, not the row number, since the list holds just
// the types offered for this round. Gives -1 when no row is selected.
int chosenType(Window* w) {
  const int row = listSelected(w, id::type);
  return row < 0 ? -1 : static_cast<int>(listData(w, id::type, row));
}

// Casts the row number straight to the enum, so the texts must be listed in the order of the
// enum's values. With no selection it falls back to row 0.
template <typename T>
T chosen(Window* w, int list) {
  return static_cast<T>(std::max(0, listSelected(w, list)));
}

void showIf(Window* w, int control, bool on) { on ? showItem(w, control) : hideItem(w, control); }

// The player choice from the shown boxes: a team game's main column is team 2.
void playerChoice(Window* w, uint8_t out[5]) {
  const bool team = isTeamGameType(chosenType(w));
  for (int s = 0; s < kSlotCount; ++s) {
    // Zero means the slot does not play; an empty slot keeps it whatever its boxes hold.
    out[s] = 0;
    if (!slotHasPlayer(s)) continue;
    // The same box means side 2 in a team game and side 1 in others. With both boxes clear the
    // slot stays out of the game.
    if (isChecked(w, id::player1 + s)) out[s] |= team ? kSide2 : kSide1;
    if (team && isChecked(w, id::team1 + s)) out[s] |= kSide1;
  }
}

// The reverse of playerChoice, reading the bits by the type now selected, so the type must be
// chosen first. Outside team games the team 1 boxes are cleared, which leaves no stale tick behind
// when the type changes.
void showPlayers(Window* w, const uint8_t players[5]) {
  const bool team = isTeamGameType(chosenType(w));
  for (int s = 0; s < kSlotCount; ++s) {
    checkItem(w, id::player1 + s, (players[s] & (team ? kSide2 : kSide1)) != 0);
    checkItem(w, id::team1 + s, team && (players[s] & kSide1) != 0);
  }
}

// The handicap fields follow the mode; "Handicap values" leaves them to the golfer.
void refreshHandicaps(Window* w) {
  const int type = chosenType(w);
  // The mode list keeps its row while hidden, so a type that offers no handicaps must be treated
  // as none here rather than by what the list says.
  const HandicapMode mode =
      offersHandicaps(type) ? chosen<HandicapMode>(w, id::handicapMode) : HandicapMode::none;
  uint8_t players[kSlotCount];
  playerChoice(w, players);
  // Worked out from the boxes as they are ticked now, not from the saved game. In values mode the
  // fields are left alone, or typed numbers would be lost at each tick.
  if (mode != HandicapMode::values) {
    int values[kSlotCount];
    gameHandicapValues(session().round, mode, players, values);
    for (int s = 0; s < kSlotCount; ++s)
      setItemText(w, id::handicap1 + s, formatGameHandicap(values[s]));
  }
  for (int s = 0; s < kSlotCount; ++s) {
    // A field shows only for a slot that plays, and can be edited only in values mode.
    showIf(w, id::handicap1 + s, mode != HandicapMode::none && players[s] != 0);
    enableItem(w, id::handicap1 + s, mode == HandicapMode::values);
  }
}

// Shows the controls the type offers; a new game's players follow it until the golfer chooses.
void typeChosen(Window* w) {
  const int type = chosenType(w);
  const bool custom = isCustomGame(type), team = isTeamGameType(type);
  // Whether at least one option follows the label. A custom game hides the label in any case,
  // because its name field takes that line.
  const bool any = offersHandicaps(type) || offersPresses(type) || offersBirdieOption(type) ||
                   offersCarryovers(type) || offersParToWin(type) || offersLoneWolf(type);
  showIf(w, id::optionsLabel, any && !custom);
  showIf(w, id::handicapMode, offersHandicaps(type));
  showIf(w, id::presses, offersPresses(type));
  showIf(w, id::birdie, offersBirdieOption(type));
  showIf(w, id::nameLabel, custom);
  showIf(w, id::name, custom);
  showIf(w, id::points, custom);
  showIf(w, id::carryovers, offersCarryovers(type));
  showIf(w, id::parToWin, offersParToWin(type));
  showIf(w, id::loneWolf, offersLoneWolf(type));
  setItemText(w, id::playersLabel, team ? u"Teams:" : u"Players:");
  for (int s = 0; s < kSlotCount; ++s) showIf(w, id::team1 + s, team && slotHasPlayer(s));
  // Once a box has been touched, or when a stored game is open, changing the visible options
  // leaves the ticks alone.
  if (stateOf<SetupState>(w)->defaultPlayers) {
    uint8_t players[kSlotCount];
    proposePlayers(session().round, session().games, type, players);
    showPlayers(w, players);
  }
  // Comes last because it reads the boxes that showPlayers may just have set.
  refreshHandicaps(w);
}

void showStake(Window* w, const StakeFields& stake) {
  setItemText(w, id::wagerWhole, stake.whole);
  setItemText(w, id::wagerCents, stake.cents);
}

// Fills the lists and selects the type, which fill relies on: showPlayers and typeChosen both ask
// for the selected type.
void fillLists(Window* w, int type) {
  const std::vector<int> offered = offeredGameTypes(playerCount(session().round));
  bool listed = false;
  for (int t : offered) {
    listAdd(w, id::type, gameListName(t), t);
    listed = listed || t == type;
  }
  if (!listed) listAdd(w, id::type, gameListName(type), type);  // a game the round outgrew
  // The row order of these four lists is the stored meaning of the choice: fill selects by enum
  // value and chosen casts the row back.
  for (int text : kHandicapModeTexts) listAdd(w, id::handicapMode, loadText(text));
  for (int text : kPressTexts) listAdd(w, id::presses, loadText(text));
  for (int text : kBirdieTexts) listAdd(w, id::birdie, loadText(text));
  for (int text : kCustomScoringTexts) listAdd(w, id::points, loadText(text));
  // Looks the row up by its data, since a type's row depends on which types were offered before
  // it.
  for (int row = 0; row < listCount(w, id::type); ++row) {
    if (listData(w, id::type, row) == type) listSelect(w, id::type, row);
  }
}

// Loads the form in a fixed order: state, lists, selections, players, then typeChosen. A stored
// game's own handicaps and locks go on last, over what typeChosen worked out.
void fill(Window* w, intptr_t param) {
  RoundRecord& round = session().round;
  GameSet& set = session().games;
  takeUpRoundGames(round, set);  // the round's own games, never another round's
  SetupState& state = makeState<SetupState>(w);
  // An index that names no game gives null, and the form then starts a new game with index -1.
  const GameEntry* entry = gameEntry(round, set, static_cast<int>(param));
  state.index = entry ? static_cast<int>(param) : -1;
  state.isPress = entry && isPressEntry(round, *entry);
  const GameSetup setup =
      entry ? gameSetupOf(*entry) : newGameSetup(round, set, session().choices.lastSavedGameType);
  state.separateStakes = setup.separateStakes;
  state.front = setup.front;
  state.back = setup.back;

  fillLists(w, setup.type);
  listSelect(w, id::handicapMode, static_cast<int>(setup.handicapMode));
  listSelect(w, id::presses, static_cast<int>(setup.press));
  listSelect(w, id::birdie, static_cast<int>(setup.birdie));
  listSelect(w, id::points, static_cast<int>(setup.customScoring));
  checkItem(w, id::carryovers, setup.carryovers);
  checkItem(w, id::parToWin, setup.parToWin);
  checkItem(w, id::loneWolf, setup.loneWolfMustWin);
  limitText(w, id::name, kCustomNameChars);
  setItemText(w, id::name, setup.customName);
  limitText(w, id::wagerWhole, kStakeWholeDigits);
  limitText(w, id::wagerCents, kStakeCentsDigits);
  showStake(w, setup.stake);
  setItemText(w, id::currency, currencySymbol());
  for (int s = 0; s < kSlotCount; ++s) {
    limitText(w, id::handicap1 + s, 3);
    const bool seated = slotHasPlayer(s);
    setItemText(w, id::player1 + s, seated ? scorecardName(round.slots[s].playerId, s) : u"");
    showIf(w, id::player1 + s, seated);
  }
  showPlayers(w, setup.players);
  // Set before typeChosen, which for a new game proposes the players again and for a stored one
  // must leave them as they are.
  state.defaultPlayers = entry == nullptr;
  typeChosen(w);
  numberFields(w);
  if (entry) {
    // The game keeps the handicaps it was given until its mode or players change.
    for (int s = 0; s < kSlotCount; ++s) setItemText(w, id::handicap1 + s, setup.handicaps[s]);
    // The type of a stored game is fixed; its players can change only if the type allows it.
    enableItem(w, id::type, false);
    const bool fixedPlayers = !gameTypeHas(setup.type, kPlayersChangeable);
    for (int s = 0; s < kSlotCount; ++s) {
      enableItem(w, id::player1 + s, !fixedPlayers);
      enableItem(w, id::team1 + s, !fixedPlayers);
    }
    // fitMenu tests for the entry before touching it because of this removal.
    if (state.isPress) removeMenuItem(w, cmd::moreGameOptions);
  }
  focusItem(w, id::wagerWhole);
}

// Reads every control, hidden ones too, so the result can carry options the type does not offer.
// Stakes and handicaps are passed on as the text typed, unchecked here; the front and back stakes
// come from the state.
GameSetup setupOnScreen(Window* w) {
  const SetupState& state = *stateOf<SetupState>(w);
  GameSetup setup;
  setup.type = chosenType(w);
  playerChoice(w, setup.players);
  for (int s = 0; s < kSlotCount; ++s) setup.handicaps[s] = itemText(w, id::handicap1 + s);
  setup.stake = {itemText(w, id::wagerWhole), itemText(w, id::wagerCents)};
  setup.handicapMode = chosen<HandicapMode>(w, id::handicapMode);
  setup.press = chosen<PressChoice>(w, id::presses);
  setup.carryovers = isChecked(w, id::carryovers);
  setup.parToWin = isChecked(w, id::parToWin);
  setup.loneWolfMustWin = isChecked(w, id::loneWolf);
  setup.birdie = chosen<BirdieOption>(w, id::birdie);
  setup.customName = itemText(w, id::name);
  setup.customScoring = chosen<CustomScoring>(w, id::points);
  setup.separateStakes = state.separateStakes;
  setup.front = state.front;
  setup.back = state.back;
  return setup;
}

// The form's save step: false when no type is selected, otherwise whatever tellWrite returns for
// the outcome of the save.
bool take(Window* w) {
  if (chosenType(w) < 0) return false;  // nothing to save without a kind of game
  // The state's index tells a change from a new game (-1). The callback lets the save open the
  // first wolf choice over this window.
  const GameSetupSaved saved =
      saveGameSetup(session().round, session().games, stateOf<SetupState>(w)->index,
                    setupOnScreen(w), session().choices, screenAsk(w),
                    [w](const GameEntry& entry) { return chooseFirstWolf(w, entry); });
  return tellWrite(w, saved.result);
}

constexpr Form kForm{fill, take};

void chooseCurrency(Window* w) {
  // The button is relabelled only when the currency screen ends with 1; any other ending leaves it
  // as it was.
  if (runScreen(w, kCurrencyScreen) == 1) setItemText(w, id::currency, currencySymbol());
}

// A zero part of the setup's stake starts empty in the Nassau stakes.
std::u16string blankIfZero(const std::u16string& field) {
  // Empty, "0" and "00" all give an empty field, while "10" or "05" comes back unchanged.
  return field.find_first_not_of(u'0') == std::u16string::npos ? u"" : field;
}

// Edits a local copy and writes it to the state only when the stakes screen ends with 1, so
// leaving it otherwise changes nothing. The type and press test is made here as well as in the
// menu, since the command itself has to refuse with a beep.
void nassauStakes(Window* w) {
  SetupState& state = *stateOf<SetupState>(w);
  if (!isNassauType(chosenType(w)) || state.isPress) {
    beep();
    return;
  }
  NassauStakesEdit edit;
  edit.total = {itemText(w, id::wagerWhole), itemText(w, id::wagerCents)};
  if (state.separateStakes) {
    edit.front = stakeFields(state.front, true);
    edit.back = stakeFields(state.back, true);
  } else {
    // Without separate stakes yet, front and back both start as the total: a wager of 5 and 00
    // gives 5 and an empty cents field in each.
    edit.front = edit.back = {blankIfZero(edit.total.whole), blankIfZero(edit.total.cents)};
  }
  if (runScreen(w, kNassauStakesScreen, &edit) != 1) return;
  // From now on the front and back stakes count as entered, and the wager field takes the total
  // from the stakes screen.
  state.separateStakes = true;
  state.front = edit.frontStake;
  state.back = edit.backStake;
  showStake(w, stakeFields(edit.totalStake, false));
}

void playerTicked(Window* w, int box) {
  // The first touch ends the automatic proposal, so a later change of type keeps the golfer's own
  // choice.
  stateOf<SetupState>(w)->defaultPlayers = false;
  // A slot plays on one team only: ticking one of its boxes clears the other.
  const bool teamBox = box >= id::team1 && box < id::team1 + kSlotCount;
  // The box's distance from the first of its column is the slot: team1 + 2 is slot 2, and ticking
  // it clears player1 + 2.
  const int slot = teamBox ? box - id::team1 : box - id::player1;
  // Only a tick clears the other box. Unticking leaves it alone, so a slot can end up on neither
  // team.
  if (isChecked(w, box)) checkItem(w, teamBox ? id::player1 + slot : id::team1 + slot, false);
  refreshHandicaps(w);
}

// A row with a count covers one control per slot and hands over the slot; the base id is added
// back because playerTicked tells the two columns apart by control id.
constexpr CommandRow kCommands[] = {
    {.command = id::player1,
     .count = kSlotCount,
     .runAt = [](Window* w, int slot) { playerTicked(w, id::player1 + slot); }},
    {.command = id::team1,
     .count = kSlotCount,
     .runAt = [](Window* w, int slot) { playerTicked(w, id::team1 + slot); }},
    {id::currency, chooseCurrency},
    {cmd::currency, chooseCurrency},
    {cmd::moreGameOptions, nassauStakes},
};

// Greys the Nassau entry by the type selected when the menu is fitted.
void fitMenu(Window* w) {
  if (menuHasItem(w, cmd::moreGameOptions))
    enableMenuItem(w, cmd::moreGameOptions, isNassauType(chosenType(w)));
}

// What the table leaves: the lists.
intptr_t gameSetupProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  // The form handles its own messages first, and a nonzero answer ends the matter.
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg != WM_COMMAND) return 0;
  switch (commandId(wParam)) {
    case id::type:
      // Only a changed selection has an effect; other notices from these two lists are answered
      // and dropped.
      if (commandCode(wParam) == CBN_SELCHANGE) typeChosen(w);
      return 1;
    case id::handicapMode:
      if (commandCode(wParam) == CBN_SELCHANGE) refreshHandicaps(w);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kGameSetupScreen{
    .name = "game_setup",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gameSetupProc,
    .commands = kCommands,
    .onMenu = fitMenu,
    .bar = kGameSetupBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "sidegames",
    .backKeyOverride = true,
    .sampleParam = 1,  // the second game of the sample round: a team game
};

// Pass the index of a stored game to change it; one that names no game, such as -1, opens a new
// game. The result is the one the screen ends with.
intptr_t openGameSetup(Window* owner, int index) {
  return runScreen(owner, kGameSetupScreen, index);
}

}  // namespace cb
