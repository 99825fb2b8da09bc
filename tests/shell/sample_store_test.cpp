// The gallery's sample store: its two rounds in play and its finished round must open as a
// golfer's would and hold what the engine accepts (games set up as the setup leaves them, a press
// that was due, a wolf on every hole played, winnings that settle), or the screens shown over
// them show nonsense.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

#include "demo/demo_store.h"
#include "games/game_money.h"
#include "games/game_scoring.h"
#include "kit/session.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "rules/hole_rules.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

class SampleStoreTest : public test::TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
  }
};

TEST_F(SampleStoreTest, RoundsInPlayOpenWithScoresStrokesShotsAndGames) {
  const SampleRounds rounds = sampleRounds();
  ASSERT_NE(rounds.fourPlayers, 0u);
  ASSERT_NE(rounds.fivePlayers, 0u);
  struct Case {
    uint32_t id;
    int players;
    int holesPlayed;         // from hole 1
    std::vector<int> types;  // the games in use, in entry order
    int pressAt;             // the press entry's place
    uint16_t mark;           // a hole mark some slot carries
  } cases[] = {
      // Skins, Nassau, its press, Wolf.
      {rounds.fourPlayers, 4, 7, {0, 5, 5, kWolfType}, 2, kMarkRinged},
      // Skins, Nassau low ball, its press, Greenies.
      {rounds.fivePlayers, 5, 11, {0, 7, 7, 11}, 2, kMarkClosestToPin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.players);
    ASSERT_EQ(openRound(session(), c.id), 1);
    const RoundRecord& round = session().round;
    const CourseRecord& course = session().course;
    GameSet& set = session().games;
    EXPECT_TRUE(round.startTime != 0 && round.finishTime == 0);
    EXPECT_EQ(playerCount(round), c.players);
    EXPECT_EQ(firstHole(round), 0);

    // Every player scored the holes played, and the hole after is still to play.
    std::set<int> tees;
    bool strokes = false, shots = false, marked = false;
    for (int s = 0; s < c.players; ++s) {
      tees.insert(slotTee(round, s));
      const PlayerSlot& slot = round.slots[s];
      for (int h = 0; h < c.holesPlayed; ++h) {
        EXPECT_TRUE(isHoleScored(round, s, h)) << "slot " << s << " hole " << h;
        EXPECT_LT(slot.putts[h], slot.gross[h]);
        strokes |= handicapStrokes(round, course, s, h, slot.courseHandicap) != 0;
        shots |= slot.drive[h].flags != 0 || slot.approach[h].flags != 0;
        marked |= (slot.holeMarks[h] & c.mark) != 0;
      }
      EXPECT_FALSE(isHoleScored(round, s, c.holesPlayed));
    }
    EXPECT_GE(tees.size(), 2u);
    EXPECT_TRUE(strokes);
    EXPECT_TRUE(shots);
    EXPECT_TRUE(marked);

    ASSERT_EQ(gamesInUse(round, set), int(c.types.size()));
    for (size_t i = 0; i < c.types.size(); ++i) {
      const GameEntry& game = set.entries[i];
      EXPECT_EQ(game.type, c.types[i]) << "game " << i;
      for (int s = c.players; s < kSlotCount; ++s) EXPECT_EQ(game.players[s], 0);
      // Whatever the game, its winnings settle among its players.
      int64_t money[kSlotCount];
      gameMoneyAll(round, course, game, c.holesPlayed - 1, money);
      int64_t sum = 0;
      for (int64_t m : money) sum += m;
      EXPECT_EQ(sum, 0) << "game " << i;
    }

    // The press follows the game it pressed, made when a player was two down in that nine.
    const GameEntry& main = set.entries[size_t(c.pressAt - 1)];
    const GameEntry& press = set.entries[size_t(c.pressAt)];
    EXPECT_TRUE(isMainGame(round, main));
    EXPECT_FALSE(isMainGame(round, press));
    EXPECT_NE(main.options & kPresses, 0);
    EXPECT_EQ(press.lastHole, 8);
    int down = 0;
    for (int s = 0; s < c.players; ++s)
      down = std::min<int>(down, int(runningTotal(round, course, main, s, press.firstHole - 1)));
    EXPECT_LE(down, -2);
    // And the games are under way: somebody is winning.
    int64_t winnings[kSlotCount];
    allWinnings(round, course, set, c.holesPlayed - 1, winnings);
    EXPECT_TRUE(std::any_of(std::begin(winnings), std::end(winnings), [](int64_t m) { return m; }));
  }

  // The four-player Wolf has a wolf on every hole played and on the next, and a partner who plays.
  ASSERT_EQ(openRound(session(), rounds.fourPlayers), 1);
  const GameEntry& wolf = session().games.entries[3];
  for (int h = 0; h <= 7; ++h) {
    std::optional<int> at = wolfSlot(wolf, h);
    std::optional<int> partner = wolfPartner(wolf, h);
    ASSERT_TRUE(at && partner) << "hole " << h;
    EXPECT_NE(*partner, *at);
    EXPECT_TRUE(*partner == kLoneWolf || playsGame(wolf, *partner));
  }
  // A plus handicap among them.
  bool plus = false;
  for (const PlayerSlot& slot : session().round.slots) plus |= slot.courseHandicap < 0;
  EXPECT_TRUE(plus);
}

