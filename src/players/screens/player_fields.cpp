#include "players/screens/player_fields.h"

#include <algorithm>

#include "platform/locale.h"
#include "players/handicap_index.h"
#include "players/player_rules.h"
#include "players/screens/player_screens.h"
#include "store/store.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace cb {
namespace {

namespace id = ids::playerFields;

constexpr const char16_t* kTypeTexts[kHandicapTypeCount] = {u"Handicap", u"USGA Handicap Index",
                                                            u"Average Score", u"EGA Index",
                                                            u"WHS Handicap Index (from rounds)"};

int chosenType(Window* w) { return handicapTypeOfEntry(listSelected(w, id::type)); }

bool indexChosen(Window* w) { return isIndexType(chosenType(w)); }

// The point and the tenth belong to the index types only; the index the rounds give shows while
// it is chosen.
void showTenth(Window* w) {
  if (indexChosen(w)) {
    showItem(w, id::point);
    showItem(w, id::tenth);
  } else {
    hideItem(w, id::point);
    hideItem(w, id::tenth);
  }
  // Its text was worked out when the player was shown.
  if (chosenType(w) == whsFromRounds) {
    showItem(w, id::fromRounds);
  } else {
    hideItem(w, id::fromRounds);
  }
}

// "Index from rounds: 11.2", or none yet (a player not stored has no rounds).
std::u16string fromRoundsText(uint32_t player, const PlayerRecord& record) {
  std::optional<int> index;
  if (player != 0) index = handicapRecord(record).index;
  return formatString(
      kMsgIndexFromRounds,
      {index ? formatHandicap(usgaIndex, *index, decimalSeparator()) : loadText(kMsgNoIndexYet)});
}

// The name takes the card name while it is empty or still the owner's first "Owner".
void nameFocused(Window* w) {
  if (nameTakesCardName(itemText(w, id::name))) setItemText(w, id::name, itemText(w, id::cardName));
}

// Fills only an empty card name, and leaves the suggestion selected so that typing replaces it.
void cardNameFocused(Window* w) {
  if (!itemText(w, id::cardName).empty()) return;
  std::u16string word = cardNameFromName(itemText(w, id::name));
  if (word.empty()) return;
  setItemText(w, id::cardName, word);
  selectAllText(w, id::cardName);
}

}  // namespace

// Entries are appended, so a second call would double them. Male goes in before Female to match
// id::male 0 and id::female 1.
void setUpPlayerFields(Window* w) {
  listAdd(w, id::sex, u"Male");
  listAdd(w, id::sex, u"Female");
  for (const char16_t* text : kTypeTexts) listAdd(w, id::type, text);
  limitText(w, id::cardName, 6);
  limitText(w, id::name, 19);
  limitText(w, id::value, 4);
  limitText(w, id::tenth, 1);
}

void showPlayerFields(Window* w, uint32_t player) {
  PlayerRecord record{};
  const bool stored = player != 0 && loadPlayer(player, record) == 1;
  if (!stored) record.keepInList = 1;  // a new player stays in the list unless told otherwise
  setItemText(w, id::cardName, toWide(record.cardName, sizeof record.cardName));
  setItemText(w, id::name, toWide(record.name, sizeof record.name));
  listSelect(w, id::sex, record.sex == 1 ? id::female : id::male);
  const int entry = handicapEntryOfType(record.handicapType);
  const int type = handicapTypeOfEntry(entry);
  listSelect(w, id::type, entry);
  setItemText(w, id::fromRounds, fromRoundsText(stored ? player : 0, record));
  // A value of 0 is no handicap: shown empty, as an empty field is stored.
  HandicapTexts texts;
  if (record.handicapValue != 0)
    texts = handicapTexts(type, record.handicapValue, decimalSeparator());
  setItemText(w, id::value, texts.integer);
  setItemText(w, id::tenth, texts.tenth);
  checkItem(w, id::keep, record.keepInList != 0);
  if (stored && player == kOwnerId)
    hideItem(w, id::keep);
  else
    showItem(w, id::keep);
  showTenth(w);
}

PlayerFields readPlayerFields(Window* w) {
  PlayerFields fields;
  fields.cardName = itemText(w, id::cardName);
  fields.name = itemText(w, id::name);
  fields.sex = listSelected(w, id::sex) == id::female ? 1 : 0;
  fields.keepInList = isChecked(w, id::keep);
  fields.handicapType = chosenType(w);
  fields.handicapText = itemText(w, id::value);
  fields.tenthText = indexChosen(w) ? itemText(w, id::tenth) : std::u16string();
  return fields;
}

// True means the command came from one of these fields, even when its code calls for no action.
bool playerFieldsCommand(Window* w, uintptr_t wParam) {
  const int control = commandId(wParam);
  const int code = commandCode(wParam);
  if (control == id::type) {
    if (code == CBN_SELCHANGE) showTenth(w);
    return true;
  }
  if (control == id::name || control == id::cardName) {
    if (code == EN_SETFOCUS) control == id::name ? nameFocused(w) : cardNameFocused(w);
    return true;
  }
  return control == id::value || control == id::tenth || control == id::sex || control == id::keep;
}

}  // namespace cb
