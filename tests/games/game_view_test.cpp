// What the screens of a round in play show of its games, without a window: the per-hole game
// scorecard, a player's standings lines and footer, the called press and the Wolf partners.
#include "games/game_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/game_fixture.h"
#include "games/game_money.h"
#include "games/game_scoring.h"
#include "games/game_standing.h"
#include "games/game_types.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::makeGame;
using test::TestRound;

constexpr int kSkins = 0;
constexpr int kNassau = 5;
constexpr int kBingoBangoBongo = 13;

// Only the sign of result is compared, so a case says 1, 0 or -1 whatever size the cell carries;
// text must match exactly. Holes count from 0.
struct CellCase {
  int hole;
  bool shown;
  std::u16string text;
  int result;
};

// Holes without a case go unchecked, so a list need name only the holes that matter to it.
void expectCells(const GameScorecard& card, const std::vector<CellCase>& cases) {
  for (const CellCase& c : cases) {
    const ScorecardCell& cell = card.cells[c.hole];
    EXPECT_EQ(cell.shown, c.shown) << "hole " << c.hole;
    EXPECT_EQ(cell.text, c.text) << "hole " << c.hole;
    EXPECT_EQ(cell.result > 0 ? 1 : cell.result < 0 ? -1 : 0, c.result) << "hole " << c.hole;
  }
}

class GameViewTest : public test::TempStoreTest {};

// A card adds up only the holes its own player scored. Slot 0 stands at 1 after hole 3, where an
// opponent without a score counts as beaten; hole 4 costs nothing, so the win on hole 5 makes 2,
// not 1. Slot 1 in turn skips hole 3 and goes from level to 1 on hole 4. The text is the standing
// after the hole and the result is that hole's own outcome, so "=" with -1 means a lead just lost.
TEST_F(GameViewTest, ScorecardOfAMatchGameRunsOnTheHolesThePlayerScored) {
  TestRound t(2);
  t.score(0, {4, 5});  // won
  t.score(1, {5, 4});  // lost: back to all square
  t.score(2, {4, 4});  // halved
  t.score(3, {3, 0});  // the other player has not scored: the card fills in all the same
  t.score(4, {0, 4});  // not scored by this player
  t.score(5, {4, 6});
  t.score(6, {6, 4});
  t.score(7, {6, 4});
  const GameEntry skins = makeGame(t.round, kSkins, {1, 1});
  expectCells(gameScorecard(t.round, t.course, skins, 0), {{0, true, u"1", 1},
                                                           {1, true, u"=", -1},
                                                           {2, true, u"=", 0},
                                                           {3, true, u"1", 1},
                                                           {4, false, u"", 0},
                                                           {5, true, u"2", 1},
                                                           {6, true, u"1", -1},
                                                           {7, true, u"=", -1},
                                                           {8, false, u"", 0}});
  // The other player's card of the same holes; a slot outside the game has none.
  expectCells(gameScorecard(t.round, t.course, skins, 1),
              {{0, true, u"-1", -1}, {3, false, u"", 0}, {4, true, u"1", 1}});
  const GameScorecard outside = gameScorecard(t.round, t.course, skins, 2);
  for (const ScorecardCell& cell : outside.cells) EXPECT_FALSE(cell.shown);
}

// Nine wins bring the front to 9, yet losing hole 9 shows -1 and not 8, because the count restarts
// there. The halved hole 10 keeps the text -1 but has result 0.
TEST_F(GameViewTest, ScorecardOfANassauStartsEachNineAfreshAndAPressKeepsToItsHoles) {
  TestRound t(2);
  t.scoreHoles(0, 8, {4, 5});  // nine up on the front
  t.score(9, {5, 4});
  t.score(10, {4, 4});
  const GameEntry nassau = makeGame(t.round, kNassau, {1, 1});
  expectCells(gameScorecard(t.round, t.course, nassau, 0),
              {{0, true, u"1", 1}, {8, true, u"9", 1}, {9, true, u"-1", -1}, {10, true, u"-1", 0}});
  // The press copies the game and narrows its holes, both ends included: holes 4 to 8 are five
  // wins, hence 5 on hole 8, and the cells on either side stay blank.
  GameEntry press = nassau;
  press.firstHole = 4;
  press.lastHole = 8;
  expectCells(gameScorecard(t.round, t.course, press, 0),
              {{3, false, u"", 0}, {4, true, u"1", 1}, {8, true, u"5", 1}, {9, false, u"", 0}});
}