// The round the results screens are shown over: finished on its 18th hole, four players who all
// scored every hole, three games and presses made when a player was two down, money won and lost.
// It is the store's first round, which the screen tests open for screens of no round in
// particular.
TEST_F(SampleStoreTest, FinishedRoundHasGamesAPressAndMoneyBothWays) {
  const uint32_t id = sampleRounds().finished;
  ASSERT_NE(id, 0u);
  EXPECT_EQ(CbRecordIds(kRoundDb).front(), id);
  ASSERT_EQ(openRound(session(), id), 1);
  EXPECT_EQ(viewForRound(session().round), RoundView::summary);
  const RoundRecord& round = session().round;
  const CourseRecord& course = session().course;
  const GameSet& set = session().games;
  EXPECT_GT(round.finishTime, round.startTime);
  ASSERT_EQ(playerCount(round), 4);
  for (int s = 0; s < 4; ++s)
    for (int h = 0; h < kHoleCount; ++h) EXPECT_TRUE(isHoleScored(round, s, h)) << s << " " << h;
  EXPECT_EQ(finalHoleOfRound(round), 17);

  // Skins, the Nassau with the presses made on it (the later one first), stroke differential.
  ASSERT_EQ(gamesInUse(round, set), 5);
  const int types[] = {0, 5, 5, 5, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(set.entries[size_t(i)].type, types[i]) << "game " << i;
  const GameEntry& nassau = set.entries[1];
  EXPECT_TRUE(isMainGame(round, nassau));
  const int lastOfNine[] = {17, 8};
  for (int i : {2, 3}) {
    const GameEntry& press = set.entries[size_t(i)];
    EXPECT_FALSE(isMainGame(round, press));
    EXPECT_EQ(press.lastHole, lastOfNine[i - 2]);
    int down = 0;
    for (int s = 0; s < 4; ++s)
      down = std::min<int>(down, int(runningTotal(round, course, nassau, s, press.firstHole - 1)));
    EXPECT_LE(down, -2) << "press " << i;
    int64_t money[kSlotCount];
    gameMoneyAll(round, course, press, -1, money);
    EXPECT_NE(money[0], 0) << "press " << i;  // settled one way or the other
  }

  int64_t winnings[kSlotCount];
  allWinnings(round, course, set, -1, winnings);
  EXPECT_TRUE(
      std::any_of(std::begin(winnings), std::end(winnings), [](int64_t m) { return m > 0; }));
  EXPECT_TRUE(
      std::any_of(std::begin(winnings), std::end(winnings), [](int64_t m) { return m < 0; }));
  EXPECT_EQ(std::accumulate(std::begin(winnings), std::end(winnings), int64_t{0}), 0);
}

}  // namespace
}  // namespace cb
