/*
 * Works out a player's handicap index, in tenths of a stroke, from the stored rounds.
 * handicapRecord reads the round database, lists the player's unusable rounds with a reason,
 * scores the rest and sorts them by date. workOutIndexes then goes through them oldest first,
 * because a round's exceptional reduction and cap rest on the indexes after earlier rounds.
 * indexInForce gives the resulting index or the typed one, and the last functions prepare texts,
 * chart points and the latest rounds for display.
 */
#include "players/handicap_index.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "platform/locale.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"
#include "store/store.h"
#include "text/strings.h"

namespace cb {

// Adds half a denominator to the magnitude before dividing, all doubled to stay in integers: -5
// over 2 gives 12 / 4 = 3, so -3. The denominator must be positive.
int64_t roundHalfAway(int64_t numerator, int64_t denominator) {
  const int64_t magnitude =
      (2 * (numerator < 0 ? -numerator : numerator) + denominator) / (2 * denominator);
  return numerator < 0 ? -magnitude : magnitude;
}

// A gross of 85 on rating 713 and slope 130 gives 113 x 137 = 15481, over 130 = 119, or 11.9. The
// slope must not be 0; handicapRecord refuses such tees first.
int scoreDifferential(int adjustedGross, int ratingTenths, int slope) {
  // In tenths: 113 x (10 x gross - rating) / slope, with the one rounding the rule asks for.
  return static_cast<int>(roundHalfAway(113 * (10 * int64_t{adjustedGross} - ratingTenths), slope));
}

int maxHoleScore(bool hasIndex, int par, int strokesReceived) {
  // Net double bogey is the WHS posting limit too: written once, with the handicap strokes.
  return hasIndex ? netDoubleBogey(par, strokesReceived) : par + kNoIndexOverPar;
}

int netPar(int par, int strokesReceived) { return par + strokesReceived; }

DifferentialsUsed differentialsUsed(int count) {
  struct Row {
    int atLeast, used, adjustment;
  };
  // The first row that fits wins, so the rows must run from the highest count down: 8 rounds take
  // the row for 7 and use the two lowest. Adjustments are in tenths. Under 3 rounds no row fits.
  static constexpr Row kTable[] = {
      {20, 8, 0}, {19, 7, 0},  {17, 6, 0}, {15, 5, 0},  {12, 4, 0},  {9, 3, 0},
      {7, 2, 0},  {6, 2, -10}, {5, 1, 0},  {4, 1, -10}, {3, 1, -20},
  };
  for (const Row& row : kTable)
    if (count >= row.atLeast) return {row.used, row.adjustment};
  return {};
}

std::optional<int> indexFromDifferentials(const std::vector<int>& differentials,
                                          std::vector<bool>* used) {
  if (used != nullptr) used->assign(differentials.size(), false);
  const size_t n = std::min(differentials.size(), size_t{kIndexWindow});
  const size_t first = differentials.size() - n;
  const DifferentialsUsed rule = differentialsUsed(static_cast<int>(n));
  if (rule.used == 0) return std::nullopt;
  // Sorts positions rather than values, so that used can mark the chosen entries of the caller's
  // list.
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), first);
  // The lowest first; of equal ones the more recent.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return differentials[a] != differentials[b] ? differentials[a] < differentials[b] : a > b;
  });
  int64_t sum = 0;
  for (int k = 0; k < rule.used; ++k) {
    sum += differentials[order[static_cast<size_t>(k)]];
    if (used != nullptr) (*used)[order[static_cast<size_t>(k)]] = true;
  }
  // The adjustment applies to the average, so it is multiplied by the number used and all is
  // rounded once: with six rounds and a lowest pair of 118 and 125, (243 - 20) / 2 = 111.5 becomes
  // 112.
  const int index =
      static_cast<int>(roundHalfAway(sum + int64_t{rule.adjustment} * rule.used, rule.used));
  return std::min(index, kMaxHandicapIndex);
}

