/*
 * Notes live as records of their own in the note database, and the course, round or player they
 * belong to keeps only the note's id, with 0 for no note. These tests save notes through a set of
 * holders, then check both sides: the record in the store, and the id in the holder's stored copy
 * or in memory. They cover a note's life from first save to emptying, the refusals for bad holders
 * and over-long text, and a save that fails halfway. The last test needs no store and checks only
 * how a record's bytes are read.
 */
#include "records/note_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/database.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

class NoteStore : public test::TempStoreTest {
 protected:
  // The order matters: the base opens the way to the store, the round is made from the course's
  // id, and the holders point at this fixture's own course and round. A save therefore changes
  // those members directly, and the tests read new ids from them.
  void SetUp() override {
    test::TempStoreTest::SetUp();
    course = blankCourse();
    std::strcpy(course.name, "Noted");
    ASSERT_EQ(addCourse(course), WriteResult::saved);
    round = newRoundRecord(course.id, 0, 0, 0);
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    holders = NoteHolders{&course, &round, kOwnerId};
  }
  // Loads a fresh copy by id, so a test can tell a reference written to the store from one changed
  // only in memory.
  CourseRecord storedCourse() {
    CourseRecord c{};
    EXPECT_EQ(loadCourse(course.id, c), 1);
    return c;
  }
  // Makes inserts fail for the notes database alone; deletes and writes to other databases still
  // work. In SQLite, ABORT undoes only the failing statement, so an old note already deleted comes
  // back only if the save rolls back its whole transaction. A TEMP trigger belongs to the
  // connection and goes away with it.
  static void failNoteInserts() {
    ASSERT_TRUE(execSql(storeConnection(),
                        "CREATE TEMP TRIGGER fail_notes BEFORE INSERT ON main.cb_records "
                        "WHEN NEW.handle = (SELECT handle FROM main.cb_databases "
                        "WHERE name = 'Caddiebrain Notes V2') "
                        "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
  }
  CourseRecord course{};
  RoundRecord round{};
  NoteHolders holders;
};

TEST_F(NoteStore, ANoteIsItsTextAfterTheId) {
  ASSERT_EQ(saveNote(NoteKind::course, 0, holders, u"Greens run fast\nafter noon"),
            WriteResult::saved);
  const uint32_t id = course.courseNoteId;
  ASSERT_NE(id, 0u);
  EXPECT_EQ(storedCourse().courseNoteId, id);
  auto bytes = CbReadRecordCopy(kNoteDb, id);
  ASSERT_TRUE(bytes);
  const std::string text = "Greens run fast\r\nafter noon";
  // Four bytes of id, the text, then a closing zero: here 4 + 27 + 1 = 32, the line break counting
  // as two.
  ASSERT_EQ(bytes->size(), 4 + text.size() + 1);
  uint32_t storedId;
  std::memcpy(&storedId, bytes->data(), 4);
  EXPECT_EQ(storedId, id);
  EXPECT_EQ(0, std::memcmp(bytes->data() + 4, text.c_str(), text.size() + 1));
  EXPECT_EQ(noteText(NoteKind::course, 0, holders), u"Greens run fast\r\nafter noon");

  // Rewritten under the same id; emptied, it is gone and the reference is 0.
  ASSERT_EQ(saveNote(NoteKind::course, 0, holders, u"Greens slow"), WriteResult::saved);
  EXPECT_EQ(course.courseNoteId, id);
  EXPECT_EQ(*readNote(id), "Greens slow");
  ASSERT_EQ(saveNote(NoteKind::course, 0, holders, u""), WriteResult::saved);
  EXPECT_EQ(course.courseNoteId, 0u);
  EXPECT_EQ(storedCourse().courseNoteId, 0u);
  EXPECT_FALSE(CbFindRecord(kNoteDb, id));
  EXPECT_EQ(noteText(NoteKind::course, 0, holders), u"");
}

// Hole notes are indexed from 0, so 2 is hole 3 and 18 is one past the last hole.
TEST_F(NoteStore, EachKindWritesItsHolder) {
  ASSERT_EQ(saveNote(NoteKind::hole, 2, holders, u"Hole 3: lay up"), WriteResult::saved);
  ASSERT_EQ(saveNote(NoteKind::hole, 3, holders, u"Hole 4: driver"), WriteResult::saved);
  ASSERT_EQ(saveNote(NoteKind::round, 0, holders, u"Windy"), WriteResult::saved);
  ASSERT_EQ(saveNote(NoteKind::player, 0, holders, u"Owner slices"), WriteResult::saved);
  EXPECT_EQ(saveNote(NoteKind::hole, 18, holders, u"no such hole"), WriteResult::refused);

  CourseRecord c = storedCourse();
  EXPECT_EQ(*readNote(c.holeNoteId[2]), "Hole 3: lay up");
  EXPECT_EQ(*readNote(c.holeNoteId[3]), "Hole 4: driver");
  RoundRecord r{};
  ASSERT_EQ(loadRound(round.id, r), 1);
  EXPECT_EQ(*readNote(r.noteId), "Windy");
  // The holders carry just an id for the player, so the new reference can be seen only by loading
  // the player.
  PlayerRecord owner{};
  ASSERT_EQ(loadPlayer(kOwnerId, owner), 1);
  EXPECT_EQ(*readNote(owner.noteId), "Owner slices");
  EXPECT_EQ(noteText(NoteKind::player, 0, holders), u"Owner slices");

  // A player note of a player that cannot be read: nothing happens.
  NoteHolders nobody{&course, &round, 40000};
  EXPECT_EQ(saveNote(NoteKind::player, 0, nobody, u"x"), WriteResult::refused);
  EXPECT_FALSE(noteReference(NoteKind::player, 0, nobody));
}

TEST_F(NoteStore, AReferenceToAMissingNoteIsWrittenAgainUnderItsId) {
  ASSERT_EQ(saveNote(NoteKind::round, 0, holders, u"first"), WriteResult::saved);
  const uint32_t id = round.noteId;
  // Removes the record behind the round's back, leaving its reference pointing at nothing.
  ASSERT_EQ(CbDeleteRecord(kNoteDb, id), 1);
  EXPECT_EQ(noteText(NoteKind::round, 0, holders), u"");
  ASSERT_EQ(saveNote(NoteKind::round, 0, holders, u"second"), WriteResult::saved);
  EXPECT_EQ(round.noteId, id);
  EXPECT_EQ(*readNote(id), "second");
}

TEST_F(NoteStore, AFailedSaveKeepsTheOldNoteAndReference) {
  ASSERT_EQ(saveNote(NoteKind::hole, 0, holders, u"old"), WriteResult::saved);
  const uint32_t id = course.holeNoteId[0];
  failNoteInserts();
  // Deleting the old record and adding the new one are one step: neither happens.
  EXPECT_EQ(saveNote(NoteKind::hole, 0, holders, u"new"), WriteResult::failed);
  EXPECT_EQ(course.holeNoteId[0], id);
  EXPECT_EQ(storedCourse().holeNoteId[0], id);
  EXPECT_EQ(*readNote(id), "old");
  // A local copy shows that replaceNote itself leaves the caller's reference alone on failure,
  // with no holder involved.
  uint32_t reference = id;
  EXPECT_EQ(replaceNote(&reference, u"newer"), WriteResult::failed);
  EXPECT_EQ(reference, id);
  EXPECT_EQ(*readNote(id), "old");
}

// The store keeps no note the desktop sync could not carry: one character under the limit is
// kept, the limit itself (the closing zero makes one more) is refused and the old note stays.
TEST_F(NoteStore, ANoteLongerThanTheSyncCarriesIsRefused) {
  ASSERT_EQ(saveNote(NoteKind::round, 0, holders, u"old"), WriteResult::saved);
  const uint32_t id = round.noteId;
  EXPECT_EQ(saveNote(NoteKind::round, 0, holders, std::u16string(kMaxNoteLength + 1, u'x')),
            WriteResult::refused);
  EXPECT_EQ(round.noteId, id);
  EXPECT_EQ(*readNote(id), "old");
  // Line breaks count as the two characters they are stored as.
  std::u16string lines(kMaxNoteLength / 2, u'\n');
  EXPECT_EQ(storedNoteLength(lines), kMaxNoteLength / 2 * 2);
  // Halving drops the remainder, so two more letters pass the limit whether it is odd or even:
  // with a limit of 9, four breaks take 8 and the letters make 10.
  EXPECT_EQ(saveNote(NoteKind::round, 0, holders, lines + u"xy"),
            WriteResult::refused);  // one over
  EXPECT_EQ(saveNote(NoteKind::round, 0, holders, std::u16string(kMaxNoteLength, u'x')),
            WriteResult::saved);
  EXPECT_EQ(readNote(round.noteId)->size(), kMaxNoteLength);
}

TEST_F(NoteStore, ACourseNotStoredYetKeepsItsReferenceInMemory) {
  CourseRecord editing = blankCourse();
  // A course note needs neither a round nor a player, so those stay empty.
  NoteHolders editor{&editing, nullptr, 0};
  ASSERT_EQ(saveNote(NoteKind::course, 0, editor, u"new course"), WriteResult::saved);
  EXPECT_NE(editing.courseNoteId, 0u);
  EXPECT_EQ(*readNote(editing.courseNoteId), "new course");
  // The editor stores the course with it.
  ASSERT_EQ(addCourse(editing), WriteResult::saved);
  CourseRecord stored{};
  ASSERT_EQ(loadCourse(editing.id, stored), 1);
  EXPECT_EQ(noteText(NoteKind::course, 0, NoteHolders{&stored, nullptr, 0}), u"new course");
}

TEST(NoteBytes, ParsingStaysInsideTheRecord) {
  std::string bytes = noteBytes(77, "abc");
  ASSERT_EQ(bytes.size(), 8u);
  // Leaves off the last of the 8 bytes, the closing zero, so the given size has to end the text.
  auto text = parseNote(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 1);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "abc");  // no terminating zero: ends with the record
  // Three bytes cannot hold even the 4-byte id.
  EXPECT_FALSE(parseNote(reinterpret_cast<const uint8_t*>(bytes.data()), 3));
}

}  // namespace
}  // namespace cb
