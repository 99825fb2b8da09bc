// The rules of scoring a hole and the texts of the hole view, on rounds built in code.
#include "rounds/hole_play.h"

#include <gtest/gtest.h>

#include "games/game_fixture.h"
#include "games/game_types.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"
#include "store/store.h"
#include "support/sample_records.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::TestRound;

TEST(HoleEntry, WhatTheStrokesFieldDoes) {
  struct Case {
    const char16_t* text;
    int slot, hole;
    uint8_t gross;
    bool wrongHole, advance;
  };
  // The round starts on hole 1; slot 0 has scored nothing yet.
  const Case cases[] = {
      {u"4", 0, 0, 4, false, true},     // the first hole: no previous hole to miss
      {u"4", 0, 1, 4, true, true},      // hole 2 before hole 1 has a score
      {u"4", 1, 1, 4, false, true},     // only row 0 is checked
      {u"1", 0, 0, 1, false, false},    // may be the start of 10 to 19
      {u"12", 0, 0, 12, false, true},   // two characters: done
      {u"", 0, 0, 0, false, true},      // cleared: move on
      {u"x", 0, 0, 0, false, true},     // not a number counts as none
      {u"300", 2, 0, 44, false, true},  // cut to a byte
  };
  for (const Case& c : cases) {
    TestRound t(4);
    const StrokesEntered e = enterStrokes(t.round, t.course, c.slot, c.hole, c.text, false);
    EXPECT_EQ(t.round.slots[c.slot].gross[c.hole], c.gross) << int(c.text[0]);
    EXPECT_EQ(e.wrongHole, c.wrongHole) << int(c.hole);
    EXPECT_EQ(e.advance, c.advance) << c.gross;
  }
}

TEST(HoleEntry, StablefordPickUpRingsTheHoleAndScoresNothing) {
  TestRound t(2);
  t.round.roundFlags = kStablefordFlag;
  t.round.slots[1].courseHandicap = 18;
  t.course.holeHandicap[0][4] = 3;  // a par 4 of stroke index 3: one stroke
  // "Double": par + 1 stroke + 2.
  StrokesEntered e = enterStrokes(t.round, t.course, 1, 4, u"0", false);
  EXPECT_TRUE(e.pickedUp);
  EXPECT_EQ(e.gross, 7);
  EXPECT_TRUE(t.round.slots[1].holeMarks[4] & kMarkRinged);
  EXPECT_EQ(stablefordPoints(t.round, t.course, 1, 4), 0);
  // "Bogey": one less; typing a real score takes the ring off.
  EXPECT_EQ(enterStrokes(t.round, t.course, 1, 4, u"0", true).gross, 6);
  enterStrokes(t.round, t.course, 1, 4, u"5", true);
  EXPECT_FALSE(t.round.slots[1].holeMarks[4] & kMarkRinged);
  EXPECT_EQ(stablefordPoints(t.round, t.course, 1, 4), 2);  // a net par
  // Without Stableford "0" is just no score.
  t.round.roundFlags = 0;
  EXPECT_FALSE(enterStrokes(t.round, t.course, 1, 4, u"0", true).pickedUp);
  EXPECT_EQ(t.round.slots[1].gross[4], 0);
}

TEST(HoleEntry, ClearingRowZeroMakesAFinishedRoundUnfinished) {
  TestRound t(2);
  t.round.finishTime = 1000;
  t.score(3, {4, 5});
  enterStrokes(t.round, t.course, 1, 3, u"6", false);  // slot 0 still has its score
  EXPECT_EQ(t.round.finishTime, 1000u);
  enterStrokes(t.round, t.course, 0, 3, u"", false);
  EXPECT_EQ(t.round.finishTime, 0u);
}

class HoleStore : public test::TempStoreTest {};

