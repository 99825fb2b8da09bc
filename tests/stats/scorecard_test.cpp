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
#include "players/player_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

constexpr int kSkinsType = 0;

using Lines = std::vector<std::pair<std::u16string, std::u16string>>;

Lines linesOf(const PlayerScorecardView& view) {
  Lines out;
  for (const SummaryLine& line : view.lines) out.emplace_back(line.label, line.value);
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
  struct Case {
    const char* name;
    int courseHandicap;
    std::vector<int> gross;  // from hole 1
    bool stableford;
    bool puttsKept;
    int penalties;  // on hole 1
    Lines expected;
  };
  const std::vector<int> nine(9, 5);
  const std::vector<int> eighteen(18, 5);
  const Case cases[] = {
      {"nothing played", 12, {}, false, true, 0, {{u"Hdcp", u"12"}, {u"Putts", u"0"}}},
      // Of 15 strokes, the front nine's odd indexes 1 to 15 give eight.
      {"nine: the strokes of those nine", 15, nine, false, true, 0,
       {{u"Total", u"45"}, {u"Hdcp", u"8"}, {u"Net", u"37"}, {u"Putts", u"18"}}},
      {"nine with a plus handicap", -2, nine, false, false, 0,
       {{u"Total", u"45"}, {u"Hdcp", u"+1"}, {u"Net", u"46"}}},
      {"twelve: against the par played", 10, std::vector<int>(12, 5), false, false, 0,
       {{u"Total", u"60"}, {u"Hdcp", u"10"}, {u"Par", u"+12"}}},
      {"level par", 10, {4, 3, 5}, false, false, 0,
       {{u"Total", u"12"}, {u"Hdcp", u"10"}, {u"Par", u"Even"}}},
      {"under par", 10, {3, 3}, false, false, 0,
       {{u"Total", u"6"}, {u"Hdcp", u"10"}, {u"Par", u"-1"}}},
      {"eighteen with no handicap: neither net nor par", 0, eighteen, false, false, 0,
       {{u"Total", u"90"}, {u"Hdcp", u"0"}}},
      {"eighteen", 14, eighteen, false, false, 0,
       {{u"Total", u"90"}, {u"Hdcp", u"14"}, {u"Net", u"76"}}},
      {"Stableford", 18, {5, 6, 4}, true, false, 0,
       {{u"Total", u"15"}, {u"Hdcp", u"18"}, {u"Points", u"6"}}},
      {"penalties", 0, {6}, false, true, 2,
       {{u"Total", u"6"}, {u"Hdcp", u"0"}, {u"Par", u"+2"}, {u"Putts", u"2"},
        {u"Penalties", u"2"}}},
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
    t.round.slots[0].penalties[0] = uint8_t(c.penalties);
    t.round.puttsMask = c.puttsKept ? 1 : 0;
    t.round.roundFlags = c.stableford ? kStablefordFlag : 0;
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
  EXPECT_EQ(back.pars[3], u"");  // no digit for a par not entered
  EXPECT_EQ(back.parTotal, u"");  // nor a total without all nine
}

TEST(ScoreStyle, ByRelationToParWithAndWithoutColour) {
  struct Case {
    int gross, par;
    bool ringed;
    ScoreStyle style;
    CellInk colour, monochrome;
  };
  const CellInk plain{kInkBlack, kInkWhite, false, false};
  const Case cases[] = {
      {5, 4, false, ScoreStyle::plain, plain, plain},
      {4, 0, false, ScoreStyle::plain, plain, plain},  // no par: nothing to compare with
      {4, 4, false, ScoreStyle::par, {kInkBlue, kInkWhite, false, true},
       {kInkBlack, kInkWhite, false, true}},
      {3, 4, false, ScoreStyle::birdie, {kInkRed, kInkWhite, false, true},
       {kInkWhite, kInkBlack, true, false}},
      {2, 4, false, ScoreStyle::eagle, {kInkWhite, kInkRed, true, true},
       {kInkWhite, kInkBlack, true, true}},
      {1, 5, false, ScoreStyle::eagle, {kInkWhite, kInkRed, true, true},
       {kInkWhite, kInkBlack, true, true}},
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
  uint32_t addPlayer(const char* card) {
    PlayerRecord p{};
    std::strcpy(p.cardName, card);
    uint32_t id = 0;
    EXPECT_EQ(CbNewRecord(kPlayerDb, &p, sizeof p, &id, 1), 1);
    return id;
  }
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
  t.round.slots[0].playerId = addPlayer("Ann");  // slot 1's player cannot be read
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
  for (int s = 0; s < 3; ++s) t.round.slots[s].playerId = addPlayer(s == 0 ? "Al" : "Bo");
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

}  // namespace
}  // namespace cb
