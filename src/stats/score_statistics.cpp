/*
 * Computes the statistics of one player's round: score classes, putting, and averages by par. Each
 * view walks the holes, skips those with a gross score of 0 and collects counts together with what
 * they are out of. For the putting view, storedMoreShots supplies the second putts, which
 * puttsView adds to the first ones. The totals and putting rows stay numeric until statRowText
 * turns them into text, and it needs the same view's played count to choose the format. The
 * averages are turned into text at once, with an empty string where nothing was counted.
 */
#include "stats/score_statistics.h"

#include <algorithm>

#include "records/course_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "stats/scorecard.h"
#include "store/store.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace cb {
namespace {

constexpr int kTextNotApplicable = 7112;

bool hasPlayer(const RoundRecord& round, int slot) {
  return slot >= 0 && slot < kSlotCount && round.slots[slot].playerId != 0;
}

// The slot must already be known to be valid, as it is the shift count; the views call hasPlayer
// first.
bool puttsTracked(const RoundRecord& round, int slot) {
  return (round.puttsMask & (1u << slot)) != 0;
}

bool fairwayHit(const ShotSummary& drive) {
  return (drive.flags & kShotResultMask) == kShotResultFairway;
}

// A green reached in regulation: at most par - 2 strokes before the putts.
bool greenInRegulation(int gross, int putts, int par) { return par - 2 >= gross - putts; }

StatRow row(const char16_t* label, int count, int outOf, uint32_t colour, uint32_t monochrome,
            bool ruleBelow = false, bool alwaysOutOf = false) {
  // The braces fill StatRow by position, so the two flags stand here in the opposite order to the
  // parameters.
  return {label, count, outOf, colour, monochrome, alwaysOutOf, ruleBelow};
}

// How the putts missed, over every putt whose flags were looked at.
struct PuttMisses {
  // The denominator of all the miss rows. Holed putts count in it too, so the misses are a share
  // of all described putts. One putt can raise several counters: short and left on a putt breaking
  // left adds to short, left and low, so the percentages need not sum to 100.
  int detailed = 0;
  int left = 0, right = 0, shortOnes = 0, longOnes = 0, low = 0, high = 0;

  void add(unsigned flags) {
    const unsigned side = flags & kPuttSideMask;
    const unsigned length = flags & kPuttLengthMask;
    const unsigned breaks = flags & kPuttBreakMask;
    if (side == kPuttHoled) {
      ++detailed;
      return;
    }
    // A break recorded without a side or length does not make the putt count.
    if (side == 0 && length == 0) return;  // nothing was said about this putt
    ++detailed;
    left += side == kPuttMissLeft;
    right += side == kPuttMissRight;
    shortOnes += length == kPuttShort;
    longOnes += length == kPuttLong;
    // Missing on the side the putt breaks to is missing low (below the hole); the other side,
    // high.
    low += (side == kPuttMissLeft && breaks == kPuttBreakLeft) ||
           (side == kPuttMissRight && breaks == kPuttBreakRight);
    high += (side == kPuttMissLeft && breaks == kPuttBreakRight) ||
            (side == kPuttMissRight && breaks == kPuttBreakLeft);
  }
};

// One column of "Averages".
struct AverageTally {
  // Sums and hits stand beside their own number of chances, because a hole may count for one
  // statistic and not another. Dividing by holes instead would dilute the averages with holes that
  // had no such chance.
  int holes = 0, gross = 0;
  int fairwayChances = 0, fairwayHits = 0;
  int drives = 0, driveLength = 0, longestDrive = 0;
  int sandChances = 0, sandSaves = 0;
  int upDownChances = 0, upDowns = 0;
  int puttingHoles = 0, putts = 0;
  int greens = 0, greenPutts = 0;
  int scrambleChances = 0, scrambles = 0;
};

void tally(AverageTally& t, const PlayerSlot& player, int hole, int par, bool tracked) {
  const int gross = player.gross[hole];
  const int putts = player.putts[hole];
  ++t.holes;
  t.gross += gross;
  if (par > 3) {
    const ShotSummary& drive = player.drive[hole];
    ++t.fairwayChances;
    t.fairwayHits += fairwayHit(drive);
    // A drive without a length is still a fairway chance, but stays out of the average length,
    // which it would pull down.
    if (drive.length != 0) {
      ++t.drives;
      t.driveLength += drive.length;
      t.longestDrive = std::max<int>(t.longestDrive, drive.length);
    }
  }
  const ShotSummary& chip = player.chip[hole];
  const bool saved = (chip.flags & kShotResultMask) == kShotResultSave;
  // A hole goes to sand saves or to up and downs, not both; one with no chip recorded goes to
  // neither.
  if ((chip.flags & kShotLieMask) == kShotLieBunker) {
    ++t.sandChances;
    t.sandSaves += saved;
  } else if (chip.flags != 0 || chip.length != 0) {
    ++t.upDownChances;
    t.upDowns += saved;
  }
  // A picked-up hole says nothing about the putting.
  if (!tracked || (player.holeMarks[hole] & kMarkRinged) != 0) return;
  ++t.puttingHoles;
  t.putts += putts;
  // On a par 4, a 5 with 3 putts took 2 strokes to the green, so it counts as a green in
  // regulation.
  if (greenInRegulation(gross, putts, par)) {
    ++t.greens;
    t.greenPutts += putts;
  } else if (par - 1 >= gross - putts) {
    // Only a green missed by exactly one stroke gets here: 3 strokes before the putts on a par 4.
    // It is a scramble when the hole still ends in par or better, so 3 + 1 putt counts and 3 + 2
    // does not.
    ++t.scrambleChances;
    t.scrambles += gross <= par;
  }
}

std::u16string tenths(int sum, int count) {
  // Whole-number division cuts off the rest: 17 strokes over 4 holes give 170 / 4 = 42, shown as
  // 4.2.
  return count == 0 ? u"" : formatTenths(sum * 10 / count);
}
std::u16string whole(int sum, int count) {
  return count == 0 ? u"" : formatText(u"%d", {sum / count});
}
std::u16string percent(int part, int count) { return whole(part * 100, count); }

}  // namespace

