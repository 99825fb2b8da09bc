/*
 * Checks the player rules in two ways. The plain tests call each rule on values or records built
 * in memory and compare the answers with a table of cases, each failure naming its case. The
 * fixture at the end needs a temporary store, because the lists it checks are read from the player
 * database: its helpers add players and reduce a list to its texts, so that order and content are
 * compared in one step.
 */
#include "players/player_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

TEST(PlayerRules, TheOwnerPlaysInSlotZeroOnly) {
  struct Case {
    uint32_t player;
    int slot;
    bool allowed;
  };
  // Slots run from 0 to 4, so 5 and -1 are turned down for an ordinary player too. Id 0 stands for
  // nobody and gets no slot, not even a valid one such as 2.
  const Case cases[] = {{kOwnerId, 0, true}, {kOwnerId, 1, false}, {kOwnerId, 4, false},
                        {10005, 0, true},    {10005, 4, true},     {10005, 5, false},
                        {10005, -1, false},  {0, 2, false}};
  for (const Case& c : cases)
    EXPECT_EQ(playerAllowedInSlot(c.player, c.slot), c.allowed) << c.player << " in " << c.slot;
}

TEST(PlayerRules, WhenASlotCanBeEmptied) {
  RoundRecord round{};
  for (int s = 0; s < 4; ++s) round.slots[s].playerId = 10002 + s;  // slot 4 empty
  // The entry below counts as a game only while gameCount covers it, so the count has to be 1 for
  // slot 2 to be in a game.
  round.gameCount = 1;
  GameSet games{1, {GameEntry{}}, {}};
  games.entries[0].players[2] = kSide1;
  // Slot 2 is the only one given a side, so 1 and 3 are free to go. Slot 5 does not exist and gets
  // the same answer as slot 0.
  const std::pair<int, EraseRefusal> cases[] = {
      {0, EraseRefusal::firstSlot}, {1, EraseRefusal::none},      {2, EraseRefusal::inGame},
      {3, EraseRefusal::none},      {4, EraseRefusal::emptySlot}, {5, EraseRefusal::firstSlot},
  };
  for (auto [slot, refusal] : cases) EXPECT_EQ(eraseRefusal(round, games, slot), refusal) << slot;
  round.gameCount = 0;  // a left-over entry beyond the games in use plays nothing
  EXPECT_EQ(eraseRefusal(round, games, 2), EraseRefusal::none);
}

TEST(PlayerRules, RoundHandicapTyped) {
  using K = RoundHandicapEntry;
  struct Case {
    const char16_t* text;
    K::Kind kind;
    int number;
  };
  // A plus handicap is kept as a negative number, so "+12" and "-12" would both mean -12. The
  // limits are those of a signed byte: 127 and -128 pass, 128 does not. Text without a leading
  // number counts as empty, and an out-of-range entry still reports the number read, with its sign
  // turned.
  const Case cases[] = {
      {u"", K::empty, 0},
      {u"+", K::empty, 0},
      {u"x3", K::empty, 0},
      {u"12", K::value, 12},
      {u"+12", K::value, -12},
      {u"-3", K::value, -3},
      {u" 7", K::value, 7},
      {u"127", K::value, 127},
      {u"128", K::outOfRange, 128},
      {u"-128", K::value, -128},
      {u"+200", K::outOfRange, -200},
      {u"999", K::outOfRange, 999},
  };
  for (const Case& c : cases) {
    RoundHandicapEntry e = readRoundHandicap(c.text);
    EXPECT_EQ(e.kind, c.kind) << wideToUtf8(c.text);
    EXPECT_EQ(e.number, c.number) << wideToUtf8(c.text);
  }
}

TEST(PlayerRules, HandicapInTheEditorsTwoFields) {
  struct Case {
    int type, value;
    char16_t separator;
    const char16_t* integer;
    const char16_t* tenth;
  };
  // An index is held in tenths: 124 splits into "12" and "4", and -15 into "+1" and "5". A zero
  // tenth is still written, as for 90. Fixed handicaps and average scores are whole numbers, so
  // their second field stays empty.
  const Case cases[] = {
      {usgaIndex, 124, u'.', u"12", u"4"},  {egaIndex, -15, u',', u"+1", u"5"},
      {usgaIndex, 90, u'.', u"9", u"0"},    {fixedHandicap, -2, u'.', u"+2", u""},
      {averageScore, 95, u',', u"95", u""},
  };
  for (const Case& c : cases) {
    HandicapTexts t = handicapTexts(c.type, c.value, c.separator);
    EXPECT_EQ(t.integer, c.integer) << c.value;
    EXPECT_EQ(t.tenth, c.tenth) << c.value;
    // What is shown reads back as the same value.
    EXPECT_EQ(parseHandicap(c.type, t.integer, t.tenth, c.separator), c.value);
  }
}

