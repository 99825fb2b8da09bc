/*
 * Checks how a golfer's handicap becomes strokes: from player record and tee to a course handicap,
 * from that to the strokes on a hole, and from strokes to the mark shown. The first tests build
 * records in memory and call the calculations directly, under the classic formula and under WHS.
 * The fixtures work on a temporary store, because courseHandicapFor finds the player by id and
 * follows the formula stored there. Their tests also check what that call leaves behind: the
 * slot's figure, the games' handicaps, and the messages and questions sent through Ask.
 */
#include "players/handicap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/demo_store.h"
#include "kit/session.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// The unit of value follows the type: tenths for an index (124 is 12.4, -15 is +1.5), whole
// strokes for a fixed handicap or an average score.
PlayerRecord playerWith(int type, int value, int sex = 0) {
  PlayerRecord p{};
  std::strcpy(p.cardName, "Kim");
  p.handicapType = static_cast<uint8_t>(type);
  p.handicapValue = static_cast<int16_t>(value);
  p.sex = static_cast<uint8_t>(sex);
  return p;
}

// Fills one tee and one sex column and leaves the rest zero, so a calculation that reads another
// column finds no slope or rating. The rating is in tenths (713 is 71.3), slope and par are whole
// numbers.
CourseRecord teeWith(int tee, int sex, int slope, int rating, int totalPar) {
  CourseRecord c{};
  c.slope[tee][sex] = static_cast<uint8_t>(slope);
  c.rating[tee][sex] = static_cast<uint16_t>(rating);
  c.teeTotalPar[tee] = static_cast<uint8_t>(totalPar);
  return c;
}

TEST(Handicap, RoundingHalfAwayFromZero) {
  // The negative halves matter: adding 5 and dividing by 10 would turn -25 into -2, since integer
  // division cuts towards zero, where -3 is wanted.
  const int cases[][2] = {{25, 3},  {-25, -3}, {24, 2}, {-24, -2}, {0, 0},   {5, 1},
                          {-5, -1}, {4, 0},    {-4, 0}, {142, 14}, {-15, -2}};
  for (auto [t, expected] : cases) EXPECT_EQ(roundTenths(t), expected) << t;
}

