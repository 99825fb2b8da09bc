/*
 * Moves one player's data between the stored record and the controls that the screens share.
 * setUpPlayerFields has to run first, because showPlayerFields selects entries in the lists it
 * fills. readPlayerFields then gathers the controls into a PlayerFields without storing anything.
 * In between, playerFieldsCommand keeps the tenth in step with the chosen type and lets each name
 * field suggest the other.
 */
#include "players/screens/player_fields.h"

#include <algorithm>

#include "platform/locale.h"
#include "players/player_rules.h"
#include "players/screens/player_screens.h"
#include "store/store.h"
#include "text/numbers.h"

namespace cb {
namespace {

namespace id = ids::playerFields;

// A text's position is the handicap type it stands for: the list's selection is compared with and
// read back as the type, so the order must follow HandicapType.
constexpr const char16_t* kTypeTexts[kHandicapTypeCount] = {u"Handicap", u"USGA Handicap Index",
                                                            u"Average Score", u"EGA Index"};

bool indexChosen(Window* w) {
  const int type = listSelected(w, id::type);
  return type == usgaIndex || type == egaIndex;
}

// The point and the tenth belong to the index types only.
void showTenth(Window* w) {
  if (indexChosen(w)) {
    showItem(w, id::point);
    showItem(w, id::tenth);
  } else {
    hideItem(w, id::point);
    hideItem(w, id::tenth);
  }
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
  // An id that cannot be loaded is shown like a new player.
  const bool stored = player != 0 && loadPlayer(player, record) == 1;
  if (!stored) record.keepInList = 1;  // a new player stays in the list unless told otherwise
  setItemText(w, id::cardName, toWide(record.cardName, sizeof record.cardName));
  setItemText(w, id::name, toWide(record.name, sizeof record.name));
  listSelect(w, id::sex, record.sex == 1 ? id::female : id::male);
  // Only the low four bits are the type: 0x12 gives 2, the third text. A type past the table falls
  // back to fixedHandicap.
  const int type = record.handicapType & 0x0F;  // as every reader of the type shows it
  listSelect(w, id::type, type < kHandicapTypeCount ? type : fixedHandicap);
  // A value of 0 is no handicap: shown empty, as an empty field is stored.
  HandicapTexts texts;
  if (record.handicapValue != 0)
    texts = handicapTexts(type, record.handicapValue, decimalSeparator());
  // Set even when both texts are empty, which clears what the previous player left.
  setItemText(w, id::value, texts.integer);
  setItemText(w, id::tenth, texts.tenth);
  checkItem(w, id::keep, record.keepInList != 0);
  if (stored && player == kOwnerId)
    hideItem(w, id::keep);
  else
    showItem(w, id::keep);
  // Comes after the type is selected, since it reads that selection.
  showTenth(w);
}

PlayerFields readPlayerFields(Window* w) {
  PlayerFields fields;
  fields.cardName = itemText(w, id::cardName);
  fields.name = itemText(w, id::name);
  fields.sex = listSelected(w, id::sex) == id::female ? 1 : 0;
  fields.keepInList = isChecked(w, id::keep);
  // With nothing selected the list gives a negative index, which becomes type 0.
  fields.handicapType = std::max(0, listSelected(w, id::type));
  fields.handicapText = itemText(w, id::value);
  // A hidden tenth keeps its text, so it is read only for an index: 12 and 3 under Average Score
  // give just 12.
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
