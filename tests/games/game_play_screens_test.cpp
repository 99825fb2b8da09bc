// The games' screens of a round in play driven offscreen as the hole view opens them: game
// points entered hole by hole, Wolf partners and Custom points, a called press with the stake
// typed or left empty, "Won last hole", and the per-hole game scorecard as it is painted.
#include "games/screens/game_play_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/game_fixture.h"
#include "games/game_money.h"
#include "games/game_scoring.h"
#include "games/game_standing.h"
#include "games/game_types.h"
#include "games/game_view.h"
#include "games/game_view_request.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "shell/ui_fixture.h"
#include "store/store.h"
#include "support/sample_records.h"

namespace cb {
namespace {

namespace points = ids::gamePoints;
namespace standings = ids::gameStandings;
namespace wager = ids::wager;

// Type numbers handed to makeGame. Wolf and Custom use the constants of the game headers instead.
constexpr int kSkins = 0;
constexpr int kNassau = 5;
constexpr int kBingoBangoBongo = 13;

// Records what is painted, in a font whose digits are 6 pixels wide.
class RecordingPainter : public Painter {
 public:
  struct Fill {
    Rect r;
    Color c;
  };
  struct Text {
    Rect r;
    std::u16string text;
    Color c;
  };
  struct Line {
    Point a, b;
  };
  // The colour flag only comes back through colourDisplay(), which lets a test have the same card
  // painted for a colour and for a black-and-white screen.
  RecordingPainter(Rect bounds, bool colour) : bounds_(bounds), colour_(colour) {}
  Rect bounds() const override { return bounds_; }
  void fillRect(Rect r, Color c) override { fills.push_back({r, c}); }
  // Frames, ellipses, polygons, images and focus marks are dropped, so a test can't see them.
  // Fills, texts and lines are kept in separate lists, which hold the order within a list but not
  // between them.
  void frameRect(Rect, Color) override {}
  void line(Point a, Point b, Color, int) override { lines.push_back({a, b}); }
  void ellipse(Rect, Color, Color) override {}
  void polygon(std::span<const Point>, Color) override {}
  // The rectangle is kept as passed, and the flags and font arguments are ignored. A position
  // checked later is thus the one the caller worked out, not one shifted by alignment.
  void text(Rect r, std::u16string_view text, Color c, uint32_t, bool, int) override {
    texts.push_back({r, std::u16string(text), c});
  }
  int textWidth(std::u16string_view text, bool, int) override { return 6 * int(text.size()); }
  void image(Rect, const char*) override {}
  void invertOutline(Rect) override {}
  void focusRect(Rect) override {}
  bool colourDisplay() const override { return colour_; }

  // The texts painted, in order; the fill under a point, the last one painted.
  std::vector<std::u16string> all() const {
    std::vector<std::u16string> out;
    for (const Text& t : texts) out.push_back(t.text);
    return out;
  }
  // nth counts down only on a text that matches, because && stops before the decrement otherwise:
  // find(u"18", 1) skips one "18" and returns the second. The pointer aims into texts and holds
  // only until more is painted.
  const Text* find(std::u16string_view text, int nth = 0) const {
    for (const Text& t : texts)
      if (t.text == text && nth-- == 0) return &t;
    return nullptr;
  }
  Color fillAt(int x, int y) const {
    // A colour that the tests expect nowhere, so a point without a fill can't pass for black or
    // white.
    Color c = 0x123456;  // nothing painted there
    // Later fills overwrite earlier ones, as on a screen. The right and bottom edges don't belong
    // to a rectangle.
    for (const Fill& f : fills)
      if (x >= f.r.x && x < f.r.x + f.r.w && y >= f.r.y && y < f.r.y + f.r.h) c = f.c;
    return c;
  }
  // An underline is a level line that starts at the text's left edge and lies strictly inside its
  // height; a grid line on the border doesn't count.
  bool underlined(const Text& t) const {
    for (const Line& l : lines)
      if (l.a.y == l.b.y && l.a.y > t.r.y && l.a.y < t.r.y + t.r.h && l.a.x == t.r.x) return true;
    return false;
  }

  std::vector<Fill> fills;
  std::vector<Text> texts;
  std::vector<Line> lines;

