#include "records/game_record.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/locale.h"
#include "records/round_record.h"
#include "store/store.h"

namespace cb {
namespace {

bool validSlot(int slot) { return slot >= 0 && slot < 5; }
bool validHole(int hole) { return hole >= 0 && hole < 18; }

// Writes the set under id as a new record in place of any record with that id, in one
// transaction. fresh: take a new id instead.
WriteResult replaceStoredSet(const GameSet& set, uint32_t* id, bool fresh) {
  std::vector<uint8_t> bytes = gameSetBytes(set);
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return result;
  // It may already be gone; a delete the store could not make is a failed replacement.
  if (!fresh && cbWrite(CbDeleteRecord(kGameDb, *id)) == WriteResult::failed) {
    result = WriteResult::failed;
  } else {
    result = cbWrite(
        CbNewRecord(kGameDb, bytes.data(), static_cast<uint32_t>(bytes.size()), id, fresh ? 1 : 0));
  }
  if (!isSaved(result)) {
    CbAbortBatch();
    return result;
  }
  return cbWrite(CbCommitBatch());
}

}  // namespace

bool gameEntryUsable(const GameEntry& entry) {
  return entry.type <= kMaxGameType && validHole(entry.firstHole) && validHole(entry.lastHole);
}

bool isNassauType(int type) { return type >= kFirstNassauType && type <= kLastNassauType; }

bool isWolfType(int type) { return type == kWolf3someType || type == kWolfType; }

bool playsGame(const GameEntry& entry, int slot) {
  return validSlot(slot) && entry.players[slot] != 0;
}

bool isMainGame(const RoundRecord& round, const GameEntry& entry) {
  return entry.firstHole == firstHole(round);
}

std::optional<int> wolfSlot(const GameEntry& entry, int hole) {
  if (!validHole(hole)) return std::nullopt;
  uint16_t word = entry.holeData[hole];
  int wolf = word & 0xFF;
  if (word == 0 || wolf > 4) return std::nullopt;
  return wolf;
}

std::optional<int> wolfPartner(const GameEntry& entry, int hole) {
  if (!wolfSlot(entry, hole)) return std::nullopt;
  int partner = entry.holeData[hole] >> 8;
  if (partner <= 4 || partner == kLoneWolf ||
      (partner == kWolfBogeyPartner && entry.type == kWolf3someType)) {
    return partner;
  }
  return std::nullopt;
}

void setWolf(GameEntry& entry, int hole, int wolf, int partner) {
  if (!validHole(hole)) return;
  entry.holeData[hole] = static_cast<uint16_t>((partner & 0xFF) << 8 | (wolf & 0xFF));
}

int customPoints(const GameEntry& entry, int hole, int slot) {
  if (!validHole(hole) || !validSlot(slot)) return 0;
  return (entry.holeData[hole] >> (3 * slot)) & 7;
}

void setCustomPoints(GameEntry& entry, int hole, int slot, int points) {
  if (!validHole(hole) || !validSlot(slot)) return;
  unsigned word = entry.holeData[hole];
  word &= ~(7u << (3 * slot));
  word |= (static_cast<unsigned>(points) & 7u) << (3 * slot);
  entry.holeData[hole] = static_cast<uint16_t>(word);
}

uint16_t extraWord(const GameEntry& entry) { return readLe16(entry.extra); }

void setExtraWord(GameEntry& entry, uint16_t value) { writeLe16(entry.extra, value); }

bool hasSeparateStakes(const GameEntry& entry) {
  return isNassauType(entry.type) && (extraWord(entry) & 1) != 0;
}

Stake frontStake(const GameEntry& entry) { return {entry.holeData[0], entry.holeData[1]}; }

Stake backStake(const GameEntry& entry) { return {entry.holeData[2], entry.holeData[3]}; }

void setSeparateStakes(GameEntry& entry, bool on, Stake front, Stake back) {
  setExtraWord(entry, static_cast<uint16_t>(on ? (extraWord(entry) | 1) : (extraWord(entry) & ~1)));
  entry.holeData[0] = static_cast<uint16_t>(front.whole);
  entry.holeData[1] = static_cast<uint16_t>(front.cents);
  entry.holeData[2] = static_cast<uint16_t>(back.whole);
  entry.holeData[3] = static_cast<uint16_t>(back.cents);
}

std::u16string customName(const GameEntry& entry) {
  return toWide(reinterpret_cast<const char*>(entry.extra), sizeof entry.extra);
}

void setCustomName(GameEntry& entry, std::u16string_view name) {
  toNarrow(name, reinterpret_cast<char*>(entry.extra), sizeof entry.extra);
}

std::u16string formatGameHandicap(int value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::u16string out = value < 0 ? u"+" : u"";
  for (char c : digits) out += static_cast<char16_t>(c);
  return out;
}

int8_t parseGameHandicap(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = true;
    ++i;
  }
  int value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min(value * 10 + (text[i] - u'0'), 1000000);
  }
  return static_cast<int8_t>(negative ? -value : value);
}

