// The changes the players screens make to the open round: each stores the round (and the game
// set it touched) together and tells the listener, or changes nothing at all.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/session.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/round_changes.h"
#include "rounds/round_list.h"
#include "stats/posting.h"
#include "store/store.h"
#include "support/sample_records.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// Counts how often the listener was told that the round changed. SetUp sets it to 0 after adding
// the round, so a test counts only its own changes.
int gTold = 0;
void countTelling() { ++gTold; }

// Works on the open round in session() without any window. SetUp puts a course, a round and an
// empty game set there and stores the course and the round, so each test can compare memory with
// what the store holds.
class SlotChanges : public test::TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    // A reference to the session's own course, so that the changes work handicaps out from the
    // slopes set here.
    CourseRecord& course = session().course;
    course = blankCourse();
    std::strcpy(course.teeName[0], "Blue");
    std::strcpy(course.teeName[1], "Red");
    course.slope[0][0] = 113;
    course.slope[1][0] = 130;
    // Has to come before the round is made, which takes the course's id.
    ASSERT_EQ(addCourse(course), WriteResult::saved);
    kim = test::addPlayer({.card = u"Kim",
                           .handicapType = usgaIndex,
                           .handicapValue = 124});  // 12 from Blue, 14 from Red
    lee = test::addPlayer({.card = u"Lee", .handicapType = fixedHandicap, .handicapValue = 10});
    session().round = newRoundRecord(course.id, 0, 0, 0);
    // The session outlives a single test, so games left by an earlier one are dropped.
    session().games = GameSet{};
    ASSERT_EQ(addRound(session().round, 0), WriteResult::saved);
    gTold = 0;
    session().roundChanged = countTelling;
  }
  // A game of slots 1 and 2 with handicaps, stored with the round.
  GameEntry& addGame(uint16_t options, int handicap1, int handicap2) {
    GameEntry* e = addEntry(session().round, session().games);
    EXPECT_NE(e, nullptr);
    e->players[1] = e->players[2] = kSide1;
    e->options = options;
    e->handicaps[1] = static_cast<int8_t>(handicap1);
    e->handicaps[2] = static_cast<int8_t>(handicap2);
    // Entries beyond gameCount are not in use, so the count goes up before the round is saved.
    ++session().round.gameCount;
    EXPECT_EQ(saveRound(session().round), WriteResult::saved);
    EXPECT_EQ(saveGameSet(session().games), WriteResult::saved);
    // A reference into the vector of entries: adding another game may move them and leave it
    // dangling.
    return session().games.entries.back();
  }
  static RoundRecord stored() { return test::storedRound(session().round.id); }
  // Goes through the stored round, so both halves of the answer come from the store and not from
  // the session.
  static GameSet storedGames() { return test::storedGames(stored()); }
  Ask answering(bool yes) {
    Ask a;
    // Notes each question before answering, so a test can check what was asked and how often. The
    // function holds a pointer to the fixture and must not outlive it.
    a.yesNo = [this, yes](int id, const AskArgs&, AskIcon) {
      asked.push_back(id);
      return yes;
    };
    return a;
  }
  uint32_t kim = 0, lee = 0;
  std::vector<int> asked;
};

TEST_F(SlotChanges, APlayerTakesASlotWithTheCourseHandicapOfItsTee) {
  // A refusal neither stores anything nor tells the listener, so the count stays 0.
  EXPECT_EQ(changeSlotPlayer(session(), 2, kOwnerId, answering(true)),
            WriteResult::refused);  // the owner plays in slot 0 only
  EXPECT_EQ(gTold, 0);
  // Set in memory only; choosing the player then works from this tee and gives 14 where Blue would
  // give 12.
  session().round.slots[2].tee = 1;
  ASSERT_EQ(changeSlotPlayer(session(), 2, kim, answering(true)), WriteResult::saved);
  EXPECT_EQ(gTold, 1);
  EXPECT_EQ(stored().slots[2].playerId, kim);
  EXPECT_EQ(stored().slots[2].courseHandicap, 14);
  ASSERT_EQ(changeSlotTee(session(), 2, 0, answering(true)), WriteResult::saved);
  EXPECT_EQ(stored().slots[2].tee, 0);
  // Checked in the session here and in the store elsewhere, since a saved change has to reach
  // both.
  EXPECT_EQ(session().round.slots[2].courseHandicap, 12);
  EXPECT_TRUE(asked.empty());  // no games: nothing to ask

  // An empty slot's tee changes alone.
  ASSERT_EQ(changeSlotTee(session(), 3, 1, answering(true)), WriteResult::saved);
  EXPECT_EQ(stored().slots[3].tee, 1);
  // Nobody plays in the slot, so there is no handicap to work out and it stays 0.
  EXPECT_EQ(stored().slots[3].courseHandicap, 0);
}