TEST(PlayerRules, NamesTheEditorFillsIn) {
  // The whole name is compared without regard to case, so "Owners" does not match.
  const std::pair<const char16_t*, bool> takes[] = {
      {u"", true}, {u"Owner", true}, {u"OWNER", true}, {u"Owners", false}, {u"Sam", false}};
  for (auto [name, taken] : takes) EXPECT_EQ(nameTakesCardName(name), taken) << wideToUtf8(name);
  // The card name is the first word after any leading spaces, cut to six characters: "Christoph"
  // becomes "Christ" while "Jeanne" just fits.
  const std::pair<const char16_t*, const char16_t*> words[] = {{u"Al Smith", u"Al"},
                                                               {u"Christoph Smith", u"Christ"},
                                                               {u"Jeanne", u"Jeanne"},
                                                               {u"  Bo Li", u"Bo"},
                                                               {u"", u""}};
  for (auto [name, card] : words) EXPECT_EQ(cardNameFromName(name), card) << wideToUtf8(name);
}

TEST(PlayerRules, ClubsTitleNamesThePlayer) {
  // The title takes the full name first, then the card name, then the word "Player", so the fields
  // are filled in from the weakest to the strongest.
  PlayerRecord p{};
  EXPECT_EQ(clubsTitle(p), u"Player's Clubs");
  std::strcpy(p.cardName, "Ann");
  EXPECT_EQ(clubsTitle(p), u"Ann's Clubs");
  std::strcpy(p.name, "Ann Palmer");
  EXPECT_EQ(clubsTitle(p), u"Ann Palmer's Clubs");
}

class PlayerLists : public test::TempStoreTest {
 protected:
  uint32_t add(const char* name, const char* card) {
    PlayerRecord p{};
    // The record starts zeroed and the copy stops one byte short, so a name that is too long is
    // cut and still ends in a zero.
    std::strncpy(p.name, name, sizeof p.name - 1);
    std::strncpy(p.cardName, card, sizeof p.cardName - 1);
    uint32_t id = 0;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(CbNewRecord(kPlayerDb, &p, sizeof p, &id, 1), 1);
    return id;
  }
  static std::vector<std::u16string> texts(const std::vector<PlayerChoice>& list) {
    std::vector<std::u16string> out;
    for (const PlayerChoice& line : list) out.push_back(line.text);
    return out;
  }
};

TEST_F(PlayerLists, NewPlayerFirstOwnerForSlotZeroOthersByName) {
  PlayerRecord owner{};
  ASSERT_EQ(loadPlayer(kOwnerId, owner), 1);
  const std::u16string ownerName = listName(owner);
  // Added out of order, so the expected order can only come from the list's own sorting.
  uint32_t zed = add("zed Zimmer", "Zed");
  add("", "Bo");  // listed under its card name
  add("Anna Berg", "Anna");
  const std::vector<std::u16string> others = {u"Anna Berg", u"Bo", u"zed Zimmer"};

  std::vector<PlayerChoice> slot0 = choosePlayerList(0);
  std::vector<std::u16string> expected = {u"<New Player>", ownerName};
  expected.insert(expected.end(), others.begin(), others.end());
  EXPECT_EQ(texts(slot0), expected);
  EXPECT_EQ(slot0[0].id, kNewPlayerChoice);
  EXPECT_EQ(choicePosition(slot0, kOwnerId), 1);

  std::vector<PlayerChoice> slot3 = choosePlayerList(3);
  expected = {u"<New Player>"};
  expected.insert(expected.end(), others.begin(), others.end());
  EXPECT_EQ(texts(slot3), expected);
  EXPECT_EQ(choicePosition(slot3, kOwnerId), -1);
  // Positions count from the "<New Player>" line at 0: Anna is 1, Bo is 2 and zed is 3.
  EXPECT_EQ(choicePosition(slot3, zed), 3);

  // The golfer list has no "<New Player>" line and starts with the owner.
  expected = {ownerName};
  expected.insert(expected.end(), others.begin(), others.end());
  EXPECT_EQ(texts(golferList()), expected);
}

}  // namespace
}  // namespace cb
