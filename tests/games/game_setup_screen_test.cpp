// The games list and the game setup, driven offscreen on a round of five: every kind of game
// stored byte for byte as its choices say, Nassau stakes and presses, the first wolf, the checks
// of Done, and deleting a game with its presses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game_fixture.h"
#include "games/game_money.h"
#include "games/game_scoring.h"
#include "games/game_types.h"
#include "games_ui.h"
#include "kit/session.h"
#include "platform/locale.h"

namespace cb {
namespace {

namespace set = ids::gameSetup;
namespace list = ids::games;
using test::setup::choose;
using test::setup::choosePlayers;
using test::setup::chooseType;
using test::setup::typeStake;

class GameSetupScreen : public test::GamesUi {};

std::string hex(const GameEntry& e) {
  std::string out;
  const auto* b = reinterpret_cast<const uint8_t*>(&e);
  for (size_t i = 0; i < sizeof e; ++i) {
    char cell[4];
    std::snprintf(cell, sizeof cell, "%02x", b[i]);
    out += cell;
    if (i % 8 == 7) out += ' ';
  }
  return out;
}

// Ticks of the setup's check boxes, shown or not.
constexpr int C = 1, P = 2, L = 4;

struct TypeCase {
  int type;
  const char* players;  // per slot: '.' out, 'x' plays, '1' team 1, '2' team 2
  int mode;             // handicap list entry chosen, -1 left as it is
  int press;            // press list entry, -1 left as it is
  int ticks;
  int option;  // the Vegas birdie or Custom points entry
  const char16_t *whole, *cents;
  // What the entry holds.
  uint16_t options;
  int wager, wagerCents;
  uint16_t extra;  // the word at 56 (Wolf: lone wolf must win; Vegas: the birdie option)
};

// In "Handicap values" the golfer gives slot 0 a plus 3.
constexpr const char16_t* kTypedValue = u"+3";

const TypeCase kTypeCases[] = {
    {0, "xxxxx", 1, -1, C | P, 0, u"5", u"", 0x0119, 5, 0, 0},
    {1, "1122.", 2, -1, C, 0, u"2", u"50", 0x0009, 2, 50, 0},
    {2, "12.12", 0, -1, 0, 0, u"0", u"", 0x0000, 0, 0, 0},
    {3, "xxx..", 3, -1, C, 0, u"10", u"", 0x0021, 10, 0, 0},
    {4, "xxxxx", 1, -1, P, 0, u"1", u"", 0x0011, 1, 0, 0},
    {5, "x...x", 2, 4, C | P, 0, u"2", u"", 0x00C3, 2, 0, 0},
    {6, "1122.", 1, 0, 0, 0, u"", u"75", 0x0011, 0, 75, 0},
    {7, "2211.", 0, 1, 0, 0, u"3", u"", 0x0002, 3, 0, 0},
    {8, ".1122", 2, 2, 0, 0, u"3", u"", 0x0043, 3, 0, 0},
    {9, "12.21", 3, 3, 0, 0, u"65535", u"99", 0x00A3, 65535, 99, 0},
    {10, "1.122", 1, 1, 0, 0, u"4", u"", 0x0013, 4, 0, 0},
    {11, "xxxxx", -1, -1, C | P, 0, u"1", u"", 0x0108, 1, 0, 0},
    {12, "xx...", -1, -1, C | P, 0, u"1", u"", 0x0000, 1, 0, 0},
    {13, "xxx.x", -1, -1, 0, 0, u"1", u"", 0x0000, 1, 0, 0},
    {14, "xxxxx", 2, -1, 0, 0, u"7", u"5", 0x0001, 7, 5, 0},
    {15, "xxxx.", 1, -1, 0, 0, u"1", u"", 0x0011, 1, 0, 0},
    {16, "xxxxx", -1, -1, 0, 0, u"1", u"", 0x0000, 1, 0, 0},
    {17, "x.xx.", 0, -1, 0, 0, u"1", u"", 0x0000, 1, 0, 0},
    {18, "xxxxx", 3, -1, 0, 0, u"1", u"", 0x0021, 1, 0, 0},
    {19, "1212.", 2, -1, 0, 0, u"1", u"", 0x0001, 1, 0, 0},
    {20, "11.22", -1, -1, C, 0, u"1", u"", 0x0008, 1, 0, 0},
    {21, "x.x.x", 1, -1, 0, 0, u"1", u"", 0x0011, 1, 0, 0},
    {22, "xx.x.", 2, -1, C | L, 0, u"1", u"", 0x0009, 1, 0, 1},
    {23, "xxxx.", 1, -1, L, 0, u"1", u"", 0x0011, 1, 0, 1},
    {24, "xxxxx", -1, -1, P, 2, u"1", u"", 0x0200, 1, 0, 0},
    {25, "1122.", 2, -1, 0, 2, u"1", u"", 0x0001, 1, 0, 2},
    {26, "xxx..", 0, -1, P, 0, u"1", u"", 0x0100, 1, 0, 0},
    {27, "2121.", 1, -1, 0, 0, u"1", u"", 0x0011, 1, 0, 0},
    {28, "xx...", 2, -1, 0, 0, u"1", u"", 0x0001, 1, 0, 0},
    {29, ".2121", 3, -1, 0, 0, u"1", u"", 0x0021, 1, 0, 0},
    {30, "xx...", 2, -1, C | P, 0, u"1", u"", 0x0109, 1, 0, 0},
    {31, "1122.", 0, -1, C, 0, u"1", u"", 0x0008, 1, 0, 0},
    {32, "xxxx.", 2, -1, 0, 0, u"1", u"", 0x0001, 1, 0, 0},
    {33, "xxxxx", -1, -1, 0, 0, u"1", u"", 0x0000, 1, 0, 0},
    {34, "1122.", 1, -1, 0, 0, u"1", u"", 0x0011, 1, 0, 0},
    {35, "2211.", 2, -1, 0, 0, u"1", u"", 0x0001, 1, 0, 0},
    {36, "12.12", 0, -1, 0, 0, u"1", u"", 0x0000, 1, 0, 0},
};
static_assert(std::size(kTypeCases) == gameTypeCount);

// The entry a case must leave: players as chosen, the game handicaps of its mode for the players
// only (course handicaps, less the lowest for "Handicap difference", as typed for "Handicap
// values"), its options, stake and word at 56; Custom's name; the Wolf rotation from its first
// wolf.
GameEntry expectedEntry(const TypeCase& c, int firstWolf) {
  GameEntry e{};
  e.type = uint16_t(c.type);
  e.lastHole = 17;
  int lowest = 100;
  for (int s = 0; s < kSlotCount; ++s) {
    if (c.players[s] == '.') continue;
    e.players[s] = c.players[s] == '2' ? kSide2 : kSide1;
    lowest = std::min(lowest, test::kHandicaps[s]);
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (e.players[s] == 0 || !(c.options & kUseHandicaps)) continue;
    const int handicap = test::kHandicaps[s];
    e.handicaps[s] = int8_t((c.options & kHandicapDifference)         ? handicap - lowest
                            : (c.options & kHandicapValues) && s == 0 ? -3
                                                                      : handicap);
  }
  e.options = c.options;
  e.wager = uint16_t(c.wager);
  e.wagerCents = uint8_t(c.wagerCents);
  setExtraWord(e, c.extra);
  if (c.type == kCustomType) std::memcpy(e.extra, "Cards\0\0", 8);
  if (isWolfType(c.type)) startWolfRotation(session().round, e, firstWolf);
  return e;
}

TEST_F(GameSetupScreen, EveryKindOfGameStoresWhatItsChoicesSay) {
  int index = 0;
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    int firstWolf = -1;
    ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
      chooseType(d, c.type);
      choosePlayers(d, c.players);
      if (c.mode >= 0) choose(d, set::handicapMode, c.mode);
      if (c.mode == int(HandicapMode::values)) setItemText(d, set::handicap1, kTypedValue);
      if (c.press >= 0) choose(d, set::presses, c.press);
      checkItem(d, set::carryovers, c.ticks & C);
      checkItem(d, set::parToWin, c.ticks & P);
      checkItem(d, set::loneWolf, c.ticks & L);
      listSelect(d, set::birdie, c.option);
      listSelect(d, set::points, c.option);
      typeText(d, set::name, u"Cards");
      typeStake(d, c.whole, c.cents);
      // A new Wolf game asks for its first wolf: the second player of the game.
      onNextDialog([&](Window* wolf) {
        EXPECT_EQ(templateNumber(wolf), dlg::firstWolf);
        lvSelect(wolf, ids::firstWolf::list, 1);
        firstWolf = int(lvRowData(wolf, ids::firstWolf::list, 1));
        sendCommand(wolf, cmd::ok);
      });
      sendCommand(d, cmd::ok);
      EXPECT_TRUE(dialogEnded(d));
      if (!isWolfType(c.type)) setDialogHook(nullptr);
    }));
    EXPECT_TRUE(boxes.empty());
    const std::vector<GameEntry> games = storedGames();
    ASSERT_EQ(games.size(), size_t(index + 1));
    const GameEntry want = expectedEntry(c, firstWolf);
    EXPECT_EQ(hex(games[size_t(index)]), hex(want));
    // The list shows the new game, selected.
    EXPECT_EQ(lvRowCount(mainView(), list::list), index + 1);
    EXPECT_EQ(lvSelected(mainView(), list::list), index);
    EXPECT_EQ(lvCell(mainView(), list::list, index, 1), stakeText(want, u"$"));
    ++index;
  }
  EXPECT_EQ(lvCell(mainView(), list::list, kCustomType, 0), u"Cards");
}