std::vector<uint8_t> gameSetBytes(const GameSet& set) {
  GameSetHead head{set.id, static_cast<uint16_t>(set.entries.size())};
  std::vector<uint8_t> bytes(sizeof head + sizeof(GameEntry) * set.entries.size());
  std::memcpy(bytes.data(), &head, sizeof head);
  if (!set.entries.empty()) {
    std::memcpy(bytes.data() + sizeof head, set.entries.data(),
                sizeof(GameEntry) * set.entries.size());
  }
  return bytes;
}

std::optional<GameSet> parseGameSet(const uint8_t* data, size_t size) {
  if (data == nullptr || size < sizeof(GameSetHead)) return std::nullopt;
  GameSetHead head;
  std::memcpy(&head, data, sizeof head);
  size_t held = (size - sizeof head) / sizeof(GameEntry);
  size_t capacity = std::min<size_t>(head.capacity, held);
  GameSet set;
  set.id = head.id;
  set.entries.resize(capacity);
  if (capacity != 0) {
    std::memcpy(set.entries.data(), data + sizeof head, capacity * sizeof(GameEntry));
  }
  return set;
}

int gamesInUse(const RoundRecord& round, const GameSet& set) {
  if (set.id == 0) return 0;
  return std::min<int>(round.gameCount, static_cast<int>(set.entries.size()));
}

GameEntry* gameEntry(const RoundRecord& round, GameSet& set, int i) {
  if (i < 0 || i >= gamesInUse(round, set)) return nullptr;
  return &set.entries[static_cast<size_t>(i)];
}

int loadGameSet(RoundRecord& round, GameSet& set) {
  // A round read again while its set was unreadable carries count 0 and the held count; a count
  // held for another round goes with the old set.
  const uint8_t heldCount = set.held.of(round.id);
  set = GameSet{};
  const uint8_t count = round.gameCount != 0 ? round.gameCount : heldCount;
  if (count == 0) return 1;
  std::optional<GameSet> loaded;
  if (round.gameSetId != 0) {
    if (auto bytes = CbReadRecordCopy(kGameDb, round.gameSetId)) {
      loaded = parseGameSet(bytes->data(), bytes->size());
    }
  }
  if (!loaded || loaded->entries.empty()) {
    // Open without games, but keep what the stored round says: the set may be readable again
    // later (restored from the desktop), and saving a count of 0 would lose every game for good.
    set.held.hold(round.id, count);
    round.gameCount = 0;
    return 0;
  }
  loaded->id = round.gameSetId;
  round.gameCount = static_cast<uint8_t>(std::min<size_t>(count, loaded->entries.size()));
  set = std::move(*loaded);
  return 1;
}

