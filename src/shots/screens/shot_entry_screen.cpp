// Shot entry (dialog 220): the shots of the current hole for one player and one kind at a time.
// Each shot is written into the open round (or the player's extra shot record) in memory as the
// golfer moves to another kind or player; OK stores everything, Cancel reads the round back.
#include <algorithm>
#include <string>

#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/message_box.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"
#include "shots/screens/shot_screens.h"
#include "shots/shot_entry.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kShotEntryBar = 2028;
// The bar's second key opens this menu; the commands its items send, cmd::clubs and cmd::cancel,
// are handled by rows of kCommands.
constexpr int kShotsMenu = 2061;
constexpr MenuItem kClubsItems[] = {{cmd::clubs, u"Clubs"}, {cmd::cancel, u"Cancel"}};
constexpr MenuDef kMenus[] = {
    {kShotsMenu, u"Shots", kClubsItems},
};
constexpr BarDef kBars[] = {
    {kShotEntryBar, kDone, menuKey(kShotsMenu)},
};

std::u16string numberText(int value) { return formatText(u"%d", {value}); }

namespace id = ids::shotEntry;

// Each row gives id, control type, text, flags, then left, top, width and height. Both layouts
// must hold the same ids, because the code below addresses controls by id without asking which
// layout is up. A null text is filled in at run time.
constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, nullptr, kBold, 6, 2, 228, 20},
    {id::playerLabel, Ctl::text, u"Player:", 0, 6, 26, 58, 22},
    {id::player, Ctl::spinner, nullptr, 0, 66, 26, 168, 24},
    {id::kindLabel, Ctl::text, u"Shot:", 0, 6, 52, 58, 22},
    {id::kind, Ctl::spinner, nullptr, 0, 66, 52, 168, 24},
    {id::clubLabel, Ctl::text, u"Club:", 0, 6, 78, 58, 22},
    {id::club, Ctl::spinner, nullptr, 0, 66, 78, 90, 24},
    {id::lengthLabel, Ctl::text, u"Length:", 0, 6, 104, 58, 22},
    {id::length, Ctl::edit, nullptr, kDigits, 66, 104, 44, 22},
    {id::unit, Ctl::text, nullptr, 0, 114, 104, 70, 22},
    {id::resultLabel, Ctl::text, u"Result:", 0, 6, 130, 58, 22},
    {id::result, Ctl::spinner, nullptr, 0, 66, 130, 168, 24},
    {id::directionLabel, Ctl::text, u"Dir:", 0, 6, 156, 58, 22},
    {id::direction, Ctl::spinner, nullptr, 0, 66, 156, 82, 24},
    {id::reach, Ctl::spinner, nullptr, 0, 152, 156, 82, 24},
    {id::breakLabel, Ctl::text, u"Break:", 0, 6, 182, 58, 22},
    {id::puttBreak, Ctl::spinner, nullptr, 0, 66, 182, 168, 24},
    {id::bunker, Ctl::check, u"Bunker shot", 0, 6, 208, 228, 22},
    {id::save, Ctl::check, u"Save / Up && down", 0, 6, 232, 228, 22},
    {id::penaltiesLabel, Ctl::text, u"Penalty strokes:", 0, 6, 258, 112, 22},
    {id::penalties, Ctl::edit, nullptr, kDigits, 120, 258, 30, 22},
};
// The wide layout pairs controls on one row where the tall one stacks them, so break sits beside
// result here and bunker beside save.
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, nullptr, kBold, 6, 2, 308, 20},
    {id::playerLabel, Ctl::text, u"Player:", 0, 6, 24, 48, 22},
    {id::player, Ctl::spinner, nullptr, 0, 56, 24, 100, 24},
    {id::kindLabel, Ctl::text, u"Shot:", 0, 162, 24, 44, 22},
    {id::kind, Ctl::spinner, nullptr, 0, 208, 24, 106, 24},
    {id::clubLabel, Ctl::text, u"Club:", 0, 6, 50, 48, 22},
    {id::club, Ctl::spinner, nullptr, 0, 56, 50, 100, 24},
    {id::lengthLabel, Ctl::text, u"Length:", 0, 162, 50, 48, 22},
    {id::length, Ctl::edit, nullptr, kDigits, 212, 50, 40, 22},
    {id::unit, Ctl::text, nullptr, 0, 256, 50, 58, 22},
    {id::resultLabel, Ctl::text, u"Result:", 0, 6, 76, 48, 22},
    {id::result, Ctl::spinner, nullptr, 0, 56, 76, 100, 24},
    {id::directionLabel, Ctl::text, u"Dir:", 0, 6, 102, 48, 22},
    {id::direction, Ctl::spinner, nullptr, 0, 56, 102, 100, 24},
    {id::reach, Ctl::spinner, nullptr, 0, 162, 102, 100, 24},
    {id::breakLabel, Ctl::text, u"Break:", 0, 162, 76, 44, 22},
    {id::puttBreak, Ctl::spinner, nullptr, 0, 208, 76, 106, 24},
    {id::bunker, Ctl::check, u"Bunker shot", 0, 6, 130, 150, 22},
    {id::save, Ctl::check, u"Save / Up && down", 0, 162, 130, 152, 22},
    {id::penaltiesLabel, Ctl::text, u"Penalty strokes:", 0, 6, 158, 112, 22},
    {id::penalties, Ctl::edit, nullptr, kDigits, 120, 158, 30, 22},
};
constexpr DialogTemplate kPortraitTemplate{dlg::shotEntry, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::shotEntry), kLandscape};

