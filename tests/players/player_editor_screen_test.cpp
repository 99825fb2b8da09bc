// The player editor, the clubs screen it opens and the golfer list, driven offscreen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/session.h"
#include "players_ui.h"
#include "records/shot_record.h"

namespace cb {
namespace {

namespace field = ids::playerFields;
namespace golfers = ids::golferList;

class PlayerEditorScreen : public test::PlayersUi {
 protected:
  // Opens the editor for player (0: a new one), runs fn on it, and returns its result.
  intptr_t edit(uint32_t player, const std::function<void(Window*)>& fn) {
    onNextDialog([fn](Window* d) {
      fn(d);
      if (!dialogEnded(d)) sendCommand(d, cmd::cancel);
    });
    return open(dlg::playerEditor, nullptr, player);
  }
};

TEST_F(PlayerEditorScreen, HandicapsAsTyped) {
  struct Case {
    const char* what;
    int type;
    const char16_t* value;
    const char16_t* tenth;
    std::vector<int> answers;     // to the boxes, in order
    std::vector<uint32_t> boxes;  // the buttons of the boxes shown
    bool saved;
    int stored;
  };
  const Case cases[] = {
      {"a plus handicap", fixedHandicap, u"+2", u"", {}, {}, true, -2},
      {"beyond a byte", fixedHandicap, u"+200", u"", {}, {MB_OK}, false, 0},
      {"an average of 300", averageScore, u"300", u"", {}, {MB_OK}, false, 0},
      {"an index of 40.4", usgaIndex, u"40", u"4", {}, {}, true, 404},
      {"40.5, not wanted", egaIndex, u"40", u"5", {IDNO}, {MB_YESNO}, false, 0},
      {"40.5, wanted", egaIndex, u"40", u"5", {IDYES}, {MB_YESNO}, true, 405},
      {"an average of 71", averageScore, u"71", u"", {IDYES}, {MB_YESNO}, true, 71},
      {"an index of 9", usgaIndex, u"9", u"", {}, {}, true, 90},
  };
  for (const Case& c : cases) {
    boxes.clear();
    answers.assign(c.answers.begin(), c.answers.end());
    const uint32_t before = CbRecordCount(kPlayerDb);
    const intptr_t result = edit(0, [&](Window* d) {
      EXPECT_EQ(focusedItem(d), field::name);  // the name has the focus at first
      typeText(d, field::cardName, u"Tess");
      listSelect(d, field::type, c.type);
      sendCommand(d, field::type, CBN_SELCHANGE);
      EXPECT_EQ(isItemVisible(d, field::tenth), c.type == usgaIndex || c.type == egaIndex);
      typeText(d, field::value, c.value);
      typeText(d, field::tenth, c.tenth);
      sendCommand(d, cmd::ok);
    });
    EXPECT_EQ(result, c.saved ? 1 : 0) << c.what;
    std::vector<uint32_t> shown;
    for (const MessageBoxCall& call : boxes) {
      EXPECT_EQ(call.number, kMsgHandicapLooksWrong) << c.what;
      shown.push_back(call.flags & 0xF);
    }
    EXPECT_EQ(shown, c.boxes) << c.what;
    EXPECT_EQ(CbRecordCount(kPlayerDb), before + (c.saved ? 1 : 0)) << c.what;
    if (!c.saved) continue;
    PlayerRecord p{};
    ASSERT_EQ(loadPlayer(CbRecordIds(kPlayerDb).back(), p), 1);
    EXPECT_EQ(p.handicapValue, c.stored) << c.what;
    EXPECT_EQ(p.handicapType, c.type) << c.what;
  }
}

TEST_F(PlayerEditorScreen, AStoredIndexIsShownInItsTwoFields) {
  edit(kim, [](Window* d) {
    EXPECT_EQ(listSelected(d, field::type), usgaIndex);
    EXPECT_EQ(itemText(d, field::value), u"12");
    EXPECT_EQ(itemText(d, field::tenth), u"4");
    EXPECT_TRUE(isItemVisible(d, field::keep));
  });
  edit(kOwnerId, [](Window* d) { EXPECT_FALSE(isItemVisible(d, field::keep)); });
}

TEST_F(PlayerEditorScreen, TheNameRules) {
  // The field tells the screen when it gets the focus (an offscreen window is never active, so
  // the test tells it instead).
  auto enter = [](Window* d, int id) {
    focusItem(d, id);
    sendCommand(d, id, EN_SETFOCUS);
  };
  edit(0, [&](Window* d) {
    typeText(d, field::cardName, u"Kim");
    enter(d, field::name);  // empty: it takes the card name
    EXPECT_EQ(itemText(d, field::name), u"Kim");
    setItemText(d, field::name, u"Owner");
    enter(d, field::cardName);  // leaving the name...
    enter(d, field::name);      // ...and coming back: "Owner" gives way to the card name
    EXPECT_EQ(itemText(d, field::name), u"Kim");
    // An empty card name takes the name's first word; a card name is kept.
    setItemText(d, field::cardName, u"");
    setItemText(d, field::name, u"Christoph Smith");
    enter(d, field::cardName);
    EXPECT_EQ(itemText(d, field::cardName), u"Christ");
    setItemText(d, field::name, u"Al Smith");
    enter(d, field::cardName);
    EXPECT_EQ(itemText(d, field::cardName), u"Christ");
  });
}

TEST_F(PlayerEditorScreen, ClubsAreStoredAtOnceForAStoredPlayer) {
  // A new player has no record to keep a bag in.
  edit(0, [&](Window* d) {
    const int before = beeps();
    sendCommand(d, cmd::clubs);
    EXPECT_EQ(beeps() - before, 1);
  });
  const intptr_t result = edit(kim, [&](Window* d) {
    setItemText(d, field::cardName, u"Changed");  // waits for Done, which never comes
    onNextDialog([](Window* clubs) {
      EXPECT_EQ(itemText(clubs, ids::clubs::title), u"Kim Park's Clubs");
      for (int pos = 1; pos <= 26; ++pos) {
        EXPECT_TRUE(isChecked(clubs, ids::clubs::box(pos))) << pos;  // an empty bag: every club
        checkItem(clubs, ids::clubs::box(pos), pos == 25);           // the sand wedge alone
      }
      sendCommand(clubs, cmd::ok);
    });
    sendCommand(d, cmd::clubs);
  });
  EXPECT_EQ(result, 0);
  PlayerRecord p{};
  ASSERT_EQ(loadPlayer(kim, p), 1);
  EXPECT_EQ(uint32_t{p.clubsInBag}, kPutterBit | 1u << 19);
  EXPECT_EQ(fieldText(p.cardName, sizeof p.cardName), "Kim");
}

TEST_F(PlayerEditorScreen, ClearingEveryClubLeavesThePutter) {
  PlayerRecord p{};
  ASSERT_EQ(loadPlayer(lee, p), 1);
  onNextDialog([](Window* d) {
    for (int pos = 1; pos <= 26; ++pos) checkItem(d, ids::clubs::box(pos), false);
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(editClubs(nullptr, p), 1);
  EXPECT_EQ(uint32_t{p.clubsInBag}, kPutterBit);
  onNextDialog([](Window* d) {
    checkItem(d, ids::clubs::box(1), true);
    sendCommand(d, cmd::cancel);
  });
  EXPECT_EQ(editClubs(nullptr, p), 0);
  EXPECT_EQ(uint32_t{p.clubsInBag}, kPutterBit);
}

class GolferListScreen : public test::PlayersUi {};

TEST_F(GolferListScreen, OwnerFirstAndTheRulesOfDeleting) {
  // Lee plays in a stored round.
  ASSERT_EQ(createRound(session(), courseId, 0, 0, Ask{}), WriteResult::saved);
  seat(1, lee, 10);
  onNextDialog([&](Window* d) {
    PlayerRecord owner{};
    ASSERT_EQ(loadPlayer(kOwnerId, owner), 1);
    EXPECT_EQ(lines(d, golfers::list),
              (std::vector<std::u16string>{listName(owner), u"Kim Park", u"Lee Ross"}));
    EXPECT_EQ(lvSelected(d, golfers::list), 0);
    sendCommand(d, cmd::deleteGolfer);  // the owner: a beep, no question
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(boxes.empty());
    lvSelect(d, golfers::list, 2);
    answers = {IDYES};
    sendCommand(d, cmd::deleteGolfer);
    EXPECT_EQ(lines(d, golfers::list).size(), 2u);
    EXPECT_EQ(lvSelected(d, golfers::list), 0);
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(open(dlg::golferList), 1);
  EXPECT_FALSE(CbFindRecord(kPlayerDb, lee));
  // The round is left as it was; it names the slot instead.
  EXPECT_EQ(storedRound().slots[1].playerId, lee);
  EXPECT_EQ(scorecardName(lee, 1), u"Player 2");
}

TEST_F(GolferListScreen, AddAndDetailsGoThroughTheEditor) {
  onNextDialog([&](Window* d) {
    onNextDialog([](Window* editor) {
      typeText(editor, field::cardName, u"Zoe");
      typeText(editor, field::name, u"Zoe Abel");
      sendCommand(editor, cmd::ok);
    });
    sendCommand(d, cmd::addGolfer);
    EXPECT_EQ(lvSelected(d, golfers::list), 0);  // Add selects the owner
    EXPECT_EQ(rowOf(d, golfers::list, u"Zoe Abel"), 3);
    lvSelect(d, golfers::list, rowOf(d, golfers::list, u"Lee Ross"));
    onNextDialog([](Window* editor) {
      EXPECT_EQ(itemText(editor, field::cardName), u"Lee");
      setItemText(editor, field::name, u"Aaron Lee");
      sendCommand(editor, cmd::ok);
    });
    sendCommand(d, cmd::golferDetails);
    // Sorted again, the edited player selected.
    EXPECT_EQ(rowOf(d, golfers::list, u"Aaron Lee"), 1);
    EXPECT_EQ(lvSelected(d, golfers::list), 1);
    sendCommand(d, cmd::ok);
  });
  open(dlg::golferList);
}

TEST_F(GolferListScreen, SendBeamsTheSelectedPlayer) {
  setenv("CADDIEBRAIN_BEAM_PEER", "127.0.0.1", 1);
  int sendScreens = 0;
  onNextDialog([&](Window* d) {
    lvSelect(d, golfers::list, rowOf(d, golfers::list, u"Kim Park"));
    onNextDialog([&](Window* beam) {
      sendScreens += templateNumber(beam) == dlg::sendBeam;
      sendCommand(beam, cmd::cancel);
    });
    sendCommand(d, cmd::sendGolfer);
    sendCommand(d, cmd::ok);
  });
  open(dlg::golferList);
  unsetenv("CADDIEBRAIN_BEAM_PEER");
  EXPECT_EQ(sendScreens, 1);
}

}  // namespace
}  // namespace cb
