// caddiebrain-cli scorecard and stats against a real store: a small round read back as JSON and
// as text, and the failures that give one line and a non-zero status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "games/game_fixture.h"
#include "records/player_record.h"
#include "records/shot_record.h"
#include "store/store.h"
#include "support/json_reader.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using CliRun = test::ProgramRun;
using test::runCli;

// Runs the command line program as a separate process and checks its exit status, standard output
// and error text. A test first calls storeRound, which writes players, course and round through
// the store's own functions into the fixture's temporary directory, and then passes that directory
// to the program with data(). The expected figures are all worked out from the four holes set up
// in storeRound, so a changed score, putt or flag there has to be carried through the expected
// JSON and text of the tests below.
class ScorecardCliTest : public test::TempStoreTest {
 protected:
  // Two players on a course of par 4s (a par 3 and a par 5 among them): Al with a handicap of
  // 2 who keeps putts and picked up on the 4th, and Bo who keeps none. Four holes played.
  uint32_t storeRound() {
    // Holes and slots count from 0 here, so par(1, 3) makes the 2nd hole a par 3 and score(3, ...)
    // is the 4th hole. Each score list gives Al first, then Bo.
    test::TestRound t(2);
    std::strcpy(t.course.name, "Lakeside");
    std::strcpy(t.course.teeName[0], "White");
    t.par(1, 3);
    t.par(2, 5);
    EXPECT_EQ(addCourse(t.course), WriteResult::saved);
    RoundRecord& round = t.round;
    round.courseId = t.course.id;
    // One bit per slot: only bit 0 is set, so Al's putts count and Bo's figures must come out as
    // not kept.
    round.puttsMask = 1;
    for (int s = 0; s < 2; ++s) {
      PlayerRecord player{};
      std::strcpy(player.cardName, s == 0 ? "Al" : "Bo");
      // Bo's full name stays empty so that the scorecard has to fall back on his card name.
      std::strcpy(player.name, s == 0 ? "Al Geiberger" : "");
      uint32_t id = 0;  // the slot's field is packed: never written through a pointer
      EXPECT_EQ(CbNewRecord(kPlayerDb, &player, sizeof player, &id, 1), 1);
      round.slots[s].playerId = id;
    }
    // Two strokes fall on the holes with stroke index 1 and 2, which are the first two holes.
    round.slots[0].courseHandicap = 2;
    // Against par, Al makes birdie, bogey, par and double bogey; Bo makes bogey, par, bogey and
    // par. Both total 18.
    t.score(0, {3, 5});
    t.score(1, {4, 3});
    t.score(2, {5, 6});
    t.score(3, {6, 4});
    t.mark(0, 3, kMarkRinged);
    PlayerSlot& al = round.slots[0];
    // Greens in regulation follow from gross less putts. Hole 1 is reached in 3 - 1 = 2 on a par 4
    // and hole 3 in 5 - 2 = 3 on a par 5, both in time; hole 2 takes 4 - 2 = 2 on a par 3, one too
    // many.
    const uint8_t putts[4] = {1, 2, 2, 2};
    for (int h = 0; h < 4; ++h) al.putts[h] = putts[h];
    al.penalties[1] = 1;
    al.drive[0] = {240, kShotResultFairway};
    al.drive[2] = {260, 0x100};
    // Lengths of 8 and 30 put one putt in the 4-10 row and one in the 21-50 row.
    al.firstPuttLength[0] = 8;
    al.firstPuttFlags[0] = kPuttHoled;
    al.firstPuttLength[2] = 30;
    // A putt that breaks right and misses left has missed on the high side, so this one putt
    // counts under high, long and left.
    al.firstPuttFlags[2] = kPuttMissLeft | kPuttBreakRight | kPuttLong;
    MoreShotsRecord more{};
    more.secondPutt[2].flags = kPuttHoled;
    uint32_t moreId = 0;
    EXPECT_EQ(CbNewRecord(kMoreShotsDb, &more, sizeof more, &moreId, 1), 1);
    // The slot must hold this id before the round is saved, or the stored round would not lead to
    // the second putts.
    al.moreShotsId = moreId;
    EXPECT_EQ(addRound(round, 0), WriteResult::saved);
    return round.id;
  }
  // The trailing space lets callers append the command name directly.
  std::string data() const { return "--data " + dir().path() + " "; }
};

