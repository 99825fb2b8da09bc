// caddiebrain-cli handicap over the demo store, as a golfer runs it: Grace's index from her year
// of rounds, worked out by hand below, printed exactly as JSON and as a table; an unknown and an
// ambiguous name are one line on standard error and status 1.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/database.h"
#include "records/player_record.h"
#include "store/store.h"
#include "support/json_reader.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::runCli;
using test::shellQuoted;

// Grace Lin, women's figures: Yellow 73.0 / 128, White 74.4 / 132, Red 71.6 / 124, par 72 on
// each (holes by stroke index 7 3 15 1 11 5 17 9 13 8 16 4 2 12 6 18 10 14, pars 4 4 3 5 4 4 3 4 5
// 4 3 4 5 4 4 3 4 5). No index typed in, so her first three rounds hold each hole to par + 5; from
// the fourth on, net double bogey with the strokes of the round's course handicap (CH, the WHS
// formula of the index in force when the round was set up: 16.5 x 128 / 113 + 1.0 = 19.69, 20).
//
// Differential = 113 / slope x (adjusted gross - rating), to the tenth; the 79 of 2023-09-09 is
// 5.3, 8.3 below the index in force (13.6): 1.0 off it and the ten before it.
struct HandWorked {
  const char* date;
  const char* tee;
  int adjustedGross;
  int rating, slope;
  int differential;  // tenths, as it counts now
  int asPlayed;      // tenths
  bool used;
  int exceptional;
  int indexAfter;  // tenths, -1 none
};
constexpr HandWorked kGrace[] = {
    // CH 0, gross 101: hole 1 (par 4) 10 held to 9; 113/128 x 27.0 = 23.84; less 1.0 (ESR).
    {"2023-04-22", "Yellow", 100, 730, 128, 228, 238, false, 0, -1},
    // CH 0, 94; 113/128 x 21.0 = 18.54, less 1.0.
    {"2023-05-06", "Yellow", 94, 730, 128, 175, 185, false, 0, -1},
    // CH 0, gross 97: hole 4 (par 5) 11 held to 10; 113/132 x 21.6 = 18.49. 3: 18.5 - 2.0.
    {"2023-05-20", "White", 96, 744, 132, 175, 185, false, 0, 165},
    // CH 20; 113/128 x 19.0 = 16.77. 4: lowest 16.8 - 1.0.
    {"2023-06-03", "Yellow", 92, 730, 128, 158, 168, false, 0, 158},
    // CH 19; 15.01. 5: lowest 15.0.
    {"2023-06-17", "Yellow", 90, 730, 128, 140, 150, false, 0, 150},
    // CH 20, gross 95: hole 2 (par 4, index 3, 1 stroke) 9 held to 7; 113/132 x 18.6 = 15.92.
    // 6: (15.0 + 15.9) / 2 - 1.0 = 14.45.
    {"2023-07-01", "White", 93, 744, 132, 149, 159, false, 0, 145},
    // CH 17; 113/128 x 16.0 = 14.12. 7: (14.1 + 15.0) / 2 = 14.55.
    {"2023-07-15", "Yellow", 89, 730, 128, 131, 141, false, 0, 146},
    // CH 18, 16 holes for 78, holes 17 and 18 at net par 5 and 6: 89; 14.12. 8: 14.1.
    {"2023-07-29", "Yellow", 89, 730, 128, 131, 141, true, 0, 141},
    // CH 19; 113/132 x 15.6 = 13.35. 9: (13.4 + 14.1 + 14.1) / 3 = 13.87.
    {"2023-08-12", "White", 90, 744, 132, 124, 134, true, 0, 139},
    // CH 17; 113/128 x 15.0 = 13.24. 10: (13.2 + 13.4 + 14.1) / 3 = 13.57.
    {"2023-08-26", "Yellow", 88, 730, 128, 122, 132, true, 0, 136},
    // CH 16; 113/128 x 6.0 = 5.30, exceptional: all eleven less 1.0.
    // 11: (4.3 + 12.2 + 12.4) / 3 = 9.63.
    {"2023-09-09", "Yellow", 79, 730, 128, 43, 53, true, 1, 96},
    // CH 14; 13.35. 12: (4.3 + 12.2 + 12.4 + 13.1) / 4 = 10.5.
    {"2023-09-23", "White", 90, 744, 132, 134, 134, false, 0, 105},
    // CH 11; 113/124 x 18.4 = 16.77. 13: the same four.
    {"2023-10-07", "Red", 90, 716, 124, 168, 168, false, 0, 105},
    // (2023-10-21: nine holes, not counted.) CH 15; 113/132 x 14.6 = 12.50. 14: 4.3 + 12.2 +
    // 12.4 + 12.5 = 41.4 / 4 = 10.35.
    {"2023-11-04", "White", 89, 744, 132, 125, 125, true, 0, 104},
    // CH 13; 13.24. 15: + 13.1 = 54.5 / 5 = 10.9.
    {"2023-11-18", "Yellow", 88, 730, 128, 132, 132, false, 0, 109},
    // CH 13; 113/128 x 18.0 = 15.89. 16: the same five.
    {"2023-12-02", "Yellow", 91, 730, 128, 159, 159, false, 0, 109},
    // CH 15; 12.50. 17: 54.5 + 12.5 = 67.0 / 6 = 11.17.
    {"2023-12-16", "White", 89, 744, 132, 125, 125, true, 0, 112},
    // CH 14; 13.24. 18: the same six.
    {"2023-12-30", "Yellow", 88, 730, 128, 132, 132, false, 0, 112},
    // CH 14; 15.89. 19: 67.0 + 13.1 = 80.1 / 7 = 11.44.
    {"2024-01-13", "Yellow", 91, 730, 128, 159, 159, false, 0, 114},
    // CH 16; 113/132 x 17.6 = 15.07. 20: 80.1 + 13.1 = 93.2 / 8 = 11.65; Low 9.6, no cap.
    {"2024-01-27", "White", 92, 744, 132, 151, 151, false, 0, 117},
    // CH 14; 113/128 x 13.0 = 11.48. The first round leaves: 4.3 11.5 12.2 12.4 12.5 12.5 13.1
    // 13.1 = 91.6 / 8 = 11.45.
    {"2024-02-10", "Yellow", 86, 730, 128, 115, 115, true, 0, 115},
    // CH 14; 15.01. The same eight.
    {"2024-02-24", "Yellow", 90, 730, 128, 150, 150, false, 0, 115},
    // CH 16; 113/132 x 12.6 = 10.79: 4.3 10.8 11.5 12.2 12.4 12.5 12.5 13.1 = 89.3 / 8 = 11.16.
    {"2024-03-09", "White", 87, 744, 132, 108, 108, true, 0, 112},
    // CH 14; 14.12. The same eight.
    {"2024-03-23", "Yellow", 89, 730, 128, 141, 141, false, 0, 112},
    // CH 14; 113/128 x 20.0 = 17.66. The same eight (of the two 13.1s, the later counts):
    // Handicap Index 11.2; Low Handicap Index 9.6 (after 2023-09-09), 1.6 below: no cap.
    {"2024-04-06", "Yellow", 93, 730, 128, 177, 177, false, 0, 112},
};

