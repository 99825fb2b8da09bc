#include "records/game_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/database.h"
#include "records/round_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

GameEntry entryOfType(int type) {
  GameEntry e{};
  e.type = static_cast<uint16_t>(type);
  e.lastHole = 17;
  return e;
}

TEST(GameLayout, EntryFieldsLandAtTheirOffsets) {
  GameEntry e{};
  e.players[4] = kSide2;
  e.handicaps[0] = -3;
  e.options = kUseHandicaps | kPresses;
  e.wager = 0x0102;
  e.holeData[17] = 0x0F02;
  setExtraWord(e, 0x0201);
  const auto* b = reinterpret_cast<const uint8_t*>(&e);
  EXPECT_EQ(b[6], kSide2);
  EXPECT_EQ(b[7], 0xFD);
  EXPECT_EQ(b[12], 0x03);
  EXPECT_EQ(b[14], 0x02);
  EXPECT_EQ(b[15], 0x01);
  EXPECT_EQ(b[20 + 34], 0x02);
  EXPECT_EQ(b[21 + 34], 0x0F);
  EXPECT_EQ(b[56], 0x01);
  EXPECT_EQ(b[57], 0x02);
}

TEST(GameFields, WolfCustomAndStakes) {
  GameEntry wolf = entryOfType(kWolfType);
  setWolf(wolf, 4, 2, kLoneWolf);
  EXPECT_EQ(wolfSlot(wolf, 4), 2);
  EXPECT_EQ(wolfPartner(wolf, 4), kLoneWolf);
  EXPECT_FALSE(wolfSlot(wolf, 5));  // 0 as a whole: not set
  setWolf(wolf, 6, 5, 1);           // a wolf above slot 4 from outside
  EXPECT_FALSE(wolfSlot(wolf, 6));
  EXPECT_FALSE(wolfPartner(wolf, 6));
  setWolf(wolf, 7, 1, kWolfBogeyPartner);  // "Bogey score" belongs to Wolf 3some only
  EXPECT_FALSE(wolfPartner(wolf, 7));
  wolf.type = kWolf3someType;
  EXPECT_EQ(wolfPartner(wolf, 7), kWolfBogeyPartner);
  setWolf(wolf, 8, 0, 9);
  EXPECT_FALSE(wolfPartner(wolf, 8));
  EXPECT_FALSE(wolfSlot(wolf, 18));

  GameEntry custom = entryOfType(kCustomType);
  setCustomPoints(custom, 2, 4, 7);
  setCustomPoints(custom, 2, 0, 5);
  setCustomPoints(custom, 2, 4, 3);
  EXPECT_EQ(custom.holeData[2], (3 << 12) | 5);
  EXPECT_EQ(customPoints(custom, 2, 4), 3);
  setCustomName(custom, u"Junk golf");
  EXPECT_EQ(customName(custom), u"Junk go");
  EXPECT_EQ(custom.extra[7], 0);

  GameEntry nassau = entryOfType(kFirstNassauType);
  setSeparateStakes(nassau, true, {2, 50}, {3, 5});
  EXPECT_TRUE(hasSeparateStakes(nassau));
  EXPECT_EQ(backStake(nassau).whole, 3);
  EXPECT_EQ(backStake(nassau).cents, 5);
  const auto* b = reinterpret_cast<const uint8_t*>(&nassau);
  EXPECT_EQ(b[22], 50);  // front hundredths at byte 22
  EXPECT_EQ(b[24], 3);   // back whole units at byte 24

  EXPECT_TRUE(gameEntryUsable(entryOfType(kMaxGameType)));
  EXPECT_FALSE(gameEntryUsable(entryOfType(kMaxGameType + 1)));
  GameEntry badHole = entryOfType(0);
  badHole.lastHole = 18;
  EXPECT_FALSE(gameEntryUsable(badHole));
}

TEST(GameFields, HandicapText) {
  EXPECT_EQ(parseGameHandicap(u"+3"), -3);
  EXPECT_EQ(parseGameHandicap(u"-3"), -3);
  EXPECT_EQ(parseGameHandicap(u"12"), 12);
  EXPECT_EQ(parseGameHandicap(u"200"), -56);  // cut to a signed byte
  EXPECT_EQ(formatGameHandicap(-3), u"+3");
  EXPECT_EQ(formatGameHandicap(parseGameHandicap(u"+3")), u"+3");
  EXPECT_EQ(formatGameHandicap(7), u"7");
}