 private:
  Rect bounds_;
  bool colour_;
};

class GamePlayScreens : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerGamePlayScreens();
    CourseRecord course = blankCourse();
    toNarrow(u"Heron Bay", course.name, sizeof course.name);
    toNarrow(u"Blue", course.teeName[0], sizeof course.teeName[0]);
    for (int h = 0; h < kHoleCount; ++h) {
      course.par[0][h] = 4;
      course.holeHandicap[0][h] = uint8_t(h + 1);
    }
    course.teeTotalPar[0] = sumOfPars(course, 0);
    courseId = isSaved(addCourse(course)) ? course.id : 0;
    ASSERT_NE(courseId, 0u);
  }

  // A round in play of Ann, Bob, Cy and Di (as many as asked) with the games given, opened.
  RoundRecord& openRoundWith(int players, const std::vector<GameEntry>& games,
                             const std::function<void(RoundRecord&)>& scores = nullptr) {
    RoundRecord round = newRoundRecord(courseId, 0, 0, 0);
    const char16_t* cards[] = {u"Ann", u"Bob", u"Cy", u"Di"};
    for (int s = 0; s < players; ++s)
      round.slots[s].playerId = test::addPlayer({.card = cards[s], .name = cards[s]});
    round.startTime = 1;
    if (scores) scores(round);
    GameSet set;
    test::storeRound(round, set, games);
    EXPECT_EQ(openRound(session(), round.id), 1);
    return session().round;
  }
  static RoundRecord stored() { return test::storedRound(session().round.id); }
  static GameSet storedGames() { return test::storedGames(stored()); }
  // Runs a screen with the request; fn acts on it and must end it. Its result.
  intptr_t run(int dialog, GameViewRequest& request, std::function<void(Window*)> fn) {
    onNextDialog(std::move(fn));
    return open(dialog, nullptr, reinterpret_cast<intptr_t>(&request));
  }
  static void tick(Window* d, int control, bool on = true) {
    checkItem(d, control, on);
    sendCommand(d, control);
  }
  static void choose(Window* d, int control, int line) {
    listSelect(d, control, line);
    sendCommand(d, control, CBN_SELCHANGE);
  }
  static std::u16string points(Window* d, int row) { return lvCell(d, standings::list, row, 2); }

  uint32_t courseId = 0;
};