TEST_F(HoleStore, SavingTheHoleTurnsAOnePuttParAfterAGreenChipIntoASave) {
  TestRound t(2);
  t.round.puttsMask = 0x01;
  ASSERT_EQ(addRound(t.round, 0), WriteResult::saved);
  t.round.slots[0].chip[2].flags = kShotResultGreen | 5;
  t.round.slots[1].chip[2].flags = kShotResultGreen;
  HoleEntries entries;
  entries.strokes[0] = 4;
  entries.putts[0] = 1;
  entries.strokes[1] = 4;
  entries.putts[1] = 1;  // slot 1 keeps no putts: ignored
  ASSERT_EQ(saveHoleEntries(t.round, t.course, 2, entries, {}), WriteResult::saved);
  RoundRecord stored{};
  ASSERT_EQ(loadRound(t.round.id, stored), 1);
  EXPECT_EQ(stored.slots[0].chip[2].flags, kShotResultSave | 5);
  EXPECT_EQ(stored.slots[1].chip[2].flags, kShotResultGreen);
  EXPECT_EQ(stored.slots[0].putts[2], 1);
  EXPECT_EQ(stored.slots[1].putts[2], 0);
  EXPECT_EQ(stored.slots[1].gross[2], 4);
}

TEST_F(HoleStore, EndOfPlayFinishesOnlyAtTheEndOfANine) {
  struct Case {
    int start, hole;
    bool scored;
    EndOfPlay end;
    bool finished;
  };
  const Case cases[] = {
      {0, 4, true, EndOfPlay::roundList, false},  // "Pause Round" on hole 5
      {0, 8, true, EndOfPlay::summary, true},     // hole 9 of a round from hole 1
      {0, 8, false, EndOfPlay::summary, false},   // not scored: the summary, still open
      {9, 8, true, EndOfPlay::summary, true},     // the last hole of a round from hole 10
      {9, 17, true, EndOfPlay::summary, true},    // its ninth
  };
  for (const Case& c : cases) {
    TestRound t(1, c.start);
    if (c.scored) t.score(c.hole, {5});
    ASSERT_EQ(addRound(t.round, 0), WriteResult::saved);
    EXPECT_EQ(endPlay(t.round, c.hole, 5000, {}), c.end) << c.start << " " << c.hole;
    RoundRecord stored{};
    ASSERT_EQ(loadRound(t.round.id, stored), 1);
    EXPECT_EQ(stored.finishTime, c.finished ? 5000u : 0u) << c.start << " " << c.hole;
  }
}

TEST(HoleMoves, FirstHoleTooManyPuttsAndTheOfferedCommands) {
  TestRound t(3, 9);
  EXPECT_EQ(firstHoleToShow(t.round), 9);
  t.scoreHoles(9, 17, {4, 4, 4});
  t.score(0, {5, 5, 5});
  EXPECT_EQ(firstHoleToShow(t.round), 0);  // across the end of the card
  t.round.slots[1].putts[0] = 5;           // as many putts as strokes
  t.round.slots[2].putts[0] = 6;
  EXPECT_EQ(tooManyPutts(t.round, 0), 1);
  EXPECT_EQ(tooManyPutts(t.round, 0, 2), 2);
  t.round.puttsMask = 0x01;
  EXPECT_EQ(tooManyPutts(t.round, 0), std::nullopt);
  EXPECT_TRUE(doneInNineOffered(t.round, 17));
  EXPECT_FALSE(doneInNineOffered(t.round, 8));
  EXPECT_TRUE(startTimerOffered(t.round, 9));
  EXPECT_FALSE(startTimerOffered(t.round, 0));
}

TEST(HoleTexts, RunningTotals) {
  TestRound t(2);
  t.score(0, {4, 5});
  t.score(1, {5, 0});
  t.score(2, {3, 0});
  EXPECT_EQ(runningTotalText(t.round, t.course, 0, 2), u"e");
  EXPECT_EQ(runningTotalText(t.round, t.course, 1, 2), u"+1");
  EXPECT_EQ(runningTotalText(t.round, t.course, 0, 1), u"+1");
  t.score(3, {3, 0});
  EXPECT_EQ(runningTotalText(t.round, t.course, 0, 3), u"-1");
  EXPECT_EQ(runningTotalText(t.round, t.course, 1, 17), u"+1");
  t.round.slots[1].gross[0] = 0;
  EXPECT_EQ(runningTotalText(t.round, t.course, 1, 2), u"");
  // Stableford: 2 + 1 + 3 + 3 points, a ringed hole none.
  t.round.roundFlags = kStablefordFlag;
  EXPECT_EQ(runningTotalText(t.round, t.course, 0, 3), u"9");
  t.mark(0, 1, kMarkRinged);
  EXPECT_EQ(runningTotalText(t.round, t.course, 0, 3), u"8");
  EXPECT_EQ(runningTotalText(t.round, t.course, 1, 3), u"0");
}