// The order must be that of ShotKind: fill adds these as list lines, selects a line by the kind's
// value, and kindChosen casts the chosen line back to a kind.
constexpr const char16_t* kKindTexts[kShotKindCount] = {
    u"Drive", u"Fairway 1", u"Fairway 2", u"Approach", u"Chip", u"1st Putt", u"2nd Putt"};

// What the open screen works on. slot, kind and hole name the shot now in the controls, so they
// may change only after storeShot has written that shot; otherwise its values would land on
// another one.
struct ShotEntry {
  int slot = 0;
  ShotKind kind = kShotDrive;
  int hole = 0;
  // Set when the GPS view opened the screen; it decides how storeShot deals with an over-long
  // chip.
  bool fromGps = false;
  // The extra shot records, one per slot, loaded by fill and kept here until OK stores them.
  // Cancel never writes them.
  MoreShotsBuffers buffers{};
};

// Valid only after fill has made the state.
ShotEntry& entry(Window* w) { return *stateOf<ShotEntry>(w); }
RoundRecord& round() { return session().round; }

// Gives 0 for an empty slot or a player that cannot be loaded. The record is read anew on each
// call, so a bag just changed in editBag is seen by the next fillClubs.
uint32_t bagOf(int slot) {
  PlayerRecord player{};
  const uint32_t playerId = round().slots[slot].playerId;
  return playerId != 0 && loadPlayer(playerId, player) == 1 ? player.clubsInBag : 0;
}

void fillList(Window* w, int list, std::initializer_list<const char16_t*> texts) {
  listClear(w, list);
  for (const char16_t* t : texts) listAdd(w, list, t);
}

// Rebuilds the list from the bag of the current slot and selects the line whose item data is the
// given club code. If no line carries that code, the first line is selected.
void fillClubs(Window* w, int club) {
  listClear(w, id::club);
  int line = 0;
  for (const ClubInfo& c : clubChoices(bagOf(entry(w).slot), club)) {
    const int added = listAdd(w, id::club, c.name, c.code);
    if (c.code == club) line = added;
  }
  listSelect(w, id::club, line);
}

void setShown(Window* w, int item, bool on) {
  if (on)
    showItem(w, item);
  else
    hideItem(w, item);
}

