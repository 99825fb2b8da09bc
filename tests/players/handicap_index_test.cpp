// The World Handicap System rules the index is worked out by, on the worked figures of the Rules
// of Handicapping: score differentials and their rounding, the table of how many differentials
// count, the 54.0 limit, the soft and hard caps on the Low Handicap Index of the last 365 days,
// exceptional score reductions, and net double bogey with and without an index.
#include "players/handicap_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace cb {
namespace {

// A scoring record of differentials (tenths) played a day apart, the last lastGap days after the
// one before, the index after each worked out in turn.
HandicapRecord series(const std::vector<int>& differentials, uint32_t lastGap = 1) {
  HandicapRecord record;
  uint32_t day = 45000;
  for (size_t i = 0; i < differentials.size(); ++i) {
    CountedRound r;
    r.round = uint32_t(i + 1);
    day += i + 1 == differentials.size() ? lastGap : 1;
    r.date = day * 86400 + 36000;
    r.scoreDifferential = differentials[i];
    record.rounds.push_back(r);
  }
  workOutIndexes(record);
  return record;
}

std::vector<int> repeated(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (auto [count, value] : runs) out.insert(out.end(), size_t(count), value);
  return out;
}

int indexOf(const std::vector<int>& differentials) {
  return indexFromDifferentials(differentials).value_or(-999);
}

TEST(HandicapIndexRules, TheWorkedExamples) {
  // 8 zeros then 30.0s: the early indexes (0.0 - 2.0 after three rounds) make the Low Handicap
  // Index -2.0 (a plus 2.0) once twenty differentials are in.
  const HandicapRecord soft = series(repeated({{8, 0}, {13, 300}}));
  const HandicapRecord hard = series(repeated({{8, 0}, {14, 300}}));
  const HandicapRecord lateLow = series(repeated({{8, 0}, {13, 300}}), 400);
  // Exceptional: 20.0 21.0 22.0 23.0 give 19.0 (four: lowest less 1.0); then 10.0, 9.0 below it.
  const HandicapRecord exceptional = series({200, 210, 220, 230, 100});
  const HandicapRecord veryExceptional = series({200, 210, 220, 230, 89});
  std::vector<bool> used;
  // Nine: the lowest three are 12.0, 12.5 and one of the two 13.0s.
  const int ties =
      indexFromDifferentials({130, 150, 130, 120, 125, 170, 180, 190, 200}, &used).value_or(0);

  struct Case {
    const char* what;
    int got;
    int expected;
  } cases[] = {
      // Score differential = 113 / slope x (adjusted gross - course rating), to the tenth.
      {"85 on 71.3 / 125: 12.38", scoreDifferential(85, 713, 125), 124},
      {"95 on 72.4 / 130: 19.64", scoreDifferential(95, 724, 130), 196},
      {"90 on 72.0 / 113: 18.0", scoreDifferential(90, 720, 113), 180},
      {"70 on 72.5 / 135: plus 2.09", scoreDifferential(70, 725, 135), -21},
      {"78 on 72.0 / 120: 5.65 rounds up", scoreDifferential(78, 720, 120), 57},
      {"66 on 72.0 / 120: plus 5.65 rounds to plus 5.7", scoreDifferential(66, 720, 120), -57},
      // The table of how many of the most recent differentials count, and its adjustments.
      {"2 differentials: no index", indexFromDifferentials({150, 120}).has_value(), 0},
      {"3: lowest less 2.0", indexOf({152, 120, 184}), 100},
      {"4: lowest less 1.0", indexOf({152, 120, 184, 131}), 110},
      {"5: lowest", indexOf({152, 120, 184, 131, 140}), 120},
      {"6: mean of lowest 2 less 1.0", indexOf({152, 120, 184, 131, 140, 166}), 116},
      {"7: mean of lowest 2", indexOf({152, 120, 184, 131, 140, 166, 121}), 121},
      {"8: mean 12.0, 12.1 is 12.05, to 12.1", indexOf({152, 120, 184, 131, 140, 166, 121, 190}),
       121},
      {"9: lowest 3", indexOf(repeated({{3, 100}, {6, 200}})), 100},
      {"11: lowest 3", indexOf(repeated({{3, 100}, {1, 110}, {7, 200}})), 100},
      {"12: lowest 4", indexOf(repeated({{3, 100}, {1, 140}, {8, 200}})), 110},
      {"14: lowest 4", indexOf(repeated({{4, 100}, {10, 200}})), 100},
      {"15: lowest 5", indexOf(repeated({{4, 100}, {1, 150}, {10, 200}})), 110},
      {"16: lowest 5", indexOf(repeated({{5, 100}, {11, 200}})), 100},
      {"17: lowest 6", indexOf(repeated({{5, 100}, {1, 160}, {11, 200}})), 110},
      {"18: lowest 6", indexOf(repeated({{6, 100}, {12, 200}})), 100},
      {"19: lowest 7", indexOf(repeated({{6, 100}, {1, 170}, {12, 200}})), 110},
      {"20: lowest 8", indexOf(repeated({{7, 100}, {1, 180}, {12, 200}})), 110},
      {"25: only the most recent 20", indexOf(repeated({{5, 0}, {7, 100}, {1, 180}, {12, 200}})),
       110},
      {"lowest 8 of 20 from 12.4 up: 14.15 to 14.2",
       indexOf({124, 131, 135, 138, 142, 147, 150, 165, 170, 171,
                172, 173, 174, 175, 176, 177, 178, 179, 180, 181}),
       142},
      {"at most 54.0", indexOf({600, 610, 620}), 540},
      {"of equal ones the more recent counts", int(used[2]) * 10 + int(used[0]), 10},
      {"... and the index is theirs", ties, 125},
      // Soft and hard caps on the Low Handicap Index.
      {"Low 10.0, 12.5: within 3.0", capIndex(125, 100), 125},
      {"Low 10.0, 13.0: 3.0 exactly", capIndex(130, 100), 130},
      {"Low 10.0, 14.0: soft cap 13.5", capIndex(140, 100), 135},
      {"Low 10.0, 14.1: half of 1.1 is 0.55, to 13.6", capIndex(141, 100), 136},
      {"Low 10.0, 17.0: soft cap 15.0", capIndex(170, 100), 150},
      {"Low 10.0, 19.0: soft 16.0, hard cap 15.0", capIndex(190, 100), 150},
      {"Low plus 1.0, 5.0: soft cap 3.5", capIndex(50, -10), 35},
      {"21 in the record: 3.75 to 3.8, Low plus 2.0, soft cap", soft.index.value_or(-999), 24},
      {"... the Low Handicap Index", soft.lowIndex.value_or(-999), -20},
      {"... soft", int(soft.capped), int(IndexCap::soft)},
      {"22: 7.5, soft 4.3 is beyond 5.0: hard cap 3.0", hard.index.value_or(-999), 30},
      {"... hard", int(hard.capped), int(IndexCap::hard)},
      {"a Low Index over 365 days old does not hold", lateLow.index.value_or(-999), 38},
      {"... none", lateLow.lowIndex.has_value(), 0},
      // Exceptional scores against the index in force when played.
      {"7.5 below: 1.0 off", exceptionalReduction(125, 200), 10},
      {"exactly 7.0 below: 1.0 off", exceptionalReduction(130, 200), 10},
      {"6.9 below: nothing", exceptionalReduction(131, 200), 0},
      {"9.9 below: 1.0 off", exceptionalReduction(101, 200), 10},
      {"exactly 10.0 below: 2.0 off", exceptionalReduction(100, 200), 20},
      {"below a plus index", exceptionalReduction(-100, 0), 20},
      {"10.0 after 19.0: the fifth round sets off 1.0", exceptional.rounds[4].exceptional, 10},
      {"... every differential less 1.0", exceptional.rounds[0].differential, 190},
      {"... the lowest of five, 9.0", exceptional.index.value_or(-999), 90},
      {"8.9 after 19.0: 2.0 off, 6.9", veryExceptional.index.value_or(-999), 69},
      {"... the score as played stays", veryExceptional.rounds[4].scoreDifferential, 89},
      {"no index in force, no exceptional score", series({200, 210, 50}).rounds[2].exceptional, 0},
      // The most a hole counts.
      {"net double bogey, par 4, one stroke", maxHoleScore(true, 4, 1), 7},
      {"net double bogey, par 5, two strokes", maxHoleScore(true, 5, 2), 9},
      {"net double bogey, par 3, none", maxHoleScore(true, 3, 0), 5},
      {"net double bogey, par 4, a stroke given", maxHoleScore(true, 4, -1), 5},
      {"no index: par 4 + 5", maxHoleScore(false, 4, 1), 9},
      {"no index: par 3 + 5", maxHoleScore(false, 3, 0), 8},
      {"an unscored hole: net par, par 4 one stroke", netPar(4, 1), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

}  // namespace
}  // namespace cb