TEST_F(ScorecardCliTest, StatsAsJson) {
  const uint32_t id = storeRound();
  const CliRun run = runCli(data() + "stats " + std::to_string(id) + " 0 --json");
  ASSERT_EQ(run.status, 0) << run.err;
  // The totals include the ringed 4th hole, but the averages for putts and greens leave it out: 1
  // + 2 + 2 putts over three holes is 1.66, cut to 1.6, and two greens of three give 66. The
  // average score keeps it, so the par 4s give (3 + 6) / 2 = 4.5.
  const std::string expected =
      "{\"totals\": [{\"label\": \"Eagles\", \"count\": 0, \"outOf\": 4}, "
      "{\"label\": \"Birdies\", \"count\": 1, \"outOf\": 4}, "
      "{\"label\": \"Pars\", \"count\": 1, \"outOf\": 4}, "
      "{\"label\": \"Bogeys\", \"count\": 1, \"outOf\": 4}, "
      "{\"label\": \"Double bogeys\", \"count\": 1, \"outOf\": 4}, "
      "{\"label\": \"Triple bogeys +\", \"count\": 0, \"outOf\": 4}, "
      "{\"label\": \"Greens in reg.\", \"count\": 2, \"outOf\": 4}, "
      "{\"label\": \"Fairways hit\", \"count\": 1, \"outOf\": 3}], "
      "\"putts\": [{\"label\": \"One putts\", \"count\": 1, \"outOf\": 4}, "
      "{\"label\": \"Two putts\", \"count\": 3, \"outOf\": 4}, "
      "{\"label\": \"Three+ putts\", \"count\": 0, \"outOf\": 4}, "
      "{\"label\": \"1 putt 4-10'\", \"count\": 1, \"outOf\": 1}, "
      "{\"label\": \"3 putt 21-50'\", \"count\": 0, \"outOf\": 1}, "
      "{\"label\": \"Missed high\", \"count\": 1, \"outOf\": 3}, "
      "{\"label\": \"Missed low\", \"count\": 0, \"outOf\": 3}, "
      "{\"label\": \"Missed long\", \"count\": 1, \"outOf\": 3}, "
      "{\"label\": \"Missed short\", \"count\": 0, \"outOf\": 3}, "
      "{\"label\": \"Missed left\", \"count\": 1, \"outOf\": 3}, "
      "{\"label\": \"Missed right\", \"count\": 0, \"outOf\": 3}], "
      "\"averages\": {\"columns\": [\"3\", \"4\", \"5\", \"All\"], \"rows\": ["
      "{\"label\": \"Ave. Score\", \"values\": [\"4.0\", \"4.5\", \"5.0\", \"4.5\"]}, "
      "{\"label\": \"Ave. Putts\", \"values\": [\"2.0\", \"1.0\", \"2.0\", \"1.6\"]}, "
      "{\"label\": \"Ave. Putts, GIR\", \"values\": [\"\", \"1.0\", \"2.0\", \"1.5\"]}, "
      "{\"label\": \"Ave. Drive\", \"values\": [\"\", \"240\", \"260\", \"250\"]}, "
      "{\"label\": \"Long Drive\", \"values\": [\"\", \"240\", \"260\", \"260\"]}, "
      "{\"label\": \"% Fairways\", \"values\": [\"\", \"50\", \"0\", \"33\"]}, "
      "{\"label\": \"% Greens\", \"values\": [\"0\", \"100\", \"100\", \"66\"]}, "
      "{\"label\": \"% Scrambling\", \"values\": [\"0\", \"\", \"\", \"0\"]}, "
      "{\"label\": \"% Up & down\", \"values\": [\"\", \"\", \"\", \"\"]}, "
      "{\"label\": \"% Sand saves\", \"values\": [\"\", \"\", \"\", \"\"]}]}}\n";
  // Compared as one string, so key order, spacing and the final newline are part of what is
  // checked.
  EXPECT_EQ(run.out, expected);

  // Bo keeps no putts: "n/a" for the greens, the putts rows count nothing.
  const CliRun bo = runCli(data() + "stats " + std::to_string(id) + " 1 --json");
  ASSERT_EQ(bo.status, 0) << bo.err;
  const test::Json json = test::parseJson(bo.out);
  // Entry 6 is the greens row; JSON marks the missing figure with -1 where the text output prints
  // n/a.
  EXPECT_EQ(json["totals"][6]["count"].number, -1);
  for (size_t i = 0; i < json["putts"].size(); ++i)
    EXPECT_EQ(json["putts"][i]["count"].number, 0) << json["putts"][i]["label"].text;

  const CliRun text = runCli(data() + "stats " + std::to_string(id) + " 1");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("  Greens in reg.          n/a\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  Pars                      2   50%\n"), std::string::npos) << text.out;
  // The columns are par 3, 4, 5 and all: Bo's par 4s average (5 + 4) / 2 and his whole round 18 /
  // 4, both 4.5.
  EXPECT_NE(text.out.find("  Ave. Score               3.0   4.5   6.0   4.5\n"), std::string::npos)
      << text.out;
}

