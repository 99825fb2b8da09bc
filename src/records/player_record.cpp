#include "records/player_record.h"

#include <algorithm>
#include <cstring>

#include "platform/locale.h"
#include "store/store.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

std::u16string digitsOf(int value) {
  std::u16string out;
  for (char c : std::to_string(value)) out += static_cast<char16_t>(c);
  return out;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Skips blanks and one sign; true when the sign was "+" or "-".
bool takeSign(std::u16string_view text, size_t& i, bool* plus = nullptr) {
  while (i < text.size() && text[i] == u' ') ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (plus != nullptr) *plus = text[i] == u'+';
    ++i;
    return true;
  }
  return false;
}

// Digits from i on, stopping at the first non-digit; capped well above any handicap so that a
// long text cannot overflow.
int takeDigits(std::u16string_view text, size_t& i) {
  int value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    value = std::min(value * 10 + (text[i] - u'0'), 10000000);
  }
  return value;
}

}  // namespace

int handicapTypeOfEntry(int entry) {
  if (entry == kHandicapTypeCount - 1) return whsFromRounds;
  return entry >= 0 && entry < kHandicapTypeCount - 1 ? entry : fixedHandicap;
}

int handicapEntryOfType(int type) {
  if (type == whsFromRounds) return kHandicapTypeCount - 1;
  const int low = type & 0x0F;  // as every reader of the type shows it
  return low < kHandicapTypeCount - 1 ? low : fixedHandicap;
}

bool isIndexType(int type) {
  return type == usgaIndex || type == egaIndex || type == whsFromRounds;
}

int loadPlayer(uint32_t id, PlayerRecord& destination, bool* damaged) {
  PlayerRecord player{};
  const RecordState state = CbReadWholeRecord(kPlayerDb, &player, sizeof player, id);
  if (damaged != nullptr) *damaged = state == RecordState::damaged;
  if (state != RecordState::whole) return 0;
  destination = player;
  return 1;
}

WriteResult updatePlayer(const PlayerRecord& player) {
  return cbWrite(CbUpdateRecord(kPlayerDb, &player, sizeof player, player.id));
}

std::u16string listName(const PlayerRecord& player) {
  std::u16string name = player.name[0] != 0 ? toWide(player.name, sizeof player.name)
                                            : toWide(player.cardName, sizeof player.cardName);
  if (name.size() > 20) name.resize(20);
  return name;
}

std::u16string scorecardName(uint32_t playerId, int slot) {
  PlayerRecord player{};
  if (playerId != 0 && loadPlayer(playerId, player) == 1) {
    return toWide(player.cardName, sizeof player.cardName);
  }
  return formatString(txt::playerNumber, {slot + 1});
}

std::u16string fullScorecardName(uint32_t playerId, int slot) {
  PlayerRecord player{};
  if (playerId != 0 && loadPlayer(playerId, player) == 1 && player.name[0] != 0) {
    return toWide(player.name, sizeof player.name);
  }
  return scorecardName(playerId, slot);
}

std::u16string formatHandicap(int type, int value, char16_t decimalSeparator) {
  int magnitude = value < 0 ? -value : value;
  std::u16string out = value < 0 ? u"+" : u"";
  // Showing a type looks at its low four bits only, as the type list does; a value shown one way
  // and read back the other would change tenfold.
  type &= 0x0F;
  if (type == usgaIndex || type == egaIndex) {
    out += digitsOf(magnitude / 10);
    out += decimalSeparator;
    out += digitsOf(magnitude % 10);
  } else {
    out += digitsOf(magnitude);
  }
  return out;
}

int parseHandicap(int type, std::u16string_view integerText, std::u16string_view tenthText,
                  char16_t decimalSeparator) {
  size_t i = 0;
  if (type == averageScore) {
    bool plus = false;
    bool sign = takeSign(integerText, i, &plus);
    int value = takeDigits(integerText, i);
    return sign && !plus ? -value : value;
  }
  if (isIndexType(type)) {
    std::u16string joined(integerText);
    joined += u'.';
    joined += tenthText;
    bool negative = takeSign(joined, i);
    int value = takeDigits(joined, i) * 10;
    if (i + 1 < joined.size() && (joined[i] == u'.' || joined[i] == decimalSeparator) &&
        isDigit(joined[i + 1])) {
      value += joined[i + 1] - u'0';
    }
    return negative ? -value : value;
  }
  // "Handicap" (and any type unknown here): whole strokes.
  bool negative = takeSign(integerText, i);
  int value = takeDigits(integerText, i);
  return negative ? -value : value;
}