TEST(Handicap, CourseHandicapByType) {
  struct Case {
    const char* what;
    PlayerRecord player;
    CourseRecord course;
    int expected;
    bool missingSlope;
  };
  // With a USGA index the classic figure is index x slope / 113: 12.4 x 130 / 113 = 14.27, so 14.
  // EGA adds rating - par when both are there: 20.0 x 125 / 113 = 22.12, less 0.7 is 21.42, so 21;
  // without either it stays 22. An average counts against par, or against 72 when the par is 0. A
  // missing slope is reported only where it is needed: an index of 0.0 gives 0 without one.
  const Case cases[] = {
      {"index 12.4, slope 130", playerWith(usgaIndex, 124), teeWith(2, 0, 130, 0, 0), 14, false},
      {"index +1.5, slope 113", playerWith(usgaIndex, -15), teeWith(2, 0, 113, 0, 0), -2, false},
      {"EGA 20.0, slope 125, 71.3, par 72", playerWith(egaIndex, 200), teeWith(2, 0, 125, 713, 72),
       21, false},
      {"EGA without rating", playerWith(egaIndex, 200), teeWith(2, 0, 125, 0, 72), 22, false},
      {"EGA without par", playerWith(egaIndex, 200), teeWith(2, 0, 125, 713, 0), 22, false},
      {"women's slope", playerWith(usgaIndex, 124, 1), teeWith(2, 1, 130, 0, 0), 14, false},
      {"no slope for her", playerWith(usgaIndex, 124, 1), teeWith(2, 0, 130, 0, 0), 0, true},
      {"a sex from outside", playerWith(usgaIndex, 124, 7), teeWith(2, 0, 130, 0, 0), 0, true},
      {"index 0.0, no slope", playerWith(usgaIndex, 0), teeWith(2, 0, 0, 0, 0), 0, false},
      {"handicap 0", playerWith(fixedHandicap, 0), teeWith(2, 0, 130, 0, 0), 0, false},
      {"handicap 17", playerWith(fixedHandicap, 17), teeWith(2, 0, 0, 0, 0), 17, false},
      {"average 90, par 0", playerWith(averageScore, 90), teeWith(2, 0, 0, 0, 0), 18, false},
      {"average 90, par 70", playerWith(averageScore, 90), teeWith(2, 0, 0, 0, 70), 20, false},
      {"unknown type", playerWith(9, 12), teeWith(2, 0, 130, 0, 72), 0, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so the check fails if the function leaves the
    // flag unwritten, for false as well as for true.
    bool missing = !c.missingSlope;
    EXPECT_EQ(courseHandicapOf(c.player, c.course, 2, &missing), c.expected) << c.what;
    EXPECT_EQ(missing, c.missingSlope) << c.what;
    // The same rows through the entry point that takes a formula: classic must agree with
    // courseHandicapOf and must not report a fallback, since nothing else was asked for.
    const CourseHandicapResult classic =
        courseHandicapWith(c.player, c.course, 2, HandicapFormula::classic);
    EXPECT_EQ(classic.value, c.expected) << c.what;
    EXPECT_EQ(classic.missingSlope, c.missingSlope) << c.what;
    EXPECT_FALSE(classic.classicFallback) << c.what;
  }
}

// Index x slope / 113 + (rating - par), rounded half away from zero, worked by hand.
TEST(Handicap, WhsWorkedExamples) {
  // Plain numbers instead of records, so one row can feed both the bare formula and the path
  // through a player and a course. Index and rating are in tenths.
  struct Case {
    const char* what;
    int type, index, sex, slope, rating, par;
    int expected;
  };
  // Both kinds of index follow the same formula here, so the types are mixed. The sum is rounded
  // once, at the end: 10.4 x 125 / 113 = 11.504, less 0.8 is 10.704, so 11. Two rows land on an
  // exact half and move away from zero: 30.5 to 31 and -2.5 to -3.
  const Case cases[] = {
      {"0.0, 113, 74.1/72: 2.1", usgaIndex, 0, 0, 113, 741, 72, 2},
      {"0.0, 132, 69.6/72: -2.4", usgaIndex, 0, 0, 132, 696, 72, -2},
      {"12.4, 113, 70.5/72: 10.9", usgaIndex, 124, 0, 113, 705, 72, 11},
      {"12.4, 132, 73.8/72: 16.285", usgaIndex, 124, 0, 132, 738, 72, 16},
      {"12.4, 132, 69.5/72: 11.985", egaIndex, 124, 0, 132, 695, 72, 12},
      {"28.0, 132, 71.2/72: 31.908", usgaIndex, 280, 1, 132, 712, 72, 32},
      {"28.0, 113, 74.5/72: 30.5", egaIndex, 280, 0, 113, 745, 72, 31},
      {"+2.1, 132, 73.1/72: -1.353", usgaIndex, -21, 0, 132, 731, 72, -1},
      {"+2.1, 113, 71.6/72: -2.5", usgaIndex, -21, 1, 113, 716, 72, -3},
      {"+2.1, 132, 70.0/70: -2.453", usgaIndex, -21, 0, 132, 700, 70, -2},
      {"10.4, 125, 71.2/72: 10.704", usgaIndex, 104, 0, 125, 712, 72, 11},
      {"36.0, 155, 75.0/72: 52.381", usgaIndex, 360, 0, 155, 750, 72, 52},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whsCourseHandicap(c.index, c.slope, c.rating, c.par), c.expected) << c.what;
    const CourseHandicapResult r =
        courseHandicapWith(playerWith(c.type, c.index, c.sex),
                           teeWith(2, c.sex, c.slope, c.rating, c.par), 2, HandicapFormula::whs);
    EXPECT_EQ(r.value, c.expected) << c.what;
    EXPECT_FALSE(r.classicFallback || r.missingSlope) << c.what;
  }
}

