/*
 * Checks the player record from its bytes up to the rules for saving and deleting. The first tests
 * need no store: they cover field offsets, the way from typed text to a stored handicap and back,
 * the limits of what is plausible and what can be kept, and the names derived from a record. The
 * PlayerStore tests run the same rules through savePlayer and deletePlayer on a temporary store.
 * There a ScriptedAsk plays the user, so each test can tell a plain message from a question and
 * check that a refused save adds no record.
 */
#include "records/player_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "records/note_record.h"
#include "store/owner.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// Stands in for the user. The callbacks made by ask() point back to this object, so it must
// outlive them, and they read answer at the moment of the question, so a test can change its mind
// between calls.
struct ScriptedAsk {
  std::vector<int> told;
  std::vector<std::pair<int, AskArgs>> asked;
  bool answer = true;
  Ask ask() {
    Ask a;
    a.tell = [this](int id, const AskArgs&, AskIcon) { told.push_back(id); };
    a.yesNo = [this](int id, const AskArgs& args, AskIcon) {
      asked.emplace_back(id, args);
      return answer;
    };
    return a;
  }
};

TEST(PlayerLayout, HalfAlignedFieldsAreLittleEndian) {
  PlayerRecord p{};
  // As 16 bits -15 is 0xFFF1, so the low byte F1 comes first. The two 32-bit fields start at 38
  // and 42, which are not multiples of four; padding put in to align them would shift these bytes
  // and make stored records unreadable.
  p.handicapValue = -15;
  p.noteId = 0x0A0B0C0D;
  p.clubsInBag = 1u << 21 | 1u << 3;
  const auto* b = reinterpret_cast<const uint8_t*>(&p);
  EXPECT_EQ(b[32], 0xF1);
  EXPECT_EQ(b[33], 0xFF);
  EXPECT_EQ(0, std::memcmp(b + 38, "\x0D\x0C\x0B\x0A", 4));
  EXPECT_EQ(0, std::memcmp(b + 42, "\x08\x00\x20\x00", 4));
}

TEST(PlayerHandicapText, ParseAndFormat) {
  struct Case {
    int type;
    const char16_t* integer;
    const char16_t* tenth;
    int stored;
    const char16_t* shown;
  };
  // A plus handicap is stored as a negative number, and a typed minus means the same, so "+2" and
  // "-2" both give -2 and are shown as "+2". An index is stored in tenths from both fields: "+1"
  // and "5" make -15. An average has no plus form when typed: "+95" is simply 95.
  const Case cases[] = {
      {fixedHandicap, u"+2", u"", -2, u"+2"},
      {fixedHandicap, u"-2", u"", -2, u"+2"},
      {fixedHandicap, u"18", u"", 18, u"18"},
      {fixedHandicap, u"300", u"", 300, u"300"},  // never cut: handicapInRange refuses it
      {usgaIndex, u"9", u"", 90, u"9.0"},
      {usgaIndex, u"12", u"3", 123, u"12.3"},
      {usgaIndex, u"12.3", u"", 123, u"12.3"},
      {usgaIndex, u"+1", u"5", -15, u"+1.5"},
      {egaIndex, u"40", u"4", 404, u"40.4"},
      {egaIndex, u"40", u"5", 405, u"40.5"},
      {egaIndex, u"", u"7", 7, u"0.7"},
      {averageScore, u"+95", u"", 95, u"95"},
      {averageScore, u"-5", u"", -5, u"+5"},
  };
  for (const Case& c : cases) {
    // The stored value goes straight back through formatHandicap, so the text shown can differ
    // from the text typed: "9" is stored as 90 and comes back as "9.0".
    int16_t value = parseHandicap(c.type, c.integer, c.tenth);
    EXPECT_EQ(value, c.stored) << wideToUtf8(c.integer) << "|" << wideToUtf8(c.tenth);
    EXPECT_EQ(formatHandicap(c.type, value), c.shown) << c.stored;
  }
  // The user's decimal separator reads and writes like the point.
  EXPECT_EQ(parseHandicap(usgaIndex, u"12,3", u"", u','), 123);
  EXPECT_EQ(formatHandicap(usgaIndex, 90, u','), u"9,0");
  // A type byte from outside with high bits set is shown by its low four bits.
  EXPECT_EQ(formatHandicap(0x10 | egaIndex, 124), u"12.4");
  EXPECT_EQ(formatHandicap(0x20 | fixedHandicap, -2), u"+2");
}