// A figure written with one decimal, in tenths: "12.4" is 124, "-1.3" is -13.
int tenths(const test::Json& v) {
  const size_t point = v.text.find('.');
  if (v.kind != test::Json::Kind::number || point == std::string::npos ||
      point + 2 != v.text.size())
    return -9999;
  const int whole = int(v.number < 0 ? -v.number : v.number) * 10 + (v.text[point + 1] - '0');
  return v.text[0] == '-' ? -whole : whole;
}

class DemoHandicap : public ::testing::Test {
 protected:
  test::ProgramRun cli(const std::string& arguments) {
    return runCli("--data " + shellQuoted(dir.path()) + " " + arguments);
  }
  test::TempDir dir;
};

TEST_F(DemoHandicap, GracesIndexIsTheOneWorkedOutByHand) {
  ASSERT_EQ(cli("demo").status, 0);
  const test::ProgramRun run = cli("handicap grace --json");
  ASSERT_EQ(run.status, 0) << run.err;
  bool ok = false;
  const test::Json r = test::parseJson(run.out, &ok);
  ASSERT_TRUE(ok) << run.out;
  EXPECT_EQ(r["name"].text, "Grace Lin");
  EXPECT_EQ(tenths(r["index"]), 112);
  EXPECT_EQ(tenths(r["lowIndex"]), 96);
  EXPECT_EQ(r["capped"].text, "none");
  EXPECT_EQ(r["counted"].integer(), 25);
  ASSERT_EQ(r["rounds"].size(), std::size(kGrace));
  for (size_t i = 0; i < std::size(kGrace); ++i) {
    const HandWorked& w = kGrace[i];
    const test::Json& got = r["rounds"][i];
    EXPECT_EQ(got["date"].text, w.date);
    EXPECT_EQ(got["tee"].text, w.tee) << w.date;
    EXPECT_EQ(got["adjustedGross"].integer(), w.adjustedGross) << w.date;
    EXPECT_EQ(tenths(got["rating"]), w.rating) << w.date;
    EXPECT_EQ(got["slope"].integer(), w.slope) << w.date;
    EXPECT_EQ(tenths(got["differential"]), w.differential) << w.date;
    EXPECT_EQ(got["used"].boolean, w.used) << w.date;
    EXPECT_EQ(got["exceptional"].integer(), w.exceptional) << w.date;
    if (w.indexAfter < 0)
      EXPECT_TRUE(got["indexAfter"].isNull()) << w.date;
    else
      EXPECT_EQ(tenths(got["indexAfter"]), w.indexAfter) << w.date;
  }
  ASSERT_EQ(r["notCounted"].size(), 1u);
  EXPECT_EQ(r["notCounted"][0]["reason"].text, "only 9 holes scored (14 needed)");
  // The JSON has exactly the fields asked for, in their order.
  EXPECT_EQ(run.out.substr(0, run.out.find("\"rounds\"")),
            "{\"player\": " + std::to_string(r["player"].integer()) +
                ", \"name\": \"Grace Lin\", \"index\": 11.2, \"lowIndex\": 9.6, \"capped\": "
                "\"none\", \"counted\": 25, ");
  EXPECT_NE(run.out.find("{\"round\": " + std::to_string(r["rounds"][10]["round"].integer()) +
                         ", \"date\": \"2023-09-09\", \"course\": \"Riverside Links\", \"tee\": "
                         "\"Yellow\", \"adjustedGross\": 79, \"rating\": 73.0, \"slope\": 128, "
                         "\"differential\": 4.3, \"used\": true, \"exceptional\": 1, "
                         "\"indexAfter\": 9.6}"),
            std::string::npos)
      << run.out;

  // The table: the same figures, by id or by the card name in any case.
  const test::ProgramRun text = cli("handicap " + std::to_string(r["player"].integer()));
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(cli("handicap GRACE").out, text.out);
  EXPECT_EQ(text.out.substr(0, text.out.find("\n\n")),
            "Grace Lin (player " + std::to_string(r["player"].integer()) +
                ")\nHandicap Index: 11.2   Low Handicap Index: 9.6\nCounted rounds: 25");
  EXPECT_NE(text.out.find("2023-09-09  Riverside Links           Yellow      79    73.0    128"
                          "    4.3     *  -1.0    9.6\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Not counted:\n"), std::string::npos);
  EXPECT_NE(text.out.find("2023-10-21  only 9 holes scored (14 needed)\n"), std::string::npos);

  // The owner keeps a typed index: his holes are held to net double bogey from the first round,
  // and his twelve rounds give an index of their own.
  const test::ProgramRun owner = cli("handicap 1 --json");
  ASSERT_EQ(owner.status, 0);
  const test::Json sam = test::parseJson(owner.out, &ok);
  EXPECT_EQ(sam["counted"].integer(), 12);
  EXPECT_TRUE(sam["lowIndex"].isNull());  // fewer than 20
  EXPECT_EQ(sam["notCounted"][0]["reason"].text, "not finished");
}

