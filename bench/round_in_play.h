// A store as a golfer's is in the middle of a round, for the benchmarks that start the program:
// the demo's courses, golfers and season, and its round of five in play carrying 20 side games
// (skins, strokes, Nassaus with presses, wolves, Stableford, custom games), left open so that the
// program starts straight into its hole view, as it does for a golfer who closed it mid-round.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "demo/demo_store.h"
#include "games/game_scoring.h"
#include "platform/database.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "session/round_session.h"
#include "store/settings.h"
#include "store/store.h"

namespace bench {

inline cb::GameEntry benchGame(int type, uint16_t options, std::initializer_list<int> players) {
  cb::GameEntry entry{};
  entry.type = uint16_t(type);
  int s = 0;
  for (int p : players) entry.players[s++] = uint8_t(p);
  entry.options = options;
  entry.wager = 2;
  entry.lastHole = 17;
  if (options & cb::kUseHandicaps)
    for (int i = 0; i < 5; ++i) entry.handicaps[i] = int8_t(i * 3);
  return entry;
}

// Side games, up to twenty in the round, of every kind the hole view shows (skins, strokes, a
// Nassau with its presses, wolves, greenies, Stableford, custom games) added to the round's set in
// memory; false when the set cannot grow.
inline bool addTwentyGames(cb::RoundRecord& round, cb::GameSet& set) {
  using namespace cb;
  const GameEntry kinds[] = {
      benchGame(0, kUseHandicaps | kCarryovers, {1, 1, 1, 1, 1}),
      benchGame(3, kUseHandicaps, {1, 1, 1, 1, 1}),
      benchGame(4, 0, {1, 1, 1, 1, 0}),
      benchGame(5, kPresses | kAutoPress, {1, 1, 0, 0, 0}),
      benchGame(5, kPresses, {0, 0, 1, 1, 0}),
      benchGame(11, 0, {1, 1, 1, 1, 1}),
      benchGame(14, kUseHandicaps, {1, 1, 1, 1, 1}),
      benchGame(kWolfType, 0, {1, 1, 1, 1, 0}),
      benchGame(kCustomType, 0, {1, 1, 1, 0, 1}),
      benchGame(0, 0, {0, 1, 1, 1, 1}),
  };
  for (int i = 0; round.gameCount < 20; ++i) {
    GameEntry* entry = addEntry(round, set);
    if (!entry) return false;
    *entry = kinds[i % 10];
    if (isWolfType(entry->type)) startWolfRotation(round, *entry, 0);
    ++round.gameCount;
  }
  return true;
}

// The demo's round of five in play, or 0.
inline uint32_t roundOfFiveInPlay() {
  for (uint32_t id : cb::CbRecordIds(cb::kRoundDb)) {
    cb::RoundRecord r{};
    if (cb::loadRound(id, r) == 1 && r.startTime != 0 && r.finishTime == 0 &&
        cb::playerCount(r) == 5)
      return id;
  }
  return 0;
}

// Fills the data folder (a new, empty one) and closes the store again. False when anything
// was not stored.
inline bool prepareRoundInPlayFolder(const std::string& data) {
  using namespace cb;
  setDataFolder(data);
  bool ok = CbOpenGolfDatabases(nullptr) == 1 && writeRoundOptions(0) == 1;
  RoundSession demo;
  ok = ok && isSaved(fillDemoStore(demo));
  const uint32_t id = ok ? roundOfFiveInPlay() : 0;
  RoundRecord round{};
  GameSet set;
  ok = ok && id != 0 && loadRound(id, round) == 1 && loadGameSet(round, set) == 1;
  ok = ok && addTwentyGames(round, set);
  ok = ok && isSaved(saveGameSet(set)) && isSaved(saveRound(round, set.held)) &&
       writeDwordSetting(kStartupRoundValue, id) == 1;
  CbCloseGolfDatabases();
  return closeStoreConnection() && ok;
}

}  // namespace bench
