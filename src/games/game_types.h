// The kinds of side game. Each kind is one row of a constant table: how many players it needs,
// which options its setup offers, and the four rules that score it. Everything else looks a
// game's behaviour up here, so a change to a game kind is a change to one row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "games/game_rules.h"

namespace cb {

struct GameEntry;
struct RoundRecord;

constexpr int gameTypeCount = 37;

// typeFlags bits.
enum GameTypeFlag : uint16_t {
  kPointsGame = 0x0001,  // collects points; without it the game is a match
  kLowWins = 0x0002,     // the lowest running total leads
  kTeamGame = 0x0004,    // two teams of two
  kAllowsHandicaps = 0x0010,
  kAllowsPresses = 0x0020,
  kAllowsCarryovers = 0x0040,
  kFinalHoleTieBreak = 0x0080,  // "Won last hole" can settle a tied final hole
  kNeedsHoleEntry = 0x0100,     // per-hole input in the game points dialog
  kPlayersChangeable = 0x0200,
  kAllowsParToWin = 0x0400,
};

struct GameTypeInfo {
  uint8_t requiredPlayers;  // 0 = any number from 2 up
  uint16_t typeFlags;       // GameTypeFlag
  HoleRule holeRule;
  StandingRule standingRule;
  MoneyRule moneyRule;
  HoleCheck holeCheck;  // null when the type has none
};

extern const GameTypeInfo gameTypes[gameTypeCount];

// The row of a type; null for a number outside 0..36.
const GameTypeInfo* gameTypeInfo(int type);
bool gameTypeHas(int type, uint16_t flag);

// Texts used by the games (numbers of the program's string table).
constexpr int kMsgFirstGameName = 7201;    // + type
constexpr int kMsgTeam = 7161;             // "team"
constexpr int kMsgPressName = 7059;        // "  Press: %d-%d"
constexpr int kMsgLongestDrive = 7116;     // only one longest drive, continue?
constexpr int kMsgBingoBangoBongo = 7006;  // points not scored correctly, continue?

// The name of a type ("Skins"); empty for a number outside 0..36.
std::u16string gameTypeName(int type);
// The name offered in the setup type list: team games get " - team".
std::u16string gameListName(int type);
// The name of one game in lists and messages: a Custom game's own name, a press as
// "  Press: 5-9", else the type's name.
std::u16string gameDisplayName(const RoundRecord& round, const GameEntry& entry);
// The types a round with this many players can play, in table order.
std::vector<int> offeredGameTypes(int playerCount);
// Who plays, by the first letter of each slot's card name (the slot number when the player
// record cannot be read or has no card name). Read once for a list of games: a line per game
// would read every player again for each.
struct PlayerInitials {
  std::u16string slot[5];
};
PlayerInitials playerInitials(const RoundRecord& round);
// "A B v C D": the initials of the game's players, team 1 before team 2 in team games.
std::u16string gamePlayersText(const GameEntry& entry, const PlayerInitials& initials);
// The same, reading the player records.
std::u16string gamePlayersText(const RoundRecord& round, const GameEntry& entry);

}  // namespace cb