MoreShotsRecord storedMoreShots(const RoundRecord& round, int slot) {
  MoreShotsRecord more{};
  if (!hasPlayer(round, slot) || round.slots[slot].moreShotsId == 0) return more;
  if (CbReadWholeRecord(kMoreShotsDb, &more, sizeof more, round.slots[slot].moreShotsId) !=
      RecordState::whole)
    more = MoreShotsRecord{};
  // Anything but a whole record has been replaced by zeros, so what a failed read left behind does
  // not reach the caller.
  return more;
}

StatView totalsView(const RoundRecord& round, const CourseRecord& course, int slot) {
  int classes[6] = {};
  int played = 0, greens = 0, fairwayChances = 0, fairwayHits = 0;
  const bool tracked = hasPlayer(round, slot) && puttsTracked(round, slot);
  if (hasPlayer(round, slot)) {
    const PlayerSlot& player = round.slots[slot];
    const int tee = slotTee(round, slot);
    for (int h = 0; h < kHoleCount; ++h) {
      const int gross = player.gross[h];
      if (gross == 0) continue;
      const int par = coursePar(course, tee, h);
      ++played;
      // Index 2 is par. A 3 on a par 5 gives 0, and anything better is clamped there as well; an 8
      // on a par 4 gives 6 and is clamped to 5, the last class.
      ++classes[std::clamp(gross - par + 2, 0, 5)];
      greens += greenInRegulation(gross, player.putts[h], par);
      if (par > 3) {
        ++fairwayChances;
        fairwayHits += fairwayHit(player.drive[h]);
      }
    }
  }
  StatView view;
  view.played = played;
  view.rows = {
      row(u"Eagles", classes[0], played, kInkRed, kInkWhite),
      row(u"Birdies", classes[1], played, kInkRed, kInkWhite),
      row(u"Pars", classes[2], played, kInkBlue, kInkSilver),
      row(u"Bogeys", classes[3], played, kInkBlack, kInkBlack),
      row(u"Double bogeys", classes[4], played, kInkBlack, kInkBlack),
      row(u"Triple bogeys +", classes[5], played, kInkBlack, kInkBlack, true),
      row(u"Greens in reg.", tracked ? greens : kNotApplicable, played, kInkGreen, kInkSilver),
      row(u"Fairways hit", fairwayHits, fairwayChances, kInkGreen, kInkSilver),
  };
  return view;
}

