// What the hole view does after each keystroke: every standing of every game and the total
// winnings of each player, recomputed from the round. Five players, 18 scored holes, 20 games of
// mixed types with presses among them; measured beside one read of the round record from the
// store in the same run.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "games/game_money.h"
#include "games/game_scoring.h"
#include "games/game_standing.h"
#include "platform/database.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "store/store.h"

namespace {

using namespace cb;
using Clock = std::chrono::steady_clock;

// The best of several runs of `count` calls, in microseconds per call.
template <typename F>
double microsPerCall(int count, F&& call) {
  double best = 1e300;
  for (int run = 0; run < 7; ++run) {
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) call();
    best = std::min(
        best, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count);
  }
  return best;
}

GameEntry game(const RoundRecord& round, int type, std::vector<int> players, uint16_t options = 0) {
  GameEntry entry{};
  entry.type = static_cast<uint16_t>(type);
  for (size_t s = 0; s < players.size(); ++s) entry.players[s] = static_cast<uint8_t>(players[s]);
  entry.options = options;
  entry.wager = 2;
  entry.wagerCents = 50;
  entry.firstHole = round.startHole;
  entry.lastHole = static_cast<uint8_t>((round.startHole + 17) % 18);
  if ((options & kUseHandicaps) != 0) {
    for (size_t s = 0; s < players.size(); ++s) entry.handicaps[s] = static_cast<int8_t>(s * 3);
  }
  return entry;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/cbbench.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) return 1;
  std::string folder = made;
  setDataFolder(folder);
  int created = 0;
  if (CbOpenGolfDatabases(&created) != 1) return 1;

  CourseRecord course{};
  std::snprintf(course.name, sizeof course.name, "Bench Links");
  for (int h = 0; h < 18; ++h) {
    course.par[0][h] = static_cast<uint8_t>(h % 6 == 2 ? 3 : h % 6 == 5 ? 5 : 4);
    course.holeHandicap[0][h] = static_cast<uint8_t>((h * 7) % 18 + 1);
  }
  addCourse(course);

  RoundRecord round = newRoundRecord(course.id, 0, 0, 0);
  for (int s = 0; s < 5; ++s) {
    round.slots[s].playerId = static_cast<uint32_t>(1 + s);
    round.slots[s].courseHandicap = static_cast<int8_t>(s * 4);
    for (int h = 0; h < 18; ++h) {
      round.slots[s].gross[h] = static_cast<uint8_t>(course.par[0][h] + (h * 5 + s * 3) % 4 - 1);
      round.slots[s].putts[h] = static_cast<uint8_t>(1 + (h + s) % 3);
      round.slots[s].holeMarks[h] = static_cast<uint16_t>((h + s) % 5 == 0 ? 0x9E : 0);
    }
  }
  addRound(round, 0);

  // 17 games and three presses: 20 entries.
  std::vector<GameEntry> games = {
      game(round, 0, {1, 1, 1, 1, 1}, kCarryovers),
      game(round, 26, {1, 1, 1, 1, 1}, kCarryovers),
      game(round, 30, {1, 1, 1, 1, 1}),
      game(round, 3, {1, 1, 1, 1, 1}, kUseHandicaps),
      game(round, 4, {1, 1, 1, 1, 1}, kUseHandicaps),
      game(round, 5, {1, 1}, kPresses | kUseHandicaps),
      game(round, 7, {1, 1, 2, 2}, kPresses),
      game(round, 11, {1, 1, 1, 1, 1}, kCarryovers),
      game(round, 13, {1, 1, 1, 1, 1}),
      game(round, 14, {1, 1, 1, 1, 1}, kUseHandicaps),
      game(round, 15, {1, 1, 1, 1, 1}, kUseHandicaps),
      game(round, 25, {1, 1, 2, 2}),
      game(round, 23, {1, 1, 1, 1}, kCarryovers),
      game(round, 27, {1, 2, 1, 2}),
      game(round, 28, {1, 1, 1, 1, 1}),
      game(round, 32, {1, 1, 1, 1}),
      game(round, 2, {2, 1, 1, 2}, kCarryovers),
  };
  startWolfRotation(round, games[12], 1);
  GameSet set;
  for (const GameEntry& g : games) {
    GameEntry* entry = addEntry(round, set);
    if (entry == nullptr) return 1;
    *entry = g;
    ++round.gameCount;
  }
  saveRound(round);
  saveGameSet(set);
  makePress(round, set, 5, 3, 2, 50);   // Nassau, front nine
  makePress(round, set, 5, 12, 2, 50);  // Nassau, back nine (after the first press)
  makePress(round, set, 8, 4, 1, 0);    // team Nassau
  int count = gamesInUse(round, set);

  int64_t sink = 0;
  // What the hole view asks for: each game's standings of all players, and their winnings.
  auto recompute = [&] {
    Standing standings[5];
    for (int i = 0; i < count; ++i) {
      gameStandings(round, course, set.entries[static_cast<size_t>(i)], 17, standings);
      for (const Standing& st : standings) sink += st.units;
    }
    int64_t winnings[5];
    allWinnings(round, course, set, -1, winnings);
    for (int64_t w : winnings) sink += w;
  };
  // The same one slot at a time, as a screen that asks per player would.
  auto recomputeBySlot = [&] {
    for (int i = 0; i < count; ++i) {
      for (int s = 0; s < 5; ++s) {
        sink += standing(round, course, set.entries[static_cast<size_t>(i)], s, 17).units;
      }
    }
    for (int s = 0; s < 5; ++s) sink += totalWinnings(round, course, set, s, -1);
  };
  RoundRecord copy{};
  auto read = [&] { sink += loadRound(round.id, copy); };

  double recomputeMicros = microsPerCall(500, recompute);
  double bySlotMicros = microsPerCall(100, recomputeBySlot);
  double readMicros = microsPerCall(2000, read);
  std::printf("games in the round:                 %d\n", count);
  std::printf("one round read from the store:      %10.2f us\n", readMicros);
  std::printf("recompute standings and winnings:   %10.2f us  = %6.2f reads (target: at most 3)\n",
              recomputeMicros, recomputeMicros / readMicros);
  std::printf("the same asked slot by slot:        %10.2f us  = %6.2f reads\n", bySlotMicros,
              bySlotMicros / readMicros);
  std::printf("(checksum %lld)\n", static_cast<long long>(sink));

  CbCloseGolfDatabases();
  closeStoreConnection();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
