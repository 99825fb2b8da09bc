// caddiebrain-cli against a real store: a round with several games, stored as the program stores
// it, and the results read back by the command.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "games/game_fixture.h"
#include "games/game_money.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "store/store.h"
#include "support/run_program.h"
#include "support/sample_records.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using CliRun = test::ProgramRun;
using test::runCli;

// Builds a store whose every expected figure can be worked out by hand from four uneven holes; on
// the other fourteen Alan and Bea tie with 4 and Zoë has 5.
class ResultsCliTest : public test::TempStoreTest {
 protected:
  // Three players on a course of par 4s; Skins, a Nassau with a press, and Stroke.
  uint32_t storeRound() {
    test::TestRound t(3);
    std::strcpy(t.course.name, "Lakeside \"Old\"");
    std::strcpy(t.course.teeName[0], "White");
    // Clearing the id makes this a new course; addCourse fills in the id that the round then
    // refers to, so the round's courseId must be set afterwards.
    t.course.id = 0;
    EXPECT_EQ(addCourse(t.course), WriteResult::saved);
    RoundRecord& round = t.round;
    round.courseId = t.course.id;
    // The time counts seconds from the start of 1900.
    round.startTime = 3923542800u;  // 2024-05-01 09:00
    round.slots[0].playerId = test::addPlayer({.card = u"Alan"});
    round.slots[1].playerId = test::addPlayer({.card = u"Bea"});
    round.slots[2].playerId = test::addPlayer({.card = u"Zo\u00EB"});
    round.slots[0].courseHandicap = 2;
    t.scoreHoles(0, 17, {4, 4, 5});
    // The first four holes go to Alan, Bea, Bea and Zoë, which makes the gross scores 72, 71 and
    // 88.
    t.score(0, {3, 4, 5});
    t.score(1, {5, 4, 5});
    t.score(2, {4, 3, 5});
    t.score(3, {4, 4, 3});
    for (int h = 0; h < kHoleCount; ++h) {
      round.slots[0].putts[h] = 2;
      round.slots[2].putts[h] = 1;
    }
    GameEntry skins = test::makeGame(round, 0, {1, 1, 1}, kCarryovers);
    // Holes 5 to 18 are tied at the top and carry over, so this flag gives Bea all 14 skins at the
    // end. With her own two she has 16 against one each for the others: 16 * 2 - 1 - 1 = 30, and 1
    // * 2 - 16 - 1 = -15.
    skins.players[1] |= kWonLastHole;
    GameEntry nassau = test::makeGame(round, 5, {1, 1, 0}, kPresses);
    nassau.wager = 2;
    GameEntry stroke = test::makeGame(round, 3, {1, 1, 1}, kUseHandicaps);
    stroke.wager = 5;
    // The two strokes turn Alan's 72 into 70, which beats Bea's 71 and wins him the stake from
    // both others.
    stroke.handicaps[0] = 2;
    GameSet set;
    test::storeRound(round, set, {skins, nassau, stroke});
    // Presses game 1, the Nassau, from hole index 2 for $1.50. The press is placed right after its
    // parent, so Stroke moves from index 2 to 3. The set must already hold the stored games for
    // index 1 to mean the Nassau.
    EXPECT_EQ(makePress(round, set, 1, 2, 1, 50), 1);
    return round.id;
  }
};