StatView puttsView(const RoundRecord& round, const CourseRecord&, int slot,
                   const MoreShotsRecord* more) {
  int played = 0, one = 0, two = 0, three = 0;
  int shortRange = 0, shortOnePutts = 0, longRange = 0, longThreePutts = 0;
  PuttMisses misses;
  if (hasPlayer(round, slot)) {
    const PlayerSlot& player = round.slots[slot];
    const bool tracked = puttsTracked(round, slot);
    const bool second = more != nullptr && player.moreShotsId != 0;
    for (int h = 0; h < kHoleCount; ++h) {
      if (player.gross[h] == 0) continue;
      ++played;
      // Untracked holes still count as played, but the putt counts stay 0, which statRowText shows
      // as blank rows.
      if (!tracked) continue;
      const int putts = player.putts[h];
      const int length = player.firstPuttLength[h];
      one += putts == 1;
      two += putts == 2;
      three += putts >= 3;
      // The two ranges leave gaps: a first putt of 15 belongs to neither.
      if (length >= 4 && length <= 10) {
        ++shortRange;
        shortOnePutts += putts == 1;
      }
      if (length >= 21 && length <= 50) {
        ++longRange;
        longThreePutts += putts >= 3;
      }
      misses.add(player.firstPuttFlags[h]);
      if (second) misses.add(more->secondPutt[h].flags);
    }
  }
  const int detail = misses.detailed;
  StatView view;
  view.played = played;
  view.rows = {
      row(u"One putts", one, played, kInkRed, kInkWhite),
      row(u"Two putts", two, played, kInkBlue, kInkSilver),
      row(u"Three+ putts", three, played, kInkBlack, kInkBlack, true),
      row(u"1 putt 4-10'", shortOnePutts, shortRange, kInkRed, kInkWhite, false, true),
      row(u"3 putt 21-50'", longThreePutts, longRange, kInkBlack, kInkBlack, true, true),
      row(u"Missed high", misses.high, detail, kInkBlue, kInkSilver, false, true),
      row(u"Missed low", misses.low, detail, kInkBlack, kInkBlack, false, true),
      row(u"Missed long", misses.longOnes, detail, kInkBlue, kInkSilver, false, true),
      row(u"Missed short", misses.shortOnes, detail, kInkBlack, kInkBlack, false, true),
      row(u"Missed left", misses.left, detail, kInkBlack, kInkBlack, false, true),
      row(u"Missed right", misses.right, detail, kInkBlack, kInkBlack, false, true),
  };
  return view;
}

StatRowText statRowText(const StatRow& row, int played) {
  StatRowText text;
  const int v = row.count, t = row.outOf;
  // Tested before the not-applicable case, so a round with no hole played shows a blank row.
  if (t <= 0) return text;
  if (v == kNotApplicable) {
    text.figure = loadText(kTextNotApplicable);
    return text;
  }
  // Counts of every hole say nothing when none happened; counts of some holes say "0 / t".
  const bool ofEveryHole = t == played && !row.alwaysOutOf;
  if (v == 0 && ofEveryHole) return text;
  // With 18 holes played, 5 pars read "5" and 500 / 18 = 27%, while 0 of 14 fairways read "0 / 14"
  // and 0% without a bar. alwaysOutOf keeps the second form even when the denominator happens to
  // equal the holes played.
  text.figure = ofEveryHole ? formatText(u"%d", {v}) : formatText(u"%d / %d", {v, t});
  text.percent = formatText(u"%d%%", {v * 100 / t});
  if (v != 0) {
    text.barCount = v;
    text.barOutOf = t;
  }
  return text;
}

AveragesView averagesView(const RoundRecord& round, const CourseRecord& course, int slot) {
  AverageTally columns[kAverageColumns];
  if (hasPlayer(round, slot)) {
    const PlayerSlot& player = round.slots[slot];
    const int tee = slotTee(round, slot);
    const bool tracked = puttsTracked(round, slot);
    for (int h = 0; h < kHoleCount; ++h) {
      const int par = coursePar(course, tee, h);
      if (player.gross[h] == 0 || par < 3) continue;
      // Pars 3, 4 and 5 go to columns 0, 1 and 2, with a higher par joining the 5s; the par < 3
      // test above keeps the index from going negative. Column 3 takes every counted hole.
      tally(columns[std::min(par, 5) - 3], player, h, par, tracked);
      tally(columns[3], player, h, par, tracked);
    }
  }
  AveragesView view;
  // The loop below fills these rows by index, so reordering the labels means renumbering the
  // assignments.
  view.rows = {
      {u"Ave. Score", {}, false},   {u"Ave. Putts", {}, false},   {u"Ave. Putts, GIR", {}, true},
      {u"Ave. Drive", {}, false},   {u"Long Drive", {}, false},   {u"% Fairways", {}, true},
      {u"% Greens", {}, false},     {u"% Scrambling", {}, false}, {u"% Up & down", {}, false},
      {u"% Sand saves", {}, false},
  };
  for (size_t c = 0; c < kAverageColumns; ++c) {
    const AverageTally& t = columns[c];
    view.rows[0].values[c] = tenths(t.gross, t.holes);
    view.rows[1].values[c] = tenths(t.putts, t.puttingHoles);
    view.rows[2].values[c] = tenths(t.greenPutts, t.greens);
    view.rows[3].values[c] = whole(t.driveLength, t.drives);
    view.rows[4].values[c] = t.drives == 0 ? u"" : formatText(u"%d", {t.longestDrive});
    view.rows[5].values[c] = percent(t.fairwayHits, t.fairwayChances);
    view.rows[6].values[c] = percent(t.greens, t.puttingHoles);
    view.rows[7].values[c] = percent(t.scrambles, t.scrambleChances);
    view.rows[8].values[c] = percent(t.upDowns, t.upDownChances);
    view.rows[9].values[c] = percent(t.sandSaves, t.sandChances);
  }
  return view;
}

}  // namespace cb