// What a kind shows: its unit, its result and which of the boxes and lists apply.
void layOutKind(Window* w) {
  // Run this before showShot whenever kind or player changes: refilling the result list loses its
  // selection, and showFields puts it back.
  const ShotKind kind = entry(w).kind;
  const bool putt = isPutt(kind);
  setItemText(w, id::unit, putt ? u"Feet" : loadText(isMeters(round()) ? txt::meters : txt::yards));
  const int par = slotPar(round(), session().course, entry(w).slot, entry(w).hole);
  fillList(w, id::result, {u"", putt ? u"Hole" : resultIsGreen(kind, par) ? u"Green" : u"Fairway"});
  // Visibility carries meaning here: readFields counts a hidden box as unchecked.
  setShown(w, id::bunker, kind == kShotApproach || kind == kShotChip);
  setShown(w, id::save, kind == kShotChip);
  setShown(w, id::breakLabel, putt);
  setShown(w, id::puttBreak, putt);
  // A putt is always shown with the putter, so there is no club to choose.
  enableItem(w, id::club, !putt);
}

// Puts every field into its control, so nothing from the shot shown before remains. Zero length
// and zero penalties appear as empty text, which readFields turns back into 0.
void showFields(Window* w, const ShotFields& f) {
  fillClubs(w, f.club);
  setItemText(w, id::length, f.length >= 1 ? numberText(f.length) : u"");
  setItemText(w, id::penalties, f.penalties ? numberText(f.penalties) : u"");
  listSelect(w, id::result, f.hit ? 1 : 0);
  listSelect(w, id::direction, f.direction);
  listSelect(w, id::reach, f.reach);
  listSelect(w, id::puttBreak, f.puttBreak);
  checkItem(w, id::bunker, f.bunker);
  checkItem(w, id::save, f.save);
}

// Not a plain redraw: shownShot takes the pending GPS length out of the session, so a second call
// for the same kind would show the stored or derived length instead.
void showShot(Window* w) {
  const ShotEntry& e = entry(w);
  showFields(
      w, shownShot(round(), e.buffers, session().course, e.slot, e.kind, e.hole, session().shots));
}

// The reverse of showFields. Negative numbers and the -1 of a list without a selection become 0,
// the "none" value of each field.
ShotFields readFields(Window* w) {
  ShotFields f;
  f.length = std::max(itemInt(w, id::length), 0);
  const int line = listSelected(w, id::club);
  f.club = line >= 0 ? int(listData(w, id::club, line)) : 0;
  f.hit = listSelected(w, id::result) == 1;
  f.direction = std::max(listSelected(w, id::direction), 0);
  f.reach = std::max(listSelected(w, id::reach), 0);
  f.puttBreak = std::max(listSelected(w, id::puttBreak), 0);
  f.bunker = isItemVisible(w, id::bunker) && isChecked(w, id::bunker);
  f.save = isItemVisible(w, id::save) && isChecked(w, id::save);
  // The hole keeps its penalties in one byte, so the value is cut to 8 bits here.
  f.penalties = std::max(itemInt(w, id::penalties), 0) & 0xFF;
  return f;
}

// Writes the shown shot into memory; false when it may not be left as it is (an over-long chip),
// or when the golfer gave it up and the screen has ended.
bool storeShot(Window* w) {
  // Callers must not change slot or kind unless this returns true. After false they have to ask
  // dialogEnded, because the window may be closing rather than waiting for a correction.
  ShotEntry& e = entry(w);
  // Even when the chip is refused, its flags and the hole's penalties have been written; only the
  // length is left as it was.
  if (writeShot(round(), e.buffers, session().course, e.slot, e.kind, e.hole, readFields(w)))
    return true;
  // With a measured length the golfer may decline to correct it. No ends the screen with
  // kShotEntryChipDeclined; Yes goes on to the correction below.
  if (e.fromGps) {
    if (messageBox(w, MB_YESNO | MB_ICONEXCLAMATION, txt::chipTooLongFromGps) == IDNO) {
      // The measurement is given back to the GPS view to be recorded as another kind.
      round().slots[e.slot].chip[e.hole].length = 0;
      endDialog(w, kShotEntryChipDeclined);
      return false;
    }
  } else {
    messageBox(w, MB_OK | MB_ICONEXCLAMATION, txt::chipTooLong);
  }
  // The refused length becomes 0 and is selected, so the next number typed replaces it.
  setItemText(w, id::length, u"0");
  focusItem(w, id::length);
  selectAllText(w, id::length);
  return false;
}