TEST(PlayerHandicapText, PlausibleRanges) {
  struct Case {
    int type, value;
    bool wrong;
  };
  // Each limit is tested on both sides and itself still counts as plausible: -3 and 41 strokes for
  // a fixed handicap, 40.4 at the top and +3.5 at the bottom for an index, 72 as the lowest
  // average. A value that looks wrong may still be kept if the user insists.
  const Case cases[] = {
      {fixedHandicap, -3, false}, {fixedHandicap, -4, true},  {fixedHandicap, 41, false},
      {fixedHandicap, 42, true},  {usgaIndex, 404, false},    {usgaIndex, 405, true},
      {egaIndex, -35, false},     {egaIndex, -36, true},      {averageScore, 71, true},
      {averageScore, 72, false},  {averageScore, 130, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handicapLooksWrong(c.type, c.value), c.wrong) << c.type << " " << c.value;
  }
}

TEST(PlayerHandicapText, RangeOfWhatCanBeKept) {
  // In strokes, every kind must fit the signed byte of a course handicap.
  struct Case {
    int type, value;
    bool kept;
  };
  // An average counts as strokes over 72, so 199 gives 127 and just fits while 200 gives 128 and
  // does not; at the other end -56 gives -128. An index is held to the limit in tenths: 127.1 is
  // refused although it would round to 127.
  const Case cases[] = {
      {fixedHandicap, 127, true},   {fixedHandicap, 128, false}, {fixedHandicap, -128, true},
      {fixedHandicap, -200, false}, {usgaIndex, 1270, true},     {usgaIndex, 1271, false},
      {egaIndex, -1280, true},      {egaIndex, 99990, false},    {averageScore, 199, true},
      {averageScore, 200, false},   {averageScore, 300, false},  {averageScore, -56, true},
      {averageScore, -57, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handicapInRange(c.type, c.value), c.kept) << c.type << " " << c.value;
  }
}

TEST(PlayerNames, ListNameFallsBackToTheCardName) {
  PlayerRecord p{};
  std::strcpy(p.cardName, "Bob");
  EXPECT_EQ(listName(p), u"Bob");
  // The m ends the hex escape, as it is no hex digit; a letter from a to f there would be read as
  // part of the number.
  std::strcpy(p.name, "Robert \xC9mile Smith");  // Windows-1252 É
  EXPECT_EQ(listName(p), u"Robert \u00C9mile Smith");
}

TEST(PlayerNames, OwnerNameRules) {
  struct Case {
    const char16_t* deviceOwner;
    const char* name;
    const char* card;
  };
  // The card name is the first word of the device owner's name if it fits in six letters, as
  // "Jeanne" just does, and "Me" if it is longer. With no device owner both names become "Owner".
  const Case cases[] = {
      {u"Al Smith", "Al Smith", "Al"},
      {u"Christoph Smith", "Christoph Smith", "Me"},  // first word of nine letters
      {u"Jeanne", "Jeanne", "Jeanne"},
      {u"", "Owner", "Owner"},
      {u"Bartholomew Fitzgerald-Jones", "Bartholomew Fitzgerald-Jones", "Me"},
  };
  for (const Case& c : cases) {
    PlayerRecord owner;
    // Filled with junk so that the checks below hold only if makeOwnerRecord writes these fields
    // itself, the zeros included.
    std::memset(&owner, 0xEE, sizeof owner);
    makeOwnerRecord(c.deviceOwner, reinterpret_cast<uint8_t*>(&owner));
    EXPECT_EQ(owner.id, kOwnerId);
    // The name field keeps 19 characters, so the longest case ends as "Bartholomew Fitzger";
    // shorter names pass through substr unchanged.
    EXPECT_EQ(fieldText(owner.name, sizeof owner.name), std::string_view(c.name).substr(0, 19))
        << c.name;
    EXPECT_EQ(fieldText(owner.cardName, sizeof owner.cardName), c.card) << c.name;
    EXPECT_EQ(owner.keepInList, 1);
    EXPECT_EQ(owner.handicapValue, 0);
    EXPECT_EQ(owner.handicapType, fixedHandicap);
    EXPECT_EQ(uint32_t{owner.noteId}, 0u);  // copied: packed fields
    EXPECT_EQ(uint32_t{owner.clubsInBag}, 0u);
  }
}

