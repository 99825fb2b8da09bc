// The scorecard screens show what the command line prints: every page of the round scorecard and
// every view of the player score page, painted over the sample round of five players, read back
// cell by cell and held against `caddiebrain-cli scorecard` and `stats` for the same stored round.
#include "stats/screens/scorecard_screens.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_store.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "rounds/round_list.h"
#include "shell/ui_fixture.h"
#include "stats/scorecard.h"
#include "store/store.h"
#include "support/json_reader.h"
#include "support/run_program.h"

namespace cb {
namespace {

using test::Json;

// Keeps what a page paints: its texts and the areas it fills.
class RecordingPainter : public Painter {
 public:
  struct Text {
    Rect r;
    std::u16string text;
    Color colour;
    bool bold;
    int start;  // where the text begins, by its alignment
  };
  // The colour flag is only handed back by colourDisplay, so one test can paint the same page as a
  // colour and as a monochrome display would.
  RecordingPainter(Rect bounds, bool colour) : bounds_(bounds), colour_(colour) {}

  Rect bounds() const override { return bounds_; }
  // Fills are kept in the order they are painted, which backAt needs to tell which one ends up on
  // top.
  void fillRect(Rect r, Color c) override { fills_.push_back({r, c}); }
  // Frames, lines, shapes and images are dropped, because the checks look at texts and filled
  // areas alone.
  void frameRect(Rect, Color) override {}
  void line(Point, Point, Color, int) override {}
  void ellipse(Rect, Color, Color) override {}
  void polygon(std::span<const Point>, Color) override {}
  void text(Rect r, std::u16string_view text, Color c, uint32_t align, bool bold,
            int size) override {
    // An empty text leaves no entry, so a blank cell is simply missing from its row, and
    // GridRow::at gives "" for it.
    if (text.empty()) return;
    // The room left over in the rectangle decides where the text begins. A plain "10" is 12 wide,
    // so in a cell 20 wide at x = 40 it starts at 48 when right-aligned, 44 when centred and 40
    // otherwise.
    const int free = r.w - textWidth(text, bold, size);
    const int start = r.x + ((align & kRight) ? free : (align & kCenter) ? free / 2 : 0);
    texts_.push_back({r, std::u16string(text), c, bold, start});
  }
  int textWidth(std::u16string_view text, bool bold, int) override {
    // Fixed widths per character, whatever the size asked for, keep the layout the same on every
    // machine, independent of installed fonts.
    return int(text.size()) * (bold ? 7 : 6);
  }
  void image(Rect, const char*) override {}
  void invertOutline(Rect) override {}
  void focusRect(Rect) override {}
  bool colourDisplay() const override { return colour_; }

  // The texts line by line, top down, each line left to right.
  std::vector<std::vector<Text>> rows() const {
    std::map<int, std::vector<Text>> byY;
    // Texts belong to one line only if their rectangles have exactly the same top edge; the map's
    // ordering then gives the lines from top to bottom.
    for (const Text& t : texts_) byY[t.r.y].push_back(t);
    std::vector<std::vector<Text>> out;
    for (auto& [y, row] : byY) {
      // Sorting is by where the text itself begins, not by the left edge of its rectangle, so
      // texts with overlapping rectangles still come out in reading order.
      std::sort(row.begin(), row.end(),
                [](const Text& a, const Text& b) { return a.start < b.start; });
      out.push_back(row);
    }
    return out;
  }
  // The colour painted last under a point.
  Color backAt(int x, int y) const {
    // A point no fill covers counts as white paper. The loop does not stop at the first hit, so a
    // later fill replaces an earlier one; right and bottom edges lie outside a rectangle.
    Color c = kInkWhite;
    for (const auto& [r, colour] : fills_)
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) c = colour;
    return c;
  }

