// Hole history over rounds in a real store: which rounds count, the figures and rows, the texts,
// the chart's line, and that every qualifying round is taken, however many.
#include "stats/hole_history.h"

#include <gtest/gtest.h>

#include <vector>

#include "records/course_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "store/store.h"
#include "support/temp_store.h"
#include "text/numbers.h"
#include "text/times.h"

namespace cb {
namespace {

constexpr uint32_t kDay = 3'900'000'000u;
constexpr uint32_t kNow = kDay + 400 * 86400;

class HoleHistoryTest : public test::TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    setDecimalSeparator(u'.');
    CourseRecord c = blankCourse();
    for (int h = 0; h < 18; ++h) c.par[0][h] = c.par[1][h] = uint8_t(h == 2 ? 3 : 4);
    c.par[1][0] = 5;  // tee 1 plays the first hole as a par 5
    courseId = isSaved(addCourse(c)) ? c.id : 0;
    ASSERT_NE(courseId, 0u);
    other = blankCourse();
    otherId = isSaved(addCourse(other)) ? other.id : 0;
    ASSERT_EQ(loadCourse(courseId, course), 1);
  }

  // A round of the owner in slot 0 on the course, scoring `score` on `hole` (0: not played).
  RoundRecord roundWith(int hole, int score, uint32_t start, int putts = 0) {
    RoundRecord r = newRoundRecord(courseId, 0, 0, 0);
    r.startTime = start;
    r.puttsMask = 0;
    r.slots[0].gross[hole] = uint8_t(score);
    if (putts > 0) {
      r.puttsMask = kAllSlotsPutt;
      r.slots[0].putts[hole] = uint8_t(putts);
    }
    return r;
  }
  uint32_t store(RoundRecord r) {
    uint32_t id = 0;
    EXPECT_EQ(CbNewRecord(kRoundDb, &r, sizeof r, &id, 1), 1);
    return id;
  }
  HoleHistory history(int hole, int tee = 0) {
    RoundRecord open = newRoundRecord(courseId, 0, tee, 0);
    return holeHistory(holeHistoryKey(open, course, hole), kNow);
  }

  uint32_t courseId = 0, otherId = 0;
  CourseRecord course{}, other{};
};

TEST_F(HoleHistoryTest, ThreeRoundsOnAParFour) {
  store(roundWith(4, 4, kDay + 2 * 86400));
  store(roundWith(4, 5, kDay));
  store(roundWith(4, 3, kDay + 86400));
  HoleHistory h = history(4);
  EXPECT_EQ(h.par, 4);
  EXPECT_EQ(h.rounds, 3);
  EXPECT_EQ(h.best, 3);
  EXPECT_EQ(h.worst, 5);
  EXPECT_EQ(holeAverageText(h), u" 4.0");
  EXPECT_EQ(holePuttsText(h), u"");
  EXPECT_EQ(holeGirPuttsText(h), u"");
  auto rows = h.rows();
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(rows[r].count, 1);
    EXPECT_EQ(rows[r].outOf, 3);
    EXPECT_EQ(rowPercent(rows[r]), 33);
    EXPECT_TRUE(rowShowsFigures(rows[r]));
  }
  EXPECT_EQ(rows[0].label, 7500);
  EXPECT_EQ(rows[4].label, 7504);
  EXPECT_FALSE(rowShowsFigures(rows[3]));
  // Scores in date order; the first and last dates are the earliest and latest rounds.
  std::vector<int> scores;
  for (const HolePlay& p : h.plays) scores.push_back(p.score);
  EXPECT_EQ(scores, (std::vector<int>{5, 3, 4}));
  EXPECT_EQ(h.firstDate(), kDay);
  EXPECT_EQ(h.lastDate(), kDay + 2 * 86400);
}

TEST_F(HoleHistoryTest, OnlyTheSlotZeroPlayerOnThisCourseWithAScoreOnTheHoleCounts) {
  store(roundWith(4, 5, kDay));
  RoundRecord inSlotTwo = roundWith(4, 0, kDay);  // the owner plays, but in slot 2
  inSlotTwo.slots[0].playerId = 77;
  inSlotTwo.slots[0].gross[4] = 4;
  inSlotTwo.slots[2].playerId = kOwnerId;
  inSlotTwo.slots[2].gross[4] = 3;
  store(inSlotTwo);
  RoundRecord elsewhere = roundWith(4, 3, kDay);
  elsewhere.courseId = otherId;
  store(elsewhere);
  store(roundWith(4, 0, kDay));  // not played yet
  store(roundWith(5, 3, kDay));  // another hole only
  // A record of another size is left out (and told), whatever its bytes say.
  RoundRecord shortOne = roundWith(4, 2, kDay);
  uint32_t id = 0;
  ASSERT_EQ(CbNewRecord(kRoundDb, &shortOne, 1000, &id, 1), 1);
  HoleHistory h = history(4);
  EXPECT_EQ(h.rounds, 1);
  EXPECT_EQ(h.best, 5);
  EXPECT_EQ(h.damaged, 1);
}

