// What the hole history screen costs when it opens: one pass over every stored round, beside one
// streaming read of the same rounds straight from SQLite in the same run (one statement, every
// body copied out). Then a whole enumeration with CbFirstRecord / CbNextRecord beside the same
// streaming read, with 10,000 and 50,000 rounds.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/database.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "round_scan.h"
#include "stats/hole_history.h"
#include "store/store.h"

namespace {

using namespace cb;
using bench::Clock;
using bench::millisSince;
using bench::roundDbHandle;
using bench::streamingScan;

// Rounds over three courses and four golfers in slot 0, a few days apart, scored on every hole
// with putts and drives: about a twelfth of them are the owner's on the first course.
void addRounds(int count, uint32_t firstDay, const uint32_t courses[3]) {
  CbBeginBatch();
  for (int i = 0; i < count; ++i) {
    RoundRecord round = newRoundRecord(courses[i % 3], 0, 0, 0);
    round.startTime = firstDay + static_cast<uint32_t>(i) * 3 * 86400;
    round.slots[0].playerId = 1 + static_cast<uint32_t>(i / 3 % 4);
    round.slots[1].playerId = 2;
    for (int s = 0; s < 2; ++s) {
      for (int h = 0; h < kHoleCount; ++h) {
        round.slots[s].gross[h] = static_cast<uint8_t>(3 + (i * 7 + h * 3 + s) % 5);
        round.slots[s].putts[h] = static_cast<uint8_t>(1 + (i + h) % 3);
        round.slots[s].drive[h].flags = static_cast<uint16_t>((i + h) % 2 ? 0x1001 : 0x0201);
      }
    }
    uint32_t id = 0;
    CbNewRecord(kRoundDb, &round, sizeof round, &id, 1);
  }
  CbCommitBatch();
}

void row(const char* what, int rounds, double ours, double plain) {
  std::printf("%-34s %8d %10.2f %10.2f %8.2fx\n", what, rounds, ours, plain, ours / plain);
}

}  // namespace

int main() {
  const bench::ScratchStore store;
  if (!store.open()) return 1;

  uint32_t courses[3] = {};
  for (uint32_t& id : courses) {
    CourseRecord course = blankCourse();
    for (int h = 0; h < kHoleCount; ++h) course.par[0][h] = static_cast<uint8_t>(3 + h % 3);
    id = isSaved(addCourse(course)) ? course.id : 0;
  }
  CourseRecord course{};
  loadCourse(courses[0], course);
  const uint32_t firstDay = 3'900'000'000u;
  const int64_t handle = roundDbHandle();

  std::printf("%-34s %8s %10s %10s %9s\n", "operation (ms)", "rounds", "store", "stream", "ratio");
  int stored = 0;
  for (int total : {10000, 50000}) {
    addRounds(total - stored, firstDay, courses);
    stored = total;
    RoundRecord buffer{};
    int64_t sink = 0;
    RoundRecord open = newRoundRecord(courses[0], 0, 0, 0);
    const HoleHistoryKey key = holeHistoryKey(open, course, 4);
    int taken = 0;
    // The best of several passes, the three taken in turn within each, so that a pause of the
    // machine weighs on none of them.
    double stream = 1e300, history = 1e300, enumeration = 1e300;
    for (int pass = 0; pass < 9; ++pass) {
      auto start = Clock::now();
      sink += streamingScan(handle, buffer);
      stream = std::min(stream, millisSince(start));

      start = Clock::now();
      HoleHistory h = holeHistory(key, firstDay);
      history = std::min(history, millisSince(start));
      taken = h.rounds;
      sink += h.best + h.worst;

      start = Clock::now();
      uint32_t id = 0;
      for (int more = CbFirstRecord(kRoundDb, &buffer, sizeof buffer, &id); more;
           more = CbNextRecord(kRoundDb, &buffer, sizeof buffer, &id)) {
        sink += id;
      }
      enumeration = std::min(enumeration, millisSince(start));
    }
    std::printf("(%d of the rounds are the hole history's; checksum %lld)\n", taken,
                static_cast<long long>(sink));
    row("hole history of one hole", total, history, stream);
    row("CbFirstRecord/CbNextRecord, all", total, enumeration, stream);
  }
  std::printf(
      "\nTarget: the hole history within 1.1x of the streaming read, the enumeration within "
      "1.5x.\n");

  return 0;
}