TEST_F(GamePlayScreens, MarksEnteredHoleByHoleMoveTheStandingsAsTheEngineSays) {
  openRoundWith(3, {test::makeGame(RoundRecord{}, kBingoBangoBongo, {1, 1, 1})},
                [](RoundRecord& r) {
                  for (int h = 0; h < 2; ++h)
                    for (int s = 0; s < 3; ++s) r.slots[s].gross[h] = 4;
                });
  // Hole 1: Ann is first on and closest, Bob first in (chosen in the list of players).
  GameViewRequest first{0, 0, 0};
  EXPECT_EQ(run(dlg::gamePoints, first,
                [&](Window* d) {
                  EXPECT_EQ(itemText(d, points::title), u"Hole 1");
                  EXPECT_EQ(listText(d, points::player, listSelected(d, points::player)), u"Ann");
                  EXPECT_FALSE(isItemVisible(d, points::game));  // no game takes more input
                  tick(d, points::bingo);
                  tick(d, points::bango);
                  choose(d, points::player, 1);
                  EXPECT_FALSE(isChecked(d, points::bingo));  // Bob's marks now
                  tick(d, points::bongo);
                  sendCommand(d, cmd::ok);
                }),
            1);
  // Hole 2: all three to Cy, opened on Cy's row.
  GameViewRequest second{2, 0, 1};
  run(dlg::gamePoints, second, [&](Window* d) {
    EXPECT_EQ(listText(d, points::player, listSelected(d, points::player)), u"Cy");
    for (int mark : {points::bingo, points::bango, points::bongo}) tick(d, mark);
    sendCommand(d, cmd::ok);
  });
  const RoundRecord r = stored();
  EXPECT_EQ(r.slots[0].holeMarks[0], kMarkBingo | kMarkBango);
  EXPECT_EQ(r.slots[1].holeMarks[0], kMarkBongo);
  EXPECT_EQ(r.slots[2].holeMarks[1], kMarkBingo | kMarkBango | kMarkBongo);

  // Ann 2, Bob 1, Cy 3 points: Ann stands even, Cy three up; through the first hole Ann led.
  const GameEntry& game = session().games.entries[0];
  GameViewRequest annsRow{0, 0, 1};
  run(dlg::gameStandings, annsRow, [&](Window* d) {
    EXPECT_EQ(itemText(d, standings::title), u"Ann");
    ASSERT_EQ(lvRowCount(d, standings::list), 1);
    EXPECT_EQ(points(d, 0), u"e");
    EXPECT_EQ(itemText(d, standings::total), u"+2");
    sendCommand(d, cmd::standingsPlayer1 + 2);
    EXPECT_EQ(itemText(d, standings::title), u"Cy");
    EXPECT_EQ(points(d, 0), standingText(standing(r, session().course, game, 2, 1), u'e'));
    EXPECT_EQ(points(d, 0), u"+3");  // one point on Ann, two on Bob
    EXPECT_EQ(itemText(d, standings::total), u"+3");
    EXPECT_EQ(itemText(d, standings::winnings), u"$3.00");
    sendCommand(d, cmd::ok);
  });
  GameViewRequest throughFirst{0, 0, 0};
  run(dlg::gameStandings, throughFirst, [&](Window* d) {
    EXPECT_EQ(points(d, 0), u"+3");
    sendCommand(d, cmd::ok);
  });
  EXPECT_FALSE(throughFirst.pressMade);

  // Cancel drops what was ticked, in memory as in the store.
  GameViewRequest again{0, 0, 0};
  EXPECT_EQ(run(dlg::gamePoints, again,
                [&](Window* d) {
                  tick(d, points::bingo, false);
                  choose(d, points::player, 2);  // stores Ann's boxes in memory
                  sendCommand(d, cmd::cancel);
                }),
            0);
  EXPECT_EQ(session().round.slots[0].holeMarks[0], kMarkBingo | kMarkBango);
  EXPECT_EQ(stored().slots[0].holeMarks[0], kMarkBingo | kMarkBango);
}

TEST_F(GamePlayScreens, AWolfPartnerAndCustomPointsAreChosenForTheHole) {
  RoundRecord plan = newRoundRecord(courseId, 0, 0, 0);
  GameEntry wolf = test::makeGame(plan, kWolfType, {1, 1, 1, 1});
  startWolfRotation(plan, wolf, 0);
  GameEntry custom = test::makeGame(plan, kCustomType, {1, 1, 1, 0});
  openRoundWith(4, {test::makeGame(plan, kSkins, {1, 1, 1, 1}), wolf, custom}, [](RoundRecord& r) {
    const int gross[] = {4, 4, 5, 5};
    for (int s = 0; s < 4; ++s) r.slots[s].gross[0] = uint8_t(gross[s]);
  });
  // Opened on Skins, which takes no input: the first game that does is shown.
  GameViewRequest request{1, 0, 0};
  EXPECT_EQ(run(dlg::gamePoints, request,
                [&](Window* d) {
                  ASSERT_TRUE(isItemVisible(d, points::game));
                  EXPECT_EQ(listCount(d, points::game), 2);
                  EXPECT_EQ(listData(d, points::game, listSelected(d, points::game)), 1);
                  EXPECT_EQ(itemText(d, points::rowsLabel), u"Partners:");
                  EXPECT_EQ(itemText(d, points::name1 + 2), u"Cy");
                  EXPECT_TRUE(isItemVisible(d, points::wolf1));  // Ann is the wolf
                  EXPECT_FALSE(isItemVisible(d, points::partner1));
                  for (int r = 1; r < 4; ++r) EXPECT_TRUE(isItemVisible(d, points::partner1 + r));
                  EXPECT_FALSE(isItemVisible(d, points::bogey));
                  tick(d, points::partner1 + 2);
                  tick(d, points::partner1 + 1);  // Bob instead: Cy's box clears
                  EXPECT_FALSE(isChecked(d, points::partner1 + 2));
                  EXPECT_TRUE(isChecked(d, points::partner1 + 1));

                  choose(d, points::game, 1);
                  EXPECT_EQ(itemText(d, points::rowsLabel), u"Points:");
                  EXPECT_TRUE(isItemVisible(d, points::points1 + 2));
                  EXPECT_FALSE(isItemVisible(d, points::name1 + 3));  // Di plays no Custom
                  EXPECT_FALSE(isItemVisible(d, points::partner1 + 1));
                  choose(d, points::points1 + 1, 5);
                  sendCommand(d, cmd::ok);
                }),
            1);
  EXPECT_EQ(request.game, 2);  // the hole view selects the game left shown
  GameSet set = storedGames();
  EXPECT_EQ(wolfPartner(set.entries[1], 0), 1);
  EXPECT_EQ(customPoints(set.entries[2], 0, 1), 5);

  // Ann and Bob won the hole with a partner: one each from Cy and Di.
  GameViewRequest bobsRow{1, 1, 0};
  run(dlg::gameStandings, bobsRow, [&](Window* d) {
    ASSERT_EQ(lvRowCount(d, standings::list), 3);
    EXPECT_EQ(lvCell(d, standings::list, 1, 0), u"Wolf");
    EXPECT_EQ(lvRowData(d, standings::list, lvSelected(d, standings::list)), 1);
    EXPECT_EQ(points(d, 1), u"+1");
    sendCommand(d, cmd::ok);
  });

  // Partners changed and cancelled are the partners saved before.
  GameViewRequest cancelled{0, 1, 0};
  run(dlg::gamePoints, cancelled, [&](Window* d) {
    tick(d, points::partner1 + 1, false);
    EXPECT_EQ(wolfPartner(session().games.entries[1], 0), kLoneWolf);
    sendCommand(d, cmd::cancel);
  });
  EXPECT_EQ(wolfPartner(session().games.entries[1], 0), 1);
  EXPECT_EQ(cancelled.game, 1);
}