// Only an index follows WHS; a tee without its rating, slope or par for the player's sex gives
// the classic figure and says so.
TEST(Handicap, WhsLeavesOtherTypesAloneAndFallsBackToClassic) {
  struct Case {
    const char* what;
    PlayerRecord player;
    CourseRecord course;
    int expected;
    // fallback says that WHS was chosen but could not be worked out; missingSlope says that the
    // classic formula had no slope either, so the value is 0 for want of data.
    bool fallback, missingSlope;
  };
  // The fixed and average rows have a complete tee, and their figures still ignore slope and
  // rating. A fallback is reported even if it makes no difference to the number, as for index 0.0
  // without a rating.
  const Case cases[] = {
      {"handicap 17", playerWith(fixedHandicap, 17), teeWith(2, 0, 130, 741, 72), 17, false, false},
      {"handicap 0", playerWith(fixedHandicap, 0), teeWith(2, 0, 130, 741, 72), 0, false, false},
      {"average 90, par 70", playerWith(averageScore, 90), teeWith(2, 0, 130, 741, 70), 20, false,
       false},
      {"no rating: index x slope", playerWith(usgaIndex, 124), teeWith(2, 0, 130, 0, 72), 14, true,
       false},
      {"no par", playerWith(egaIndex, 200), teeWith(2, 0, 125, 713, 0), 22, true, false},
      {"no slope", playerWith(usgaIndex, 124), teeWith(2, 0, 0, 741, 72), 0, true, true},
      {"only the men's column", playerWith(usgaIndex, 124, 1), teeWith(2, 0, 130, 741, 72), 0, true,
       true},
      {"index 0.0 without rating", playerWith(usgaIndex, 0), teeWith(2, 0, 130, 0, 72), 0, true,
       false},
  };
  for (const Case& c : cases) {
    const CourseHandicapResult r = courseHandicapWith(c.player, c.course, 2, HandicapFormula::whs);
    EXPECT_EQ(r.value, c.expected) << c.what;
    EXPECT_EQ(r.classicFallback, c.fallback) << c.what;
    EXPECT_EQ(r.missingSlope, c.missingSlope) << c.what;
  }
  // An unknown type such as 9 does not count as an index, which keeps it out of the WHS path.
  EXPECT_TRUE(isHandicapIndex(usgaIndex) && isHandicapIndex(egaIndex));
  EXPECT_FALSE(isHandicapIndex(fixedHandicap) || isHandicapIndex(averageScore) ||
               isHandicapIndex(9));
}

TEST(Handicap, StrokesPerHole) {
  struct Case {
    int handicap;
    std::vector<int> indexesWithOne;  // stroke indexes getting 1 (or -1 for a plus handicap)
    std::vector<int> indexesWithTwo;
    // Strokes expected on the stroke indexes that neither list names.
    int elsewhere;
  };
  // Strokes are given from stroke index 1 upwards and start over after 18: 20 is one on every hole
  // and a second on indexes 1 and 2. A plus handicap gives strokes back from 18 downwards, so -3
  // touches 18, 17 and 16. It stops at one per hole, which is why -40 is -1 everywhere.
  const Case cases[] = {
      {-3, {16, 17, 18}, {}, 0},
      {0, {}, {}, 0},
      {17, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {}, 0},
      {18, {}, {}, 1},
      {20, {}, {1, 2}, 1},
      {36, {}, {}, 2},
      {-40, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {}, 0},
  };
  for (const Case& c : cases) {
    for (int index = 1; index <= 18; ++index) {
      int expected = c.elsewhere;
      for (int i : c.indexesWithOne) {
        if (i == index) expected = c.handicap < 0 ? -1 : 1;
      }
      for (int i : c.indexesWithTwo) {
        if (i == index) expected = 2;
      }
      EXPECT_EQ(strokesOnHole(c.handicap, index), expected) << c.handicap << " on " << index;
    }
    EXPECT_EQ(strokesOnHole(c.handicap, 0), 0) << "stroke index not entered";
  }
}

TEST(Handicap, StrokesUseTheSlotsTee) {
  // The same hole is the hardest from tee 3 (index 1) and the easiest from tee 0 (index 18), so
  // the result shows which tee was read. Slot 0 stays on tee 0. A handicap of 17 reaches indexes 1
  // to 17 and so gives a stroke to slot 1 alone; -2 takes from 17 and 18 and so touches slot 0
  // alone.
  CourseRecord course{};
  course.holeHandicap[0][4] = 18;
  course.holeHandicap[3][4] = 1;
  RoundRecord round{};
  round.slots[1].tee = 3;
  EXPECT_EQ(handicapStrokes(round, course, 0, 4, 17), 0);
  EXPECT_EQ(handicapStrokes(round, course, 1, 4, 17), 1);
  EXPECT_EQ(handicapStrokes(round, course, 1, 4, -2), 0);
  EXPECT_EQ(handicapStrokes(round, course, 0, 4, -2), -1);
  // Holes count from 0, so 18 is one past the last. A handicap of 36 would give two strokes on any
  // real hole, so the 0 comes from the range check.
  EXPECT_EQ(handicapStrokes(round, course, 1, 18, 36), 0);
  round.slots[1].tee = 9;  // out of range from outside: read as tee 0
  EXPECT_EQ(handicapStrokes(round, course, 1, 4, 17), 0);
}