TEST(GameSetBytes, ShortOrOverlongSetsNeverReachPastTheirEntries) {
  GameSet set;
  set.id = 10010;
  set.entries = {entryOfType(1), entryOfType(2), entryOfType(3)};
  std::vector<uint8_t> bytes = gameSetBytes(set);
  ASSERT_EQ(bytes.size(), 6u + 3 * 64);
  EXPECT_EQ(bytes[4], 3);

  auto parsed = parseGameSet(bytes.data(), bytes.size() - 64 - 10);  // 1 entry and a bit
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->entries.size(), 1u);
  EXPECT_EQ(parsed->entries[0].type, 1);
  EXPECT_FALSE(parseGameSet(bytes.data(), 5));
  bytes[4] = 0;  // capacity 0, entries behind it are not read
  EXPECT_TRUE(parseGameSet(bytes.data(), bytes.size())->entries.empty());

  RoundRecord round{};
  round.gameCount = 9;
  EXPECT_EQ(gamesInUse(round, set), 3);
  EXPECT_EQ(gameEntry(round, set, 2), &set.entries[2]);
  EXPECT_EQ(gameEntry(round, set, 3), nullptr);
}

class GameStore : public test::TempStoreTest {
 protected:
  void SetUp() override {
    test::TempStoreTest::SetUp();
    round = newRoundRecord(500, 0, 0, 0);
    round.slots[1].playerId = 600;
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
  }
  // Adds a game of the type with the players given and saves, as the setup screen does.
  GameEntry& addGame(int type, std::vector<int> slots) {
    GameEntry* e = addEntry(round, set);
    EXPECT_NE(e, nullptr);
    e->type = static_cast<uint16_t>(type);
    for (int s : slots) e->players[s] = kSide1;
    ++round.gameCount;
    EXPECT_EQ(saveRound(round), WriteResult::saved);
    EXPECT_EQ(saveGameSet(set), WriteResult::saved);
    return set.entries[round.gameCount - 1];
  }
  // The round as the store has it; read as the open round with games, the count they hold.
  RoundRecord reloadedRound(GameSet* games = nullptr) {
    RoundRecord r{};
    EXPECT_EQ(games ? loadRound(round.id, r, games->held) : loadRound(round.id, r), 1);
    return r;
  }
  // Every insert into the game database fails from now on.
  static void failGameInserts() {
    ASSERT_TRUE(execSql(storeConnection(),
                        "CREATE TEMP TRIGGER fail_games BEFORE INSERT ON main.cb_records "
                        "WHEN NEW.handle = (SELECT handle FROM main.cb_databases "
                        "WHERE name = 'Caddiebrain Games V2') "
                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
  }
  static void allowGameInserts() {
    ASSERT_TRUE(execSql(storeConnection(), "DROP TRIGGER temp.fail_games"));
  }
  RoundRecord round{};
  GameSet set;
};

TEST_F(GameStore, FirstGameCreatesTheSetAndGrowthKeepsItsId) {
  EXPECT_EQ(set.id, 0u);
  GameEntry& first = addGame(3, {0, 1});
  EXPECT_EQ(first.firstHole, 0);
  EXPECT_EQ(first.lastHole, 17);
  const uint32_t id = set.id;
  EXPECT_NE(id, 0u);
  EXPECT_EQ(round.gameSetId, id);
  addGame(0, {0, 1});
  EXPECT_EQ(set.id, id);
  EXPECT_EQ(set.entries.size(), 2u);
  auto stored = CbReadRecordCopy(kGameDb, id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 6u + 2 * 64);

  // A round started on hole 10 gives its games holes 10 to 9.
  RoundRecord back = newRoundRecord(500, 9, 0, 0);
  GameSet backSet;
  GameEntry* e = addEntry(back, backSet);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->firstHole, 9);
  EXPECT_EQ(e->lastHole, 8);
}

TEST_F(GameStore, AGameIsNeverAddedToASetThatIsNotTheRounds) {
  addGame(3, {0, 1});
  addGame(0, {0, 1});
  const uint32_t games = round.gameSetId;
  // The round read without its games, or with another round's in memory.
  for (GameSet other : {GameSet{}, GameSet{games + 77, {GameEntry{}}, {}}}) {
    EXPECT_EQ(addEntry(round, other), nullptr);
    EXPECT_EQ(round.gameSetId, games);
    EXPECT_EQ(round.gameCount, 2);
  }
  EXPECT_EQ(CbRecordCount(kGameDb), 1u);
}

TEST_F(GameStore, CapacityThreeCountTwoReadsBackWithTheThirdIgnored) {
  addGame(3, {0, 1});
  addGame(11, {0, 1});
  addGame(14, {0, 1});
  ASSERT_EQ(deleteEntry(round, set, 2), WriteResult::saved);
  EXPECT_EQ(set.entries.size(), 3u);  // deleting never shrinks

  RoundRecord opened = reloadedRound();
  EXPECT_EQ(opened.gameCount, 2);
  GameSet loaded;
  ASSERT_EQ(loadGameSet(opened, loaded), 1);
  EXPECT_EQ(loaded.entries.size(), 3u);
  EXPECT_EQ(gamesInUse(opened, loaded), 2);
  EXPECT_EQ(loaded.entries[1].type, 11);
  EXPECT_FALSE(isPlayerInAnyGame(opened, loaded, 2));
  EXPECT_TRUE(isPlayerInAnyGame(opened, loaded, 1));

  // The next game reuses the room: no growth, same record.
  GameEntry* e = addEntry(opened, loaded);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e, &loaded.entries[2]);
  EXPECT_EQ(e->type, 0);
  EXPECT_EQ(loaded.id, set.id);
}