TEST_F(HoleHistoryTest, PuttsGreensAndFairways) {
  // Putts kept on two of three rounds; the first is a green in regulation (4 - 2 <= 4 - 2).
  RoundRecord a = roundWith(0, 4, kDay, 2);
  a.slots[0].drive[0].flags = kShotResultFairway | 1;
  RoundRecord b = roundWith(0, 6, kDay + 86400, 3);
  b.slots[0].drive[0].flags = kShotMissLeft | 1;
  RoundRecord c = roundWith(0, 5, kDay + 2 * 86400);  // no putts, no drive recorded
  // A picked-up hole's putts do not count, though putts are kept.
  RoundRecord d = roundWith(0, 7, kDay + 3 * 86400, 1);
  d.slots[0].holeMarks[0] = kMarkRinged;
  for (const RoundRecord& r : {a, b, c, d}) store(r);
  HoleHistory h = history(0);
  EXPECT_EQ(h.rounds, 4);
  EXPECT_EQ(h.puttRounds, 2);
  EXPECT_EQ(holePuttsText(h), u" 2.5");
  EXPECT_EQ(holeGirPuttsText(h), u" 2.0");
  auto rows = h.rows();
  EXPECT_EQ(rows[3].count, 1);  // Greens in reg.: 1 of 2, 50%
  EXPECT_EQ(rows[3].outOf, 2);
  EXPECT_EQ(rowPercent(rows[3]), 50);
  EXPECT_EQ(rows[4].count, 1);  // Fairways hit: 1 of the 2 drives recorded
  EXPECT_EQ(rows[4].outOf, 2);
  // From tee 1 the hole is a par 5: the same rounds are one under, one level and two over.
  HoleHistory five = history(0, 1);
  EXPECT_EQ(five.par, 5);
  EXPECT_EQ(five.under, 1);
  EXPECT_EQ(five.level, 1);
  EXPECT_EQ(five.over, 2);
}

TEST_F(HoleHistoryTest, AParThreeHasNoFairwaysAndNoRoundHasNothing) {
  RoundRecord r = roundWith(2, 3, kDay, 2);
  r.slots[0].drive[2].flags = kShotResultFairway | 1;
  store(r);
  HoleHistory h = history(2);
  EXPECT_EQ(h.par, 3);
  EXPECT_EQ(h.rows()[4].count, 0);
  EXPECT_EQ(h.rows()[4].outOf, 0);
  EXPECT_FALSE(rowShowsFigures(h.rows()[4]));

  HoleHistory none = history(7);
  EXPECT_EQ(none.rounds, 0);
  EXPECT_EQ(none.best, 0);
  EXPECT_EQ(none.worst, 0);
  EXPECT_EQ(holeAverageText(none), u"0");
  EXPECT_EQ(holePuttsText(none), u"");
  EXPECT_EQ(none.firstDate(), 0u);
  for (const HoleHistoryRow& row : none.rows()) EXPECT_FALSE(rowShowsFigures(row));
  EXPECT_TRUE(holeChartLine(none, 5, 0, 230, 100).empty());
}

TEST_F(HoleHistoryTest, TheChartHoldsHighScoresAtTenAndOneRoundHasNoLine) {
  store(roundWith(6, 12, kDay));
  HoleHistory one = history(6);
  EXPECT_EQ(one.rounds, 1);
  EXPECT_EQ(one.worst, 12);
  EXPECT_EQ(holeAverageText(one), u"12.0");
  EXPECT_TRUE(holeChartLine(one, 5, 20, 230, 100).empty());

  store(roundWith(6, 4, kDay + 86400));
  store(roundWith(6, 5, 0));  // not started: counts as played now, so last
  HoleHistory h = history(6);
  const std::vector<ChartPoint> line = holeChartLine(h, 5, 20, 230, 100);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0].x, 5);
  EXPECT_EQ(line[0].y, 20);  // 12 is drawn at the top, 10
  EXPECT_EQ(line[1].x, 5 + 115);
  EXPECT_EQ(line[1].y, 120 - 40);
  EXPECT_EQ(line[2].x, 235);
  EXPECT_EQ(line[2].y, 120 - 50);
  EXPECT_EQ(h.lastDate(), kNow);
  EXPECT_EQ(holeAverageText(h), u" 7.0");
}

TEST_F(HoleHistoryTest, EveryQualifyingRoundIsTakenInDateOrder) {
  // 250 rounds stored newest first, every fifth on the same day as the one before (they keep
  // their store order), with rounds of other golfers between them.
  ASSERT_EQ(CbBeginBatch(), 1);
  uint32_t date = 0;
  for (int i = 0; i < 250; ++i) {
    if (i % 5 != 1) date = kDay + uint32_t(250 - i) * 86400;
    store(roundWith(9, 3 + i % 6, date));
    RoundRecord someoneElse = roundWith(9, 2, kDay);
    someoneElse.slots[0].playerId = 99;
    store(someoneElse);
  }
  ASSERT_EQ(CbCommitBatch(), 1);
  HoleHistory h = history(9);
  ASSERT_EQ(h.rounds, 250);
  ASSERT_EQ(h.plays.size(), 250u);
  EXPECT_EQ(h.best, 3);
  EXPECT_EQ(h.worst, 8);
  for (size_t k = 1; k < h.plays.size(); ++k) EXPECT_LE(h.plays[k - 1].date, h.plays[k].date);
  // Round i = 1 shares its day with round i = 0 (stored first): 0's score (3) comes first.
  const uint32_t shared = kDay + 250 * 86400;
  std::vector<int> sameDay;
  for (const HolePlay& p : h.plays)
    if (p.date == shared) sameDay.push_back(p.score);
  EXPECT_EQ(sameDay, (std::vector<int>{3, 4}));
  EXPECT_EQ(h.firstDate(), kDay + 86400);
}

}  // namespace
}  // namespace cb
