// A monkey on every registered screen: seeded and bounded, it opens each screen offscreen in
// both orientations over a sample store and presses random keys, soft keys, menu commands and
// controls, types into fields and answers every question at random. Its keys go to the
// application as the window system delivers them (to the focused widget, through every event
// filter); on each screen it also opens the real menu and presses every key at both ends of it
// and of every list. A screen must never crash or trip the sanitizers, must leave the layer
// whole (no dialog left open over the view, a live main view, every modal screen's result
// returned), and when a modal screen closes the keyboard is back on the screen underneath.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "demo/demo_store.h"
#include "kit/commands.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/views.h"
#include "platform/help.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "store/store.h"
#include "support/keys.h"

namespace cb {
namespace {

constexpr uint32_t kSeed = 20261216;
constexpr int kActionsPerScreen = 1500;  // on the screen under test
constexpr int kActionsNested = 25;       // on a screen it opened
constexpr int kMaxDepth = 3;

class Monkey {
 public:
  explicit Monkey(uint32_t seed) : random_(seed) {}

  int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // A random enabled command of the dialog's menu, never "Exit": the monkey stays in.
  int menuChoice(const std::vector<MenuEntry>& entries) {
    std::vector<int> commands;
    for (const MenuEntry& e : entries)
      if (!e.submenu && e.enabled && e.command != cmd::exit) commands.push_back(e.command);
    if (commands.empty() || pick(8) == 0) return 0;  // now and then the menu is dismissed
    return commands[pick(int(commands.size()))];
  }

  int answer(uint32_t flags) {
    switch (flags & 0xF) {
      case MB_YESNO:
        return pick(2) ? IDYES : IDNO;
      case MB_OKCANCEL:
        return pick(2) ? IDOK : IDCANCEL;
      case MB_YESNOCANCEL:
        return (const int[]){IDYES, IDNO, IDCANCEL}[pick(3)];
      default:
        return IDOK;
    }
  }

  // One random thing a golfer could do to the dialog.
  void act(Window* d) {
    const ScreenDef* screen = screenOf(d);
    checkFocusAfterModal(d);
    ++actions_;
    seen_.insert(templateNumber(d));
    std::vector<int> ids;
    if (screen)
      if (const DialogTemplate* t = chooseTemplate(screen->templates))
        for (const ControlTemplate& c : t->controls) ids.push_back(c.id);
    const int id = ids.empty() ? 0 : ids[pick(int(ids.size()))];
    switch (pick(11)) {
      case 0: {
        static constexpr int kKeys[] = {
            Qt::Key_F1,     Qt::Key_F2,       Qt::Key_Return, Qt::Key_Escape, Qt::Key_Up,
            Qt::Key_Down,   Qt::Key_Left,     Qt::Key_Right,  Qt::Key_Home,   Qt::Key_End,
            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_P,      Qt::Key_Space,  Qt::Key_7};
        test::pressKey(kKeys[pick(int(std::size(kKeys)))]);
        break;
      }
      case 10:
        if (pick(4) == 0) {
          if (pick(2))
            menuEnds(d);
          else if (id)
            listEnds(d, id);
        }
        break;
      case 1:
      case 2:
        pressMenuKey(d);
        break;
      case 3:
        if (id) sendCommand(d, id);  // a click on a control
        break;
      case 4:
        if (id && listCount(d, id) > 0) {
          listSelect(d, id, pick(listCount(d, id)));
          sendCommand(d, id, CBN_SELCHANGE);
        }
        break;
      case 5:
        if (id && lvRowCount(d, id) > 0) lvSelect(d, id, pick(lvRowCount(d, id)));
        break;
      case 6:
        if (id) {
          static const std::u16string kTyped[] = {u"7", u"12.5",     u"+3", u"abc",
                                                  u"",  u"99999999", u"p"};
          typeText(d, id, kTyped[pick(int(std::size(kTyped)))]);
        }
        break;
      case 7:
        if (pick(20) == 0) rotateScreen();
        break;
      case 8:
        if (pick(10) == 0) sendMessage(d, WM_HELP);
        break;
      default:
        processEvents();  // what was posted arrives
        break;
    }
  }

  // Plays with a modal dialog for a while, then leaves it with Cancel, as the golfer would; one
  // that stays (Cancel has become a question, say) is ended by force.
  void playModal(Window* d) {
    ++depth_;
    const bool underTest = depth_ == 1 && topLevel_;
    int actions = underTest ? budget_ : kActionsNested;
    for (; actions > 0 && depth_ <= kMaxDepth && isWindow(d) && topDialog() == d; --actions) {
      act(d);
      if (underTest) --budget_;
    }
    if (isWindow(d) && !dialogEnded(d)) sendCommand(d, cmd::cancel);
    if (isWindow(d) && !dialogEnded(d)) endDialog(d, 0);
    --depth_;
    closed_ = screenOf(d) ? screenOf(d)->name : "a dialog";
  }

  // The real menu, opened with the right soft key: every key at both ends of every level,
  // into each submenu and back, then closed.
  void menuEnds(Window* d) {
    if (menuEntries(d).empty()) return;
    MenuHook hook = currentMenuHook_;
    setMenuHook(nullptr);
    test::rightSoftKey();
    for (int level = 0; level < 3 && test::menuOpen(); ++level) {
      for (int key : {Qt::Key_Up, Qt::Key_Home, Qt::Key_PageUp, Qt::Key_Up}) test::pressKey(key);
      const std::u16string top = test::currentMenuRow();
      test::pressKey(Qt::Key_Up);
      EXPECT_EQ(test::currentMenuRow(), top) << "Up at the first row moved";
      for (int key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Down})
        test::pressKey(key);
      const std::u16string bottom = test::currentMenuRow();
      test::pressKey(Qt::Key_Down);
      EXPECT_EQ(test::currentMenuRow(), bottom) << "Down at the last row moved";
      test::pressKey(Qt::Key_Right);  // into a submenu when the row is one
    }
    while (test::menuOpen()) test::pressKey(Qt::Key_Escape);
    setMenuHook(hook);
  }