// Cells hold the points of the single hole, not a running sum: slot 0 has 2 and then 1, not 3. The
// result stays 0 even where points were made. Clearing the gross score on hole 2 blanks slot 0's
// cell, while slot 1, who did score, shows an explicit 0.
TEST_F(GameViewTest, ScorecardOfAPointsGameShowsEachHolesPoints) {
  TestRound t(3);
  t.scoreHoles(0, 2, {4, 4, 4});
  t.mark(0, 0, kMarkBingo | kMarkBongo);
  t.mark(0, 1, kMarkBango);
  t.round.slots[0].gross[2] = 0;
  const GameEntry bbb = makeGame(t.round, kBingoBangoBongo, {1, 1, 1});
  expectCells(gameScorecard(t.round, t.course, bbb, 0),
              {{0, true, u"2", 0}, {1, true, u"1", 0}, {2, false, u"", 0}});
  expectCells(gameScorecard(t.round, t.course, bbb, 1), {{0, true, u"0", 0}, {2, true, u"0", 0}});
}

// In the points game each player is measured against each of the others. The marks give slot 2
// three points and the rest none, so slot 0 is 3 behind one player and level with the other: -3.
TEST_F(GameViewTest, StandingsListTheGamesThePlayerPlaysWithTheEnginesFigures) {
  TestRound t(3);
  t.scoreHoles(0, 3, {4, 5, 6});
  GameSet set;
  set.id = 1;  // in memory only
  set.entries = {makeGame(t.round, kSkins, {1, 1, 0}),
                 makeGame(t.round, kBingoBangoBongo, {1, 1, 1})};
  t.mark(2, 0, kMarkBingo);
  t.mark(2, 1, kMarkBingo | kMarkBango);
  t.round.gameCount = 2;
  // Player 3 plays only the second game: one line, carrying that game's index.
  const std::vector<StandingsLine> third = standingsLines(t.round, t.course, set, 2, 3);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].game, 1);
  EXPECT_EQ(third[0].name, u"Bingo-bango-bongo");
  EXPECT_EQ(third[0].points, u"+6");  // 3 points against two players with none
  const std::vector<StandingsLine> first = standingsLines(t.round, t.course, set, 0, 3);
  ASSERT_EQ(first.size(), 2u);
  // The first check ties the line to the scoring engine and the second pins the value: slot 0 wins
  // holes 0 to 3 with 4 against 5, one skin each.
  EXPECT_EQ(first[0].points, standingText(standing(t.round, t.course, set.entries[0], 0, 3), u'e'));
  EXPECT_EQ(first[0].points, u"+4");
  EXPECT_EQ(first[1].points, u"-3");
  // Through an earlier hole the standings are those of that hole.
  EXPECT_EQ(standingsLines(t.round, t.course, set, 0, 0)[0].points, u"+1");

  // Total and stake belong to the game asked for, here index 0, but winnings cover all the
  // player's games: $4.00 lost at skins and $3.00 at points. A loss is put in parentheses.
  const StandingsFooter skins = standingsFooter(t.round, t.course, set, 1, 0, 3, u"$");
  EXPECT_EQ(skins.total, u"");  // a match game has no points total
  EXPECT_EQ(skins.stake, u"$1.00");
  // Four skins lost, and three bingo-bango-bongo points behind the third player.
  EXPECT_EQ(totalWinnings(t.round, t.course, set, 1, 3), -700);
  EXPECT_EQ(skins.winnings, u"($7.00)");
  // The footer's total is the player's own 3 points, unlike the +6 of the standings line. Winnings
  // are 6 points at 1.00, written with the decimal character passed in.
  const StandingsFooter points = standingsFooter(t.round, t.course, set, 2, 1, 3, u"EU", u',');
  EXPECT_EQ(points.total, u"+3");
  EXPECT_EQ(points.winnings, u"EU6,00");
  EXPECT_EQ(standingsFooter(t.round, t.course, set, 0, 1, 3, u"$").total, u"0");
  EXPECT_FALSE(skins.pressOffered);
  EXPECT_FALSE(skins.wonLastHoleShown);
}