TEST(Handicap, StrokeMarks) {
  // One dot per stroke up to four, a plus for a stroke given back, and the same mark for five or
  // more.
  const std::pair<int, const char16_t*> cases[] = {{-1, u"+"}, {0, u""},   {1, u"."},  {2, u":"},
                                                   {3, u":."}, {4, u"::"}, {5, u"!!"}, {9, u"!!"}};
  for (auto [strokes, mark] : cases) EXPECT_EQ(strokeMark(strokes), mark) << strokes;
}

// Slot 2 holds a stored player with index 12.4 on tee 1 with slope 130, which makes 14 the classic
// figure the tests start from.
class CourseHandicapFor : public test::TempStoreTest {
 protected:
  void SetUp() override {
    test::TempStoreTest::SetUp();
    course = teeWith(1, 0, 130, 0, 72);
    PlayerRecord p = playerWith(usgaIndex, 124);
    uint32_t id = 0;
    // The new record's id comes back in id and goes into the slot below, so the player has to be
    // stored before the round is filled in.
    ASSERT_EQ(CbNewRecord(kPlayerDb, &p, sizeof p, &id, 1), 1);
    round = newRoundRecord(1, 0, 1, 0);
    round.slots[2].playerId = id;
    round.slots[2].tee = 1;
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
  }
  // The callbacks hold this and read answer when they are called, so a test can change the reply
  // between two calls. Messages and questions pile up in told and asked, while toldArgs keeps only
  // the latest arguments.
  Ask ask() {
    Ask a;
    a.tell = [this](int id, const AskArgs& args, AskIcon) {
      told.push_back(id);
      toldArgs = args;
    };
    a.yesNo = [this](int id, const AskArgs&, AskIcon) {
      asked.push_back(id);
      return answer;
    };
    return a;
  }
  CourseRecord course{};
  RoundRecord round{};
  GameSet games;
  std::vector<int> told, asked;
  AskArgs toldArgs;
  bool answer = true;
};

// A question is due only when the figure changes and the player is in a game that uses handicaps.
// Each step below lifts one of these conditions, and only then comes the answer No, followed by
// Yes.
TEST_F(CourseHandicapFor, StoresTheResultAndAsksOnlyWhenGamesAreConcerned) {
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 14);
  EXPECT_EQ(round.slots[2].courseHandicap, 14);
  EXPECT_TRUE(asked.empty());  // changed, but plays no game

  GameEntry* e = addEntry(round, games);
  ASSERT_NE(e, nullptr);
  e->players[2] = kSide1;
  e->players[0] = kSide1;
  e->options = kUseHandicaps;
  // Equal to the figure about to be worked out, so game and slot agree before the slope changes.
  e->handicaps[2] = 14;
  ++round.gameCount;
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 14);
  EXPECT_TRUE(asked.empty());  // in a game, but unchanged

  course.slope[1][0] = 113;  // another tee's slope: 124 -> 12
  answer = false;
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 12);
  EXPECT_EQ(asked, std::vector<int>{kMsgAdjustGameHandicaps});
  EXPECT_EQ(games.entries[0].handicaps[2], 14);  // "No" leaves the games alone

  // Puts the old figure back so that 12 is a change again; otherwise there would be nothing to
  // pass on to the game when the answer is Yes.
  round.slots[2].courseHandicap = 14;
  answer = true;
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 12);
  EXPECT_EQ(games.entries[0].handicaps[2], 12);
  EXPECT_EQ(round.slots[2].courseHandicap, 12);
}

TEST_F(CourseHandicapFor, MissingSlopeIsToldWithNameAndColumn) {
  course.slope[1][0] = 0;
  // A figure left from before, to show that the 0 is written to the slot and not just returned.
  round.slots[2].courseHandicap = 5;
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 0);
  EXPECT_EQ(told, std::vector<int>{kMsgNoSlopeRating});
  EXPECT_EQ(toldArgs, (AskArgs{AskArg{std::u16string(u"Kim")}, AskArg{StringId{kMsgMens}}}));
  EXPECT_EQ(round.slots[2].courseHandicap, 0);
}

