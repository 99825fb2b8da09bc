// What the player screens show and check, without a window: who may play in which slot, when a
// slot may be emptied, the lists of players to choose from, the handicap as the editor's two
// fields, a round handicap typed by hand, and the names the editor fills in for the golfer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

struct GameSet;
struct PlayerRecord;
struct RoundRecord;

// Message numbers used here.
constexpr int kMsgPlayerInWager = 7009;
constexpr int kMsgChoosePlayerTitle = 7016;  // "Player %d"
constexpr int kMsgNewPlayer = 7113;          // "<New Player>"
constexpr int kMsgClubsTitle = 1406;         // "%s's Clubs"
constexpr int kMsgPlayerWord = 7192;         // "Player"

// The owner is the handheld's own user and plays in slot 0 only; every other slot takes any
// other player.
bool playerAllowedInSlot(uint32_t playerId, int slot);

// Why a slot cannot be emptied.
enum class EraseRefusal {
  none,
  firstSlot,  // slot 0 always holds a player
  emptySlot,  // nothing to take out
  inGame,     // the player plays in a game of the round (7009)
};
EraseRefusal eraseRefusal(const RoundRecord& round, const GameSet& games, int slot);

// A line of a player list: its text and the player's id (kNewPlayerChoice for "<New Player>").
constexpr int64_t kNewPlayerChoice = -1;
struct PlayerChoice {
  int64_t id;
  std::u16string text;
};
// Choosing a player for slot: "<New Player>", the owner (slot 0 only), then every other player by
// list name.
std::vector<PlayerChoice> choosePlayerList(int slot);
// The golfer list: the owner, then every other player by list name.
std::vector<PlayerChoice> golferList();
// The position of id in a list, -1 when it is not there.
int choicePosition(const std::vector<PlayerChoice>& list, int64_t id);

// A handicap as the editor shows it: the integer part, and for an index the tenth digit apart.
struct HandicapTexts {
  std::u16string integer;
  std::u16string tenth;
};
HandicapTexts handicapTexts(int type, int value, char16_t decimalSeparator = u'.');

// A round handicap typed by hand (the adjust screen): a leading "+" or "-" is a plus handicap.
struct RoundHandicapEntry {
  enum Kind { empty, outOfRange, value } kind;
  int number;  // the value read (negative for a plus handicap), also when out of range
};
RoundHandicapEntry readRoundHandicap(std::u16string_view text);

// The editor's name rules. The name field takes the card name when it is empty or still reads
// "Owner" (any case); an empty card name takes the name's first word, up to six characters.
bool nameTakesCardName(std::u16string_view name);
std::u16string cardNameFromName(std::u16string_view name);

// The clubs screen's title: "<name>'s Clubs", the card name or "Player" standing in.
std::u16string clubsTitle(const PlayerRecord& player);

}  // namespace cb