namespace {

// A round whose game set could not be read when it was opened holds its stored count. Before a
// game is added, look again: a set readable now is taken up with its games; a stored record with
// no entry in it, or none at all, has nothing to lose. Only a record that is there but cannot be
// read stops the change, since starting over would orphan it.
bool takeUpHeldSet(RoundRecord& round, GameSet& set) {
  HeldGameCount& held = set.held;
  const uint8_t heldCount = held.of(round.id);
  if (set.id != 0 || heldCount == 0) return true;
  if (round.gameSetId == 0) {
    held.clear();
    return true;
  }
  auto bytes = CbReadRecordCopy(kGameDb, round.gameSetId);
  if (!bytes) {
    if (CbFindRecord(kGameDb, round.gameSetId)) return false;
    held.clear();
    return true;
  }
  std::optional<GameSet> loaded = parseGameSet(bytes->data(), bytes->size());
  held.clear();
  if (!loaded || loaded->entries.empty()) return true;
  loaded->id = round.gameSetId;
  round.gameCount = static_cast<uint8_t>(std::min<size_t>(heldCount, loaded->entries.size()));
  set = std::move(*loaded);
  return true;
}

// Saves the round and the set together; on failure neither changes, in the store or in memory.
WriteResult saveBoth(RoundRecord& round, GameSet& set, const RoundRecord& newRound,
                     GameSet&& newSet) {
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return result;
  result = saveRound(newRound, newSet.held);
  if (isSaved(result)) result = saveGameSet(newSet);
  if (!isSaved(result)) {
    CbAbortBatch();
    return result;
  }
  result = cbWrite(CbCommitBatch());
  if (!isSaved(result)) return result;
  round = newRound;
  set = std::move(newSet);
  return result;
}

}  // namespace

WriteResult ensureCapacity(RoundRecord& round, GameSet& set, int n) {
  if (n < 0 || n > kMaxGames) return WriteResult::refused;
  if (!takeUpHeldSet(round, set)) return WriteResult::refused;
  if (set.id != 0 && set.entries.size() >= static_cast<size_t>(n)) return WriteResult::saved;
  GameSet grown = set;
  grown.entries.resize(static_cast<size_t>(n));
  bool fresh = set.id == 0;
  uint32_t id = fresh ? 0 : set.id;
  const WriteResult result = replaceStoredSet(grown, &id, fresh);
  if (!isSaved(result)) return result;
  grown.id = id;
  set = std::move(grown);
  round.gameSetId = id;
  return result;
}

WriteResult saveGameSet(const GameSet& set) {
  if (set.id == 0) return WriteResult::refused;
  std::vector<uint8_t> bytes = gameSetBytes(set);
  return cbWrite(
      CbUpdateRecord(kGameDb, bytes.data(), static_cast<uint32_t>(bytes.size()), set.id));
}

GameEntry* addEntry(RoundRecord& round, GameSet& set) {
  if (!takeUpHeldSet(round, set)) return nullptr;
  // A set in memory that is not the round's would be grown, stored as new and put in place of
  // the round's own games.
  if (round.gameCount != 0 && set.id != round.gameSetId) return nullptr;
  int count = gamesInUse(round, set);
  if (count >= kMaxGames || !isSaved(ensureCapacity(round, set, count + 1))) return nullptr;
  GameEntry& entry = set.entries[static_cast<size_t>(count)];
  entry = GameEntry{};
  entry.firstHole = static_cast<uint8_t>(firstHole(round));
  entry.lastHole = static_cast<uint8_t>(lastHole(round));
  return &entry;
}

bool isPressEntry(const RoundRecord& round, const GameEntry& entry) {
  return (entry.options & kPresses) != 0 && !isMainGame(round, entry);
}

EntryRange entriesDeletedWith(const RoundRecord& round, const GameSet& set, int i) {
  const int count = gamesInUse(round, set);
  if (i < 0 || i >= count) return {};
  const auto at = [&set](int k) -> const GameEntry& { return set.entries[static_cast<size_t>(k)]; };
  const GameEntry& game = at(i);
  // A press is a copy of the game it was made off (whose players may have changed since).
  const auto pressOf = [&](const GameEntry& press) {
    return isPressEntry(round, press) && press.type == game.type;
  };
  if (!isPressEntry(round, game)) {
    int end = i + 1;
    while (end < count && pressOf(at(end))) ++end;
    return {i, end - i};
  }
  // Presses of a press go in before it, each further one before the last, all in its nine.
  const int from = holePosition(round, game.firstHole);
  int first = i;
  while (first > 0) {
    const GameEntry& before = at(first - 1);
    if (!pressOf(before) || before.lastHole != game.lastHole ||
        holePosition(round, before.firstHole) <= from) {
      break;
    }
    --first;
  }
  return {first, i - first + 1};
}