 private:
  struct Fill {
    Rect r;
    Color colour;
  };
  Rect bounds_;
  bool colour_;
  std::vector<Text> texts_;
  std::vector<Fill> fills_;
};
using Row = std::vector<RecordingPainter::Text>;

std::string utf8(std::u16string_view text) { return wideToUtf8(text); }
std::string number(int64_t v) { return std::to_string(v); }

std::vector<std::string> textsOf(const Row& row) {
  std::vector<std::string> out;
  for (const auto& t : row) out.push_back(utf8(t.text));
  return out;
}

// A row of a grid read by the header above it: texts keyed by the header text of their column
// (columns end at the same right edge); the row's label is keyed "label".
struct GridRow {
  std::map<std::string, std::string> cells;
  std::map<std::string, RecordingPainter::Text> texts;
  std::string at(const std::string& column) const {
    auto it = cells.find(column);
    return it == cells.end() ? "" : it->second;
  }
};
// Matches cells to headers by right edge: a header at x = 40, 20 wide, names the column ending at
// 60, and a cell at x = 45, 15 wide, falls under it. Right edges are compared because blank cells
// are missing, so a cell's place in the row says nothing about its column.
GridRow readRow(const Row& header, const Row& row) {
  std::map<int, std::string> columns;
  for (const auto& t : header) columns[t.r.x + t.r.w] = utf8(t.text);
  GridRow out;
  for (size_t i = 0; i < row.size(); ++i) {
    const auto& t = row[i];
    auto it = columns.find(t.r.x + t.r.w);
    // The first text is taken as the label wherever it ends, so a row must have a label that is
    // not empty. A cell that ends under no header is keyed "?", and a second cell for the same key
    // fails the expectation below.
    const std::string key = i == 0 ? "label" : it == columns.end() ? "?" : it->second;
    EXPECT_EQ(out.cells.count(key), 0u) << key;
    out.cells[key] = utf8(t.text);
    out.texts.emplace(key, t);
  }
  return out;
}

using CliRun = test::ProgramRun;
using test::runCli;

// A page as painted: its lines, and the painter that kept them.
struct Painted {
  RecordingPainter painter;
  std::vector<Row> rows;
  // The index must be below the number of lines painted. The row belongs to this object, so a row
  // of a temporary page may be used only within the same expression.
  const Row& operator[](size_t i) const { return rows[i]; }
};

// Paints the page of the open screen and reads it line by line.
Painted paint(Window* d, bool colour = true) {
  // The two scorecard screens have their own control and paint function, so the open dialog's
  // number picks both.
  const bool round = screenOf(d)->dialog() == dlg::roundScorecard;
  const int id = round ? ids::roundScorecard::card : ids::playerScorecard::card;
  const Rect r = itemRect(d, id);
  // The bounds start at 0, 0 with the control's size, so every position recorded is relative to
  // the card and not to the window.
  Painted out{RecordingPainter({0, 0, r.w, r.h}, colour), {}};
  if (round)
    paintRoundScorecard(d, id, out.painter);
  else
    paintPlayerScorecard(d, id, out.painter);
  out.rows = out.painter.rows();
  return out;
}

class ScorecardScreens : public test::UiTest {
 protected:
  // The order matters: the sample store is filled, the putting details are saved into its
  // five-player round, and only then is the round opened, so that the session and the command line
  // see the same data.
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
    roundId = sampleRounds().fivePlayers;
    ASSERT_NE(roundId, 0u);
    addPuttingDetails();
    ASSERT_EQ(openRound(session(), roundId), 1);
  }
  void TearDown() override {
    forgetOpenRound(session());
    UiTest::TearDown();
  }

