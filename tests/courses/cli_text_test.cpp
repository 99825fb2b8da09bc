// caddiebrain-cli's text output as a process against a real store: names from course files,
// downloads and maps may hold TAB, line breaks and ESC; the text output shows them as spaces (the
// lines and columns stay whole, no escape sequence reaches the terminal) and JSON keeps them,
// escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "courses/cli_store.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "support/json_reader.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using CliRun = test::ProgramRun;

using CliTextTest = test::CliStoreTest;

// The characters a line of text output may hold besides printable ones.
bool onlyLineBreaksAndTabs(const std::string& text) {
  for (unsigned char c : text) {
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

TEST_F(CliTextTest, NamesWithControlCharactersKeepLinesAndColumnsWhole) {
  ASSERT_EQ(cli({"demo"}).status, 0);
  const std::vector<uint32_t> rounds = CbRecordIds(kRoundDb);
  ASSERT_FALSE(rounds.empty());
  const std::string id = std::to_string(rounds.front());
  RoundRecord round{};
  ASSERT_EQ(loadRound(rounds.front(), round), 1);
  ASSERT_NE(round.slots[0].playerId, 0u);

  CourseRecord course{};
  ASSERT_EQ(loadCourse(round.courseId, course), 1);
  std::memset(course.name, 0, sizeof course.name);
  std::strcpy(course.name, "Tab\tLine\nEsc\x1b[2J");
  ASSERT_EQ(saveCourse(course), WriteResult::saved);
  PlayerRecord player{};
  ASSERT_EQ(loadPlayer(round.slots[0].playerId, player), 1);
  std::memset(player.name, 0, sizeof player.name);
  std::memset(player.cardName, 0, sizeof player.cardName);
  std::strcpy(player.name, "Ann\r\x1b]0;x\a");
  std::strcpy(player.cardName, "A\tB\nC");
  ASSERT_EQ(updatePlayer(player), WriteResult::saved);
  reopen();

  const std::vector<std::vector<std::string>> commands = {
      {"rounds"},        {"results", id},      {"scorecard", id},   {"stats", id, "0"},
      {"post", id, "0"}, {"history", id, "1"}, {"courses", "list"},
  };
  for (const auto& words : commands) {
    const CliRun run = cli(words);
    SCOPED_TRACE(words.front());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(onlyLineBreaksAndTabs(run.out)) << run.out;
    // The course's name arrives, with spaces where the control characters were.
    EXPECT_NE(run.out.find("Tab Line Esc [2J"), std::string::npos) << run.out;
  }
  // A line of `rounds` keeps its four columns.
  const CliRun listed = cli({"rounds"});
  size_t start = 0;
  while (start < listed.out.size()) {
    const size_t end = listed.out.find('\n', start);
    const std::string line = listed.out.substr(start, end - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    start = end + 1;
  }
  EXPECT_NE(listed.out.find("A B C"), std::string::npos) << listed.out;
  EXPECT_NE(cli({"post", id, "0"}).out.find("Ann  ]0;x "), std::string::npos);

  // JSON keeps the names exactly, escaped.
  const CliRun json = cli({"results", id, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const test::Json results = test::parseJson(json.out);
  EXPECT_EQ(results["course"].text, "Tab\tLine\nEsc\x1b[2J");
  EXPECT_EQ(results["players"][0]["name"].text, "A\tB\nC");
}

}  // namespace
}  // namespace cb