TEST_F(GameStore, DeletingMovesLaterGamesDown) {
  addGame(3, {0});
  addGame(11, {1});
  addGame(14, {0, 1});
  ASSERT_EQ(deleteEntry(round, set, 0), WriteResult::saved);
  EXPECT_EQ(round.gameCount, 2);
  EXPECT_EQ(set.entries[0].type, 11);
  EXPECT_EQ(set.entries[1].type, 14);
  EXPECT_EQ(reloadedRound().gameCount, 2);
  EXPECT_EQ(deleteEntry(round, set, 2), WriteResult::refused);
  ASSERT_EQ(deleteEntry(round, set, 1), WriteResult::saved);
  ASSERT_EQ(deleteEntry(round, set, 0), WriteResult::saved);
  EXPECT_EQ(round.gameCount, 0);
  // The last game gone: the record stays with its capacity.
  auto stored = CbReadRecordCopy(kGameDb, set.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 6u + 3 * 64);
}

TEST_F(GameStore, AtMost255Games) {
  ASSERT_EQ(ensureCapacity(round, set, kMaxGames), WriteResult::saved);
  round.gameCount = kMaxGames;
  EXPECT_EQ(addEntry(round, set), nullptr);
  EXPECT_EQ(ensureCapacity(round, set, kMaxGames + 1), WriteResult::refused);
  EXPECT_EQ(insertPressEntry(round, set, 0, 4, 1, 0), -1);
  EXPECT_EQ(round.gameCount, kMaxGames);
}

TEST_F(GameStore, PressesGoAfterTheirGameOrBeforeThePressTheyCameFrom) {
  GameEntry& nassau = addGame(kFirstNassauType, {0, 1});
  nassau.options = kPresses | kAutoPress;
  nassau.wager = 5;
  setSeparateStakes(nassau, true, {2, 50}, {2, 50});
  addGame(0, {0, 1});
  ASSERT_EQ(saveGameSet(set), WriteResult::saved);

  ASSERT_EQ(insertPressEntry(round, set, 0, 4, 2, 50), 1);
  ASSERT_EQ(round.gameCount, 3);
  const GameEntry& press = set.entries[1];
  EXPECT_TRUE(set.entries[0].options & kPressed);
  EXPECT_FALSE(press.options & kPressed);
  EXPECT_EQ(press.firstHole, 4);
  EXPECT_EQ(press.lastHole, 8);  // ends with its nine
  EXPECT_EQ(press.wager, 2);
  EXPECT_EQ(press.wagerCents, 50);
  EXPECT_FALSE(hasSeparateStakes(press));
  EXPECT_EQ(frontStake(press).cents, 50);  // the Nassau's stakes travel along
  EXPECT_EQ(set.entries[2].type, 0);

  // A press of the press goes before it; in the back nine it ends with the round.
  ASSERT_EQ(insertPressEntry(round, set, 1, 12, 1, 0), 1);
  EXPECT_EQ(set.entries[1].firstHole, 12);
  EXPECT_EQ(set.entries[1].lastHole, 17);
  EXPECT_EQ(set.entries[2].firstHole, 4);
  EXPECT_TRUE(set.entries[2].options & kPressed);
  EXPECT_EQ(set.entries[3].type, 0);

  RoundRecord opened = reloadedRound();
  GameSet loaded;
  ASSERT_EQ(loadGameSet(opened, loaded), 1);
  ASSERT_EQ(gamesInUse(opened, loaded), 4);
  EXPECT_EQ(0, std::memcmp(loaded.entries.data(), set.entries.data(), 4 * sizeof(GameEntry)));
}

