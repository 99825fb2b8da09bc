// The cards with the keys only, as a golfer walks them from the hole view: the round scorecard
// turned page by page with Left and Right and left with Done, the page it was on kept for the next
// opening; the player score page, its views turned with the arrows and its player chosen from the
// menu. What each page shows is read from its painter; nothing is stored by either.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo/demo_store.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "stats/screens/scorecard_screens.h"
#include "store/store.h"
#include "support/keys.h"

namespace cb {
namespace {

// Keeps the texts a page paints, in order.
class TextPainter : public Painter {
 public:
  explicit TextPainter(Rect bounds) : bounds_(bounds) {}
  Rect bounds() const override { return bounds_; }
  void fillRect(Rect, Color) override {}
  void frameRect(Rect, Color) override {}
  void line(Point, Point, Color, int) override {}
  void ellipse(Rect, Color, Color) override {}
  void polygon(std::span<const Point>, Color) override {}
  void text(Rect, std::u16string_view text, Color, uint32_t, bool, int) override {
    if (!text.empty()) texts.push_back(wideToUtf8(text));
  }
  int textWidth(std::u16string_view text, bool, int) override { return int(text.size()) * 6; }
  void image(Rect, const char*) override {}
  void invertOutline(Rect) override {}
  void focusRect(Rect) override {}
  bool colourDisplay() const override { return true; }
  std::vector<std::string> texts;

 private:
  Rect bounds_;
};

// Which page of the round scorecard is painted now: "front", "back" or "games".
std::string roundPage(Window* d) {
  const Rect r = itemRect(d, ids::roundScorecard::card);
  TextPainter p({0, 0, r.w, r.h});
  paintRoundScorecard(d, ids::roundScorecard::card, p);
  if (p.texts.empty()) return "empty";
  if (p.texts[0] == "Game Standings") return "games";
  if (p.texts.size() > 1 && p.texts[0] == "hole") return p.texts[1] == "1" ? "front" : "back";
  return "? " + p.texts[0];
}

// Chooses a row of the soft-key menu with the keys. Offscreen the layer shows no menu panel
// (there is no display to show it on); then the right soft key still pops the menu up and the
// row is taken by its text, as the golfer's choice would be.
bool chooseRow(std::u16string_view path) {
  if (test::chooseMenu(path)) return true;
  if (test::menuOpen()) return false;
  const std::u16string want(
      path.substr(path.rfind(u'/') == std::u16string_view::npos ? 0 : path.rfind(u'/') + 1));
  bool found = false;
  setMenuHook([&](Window*, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& e : entries)
      if (e.text == want && e.enabled) {
        found = true;
        return e.command;
      }
    return 0;
  });
  test::rightSoftKey();
  setMenuHook(nullptr);
  return found;
}

// The line under the player score page: "Averages: Ann Palmer".
std::string playerCaption(Window* d) {
  return wideToUtf8(itemText(d, ids::playerScorecard::caption));
}

class CardsWalk : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
    setMenuHook(nullptr);  // the golfer's menu, walked with the keys
    roundId = sampleRounds().fivePlayers;
    ASSERT_TRUE(resumeRound(roundId));
    // The front page, whichever nine the round was resumed on (the hole view turns the card
    // to the nine of the hole it shows).
    session().choices.roundPage = ScorecardPage::front;
    ASSERT_EQ(templateNumber(mainView()), dlg::holeView5);  // five players
    processEvents();
  }
  void TearDown() override {
    forgetOpenRound(session());
    UiTest::TearDown();
  }
  // Opens a card from the hole view's menu; keys(d) are pressed while it is up, with the
  // keyboard in it.
  void openCard(std::u16string_view menuRow, int dialog, std::function<void(Window*)> keys) {
    bool opened = false;
    onNextDialog([&](Window* d) {
      opened = true;
      processEvents();  // as the golfer's first key finds it: shown and active
      EXPECT_EQ(templateNumber(d), dialog);
      EXPECT_EQ(test::keyboardDialog(), d) << test::describeFocus();
      keys(d);
    });
    ASSERT_TRUE(chooseRow(menuRow)) << wideToUtf8(menuRow);
    EXPECT_TRUE(opened) << wideToUtf8(menuRow);
    EXPECT_EQ(topDialog(), mainView());  // Done closed it
    EXPECT_EQ(test::keyboardDialog(), mainView()) << test::describeFocus();
  }
  uint32_t roundId = 0;
};

TEST_F(CardsWalk, TheCardsTurnWithTheArrowsAndKeepTheirPages) {
  RoundRecord before{};
  ASSERT_EQ(loadRound(roundId, before), 1);

  // The round scorecard: Right and Left go round its three pages.
  std::vector<std::string> pages;
  openCard(u"Round/Scorecard", dlg::roundScorecard, [&](Window* d) {
    pages.push_back(roundPage(d));
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left}) {
      test::pressKey(key);
      pages.push_back(roundPage(d));
    }
    test::leftSoftKey();  // Done
  });
  EXPECT_EQ(pages, (std::vector<std::string>{"front", "back", "games", "front", "games", "back"}));
  // It opens again on the back nine, where it was left.
  openCard(u"Round/Scorecard", dlg::roundScorecard, [&](Window* d) {
    EXPECT_EQ(roundPage(d), "back");
    test::leftSoftKey();
  });

  // The player score page of the first row: its views with the arrows, another player from the
  // menu.
  std::vector<std::string> captions;
  openCard(u"Score Details", dlg::playerScorecard, [&](Window* d) {
    captions.push_back(playerCaption(d));
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}) {
      test::pressKey(key);
      captions.push_back(playerCaption(d));
    }
    EXPECT_TRUE(chooseRow(u"Ann Palmer"));
    captions.push_back(playerCaption(d));
    test::leftSoftKey();
  });
  EXPECT_EQ(captions, (std::vector<std::string>{"Scorecard: Sam Carter", "Averages: Sam Carter",
                                                "Totals: Sam Carter", "Averages: Sam Carter",
                                                "Scorecard: Sam Carter", "Putts: Sam Carter",
                                                "Putts: Ann Palmer"}));
  // The view chosen last is where the page opens next, on the row's player.
  openCard(u"Score Details", dlg::playerScorecard, [&](Window* d) {
    EXPECT_EQ(playerCaption(d), "Putts: Sam Carter");
    test::leftSoftKey();
  });

  // Looking changed nothing.
  RoundRecord after{};
  ASSERT_EQ(loadRound(roundId, after), 1);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

}  // namespace
}  // namespace cb