TEST_F(GamePlayScreens, APressCalledFromTheStandingsTakesTheStakeTyped) {
  struct Case {
    std::u16string whole, cents;
    int wager, wagerCents;
  };
  // The second case empties both fields, which is a valid answer and makes a press of stake 0, not
  // a refusal.
  const Case cases[] = {{u"5", u"25", 5, 25}, {u"", u"", 0, 0}};
  for (const Case& c : cases) {
    GameEntry nassau = test::makeGame(newRoundRecord(courseId, 0, 0, 0), kNassau, {1, 1}, kPresses);
    nassau.wager = 2;
    openRoundWith(2, {nassau}, [](RoundRecord& r) {
      for (int h = 0; h < 2; ++h) {
        r.slots[0].gross[h] = 5;
        r.slots[1].gross[h] = 4;
      }
    });
    std::vector<MenuEntry> menu;
    // The hook copies the entries and returns 0 instead of a command, so opening the menu runs
    // nothing. The test sends the press command itself.
    setMenuHook([&](Window*, const std::vector<MenuEntry>& e) {
      menu = e;
      return 0;
    });
    // Hole index 2 is the third hole. Ann has lost the first two, 5 to 4 each, and stands two
    // down.
    GameViewRequest request{0, 0, 2};
    run(dlg::gameStandings, request, [&](Window* d) {
      pressMenuKey(d);
      std::vector<std::u16string> items;
      for (const MenuEntry& e : menu) items.push_back(e.text);
      EXPECT_EQ(items, (std::vector<std::u16string>{u"Press", u"Ann", u"Bob"}));
      // The action for the stake dialog is queued before the press command is sent, because that
      // command opens the dialog on top of this one.
      onNextDialog([&](Window* p) {
        EXPECT_EQ(itemText(p, wager::question), u"Press Nassau game starting on hole number 3?");
        // The fields start from the Nassau's own stake of 2.00, with zero hundredths left blank.
        EXPECT_EQ(itemText(p, wager::whole), u"2");
        EXPECT_EQ(itemText(p, wager::cents), u"");
        setItemText(p, wager::whole, c.whole);
        setItemText(p, wager::cents, c.cents);
        sendCommand(p, cmd::ok);
      });
      sendCommand(d, cmd::press);
      ASSERT_EQ(lvRowCount(d, standings::list), 2);
      EXPECT_EQ(lvCell(d, standings::list, 1, 0), u"  Press: 3-9");
      // The new row goes below its game, but the selection stays on the Nassau. That is why
      // request.game is still 0 at the end.
      EXPECT_EQ(lvRowData(d, standings::list, lvSelected(d, standings::list)), 0);
      pressMenuKey(d);
      EXPECT_EQ(menu.front().command, cmd::standingsPlayer1);  // pressed: no second press
      sendCommand(d, cmd::ok);
    });
    EXPECT_TRUE(request.pressMade);
    EXPECT_EQ(request.game, 0);
    // The press is checked in the store: holes 2 to 8 are the rest of the front nine, shown to the
    // player as 3-9.
    const GameSet set = storedGames();
    ASSERT_EQ(stored().gameCount, 2);
    EXPECT_NE(set.entries[0].options & kPressed, 0);
    EXPECT_EQ(set.entries[1].firstHole, 2);
    EXPECT_EQ(set.entries[1].lastHole, 8);
    EXPECT_EQ(set.entries[1].wager, c.wager);
    EXPECT_EQ(set.entries[1].wagerCents, c.wagerCents);
  }
}