  // The sample round has scores, putts, drives and chips; this gives it first putts, a second-putt
  // record, penalties and a pick-up, and a player who keeps no putts.
  void addPuttingDetails() {
    RoundRecord r{};
    ASSERT_EQ(loadRound(roundId, r), 1);
    // One entry for each of the 11 holes played. Slot 0 takes them in order and slot 4 in reverse,
    // so the first hole has 6 feet for one and 15 for the other; length and flags are reversed
    // together and stay paired.
    const uint8_t feet[11] = {6, 25, 3, 40, 8, 12, 30, 5, 22, 9, 15};
    const uint8_t flags[11] = {kPuttMissLeft | kPuttBreakLeft,
                               kPuttMissRight | kPuttShort,
                               kPuttHoled,
                               kPuttLong,
                               kPuttMissRight | kPuttBreakLeft,
                               0,
                               kPuttMissLeft | kPuttBreakRight | kPuttShort,
                               kPuttHoled,
                               kPuttMissRight | kPuttBreakRight,
                               kPuttMissLeft,
                               kPuttHoled};
    for (int h = 0; h < 11; ++h) {
      for (int s : {0, 4}) {
        r.slots[s].firstPuttLength[h] = feet[s == 0 ? h : 10 - h];
        r.slots[s].firstPuttFlags[h] = flags[s == 0 ? h : 10 - h];
      }
    }
    MoreShotsRecord more{};
    more.secondPutt[1].flags = kPuttMissLeft | kPuttLong;
    more.secondPutt[6].flags = kPuttHoled;
    // The extra shots are a record of their own, so it must be created first: its new id is what
    // ties it to slot 0 when the round is saved.
    uint32_t moreId = 0;
    ASSERT_EQ(CbNewRecord(kMoreShotsDb, &more, sizeof more, &moreId, 1), 1);
    r.slots[0].moreShotsId = moreId;
    r.slots[1].penalties[2] = 1;
    r.slots[1].penalties[7] = 2;
    // Adds the ring to the marks already on the sixth hole. The card then shows the ring sign
    // there in place of the gross score.
    r.slots[1].holeMarks[5] = uint16_t(r.slots[1].holeMarks[5] | kMarkRinged);
    // Clears the bit of slot 2 and leaves the other players' bits alone: a mask of 31 would become
    // 27.
    r.puttsMask = uint8_t(r.puttsMask & ~(1u << 2));
    // The command-line tool reads the store, so the details have to be saved and not just changed
    // in memory.
    ASSERT_EQ(saveRound(r), WriteResult::saved);
  }

  // Runs the tool on the fixture's own data directory, so it reports what has been saved, not what
  // a test changes in the session. The round's id comes last, so a command with an argument after
  // the round has to call runCli itself.
  Json cli(const std::string& command) {
    const CliRun run =
        runCli("--data " + dir().path() + " " + command + " " + number(roundId) + " --json");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(run.status, 0) << command;
    bool ok = false;
    Json json = test::parseJson(run.out, &ok);
    EXPECT_TRUE(ok) << run.out;
    return json;
  }

  uint32_t roundId = 0;
};

