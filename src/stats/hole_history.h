// Hole history: how one player has played one hole of a course over every stored round there
// (rounds, best, average and worst, putting averages, the share of birdies, pars, bogeys, greens
// in regulation and fairways hit, and the scores in date order for the chart). Worked out in one
// pass over the round database; nothing is stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cb {

struct CourseRecord;
struct RoundRecord;

// One statistic row: its label (a string number), the count and what it is out of. A row whose
// count or out-of is 0 shows its label only.
struct HoleHistoryRow {
  int label;
  int count;
  int outOf;
};
constexpr int kHoleHistoryRowCount = 5;

// One qualifying round on the hole: when it was played and the score.
struct HolePlay {
  uint32_t date;  // the round's start time, or the moment of the scan for a round not started
  int score;
};

struct HoleHistory {
  int hole = 0;  // 0..17
  int par = 0;   // of the open round's slot-0 tee
  int rounds = 0;
  int best = 0;   // 0 without a round
  int worst = 0;  // 0 without a round
  int64_t scoreSum = 0;
  int under = 0, level = 0, over = 0;  // against par
  int puttRounds = 0;                  // rounds whose putts count
  int64_t totalPutts = 0;
  int gir = 0;  // putt rounds on the green in regulation
  int64_t girPutts = 0;
  int fairwayRounds = 0;        // par 4 and 5 only: rounds with a drive recorded
  int fairways = 0;             // of those, the drives that found the fairway
  std::vector<HolePlay> plays;  // by date, rounds of the same date in store order
  int damaged = 0;              // round records of the wrong size, left out

  uint32_t firstDate() const { return plays.empty() ? 0 : plays.front().date; }
  uint32_t lastDate() const { return plays.empty() ? 0 : plays.back().date; }
  double average() const;                         // 0 without a round
  std::optional<double> averagePutts() const;     // nothing without a putt round
  std::optional<double> averageGirPutts() const;  // nothing without a green in regulation
  // "Birdies-", "Pars", "Bogeys+", "Greens in reg.", "Fairways hit", in that order.
  std::array<HoleHistoryRow, kHoleHistoryRowCount> rows() const;
};

// Who and where: the course of the open round, the player in its slot 0, and the par of hole h
// for that player's tee.
struct HoleHistoryKey {
  uint32_t courseId = 0;
  uint32_t playerId = 0;
  int hole = 0;
  int par = 0;
};
HoleHistoryKey holeHistoryKey(const RoundRecord& open, const CourseRecord& course, int hole);

// Reads every stored round once, in store order, and gathers those on the key's course whose
// slot 0 holds the key's player with a score on the hole (the open round among them, as stored).
// A round without a start time counts as played at `now`. Every qualifying round is taken.
HoleHistory holeHistory(const HoleHistoryKey& key, uint32_t now);
// What one stored round adds, when it qualifies (the scan's step, for callers that have the
// records already). Call finishHoleHistory once all are in.
void addToHoleHistory(HoleHistory& history, const HoleHistoryKey& key, const RoundRecord& round,
                      uint32_t now);
void finishHoleHistory(HoleHistory& history);

// The chart's line: a point per round in date order across the band (left to right edge), the
// score on a scale of 0 at the bottom to 10 strokes at the top, a higher score drawn at 10.
// Empty with fewer than two rounds: one round has no line.
struct ChartPoint {
  int x, y;
};
constexpr int kChartTopScore = 10;
std::vector<ChartPoint> holeChartLine(const HoleHistory& history, int left, int top, int width,
                                      int height);

// The screen's texts. "%4.1f"-style with the user's decimal separator (" 4.0"); the average of
// no round is "0", the putting averages of none are empty.
std::u16string holeAverageText(const HoleHistory& history);
std::u16string holePuttsText(const HoleHistory& history);
std::u16string holeGirPuttsText(const HoleHistory& history);
// The whole percentage of a row, count x 100 / out of; 0 when out of is 0.
int rowPercent(const HoleHistoryRow& row);
// Whether a row shows its count, percentage and bar, or its label only.
bool rowShowsFigures(const HoleHistoryRow& row);

}  // namespace cb