TEST_F(GameSetupScreen, ANewGameStartsFromTheRoundAndFollowsItsType) {
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    // Everyone has a course handicap: full handicaps for everyone in Skins.
    EXPECT_EQ(listText(d, set::type, listSelected(d, set::type)), u"Skins");
    EXPECT_EQ(listCount(d, set::type), gameTypeCount);
    EXPECT_TRUE(isItemEnabled(d, set::type));
    EXPECT_EQ(listSelected(d, set::handicapMode), int(HandicapMode::full));
    EXPECT_EQ(listText(d, set::presses, listSelected(d, set::presses)), u"2 down called press");
    EXPECT_TRUE(isChecked(d, set::carryovers));
    EXPECT_EQ(listSelected(d, set::birdie), 0);
    EXPECT_EQ(listSelected(d, set::points), 0);
    EXPECT_EQ(test::setup::shownPlayers(d), "xxxxx");
    EXPECT_EQ(test::setup::handicapFields(d),
              (std::vector<std::u16string>{u"4", u"10", u"18", u"7", u"+2"}));
    EXPECT_FALSE(isItemEnabled(d, set::handicap1));  // read-only but in "Handicap values"
    EXPECT_EQ(itemText(d, set::playersLabel), u"Players:");
    EXPECT_FALSE(isItemVisible(d, set::presses));
    EXPECT_TRUE(isItemVisible(d, set::parToWin));
    EXPECT_FALSE(isItemVisible(d, set::loneWolf));
    // Four Ball with no team game before: the first two against the next two.
    chooseType(d, 31);
    EXPECT_EQ(itemText(d, set::playersLabel), u"Teams:");
    EXPECT_EQ(test::setup::shownPlayers(d), "1122.");
    choose(d, set::handicapMode, int(HandicapMode::difference));
    EXPECT_EQ(test::setup::handicapFields(d),
              (std::vector<std::u16string>{u"0", u"6", u"14", u"3", u"-"}));
    choose(d, set::handicapMode, int(HandicapMode::values));
    EXPECT_TRUE(isItemEnabled(d, set::handicap1));
    setItemText(d, set::handicap1 + 1, u"9");
    checkItem(d, set::player1 + 4, true);  // the golfer's own choice: proposals stop
    sendCommand(d, set::player1 + 4);
    EXPECT_EQ(test::setup::handicapFields(d),
              (std::vector<std::u16string>{u"0", u"9", u"14", u"3", u"+6"}));
    chooseType(d, 25);
    EXPECT_EQ(test::setup::shownPlayers(d), "11222");
    EXPECT_TRUE(isItemVisible(d, set::birdie));
    // Ticking a slot into team 1 takes it out of team 2.
    checkItem(d, set::team1 + 4, true);
    sendCommand(d, set::team1 + 4);
    EXPECT_EQ(test::setup::shownPlayers(d), "11221");
    sendCommand(d, cmd::cancel);
  }));
  EXPECT_TRUE(storedGames().empty());

  // A Stroke game saved: the next new game proposes Stroke, and its players.
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    chooseType(d, 3);
    choosePlayers(d, "x.x..");
    typeStake(d, u"1", u"");
    sendCommand(d, cmd::ok);
  }));
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    EXPECT_EQ(listData(d, set::type, listSelected(d, set::type)), 3);
    EXPECT_EQ(test::setup::shownPlayers(d), "x.x..");
    chooseType(d, 7);  // no team game yet
    EXPECT_EQ(test::setup::shownPlayers(d), "1122.");
  }));
}