TEST_F(ResultsCliTest, ResultsAsJson) {
  uint32_t id = storeRound();
  CliRun run = runCli("--data " + dir().path() + " results " + std::to_string(id) + " --json");
  ASSERT_EQ(run.status, 0) << run.err;
  // The whole output is compared, so field order and spacing matter too. Money is in cents, and a
  // player's winnings are the sum over the games: for Alan -1500 - 400 - 150 + 1000 = -1050. Bea
  // takes the Nassau's front nine and the eighteen by one hole each while the back is halved,
  // hence 2 * 200 = 400.
  std::string expected =
      "{\"round\": " + std::to_string(id) +
      ", \"course\": \"Lakeside \\\"Old\\\"\", \"stableford\": false, \"players\": ["
      "{\"slot\": 0, \"name\": \"Alan\", \"courseHandicap\": 2, \"gross\": 72, \"net\": 70, "
      "\"points\": 38, \"putts\": 36, \"winnings\": -1050}, "
      "{\"slot\": 1, \"name\": \"Bea\", \"courseHandicap\": 0, \"gross\": 71, \"net\": 71, "
      "\"points\": 37, \"putts\": 0, \"winnings\": 3050}, "
      "{\"slot\": 2, \"name\": \"Zo\u00EB\", \"courseHandicap\": 0, \"gross\": 88, \"net\": 88, "
      "\"points\": 20, \"putts\": 18, \"winnings\": -2000}], \"games\": ["
      "{\"index\": 0, \"type\": 0, \"name\": \"Skins\", \"stake\": 100, \"players\": ["
      "{\"slot\": 0, \"total\": -15, \"standing\": [-15, 1], \"money\": -1500}, "
      "{\"slot\": 1, \"total\": 30, \"standing\": [30, 1], \"money\": 3000}, "
      "{\"slot\": 2, \"total\": -15, \"standing\": [-15, 1], \"money\": -1500}]}, "
      "{\"index\": 1, \"type\": 5, \"name\": \"Nassau\", \"stake\": 200, \"players\": ["
      "{\"slot\": 0, \"total\": 0, \"standing\": [-2, 1], \"money\": -400}, "
      "{\"slot\": 1, \"total\": 0, \"standing\": [2, 1], \"money\": 400}]}, "
      "{\"index\": 2, \"type\": 5, \"name\": \"  Press: 3-9\", \"stake\": 150, \"players\": ["
      "{\"slot\": 0, \"total\": -1, \"standing\": [-1, 1], \"money\": -150}, "
      "{\"slot\": 1, \"total\": 1, \"standing\": [1, 1], \"money\": 150}]}, "
      "{\"index\": 3, \"type\": 3, \"name\": \"Stroke\", \"stake\": 500, \"players\": ["
      "{\"slot\": 0, \"total\": 70, \"standing\": [2, 1], \"money\": 1000}, "
      "{\"slot\": 1, \"total\": 71, \"standing\": [-1, 1], \"money\": -500}, "
      "{\"slot\": 2, \"total\": 88, \"standing\": [-1, 1], \"money\": -500}]}]}\n";
  EXPECT_EQ(run.out, expected);

  CliRun text = runCli("--data " + dir().path() + " results " + std::to_string(id));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("($10.50)"), std::string::npos) << text.out;  // Alan's winnings
  EXPECT_NE(text.out.find("  Press: 3-9  $1.50"), std::string::npos) << text.out;

  CliRun list = runCli("--data " + dir().path() + " rounds");
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, std::to_string(id) + "\t2024-05-01\tLakeside \"Old\"\tAlan, Bea, Zo\u00EB\n");
}

TEST_F(ResultsCliTest, FailuresGiveOneLineAndNonZeroStatus) {
  uint32_t id = storeRound();
  // A round record of only 100 bytes stands for a damaged one; it gets a real id, so the command
  // finds it but can't use it.
  uint8_t shortRound[100] = {};
  uint32_t damaged = 0;
  ASSERT_EQ(CbNewRecord(kRoundDb, shortRound, sizeof shortRound, &damaged, 1), 1);

  struct Case {
    std::string arguments;
    int status;
  };
  test::TempDir empty;
  // Status 2 is for arguments that can't be understood, such as an id that isn't a number or a
  // missing command; status 1 is for a request that is well formed but fails on the store.
  const Case cases[] = {
      {"--data " + dir().path() + " results 60000", 1},
      {"--data " + dir().path() + " results " + std::to_string(damaged), 1},
      {"--data " + dir().path() + " results twelve", 2},
      {"--data " + empty.path() + " results " + std::to_string(id), 1},
      {"--data " + empty.path() + " rounds", 1},
      {"--data " + dir().path() + " rounds", 1},  // lists the good round, reports the bad one
      {"--data " + dir().path(), 2},
  };
  for (const Case& c : cases) {
    CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_FALSE(run.err.empty()) << c.arguments;
    // Just the store failures are held to a single line of error text; for status 2 it is enough
    // that something is printed.
    if (c.status == 1) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
          << c.arguments << ": " << run.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(empty.file("caddiebrain.db")));  // nothing was created
}

}  // namespace
}  // namespace cb