TEST_F(GameStore, GrowingIsOneTransaction) {
  addGame(3, {0, 1});
  const uint32_t id = set.id;
  failGameInserts();
  // The old record would be deleted before the new one is added: both or neither.
  EXPECT_EQ(addEntry(round, set), nullptr);
  EXPECT_EQ(set.id, id);
  EXPECT_EQ(set.entries.size(), 1u);
  EXPECT_EQ(round.gameSetId, id);
  auto stored = CbReadRecordCopy(kGameDb, id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 6u + 64);

  // A press that cannot get its room changes nothing either.
  EXPECT_EQ(insertPressEntry(round, set, 0, 4, 1, 0), -1);
  EXPECT_EQ(round.gameCount, 1);
  EXPECT_FALSE(set.entries[0].options & kPressed);

  // The first set of another round: no id handed to the round.
  RoundRecord other = newRoundRecord(500, 0, 0, 0);
  ASSERT_EQ(addRound(other, 0), WriteResult::saved);
  GameSet otherSet;
  EXPECT_EQ(addEntry(other, otherSet), nullptr);
  EXPECT_EQ(other.gameSetId, 0u);
  allowGameInserts();
  EXPECT_NE(addEntry(round, set), nullptr);
}

TEST_F(GameStore, UnreadableSetOpensWithoutGamesButKeepsThem) {
  addGame(3, {0, 1});
  addGame(0, {0, 1});
  const uint32_t id = set.id;
  auto good = CbReadRecordCopy(kGameDb, id);
  ASSERT_TRUE(good);
  // The set is gone (removed from the desktop, or not yet restored).
  ASSERT_EQ(CbDeleteRecord(kGameDb, id), 1);

  RoundRecord opened = reloadedRound();
  GameSet loaded;
  EXPECT_EQ(loadGameSet(opened, loaded), 0);
  EXPECT_EQ(opened.gameCount, 0);  // the round opens without games
  EXPECT_EQ(gamesInUse(opened, loaded), 0);
  EXPECT_FALSE(isPlayerInAnyGame(opened, loaded, 0));
  // Playing on saves the round: its stored count and game-set id stay.
  opened.slots[0].gross[0] = 4;
  ASSERT_EQ(saveRound(opened, loaded.held), WriteResult::saved);
  RoundRecord stored{};
  ASSERT_EQ(CbReadRecord(kRoundDb, &stored, sizeof stored, round.id), 1);
  EXPECT_EQ(stored.gameCount, 2);
  EXPECT_EQ(stored.gameSetId, id);
  EXPECT_EQ(stored.slots[0].gross[0], 4);

  // Read again (a screen's Cancel reloads the round): still without games in memory.
  opened = reloadedRound(&loaded);
  EXPECT_EQ(opened.gameCount, 0);

  // The set comes back (restored from the desktop) before a game is added: its games are
  // taken up again and the new game goes after them.
  uint32_t sameId = id;
  ASSERT_EQ(CbNewRecord(kGameDb, good->data(), static_cast<uint32_t>(good->size()), &sameId, 0), 1);
  GameEntry* e = addEntry(opened, loaded);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(opened.gameCount, 2);
  EXPECT_EQ(e, &loaded.entries[2]);
  EXPECT_EQ(loaded.id, id);
  EXPECT_EQ(loaded.entries[0].type, 3);
}

TEST_F(GameStore, ReopeningRetriesTheHeldSet) {
  addGame(3, {0, 1});
  const uint32_t id = set.id;
  auto good = CbReadRecordCopy(kGameDb, id);
  ASSERT_TRUE(good);
  ASSERT_EQ(CbDeleteRecord(kGameDb, id), 1);
  RoundRecord opened = reloadedRound();
  GameSet loaded;
  EXPECT_EQ(loadGameSet(opened, loaded), 0);
  uint32_t sameId = id;
  ASSERT_EQ(CbNewRecord(kGameDb, good->data(), static_cast<uint32_t>(good->size()), &sameId, 0), 1);
  opened = reloadedRound(&loaded);
  ASSERT_EQ(loadGameSet(opened, loaded), 1);
  EXPECT_EQ(opened.gameCount, 1);
  EXPECT_EQ(loaded.held.of(opened.id), 0);
}