TEST_F(GameSetupScreen, ARoundOfThreeOffersItsGamesOnly) {
  session().round.slots[3].playerId = session().round.slots[4].playerId = 0;
  session().round.slots[2].courseHandicap = 0;
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    std::vector<int> offered;
    for (int row = 0; row < listCount(d, set::type); ++row)
      offered.push_back(int(listData(d, set::type, row)));
    EXPECT_EQ(offered, offeredGameTypes(3));
    EXPECT_FALSE(isItemVisible(d, set::player1 + 3));
    EXPECT_FALSE(isItemVisible(d, set::player1 + 4));
    // Not everyone has a course handicap: none.
    EXPECT_EQ(listSelected(d, set::handicapMode), int(HandicapMode::none));
    EXPECT_EQ(test::setup::handicapFields(d),
              (std::vector<std::u16string>{u"-", u"-", u"-", u"-", u"-"}));
    chooseType(d, 21);  // Nines with all three
    typeStake(d, u"1", u"");
    sendCommand(d, cmd::ok);
  }));
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(storedGames().size(), 1u);
  EXPECT_EQ(storedGames()[0].type, 21);
}

TEST_F(GameSetupScreen, DoneRefusesWhatCannotBeSavedAndKeepsTheEntries) {
  struct Case {
    int type;
    const char* players;
    const char16_t *whole, *cents;
    int message;
    std::u16string text;
  };
  const Case cases[] = {
      {31, "1222.", u"1", u"", 7063,
       u"Please select 2 players from each column of checkboxes to play this team game."},
      {31, "11.2.", u"1", u"", 7063, {}},
      {21, "xxxxx", u"1", u"", 7064, u"Please select 3 players to play this game."},
      {0, "x....", u"1", u"", 7064, u"Please select 2 players to play this game."},
      {23, "xxx..", u"1", u"", 7064, u"Please select 4 players to play this game."},
      {0, "xx...", u"", u"", 7065, u"Please enter a wager (0 is OK)."},
      {0, "xx...", u"999999", u"", 7250, u"A wager cannot be more than $65535.99."},
  };
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.players);
      boxes.clear();
      chooseType(d, c.type);
      choosePlayers(d, c.players);
      typeStake(d, c.whole, c.cents);
      sendCommand(d, cmd::ok);
      EXPECT_FALSE(dialogEnded(d));
      ASSERT_EQ(boxNumbers(), std::vector<int>{c.message});
      if (!c.text.empty()) {
        EXPECT_EQ(boxes[0].text, c.text);
      }
      EXPECT_EQ(boxes[0].flags, uint32_t(MB_OK | MB_ICONEXCLAMATION));
      EXPECT_EQ(test::setup::shownPlayers(d), c.players);
    }
    EXPECT_EQ(itemText(d, set::wagerWhole), u"99999");  // five digits at most
    EXPECT_TRUE(storedGames().empty());
    EXPECT_EQ(session().round.gameCount, 0);
    typeStake(d, u"65535", u"99");
    sendCommand(d, cmd::ok);
    EXPECT_TRUE(dialogEnded(d));
  }));
  ASSERT_EQ(storedGames().size(), 1u);
  EXPECT_EQ(storedGames()[0].wager, 65535);
  EXPECT_EQ(lvCell(mainView(), list::list, 0, 1), u"$65535.99");
}