// Holds back a rise over the low index, never a fall. From a low of 100, a computed 151 rises by
// 51: the first 30 count in full, the other 21 by half, giving 141 before the hard cap is tested.
int capIndex(int computed, int lowIndex, IndexCap* applied) {
  IndexCap cap = IndexCap::none;
  int index = computed;
  const int increase = computed - lowIndex;
  if (increase > kSoftCapStart) {
    // Half of what lies beyond 3.0, to the nearest tenth.
    index = lowIndex + kSoftCapStart + static_cast<int>(roundHalfAway(increase - kSoftCapStart, 2));
    cap = IndexCap::soft;
    if (index - lowIndex > kHardCap) {
      index = lowIndex + kHardCap;
      cap = IndexCap::hard;
    }
  }
  if (applied != nullptr) *applied = cap;
  return index;
}

// A round 7.0 or more below the index takes 1.0 off, one 10.0 or more below takes 2.0: index 150
// and differential 75 give 10. The result is positive and the caller subtracts it.
int exceptionalReduction(int differential, int indexInForce) {
  const int below = indexInForce - differential;
  if (below >= 100) return 20;
  if (below >= 70) return 10;
  return 0;
}

// Expects the rounds oldest first. The local differentials mirror the field of the same meaning in
// each round, so both must change together; an empty list leaves the record without an index.
void workOutIndexes(HandicapRecord& record) {
  std::vector<CountedRound>& rounds = record.rounds;
  record.index.reset();
  record.lowIndex.reset();
  record.capped = IndexCap::none;
  std::vector<int> differentials;
  differentials.reserve(rounds.size());
  std::optional<int> inForce;
  std::vector<bool> used;
  for (size_t i = 0; i < rounds.size(); ++i) {
    CountedRound& r = rounds[i];
    r.differential = r.scoreDifferential;
    differentials.push_back(r.differential);
    // Measured against the index after the previous round, so this has to come before inForce is
    // updated. Until the rounds give an index there is no reduction; a typed one plays no part.
    r.exceptional = inForce ? exceptionalReduction(r.scoreDifferential, *inForce) : 0;
    if (r.exceptional != 0) {
      // This one and the 19 before it, each for good.
      const size_t from = i + 1 > size_t{kIndexWindow} ? i + 1 - kIndexWindow : 0;
      for (size_t k = from; k <= i; ++k) {
        rounds[k].differential -= r.exceptional;
        differentials[k] -= r.exceptional;
      }
    }
    // Only the window is looked at; the slice keeps the work the same for every round.
    const size_t from = i + 1 > size_t{kIndexWindow} ? i + 1 - kIndexWindow : 0;
    const std::vector<int> window(differentials.begin() + static_cast<ptrdiff_t>(from),
                                  differentials.end());
    const bool last = i + 1 == rounds.size();
    std::optional<int> index = indexFromDifferentials(window, last ? &used : nullptr);
    std::optional<int> low;
    IndexCap cap = IndexCap::none;
    if (index && i + 1 >= size_t{kIndexWindow}) {
      // The lowest index of the 365 days before the day of this round.
      const uint32_t day = r.date / 86400;
      for (size_t k = i; k-- > 0;) {
        const uint32_t earlier = rounds[k].date / 86400;
        // Rounds only get older from here, so the search can stop. Adding to the earlier day
        // instead of subtracting from the later avoids an unsigned wrap, and a round exactly
        // kLowIndexDays back still counts.
        if (earlier + kLowIndexDays < day) break;
        if (earlier == day || !rounds[k].indexAfter) continue;
        low = low ? std::min(*low, *rounds[k].indexAfter) : *rounds[k].indexAfter;
      }
      if (low) index = capIndex(*index, *low, &cap);
    }
    r.indexAfter = index;
    inForce = index;
    if (last) {
      record.index = index;
      record.lowIndex = low;
      record.capped = cap;
      // used counts from the start of the window, hence the offset.
      for (size_t k = 0; k < used.size(); ++k) rounds[from + k].used = used[k];
    }
  }
}

bool hasTypedIndex(const PlayerRecord& player) {
  return isIndexType(player.handicapType) && player.handicapValue != 0;
}