TEST_F(GameStore, NothingToKeepLetsANewSetStart) {
  addGame(3, {0, 1});
  ASSERT_EQ(CbDeleteRecord(kGameDb, set.id), 1);
  RoundRecord opened = reloadedRound();
  GameSet loaded;
  EXPECT_EQ(loadGameSet(opened, loaded), 0);
  // Still missing when a game is added: a new set begins, and saving stores its count.
  GameEntry* e = addEntry(opened, loaded);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e, &loaded.entries[0]);
  ++opened.gameCount;
  ASSERT_EQ(saveRound(opened, loaded.held), WriteResult::saved);
  EXPECT_EQ(reloadedRound().gameCount, 1);
  EXPECT_EQ(reloadedRound().gameSetId, loaded.id);
}

TEST_F(GameStore, MalformedSetCountsAreCut) {
  addGame(3, {0, 1});
  addGame(0, {0, 1});
  // A set whose head claims five entries but holds two, under a round that claims seven games.
  auto bytes = *CbReadRecordCopy(kGameDb, set.id);
  bytes[4] = 5;
  ASSERT_EQ(CbUpdateRecord(kGameDb, bytes.data(), static_cast<uint32_t>(bytes.size()), set.id), 1);
  RoundRecord opened = reloadedRound();
  opened.gameCount = 7;
  GameSet loaded;
  ASSERT_EQ(loadGameSet(opened, loaded), 1);
  EXPECT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(opened.gameCount, 2);

  // A head alone: nothing usable, so the round opens without games.
  uint8_t head[6] = {};
  ASSERT_EQ(CbUpdateRecord(kGameDb, head, sizeof head, set.id), 1);
  opened = reloadedRound();
  EXPECT_EQ(loadGameSet(opened, loaded), 0);
  EXPECT_EQ(opened.gameCount, 0);
}

struct AdjustCase {
  const char* mode;
  uint16_t options;
  int8_t before0, before1;
  int oldHcp, newHcp;
  int8_t after0, after1;
};

TEST_F(GameStore, AdjustGameHandicapsByMode) {
  const AdjustCase cases[] = {
      {"difference up", kUseHandicaps | kHandicapDifference, 0, 4, 10, 12, 2, 4},
      {"difference below zero", kUseHandicaps | kHandicapDifference, 0, 4, 10, 6, 0, 8},
      {"values", kUseHandicaps | kHandicapValues, 3, 4, 10, 6, -1, 4},
      {"full", kUseHandicaps, 9, 4, 10, 6, 6, 4},
      {"no handicaps", 0, 0, 0, 10, 6, 0, 0},
  };
  for (const AdjustCase& c : cases) addGame(3, {0, 1}).options = c.options;
  addGame(3, {1}).options = kUseHandicaps;  // slot 0 does not play this one
  for (size_t i = 0; i < std::size(cases); ++i) {
    set.entries[i].handicaps[0] = cases[i].before0;
    set.entries[i].handicaps[1] = cases[i].before1;
  }
  set.entries[5].handicaps[0] = 33;
  // One slot at a time: each case is its own old -> new change.
  for (size_t i = 0; i < std::size(cases); ++i) {
    GameSet one = set;
    ASSERT_EQ(adjustGameHandicaps(round, one, 0, cases[i].oldHcp, cases[i].newHcp),
              WriteResult::saved);
    EXPECT_EQ(one.entries[i].handicaps[0], cases[i].after0) << cases[i].mode;
    EXPECT_EQ(one.entries[i].handicaps[1], cases[i].after1) << cases[i].mode;
    EXPECT_EQ(one.entries[5].handicaps[0], 33);
  }
  // And it is stored.
  ASSERT_EQ(adjustGameHandicaps(round, set, 0, 10, 12), WriteResult::saved);
  GameSet loaded;
  RoundRecord opened = reloadedRound();
  ASSERT_EQ(loadGameSet(opened, loaded), 1);
  EXPECT_EQ(loaded.entries[0].handicaps[0], 2);
  EXPECT_EQ(loaded.entries[3].handicaps[0], 12);
}

}  // namespace
}  // namespace cb
