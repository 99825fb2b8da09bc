// What working out a golfer's handicap index costs: one pass over every stored round (the
// golfer's own scored, adjusted and their index series worked out), beside one streaming read of
// the same rounds straight from SQLite in the same run (one statement, every body copied out),
// with a golfer of 1,000 rounds in a store of 10,000.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/database.h"
#include "players/handicap_index.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "round_scan.h"
#include "store/store.h"

namespace {

using namespace cb;
using bench::Clock;
using bench::millisSince;
using bench::roundDbHandle;
using bench::streamingScan;

// Ten golfers in slot 0 in turn (the first of them is measured), finished rounds a day apart
// on three rated courses, every hole scored.
void addRounds(int count, uint32_t firstDay, const uint32_t courses[3],
               const uint32_t golfers[10]) {
  CbBeginBatch();
  for (int i = 0; i < count; ++i) {
    RoundRecord round = newRoundRecord(courses[i % 3], 0, 0, 0);
    round.startTime = firstDay + static_cast<uint32_t>(i) * 86400 / 10;
    round.finishTime = round.startTime + 4 * 3600;
    round.slots[0].playerId = golfers[i % 10];
    round.slots[0].courseHandicap = 14;
    round.slots[1].playerId = golfers[1 + (i + 1) % 9];  // never the golfer measured
    for (int s = 0; s < 2; ++s)
      for (int h = 0; h < kHoleCount; ++h)
        round.slots[s].gross[h] = static_cast<uint8_t>(3 + (i * 7 + h * 3 + s) % 5);
    uint32_t id = 0;
    CbNewRecord(kRoundDb, &round, sizeof round, &id, 1);
  }
  CbCommitBatch();
}

}  // namespace

int main() {
  const bench::ScratchStore store;
  if (!store.open()) return 1;

  uint32_t courses[3] = {};
  for (uint32_t& id : courses) {
    CourseRecord course = blankCourse();
    for (int h = 0; h < kHoleCount; ++h) {
      course.par[0][h] = static_cast<uint8_t>(3 + h % 3);
      course.holeHandicap[0][h] = static_cast<uint8_t>(h + 1);
    }
    course.rating[0][0] = 712;
    course.slope[0][0] = 128;
    course.teeTotalPar[0] = sumOfPars(course, 0);
    id = isSaved(addCourse(course)) ? course.id : 0;
  }
  uint32_t golfers[10] = {};
  for (uint32_t& id : golfers) {
    PlayerRecord p{};
    std::strcpy(p.cardName, "Golfer");
    p.handicapType = whsFromRounds;
    CbNewRecord(kPlayerDb, &p, sizeof p, &id, 1);
  }
  const uint32_t firstDay = 3'900'000'000u;
  addRounds(10000, firstDay, courses, golfers);
  PlayerRecord golfer{};
  loadPlayer(golfers[0], golfer);
  const int64_t handle = roundDbHandle();

  RoundRecord buffer{};
  int64_t sink = 0;
  size_t counted = 0;
  // The best of several passes, the two taken in turn within each, so that a pause of the
  // machine weighs on neither.
  double stream = 1e300, index = 1e300;
  for (int pass = 0; pass < 9; ++pass) {
    auto start = Clock::now();
    sink += streamingScan(handle, buffer);
    stream = std::min(stream, millisSince(start));

    start = Clock::now();
    const HandicapRecord r = handicapRecord(golfer);
    index = std::min(index, millisSince(start));
    counted = r.rounds.size();
    sink += r.index.value_or(0);
  }
  std::printf("%-34s %8s %10s %10s %9s\n", "operation (ms)", "rounds", "store", "stream", "ratio");
  std::printf("(%zu of the rounds are the golfer's; checksum %lld)\n", counted,
              static_cast<long long>(sink));
  std::printf("%-34s %8d %10.2f %10.2f %8.2fx\n", "handicap index of one golfer", 10000, index,
              stream, index / stream);
  std::printf("\nTarget: within 1.5x of the streaming read.\n");

  return 0;
}
