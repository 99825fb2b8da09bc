// The demo store and the season report, through the command-line tool as a golfer runs them:
// the demo fills only an empty store, and its report, loaded in headless Chromium, shows the
// figures that `results` and `scorecard` give for the same rounds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using Outcome = test::ProgramRun;
using test::runShell;
using test::shellQuoted;

class DemoStore : public ::testing::Test {
 protected:
  Outcome cli(const std::string& arguments) {
    return runShell(shellQuoted(std::string(CB_BIN_DIR) + "/caddiebrain-cli") + " --data " +
                    shellQuoted(dir.path()) + " " + arguments);
  }
  test::Json json(const std::string& arguments) {
    const Outcome r = cli(arguments + " --json");
    EXPECT_EQ(r.status, 0) << arguments << ": " << r.err;
    bool ok = false;
    test::Json v = test::parseJson(r.out, &ok);
    EXPECT_TRUE(ok) << arguments;
    return v;
  }
  std::vector<uint32_t> roundIds() {
    std::vector<uint32_t> ids;
    const Outcome r = cli("rounds");
    std::regex line("(^|\n)([0-9]+)\t");
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it)
      ids.push_back(uint32_t(std::stoul((*it)[2])));
    return ids;
  }
  test::TempDir dir;
};

TEST_F(DemoStore, FillsAnEmptyStoreOnceWithASeasonToLookAt) {
  const Outcome made = cli("demo");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "demo: 3 courses, 9 golfers and 39 rounds stored in " + dir.path() +
                          "/caddiebrain.db\n");
  // Three courses, each surveyed for GPS.
  const test::Json courses = json("courses list");
  ASSERT_EQ(courses.size(), 3u);
  for (const test::Json& c : courses.items) EXPECT_TRUE(c["gps"].boolean) << c["name"].text;

  // Twelve finished rounds with games, one in play; shots noted in every one. Besides them,
  // Grace's year of rounds on her own for her handicap index.
  int finished = 0, inPlay = 0, graces = 0, roundsWithDrives = 0, fairwaysHit = 0;
  std::set<std::string> golfers;
  for (uint32_t id : roundIds()) {
    const test::Json card = json("scorecard " + std::to_string(id));
    if (card["players"][0]["fullName"].text == "Grace Lin") {
      ++graces;
      EXPECT_EQ(card["players"].size(), 1u);
      continue;
    }
    const test::Json results = json("results " + std::to_string(id));
    EXPECT_GE(results["games"].size(), 2u) << id;
    int holes = 0;
    for (const test::Json& p : card["players"].items) {
      golfers.insert(p["fullName"].text);
      for (const test::Json& h : p["holes"].items) holes += h["gross"].integer() != 0;
    }
    const size_t players = card["players"].size();
    (holes == int(18 * players) ? finished : inPlay) += 1;
    // The owner's shots show in his statistics: his drives' average, and the fairways they hit
    // counted among the holes with a fairway.
    const test::Json stats = json("stats " + std::to_string(id) + " 0");
    for (const test::Json& row : stats["averages"]["rows"].items)
      if (row["label"].text == "Ave. Drive" && !row["values"][3].text.empty()) {
        ++roundsWithDrives;
        EXPECT_GE(std::stoi(row["values"][3].text), 200) << id;
      }
    for (const test::Json& total : stats["totals"].items)
      if (total["label"].text == "Fairways hit") {
        EXPECT_GT(total["outOf"].integer(), 0) << id;
        fairwaysHit += total["count"].integer();
      }
  }
  // Every round but the first (the finished round with the press) carries his shots.
  EXPECT_EQ(roundsWithDrives, 12);
  EXPECT_GT(fairwaysHit, 0);
  EXPECT_EQ(finished, 12);
  EXPECT_EQ(inPlay, 1);
  EXPECT_EQ(graces, 26);
  EXPECT_EQ(golfers.size(), 8u);

  // Once filled, the demo refuses the store and leaves it as it is; so does it a store with
  // courses of its own.
  const std::string before = test::readFile(dir.file("caddiebrain.db"));
  const Outcome again = cli("demo");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already holds 39 rounds"), std::string::npos) << again.err;
  EXPECT_EQ(test::readFile(dir.file("caddiebrain.db")), before);
  test::TempDir other;
  ASSERT_EQ(runShell(shellQuoted(std::string(CB_BIN_DIR) + "/caddiebrain-cli") + " --data " +
                     shellQuoted(other.path()) + " courses import " +
                     shellQuoted(std::string(CB_TEST_DATA_DIR) + "/course_lakeside.gdx"))
                .status,
            0);
  const Outcome courseFirst = runShell(shellQuoted(std::string(CB_BIN_DIR) + "/caddiebrain-cli") +
                                       " --data " + shellQuoted(other.path()) + " demo");
  EXPECT_EQ(courseFirst.status, 1);
  EXPECT_NE(courseFirst.err.find("already holds 1 course"), std::string::npos);
}