TEST_F(GamePlayScreens, ThePressDialogMakesNothingOnCancelAndAStakeTooLargeStaysOpen) {
  GameEntry nassau = test::makeGame(newRoundRecord(courseId, 0, 0, 0), kNassau, {1, 1}, kPresses);
  openRoundWith(2, {nassau});
  GameViewRequest request{0, 0, 4};
  EXPECT_EQ(run(dlg::wager, request,
                [&](Window* d) {
                  setItemText(d, wager::whole, u"70000");
                  const int before = beeps();
                  sendCommand(d, cmd::ok);
                  EXPECT_FALSE(dialogEnded(d));
                  EXPECT_EQ(beeps(), before + 1);
                  sendCommand(d, cmd::cancel);
                }),
            0);
  EXPECT_EQ(stored().gameCount, 1);
  EXPECT_EQ(session().round.gameCount, 1);
}

TEST_F(GamePlayScreens, WonLastHoleSettlesATiedFinalHoleAndTheCardShowsIt) {
  GameEntry skins = test::makeGame(newRoundRecord(courseId, 0, 0, 0), kSkins, {1, 1}, kCarryovers);
  openRoundWith(2, {skins}, [](RoundRecord& r) {
    // Every hole is tied at 4, and with carryovers each skin passes to the next hole. None is won
    // until the last hole is settled.
    for (int h = 0; h < kHoleCount; ++h) r.slots[0].gross[h] = r.slots[1].gross[h] = 4;
  });
  // Not on the final hole: nothing to settle.
  GameViewRequest tenth{1, 0, 9};
  run(dlg::gameStandings, tenth, [&](Window* d) {
    EXPECT_FALSE(isItemVisible(d, standings::wonLastHole));
    sendCommand(d, cmd::ok);
  });
  // From the results: the round's final hole. Seventeen holes halved carry into the 18th.
  GameViewRequest results{1, 0, -1};
  run(dlg::gameStandings, results, [&](Window* d) {
    ASSERT_TRUE(isItemVisible(d, standings::wonLastHole));
    EXPECT_FALSE(isChecked(d, standings::wonLastHole));
    EXPECT_EQ(points(d, 0), u"e");
    tick(d, standings::wonLastHole);
    // The seventeen carried skins and the last hole's own fall to Bob together: 17 + 1 = 18 units,
    // at 1.00 each $18.00.
    EXPECT_EQ(points(d, 0), u"+18");
    EXPECT_EQ(itemText(d, standings::winnings), u"$18.00");
    EXPECT_TRUE(isChecked(d, standings::wonLastHole));

    // The card as painted: the 18th won, white on black; the others halved.
    const Rect area = itemRect(d, standings::scorecard);
    // The painter gets the size of the real control, with its corner at 0, so the card is laid out
    // as it is in the dialog.
    RecordingPainter card({0, 0, area.w, area.h}, true);
    paintPlayerGameScorecard(d, standings::scorecard, card);
    const RecordingPainter::Text* won = card.find(u"18", 1);  // after the hole number
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->c, 0xFFFFFFu);
    // The point is taken a few pixels inside the text, at half its height, to hit the cell's fill
    // and not an edge.
    EXPECT_EQ(card.fillAt(won->r.x + 3, won->r.y + won->r.h / 2), 0x000000u);
    const RecordingPainter::Text* halved = card.find(u"=");
    ASSERT_NE(halved, nullptr);
    EXPECT_EQ(halved->c, 0x000000u);
    EXPECT_EQ(card.fillAt(halved->r.x + 3, halved->r.y + halved->r.h / 2), 0xFFFFFFu);
    test::TempDir dir;
    EXPECT_EQ(saveScreenshot(dir.file("standings.png")), 1);

    tick(d, standings::wonLastHole, false);
    // Taking the tick away undoes the win at once, so the box can be tried and taken back before
    // OK. It is ticked again so that OK has something to save.
    EXPECT_EQ(points(d, 0), u"e");
    tick(d, standings::wonLastHole);
    sendCommand(d, cmd::ok);
  });
  EXPECT_NE(storedGames().entries[0].players[1] & kWonLastHole, 0);
  EXPECT_EQ(storedGames().entries[0].players[0] & kWonLastHole, 0);
}