TEST_F(GameSetupScreen, ANassauWithSeparateStakesAndAnAutoPress) {
  namespace stakes = ids::nassauStakes;
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    chooseType(d, kFirstNassauType);
    choosePlayers(d, "x.x..");
    choose(d, set::handicapMode, int(HandicapMode::none));
    choose(d, set::presses, int(PressChoice::twoDownAuto));
    typeStake(d, u"5", u"");
    onNextDialog([&](Window* n) {
      // Front and back start with the stake; "Total:" is the stake.
      EXPECT_EQ(itemText(n, stakes::frontWhole), u"5");
      EXPECT_EQ(itemText(n, stakes::totalWhole), u"5");
      EXPECT_EQ(itemText(n, stakes::backCents), u"");
      setItemText(n, stakes::frontWhole, u"2");
      setItemText(n, stakes::frontCents, u"50");
      setItemText(n, stakes::backWhole, u"");
      sendCommand(n, cmd::ok);  // the back stake is missing
      EXPECT_EQ(boxNumbers(), std::vector<int>{7065});
      setItemText(n, stakes::backWhole, u"0");  // 0 is a stake
      setItemText(n, stakes::totalWhole, u"70000");
      sendCommand(n, cmd::ok);
      EXPECT_EQ(boxNumbers(), (std::vector<int>{7065, 7250}));
      setItemText(n, stakes::backWhole, u"2");
      setItemText(n, stakes::backCents, u"50");
      setItemText(n, stakes::totalWhole, u"5");
      sendCommand(n, cmd::ok);
      EXPECT_TRUE(dialogEnded(n));
    });
    sendCommand(d, cmd::moreGameOptions);
    EXPECT_EQ(itemText(d, set::wagerWhole), u"5");
    sendCommand(d, cmd::ok);
  }));
  ASSERT_EQ(storedGames().size(), 1u);
  GameEntry want = test::makeGame(session().round, kFirstNassauType, {1, 0, 1});
  want.options = kPresses | kAutoPress;
  want.wager = 5;
  setSeparateStakes(want, true, {2, 50}, {2, 50});
  EXPECT_EQ(hex(storedGames()[0]), hex(want));
  EXPECT_EQ(lvCell(mainView(), list::list, 0, 1), u"$10.00");

  // Two down after four holes: showing the 5th presses for the front stake, to the turn.
  for (int h = 0; h < 4; ++h) {
    session().round.slots[0].gross[h] = 6;
    session().round.slots[2].gross[h] = 4;
  }
  ASSERT_EQ(saveRound(session().round), WriteResult::saved);
  checkPresses(session().round, session().course, session().games, 4);
  sendMessage(mainView(), WM_ROUNDCHANGED);
  ASSERT_EQ(lvRowCount(mainView(), list::list), 2);
  EXPECT_EQ(lvCell(mainView(), list::list, 1, 0), u"  Press: 5-9");
  EXPECT_EQ(lvCell(mainView(), list::list, 1, 1), u"$2.50");

  // The Nassau shows its separate stakes again; a press has none of its own.
  lvSelect(mainView(), list::list, 0);
  ASSERT_TRUE(setUpGame(cmd::gameDetails, [&](Window* d) {
    EXPECT_FALSE(isItemEnabled(d, set::type));
    EXPECT_EQ(listSelected(d, set::presses), int(PressChoice::twoDownAuto));
    onNextDialog([&](Window* n) {
      EXPECT_EQ(itemText(n, stakes::frontWhole), u"2");
      EXPECT_EQ(itemText(n, stakes::frontCents), u"50");
      EXPECT_EQ(itemText(n, stakes::totalWhole), u"5");
      sendCommand(n, cmd::cancel);
    });
    sendCommand(d, cmd::moreGameOptions);
  }));
  lvSelect(mainView(), list::list, 1);
  ASSERT_TRUE(setUpGame(cmd::gameDetails, [&](Window* d) {
    EXPECT_FALSE(menuHasItem(d, cmd::moreGameOptions));
    EXPECT_EQ(itemText(d, set::wagerWhole), u"2");
    EXPECT_EQ(itemText(d, set::wagerCents), u"50");
    sendCommand(d, cmd::ok);
  }));
  const std::vector<GameEntry> games = storedGames();
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[1].firstHole, 4);
  EXPECT_FALSE(hasSeparateStakes(games[1]));
  EXPECT_EQ(games[1].wager, 2);
  EXPECT_EQ(games[1].wagerCents, 50);
}