class PlayerStore : public test::TempStoreTest {};

TEST_F(PlayerStore, SavingANewAndAnExistingPlayer) {
  ScriptedAsk user;
  PlayerFields fields;
  fields.name = u"Ann Lee";
  fields.cardName = u"Annie";
  fields.sex = 1;
  fields.handicapType = usgaIndex;
  fields.handicapText = u"9";
  // Id 0 asks for a new record, and the result carries the id it was given. An id of 0 in the
  // result means that nothing was saved.
  uint32_t id = savePlayer(0, fields, user.ask()).id;
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(user.asked.empty());
  PlayerRecord p{};
  ASSERT_EQ(loadPlayer(id, p), 1);
  EXPECT_EQ(p.id, id);
  EXPECT_EQ(p.handicapValue, 90);
  EXPECT_EQ(p.handicapType, usgaIndex);
  EXPECT_EQ(p.sex, 1);
  EXPECT_EQ(p.keepInList, 1);
  // The slot number is only needed when the player cannot be found, so it has no effect on the
  // name here.
  EXPECT_EQ(scorecardName(id, 3), u"Annie");
  EXPECT_EQ(fullScorecardName(id, 3), u"Ann Lee");

  // An empty handicap keeps the type and stores 0; what the editor does not show is kept.
  p.clubsInBag = 0x00200010;
  ASSERT_EQ(updatePlayer(p), WriteResult::saved);
  // Must have no effect: with the handicap text empty, the type already stored stays, which is why
  // usgaIndex is expected below. The leftover tenth is ignored too and does not become 0.5.
  fields.handicapType = averageScore;
  fields.handicapText.clear();
  fields.tenthText = u"5";        // left in the hidden tenth field
  fields.cardName = u"AnnieLee";  // cut to 6
  ASSERT_EQ(savePlayer(id, fields, user.ask()).id, id);
  ASSERT_EQ(loadPlayer(id, p), 1);
  EXPECT_EQ(p.handicapValue, 0);
  EXPECT_EQ(p.handicapType, usgaIndex);
  EXPECT_EQ(uint32_t{p.clubsInBag}, 0x00200010u);  // copied: the field is packed
  EXPECT_EQ(fieldText(p.cardName, sizeof p.cardName), "AnnieL");
}

TEST_F(PlayerStore, ACardNameIsRequired) {
  ScriptedAsk user;
  PlayerFields fields;
  fields.name = u"Nobody";
  const uint32_t before = CbRecordCount(kPlayerDb);
  EXPECT_EQ(savePlayer(0, fields, user.ask()).id, 0u);
  EXPECT_EQ(user.told, std::vector<int>{kMsgCardNameRequired});
  EXPECT_EQ(CbRecordCount(kPlayerDb), before);
}

// 40.4 is the highest index that passes without a question. One tenth more is asked about, and the
// answer decides: No saves nothing, Yes saves the value as typed.
TEST_F(PlayerStore, AWrongLookingHandicapIsAskedAbout) {
  ScriptedAsk user;
  PlayerFields fields;
  fields.cardName = u"Sam";
  fields.handicapType = egaIndex;
  fields.handicapText = u"40";
  fields.tenthText = u"4";
  ASSERT_NE(savePlayer(0, fields, user.ask()).id, 0u);
  EXPECT_TRUE(user.asked.empty());

  fields.tenthText = u"5";
  user.answer = false;
  const uint32_t before = CbRecordCount(kPlayerDb);
  EXPECT_EQ(savePlayer(0, fields, user.ask()).id, 0u);
  ASSERT_EQ(user.asked.size(), 1u);
  EXPECT_EQ(user.asked[0].first, kMsgHandicapLooksWrong);
  // The question carries the handicap as it would be stored, in tenths, not the text of the two
  // fields.
  EXPECT_EQ(user.asked[0].second, AskArgs{AskArg{int64_t{405}}});
  EXPECT_EQ(CbRecordCount(kPlayerDb), before);
  user.answer = true;
  EXPECT_NE(savePlayer(0, fields, user.ask()).id, 0u);
}