TEST_F(SlotChanges, ATeeChangeIsCarriedIntoTheGamesWhenTheGolferSaysSo) {
  ASSERT_EQ(changeSlotPlayer(session(), 1, lee, answering(true)), WriteResult::saved);
  ASSERT_EQ(changeSlotPlayer(session(), 2, kim, answering(true)), WriteResult::saved);
  addGame(kUseHandicaps, 10, 12);  // full handicaps
  // The golfer says no: the round takes 14 and the game stays at 12.
  ASSERT_EQ(changeSlotTee(session(), 2, 1, answering(false)), WriteResult::saved);
  EXPECT_EQ(storedGames().entries[0].handicaps[2], 12);
  EXPECT_EQ(stored().slots[2].courseHandicap, 14);
  // Back to Blue with a yes. With full handicaps the game takes the slot's new 12 itself; carrying
  // over the step from 14 to 12 would have made it 10.
  ASSERT_EQ(changeSlotTee(session(), 2, 0, answering(true)), WriteResult::saved);
  // The question is put for both changes, whatever the answer to the first was.
  EXPECT_EQ(asked, (std::vector<int>{kMsgAdjustGameHandicaps, kMsgAdjustGameHandicaps}));
  EXPECT_EQ(storedGames().entries[0].handicaps[2], 12);
  EXPECT_EQ(session().games.entries[0].handicaps[2], 12);
  EXPECT_EQ(stored().slots[2].courseHandicap, 12);
}

TEST_F(SlotChanges, AHandSetHandicapMovesHandicapDifferenceGames) {
  // Slot 1 goes from 10 to 12 where the two had 0 and 4, then from 12 to 8 (under the other).
  session().round.slots[1].playerId = lee;
  session().round.slots[1].courseHandicap = 10;
  // In a handicap difference game the entries hold strokes relative to each other: slot 2 gets 4
  // from slot 1.
  addGame(kUseHandicaps | kHandicapDifference, 0, 4);
  ASSERT_EQ(changeSlotHandicap(session(), 1, 12, true), WriteResult::saved);
  GameSet games = storedGames();
  // The step from 10 to 12 is added to slot 1's own figure, 0 + 2 = 2, and slot 2 keeps its 4.
  EXPECT_EQ(games.entries[0].handicaps[1], 2);
  EXPECT_EQ(games.entries[0].handicaps[2], 4);
  // From 12 to 6 is a step of -6, which would take slot 1 from 2 to -4. No figure goes below zero,
  // so slot 1 stops at 0 and slot 2 is raised by the missing 4, from 4 to 8.
  ASSERT_EQ(changeSlotHandicap(session(), 1, 6, true), WriteResult::saved);
  games = storedGames();
  EXPECT_EQ(games.entries[0].handicaps[1], 0);
  EXPECT_EQ(games.entries[0].handicaps[2], 8);
  EXPECT_EQ(stored().slots[1].courseHandicap, 6);
  // Without the box the games keep theirs.
  ASSERT_EQ(changeSlotHandicap(session(), 1, -3, false), WriteResult::saved);
  EXPECT_EQ(storedGames().entries[0].handicaps[1], 0);
  EXPECT_EQ(stored().slots[1].courseHandicap, -3);
}

TEST_F(SlotChanges, ErasingRefusesSlotZeroAndPlayersInGames) {
  ASSERT_EQ(changeSlotPlayer(session(), 1, lee, answering(true)), WriteResult::saved);
  ASSERT_EQ(changeSlotPlayer(session(), 3, kim, answering(true)), WriteResult::saved);
  // The game takes in slots 1 and 2, so Lee is held by it and Kim in slot 3 is not.
  addGame(kUseHandicaps, 10, 0);
  EXPECT_EQ(eraseSlotPlayer(session(), 0), WriteResult::refused);
  EXPECT_EQ(eraseSlotPlayer(session(), 1), WriteResult::refused);
  EXPECT_EQ(stored().slots[1].playerId, lee);
  ASSERT_EQ(eraseSlotPlayer(session(), 3), WriteResult::saved);
  EXPECT_EQ(stored().slots[3].playerId, 0u);
  // The handicap goes with the player; a later one in this slot must not inherit it.
  EXPECT_EQ(stored().slots[3].courseHandicap, 0);
  EXPECT_EQ(eraseSlotPlayer(session(), 3), WriteResult::refused);  // nobody left to take out
}

TEST_F(SlotChanges, DoneTakesPuttsStablefordTeesAndHandicaps) {
  RoundPlayersEntry entry;
  // One bit for each slot: 0x05 has bits 0 and 2, so slots 0 and 2 count putts.
  entry.puttsMask = 0x05;
  entry.stableford = true;
  entry.tees[1] = 1;
  entry.tees[2] = 9;  // not a tee: the slot keeps its own
  entry.handicaps[0] = -2;
  // Tee 1 rather than 0, so that keeping the slot's tee can be told from resetting it.
  session().round.slots[2].tee = 1;
  ASSERT_EQ(changeRoundPlayers(session(), entry), WriteResult::saved);
  RoundRecord r = stored();
  EXPECT_EQ(r.puttsMask, 0x05);
  EXPECT_NE(r.roundFlags & kStablefordFlag, 0);
  EXPECT_EQ(r.slots[1].tee, 1);
  EXPECT_EQ(r.slots[2].tee, 1);
  EXPECT_EQ(r.slots[0].courseHandicap, -2);
  // The same entry again with the mark off: Done has to clear the flag as well as set it.
  entry.stableford = false;
  ASSERT_EQ(changeRoundPlayers(session(), entry), WriteResult::saved);
  EXPECT_EQ(stored().roundFlags & kStablefordFlag, 0);
}

