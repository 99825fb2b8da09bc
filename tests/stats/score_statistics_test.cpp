// The statistics views of one player: "Totals", "Putts" and "Averages" over small rounds built
// hole by hole, and how a row of counts is shown.
#include "stats/score_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/game_fixture.h"
#include "records/shot_record.h"

namespace cb {
namespace {

struct Hole {
  int par;
  int gross;
  int putts = 2;
  uint16_t drive = 0;  // ShotFlags of the tee shot
  int driveLength = 0;
  uint16_t chip = 0;
  int chipLength = 0;
  int firstPutt = 0;  // feet
  uint8_t firstPuttFlags = 0;
  bool ringed = false;
};

// Slot 0 plays the holes given from hole 1, tee 0; the rest of the course is par 4, unplayed.
test::TestRound roundOf(const std::vector<Hole>& holes, bool puttsKept = true) {
  test::TestRound t(1);
  t.round.puttsMask = puttsKept ? 1 : 0;
  PlayerSlot& slot = t.round.slots[0];
  for (size_t h = 0; h < holes.size(); ++h) {
    const Hole& hole = holes[h];
    t.course.par[0][h] = uint8_t(hole.par);
    slot.gross[h] = uint8_t(hole.gross);
    slot.putts[h] = uint8_t(hole.putts);
    slot.drive[h] = {uint16_t(hole.driveLength), hole.drive};
    slot.chip[h] = {uint16_t(hole.chipLength), hole.chip};
    slot.firstPuttLength[h] = uint8_t(hole.firstPutt);
    slot.firstPuttFlags[h] = hole.firstPuttFlags;
    if (hole.ringed) slot.holeMarks[h] = kMarkRinged;
  }
  return t;
}

std::vector<int> counts(const StatView& view) {
  std::vector<int> out;
  for (const StatRow& row : view.rows) out.push_back(row.count);
  return out;
}
std::vector<int> outOf(const StatView& view) {
  std::vector<int> out;
  for (const StatRow& row : view.rows) out.push_back(row.outOf);
  return out;
}

// What every row shows, label and figures: "Label|figure|percent|bar".
std::vector<std::u16string> shown(const StatView& view) {
  std::vector<std::u16string> out;
  for (const StatRow& row : view.rows) {
    const StatRowText t = statRowText(row, view.played);
    std::u16string line = std::u16string(row.label) + u"|" + t.figure + u"|" + t.percent;
    if (t.barCount != 0) line += u"|bar";
    out.push_back(line);
  }
  return out;
}

constexpr uint16_t kFairway = kShotResultFairway;
constexpr uint16_t kGreen = kShotResultGreen;

// The views of slot 0 over the round's own course.
StatView totals(const test::TestRound& t) { return totalsView(t.round, t.course, 0); }
StatView putts(const test::TestRound& t, const MoreShotsRecord* more = nullptr) {
  return puttsView(t.round, t.course, 0, more);
}
AveragesView averages(const test::TestRound& t) { return averagesView(t.round, t.course, 0); }

TEST(TotalsView, ClassesGreensAndFairways) {
  const StatView view = totals(roundOf({
      {4, 2, 0},                          // eagle (holed out)
      {5, 3, 1, kFairway},                // eagle
      {4, 3, 1, kFairway},                // birdie
      {3, 3, 2, kGreen, 180},             // par: a par-3 drive on the green is no fairway
      {4, 5, 2, 0, 0, 0, 0, 0, 0, true},  // bogey, picked up: counted like any hole
      {4, 6, 3},                          // double
      {4, 7, 2},                          // triple
      {4, 9, 2},
      {0, 4, 2},  // no par: gross + 2 puts it past triple
  }));
  EXPECT_EQ(view.played, 9);
  EXPECT_EQ(counts(view), (std::vector<int>{2, 1, 1, 1, 1, 3, 4, 2}));
  EXPECT_EQ(outOf(view), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 7}));
  EXPECT_TRUE(view.rows[5].ruleBelow);
}