// Prepares the state first, then the lists, then the values, since showShot needs the lists filled
// and the buffers loaded.
void fill(Window* w, intptr_t param) {
  ShotEntry& e = makeState<ShotEntry>(w);
  e.fromGps = param == kShotEntryFromGps;
  // The GPS value and any parameter outside the slot range give slot 0. The next line also falls
  // back to slot 0 when the asked slot has no player.
  e.slot = !e.fromGps && param >= 0 && param < kSlotCount ? int(param) : 0;
  if (round().slots[e.slot].playerId == 0) e.slot = 0;
  e.hole = shotEntryHole(round(), session().hole());
  e.kind = session().shots.kind();
  setItemText(w, id::title, formatText(u"Hole %d Shots", {e.hole + 1}));
  for (int s = 0; s < kSlotCount; ++s) {
    const uint32_t playerId = round().slots[s].playerId;
    if (playerId == 0 && s != 0) continue;
    const int line = listAdd(w, id::player, fullScorecardName(playerId, s), s);
    if (s == e.slot) listSelect(w, id::player, line);
  }
  for (const char16_t* text : kKindTexts) listAdd(w, id::kind, text);
  listSelect(w, id::kind, e.kind);
  fillList(w, id::direction, {u"", u"Left", u"Right"});
  fillList(w, id::reach, {u"", u"Short", u"Long"});
  fillList(w, id::puttBreak, {u"", u"Left", u"Right", u"Straight"});
  // Three digits allow lengths up to 999, one digit up to 9 penalty strokes.
  limitText(w, id::length, 3);
  limitText(w, id::penalties, 1);
  // Must come before showShot, which reads fairway shots and second putts from these buffers.
  loadMoreShots(round(), e.buffers);
  layOutKind(w);
  showShot(w);
}

// The shown shot has so far lived only in the controls, so it is written to memory before
// everything is stored. A refused chip stops the storing.
bool take(Window* w) {
  if (!storeShot(w)) return false;
  // What was kept is in memory; the screen stays so that it can be tried again.
  return tellWrite(w, storeShotEntry(round(), entry(w).buffers, session().games.held));
}

constexpr Form kForm{fill, take};

// When this runs the list already shows the new kind while e.kind is still the old one, so
// storeShot files the controls under the kind they belong to.
void kindChosen(Window* w) {
  ShotEntry& e = entry(w);
  const int chosen = listSelected(w, id::kind);
  if (chosen < 0 || chosen == e.kind) return;
  if (!storeShot(w)) {
    // The shot was refused: the list goes back to the kind still shown, unless the screen has
    // ended.
    if (!dialogEnded(w)) listSelect(w, id::kind, e.kind);
    return;
  }
  e.kind = ShotKind(chosen);
  // The session remembers the kind, and fill starts from it at the next opening.
  session().shots.setKind(e.kind);
  layOutKind(w);
  showShot(w);
}

// Works like kindChosen, but the slot comes from the item data because line numbers skip empty
// slots. With no line selected the current slot counts as chosen and nothing happens.
void playerChosen(Window* w) {
  ShotEntry& e = entry(w);
  const int line = listSelected(w, id::player);
  const int chosen = line >= 0 ? int(listData(w, id::player, line)) : e.slot;
  if (chosen == e.slot) return;
  if (!storeShot(w)) {
    if (dialogEnded(w)) return;
    // Finds the line of the old slot by its item data to undo the choice.
    for (int l = 0; l < listCount(w, id::player); ++l)
      if (listData(w, id::player, l) == e.slot) listSelect(w, id::player, l);
    return;
  }
  e.slot = chosen;
  layOutKind(w);  // another tee may have another par
  showShot(w);
}