TEST_F(GameSetupScreen, AWolfGameStartsWithTheFirstWolfChosen) {
  std::vector<std::u16string> offered;
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    chooseType(d, kWolfType);
    choosePlayers(d, ".xxxx");
    checkItem(d, set::loneWolf, true);
    typeStake(d, u"1", u"");
    onNextDialog([&](Window* wolf) {
      for (int row = 0; row < lvRowCount(wolf, ids::firstWolf::list); ++row)
        offered.push_back(lvCell(wolf, ids::firstWolf::list, row, 0));
      EXPECT_EQ(lvSelected(wolf, ids::firstWolf::list), 0);
      lvSelect(wolf, ids::firstWolf::list, 2);
      sendCommand(wolf, cmd::ok);
    });
    sendCommand(d, cmd::ok);
  }));
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy", u"Di"}));
  std::vector<GameEntry> games = storedGames();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(wolfSlot(games[0], 0), 3);  // Cy, slot 3, on the first hole, then in turn
  EXPECT_EQ(wolfSlot(games[0], 1), 4);
  EXPECT_EQ(wolfSlot(games[0], 2), 1);
  EXPECT_EQ(wolfPartner(games[0], 0), kLoneWolf);
  EXPECT_EQ(extraWord(games[0]), 1);
  // Nobody had a place on the first tee: the wolf tees off first.
  RoundRecord round = storedRound();
  for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(teeOrderPlace(round.slots[s]), s == 3 ? 1 : 0);

  // Its players are fixed once it exists, and it is not asked for again.
  int dialogs = 0;
  ASSERT_TRUE(setUpGame(cmd::gameDetails, [&](Window* d) {
    EXPECT_FALSE(isItemEnabled(d, set::player1 + 1));
    EXPECT_TRUE(isChecked(d, set::loneWolf));
    checkItem(d, set::loneWolf, false);
    setDialogHook([&](Window* other) {
      ++dialogs;
      endDialog(other, 0);
    });
    sendCommand(d, cmd::ok);
  }));
  EXPECT_EQ(dialogs, 0);
  games = storedGames();
  EXPECT_EQ(wolfSlot(games[0], 0), 3);
  EXPECT_EQ(extraWord(games[0]), 0);

  // A second Wolf game: its own first wolf, the places on the tee stay.
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    chooseType(d, kWolf3someType);
    choosePlayers(d, "xx.x.");
    typeStake(d, u"1", u"");
    onNextDialog([](Window* wolf) { sendCommand(wolf, cmd::ok); });
    sendCommand(d, cmd::ok);
  }));
  games = storedGames();
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(wolfSlot(games[1], 0), 0);
  EXPECT_EQ(teeOrderPlace(storedRound().slots[0]), 0);
}