TEST(HoleTexts, StrokeMarksFollowTheSelectedGamesHandicap) {
  TestRound t(2);
  t.course.holeHandicap[0][0] = 1;
  t.course.holeHandicap[0][16] = 17;
  t.round.slots[0].courseHandicap = 20;  // two strokes on stroke index 1
  t.round.slots[1].courseHandicap = -2;  // gives one back on 17 and 18
  EXPECT_EQ(strokeMarkText(t.round, t.course, nullptr, 0, 0), u":");
  EXPECT_EQ(strokeMarkText(t.round, t.course, nullptr, 1, 16), u"+");
  EXPECT_EQ(strokeMarkText(t.round, t.course, nullptr, 1, 0), u"");
  GameEntry game = test::makeGame(t.round, 1, {1, 1}, kUseHandicaps);
  game.handicaps[0] = 1;
  EXPECT_EQ(strokeMarkText(t.round, t.course, &game, 0, 0), u".");
  game.options = 0;  // a game without handicaps leaves the course handicap
  EXPECT_EQ(strokeMarkText(t.round, t.course, &game, 0, 0), u":");
  t.course.holeHandicap[0][0] = 0;  // no stroke index: no mark
  EXPECT_EQ(strokeMarkText(t.round, t.course, nullptr, 0, 0), u"");
}

TEST(HoleTexts, ShotSummaries) {
  struct Case {
    uint16_t drive, approach, chip;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, 0, 0, u""},
      {kShotResultFairway, 0, 0, u"F  "},
      {kShotResultFairway, kShotResultGreen, 0, u"F G"},
      {kShotMissLeft, kShotMissShort, 0, u"< v"},
      {kShotMissRight | kShotMissLong, kShotMissLong, 0, u"> ^"},
      {0, 0, kShotResultSave, u"   S"},
      {kShotResultFairway, kShotResultGreen, kShotLieBunker, u"F B"},
      {3, 0, 0, u"\u00D7  "},   // a club and nothing else
      {0, 0, 7, u"   \u00D7"},  // only the chip holds something
  };
  for (const Case& c : cases) {
    PlayerSlot slot{};
    slot.drive[6].flags = c.drive;
    slot.approach[6].flags = c.approach;
    slot.chip[6].flags = c.chip;
    EXPECT_EQ(shotSummaryText(slot, 6), c.text) << c.drive << " " << c.approach << " " << c.chip;
  }
}