bool handicapLooksWrong(int type, int value) {
  switch (type) {
    case fixedHandicap:
      return value < -3 || value > 41;
    case usgaIndex:
    case egaIndex:
    case whsFromRounds:
      return value < -35 || value > 404;
    case averageScore:
      return value < 72;
    default:
      return false;
  }
}

bool handicapInRange(int type, int value) {
  auto fitsByte = [](int strokes) { return strokes >= INT8_MIN && strokes <= INT8_MAX; };
  switch (type) {
    case usgaIndex:
    case egaIndex:
    case whsFromRounds:
      return value >= INT8_MIN * 10 && value <= INT8_MAX * 10;
    case averageScore:
      return fitsByte(value - 72);
    default:
      return fitsByte(value);
  }
}

WriteOutcome savePlayer(uint32_t existingId, const PlayerFields& fields, const Ask& ask,
                        char16_t decimalSeparator) {
  constexpr WriteOutcome kRefused{WriteResult::refused, 0};
  PlayerRecord player{};
  if (existingId != 0 && loadPlayer(existingId, player) != 1) return kRefused;
  toNarrow(fields.name, player.name, sizeof player.name);
  toNarrow(fields.cardName, player.cardName, sizeof player.cardName);
  player.sex = fields.sex == 1 ? 1 : 0;
  player.keepInList = fields.keepInList ? 1 : 0;
  // The tenth field is shown only for the index types; what it holds otherwise is not typed.
  const int chosen = handicapTypeOfEntry(handicapEntryOfType(fields.handicapType));
  const bool index = isIndexType(chosen);
  // An empty handicap is none: value 0, the type kept, and nothing to ask about. The index from
  // rounds is chosen by itself: its value is only the index to start from, and may be empty.
  const bool typed = !fields.handicapText.empty() || (index && !fields.tenthText.empty());
  int value = 0;
  if (chosen == whsFromRounds) player.handicapType = whsFromRounds;
  if (typed) {
    player.handicapType = static_cast<uint8_t>(chosen);
    value =
        parseHandicap(player.handicapType, fields.handicapText, fields.tenthText, decimalSeparator);
  }
  if (player.cardName[0] == 0) {
    ask.message(kMsgCardNameRequired, {}, AskIcon::warning);
    return kRefused;
  }
  // A value that would wrap round is refused outright: no answer can make it right.
  if (!handicapInRange(player.handicapType, value)) {
    ask.message(kMsgHandicapLooksWrong, {AskArg{int64_t{value}}}, AskIcon::warning);
    return kRefused;
  }
  player.handicapValue = static_cast<int16_t>(value);
  if (typed && handicapLooksWrong(player.handicapType, value) &&
      !ask.question(kMsgHandicapLooksWrong, {AskArg{int64_t{player.handicapValue}}})) {
    return kRefused;
  }
  if (existingId == 0) {
    uint32_t id = 0;
    const WriteResult result = cbWrite(CbNewRecord(kPlayerDb, &player, sizeof player, &id, 1));
    return {result, isSaved(result) ? id : 0};
  }
  player.id = existingId;
  const WriteResult result = updatePlayer(player);
  return {result, isSaved(result) ? existingId : 0};
}

WriteResult deletePlayer(uint32_t id, const Ask& ask) {
  if (id == 0 || id == kOwnerId) return WriteResult::refused;
  if (!ask.question(kMsgReallyDeletePlayer)) return WriteResult::refused;
  PlayerRecord player{};
  const bool read = loadPlayer(id, player) == 1;
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return result;
  // A note already gone is no reason to keep the player; a player that cannot go keeps its note,
  // and so does one whose note the store could not delete.
  if (read && player.noteId != 0 &&
      cbWrite(CbDeleteRecord(kNoteDb, player.noteId)) == WriteResult::failed) {
    result = WriteResult::failed;
  } else {
    result = cbWrite(CbDeleteRecord(kPlayerDb, id));
  }
  if (!isSaved(result)) {
    CbAbortBatch();
    return result;
  }
  return cbWrite(CbCommitBatch());
}

}  // namespace cb