TEST_F(GameSetupScreen, ChangingAGameKeepsItsHandicapsAndDropsWonLastHole) {
  GameEntry skins = test::makeGame(session().round, 0, {1, 1 | kWonLastHole, 1}, kUseHandicaps);
  skins.handicaps[0] = 3;  // set when slot 0's course handicap was 3
  skins.handicaps[1] = 10;
  skins.handicaps[2] = 18;
  addStoredGame(skins);
  ASSERT_TRUE(setUpGame(cmd::gameDetails, [&](Window* d) {
    EXPECT_EQ(test::setup::handicapFields(d),
              (std::vector<std::u16string>{u"3", u"10", u"18", u"-", u"-"}));
    EXPECT_EQ(itemText(d, set::wagerWhole), u"1");
    EXPECT_EQ(itemText(d, set::wagerCents), u"");
    typeStake(d, u"2", u"");
    sendCommand(d, cmd::ok);
  }));
  GameEntry want = skins;
  want.players[1] = kSide1;
  want.wager = 2;
  EXPECT_EQ(hex(storedGames()[0]), hex(want));
  EXPECT_EQ(lvCell(mainView(), list::list, 0, 1), u"$2.00");
}

TEST_F(GameSetupScreen, DeletingAGameTakesItsPressesWithIt) {
  addStoredGame(test::makeGame(session().round, kFirstNassauType, {1, 1}, kPresses));
  ASSERT_EQ(insertPressEntry(session().round, session().games, 0, 3, 1, 0), 1);
  addStoredGame(test::makeGame(session().round, 0, {1, 1, 1}));
  ASSERT_EQ(lvRowCount(mainView(), list::list), 3);
  lvSelect(mainView(), list::list, 0);
  answers = {IDNO};
  sendCommand(mainView(), cmd::deleteGame);
  EXPECT_EQ(storedGames().size(), 3u);
  ASSERT_EQ(boxNumbers(), std::vector<int>{kMsgReallyDeleteGame});
  EXPECT_EQ(boxes[0].text, u"Nassau\n\nReally delete this game?");
  EXPECT_EQ(boxes[0].flags & 0xF, MB_YESNO);
  answers = {IDYES};
  sendCommand(mainView(), cmd::deleteGame);
  std::vector<GameEntry> games = storedGames();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].type, 0);
  EXPECT_EQ(storedRound().gameCount, 1);
  ASSERT_EQ(lvRowCount(mainView(), list::list), 1);
  EXPECT_EQ(lvCell(mainView(), list::list, 0, 0), u"Skins");
  EXPECT_EQ(lvSelected(mainView(), list::list), 0);
  answers = {IDYES};
  sendCommand(mainView(), cmd::deleteGame);
  EXPECT_EQ(lvRowCount(mainView(), list::list), 0);
  // With no row, Details and Delete are greyed.
  std::vector<MenuEntry> shown;
  setMenuHook([&](Window*, const std::vector<MenuEntry>& entries) {
    shown = entries;
    return 0;
  });
  pressMenuKey(mainView());
  for (const MenuEntry& e : shown) {
    EXPECT_EQ(e.enabled, e.command != cmd::gameDetails && e.command != cmd::deleteGame)
        << e.command;
  }
  EXPECT_EQ(shown.size(), 4u);  // Add, Details, Delete, Players
}