namespace {

// The courses met on the way, read once each.
struct CourseCache {
  std::map<uint32_t, std::optional<CourseRecord>> read;
  // A failed load is remembered too, so it is not tried again. Map entries do not move when others
  // are added, so the pointers kept in Candidate hold as long as the cache lives.
  const CourseRecord* find(uint32_t id) {
    auto it = read.find(id);
    if (it == read.end()) {
      CourseRecord course{};
      std::optional<CourseRecord> found;
      if (loadCourse(id, course) == 1) found = course;
      it = read.emplace(id, found).first;
    }
    return it->second ? &*it->second : nullptr;
  }
};

bool teeHasPars(const CourseRecord& course, int tee) {
  for (int h = 0; h < kHoleCount; ++h)
    if (coursePar(course, tee, h) <= 0) return false;
  return true;
}

// A stored round of the player that counts, with its adjusted gross both ways: which of them
// stands needs to know how many rounds count before it, which only the sorted list tells.
struct Candidate {
  CountedRound counted;
  int withIndex = 0;     // holes held to net double bogey
  int withoutIndex = 0;  // holes held to par + 5
  const CourseRecord* course = nullptr;
  int tee = 0;
};

}  // namespace

HandicapRecord handicapRecord(const PlayerRecord& player) {
  HandicapRecord record;
  record.player = player.id;
  const int sex = player.sex;
  CourseCache courses;
  std::vector<Candidate> candidates;
  RoundRecord round{};
  uint32_t id = 0, stored = 0;
  for (int more = CbFirstRecord(kRoundDb, &round, sizeof round, &id, nullptr, &stored); more;
       more = CbNextRecord(kRoundDb, &round, sizeof round, &id, nullptr, &stored)) {
    if (stored != sizeof round) {
      ++record.damaged;  // a body of another size names nobody it can be trusted on
      continue;
    }
    int slot = -1;
    // The first slot with the player is taken; rounds without one are passed over and not listed
    // as refused.
    for (int s = 0; s < kSlotCount && slot < 0; ++s)
      if (round.slots[s].playerId == player.id) slot = s;
    if (slot < 0) continue;
    NotCountedRound refused;
    refused.round = id;
    refused.date = round.startTime != 0 ? round.startTime : round.finishTime;
    refused.sex = sex;
    auto refuse = [&](NotCountedReason reason) {
      refused.reason = reason;
      record.notCounted.push_back(refused);
    };
    // The first test to fail names the reason, so their order matters. This one comes before the
    // scores are looked at.
    if (!roundRecordUsable(round)) {
      refuse(NotCountedReason::damaged);
      continue;
    }
    const PlayerSlot& s = round.slots[slot];
    for (int h = 0; h < kHoleCount; ++h) refused.holesScored += isHoleScored(round, slot, h);
    if (round.finishTime == 0 && refused.holesScored < kHoleCount) {
      refuse(NotCountedReason::notOver);
      continue;
    }
    if (refused.holesScored < kMinHolesForIndex) {
      refuse(NotCountedReason::tooFewHoles);
      continue;
    }
    if (refused.date == 0) {
      refuse(NotCountedReason::noDate);
      continue;
    }
    const CourseRecord* course = courses.find(round.courseId);
    if (course == nullptr) {
      refuse(NotCountedReason::noCourse);
      continue;
    }
    const int tee = slotTee(round, slot);
    const int rating = courseRating(*course, tee, sex);
    const int slope = courseSlope(*course, tee, sex);
    if (rating == 0 || slope == 0) {
      refuse(NotCountedReason::noRating);
      continue;
    }
    if (!teeHasPars(*course, tee)) {
      refuse(NotCountedReason::noPar);
      continue;
    }
    Candidate c;
    CountedRound& r = c.counted;
    r.round = id;
    r.date = refused.date;
    r.courseId = round.courseId;
    r.holesScored = refused.holesScored;
    r.courseHandicap = s.courseHandicap;
    r.rating = rating;
    r.slope = slope;
    for (int h = 0; h < kHoleCount; ++h) {
      const int par = coursePar(*course, tee, h);
      // Strokes come from the course handicap kept with the round, not from one worked out today.
      const int strokes = handicapStrokes(round, *course, slot, h, s.courseHandicap);
      // A hole without a score counts as par plus its strokes in both sums but adds nothing to the
      // plain gross. A 10 on a par 4 goes into withoutIndex as 9.
      if (s.gross[h] == 0) {
        c.withIndex += netPar(par, strokes);
        c.withoutIndex += netPar(par, strokes);
      } else {
        r.gross += s.gross[h];
        c.withIndex += std::min<int>(s.gross[h], maxHoleScore(true, par, strokes));
        c.withoutIndex += std::min<int>(s.gross[h], maxHoleScore(false, par, strokes));
      }
    }
    c.course = course;
    c.tee = tee;
    candidates.push_back(std::move(c));
  }
  // Oldest first; rounds of the same moment in store order.
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const Candidate& a, const Candidate& b) { return a.counted.date < b.counted.date; });
  const bool typed = hasTypedIndex(player);
  record.rounds.reserve(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    Candidate& c = candidates[i];
    CountedRound& r = c.counted;
    // An index once three rounds count before this one, or the one typed in.
    r.hadIndex = typed || i >= 3;
    r.adjustedGross = r.hadIndex ? c.withIndex : c.withoutIndex;
    r.scoreDifferential = scoreDifferential(r.adjustedGross, r.rating, r.slope);
    r.course = toWide(c.course->name, sizeof c.course->name);
    r.tee = toWide(c.course->teeName[c.tee], sizeof c.course->teeName[c.tee]);
    record.rounds.push_back(std::move(r));
  }
  workOutIndexes(record);
  return record;
}

