// The players of the round and the screens it opens for a slot, driven offscreen.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/session.h"
#include "players/player_rules.h"
#include "players_ui.h"
#include "rounds/screens/round_views.h"
#include "text/strings.h"

namespace cb {
namespace {

namespace view = ids::roundPlayers;
namespace choose = ids::choosePlayer;
namespace field = ids::playerFields;
namespace adjust = ids::adjustHandicap;

// Adds nothing to PlayersUi; it gives these tests their own suite name.
class RoundPlayersScreen : public test::PlayersUi {};

TEST_F(RoundPlayersScreen, ANewRoundShowsTheOwnerAndChoosingFillsARow) {
  Window* w = startRound();
  ASSERT_EQ(templateNumber(w), dlg::roundPlayers);
  PlayerRecord owner{};
  ASSERT_EQ(loadPlayer(kOwnerId, owner), 1);
  EXPECT_EQ(itemText(w, view::name1), toWide(owner.cardName, sizeof owner.cardName));
  EXPECT_EQ(itemText(w, view::handicap1), u"0");
  EXPECT_EQ(itemText(w, view::name1 + 1), u"");
  // The tee list is filled for an empty slot as well, with the two named tees of the course.
  EXPECT_EQ(listCount(w, view::tees1 + 3), 2);

  // The hook is set before the command that opens the dialog, because the command comes back only
  // after the dialog has ended.
  onNextDialog([&](Window* d) {
    EXPECT_EQ(itemText(d, choose::title), u"Player 2");
    EXPECT_EQ(lvCell(d, choose::list, lvSelected(d, choose::list), 0), u"<New Player>");
    lvSelect(d, choose::list, rowOf(d, choose::list, u"Kim Park"));
    EXPECT_EQ(itemText(d, field::cardName), u"Kim");  // the fields follow the list
    sendCommand(d, cmd::ok);
  });
  // The name controls are numbered in slot order, so name1 + 1 belongs to slot 1, which the dialog
  // calls "Player 2".
  sendCommand(w, view::name1 + 1);
  EXPECT_EQ(itemText(w, view::name1 + 1), u"Kim");
  // Kim's index of 12.4 at slope 113 stays 12.4 and rounds to 12.
  EXPECT_EQ(itemText(w, view::handicap1 + 1), u"12");
  EXPECT_EQ(storedRound().slots[1].playerId, kim);
  EXPECT_EQ(storedRound().slots[1].courseHandicap, 12);

  // "Player 3" of the menu; a new player with a plus handicap.
  onNextDialog([&](Window* d) {
    // No line is chosen first: an empty slot opens on "<New Player>", so the typed fields describe
    // a new golfer.
    typeText(d, field::cardName, u"Neo");
    typeText(d, field::value, u"+2");
    sendCommand(d, cmd::ok);
  });
  sendCommand(w, cmd::playerSlot1 + 2);
  EXPECT_EQ(itemText(w, view::name1 + 2), u"Neo");
  // The view shows the plus sign, while the round holds the same handicap as -2.
  EXPECT_EQ(itemText(w, view::handicap1 + 2), u"+2");
  EXPECT_EQ(storedRound().slots[2].courseHandicap, -2);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RoundPlayersScreen, TheOwnerIsOfferedForSlotZeroOnly) {
  Window* w = startRound();
  PlayerRecord owner{};
  ASSERT_EQ(loadPlayer(kOwnerId, owner), 1);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Filled by the hook and made anew for each slot, so a dialog that failed to open would leave
    // it empty and fail the size check.
    std::vector<std::u16string> shown;
    onNextDialog([&](Window* d) {
      shown = lines(d, choose::list);
      sendCommand(d, cmd::cancel);
    });
    sendCommand(w, view::name1 + slot);
    const bool offered = std::find(shown.begin(), shown.end(), listName(owner)) != shown.end();
    EXPECT_EQ(offered, slot == 0) << slot;
    // Slot 0 lists "<New Player>", the owner, Kim and Lee; the other slots lack the owner.
    EXPECT_EQ(shown.size(), slot == 0 ? 4u : 3u) << slot;
  }
}

TEST_F(RoundPlayersScreen, EraseRules) {
  startRound();
  seat(1, kim, 12);
  seat(2, lee, 10);
  // Slots 0 and 2 play in the game, which leaves Kim in slot 1 as the only player who can be taken
  // out.
  addGame({0, 2});
  struct Case {
    const char* what;
    int slot;
    int message;  // 0: none
    int beeps;
    intptr_t result;
    uint32_t left;  // the slot's player afterwards
  };
  // The slot that is really emptied comes last, and the checks after the loop look at what it left
  // behind.
  const Case cases[] = {
      {"slot 0 always holds a player", 0, 0, 1, 0, kOwnerId},
      {"a player in a game", 2, kMsgPlayerInWager, 0, 0, lee},
      {"an empty slot", 3, 0, 1, 0, 0},
      {"a player in no game", 1, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    boxes.clear();
    const int beepsBefore = beeps();
    onNextDialog([](Window* d) {
      sendCommand(d, cmd::erasePlayer);
      // A refused erase keeps the dialog open, and it must be cancelled for open() to return 0. A
      // successful one has already ended it with result 1.
      if (!dialogEnded(d)) sendCommand(d, cmd::cancel);
    });
    EXPECT_EQ(open(dlg::choosePlayer, mainView(), c.slot), c.result) << c.what;
    EXPECT_EQ(boxNumbers(), c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.what;
    // beeps() keeps counting through the whole test, so each case looks at the difference.
    EXPECT_EQ(beeps() - beepsBefore, c.beeps) << c.what;
    EXPECT_EQ(storedRound().slots[c.slot].playerId, c.left) << c.what;
  }
  // Emptying a slot also clears its handicap, in the store and in the view, without the test
  // asking the view to refresh.
  EXPECT_EQ(storedRound().slots[1].courseHandicap, 0);
  EXPECT_EQ(itemText(mainView(), view::name1 + 1), u"");
  EXPECT_EQ(itemText(mainView(), view::handicap1 + 1), u"");
}

TEST_F(RoundPlayersScreen, DeletingFromTheChooseScreen) {
  startRound();
  seat(1, kim, 12);
  onNextDialog([&](Window* d) {
    // "<New Player>" is nobody to delete.
    lvSelect(d, choose::list, 0);
    sendCommand(d, cmd::removePlayer);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(beeps(), 1);
    // The slot's own player goes when the golfer says so; the round keeps naming it.
    lvSelect(d, choose::list, rowOf(d, choose::list, u"Kim Park"));
    // The answer is set before the command, because the question is put and answered while the
    // command runs.
    answers = {IDNO};
    sendCommand(d, cmd::removePlayer);
    // Row 1, because the owner is not offered for this slot and Kim comes right after "<New
    // Player>".
    EXPECT_EQ(rowOf(d, choose::list, u"Kim Park"), 1);
    answers = {IDYES};
    sendCommand(d, cmd::removePlayer);
    EXPECT_EQ(rowOf(d, choose::list, u"Kim Park"), -1);
    EXPECT_EQ(lvSelected(d, choose::list), 0);  // "<New Player>", with empty fields
    EXPECT_EQ(itemText(d, field::cardName), u"");
    sendCommand(d, cmd::cancel);
  });
  // Cancel gives 0 and leaves the slot alone, but it does not bring back the player deleted while
  // the dialog was open.
  EXPECT_EQ(open(dlg::choosePlayer, mainView(), 1), 0);
  EXPECT_EQ(boxNumbers(), (std::vector<int>{kMsgReallyDeletePlayer, kMsgReallyDeletePlayer}));
  EXPECT_FALSE(CbFindRecord(kPlayerDb, kim));
  EXPECT_EQ(storedRound().slots[1].playerId, kim);
  // With the player record gone, the scorecard falls back on the slot's number counted from one.
  EXPECT_EQ(scorecardName(kim, 1), u"Player 2");

  // For slot 0 the owner is in the list, and Delete beeps on it.
  onNextDialog([&](Window* d) {
    // Row 1 is the owner here, since this list was opened for slot 0.
    lvSelect(d, choose::list, 1);
    sendCommand(d, cmd::removePlayer);
    sendCommand(d, cmd::cancel);
  });
  open(dlg::choosePlayer, mainView(), 0);
  // One beep from "<New Player>" above and one from the owner.
  EXPECT_EQ(beeps(), 2);
  EXPECT_TRUE(CbFindRecord(kPlayerDb, kOwnerId));
}

TEST_F(RoundPlayersScreen, ChangingATeeWorksTheHandicapOutAgain) {
  Window* w = startRound();
  seat(1, kim, 12);
  // seat() changes the round but not the controls, so the view has to be told before its rows show
  // Kim.
  sendMessage(w, WM_ROUNDCHANGED);
  listSelect(w, view::tees1 + 1, 1);
  sendCommand(w, view::tees1 + 1, CBN_SELCHANGE);
  // From Red the handicap is 12.4 x 130 / 113 = 14.27, which rounds to 14.
  EXPECT_EQ(itemText(w, view::handicap1 + 1), u"14");
  EXPECT_EQ(storedRound().slots[1].tee, 1);
  EXPECT_EQ(storedRound().slots[1].courseHandicap, 14);
  // An empty slot: the tee is stored and the handicap stays empty.
  setItemText(w, view::handicap1 + 4, u"9");
  listSelect(w, view::tees1 + 4, 1);
  sendCommand(w, view::tees1 + 4, CBN_SELCHANGE);
  EXPECT_EQ(itemText(w, view::handicap1 + 4), u"");
  EXPECT_EQ(storedRound().slots[4].tee, 1);
}

TEST_F(RoundPlayersScreen, StablefordAsksForTheRingedScoreOnlyTheFirstTime) {
  Window* w = startRound();
  int opened = 0;
  onNextDialog([&](Window* d) {
    ++opened;
    EXPECT_EQ(templateNumber(d), dlg::ringedScore);
    // The dialog opens on bogey; picking the other score proves that the golfer's choice is what
    // gets stored.
    EXPECT_EQ(listSelected(d, ids::ringedScore::list), ids::ringedScore::bogey);
    listSelect(d, ids::ringedScore::list, ids::ringedScore::doubleBogey);
    sendCommand(d, cmd::ok);
  });
  // The box is ticked before the command is sent, because the view reads its state when the
  // command arrives.
  checkItem(w, view::stableford, true);
  sendCommand(w, view::stableford);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(readDwordSetting(kRoundOptionsValue, 0),
            uint32_t(kOptionStableford | kOptionRingedDouble));
  // Already Stableford by default: nothing to ask.
  checkItem(w, view::stableford, false);
  sendCommand(w, view::stableford);
  checkItem(w, view::stableford, true);
  sendCommand(w, view::stableford);
  EXPECT_EQ(opened, 1);
  // The hook refers to locals of this test, so it must not stay set after them.
  setDialogHook(nullptr);
}

TEST_F(RoundPlayersScreen, AdjustingTheRoundHandicap) {
  Window* w = startRound();
  seat(1, kim, 12);
  sendMessage(w, WM_ROUNDCHANGED);
  struct Case {
    const char16_t* typed;
    int message;
    int beeps;
    intptr_t result;
    int stored;
  };
  // The cases run on one round and build on each other: the empty and the refused entry have to
  // leave the -12 of the first case in place.
  const Case cases[] = {
      {u"+12", 0, 0, 1, -12},                       // three characters fit
      {u"", 0, 1, 0, -12},                          // empty: a beep, and the screen stays
      {u"999", kMsgHandicapLooksWrong, 0, 0, -12},  // beyond a course handicap: refused
      {u"7", 0, 0, 1, 7},
  };
  for (const Case& c : cases) {
    boxes.clear();
    const int before = beeps();
    onNextDialog([&](Window* d) {
      EXPECT_EQ(textLimit(d, adjust::value), 3);
      EXPECT_FALSE(isItemVisible(d, adjust::games));  // plays no game
      // The field opens with text in it and takes three characters, so it is emptied before
      // typing.
      setItemText(d, adjust::value, u"");
      typeText(d, adjust::value, c.typed);
      sendCommand(d, cmd::ok);
      // An entry that was not accepted leaves the dialog open, and the cancel gives the result 0.
      if (!dialogEnded(d)) sendCommand(d, cmd::cancel);
    });
    sendCommand(w, view::handicap1 + 1);
    EXPECT_EQ(boxNumbers(), c.message ? std::vector<int>{c.message} : std::vector<int>{})
        << wideToUtf8(c.typed);
    if (c.message) {
      // The low four bits of the flags hold the kind of buttons: this box only informs and offers
      // OK alone.
      EXPECT_EQ(boxes[0].flags & 0xF, MB_OK);
    }
    EXPECT_EQ(beeps() - before, c.beeps) << wideToUtf8(c.typed);
    EXPECT_EQ(storedRound().slots[1].courseHandicap, c.stored) << wideToUtf8(c.typed);
  }
  EXPECT_EQ(itemText(w, view::handicap1 + 1), u"7");
  // An empty slot has no handicap to adjust.
  const int before = beeps();
  // Slot 3 holds nobody, so the command beeps once.
  sendCommand(w, view::handicap1 + 3);
  EXPECT_EQ(beeps() - before, 1);
}

TEST_F(RoundPlayersScreen, AnAdjustedHandicapCarriesIntoTheGamesWhenTicked) {
  Window* w = startRound();
  seat(1, kim, 12);
  addGame({0, 1});
  // Unticked, the round goes to 14 and the game keeps 12. Ticked, the game takes the new 16
  // itself, not its own 12 plus the step of 2.
  for (bool ticked : {false, true}) {
    onNextDialog([&](Window* d) {
      EXPECT_TRUE(isItemVisible(d, adjust::games));
      // The box starts ticked each time, even after the pass before left it unticked.
      EXPECT_TRUE(isChecked(d, adjust::games));
      checkItem(d, adjust::games, ticked);
      setItemText(d, adjust::value, ticked ? u"16" : u"14");
      sendCommand(d, cmd::ok);
    });
    sendCommand(w, view::handicap1 + 1);
  }
  RoundRecord round = storedRound();
  GameSet games;
  ASSERT_EQ(loadGameSet(round, games), 1);
  EXPECT_EQ(round.slots[1].courseHandicap, 16);
  EXPECT_EQ(games.entries[0].handicaps[1], 16);  // full handicaps: the new value
}

TEST_F(RoundPlayersScreen, DoneStoresTheRowsAndGoesOn) {
  // The stubs live outside the loop because the registered definitions belong to them; each case
  // takes the registrations back before the next one starts.
  test::StubView games(dlg::games), hole(dlg::holeView);
  struct Case {
    const char* what;
    bool company, inPlay, gamesThere, holeThere;
    int next;
  };
  // Done goes to the games only with company, before play starts and with that screen registered.
  // Otherwise it goes to the hole view, and without one to the round list.
  const Case cases[] = {
      {"alone, nothing there yet", false, false, false, false, dlg::roundList},
      {"company, the games not there yet", true, false, false, true, dlg::holeView},
      {"company, about to start", true, false, true, true, dlg::games},
      {"alone", false, false, true, true, dlg::holeView},
      {"company, in play", true, true, true, true, dlg::holeView},
  };
  for (const Case& c : cases) {
    if (c.gamesThere) registerScreen(games.def);
    if (c.holeThere) {
      registerScreen(hole.def);
    } else {
      // Both hole views have to be absent for Done to fall back on the round list.
      unregisterScreen(dlg::holeView);
      unregisterScreen(dlg::holeView5);
    }
    Window* w = startRound();
    if (c.company) seat(3, lee, 10);
    setRoundInPlay(session(), c.inPlay);
    // The seat and the in-play mark were set behind the view's back, and Done stores what the rows
    // show.
    sendMessage(w, WM_ROUNDCHANGED);
    checkItem(w, view::putts1, false);
    // Ticked without its command, so Done has to read the box itself.
    checkItem(w, view::stableford, true);
    sendCommand(w, cmd::done);
    EXPECT_EQ(templateNumber(mainView()), c.next) << c.what;
    const RoundRecord round = storedRound();
    // Bit 0 is slot 0, the one box unticked above; the other slots keep their putts.
    EXPECT_EQ(round.puttsMask, kAllSlotsPutt & ~1) << c.what;
    EXPECT_NE(round.roundFlags & kStablefordFlag, 0) << c.what;
    EXPECT_EQ(round.slots[3].courseHandicap, c.company ? 10 : 0) << c.what;
    // The round stays open: it resumes where it was.
    EXPECT_EQ(readDwordSetting(kStartupRoundValue, 0), round.id) << c.what;
    // Done also makes Stableford the default for later rounds, which is why the options are set
    // back to 0 before the next case.
    EXPECT_NE(roundOptions() & kOptionStableford, 0u) << c.what;
    unregisterScreen(dlg::games);
    unregisterScreen(dlg::holeView);
    setDialogHook(nullptr);
    writeRoundOptions(0);
  }
}

TEST_F(RoundPlayersScreen, ThePlayersCommandAndResumeOpenTheView) {
  test::StubView hole(dlg::holeView);
  registerScreen(hole.def);
  Window* w = startRound();
  const uint32_t round = session().round.id;
  sendCommand(w, cmd::done);
  ASSERT_EQ(templateNumber(mainView()), dlg::holeView);
  // Sent to the main window, not to the view, as a menu choice is.
  sendCommand(mainWindow(), cmd::players);  // "Players" of the hole view's menu
  EXPECT_EQ(templateNumber(mainView()), dlg::roundPlayers);
  // A stored round not started yet resumes in its players.
  showRoundList();
  ASSERT_TRUE(resumeRound(round));
  EXPECT_EQ(templateNumber(mainView()), dlg::roundPlayers);
  // The stub is a local, so its definition must not stay registered after the test.
  unregisterScreen(dlg::holeView);
}

}  // namespace
}  // namespace cb
