// The command-line tool on a store in which a record a round needs has been cut short in the
// file: every command that needs it names it on one line and exits 1, printing nothing, instead
// of reading it as zeros (a course of par 0 with no tee, and money worked out from that).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "courses/cli_store.h"
#include "games/game_fixture.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "store/store.h"
#include "support/damaged_record.h"

namespace cb {
namespace {

class DamagedRecordsCliTest : public test::CliStoreTest {
 protected:
  // Two players on a course of par 4s, a Stroke game with handicaps: money that follows the
  // course's stroke index.
  void SetUp() override {
    CliStoreTest::SetUp();
    test::TestRound t(2);
    std::strcpy(t.course.name, "Lakeside");
    std::strcpy(t.course.teeName[0], "White");
    ASSERT_EQ(addCourse(t.course), WriteResult::saved);
    course_ = t.course.id;
    RoundRecord& round = t.round;
    round.courseId = course_;
    round.startTime = 3923542800u;  // 2024-05-01 09:00
    for (int s = 0; s < 2; ++s) {
      PlayerRecord player{};
      std::strcpy(player.cardName, s == 0 ? "Al" : "Bo");
      uint32_t id = 0;  // the slot's field is packed: never written through a pointer
      ASSERT_EQ(CbNewRecord(kPlayerDb, &player, sizeof player, &id, 1), 1);
      round.slots[s].playerId = id;
    }
    player_ = round.slots[1].playerId;
    round.slots[0].courseHandicap = 9;
    t.scoreHoles(0, 17, {5, 4});
    GameEntry stroke = test::makeGame(round, 3, {1, 1}, kUseHandicaps);
    stroke.handicaps[0] = 9;
    GameSet set;
    test::storeRound(round, set, {stroke});
    round_ = round.id;
  }

  uint32_t course_ = 0, player_ = 0, round_ = 0;
};

TEST_F(DamagedRecordsCliTest, EveryCommandThatNeedsADamagedRecordNamesItAndExits1) {
  const std::string round = std::to_string(round_);
  const std::string page = dir().file("season.html");
  const std::vector<std::vector<std::string>> commands = {
      {"results", round},         {"results", round, "--json"}, {"scorecard", round},
      {"stats", round, "0"},      {"post", round, "0"},         {"history", round, "1"},
      {"report", "--html", page},
  };
  // Whole, every command answers.
  for (const auto& words : commands) {
    const test::ProgramRun run = cli(words);
    EXPECT_EQ(run.status, 0) << words[0] << ": " << run.err;
  }
  ASSERT_TRUE(std::filesystem::remove(page));

  struct Damage {
    int db;
    uint32_t id;
    int keep;  // bytes left of the body
    std::string line;
  };
  const Damage damages[] = {
      {kCourseDb, course_, 400,
       "caddiebrain-cli: course " + std::to_string(course_) + " is damaged\n"},
      {kPlayerDb, player_, 30,
       "caddiebrain-cli: player " + std::to_string(player_) + " is damaged\n"},
  };
  for (const Damage& d : damages) {
    const std::vector<uint8_t> whole = test::cutRecordShort(d.db, d.id, d.keep);
    for (const auto& words : commands) {
      const test::ProgramRun run = cli(words);
      EXPECT_EQ(run.status, 1) << words[0];
      EXPECT_EQ(run.err, d.line) << words[0];
      EXPECT_EQ(run.out, "") << words[0];
    }
    EXPECT_FALSE(std::filesystem::exists(page));  // no page of made-up figures
    // The round list still lists the round, and says what it could not read.
    const test::ProgramRun list = cli({"rounds"});
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
    EXPECT_EQ(list.err, d.line);
    test::restoreRecordBody(d.db, d.id, whole);
  }
}

}  // namespace
}  // namespace cb