WriteResult deleteEntry(RoundRecord& round, GameSet& set, int i) {
  const int count = gamesInUse(round, set);
  const EntryRange gone = entriesDeletedWith(round, set, i);
  if (gone.count == 0) return WriteResult::refused;
  GameSet newSet = set;
  auto first = newSet.entries.begin() + gone.first;
  auto end = newSet.entries.begin() + count;
  std::move(first + gone.count, end, first);
  std::fill(end - gone.count, end, GameEntry{});
  RoundRecord newRound = round;
  newRound.gameCount = static_cast<uint8_t>(count - gone.count);
  return saveBoth(round, set, newRound, std::move(newSet));
}

int insertPressEntry(RoundRecord& round, GameSet& set, int i, int hole, int whole, int cents) {
  int count = gamesInUse(round, set);
  if (i < 0 || i >= count || !validHole(hole) || count >= kMaxGames) return -1;
  if (!isSaved(ensureCapacity(round, set, count + 1))) return -1;
  GameSet newSet = set;
  auto& entries = newSet.entries;
  entries[static_cast<size_t>(i)].options |= kPressed;
  // Entries i .. count-1 move up one place, so i and i + 1 are equal.
  std::move_backward(entries.begin() + i, entries.begin() + count, entries.begin() + count + 1);
  // A press of a main game follows it; a press of a press goes before the press it came from.
  int at = entries[static_cast<size_t>(i)].firstHole == firstHole(round) ? i + 1 : i;
  GameEntry& press = entries[static_cast<size_t>(at)];
  press.options = static_cast<uint16_t>(press.options & ~kPressed);
  press.firstHole = static_cast<uint8_t>(hole);
  int position = holePosition(round, hole) + 1;
  press.lastHole = static_cast<uint8_t>(position > 9 ? lastHole(round) : ninthHole(round));
  if (isNassauType(press.type)) setExtraWord(press, static_cast<uint16_t>(extraWord(press) & ~1));
  press.wager = static_cast<uint16_t>(whole);
  press.wagerCents = static_cast<uint8_t>(cents);
  RoundRecord newRound = round;
  newRound.gameCount = static_cast<uint8_t>(count + 1);
  return isSaved(saveBoth(round, set, newRound, std::move(newSet))) ? at : -1;
}

bool isPlayerInAnyGame(const RoundRecord& round, const GameSet& set, int slot) {
  if (!validSlot(slot)) return false;
  int count = gamesInUse(round, set);
  for (int i = 0; i < count; ++i) {
    if (set.entries[static_cast<size_t>(i)].players[slot] != 0) return true;
  }
  return false;
}

WriteResult adjustGameHandicaps(const RoundRecord& round, GameSet& set, int slot, int oldHandicap,
                                int newHandicap) {
  if (!validSlot(slot)) return WriteResult::refused;
  int count = gamesInUse(round, set);
  for (int i = 0; i < count; ++i) {
    GameEntry& e = set.entries[static_cast<size_t>(i)];
    if (e.players[slot] == 0 || (e.options & kUseHandicaps) == 0) continue;
    if ((e.options & kHandicapDifference) != 0) {
      int8_t g = static_cast<int8_t>(e.handicaps[slot] + newHandicap - oldHandicap);
      e.handicaps[slot] = g;
      if (g < 0) {
        // Lift every player of the game so that the lowest game handicap is 0 again.
        for (int s = 0; s < 5; ++s) {
          if (e.players[s] != 0) e.handicaps[s] = static_cast<int8_t>(e.handicaps[s] - g);
        }
      }
    } else if ((e.options & kHandicapValues) != 0) {
      e.handicaps[slot] = static_cast<int8_t>(e.handicaps[slot] + newHandicap - oldHandicap);
    } else {
      e.handicaps[slot] = static_cast<int8_t>(newHandicap);
    }
  }
  return saveGameSet(set);
}

}  // namespace cb