TEST_F(DemoHandicap, AnUnknownOrAmbiguousNameIsOneLine) {
  ASSERT_EQ(cli("demo").status, 0);
  // A second Grace Lin, as a golfer may well add.
  setDataFolder(dir.path());
  ASSERT_EQ(CbOpenGolfDatabases(nullptr), 1);
  PlayerRecord other{};
  std::strcpy(other.name, "Grace Lin");
  std::strcpy(other.cardName, "GL");
  uint32_t id = 0;
  ASSERT_EQ(CbNewRecord(kPlayerDb, &other, sizeof other, &id, 1), 1);
  CbCloseGolfDatabases();
  closeStoreConnection();

  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"Nobody", "caddiebrain-cli: no player called Nobody\n"},
      {"'grace lin'", "caddiebrain-cli: 2 players are called grace lin; name one by its id\n"},
      {"65000", "caddiebrain-cli: no player called 65000\n"},
  };
  for (const Case& c : cases) {
    const test::ProgramRun run = cli(std::string("handicap ") + c.name + " --json");
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, c.message);
  }
  // The other Grace, by her card name, has no rounds and no index.
  const test::ProgramRun gl = cli("handicap gl --json");
  EXPECT_EQ(gl.status, 0) << gl.err;
  EXPECT_EQ(gl.out, "{\"player\": " + std::to_string(id) +
                        ", \"name\": \"Grace Lin\", \"index\": null, \"lowIndex\": null, "
                        "\"capped\": \"none\", \"counted\": 0, \"rounds\": [], \"notCounted\": "
                        "[]}\n");
}

}  // namespace
}  // namespace cb