// For an index from rounds, each call reads the whole round database. The typed value serves only
// while the rounds give none, and there 0 means nothing typed; for other index types 0 comes back
// as a real index.
std::optional<int> indexInForce(const PlayerRecord& player) {
  if (player.handicapType == whsFromRounds) {
    const HandicapRecord record = handicapRecord(player);
    if (record.index) return record.index;
    return hasTypedIndex(player) ? std::optional<int>(player.handicapValue) : std::nullopt;
  }
  if (isIndexType(player.handicapType)) return int{player.handicapValue};
  return std::nullopt;
}

std::u16string notCountedText(const NotCountedRound& round) {
  switch (round.reason) {
    case NotCountedReason::notOver:
      return loadText(kMsgNotFinished);
    case NotCountedReason::tooFewHoles:
      return formatString(kMsgTooFewHoles, {round.holesScored, kMinHolesForIndex});
    case NotCountedReason::noRating:
      return formatString(kMsgNoTeeRating, {loadText(round.sex == 1 ? kMsgWomens : kMsgMens)});
    case NotCountedReason::noPar:
      return loadText(kMsgNoTeePar);
    case NotCountedReason::noCourse:
      return loadText(kMsgNoCourse);
    case NotCountedReason::noDate:
      return loadText(kMsgNeverStarted);
    case NotCountedReason::damaged:
      return loadText(kMsgRoundDamaged);
  }
  return std::u16string();
}

}  // namespace cb

namespace cb {

// Spaces the points by round order, not by date. Fewer than two indexes give no line, which also
// keeps the divisor values.size() - 1 above 0.
std::vector<IndexChartPoint> indexChartLine(const HandicapRecord& record, int left, int top,
                                            int width, int height) {
  std::vector<int> values;
  for (const CountedRound& r : record.rounds)
    if (r.indexAfter) values.push_back(*r.indexAfter);
  std::vector<IndexChartPoint> points;
  if (values.size() < 2) return points;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const int span = *high - *low;
  for (size_t i = 0; i < values.size(); ++i) {
    const int x = left + static_cast<int>(int64_t{width} * int64_t(i) / int64_t(values.size() - 1));
    // The highest index sits at the top, the lowest at the bottom, and equal values give a flat
    // line at half height. Between 150 and 100 on a height of 200, 125 lands 100 down.
    const int y = span == 0 ? top + height / 2
                            : top + static_cast<int>(int64_t{height} * (*high - values[i]) / span);
    points.push_back({x, y});
  }
  return points;
}

// Newest first. The pointers go into record.rounds, so the record must outlive them unchanged.
std::vector<const CountedRound*> latestDifferentials(const HandicapRecord& record) {
  std::vector<const CountedRound*> out;
  for (size_t i = record.rounds.size(); i-- > 0 && out.size() < size_t{kIndexWindow};)
    out.push_back(&record.rounds[i]);
  return out;
}

}  // namespace cb