TEST(TotalsView, RowsShownByWhatTheyCount) {
  // No fairway hit on ten par 4s and 5s of fourteen holes: "0 / 10", "0%".
  std::vector<Hole> holes(10, Hole{4, 5, 2});
  holes.insert(holes.end(), 4, Hole{3, 3, 2});
  const StatView some = totals(roundOf(holes));
  EXPECT_EQ(shown(some)[7], u"Fairways hit|0 / 10|0%");
  EXPECT_EQ(shown(some)[3], u"Bogeys|10|71%|bar");
  EXPECT_EQ(shown(some)[0], u"Eagles||");  // none of every hole: the label alone
  EXPECT_EQ(shown(some)[6], u"Greens in reg.|4|28%|bar");

  // Fourteen par 4s and 5s without a fairway: the label alone.
  const StatView all = totals(roundOf(std::vector<Hole>(14, Hole{4, 5, 2})));
  EXPECT_EQ(shown(all)[7], u"Fairways hit||");

  // Without putts "n/a" for the greens; with nothing played only labels.
  EXPECT_EQ(shown(totals(roundOf(holes, false)))[6], u"Greens in reg.|n/a|");
  for (const std::u16string& line : shown(totals(roundOf({}))))
    EXPECT_EQ(line.substr(line.find(u'|')), u"||");
}

TEST(StatRowText, FiguresPercentAndBar) {
  struct Case {
    StatRow row;
    int played;
    const char16_t* figure;
    const char16_t* percent;
    bool bar;
  };
  const Case cases[] = {
      {{u"a", 3, 9}, 9, u"3", u"33%", true},
      {{u"a", 0, 9}, 9, u"", u"", false},
      {{u"a", 0, 7}, 9, u"0 / 7", u"0%", false},
      {{u"a", 2, 3}, 9, u"2 / 3", u"66%", true},
      {{u"a", 0, 0}, 9, u"", u"", false},
      {{u"a", kNotApplicable, 9}, 9, u"n/a", u"", false},
      {{u"a", kNotApplicable, 0}, 0, u"", u"", false},
      // Rows of putts with detail always show the number they are out of.
      {{u"a", 0, 9, 0, 0, true}, 9, u"0 / 9", u"0%", false},
      {{u"a", 9, 9, 0, 0, true}, 9, u"9 / 9", u"100%", true},
  };
  for (const Case& c : cases) {
    const StatRowText t = statRowText(c.row, c.played);
    SCOPED_TRACE(testing::Message() << c.row.count << " of " << c.row.outOf);
    EXPECT_EQ(t.figure, c.figure);
    EXPECT_EQ(t.percent, c.percent);
    EXPECT_EQ(t.barCount != 0, c.bar);
  }
}