// The cells of a score: what the nine shows for a hole, and the ink it is shown in.
void checkNine(const Painted& page, const Json& card, int nine, bool stableford, bool colour) {
  const std::vector<Row>& rows = page.rows;
  const Json& players = card["players"];
  const Json& tees = card["tees"];
  // One header line, then a line per player, then a line per tee: five players and two tees make
  // eight. The check has to stop here on a mismatch, since the rows are indexed by these counts
  // below.
  ASSERT_EQ(rows.size(), 1 + players.size() + tees.size());
  EXPECT_EQ(textsOf(rows[0]).front(), "hole");
  EXPECT_EQ(textsOf(rows[0]).back(), nine == 0 ? "out" : "in");
  const char* nineKey = nine == 0 ? "out" : "in";
  for (size_t p = 0; p < players.size(); ++p) {
    const Json& player = players[p];
    const GridRow row = readRow(rows[0], rows[1 + p]);
    SCOPED_TRACE(player["name"].text);
    EXPECT_EQ(row.at("label"), player["name"].text);
    for (int i = 0; i < 9; ++i) {
      // Holes count from 0 in the data and from 1 in the header: the first cell of the back nine
      // is index 9 under the heading "10".
      const int h = 9 * nine + i;
      const Json& hole = player["holes"][size_t(h)];
      const int gross = hole["gross"].integer();
      const std::string column = number(h + 1);
      // A hole without a gross score stays blank. On a scored hole Stableford points go before the
      // ring sign, and zero points still show as "0".
      std::string expected;
      if (gross != 0)
        expected = stableford               ? number(hole["points"].number)
                   : hole["ringed"].boolean ? "\u00D8"
                                            : number(gross);
      EXPECT_EQ(row.at(column), expected) << "hole " << h + 1;
      // Ink is checked only for plain gross scores. A blank cell has no recorded text, so looking
      // it up below would throw.
      if (expected.empty() || stableford || hole["ringed"].boolean) continue;
      // The expected ink comes from the program's own cellInk and scoreStyle, so this checks that
      // the page applies them to the right score and par, not which colours they choose.
      const CellInk ink =
          cellInk(scoreStyle(gross, player["par"][size_t(h)].integer(), false), colour);
      const auto& text = row.texts.at(column);
      EXPECT_EQ(text.colour, ink.text) << "hole " << h + 1;
      EXPECT_EQ(text.bold, ink.bold) << "hole " << h + 1;
      // Samples a point just inside the cell's top left corner. Where the style has no fill the
      // background must still be white.
      const Color back = page.painter.backAt(text.r.x + 1, text.r.y + 2);
      EXPECT_EQ(back, ink.filled ? ink.back : kInkWhite) << "hole " << h + 1;
    }
    // A nine with nothing scored adds up to 0 and shows a blank total, not "0".
    const int64_t sum = player[nineKey][stableford ? "points" : "gross"].number;
    EXPECT_EQ(row.at(nineKey), sum != 0 ? number(sum) : "");
  }
  for (size_t t = 0; t < tees.size(); ++t) {
    const Json& tee = tees[t];
    const GridRow row = readRow(rows[0], rows[1 + players.size() + t]);
    EXPECT_EQ(row.at("label"), tee["name"].text);
    for (int i = 0; i < 9; ++i) {
      const int64_t par = tee["par"][size_t(9 * nine + i)].number;
      EXPECT_EQ(row.at(number(9 * nine + i + 1)), par != 0 ? number(par) : "");
    }
    EXPECT_EQ(row.at(nineKey), tee[nineKey].number != 0 ? number(tee[nineKey].number) : "");
  }
}