TEST(HoleTexts, GameMarksAndStatus) {
  TestRound t(3);
  t.mark(1, 2, kMarkClosestToPin);
  GameEntry greenies = test::makeGame(t.round, 11, {1, 1, 1});
  EXPECT_EQ(gamePointsMark(t.round, greenies, 1, 2), u"\u00D7");
  EXPECT_EQ(gamePointsMark(t.round, greenies, 0, 2), u"");
  GameEntry wolf = test::makeGame(t.round, kWolfType, {1, 1, 1});
  setWolf(wolf, 2, 2, 0);
  EXPECT_EQ(gamePointsMark(t.round, wolf, 2, 2), u"<");
  EXPECT_EQ(gamePointsMark(t.round, wolf, 0, 2), u"\u00D7");
  GameEntry custom = test::makeGame(t.round, kCustomType, {1, 0, 1});
  setCustomPoints(custom, 2, 2, 3);
  EXPECT_EQ(gamePointsMark(t.round, custom, 2, 2), u"3");
  EXPECT_EQ(gamePointsMark(t.round, custom, 1, 2), u"");

  // A two-player match with presses: slot 1 two down after hole 2 may press on hole 3.
  GameSet set;
  set.id = 7;
  set.entries = {test::makeGame(t.round, kFirstNassauType, {1, 1, 0}, kPresses)};
  t.round.gameCount = 1;
  t.score(0, {3, 5, 0});
  t.score(1, {3, 5, 0});
  GameStatus status = gameStatus(t.round, t.course, set, 0, 2, false);
  EXPECT_FALSE(status.shown);  // hole 3 is not complete
  status = gameStatus(t.round, t.course, set, 0, 2, true);
  ASSERT_TRUE(status.shown);
  EXPECT_EQ(status.texts[0], u"+2");
  EXPECT_EQ(status.texts[1], u"-2");
  EXPECT_EQ(status.texts[2], u"");
  EXPECT_TRUE(status.pressAvailable);
  set.entries[0].options |= kAutoPress;  // made by itself, never offered
  EXPECT_FALSE(gameStatus(t.round, t.course, set, 0, 2, true).pressAvailable);
  set.entries[0].options = kPresses;
  t.score(2, {4, 4, 0});  // slot 0 scored the hole: too late to press on it
  EXPECT_FALSE(gameStatus(t.round, t.course, set, 0, 2, true).pressAvailable);
}

TEST_F(HoleStore, InformationLineGivesAHoleWithoutParFourAndStoresIt) {
  CourseRecord course = blankCourse();
  course.length[0][3] = 400;
  course.par[0][3] = 0;
  course.holeHandicap[0][3] = 12;
  ASSERT_EQ(addCourse(course), WriteResult::saved);
  RoundRecord round{};
  EXPECT_EQ(holeInfoLine(round, course, 0, 3), u"400 Yards  Par 4  Hcp 12");
  CourseRecord stored{};
  ASSERT_EQ(loadCourse(course.id, stored), 1);
  EXPECT_EQ(stored.par[0][3], 4);
  round.roundFlags = kMetersFlag;
  course.holeHandicap[0][3] = 0;
  EXPECT_EQ(holeInfoLine(round, course, 0, 3), u"366 M  Par 4");
  course.length[0][3] = 0;
  EXPECT_EQ(holeInfoLine(round, course, 0, 3), u"Par 4");
}

// A game list line is the game's name, two blanks and who plays, by the initials read once for
// the round: the slot number for a player record that is missing or has no card name.
TEST_F(HoleStore, GameListLineIsTheGameAndWhoPlays) {
  TestRound t(5);
  t.round.slots[0].playerId = test::addPlayer({.card = u"Alan"});
  t.round.slots[1].playerId = test::addPlayer({.card = u"Bea"});
  t.round.slots[2].playerId = 64000;  // no such player
  t.round.slots[3].playerId = test::addPlayer({.name = u"No Card"});
  t.round.slots[4].playerId = test::addPlayer({.card = u"\u00C9mile"});
  const PlayerInitials initials = playerInitials(t.round);
  EXPECT_EQ(gameListLine(t.round, test::makeGame(t.round, 0, {1, 0, 1, 1, 1}), initials),
            gameTypeName(0) + u"  A 3 4 \u00C9");
  EXPECT_EQ(gameListLine(t.round, test::makeGame(t.round, 7, {2, 1, 2, 1, 0}), initials),
            u"Nassau, low ball  B 4 v A 3");
}

TEST(HoleTexts, ElapsedTimeCountsHoursPastADay) {
  RoundRecord round{};
  round.startTime = 100000;
  EXPECT_EQ(elapsedTimeText(round, 100000 + 95 * 60), u"1:35");
  EXPECT_EQ(elapsedTimeText(round, 100000 + 26 * 3600 + 10 * 60 + 59), u"26:10");
  EXPECT_EQ(elapsedTimeText(round, 90000), u"0:00");  // a clock set back
  round.finishTime = 100000 + 3600 * 4 + 5 * 60;
  EXPECT_EQ(elapsedTimeText(round, 999999), u"4:05");  // stopped at the finish
}

}  // namespace
}  // namespace cb