// The bag is stored at once; what the screen shows stays as it is, the club list rebuilt.
void editBag(Window* w) {
  PlayerRecord player{};
  const uint32_t playerId = round().slots[entry(w).slot].playerId;
  if (playerId == 0 || loadPlayer(playerId, player) != 1) {
    beep();
    return;
  }
  intptr_t result = 0;
  // Only a result of 1 from the clubs screen stores the edited record; anything else drops the
  // local copy.
  if (!openScreen(dlg::clubs, w, &player, &result) || result != 1) return;
  tellWrite(w, updatePlayer(player));
  // The window is checked after the nested screen before it is touched. The club now selected is
  // passed on, so the rebuilt list tries to keep the choice, which is not yet stored.
  if (isWindow(w)) fillClubs(w, readFields(w).club);
}

// A digit button types its digit into the length.
void digit(Window* w, int digit) {
  // Appends at the end: "12" and digit 5 give "125". At three characters a further digit is
  // ignored.
  const std::u16string text = itemText(w, id::length);
  if (text.size() < 3) setItemText(w, id::length, text + char16_t(u'0' + digit));
}

// Cancel: every change made here went into the open round in memory; the stored one replaces it.
void cancel(Window* w) {
  // A round with id 0 is not read back. A bag changed through editBag stays changed, as it was
  // stored at once.
  if (round().id != 0) loadRound(round().id, round(), session().games.held);
  endDialog(w, 0);
}

// The first row covers ten consecutive ids from digit0, so digit0 + 7 calls digit with 7.
constexpr CommandRow kCommands[] = {
    {.command = id::digit0, .count = 10, .runAt = digit},
    {cmd::clubs, editBag},
    {cmd::cancel, cancel},
};

// What the table leaves: the lists.
void command(Window* w, int item, int code) {
  const bool putt = isPutt(entry(w).kind);
  switch (item) {
    case id::kind:
      if (code == CBN_SELCHANGE) kindChosen(w);
      break;
    case id::player:
      if (code == CBN_SELCHANGE) playerChosen(w);
      break;
    case id::result:  // a result is no miss
      // Putts are left out here and below; for them encodeShot drops direction and reach when the
      // putt is holed.
      if (code == CBN_SELCHANGE && !putt && listSelected(w, id::result) == 1) {
        listSelect(w, id::direction, 0);
        listSelect(w, id::reach, 0);
      }
      break;
    case id::direction:
    case id::reach:
      // The opposite rule: picking a miss clears the result, while picking the blank line leaves
      // it alone.
      if (code == CBN_SELCHANGE && !putt && listSelected(w, item) > 0) listSelect(w, id::result, 0);
      break;
    default:
      break;
  }
}

// Form messages go to kForm first; only commands it does not answer reach the list handling.
intptr_t shotEntryProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (msg == WM_DESTROY) {
    // Takes and discards measured lengths still waiting for drive through chip, so that one never
    // shown cannot turn up at a later opening.
    for (int k = kShotDrive; k <= kShotChip; ++k) session().shots.takePending(ShotKind(k));
    return 0;
  }
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg == WM_COMMAND) {
    command(w, commandId(wParam), commandCode(wParam));
    return 1;
  }
  return 0;
}

}  // namespace

// A const object at namespace scope is local to its source file by default; extern makes it
// visible to others.
extern const ScreenDef kShotEntryScreen{
    .name = "shot_entry",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = shotEntryProc,
    .commands = kCommands,
    .bar = kShotEntryBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "shots",
    .sampleParam = 0,
};

}  // namespace cb