TEST_F(GameSetupScreen, At255GamesNoneCanBeAdded) {
  ASSERT_EQ(ensureCapacity(session().round, session().games, kMaxGames), WriteResult::saved);
  for (GameEntry& e : session().games.entries) e = test::makeGame(session().round, 0, {1, 1});
  session().round.gameCount = kMaxGames;
  ASSERT_EQ(saveRound(session().round), WriteResult::saved);
  ASSERT_EQ(saveGameSet(session().games), WriteResult::saved);
  EXPECT_FALSE(setUpGame(cmd::addGame, [](Window*) {}));
  ASSERT_EQ(boxNumbers(), std::vector<int>{kMsgTooManyGames});
  EXPECT_EQ(boxes[0].text, u"A maximum of 255 games can be played per round.");
}

TEST_F(GameSetupScreen, TheCurrencyShowsInTheStakes) {
  namespace currency = ids::currency;
  ASSERT_TRUE(setUpGame(cmd::addGame, [&](Window* d) {
    EXPECT_EQ(itemText(d, set::currency), u"$");
    onNextDialog([](Window* c) {
      EXPECT_EQ(templateNumber(c), dlg::currency);
      EXPECT_EQ(itemText(c, currency::symbol), u"$");
      setItemText(c, currency::symbol, u"");
      typeText(c, currency::symbol, u"EUR");  // two characters at most
      sendCommand(c, cmd::ok);
    });
    sendCommand(d, cmd::currency);
    EXPECT_EQ(itemText(d, set::currency), u"EU");
    // The button beside the stake opens it too; Cancel changes nothing.
    onNextDialog([](Window* c) {
      setItemText(c, currency::symbol, u"Y");
      sendCommand(c, cmd::cancel);
    });
    sendCommand(d, set::currency);
    EXPECT_EQ(itemText(d, set::currency), u"EU");
    typeStake(d, u"3", u"5");
    sendCommand(d, cmd::ok);
  }));
  EXPECT_EQ(currencySymbol(), u"EU");
  EXPECT_EQ(lvCell(mainView(), list::list, 0, 1), u"EU3.05");
}