TEST_F(ScorecardCliTest, ScorecardAsJsonAndText) {
  const uint32_t id = storeRound();
  const CliRun run = runCli(data() + "scorecard " + std::to_string(id) + " --json");
  ASSERT_EQ(run.status, 0) << run.err;
  bool ok = false;
  const test::Json card = test::parseJson(run.out, &ok);
  ASSERT_TRUE(ok) << run.out;
  EXPECT_EQ(card["course"].text, "Lakeside");
  ASSERT_EQ(card["tees"].size(), 1u);  // both play White; the unnamed tees get no row
  // Seven par 4s, the par 3 and the par 5 make 36.
  EXPECT_EQ(card["tees"][0]["out"].number, 36);
  EXPECT_EQ(card["tees"][0]["par"][1].number, 3);
  ASSERT_EQ(card["players"].size(), 2u);
  const test::Json& al = card["players"][0];
  EXPECT_EQ(al["fullName"].text, "Al Geiberger");
  EXPECT_EQ(al["name"].text, "Al");
  EXPECT_EQ(al["courseHandicap"].number, 2);
  EXPECT_EQ(al["strokeIndex"][1].number, 2);
  EXPECT_TRUE(al["winnings"].isNull());  // no games
  // Hole 1: 3 on a par 4 with a stroke (index 1): net 2, 4 points; hole 4 ringed: no points.
  const test::Json& first = al["holes"][0];
  EXPECT_EQ(first["gross"].number, 3);
  EXPECT_EQ(first["putts"].number, 1);
  EXPECT_EQ(first["strokes"].number, 1);
  EXPECT_EQ(first["net"].number, 2);
  EXPECT_EQ(first["points"].number, 4);
  EXPECT_TRUE(al["holes"][3]["ringed"].boolean);
  EXPECT_EQ(al["holes"][3]["points"].number, 0);
  EXPECT_EQ(al["holes"][1]["penalties"].number, 1);
  // The ringed hole gives no points, yet its 6 stays in the gross: 3 + 4 + 5 + 6 = 18, less two
  // strokes for a net of 16.
  EXPECT_EQ(al["out"]["gross"].number, 18);
  EXPECT_EQ(al["out"]["net"].number, 16);
  EXPECT_EQ(al["out"]["holes"].number, 4);
  EXPECT_EQ(al["in"]["gross"].number, 0);
  // Par here covers all eighteen holes, not just the four played.
  EXPECT_EQ(al["total"]["par"].number, 72);
  const test::Json& lines = al["card"];
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["value"].text, "18");
  EXPECT_EQ(lines[2]["label"].text, "Par");
  // This line compares with the holes played only: 18 against 4 + 3 + 5 + 4 = 16.
  EXPECT_EQ(lines[2]["value"].text, "+2");
  EXPECT_EQ(lines[4]["label"].text, "Penalties");
  EXPECT_EQ(card["players"][1]["fullName"].text, "Bo");

  const CliRun text = runCli(data() + "scorecard " + std::to_string(id));
  ASSERT_EQ(text.status, 0) << text.err;
  // The star for a ringed hole takes up one of the padding columns, so the scores stay aligned.
  EXPECT_NE(text.out.find("Gross       3  4  5 6*"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Total 18   Hdcp 2   Par +2   Putts 7   Penalties 1"), std::string::npos)
      << text.out;
}

TEST_F(ScorecardCliTest, FailuresGiveOneLineAndNonZeroStatus) {
  const uint32_t id = storeRound();
  uint8_t shortRound[100] = {};
  uint32_t damagedRound = 0;
  // Written as raw bytes, so the damage is met only when the program reads the record.
  ASSERT_EQ(CbNewRecord(kRoundDb, shortRound, sizeof shortRound, &damagedRound, 1), 1);
  // A round whose player names a shot record cut short.
  RoundRecord round{};
  ASSERT_EQ(loadRound(id, round), 1);
  uint8_t shortShots[40] = {};
  uint32_t shotsId = 0, roundCopy = 0;
  ASSERT_EQ(CbNewRecord(kMoreShotsDb, shortShots, sizeof shortShots, &shotsId, 1), 1);
  // Only Bo's slot gets the short record; Al's keeps its good one, which the check after the loop
  // relies on.
  round.slots[1].moreShotsId = shotsId;
  ASSERT_EQ(CbNewRecord(kRoundDb, &round, sizeof round, &roundCopy, 1), 1);
  // The copy has its own id, and the cases below must ask for that one, not for the intact round.
  round.id = roundCopy;

  // Status 1 is for a well-formed command whose data is absent or unreadable, status 2 for
  // arguments that are wrong or lacking.
  struct Case {
    std::string arguments;
    int status;
  };
  test::TempDir empty;
  const std::string good = std::to_string(id);
  const Case cases[] = {
      {data() + "scorecard 60000", 1},
      {data() + "stats 60000 0", 1},
      {data() + "scorecard " + std::to_string(damagedRound), 1},
      {data() + "stats " + std::to_string(damagedRound) + " 0 --json", 1},
      {data() + "stats " + good + " 2", 1},  // an empty slot
      {data() + "stats " + std::to_string(round.id) + " 1", 1},
      {data() + "scorecard twelve", 2},
      {data() + "stats " + good + " 5", 2},
      {data() + "stats " + good + " one", 2},
      {data() + "stats " + good, 2},
      {"--data " + empty.path() + " scorecard " + good, 1},
  };
  for (const Case& c : cases) {
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    // Nothing may reach standard output on failure, not even the start of a JSON object.
    EXPECT_TRUE(run.out.empty()) << c.arguments;
    if (c.status == 1) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
          << c.arguments << ": " << run.err;
    }
  }
  // Slot 1 of the good round reads its shots fine; the store was never created elsewhere.
  EXPECT_EQ(runCli(data() + "stats " + std::to_string(round.id) + " 0").status, 0);
  // Asking for a round in an empty directory must fail without leaving a new database behind.
  EXPECT_FALSE(std::filesystem::exists(empty.file("caddiebrain.db")));
}

}  // namespace
}  // namespace cb