TEST_F(ScorecardScreens, RoundScorecardPagesShowTheFiguresOfTheCommandLine) {
  const Json card = cli("scorecard");
  ASSERT_EQ(card["players"].size(), 5u);
  // Set inside the dialog's callback and checked after the dialog has closed; otherwise the test
  // would pass even if the screen never opened or the Games page was never reached.
  bool sawGames = false;
  scorecardHoleChanged(session().choices,
                       10);  // the golfer reached hole 11: the card turns to the back nine
  onNextDialog([&](Window* d) {
    // The first text of the header is "hole", so the one at index 1 is the page's first hole: "1"
    // on the front nine, "10" on the back.
    EXPECT_EQ(textsOf(paint(d)[0])[1], "10");
    for (bool colour : {true, false}) {
      SCOPED_TRACE(colour ? "colour" : "monochrome");
      sendCommand(d, cmd::frontNine);
      checkNine(paint(d, colour), card, 0, false, colour);
      sendCommand(d, cmd::backNine);
      checkNine(paint(d, colour), card, 1, false, colour);
    }
    // Windows sends this message just before a menu drops down, which is when a program brings its
    // items up to date. The test sends it itself before it reads the menu.
    sendMessage(d, WM_INITMENUPOPUP);
    EXPECT_TRUE(menuHasItem(d, cmd::scorecardGames));
    // Switching to Stableford keeps the page: the back nine is still the one expected afterwards.
    sendCommand(d, cmd::stableford);
    sendMessage(d, WM_INITMENUPOPUP);
    for (const MenuEntry& e : menuEntries(d)) {
      if (e.command == cmd::stableford) {
        EXPECT_EQ(e.text, u"\u2713 Stableford");
      }
    }
    checkNine(paint(d), card, 1, true, true);
    sendCommand(d, cmd::frontNine);
    checkNine(paint(d), card, 0, true, true);

    // "Games": every player's money in all the games, as the command line has it.
    sendCommand(d, cmd::scorecardGames);
    const std::vector<Row> rows = paint(d).rows;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(textsOf(rows[0]), (std::vector<std::string>{"Game Standings"}));
    std::vector<std::vector<std::string>> expected;
    for (size_t p = 0; p < card["players"].size(); ++p) {
      const Json& player = card["players"][p];
      // A player whose winnings are null has no line on the Games page. The count of five below
      // makes sure that nobody in this round was left out that way.
      if (!player["winnings"].isNull())
        expected.push_back({player["fullName"].text, player["winningsText"].text});
    }
    ASSERT_EQ(expected.size(), 5u);
    ASSERT_EQ(rows.size(), 1 + expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(textsOf(rows[1 + i]), expected[i]);
    sawGames = true;

    // Left and right go round the three pages.
    sendMessage(d, WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(textsOf(paint(d)[0])[1], "1");
    sendMessage(d, WM_KEYDOWN, VK_LEFT);
    sendMessage(d, WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(textsOf(paint(d)[0])[1], "10");
    endDialog(d, 0);
  });
  open(dlg::roundScorecard, nullptr, 9);
  EXPECT_TRUE(sawGames);
}

TEST_F(ScorecardScreens, WithoutGamesTwoPagesAndTheMainWindowOpensTheFrontNine) {
  // Changed only in the open round and never saved, so the stored round keeps its games.
  session().round.gameCount = 0;
  bool opened = false;
  onNextDialog([&](Window* d) {
    opened = true;
    EXPECT_EQ(textsOf(paint(d)[0])[1], "1");
    sendMessage(d, WM_INITMENUPOPUP);
    EXPECT_FALSE(menuHasItem(d, cmd::scorecardGames));
    sendCommand(d, cmd::scorecardGames);  // not offered: nothing happens
    EXPECT_EQ(textsOf(paint(d)[0])[1], "1");
    // Two steps to the right come back to the front nine only if there are two pages; with a Games
    // page still in the cycle they would end there.
    sendMessage(d, WM_KEYDOWN, VK_RIGHT);
    sendMessage(d, WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(textsOf(paint(d)[0])[1], "1");
    sendCommand(d, ids::roundScorecard::card);  // a tap turns the page too
    EXPECT_EQ(textsOf(paint(d)[0])[1], "10");
    sendCommand(d, cmd::ok);
  });
  // Goes through the main window's command instead of opening the dialog directly, so the choice
  // of the first page is tested along with it.
  EXPECT_TRUE(runCommand(cmd::scorecard, mainWindow()));
  EXPECT_TRUE(opened);
}

// What a row of "Totals" or "Putts" shows for the counts the command line gives.
std::vector<std::string> statTexts(const Json& row, int played, bool alwaysOutOf) {
  const int64_t v = row["count"].number, t = row["outOf"].number;
  std::vector<std::string> out{row["label"].text};
  // Nothing to count out of leaves the label alone, and returning here also keeps the division
  // below from dividing by zero.
  if (t <= 0) return out;
  if (v == -1) return {row["label"].text, "n/a"};
  const bool everyHole = t == played && !alwaysOutOf;
  // A zero over all the holes played shows only the label, but a zero out of fewer holes, or with
  // alwaysOutOf, is written out, as in "0 / 7" and "0%".
  if (v == 0 && everyHole) return out;
  out.push_back(everyHole ? number(v) : number(v) + " / " + number(t));
  out.push_back(number(v * 100 / t) + "%");
  return out;
}

void checkScorecardView(const std::vector<Row>& rows, const Json& player) {
  const Json& lines = player["card"];
  // Two blocks of three lines (holes, scores, pars) come first, at rows 0 to 2 and 3 to 5, and the
  // summary lines follow from row 6.
  ASSERT_EQ(rows.size(), 6 + lines.size());
  for (int b = 0; b < 2; ++b) {
    const Row& header = rows[size_t(3 * b)];
    EXPECT_EQ(textsOf(header).front(), "hole");
    const GridRow score = readRow(header, rows[size_t(3 * b + 1)]);
    const GridRow par = readRow(header, rows[size_t(3 * b + 2)]);
    EXPECT_EQ(par.at("label"), "par");
    const char* nine = b == 0 ? "out" : "in";
    // The par total appears only when all nine holes have a par, since a sum with gaps would
    // mislead; one missing par leaves it blank.
    bool allPars = true;
    int64_t pars = 0;
    for (int i = 0; i < 9; ++i) {
      const int h = 9 * b + i;
      const Json& hole = player["holes"][size_t(h)];
      const int64_t gross = hole["gross"].number;
      EXPECT_EQ(score.at(number(h + 1)), gross == 0               ? ""
                                         : hole["ringed"].boolean ? "\u00D8"
                                                                  : number(gross));
      const int64_t p = player["par"][size_t(h)].number;
      EXPECT_EQ(par.at(number(h + 1)), p == 0 ? "" : number(p));
      allPars = allPars && p != 0;
      pars += p;
    }
    // Unlike the round scorecard, this page is expected to write a total of 0 as "0" and not leave
    // it blank.
    EXPECT_EQ(score.at(nine), number(player[nine]["gross"].number));
    EXPECT_EQ(par.at(nine), allPars ? number(pars) : "");
  }
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(textsOf(rows[6 + i]),
              (std::vector<std::string>{lines[i]["label"].text, lines[i]["value"].text}));
}

// In the Putts view the rows from the fourth on always give their "out of" figure, even when it
// equals the holes played; Totals drops it in that case.
void checkStatView(const std::vector<Row>& rows, const Json& view, int played, bool putts) {
  ASSERT_EQ(rows.size(), view.size());
  for (size_t i = 0; i < view.size(); ++i)
    EXPECT_EQ(textsOf(rows[i]), statTexts(view[i], played, putts && i >= 3)) << i;
}

void checkAverages(const std::vector<Row>& rows, const Json& averages) {
  const Json& table = averages["rows"];
  ASSERT_EQ(rows.size(), 1 + table.size());
  // The expected header is built from the tool's own column names, which then serve as the keys
  // for the cells below.
  std::vector<std::string> header{"Par"};
  for (size_t c = 0; c < averages["columns"].size(); ++c)
    header.push_back(averages["columns"][c].text);
  EXPECT_EQ(textsOf(rows[0]), header);
  for (size_t r = 0; r < table.size(); ++r) {
    const GridRow row = readRow(rows[0], rows[1 + r]);
    EXPECT_EQ(row.at("label"), table[r]["label"].text);
    for (size_t c = 0; c < 4; ++c)
      EXPECT_EQ(row.at(header[c + 1]), table[r]["values"][c].text)
          << table[r]["label"].text << " par " << header[c + 1];
    // Counts the label plus the values that are not empty, so three filled values mean four cells.
    // This catches a stray text under no known column, which the lookups above would miss.
    EXPECT_EQ(row.cells.size(),
              1 + std::count_if(table[r]["values"].items.begin(), table[r]["values"].items.end(),
                                [](const Json& v) { return !v.text.empty(); }));
  }
}

TEST_F(ScorecardScreens, PlayerScorePageViewsShowTheFiguresOfTheCommandLine) {
  const Json card = cli("scorecard");
  for (size_t p = 0; p < card["players"].size(); ++p) {
    const Json& player = card["players"][p];
    const int slot = player["slot"].integer();
    SCOPED_TRACE(player["fullName"].text);
    // The stats command wants the slot after the round's id, so the cli helper, which puts the id
    // last, does not fit.
    const CliRun run = runCli("--data " + dir().path() + " stats " + number(roundId) + " " +
                              number(slot) + " --json");
    ASSERT_EQ(run.status, 0);
    const Json stats = test::parseJson(run.out);
    ASSERT_EQ(stats["totals"].size(), 8u) << run.out;
    const int played = player["total"]["holes"].integer();
    const std::string name = player["fullName"].text;
    // Set again for each player, as the callback serves only the next dialog to open.
    onNextDialog([&](Window* d) {
      // The page opens on the view last chosen, which after the previous player is Putts, so the
      // view has to be picked explicitly.
      sendCommand(d, cmd::scorecardPage);
      EXPECT_EQ(utf8(itemText(d, ids::playerScorecard::caption)), "Scorecard: " + name);
      checkScorecardView(paint(d).rows, player);
      sendCommand(d, cmd::averages);
      EXPECT_EQ(utf8(itemText(d, ids::playerScorecard::caption)), "Averages: " + name);
      checkAverages(paint(d).rows, stats["averages"]);
      sendCommand(d, cmd::totals);
      checkStatView(paint(d).rows, stats["totals"], played, false);
      sendCommand(d, cmd::putts);
      EXPECT_EQ(utf8(itemText(d, ids::playerScorecard::caption)), "Putts: " + name);
      checkStatView(paint(d).rows, stats["putts"], played, true);
      endDialog(d, 0);
    });
    open(dlg::playerScorecard, nullptr, slot);
  }
}

TEST_F(ScorecardScreens, PlayerScorePageSwitchesPlayerAndKeepsItsView) {
  const Json card = cli("scorecard");
  onNextDialog([&](Window* d) {
    // The round's players follow the four views in the menu, by their full names.
    const std::vector<MenuEntry> entries = menuEntries(d);
    // The count must hold before the loop, which reads the entries after the first four by index.
    ASSERT_EQ(entries.size(), 4 + card["players"].size());
    for (size_t p = 0; p < card["players"].size(); ++p) {
      EXPECT_EQ(entries[4 + p].command,
                cmd::scorecardPlayer1 + card["players"][p]["slot"].integer());
      EXPECT_EQ(utf8(entries[4 + p].text), card["players"][p]["fullName"].text);
    }
    sendCommand(d, cmd::totals);
    // The command counts by slot and the name below is looked up by place in the list; the two
    // agree because the sample round fills its slots from 0 without gaps.
    sendCommand(d, cmd::scorecardPlayer1 + 3);
    EXPECT_EQ(utf8(itemText(d, ids::playerScorecard::caption)),
              "Totals: " + card["players"][3]["fullName"].text);
    // The views go Scorecard, Averages, Totals, Putts and round again. From Totals, two steps
    // right and a tap end on Averages, the view expected when the page is opened again.
    sendMessage(d, WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(utf8(itemText(d, ids::playerScorecard::caption)),
              "Putts: " + card["players"][3]["fullName"].text);
    sendMessage(d, WM_KEYDOWN, VK_RIGHT);        // round to the first view
    sendCommand(d, ids::playerScorecard::card);  // and on with a tap
    endDialog(d, 0);
  });
  // Opened for slot 1 and switched to slot 3 inside. The next opening names slot 4 and must show
  // that player, so the view is remembered but the player is not.
  open(dlg::playerScorecard, nullptr, 1);
  // Opened again, for the player of the hole view's row, on the view last chosen.
  onNextDialog([&](Window* d) {
    EXPECT_EQ(utf8(itemText(d, ids::playerScorecard::caption)),
              "Averages: " + card["players"][4]["fullName"].text);
    sendCommand(d, cmd::ok);
  });
  // Closing with OK gives 1, which tells it apart from the 0 passed to endDialog in the first
  // opening.
  EXPECT_EQ(open(dlg::playerScorecard, nullptr, 4), 1);
}

}  // namespace
}  // namespace cb