TEST_F(GameSetupScreen, TheListLeadsOnAndRunsOverTheHoleView) {
  // "Players" goes back to the players; their Done comes back to the games.
  sendCommand(mainView(), cmd::gamePlayers);
  EXPECT_EQ(templateNumber(mainView()), dlg::roundPlayers);
  sendCommand(mainView(), cmd::done);
  ASSERT_EQ(templateNumber(mainView()), dlg::games);
  // Done starts the round in the hole view of five rows.
  sendCommand(mainView(), cmd::ok);
  ASSERT_EQ(templateNumber(mainView()), dlg::holeView5);
  EXPECT_TRUE(session().inPlay);
  // "Games" of the hole view: the same list over it, without "Players"; Done ends it.
  Window* hole = mainView();
  std::vector<MenuEntry> shown;
  bool opened = false;
  onNextDialog([&](Window* d) {
    opened = true;
    EXPECT_EQ(templateNumber(d), dlg::games);
    setMenuHook([&](Window*, const std::vector<MenuEntry>& entries) {
      shown = entries;
      return 0;
    });
    pressMenuKey(d);
    sendCommand(d, cmd::gamePlayers);  // not there: nothing happens
    EXPECT_FALSE(dialogEnded(d));
    sendCommand(d, cmd::ok);
  });
  sendCommand(hole, cmd::games);
  EXPECT_TRUE(opened);
  EXPECT_EQ(shown.size(), 3u);
  for (const MenuEntry& e : shown) EXPECT_NE(e.command, cmd::gamePlayers);
  EXPECT_EQ(mainView(), hole);
  EXPECT_EQ(openDialogs().size(), 1u);
}

}  // namespace
}  // namespace cb