TEST(PuttsView, HowEachPuttMissed) {
  struct Case {
    uint8_t flags;
    // Missed high, low, long, short, left, right; putts with detail.
    std::vector<int> expected;
  };
  const Case cases[] = {
      {kPuttHoled, {0, 0, 0, 0, 0, 0, 1}},
      {0, {0, 0, 0, 0, 0, 0, 0}},
      {kPuttBreakLeft, {0, 0, 0, 0, 0, 0, 0}},  // a break alone says nothing of the putt
      {kPuttMissLeft, {0, 0, 0, 0, 1, 0, 1}},
      {kPuttMissRight | kPuttShort, {0, 0, 0, 1, 0, 1, 1}},
      {kPuttLong, {0, 0, 1, 0, 0, 0, 1}},
      {kPuttMissLeft | kPuttBreakLeft, {0, 1, 0, 0, 1, 0, 1}},
      {kPuttMissLeft | kPuttBreakRight, {1, 0, 0, 0, 1, 0, 1}},
      {kPuttMissRight | kPuttBreakLeft, {1, 0, 0, 0, 0, 1, 1}},
      {kPuttMissRight | kPuttBreakRight | kPuttLong, {0, 1, 1, 0, 0, 1, 1}},
      {kPuttMissRight | kPuttBreakStraight, {0, 0, 0, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << int(c.flags));
    Hole hole{4, 5, 2};
    hole.firstPuttFlags = c.flags;
    const StatView view = putts(roundOf({hole}));
    const std::vector<int> all = counts(view);
    std::vector<int> got(all.begin() + 5, all.end());
    got.push_back(view.rows[5].outOf);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(PuttsView, PuttsRangesAndTheSecondPutt) {
  std::vector<Hole> holes;
  // First putts of 3 to 51 feet with one, two or three putts.
  for (int feet : {3, 4, 10, 11, 20, 21, 50, 51}) {
    Hole hole{4, 5, feet <= 10 ? 1 : 3};
    hole.firstPutt = feet;
    hole.firstPuttFlags = kPuttMissLeft;
    holes.push_back(hole);
  }
  holes.push_back(Hole{4, 4, 2});
  test::TestRound t = roundOf(holes);
  MoreShotsRecord more{};
  more.secondPutt[0].flags = kPuttMissRight | kPuttShort;
  more.secondPutt[1].flags = kPuttHoled;

  // Without a shot record named by the slot the second putts are not looked at.
  StatView view = putts(t, &more);
  EXPECT_EQ(counts(view), (std::vector<int>{3, 1, 5, 2, 2, 0, 0, 0, 0, 8, 0}));
  EXPECT_EQ(outOf(view), (std::vector<int>{9, 9, 9, 2, 2, 8, 8, 8, 8, 8, 8}));
  t.round.slots[0].moreShotsId = 400;
  view = putts(t, &more);
  EXPECT_EQ(counts(view), (std::vector<int>{3, 1, 5, 2, 2, 0, 0, 0, 1, 8, 1}));
  EXPECT_EQ(view.rows[5].outOf, 10);
  EXPECT_EQ(shown(view)[4], u"3 putt 21-50'|2 / 2|100%|bar");
  EXPECT_EQ(shown(view)[6], u"Missed low|0 / 10|0%");

  // A player who keeps no putts: the labels alone.
  t.round.puttsMask = 0;
  for (const std::u16string& line : shown(putts(t, &more)))
    EXPECT_EQ(line.substr(line.find(u'|')), u"||");
}

std::vector<std::u16string> column(const AveragesView& view, int c) {
  std::vector<std::u16string> out;
  for (const AverageRow& row : view.rows) out.push_back(row.values[size_t(c)]);
  return out;
}

TEST(AveragesView, ByParOfTheHole) {
  constexpr uint16_t kBunker = kShotLieBunker;
  constexpr uint16_t kSaved = kShotResultSave;
  const test::TestRound t = roundOf({
      // Par 3s: a drive onto the green is neither a fairway nor a drive; one bunker save.
      {3, 3, 2, kGreen, 180},
      {3, 3, 1, 0, 0, kBunker | kSaved, 8},
      // Par 4s: fairway with a green in regulation; a missed fairway scrambled after a chip;
      // a picked-up hole left out of the putting.
      {4, 4, 2, kFairway, 250},
      {4, 4, 1, 0x100, 270, 17, 15},  // missed left; a pitch, not saved
      {4, 7, 2, kFairway, 230, 0, 0, 0, 0, true},
      // Par 5: two putts on in three, after a chip that was no save.
      {5, 5, 2, 0, 0, 0, 12},
      // Par 6 counts as a 5 (a scrambling chance missed); no par and par 2 count nowhere.
      {6, 8, 3, 0, 300},
      {0, 4, 2, kFairway, 260},
      {2, 2, 1},
  });
  const AveragesView view = averages(t);
  ASSERT_EQ(view.rows.size(), 10u);
  EXPECT_EQ(view.rows[7].label, std::u16string(u"% Scrambling"));
  EXPECT_TRUE(view.rows[2].ruleBelow);
  EXPECT_TRUE(view.rows[5].ruleBelow);
  // Score, putts, GIR putts, drive, long drive, fairways, greens, scrambling, up and down, sand.
  EXPECT_EQ(column(view, 0), (std::vector<std::u16string>{u"3.0", u"1.5", u"2.0", u"", u"", u"",
                                                          u"50", u"100", u"", u"100"}));
  EXPECT_EQ(column(view, 1), (std::vector<std::u16string>{u"5.0", u"1.5", u"2.0", u"250", u"270",
                                                          u"66", u"50", u"100", u"0", u""}));
  EXPECT_EQ(column(view, 2), (std::vector<std::u16string>{u"6.5", u"2.5", u"2.0", u"300", u"300",
                                                          u"0", u"50", u"0", u"0", u""}));
  EXPECT_EQ(column(view, 3), (std::vector<std::u16string>{u"4.8", u"1.8", u"2.0", u"262", u"300",
                                                          u"40", u"50", u"66", u"0", u"100"}));
  // Nothing played, or no putts kept: blanks.
  for (const std::u16string& value : column(averages(roundOf({})), 3)) EXPECT_EQ(value, u"");
  const AveragesView noPutts = averages(roundOf({{4, 5, 2}}, false));
  EXPECT_EQ(noPutts.rows[0].values[3], u"5.0");
  EXPECT_EQ(noPutts.rows[1].values[3], u"");
  EXPECT_EQ(noPutts.rows[6].values[3], u"");
}

}  // namespace
}  // namespace cb
