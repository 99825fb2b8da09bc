// The figures of the two scorecards: the lines under a player's card, the nine pages of the
// round scorecard with their tee rows, the cell styles and the money of the games.
#include "stats/scorecard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "games/game_fixture.h"
#include "games/game_money.h"
#include "records/player_record.h"
#include "store/store.h"
#include "support/sample_records.h"
#include "support/temp_store.h"

namespace cb {
namespace {

constexpr int kSkinsType = 0;

std::u16string linesOf(const PlayerScorecardView& view) {
  std::u16string out;
  for (const SummaryLine& line : view.lines)
    out += (out.empty() ? u"" : u", ") + line.label + u" " + line.value;
  return out;
}

// Stroke indexes odd on the front nine and even on the back, so that a handicap below 18 gives
// strokes on both nines.
test::TestRound spreadRound(int courseHandicap) {
  test::TestRound t(1);
  for (int h = 0; h < kHoleCount; ++h)
    t.course.holeHandicap[0][h] = uint8_t(h < 9 ? 2 * h + 1 : 2 * (h - 9) + 2);
  t.round.slots[0].courseHandicap = int8_t(courseHandicap);
  return t;
}

TEST(PlayerScorecardView, LinesUnderTheCard) {
  enum : int { kPutts = 1, kStableford = 2, kPenalties = 4 };  // two penalty strokes on hole 1
  struct Case {
    const char* name;
    int courseHandicap;
    std::vector<int> gross;  // from hole 1
    int options;
    const char16_t* expected;  // the lines as label and figure
  };
  const std::vector<int> nine(9, 5), twelve(12, 5), eighteen(18, 5);
  const Case cases[] = {
      {"nothing played", 12, {}, kPutts, u"Hdcp 12, Putts 0"},
      // Of 15 strokes, the front nine's odd indexes 1 to 15 give eight.
      {"nine: its strokes", 15, nine, kPutts, u"Total 45, Hdcp 8, Net 37, Putts 18"},
      {"nine, plus handicap", -2, nine, 0, u"Total 45, Hdcp +1, Net 46"},
      {"twelve: against par", 10, twelve, 0, u"Total 60, Hdcp 10, Par +12"},
      {"level par", 10, {4, 3, 5}, 0, u"Total 12, Hdcp 10, Par Even"},
      {"under par", 10, {3, 3}, 0, u"Total 6, Hdcp 10, Par -1"},
      {"eighteen, no handicap: no net", 0, eighteen, 0, u"Total 90, Hdcp 0"},
      {"eighteen", 14, eighteen, 0, u"Total 90, Hdcp 14, Net 76"},
      {"Stableford", 18, {5, 6, 4}, kStableford, u"Total 15, Hdcp 18, Points 6"},
      {"penalties", 0, {6}, kPutts | kPenalties, u"Total 6, Hdcp 0, Par +2, Putts 2, Penalties 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestRound t = spreadRound(c.courseHandicap);
    t.par(1, 3);
    t.par(2, 5);
    for (size_t h = 0; h < c.gross.size(); ++h) {
      t.round.slots[0].gross[h] = uint8_t(c.gross[h]);
      t.round.slots[0].putts[h] = 2;
    }
    t.round.slots[0].penalties[0] = (c.options & kPenalties) ? 2 : 0;
    t.round.puttsMask = (c.options & kPutts) ? 1 : 0;
    t.round.roundFlags = (c.options & kStableford) ? kStablefordFlag : 0;
    const PlayerScorecardView view = playerScorecardView(t.round, t.course, 0);
    EXPECT_EQ(linesOf(view), c.expected);
  }
}

TEST(PlayerScorecardView, BlocksShowScoresAndParsOfEachNine) {
  test::TestRound t(1);
  t.score(0, {3});
  t.score(1, {6});
  t.mark(0, 1, kMarkRinged);
  t.par(12, 0);  // the back nine lacks a par
  const PlayerScorecardView view = playerScorecardView(t.round, t.course, 0);
  const CardBlock& front = view.blocks[0];
  const CardBlock& back = view.blocks[1];
  EXPECT_EQ(front.totalLabel, u"out");
  EXPECT_EQ(back.holeNumbers[0], u"10");
  EXPECT_EQ(front.scores[0].text, u"3");
  EXPECT_EQ(front.scores[0].style, ScoreStyle::birdie);
  EXPECT_EQ(front.scores[1].text, u"\u00D8");
  EXPECT_EQ(front.scores[2].text, u"");
  EXPECT_EQ(front.scoreTotal, u"9");
  EXPECT_EQ(back.scoreTotal, u"0");  // drawn even when nothing was played
  EXPECT_EQ(front.parTotal, u"36");
  EXPECT_EQ(back.pars[3], u"");   // no digit for a par not entered
  EXPECT_EQ(back.parTotal, u"");  // nor a total without all nine
}

TEST(ScoreStyle, ByRelationToParWithAndWithoutColour) {
  struct Case {
    int gross, par;
    bool ringed;
    ScoreStyle style;
    CellInk colour, monochrome;
  };
  // Text, back, back filled, bold.
  const CellInk plain{kInkBlack, kInkWhite, false, false};
  const CellInk blue{kInkBlue, kInkWhite, false, true}, bold{kInkBlack, kInkWhite, false, true};
  const CellInk red{kInkRed, kInkWhite, false, true}, reversed{kInkWhite, kInkBlack, true, false};
  const CellInk onRed{kInkWhite, kInkRed, true, true}, onBlack{kInkWhite, kInkBlack, true, true};
  const Case cases[] = {
      {5, 4, false, ScoreStyle::plain, plain, plain},
      {4, 0, false, ScoreStyle::plain, plain, plain},  // no par: nothing to compare with
      {4, 4, false, ScoreStyle::par, blue, bold},
      {3, 4, false, ScoreStyle::birdie, red, reversed},
      {2, 4, false, ScoreStyle::eagle, onRed, onBlack},
      {1, 5, false, ScoreStyle::eagle, onRed, onBlack},
      {3, 4, true, ScoreStyle::ringed, plain, plain},
  };
  auto same = [](const CellInk& a, const CellInk& b) {
    return a.text == b.text && a.back == b.back && a.filled == b.filled && a.bold == b.bold;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gross << " on par " << c.par);
    EXPECT_EQ(scoreStyle(c.gross, c.par, c.ringed), c.style);
    EXPECT_TRUE(same(cellInk(c.style, true), c.colour));
    EXPECT_TRUE(same(cellInk(c.style, false), c.monochrome));
  }
}

class RoundNinePage : public test::TempStoreTest {
 protected:
};

TEST_F(RoundNinePage, PlayersThenTheTeesTheSlotsPlay) {
  test::TestRound t(2);
  std::strcpy(t.course.teeName[0], "Blue");
  std::strcpy(t.course.teeName[1], "White");
  std::strcpy(t.course.teeName[3], "Red");
  for (int tee = 1; tee < kTeeCount; ++tee)
    for (int h = 0; h < kHoleCount; ++h) {
      t.course.par[tee][h] = 4;
      t.course.holeHandicap[tee][h] = uint8_t(h + 1);
    }
  t.course.par[1][4] = 0;
  t.round.slots[0].playerId = test::addPlayer({.card = u"Ann"});  // slot 1's player cannot be read
  t.round.slots[0].tee = 1;
  t.round.slots[1].tee = 2;  // a tee without a name gets no row
  // The empty slots keep tee 0 (Blue); nobody plays Red.
  t.round.slots[1].courseHandicap = 18;
  t.score(0, {4, 3});
  t.score(1, {5, 4});
  t.mark(1, 1, kMarkRinged);
  t.score(2, {3, 0});

  const NinePage gross = roundNinePage(t.round, t.course, 0, false);
  EXPECT_EQ(gross.totalLabel, u"out");
  ASSERT_EQ(gross.players.size(), 2u);
  EXPECT_EQ(gross.players[0].label, u"Ann");
  EXPECT_EQ(gross.players[1].label, u"2");
  EXPECT_EQ(gross.players[0].cells[0].text, u"4");
  EXPECT_EQ(gross.players[1].cells[0].style, ScoreStyle::birdie);
  EXPECT_EQ(gross.players[1].cells[1].text, u"\u00D8");
  EXPECT_EQ(gross.players[0].cells[2].text, u"3");
  EXPECT_EQ(gross.players[0].total, u"12");
  ASSERT_EQ(gross.tees.size(), 2u);
  EXPECT_EQ(gross.tees[0].label, u"Blue");
  EXPECT_EQ(gross.tees[1].label, u"White");
  EXPECT_EQ(gross.tees[1].cells[4].text, u"");
  EXPECT_EQ(gross.tees[1].total, u"32");  // the pars that are there

  // Points in place of strokes: plain, a ringed hole none; a nine without scores has no total.
  const NinePage points = roundNinePage(t.round, t.course, 0, true);
  EXPECT_EQ(points.players[1].cells[0].text, u"4");  // a birdie with a stroke
  EXPECT_EQ(points.players[1].cells[0].style, ScoreStyle::plain);
  EXPECT_EQ(points.players[1].cells[1].text, u"0");
  const NinePage back = roundNinePage(t.round, t.course, 1, false);
  EXPECT_EQ(back.totalLabel, u"in");
  EXPECT_EQ(back.holeNumbers[8], u"18");
  EXPECT_EQ(back.players[0].total, u"");
}

TEST_F(RoundNinePage, GameMoneyOfThePlayersInGames) {
  test::TestRound t(3);
  for (int s = 0; s < 3; ++s)
    t.round.slots[s].playerId = test::addPlayer({.card = s == 0 ? u"Al" : u"Bo"});
  t.scoreHoles(0, 17, {4, 5, 4});
  t.score(0, {3, 5, 4});
  GameSet set;
  test::storeRound(t.round, set, {test::makeGame(t.round, kSkinsType, {1, 1, 0})});
  const std::vector<MoneyLine> lines = gameMoneyLines(t.round, t.course, set, u"$", u'.');
  int64_t money[kSlotCount];
  allWinnings(t.round, t.course, set, -1, money);
  ASSERT_EQ(lines.size(), 2u);  // the third player plays no game
  for (const MoneyLine& line : lines) {
    EXPECT_EQ(line.winnings, money[line.slot]);
    EXPECT_EQ(line.text, moneyTotalText(line.winnings, u"$", u'.'));
  }
  EXPECT_EQ(lines[1].text.front(), u'(');  // Bo lost
  EXPECT_EQ(lines[0].name, u"Al");

  t.scoreHoles(0, 17, {4, 4, 4});  // every hole halved
  EXPECT_EQ(gameMoneyLines(t.round, t.course, set, u"$", u'.')[0].text, u"Even");
}

// The card's page follows the golfer round the course only at the turns: the first hole shows
// the front nine, the eleventh the back; any other hole leaves the page the golfer chose.
TEST(RoundScorecardPage, TurnsOnTheFirstAndTheEleventhHoleOnly) {
  struct Step {
    int hole;  // -1: the golfer turns to the games
    ScorecardPage shown;
  } steps[] = {
      {0, ScorecardPage::front},  {-1, ScorecardPage::games}, {1, ScorecardPage::games},
      {9, ScorecardPage::games},  {10, ScorecardPage::back},  {11, ScorecardPage::back},
      {-1, ScorecardPage::games}, {17, ScorecardPage::games}, {0, ScorecardPage::front},
  };
  RunChoices choices;
  choices.roundPage = ScorecardPage::back;
  for (const Step& step : steps) {
    if (step.hole < 0)
      choices.roundPage = ScorecardPage::games;
    else
      scorecardHoleChanged(choices, step.hole);
    EXPECT_EQ(choices.roundPage, step.shown) << step.hole;
  }
}

}  // namespace
}  // namespace cb