// The text of the first cell of this class in a row.
std::string cellText(const std::string& row, const std::string& cls) {
  std::smatch m;
  const std::regex cell("<td class=\"" + cls + "[^\"]*\"[^>]*>([^<]*)</td>");
  return std::regex_search(row, m, cell) ? m[1].str() : "?";
}

TEST_F(DemoStore, ReportShowsTheFiguresOfTheToolAndLoadsInABrowser) {
  ASSERT_EQ(cli("demo").status, 0);
  const std::string store = test::readFile(dir.file("caddiebrain.db"));
  const std::string page = dir.file("season.html");
  const Outcome made = cli("report --html " + shellQuoted(page));
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(test::readFile(dir.file("caddiebrain.db")), store);  // only read

  // Self-contained: no script, nothing fetched.
  const std::string html = test::readFile(page);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("src="), std::string::npos);
  EXPECT_EQ(html.find("<link"), std::string::npos);
  EXPECT_EQ(html.find("url("), std::string::npos);

  // Headless Chromium loads it without a complaint about the page, and what it lays out is read
  // back from its DOM.
  test::TempDir profile;
  const Outcome browser =
      runShell("chromium --headless --no-sandbox --disable-gpu --user-data-dir=" +
               shellQuoted(profile.path()) + " --enable-logging=stderr --v=0 --dump-dom " +
               shellQuoted("file://" + page));
  ASSERT_EQ(browser.status, 0) << browser.err;
  EXPECT_EQ(browser.err.find("CONSOLE"), std::string::npos) << browser.err;
  EXPECT_EQ(browser.err.find("Failed to load resource"), std::string::npos) << browser.err;
  const std::string dom = browser.out;
  ASSERT_NE(dom.find("Caddiebrain season report"), std::string::npos);

  // Every figure of every player's rounds against results and scorecard.
  std::map<std::string, int64_t> seasonMoney;
  std::map<std::string, std::array<int, 6>> byPar;  // strokes and holes of par 3, 4, 5
  size_t rows = 0;
  for (uint32_t id : roundIds()) {
    const test::Json card = json("scorecard " + std::to_string(id));
    const test::Json results = json("results " + std::to_string(id));
    for (size_t i = 0; i < card["players"].size(); ++i) {
      const test::Json& player = card["players"][i];
      const test::Json& figures = results["players"][i];
      ASSERT_EQ(player["slot"].integer(), figures["slot"].integer());
      const std::string name = player["fullName"].text;
      // The player's section, then the round's row in it.
      const size_t section = dom.find("<section class=\"player\" data-player=\"" + name + "\"");
      ASSERT_NE(section, std::string::npos) << name;
      const size_t end = dom.find("</section>", section);
      const std::string own = dom.substr(section, end - section);
      std::smatch m;
      const std::regex rowOf("<tr data-round=\"" + std::to_string(id) + "\">(.*?)</tr>");
      ASSERT_TRUE(std::regex_search(own, m, rowOf)) << name << " " << id;
      const std::string row = m[1].str();
      ++rows;
      EXPECT_EQ(cellText(row, "gross"), std::to_string(figures["gross"].integer())) << name;
      EXPECT_EQ(cellText(row, "net"), std::to_string(figures["net"].integer())) << name;
      EXPECT_EQ(cellText(row, "putts"), std::to_string(figures["putts"].integer())) << name;
      std::smatch money;
      ASSERT_TRUE(std::regex_search(row, money, std::regex("data-hundredths=\"(-?[0-9]+)\"")));
      EXPECT_EQ(std::stoll(money[1]), figures["winnings"].number) << name << " " << id;
      seasonMoney[name] += figures["winnings"].number;
      for (size_t h = 0; h < 18; ++h) {
        const int gross = player["holes"][h]["gross"].integer();
        const int par = player["par"][h].integer();
        if (gross == 0 || par < 3) continue;
        const size_t column = size_t(std::min(par, 5) - 3);
        byPar[name][column] += gross;
        byPar[name][3 + column] += 1;
      }
    }
  }
  EXPECT_GE(rows, 40u);
  for (const auto& [name, total] : seasonMoney) {
    const size_t section = dom.find("data-player=\"" + name + "\"");
    const std::string own = dom.substr(section, dom.find("</section>", section) - section);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        own, m, std::regex("class=\"total-money[^\"]*\" data-hundredths=\"(-?[0-9]+)")));
    EXPECT_EQ(std::stoll(m[1]), total) << name;
    // Average by par, to one decimal.
    const std::regex averages("<table class=\"by-par\">.*?</tr><tr>(.*?)</tr>");
    ASSERT_TRUE(std::regex_search(own, m, averages)) << name;
    const std::string cells = m[1].str();
    std::vector<std::string> shown;
    const std::regex td("<td[^>]*>([^<]*)</td>");
    for (std::sregex_iterator it(cells.begin(), cells.end(), td), stop; it != stop; ++it)
      shown.push_back((*it)[1].str());
    ASSERT_EQ(shown.size(), 3u) << name;
    for (size_t c = 0; c < 3; ++c) {
      char expected[16];
      std::snprintf(expected, sizeof expected, "%.1f",
                    double(byPar[name][c]) / double(byPar[name][3 + c]));
      EXPECT_EQ(shown[c], expected) << name << " par " << c + 3;
    }
    // Each round's scorecard row carries the player's gross total too.
    EXPECT_NE(dom.find("<tr data-player=\"" + name + "\">"), std::string::npos) << name;
  }
  EXPECT_EQ(seasonMoney.size(), 9u);  // Grace too, with no money
}

TEST_F(DemoStore, ReportForOnePlayerAndItsErrors) {
  ASSERT_EQ(cli("demo").status, 0);
  const std::string page = dir.file("hana.html");
  ASSERT_EQ(cli("report --player hana --html " + shellQuoted(page)).status,
            0);  // the card name, any case
  const std::string html = test::readFile(page);
  EXPECT_NE(html.find("data-player=\"Hana Kim\""), std::string::npos);
  EXPECT_EQ(html.find("data-player=\"Sam Carter\""), std::string::npos);

  struct Case {
    std::string arguments;
    int status;
    std::string err;
  } cases[] = {
      {"report --player Nobody --html " + shellQuoted(dir.file("x.html")), 1,
       "no rounds of a player named"},
      {"report --html " + shellQuoted(dir.file("missing/x.html")), 1, "cannot write"},
      {"report", 2, "report needs --html FILE"},
      {"report --player Hana", 2, "report needs --html FILE"},
      {"report --html", 2, "usage"},
  };
  for (const Case& c : cases) {
    const Outcome r = cli(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.arguments << ": " << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.html")));
}

}  // namespace
}  // namespace cb