// The hole on offer depends on the start: it is the one just before it, wrapping at 18, so a start
// on 4 ends on 3. Starts on 0 and 9 also get the offer after nine holes, on 8 and 17. Hole 17 is
// only the fourteenth of a round begun on 4, so a tie there gets none.
TEST_F(GameViewTest, WonLastHoleIsOfferedOnATiedFinalHoleOnly) {
  struct Case {
    int start;
    int hole;
    bool tied;
    bool offered;
  };
  const Case cases[] = {
      {0, 17, true, true}, {0, 8, true, true},  {0, 16, true, false}, {0, 17, false, false},
      {9, 8, true, true},  {9, 17, true, true}, {4, 3, true, true},   {4, 17, true, false},
  };
  for (const Case& c : cases) {
    TestRound t(2, c.start);
    t.score(c.hole, {4, c.tied ? 4 : 5});
    const GameEntry skins = makeGame(t.round, kSkins, {1, 1});
    EXPECT_EQ(wonLastHoleOffered(t.round, t.course, skins, c.hole), c.offered)
        << c.start << " " << c.hole;
  }
  // A type that never settles a final hole this way.
  TestRound t(2);
  t.score(17, {4, 4});
  EXPECT_FALSE(wonLastHoleOffered(t.round, t.course, makeGame(t.round, kNassau, {1, 1}), 17));
}

// With separate stakes on, the proposal comes from the nine being played and not from the wager of
// 5: hole 4 gives 2.50, hole 12 gives 0.05. The question counts holes from 1, so hole 4 is asked
// about as number 5.
TEST_F(GameViewTest, PressOfferProposesTheStakeOfTheNineAndTakesWhatIsTyped) {
  TestRound t(2);
  GameSet set;
  set.id = 1;  // in memory only
  GameEntry nassau = makeGame(t.round, kNassau, {1, 1}, kPresses);
  nassau.wager = 5;
  setSeparateStakes(nassau, true, {2, 50}, {0, 5});
  set.entries = {nassau};
  t.round.gameCount = 1;

  PressOffer front = pressOffer(t.round, set, 0, 4);
  EXPECT_TRUE(front.offered);
  EXPECT_EQ(front.question, u"Press Nassau game starting on hole number 5?");
  EXPECT_EQ(front.whole, u"2");
  EXPECT_EQ(front.cents, u"50");
  PressOffer back = pressOffer(t.round, set, 0, 12);
  EXPECT_EQ(back.whole, u"");  // a zero part is left empty
  EXPECT_EQ(back.cents, u"05");
  // The set holds one game, so index 1 is past its end; an index outside the set gets a refusal
  // rather than a read of a missing entry.
  EXPECT_FALSE(pressOffer(t.round, set, 1, 4).offered);
  EXPECT_FALSE(pressOffer(t.round, set, -1, 4).offered);
  EXPECT_TRUE(pressOffered(t.round, set, 0));
  set.entries[0].options |= kPressed;
  EXPECT_FALSE(pressOffered(t.round, set, 0));

  // An empty field reads as zero, and cents are taken as a plain number, so "5" is 5 cents and not
  // 50. The whole part must fit 16 bits: 65535 passes and 65536 gives no stake.
  struct Field {
    std::u16string whole, cents;
    bool fits;
    int wholeValue, centsValue;
  };
  const Field fields[] = {{u"", u"", true, 0, 0},
                          {u"12", u"5", true, 12, 5},
                          {u"65535", u"99", true, 65535, 99},
                          {u"65536", u"", false, 0, 0},
                          {u"99999", u"", false, 0, 0},
                          {u"7", u"", true, 7, 0}};
  for (const Field& f : fields) {
    const std::optional<Stake> stake = stakeFromFields(f.whole, f.cents);
    ASSERT_EQ(stake.has_value(), f.fits) << std::string(f.whole.begin(), f.whole.end());
    // A refused stake has no value to dereference, so its expected numbers are not looked at.
    if (!stake) continue;
    EXPECT_EQ(stake->whole, f.wholeValue);
    EXPECT_EQ(stake->cents, f.centsValue);
  }
}

// A press is stored as a game of its own, so a full set has no room for it. Every entry here
// carries kPresses, which leaves the count as the reason for the refusal.
TEST_F(GameViewTest, NoPressIsOfferedInARoundOf255Games) {
  TestRound t(2);
  GameSet set;
  set.id = 1;  // in memory only
  set.entries.assign(kMaxGames, makeGame(t.round, kNassau, {1, 1}, kPresses));
  t.round.gameCount = kMaxGames;
  EXPECT_FALSE(pressOffer(t.round, set, 0, 4).offered);
  EXPECT_FALSE(pressOffered(t.round, set, 0));
}

