// The player record of database 1: names, handicap and its kind, sex, note and bag. Id 1 is the
// owner, the handheld's own user. The 46 bytes are also what the desktop and other handhelds send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/ask.h"
#include "store/write_result.h"

namespace cb {

enum HandicapType : uint8_t {
  fixedHandicap = 0,  // "Handicap", whole strokes
  usgaIndex = 1,      // "USGA Handicap Index", tenths
  averageScore = 2,   // "Average Score", whole strokes
  egaIndex = 3,       // "EGA Index", tenths
  // "WHS Handicap Index (from rounds)": the index is worked out from the player's rounds
  // (handicap_index.h); the value is the index the golfer typed in, which stands only while
  // fewer than three rounds count. Its low four bits are those of usgaIndex, so that a peer that
  // does not know it shows an index in tenths (readers show the low four bits), and the whole
  // byte is none of the kinds it knows, so such a peer gives no course handicap rather than a
  // wrong one.
  whsFromRounds = 0x11,
};
constexpr int kHandicapTypeCount = 5;  // the entries of the type list, whsFromRounds last
// The type of the type list's entry (0..4) and back; a stored type no entry has reads as the
// entry of its low four bits, "Handicap" when that is none either.
int handicapTypeOfEntry(int entry);
int handicapEntryOfType(int type);
// The kinds whose value is an index in tenths.
bool isIndexType(int type);

#pragma pack(push, 1)

struct PlayerRecord {
  uint32_t id;
  char name[20];
  char cardName[7];
  uint8_t reserved1;
  int16_t handicapValue;  // unit by handicapType; negative = plus handicap
  uint8_t handicapType;   // HandicapType
  uint8_t keepInList;
  uint8_t sex;  // 0 male, 1 female
  uint8_t reserved2;
  uint32_t noteId;      // database 4, 0 = none
  uint32_t clubsInBag;  // bit per club code; 0 or bit 0 = every club
};
static_assert(sizeof(PlayerRecord) == 46);
static_assert(offsetof(PlayerRecord, id) == 0);
static_assert(offsetof(PlayerRecord, name) == 4);
static_assert(offsetof(PlayerRecord, cardName) == 24);
static_assert(offsetof(PlayerRecord, reserved1) == 31);
static_assert(offsetof(PlayerRecord, handicapValue) == 32);
static_assert(offsetof(PlayerRecord, handicapType) == 34);
static_assert(offsetof(PlayerRecord, keepInList) == 35);
static_assert(offsetof(PlayerRecord, sex) == 36);
static_assert(offsetof(PlayerRecord, reserved2) == 37);
static_assert(offsetof(PlayerRecord, noteId) == 38);
static_assert(offsetof(PlayerRecord, clubsInBag) == 42);
static_assert(std::is_trivially_copyable_v<PlayerRecord>);

#pragma pack(pop)

constexpr uint32_t kPlayerRecordSize = sizeof(PlayerRecord);

// Message numbers used here.
constexpr int kMsgCardNameRequired = 7149;
constexpr int kMsgHandicapLooksWrong = 7023;
constexpr int kMsgReallyDeletePlayer = 7024;

// Reads player id; 0 when missing or damaged (not 46 bytes), destination then unchanged.
// *damaged, when given, tells the two apart.
int loadPlayer(uint32_t id, PlayerRecord& destination, bool* damaged = nullptr);
// Rewrites a stored player under its own id.
WriteResult updatePlayer(const PlayerRecord& player);

// The name in player lists: name, else cardName; at most 20 characters.
std::u16string listName(const PlayerRecord& player);
// The card name of a player; "Player n" (n = slot + 1) when the record cannot be read.
std::u16string scorecardName(uint32_t playerId, int slot);
// The full name when there is one, else scorecardName.
std::u16string fullScorecardName(uint32_t playerId, int slot);

// A handicap as text: whole strokes for "Handicap" and "Average Score", tenths for the indexes; a
// plus handicap (negative) with a leading "+". Only the low four bits of the type count here.
std::u16string formatHandicap(int type, int value, char16_t decimalSeparator = u'.');
// Reads a handicap from the editor's integer and tenth texts (see the player editor). A leading
// "+" or "-" gives a plus handicap, except for "Average Score" where "+" keeps it positive. The
// value is not cut to any size: handicapInRange says whether it can be kept.
int parseHandicap(int type, std::u16string_view integerText, std::u16string_view tenthText,
                  char16_t decimalSeparator = u'.');
// Outside the plausible range of the type.
bool handicapLooksWrong(int type, int value);
// Whether a handicap can be kept at all: in strokes (an index in whole strokes, an average
// score less a par of 72) it must fit the signed byte that a course handicap is, so that it is
// never stored wrapped round to another value.
bool handicapInRange(int type, int value);

// What the player editor holds.
struct PlayerFields {
  std::u16string name;
  std::u16string cardName;
  int sex = 0;
  bool keepInList = true;
  int handicapType = fixedHandicap;  // HandicapType of the entry chosen in the list
  std::u16string handicapText;       // integer part
  std::u16string tenthText;          // the index's tenth digit
};
// Saves the editor's fields into player existingId (0 = a new player). Refuses an empty card
// name (message 7149), a handicap out of range (7023, told, never stored) and, unless the user
// agrees (question 7023), a handicap that looks wrong: those are refused. The id is the player's
// when saved.
WriteOutcome savePlayer(uint32_t existingId, const PlayerFields& fields, const Ask& ask,
                        char16_t decimalSeparator = u'.');
// Asks 7024, then deletes the player's note and the player together (both or neither). The
// owner is never deleted; rounds that name the player are left as they are.
WriteResult deletePlayer(uint32_t id, const Ask& ask);

}  // namespace cb
