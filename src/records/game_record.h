// The game set of a round: a 6-byte head and one 64-byte entry per game (presses are entries
// too), stored as one record in database 3. The number of games in use is the round's gameCount;
// entries beyond it are left-overs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ask.h"
#include "records/round_record.h"

namespace cb {

constexpr int kMaxGames = 255;
constexpr int kMaxGameType = 36;
// Type numbers this file gives meaning to (the game type table holds them all).
constexpr int kFirstNassauType = 5;
constexpr int kLastNassauType = 10;
constexpr int kWolf3someType = 22;
constexpr int kWolfType = 23;
constexpr int kCustomType = 24;
constexpr int kVegasType = 25;

// players bits, per slot.
enum GamePlayerBit : uint8_t {
  kSide1 = 0x01,
  kSide2 = 0x02,
  kWonLastHole = 0x10,
};

// options bits.
enum GameOption : uint16_t {
  kUseHandicaps = 0x0001,
  kPresses = 0x0002,
  kPressed = 0x0004,
  kCarryovers = 0x0008,
  kHandicapDifference = 0x0010,
  kHandicapValues = 0x0020,
  kPressOneDown = 0x0040,
  kAutoPress = 0x0080,
  kParToWin = 0x0100,  // Custom: "Total points wins"
  kTotalPointsDifferences = 0x0200,
};

// Wolf partner codes besides a slot 0..4.
constexpr int kWolfBogeyPartner = 14;
constexpr int kLoneWolf = 15;

#pragma pack(push, 1)

struct GameEntry {
  uint16_t type;       // 0..36
  uint8_t players[5];  // GamePlayerBit per slot, 0 = does not play
  int8_t handicaps[5];
  uint16_t options;    // GameOption
  uint16_t wager;      // whole units
  uint8_t wagerCents;  // 0..99
  uint8_t firstHole;   // 0..17
  uint8_t lastHole;    // 0..17
  uint8_t reserved;
  uint16_t holeData[18];  // by type
  uint8_t extra[8];       // by type
};
static_assert(sizeof(GameEntry) == 64);
static_assert(offsetof(GameEntry, type) == 0);
static_assert(offsetof(GameEntry, players) == 2);
static_assert(offsetof(GameEntry, handicaps) == 7);
static_assert(offsetof(GameEntry, options) == 12);
static_assert(offsetof(GameEntry, wager) == 14);
static_assert(offsetof(GameEntry, wagerCents) == 16);
static_assert(offsetof(GameEntry, firstHole) == 17);
static_assert(offsetof(GameEntry, lastHole) == 18);
static_assert(offsetof(GameEntry, reserved) == 19);
static_assert(offsetof(GameEntry, holeData) == 20);
static_assert(offsetof(GameEntry, extra) == 56);
static_assert(std::is_trivially_copyable_v<GameEntry>);

// The stored head of a game set; capacity entries follow it.
struct GameSetHead {
  uint32_t id;
  uint16_t capacity;
};
static_assert(sizeof(GameSetHead) == 6);
static_assert(offsetof(GameSetHead, id) == 0);
static_assert(offsetof(GameSetHead, capacity) == 4);

#pragma pack(pop)

// A game set in memory: the stored head's id and its entries (capacity = entries.size()).
// id 0 = the round has no game set in memory; then held may keep the stored count of a set that
// could not be read (loadGameSet), which saving the round with this set keeps.
struct GameSet {
  uint32_t id = 0;
  std::vector<GameEntry> entries;
  HeldGameCount held;
};

// --- Entry fields
// ---------------------------------------------------------------------------------

// Whether the fields that other code indexes with are in range: type 0..36, first and last hole
// 0..17. An entry that is not usable is skipped by scoring and lists, never indexed with.
bool gameEntryUsable(const GameEntry& entry);
bool isNassauType(int type);
bool isWolfType(int type);
bool playsGame(const GameEntry& entry, int slot);
// Whether the entry starts where the round starts (a main game rather than a press).
bool isMainGame(const RoundRecord& round, const GameEntry& entry);
// Wolf: the wolf and partner of a hole; nothing when not set or out of range (a wolf above slot 4,
// a partner that is neither a slot nor one of the two codes).
std::optional<int> wolfSlot(const GameEntry& entry, int hole);
std::optional<int> wolfPartner(const GameEntry& entry, int hole);
void setWolf(GameEntry& entry, int hole, int wolf, int partner);
// Custom: points 0..7 of a slot on a hole.
int customPoints(const GameEntry& entry, int hole, int slot);
void setCustomPoints(GameEntry& entry, int hole, int slot, int points);
// The u16 at byte 56 (Nassau separate stakes bit 0, Wolf "Lone wolf must win", Vegas birdie).
uint16_t extraWord(const GameEntry& entry);
void setExtraWord(GameEntry& entry, uint16_t value);
// Nassau with separate stakes: front and back stakes in holeData words 0..3.
bool hasSeparateStakes(const GameEntry& entry);
struct Stake {
  int whole;
  int cents;
};
Stake frontStake(const GameEntry& entry);
Stake backStake(const GameEntry& entry);
void setSeparateStakes(GameEntry& entry, bool on, Stake front, Stake back);
// Custom: the game's own name (Windows-1252, at most 7 characters).
std::u16string customName(const GameEntry& entry);
void setCustomName(GameEntry& entry, std::u16string_view name);
// Game handicaps in text: a plus handicap (negative) as "+3", others plain; reading, a leading
// "+" or "-" makes the value negative, cut to a signed byte.
std::u16string formatGameHandicap(int value);
int8_t parseGameHandicap(std::u16string_view text);

// --- The stored record
// ------------------------------------------------------------------------------

// The stored bytes (6 + 64 x capacity) and back. Parsing keeps the entries the bytes really hold
// (a capacity larger than the bytes is cut down); nothing when the head itself is missing.
std::vector<uint8_t> gameSetBytes(const GameSet& set);
std::optional<GameSet> parseGameSet(const uint8_t* data, size_t size);

// The games in use: the round's count, never more than the entries in memory.
int gamesInUse(const RoundRecord& round, const GameSet& set);
// Entry i in use, or null.
GameEntry* gameEntry(const RoundRecord& round, GameSet& set, int i);

// Reads the round's game set when its count is not 0. When it cannot be read (missing, or not
// even one entry in it) the round opens without games: set is emptied, round.gameCount becomes 0
// in memory, and the stored count and id are held so that saving the round keeps them (see
// set.held); returns 0. A count beyond the entries stored is cut to them. Returns 1 otherwise.
// A count the set held for another round is let go.
int loadGameSet(RoundRecord& round, GameSet& set);
// Makes room for n entries, replacing the stored record in one transaction (new id into the round
// when there was no set). For a round opened without its games, looks for the set again first and
// takes it up when it can be read now. Nothing changes when n is above 255 or the round's held
// set is in the store but cannot be read (starting anew would orphan it).
WriteResult ensureCapacity(RoundRecord& round, GameSet& set, int n);
WriteResult saveGameSet(const GameSet& set);
// Room for one more game, its entry zero-filled with the round's holes. The caller fills it, then
// increments round.gameCount and saves. Null when no game can be added.
GameEntry* addEntry(RoundRecord& round, GameSet& set);
// Whether the entry is a press: a game with presses that starts after the round's first hole.
bool isPressEntry(const RoundRecord& round, const GameEntry& entry);
// The entries that go when entry i is deleted: a game takes the presses made off it (they follow
// it, up to the next game), a press the presses made off it (they stand right before it, in its
// nine, starting later). count 0 when i is not in use.
struct EntryRange {
  int first = 0;
  int count = 0;
};
EntryRange entriesDeletedWith(const RoundRecord& round, const GameSet& set, int i);
// Removes entry i with the presses that depend on it (entriesDeletedWith), moving the later
// entries down, and saves the round and the game set together: no press is left to be taken for
// a press of the game before it.
WriteResult deleteEntry(RoundRecord& round, GameSet& set, int i);
// Inserts a press of game i starting at hole with the stake given; saves round and game set.
// Returns the position of the new press, or -1 when none was made.
int insertPressEntry(RoundRecord& round, GameSet& set, int i, int hole, int whole, int cents);
bool isPlayerInAnyGame(const RoundRecord& round, const GameSet& set, int slot);
// Carries a slot's changed course handicap into the game handicaps of the games it plays with
// handicaps, by handicap mode, and saves the game set.
WriteResult adjustGameHandicaps(const RoundRecord& round, GameSet& set, int slot, int oldHandicap,
                                int newHandicap);

}  // namespace cb