// Pressing a main game puts the new press right behind it: game 1 stays and game 2 becomes 3.
// Pressing a press puts the new one in front, so the pressed entry itself moves from 2 to 3. Lower
// indexes hold in both cases, and an index kept across a press must be mapped this way.
TEST_F(GameViewTest, GamesMovePastThePressThatGoesBeforeThem) {
  TestRound t(2);
  const GameEntry main = makeGame(t.round, kNassau, {1, 1}, kPresses);
  GameEntry press = main;
  press.firstHole = 3;
  struct Case {
    const GameEntry* pressed;
    int pressedIndex;
    int index;
    int after;
  };
  const Case cases[] = {
      {&main, 1, 1, 1},  {&main, 1, 0, 0},  {&main, 1, 2, 3},
      {&press, 2, 2, 3}, {&press, 2, 1, 1}, {&press, 2, 4, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(indexAfterPress(t.round, *c.pressed, c.pressedIndex, c.index), c.after)
        << c.pressedIndex << " " << c.index;
}

// A hole's data holds the wolf's slot in the low byte and the partner in the next. Wolf 1 with
// partner 2 is 1 + 512 = 513. A true return means the choice was accepted, even if it altered
// nothing.
TEST_F(GameViewTest, WolfPartnersAreChosenOneAtATime) {
  TestRound t(4);
  GameEntry wolf = makeGame(t.round, kWolfType, {1, 1, 1, 1});
  startWolfRotation(t.round, wolf, 1);
  ASSERT_EQ(wolfSlot(wolf, 0), 1);
  EXPECT_TRUE(chooseWolfPartner(wolf, 0, 2, true));
  EXPECT_EQ(wolf.holeData[0], 1 | 2 << 8);
  EXPECT_TRUE(chooseWolfPartner(wolf, 0, 3, true));  // replaces the partner before
  EXPECT_EQ(wolfPartner(wolf, 0), 3);
  EXPECT_TRUE(chooseWolfPartner(wolf, 0, 2, false));  // not the partner: nothing changes
  EXPECT_EQ(wolfPartner(wolf, 0), 3);
  // Dropping the current partner writes kLoneWolf in the partner byte instead of zero; the wolf's
  // byte is kept.
  EXPECT_TRUE(chooseWolfPartner(wolf, 0, 3, false));
  EXPECT_EQ(wolf.holeData[0], 1 | kLoneWolf << 8);
  EXPECT_FALSE(chooseWolfPartner(wolf, 0, 1, true));                  // the wolf itself
  EXPECT_FALSE(chooseWolfPartner(wolf, 0, kWolfBogeyPartner, true));  // Wolf 3some only
  EXPECT_FALSE(chooseWolfPartner(wolf, 0, 4, true));                  // not in the game
  wolf.holeData[5] = 0;
  EXPECT_FALSE(chooseWolfPartner(wolf, 5, 2, true));  // no wolf on the hole

  const HoleEntry rows = holeEntry(t.round, wolf, 0);
  EXPECT_EQ(rows.kind, HoleEntryKind::wolf);
  ASSERT_EQ(rows.rows.size(), 4u);
  EXPECT_TRUE(rows.rows[1].wolf);
  EXPECT_EQ(rows.rows[2].name, u"Player 3");  // no player record

  // The bogey partner occupies the same single partner place as a player, so choosing slot 2
  // afterwards switches the flag off.
  TestRound three(3);
  GameEntry wolf3 = makeGame(three.round, kWolf3someType, {1, 1, 1});
  startWolfRotation(three.round, wolf3, 0);
  EXPECT_TRUE(chooseWolfPartner(wolf3, 0, kWolfBogeyPartner, true));
  EXPECT_TRUE(holeEntry(three.round, wolf3, 0).bogeyPartner);
  EXPECT_TRUE(chooseWolfPartner(wolf3, 0, 2, true));
  EXPECT_FALSE(holeEntry(three.round, wolf3, 0).bogeyPartner);
}

// The five flags replace all the game point marks at once: the bango set beforehand is cleared by
// a false flag, while the ringed bit, which has no flag, must survive.
TEST_F(GameViewTest, GamePointMarksLeaveTheRingedScoreAlone) {
  TestRound t(2);
  t.mark(0, 4, kMarkRinged | kMarkBango);
  const bool on[5] = {true, false, true, false, true};
  setGamePointMarks(t.round, 0, 4, on);
  EXPECT_EQ(t.round.slots[0].holeMarks[4],
            kMarkRinged | kMarkLongestDrive | kMarkBingo | kMarkBongo);
  // The array starts uninitialized, so the comparison also needs gamePointMarks to write all five
  // flags, false ones included.
  bool back[5];
  gamePointMarks(t.round, 0, 4, back);
  EXPECT_TRUE(std::equal(on, on + 5, back));
}

}  // namespace
}  // namespace cb