TEST_F(GamePlayScreens, TheCardPaintsWonLostAndHalvedHolesInColourAndInBlackAndWhite) {
  // Cells are built by hand, with no round behind them: whether to show the cell, its text, and 1,
  // -1 or 0 for won, lost or halved. Cell 9 is the tenth hole and holds two characters, for the
  // check of alignment.
  GameScorecard card;
  card.cells[0] = {true, u"1", 1};
  card.cells[1] = {true, u"-1", -1};
  card.cells[2] = {true, u"=", 0};
  card.cells[9] = {true, u"12", 0};
  for (bool colour : {true, false}) {
    RecordingPainter p({0, 0, 240, 76}, colour);
    paintGameScorecard(p, card);
    const RecordingPainter::Text* one = p.find(u"1");  // hole number 1
    const RecordingPainter::Text* ten = p.find(u"10");
    // A text that was not painted gives a null pointer, so this has to stop the test before the
    // lines below read through it.
    ASSERT_TRUE(one && ten);
    EXPECT_EQ(one->c, 0xFFFFFFu);
    // Only the bar of hole numbers depends on the display, green in colour and black without. The
    // cells of won and lost holes are checked for the same colours on both passes.
    EXPECT_EQ(p.fillAt(one->r.x + 2, one->r.y + 2), colour ? 0x006600u : 0x000000u);
    EXPECT_EQ(p.fillAt(ten->r.x + 2, ten->r.y + 2), colour ? 0x006600u : 0x000000u);
    EXPECT_GT(ten->r.y, one->r.y);  // the back nine below the front

    // The first "1" is the hole number and the second the value of that hole. Whole texts are
    // compared, so "10" and "-1" are not counted.
    const RecordingPainter::Text* won = p.find(u"1", 1);
    const RecordingPainter::Text* lost = p.find(u"-1");
    const RecordingPainter::Text* halved = p.find(u"=");
    // "12" appears twice as well, but the value on the tenth hole is painted before the number of
    // the twelfth, so the first match is the value.
    const RecordingPainter::Text* twelve = p.find(u"12");  // the value before the number
    ASSERT_TRUE(won && lost && halved && twelve);
    EXPECT_EQ(twelve->c, 0x000000u);
    EXPECT_EQ(won->c, 0xFFFFFFu);
    EXPECT_EQ(p.fillAt(won->r.x + 2, won->r.y + 2), 0x000000u);
    EXPECT_EQ(lost->c, 0x000000u);
    EXPECT_EQ(p.fillAt(lost->r.x + 2, lost->r.y + 2), 0xFFFFFFu);
    // A lost hole is told from a halved one by its underline, since neither depends on colour.
    EXPECT_TRUE(p.underlined(*lost));
    EXPECT_FALSE(p.underlined(*halved));
    EXPECT_FALSE(p.underlined(*won));
    // One character lines up with the last digit of two: a digit further right in its column.
    EXPECT_EQ(one->r.x, ten->r.x + 6);
    // The value follows the same rule as the hole number above it: both are one character wide and
    // start at the same place.
    EXPECT_EQ(won->r.x, one->r.x);
    // Empty holes paint nothing but their number.
    EXPECT_EQ(p.texts.size(), 18u + 4u);
  }
}

}  // namespace
}  // namespace cb
