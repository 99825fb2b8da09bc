#include "stats/hole_history.h"

#include <algorithm>
#include <cstring>

#include "records/course_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "store/store.h"
#include "text/numbers.h"

namespace cb {
namespace {

constexpr int kBirdiesLabel = 7500;  // "Birdies-"
constexpr int kParsLabel = 7501;
constexpr int kBogeysLabel = 7502;  // "Bogeys+"
constexpr int kGreensLabel = 7503;  // "Greens in reg."
constexpr int kFairwaysLabel = 7504;

// numerator / denominator (both at least 0, denominator above 0) as "%4.1f" would show it, with
// the user's decimal separator; the tenths are rounded half up in whole numbers, so a mean such
// as 4.25 reads 4.3 whatever the binary form of the quotient.
std::u16string tenthsText(int64_t numerator, int64_t denominator) {
  // Doubling both sides lets half a tenth be added before the division: 17 over 4 gives (340 + 4)
  // / 8 = 43 tenths, shown as 4.3.
  const int64_t tenths = (numerator * 20 + denominator) / (denominator * 2);
  std::u16string text = formatTenths(static_cast<int>(tenths));
  if (text.size() < 4) text.insert(0, 4 - text.size(), u' ');
  return text;
}

}  // namespace

double HoleHistory::average() const {
  return rounds == 0 ? 0.0 : static_cast<double>(scoreSum) / rounds;
}

std::optional<double> HoleHistory::averagePutts() const {
  if (puttRounds == 0) return std::nullopt;
  return static_cast<double>(totalPutts) / puttRounds;
}

std::optional<double> HoleHistory::averageGirPutts() const {
  if (gir == 0) return std::nullopt;
  return static_cast<double>(girPutts) / gir;
}

std::array<HoleHistoryRow, kHoleHistoryRowCount> HoleHistory::rows() const {
  // Greens in regulation are out of the putt rounds, but a row with no green shows its label
  // alone, as a row without putts does.
  return {{{kBirdiesLabel, under, rounds},
           {kParsLabel, level, rounds},
           {kBogeysLabel, over, rounds},
           {kGreensLabel, gir, gir == 0 ? 0 : puttRounds},
           {kFairwaysLabel, fairways, fairwayRounds}}};
}

HoleHistoryKey holeHistoryKey(const RoundRecord& open, const CourseRecord& course, int hole) {
  HoleHistoryKey key;
  key.courseId = open.courseId;
  key.playerId = open.slots[0].playerId;
  // An invalid hole becomes 0, so the par lookup below and later array indexes stay in range.
  key.hole = validHole(hole) ? hole : 0;
  key.par = coursePar(course, slotTee(open, 0), key.hole);
  return key;
}

void addToHoleHistory(HoleHistory& history, const HoleHistoryKey& key, const RoundRecord& round,
                      uint32_t now) {
  // The hole indexes the slot's arrays unchecked; holeHistory tests it beforehand, and a direct
  // caller needs a valid one too.
  const int h = key.hole;
  const PlayerSlot& slot = round.slots[0];
  if (round.courseId != key.courseId || slot.playerId != key.playerId || slot.gross[h] == 0) return;
  const int score = slot.gross[h];
  const int par = key.par;
  history.plays.push_back({round.startTime != 0 ? round.startTime : now, score});
  // The first round sets best and worst outright, since a minimum taken against the initial 0
  // would stay 0. This has to run before the round count goes up.
  history.best = history.rounds == 0 ? score : std::min(history.best, score);
  history.worst = history.rounds == 0 ? score : std::max(history.worst, score);
  ++history.rounds;
  history.scoreSum += score;
  if (score < par) {
    ++history.under;
  } else if (score == par) {
    ++history.level;
  } else {
    ++history.over;
  }
  // Putts count where the player kept them and did not pick up.
  if ((round.puttsMask & 0x01) != 0 && (slot.holeMarks[h] & kMarkRinged) == 0) {
    const int putts = slot.putts[h];
    ++history.puttRounds;
    history.totalPutts += putts;
    // The green must be reached with two strokes left for par. On a par 4, a 5 with 3 putts got
    // there in 2 and counts; a 4 with 1 putt took 3 and does not.
    if (score - putts <= par - 2) {
      ++history.gir;
      history.girPutts += putts;
    }
  }
  if (par > 3) {
    const uint16_t drive = slot.drive[h].flags;
    // The flags decide whether a drive was recorded, so a drive with a length but no flags stays
    // out of the fairway share.
    if (drive != 0) {
      ++history.fairwayRounds;
      if ((drive & kShotResultMask) == kShotResultFairway) ++history.fairways;
    }
  }
}

void finishHoleHistory(HoleHistory& history) {
  std::stable_sort(history.plays.begin(), history.plays.end(),
                   [](const HolePlay& a, const HolePlay& b) { return a.date < b.date; });
}

HoleHistory holeHistory(const HoleHistoryKey& key, uint32_t now) {
  HoleHistory history;
  history.hole = key.hole;
  history.par = key.par;
  if (!validHole(key.hole)) return history;
  // Every round is read, so one streaming pass: nothing is read ahead or copied twice.
  RoundRecord round{};
  forEachRecord(kRoundDb, [&](uint32_t, const void* body, uint32_t size) {
    // A body of another size is not a round whose fields can be trusted.
    if (size != sizeof round) {
      ++history.damaged;
      return true;
    }
    std::memcpy(&round, body, sizeof round);
    addToHoleHistory(history, key, round, now);
    return true;
  });
  finishHoleHistory(history);
  return history;
}

std::vector<ChartPoint> holeChartLine(const HoleHistory& history, int left, int top, int width,
                                      int height) {
  std::vector<ChartPoint> points;
  const size_t n = history.plays.size();
  if (n < 2) return points;
  points.reserve(n);
  const int bottom = top + height;
  for (size_t k = 0; k < n; ++k) {
    const int score = std::min(history.plays[k].score, kChartTopScore);
    // Dividing by n - 1 puts the last point on the right edge, and the size test above keeps that
    // divisor from being 0. Three rounds across a width of 200 land at 0, 100 and 200 from the
    // left; with a height of 100, a score of 4 lies 40 above the bottom. The 64-bit product keeps
    // a long history from overflowing.
    points.push_back(
        {left + static_cast<int>(static_cast<int64_t>(k) * width / static_cast<int64_t>(n - 1)),
         bottom - score * height / kChartTopScore});
  }
  return points;
}

std::u16string holeAverageText(const HoleHistory& history) {
  return history.rounds == 0 ? std::u16string(u"0") : tenthsText(history.scoreSum, history.rounds);
}

std::u16string holePuttsText(const HoleHistory& history) {
  return history.puttRounds == 0 ? std::u16string()
                                 : tenthsText(history.totalPutts, history.puttRounds);
}

std::u16string holeGirPuttsText(const HoleHistory& history) {
  return history.gir == 0 ? std::u16string() : tenthsText(history.girPutts, history.gir);
}

int rowPercent(const HoleHistoryRow& row) {
  // Whole-number division drops the fraction, so 2 out of 3 gives 66.
  return row.outOf > 0 && row.count > 0 ? row.count * 100 / row.outOf : 0;
}

bool rowShowsFigures(const HoleHistoryRow& row) { return row.outOf > 0 && row.count > 0; }

}  // namespace cb