TEST_F(SlotChanges, AFailedWriteChangesNothingInMemory) {
  ASSERT_EQ(changeSlotPlayer(session(), 1, lee, answering(true)), WriteResult::saved);
  addGame(kUseHandicaps, 10, 0);
  // Copies taken before the failure, because the session is what the changes might have altered.
  const RoundRecord before = session().round;
  const std::vector<GameEntry> gamesBefore = session().games.entries;
  // With the databases closed no change can be stored, so each one has to be refused and leave the
  // open round and its games as they were.
  CbCloseGolfDatabases();
  EXPECT_EQ(changeSlotHandicap(session(), 1, 20, true), WriteResult::refused);
  EXPECT_EQ(changeSlotPlayer(session(), 1, kim, answering(true)), WriteResult::refused);
  EXPECT_EQ(std::memcmp(&session().round, &before, sizeof before), 0);
  EXPECT_EQ(session().games.entries[0].handicaps[1], gamesBefore[0].handicaps[1]);
  // The test closed the databases itself, so it opens them again before the fixture is taken down.
  reopen();
}

// With WHS chosen, a round's slots take the WHS figures from wherever a course handicap is worked
// out, and the net double bogey of posting follows them.
TEST_F(SlotChanges, WithWhsChosenTheSlotsTakeWhsCourseHandicaps) {
  CourseRecord& course = session().course;
  // Ratings are held in tenths of a stroke, so 741 stands for 74.1.
  course.rating[0][0] = 741;  // Blue: 12.4 + 74.1 - 72 = 14.5, classic 12
  course.rating[1][0] = 712;  // Red: 12.4 x 130 / 113 + 71.2 - 72 = 13.465, classic 14
  course.teeTotalPar[0] = course.teeTotalPar[1] = 72;
  course.holeHandicap[1][0] = 14;
  course.par[1][0] = 4;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);
  // The formula is chosen before any player takes a slot, since a course handicap is worked out at
  // that moment and then stored.
  ASSERT_EQ(storeHandicapFormula(HandicapFormula::whs), WriteResult::saved);

  ASSERT_EQ(changeSlotPlayer(session(), 2, kim, answering(true)), WriteResult::saved);
  // 14.5 rounds up to 15.
  EXPECT_EQ(stored().slots[2].courseHandicap, 15);
  ASSERT_EQ(changeSlotTee(session(), 2, 1, answering(true)), WriteResult::saved);
  // 13.465 rounds down to 13, so the new tee goes through the WHS formula too.
  EXPECT_EQ(stored().slots[2].courseHandicap, 13);
  ASSERT_EQ(changeSlotPlayer(session(), 1, lee, answering(true)), WriteResult::saved);
  EXPECT_EQ(stored().slots[1].courseHandicap, 10);  // a fixed handicap stays as it is

  // 13 strokes reach stroke index 13, not 14: a 9 on that par 4 posts as 6 (classic 14: 7).
  RoundRecord round = stored();
  // Written into a copy of the round; neither the session nor the store sees this score.
  round.slots[2].gross[0] = 9;
  EXPECT_EQ(adjustedHoleScore(round, course, 2, 0, EscMethod::whs), 6);

  // A new round works the owner's out the same way.
  PlayerRecord owner{};
  ASSERT_EQ(loadPlayer(kOwnerId, owner), 1);
  owner.handicapType = usgaIndex;
  owner.handicapValue = -21;  // +2.1 from Red: -2.416 - 0.8 = -3.216, classic -2
  owner.sex = 0;
  // The owner's record has to be stored before the round is created, which reads the handicap from
  // there.
  ASSERT_EQ(CbUpdateRecord(kPlayerDb, &owner, sizeof owner, kOwnerId), 1);
  ASSERT_EQ(createRound(session(), course.id, 0, 1, answering(true)), WriteResult::saved);
  // -3.216 rounds to -3. The plus index grows with the slope, and the rating below par takes off a
  // further 0.8.
  EXPECT_EQ(stored().slots[0].courseHandicap, -3);
}

TEST(CourseHandicapByte, HeldAtTheEndsRatherThanWrapped) {
  // A slot keeps its course handicap in a signed byte. A plain cast would turn 228 into -28 and
  // -300 into -44, so values beyond the ends stop at 127 and -128.
  const std::pair<int, int> cases[] = {{0, 0},     {127, 127},   {128, 127},
                                       {228, 127}, {-128, -128}, {-300, -128}};
  for (auto [value, byte] : cases) EXPECT_EQ(courseHandicapByte(value), byte) << value;
}

}  // namespace
}  // namespace cb