TEST_F(PlayerStore, AHandicapOutOfRangeIsRefusedNotWrapped) {
  struct Case {
    int type;
    const char16_t* text;
    const char16_t* tenth;
    int64_t shown;
  };
  // Cut to a signed byte these would look harmless: -200 would become 56 and 300 would become 44.
  // The last one, 99999 tenths, does not even fit in 16 bits.
  const Case cases[] = {
      {fixedHandicap, u"+200", u"", -200},
      {fixedHandicap, u"300", u"", 300},
      {averageScore, u"300", u"", 300},
      {usgaIndex, u"9999", u"9", 99999},
  };
  for (const Case& c : cases) {
    // A new one for each row, so that told holds the messages of a single save.
    ScriptedAsk user;
    PlayerFields fields;
    fields.cardName = u"Wrap";
    fields.handicapType = c.type;
    fields.handicapText = c.text;
    fields.tenthText = c.tenth;
    const uint32_t before = CbRecordCount(kPlayerDb);
    EXPECT_EQ(savePlayer(0, fields, user.ask()).id, 0u) << wideToUtf8(c.text);
    // Told, not asked: no answer could make the value right.
    EXPECT_EQ(user.told, std::vector<int>{kMsgHandicapLooksWrong}) << wideToUtf8(c.text);
    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(CbRecordCount(kPlayerDb), before);
  }
}

TEST_F(PlayerStore, AnEmptyHandicapIsNoneAndNotQuestioned) {
  ScriptedAsk user;
  PlayerFields fields;
  fields.cardName = u"Eve";
  fields.handicapType = averageScore;
  fields.handicapText = u"95";
  uint32_t id = savePlayer(0, fields, user.ask()).id;
  ASSERT_NE(id, 0u);
  fields.handicapText.clear();  // 0 is below every plausible average, but nothing was typed
  // If the empty field did raise a question, this No would stop the save and the id below would
  // not match.
  user.answer = false;
  EXPECT_EQ(savePlayer(id, fields, user.ask()).id, id);
  EXPECT_TRUE(user.asked.empty());
  PlayerRecord p{};
  ASSERT_EQ(loadPlayer(id, p), 1);
  EXPECT_EQ(p.handicapValue, 0);
  EXPECT_EQ(p.handicapType, averageScore);
}

// The order matters: the owner is refused before any question is asked, then No leaves the player
// in place, and only Yes removes the record together with its note.
TEST_F(PlayerStore, DeletingAPlayerTakesTheNote) {
  ScriptedAsk user;
  PlayerFields fields;
  fields.cardName = u"Gone";
  uint32_t id = savePlayer(0, fields, user.ask()).id;
  ASSERT_NE(id, 0u);
  ASSERT_EQ(saveNote(NoteKind::player, 0, NoteHolders{nullptr, nullptr, id}, u"slices"),
            WriteResult::saved);
  PlayerRecord p{};
  // Read while the record still exists, since its noteId is needed after the deletion to look for
  // the note.
  ASSERT_EQ(loadPlayer(id, p), 1);
  ASSERT_NE(uint32_t{p.noteId}, 0u);  // copied: the field is packed

  EXPECT_EQ(deletePlayer(kOwnerId, user.ask()), WriteResult::refused);
  EXPECT_TRUE(user.asked.empty());
  user.answer = false;
  EXPECT_EQ(deletePlayer(id, user.ask()), WriteResult::refused);
  EXPECT_TRUE(CbFindRecord(kPlayerDb, id));
  user.answer = true;
  EXPECT_EQ(deletePlayer(id, user.ask()), WriteResult::saved);
  EXPECT_FALSE(CbFindRecord(kPlayerDb, id));
  EXPECT_FALSE(CbFindRecord(kNoteDb, p.noteId));
  // A round that still names the player shows its slot.
  EXPECT_EQ(scorecardName(id, 2), u"Player 3");
  // Slots count from 0 and the names shown from 1, so slot 2 is "Player 3". With the record gone,
  // the full name falls back to the same text as the short one.
  EXPECT_EQ(fullScorecardName(id, 2), u"Player 3");
}

}  // namespace
}  // namespace cb