// The formula is looked up on each call: the same slot goes from 14 to 16 once WHS is stored, with
// no other change.
TEST_F(CourseHandicapFor, FollowsTheStoredFormula) {
  EXPECT_EQ(storedHandicapFormula(), HandicapFormula::classic);  // nothing stored yet
  course.rating[1][0] = 738;  // 12.4 x 130 / 113 + 73.8 - 72 = 16.07
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 14);
  ASSERT_EQ(storeHandicapFormula(HandicapFormula::whs), WriteResult::saved);
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 16);
  EXPECT_TRUE(told.empty());

  course.rating[1][0] = 0;  // the classic figure, and the golfer is told why
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 14);
  EXPECT_EQ(told, std::vector<int>{kMsgClassicFallback});
  EXPECT_EQ(toldArgs, (AskArgs{AskArg{std::u16string(u"Kim")}, AskArg{StringId{kMsgMens}}}));

  course.slope[1][0] = 0;  // the missing slope alone is told: there is no figure at all
  // Without this the fallback message from the step above would still be in the list, and the
  // comparison could not show that just one message was added.
  told.clear();
  EXPECT_EQ(courseHandicapFor(round, course, games, 2, ask()), 0);
  EXPECT_EQ(told, std::vector<int>{kMsgNoSlopeRating});

  // A number that stands for no known formula is read as classic, so a strange setting still gives
  // a usable figure.
  ASSERT_EQ(writeDwordSetting(kHandicapFormulaValue, 7), 1);  // from a newer or broken store
  EXPECT_EQ(storedHandicapFormula(), HandicapFormula::classic);
}

TEST_F(CourseHandicapFor, UnreadablePlayerGivesZero) {
  round.slots[3].playerId = 40000;  // no such record
  // The old 9 must give way to 0, and in silence: there is no player record to take a name from
  // for a message.
  round.slots[3].courseHandicap = 9;
  EXPECT_EQ(courseHandicapFor(round, course, games, 3, ask()), 0);
  EXPECT_EQ(round.slots[3].courseHandicap, 0);
  EXPECT_TRUE(told.empty());
}

// The demo's rounds were worked out under the classic rule; with no formula stored every slot
// works out again to the figure it holds, and only choosing WHS moves them.
class StoredRounds : public test::TempStoreTest {
 protected:
  // Slots holding a player whose course handicap works out to something else than stored. A
  // golfer whose index comes from her rounds is left out: her course handicap follows the index
  // as it stands when it is worked out, which her later rounds have moved.
  static int slotsThatMove() {
    int moved = 0;
    for (uint32_t id : CbRecordIds(kRoundDb)) {
      RoundRecord round{};
      CourseRecord course{};
      // A round that cannot be read, or whose course cannot, has nothing to compare and is passed
      // over.
      if (loadRound(id, round) != 1 || loadCourse(round.courseId, course) != 1) continue;
      for (int s = 0; s < kSlotCount; ++s) {
        PlayerRecord player{};
        if (round.slots[s].playerId == 0 || (loadPlayer(round.slots[s].playerId, player) == 1 &&
                                             player.handicapType == whsFromRounds))
          continue;
        // Taken before the call, because courseHandicapFor overwrites the slot with the new
        // figure. A slot whose player can no longer be read is not skipped: it works out to 0 and
        // counts as moved if it held anything else.
        const int8_t before = round.slots[s].courseHandicap;
        if (courseHandicapFor(round, course, games, s, Ask{}) != before) ++moved;
      }
    }
    return moved;
  }
  // Stays empty, so no game entry is there to be adjusted. It is static because slotsThatMove is.
  static inline GameSet games;
};

TEST_F(StoredRounds, KeepTheirCourseHandicapsUnderTheDefaultFormula) {
  ASSERT_EQ(fillDemoStore(session()), WriteResult::saved);
  // With no rounds in the store the count of moved slots would be 0 whatever the formula does.
  ASSERT_GT(CbRecordCount(kRoundDb), 0u);
  EXPECT_EQ(slotsThatMove(), 0);
  ASSERT_EQ(storeHandicapFormula(HandicapFormula::whs), WriteResult::saved);
  // Also proves that the counter can see a difference, which gives the 0 above its meaning.
  EXPECT_GT(slotsThatMove(), 0);
}

}  // namespace
}  // namespace cb