  // A list or spinner with the keyboard: every key at both of its ends.
  void listEnds(Window* d, int id) {
    if (!isItemEnabled(d, id) || !isItemVisible(d, id) ||
        (listCount(d, id) == 0 && lvRowCount(d, id) == 0))
      return;
    focusItem(d, id);
    for (int key :
         {Qt::Key_Home, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Down, Qt::Key_PageDown})
      if (isWindow(d) && topDialog() == d) test::pressKey(key);
  }

  // After a modal screen closes, the next key goes to the screen underneath: the keyboard must
  // be on it, not nowhere.
  void checkFocusAfterModal(Window* d) {
    if (closed_.empty()) return;
    const std::string closed = std::move(closed_);
    closed_.clear();
    processEvents();
    if (topDialog() != d || test::menuOpen()) return;
    EXPECT_EQ(test::keyboardDialog(), d) << "after " << closed << " closed, the keyboard is not on "
                                         << screenOf(d)->name << ": " << test::describeFocus();
  }
  MenuHook currentMenuHook_;

  void playView(Window* view) {
    topLevel_ = false;  // screens the view opens get a short turn each
    for (int i = 0; i < kActionsPerScreen && !closingDown(); ++i) {
      Window* top = topDialog();
      if (!top) break;
      act(top ? top : view);
    }
    processEvents();
  }

  // The screen under test gets this many actions, over as many openings as it takes.
  void startModal(int budget) {
    topLevel_ = true;
    budget_ = budget;
  }
  int budget() const { return budget_; }
  int actions() const { return actions_; }
  size_t dialogsSeen() const { return seen_.size(); }

 private:
  std::mt19937 random_;
  int depth_ = 0;
  bool topLevel_ = false;
  int budget_ = 0;
  int actions_ = 0;
  std::set<int> seen_;  // template numbers acted on
  std::string closed_;  // the modal screen that has just closed
};

// The screens are played in shards, each a test of its own, so that no one test grows with the
// number of screens and the shards run side by side.
constexpr int kShards = 6;

class MonkeyTest : public test::UiTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
    setenv("CADDIEBRAIN_BEAM_PEER", "127.0.0.1", 1);
    setHelpHook([](const std::string&) {});
  }
  void TearDown() override {
    setHelpHook(nullptr);
    unsetenv("CADDIEBRAIN_BEAM_PEER");
    UiTest::TearDown();
  }
};

TEST_P(MonkeyTest, NoScreenBreaksUnderRandomInput) {
  const int shard = GetParam();
  Monkey monkey(kSeed + uint32_t(shard));
  setMessageBoxHook([&](const MessageBoxCall& call) { return monkey.answer(call.flags); });
  monkey.currentMenuHook_ = [&](Window*, const std::vector<MenuEntry>& e) {
    return monkey.menuChoice(e);
  };
  setMenuHook(monkey.currentMenuHook_);
  setDialogHook([&](Window* d) { monkey.playModal(d); });

  std::vector<const ScreenDef*> screens;
  const std::vector<const ScreenDef*> all = registeredScreens();
  for (size_t i = 0; i < all.size(); ++i)
    if (int(i % kShards) == shard) screens.push_back(all[i]);
  ASSERT_FALSE(screens.empty());
  for (const ScreenDef* s : screens) {
    for (bool landscape : {false, true}) {
      SCOPED_TRACE(std::string(s->name) + (landscape ? " landscape" : " portrait"));
      setScreenSize(landscape ? 320 : 240, landscape ? 240 : 320);
      showRoundList();
      ASSERT_NE(mainView(), nullptr);
      // Some screens work on the open round: the first round left that opens (the monkey
      // deletes some, and the sample round whose course is gone never opens).
      for (uint32_t round : CbRecordIds(kRoundDb))
        if (loadSelectedRound(session(), round, true)) break;
      if (s->kind == ScreenKind::view) {
        ASSERT_TRUE(switchToView(*s, s->sampleParam));
        monkey.playView(mainView());
      } else {
        monkey.startModal(kActionsPerScreen);
        while (monkey.budget() > 0 && !closingDown() && mainView()) {
          const int before = monkey.actions();
          runScreen(mainView(), *s, s->sampleParam);
          ASSERT_GT(monkey.actions(), before) << "the screen did not open";
        }
      }
      processEvents();
      ASSERT_FALSE(closingDown());
      // Whatever happened, the layer is whole: one live view and nothing over it.
      ASSERT_NE(mainView(), nullptr);
      EXPECT_EQ(openDialogs().size(), 1u);
      EXPECT_EQ(topDialog(), mainView());
      EXPECT_NE(templateNumber(mainView()), 0);
    }
  }
  // It did play: on every screen in both layouts, and on what they opened.
  EXPECT_GE(monkey.actions(), int(screens.size()) * 2 * kActionsPerScreen);
  EXPECT_GE(monkey.dialogsSeen(), screens.size() * 2);
}

INSTANTIATE_TEST_SUITE_P(Shards, MonkeyTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace cb
