/*
 * Turns player records and typed text into the lists, texts and verdicts that the player screens
 * act on. Both player lists come from one helper that reads the store afresh on every call, so a
 * list already handed out does not follow later changes. The checks keep no state and report a
 * refusal, a kind or -1 as their result, leaving messages and writes to the caller.
 */
#include "players/player_rules.h"

#include <algorithm>

#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "text/strings.h"

namespace cb {
namespace {

// Letters of Windows-1252 names compared without their case, so "de Vries" sorts with "D".
char16_t folded(char16_t c) {
  // Capitals in both ranges lie 32 below their small letters. 0xD7 is the multiplication sign,
  // which would otherwise fold into the division sign at 0xF7.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  return c;
}

bool lessByName(const PlayerChoice& a, const PlayerChoice& b) {
  return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                      [](char16_t x, char16_t y) { return folded(x) < folded(y); });
}

// The owner's line (when wanted) and then every other player by name.
std::vector<PlayerChoice> playersByName(bool withOwner) {
  std::vector<PlayerChoice> owner, others;
  for (uint32_t id : CbRecordIds(kPlayerDb)) {
    PlayerRecord player{};
    // A record that does not load is left out, so one bad record does not cost the whole list.
    if (loadPlayer(id, player) != 1) continue;
    PlayerChoice line{id, listName(player)};
    if (id == kOwnerId) {
      if (withOwner) owner.push_back(std::move(line));
    } else {
      others.push_back(std::move(line));
    }
  }
  // Stable, so names equal but for case keep their store order.
  std::stable_sort(others.begin(), others.end(), lessByName);
  owner.insert(owner.end(), others.begin(), others.end());
  return owner;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool playerAllowedInSlot(uint32_t playerId, int slot) {
  if (slot < 0 || slot >= kSlotCount || playerId == 0) return false;
  return playerId != kOwnerId || slot == 0;
}

EraseRefusal eraseRefusal(const RoundRecord& round, const GameSet& games, int slot) {
  // Must come before the slot is used as an index; a slot out of range gets the same answer as
  // slot 0.
  if (slot <= 0 || slot >= kSlotCount) return EraseRefusal::firstSlot;
  if (round.slots[slot].playerId == 0) return EraseRefusal::emptySlot;
  if (isPlayerInAnyGame(round, games, slot)) return EraseRefusal::inGame;
  return EraseRefusal::none;
}

std::vector<PlayerChoice> choosePlayerList(int slot) {
  std::vector<PlayerChoice> list{{kNewPlayerChoice, loadText(kMsgNewPlayer)}};
  for (PlayerChoice& line : playersByName(slot == 0)) list.push_back(std::move(line));
  return list;
}

std::vector<PlayerChoice> golferList() { return playersByName(true); }

int choicePosition(const std::vector<PlayerChoice>& list, int64_t id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id == id) return static_cast<int>(i);
  return -1;
}

HandicapTexts handicapTexts(int type, int value, char16_t decimalSeparator) {
  std::u16string text = formatHandicap(type, value, decimalSeparator);
  // The kind is in the low four bits; formatHandicap above still gets the whole value.
  type &= 0x0F;
  if (type != usgaIndex && type != egaIndex) return {text, u""};
  // The tenth is the digit after the last separator.
  size_t at = text.rfind(decimalSeparator);
  if (at == std::u16string::npos) return {text, u""};
  return {text.substr(0, at), text.substr(at + 1)};
}

RoundHandicapEntry readRoundHandicap(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  const bool plus = i < text.size() && (text[i] == u'+' || text[i] == u'-');
  if (plus) ++i;
  if (i >= text.size() || !isDigit(text[i])) return {RoundHandicapEntry::empty, 0};
  int number = 0;
  // Stopping at 100000 keeps a long run of digits from overflowing, yet stays out of range below.
  // Text after the digits is ignored: "12x" reads as 12.
  for (; i < text.size() && isDigit(text[i]); ++i)
    number = std::min(number * 10 + (text[i] - u'0'), 100000);
  if (plus) number = -number;
  // The sign is applied first, so "+128" gives -128 and fits, while "128" does not.
  if (number < INT8_MIN || number > INT8_MAX) return {RoundHandicapEntry::outOfRange, number};
  return {RoundHandicapEntry::value, number};
}

bool nameTakesCardName(std::u16string_view name) {
  static constexpr std::u16string_view kOwner = u"Owner";
  if (name.empty()) return true;
  if (name.size() != kOwner.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (folded(name[i]) != folded(kOwner[i])) return false;
  return true;
}

std::u16string cardNameFromName(std::u16string_view name) {
  // For a blank name the search gives npos, which substr would throw on; the size gives an empty
  // word instead.
  const size_t start = std::min(name.find_first_not_of(u' '), name.size());
  std::u16string_view word = name.substr(start);
  word = word.substr(0, word.find(u' '));
  return std::u16string(word.substr(0, 6));
}

std::u16string clubsTitle(const PlayerRecord& player) {
  std::u16string name = listName(player);
  return formatString(kMsgClubsTitle, {name.empty() ? loadText(kMsgPlayerWord) : name});
}

}  // namespace cb
