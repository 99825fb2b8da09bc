/*
 * Converts note text between the screens' UTF-16 and the stored Windows-1252, and keeps the id in
 * a course, round or player in step with the note record. Text going in passes through toNarrow,
 * withCrLf and noteBytes before the store gets it; coming out, noteReference finds the id,
 * readNote and parseNote give the bytes' text and toWide widens it. saveNote wraps replaceNote's
 * batch in one of its own, so that the holder's record is part of the same change. Courses and
 * rounds are changed in the caller's memory, while a player is loaded from the store for the
 * purpose.
 */
#include "records/note_record.h"

#include <cstring>

#include "platform/locale.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/store.h"

namespace cb {
namespace {

// Notes keep the line breaks of the handheld's edit field: CR LF.
std::string withCrLf(std::string_view text) {
  // A line feed that already follows a carriage return is left alone, so text saved before does
  // not grow when saved again: "a\nb" becomes 4 characters, and those 4 stay 4.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// The reference a course or round holds for a kind; copied in and out, never pointed at (the
// records are packed).
std::optional<uint32_t> heldReference(NoteKind kind, int hole, const NoteHolders& holders) {
  // Nothing means there is no holder or no such hole, while 0 means the holder is there without a
  // note; saveNote refuses the first and writes a fresh note for the second.
  switch (kind) {
    case NoteKind::hole:
      if (holders.course == nullptr || hole < 0 || hole >= kCourseHoleCount) return std::nullopt;
      return holders.course->holeNoteId[hole];
    case NoteKind::course:
      if (holders.course == nullptr) return std::nullopt;
      return holders.course->courseNoteId;
    case NoteKind::round:
      if (holders.round == nullptr) return std::nullopt;
      return holders.round->noteId;
    case NoteKind::player:
      return std::nullopt;  // lives in the stored player record
  }
  return std::nullopt;
}

// Checks neither pointers nor hole: call it only after heldReference gave a value for the same
// kind, hole and holders.
void setHeldReference(NoteKind kind, int hole, const NoteHolders& holders, uint32_t value) {
  if (kind == NoteKind::hole) holders.course->holeNoteId[hole] = value;
  if (kind == NoteKind::course) holders.course->courseNoteId = value;
  if (kind == NoteKind::round) holders.round->noteId = value;
}

}  // namespace

std::string noteBytes(uint32_t id, std::string_view narrowText) {
  // The zeros are only room for the id. The text "abc" gives 4 + 3 + 1 = 8 bytes.
  std::string bytes(kNoteHeadSize, '\0');
  std::memcpy(bytes.data(), &id, sizeof id);
  bytes.append(narrowText);
  bytes += '\0';
  return bytes;
}

std::optional<std::string> parseNote(const uint8_t* data, size_t size) {
  // The id in the head is skipped, not compared with the one asked for. A record of exactly 4
  // bytes passes, with a length of 0 left for its text.
  if (data == nullptr || size < kNoteHeadSize) return std::nullopt;
  return std::string(
      fieldText(reinterpret_cast<const char*>(data) + kNoteHeadSize, size - kNoteHeadSize));
}

std::optional<std::string> readNote(uint32_t noteId) {
  if (noteId == 0) return std::nullopt;
  auto bytes = CbReadRecordCopy(kNoteDb, noteId);
  if (!bytes) return std::nullopt;
  return parseNote(bytes->data(), bytes->size());
}

std::optional<uint32_t> noteReference(NoteKind kind, int hole, const NoteHolders& holders) {
  if (kind == NoteKind::player) {
    PlayerRecord player{};
    // loadPlayer answers 1 for a whole record, so a damaged player counts as having no reference
    // at all.
    if (holders.playerId == 0 || loadPlayer(holders.playerId, player) != 1) return std::nullopt;
    return uint32_t{player.noteId};  // copied out: the field is packed
  }
  return heldReference(kind, hole, holders);
}

std::u16string noteText(NoteKind kind, int hole, const NoteHolders& holders) {
  auto reference = noteReference(kind, hole, holders);
  if (!reference) return {};
  auto text = readNote(*reference);
  return text ? toWide(*text) : std::u16string{};
}

// Takes the same two conversions as replaceNote, so the result can be held against kMaxNoteLength
// before saving.
size_t storedNoteLength(std::u16string_view text) { return withCrLf(toNarrow(text)).size(); }

WriteResult replaceNote(uint32_t* reference, std::u16string_view text) {
  if (reference == nullptr) return WriteResult::refused;
  const uint32_t old = *reference;
  const std::string narrow = withCrLf(toNarrow(text));
  if (narrow.size() > kMaxNoteLength) return WriteResult::refused;  // the sync could never carry it
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return result;
  // The old record may be missing (an unreadable reference): the new one takes its id all the same.
  if (old != 0 && cbWrite(CbDeleteRecord(kNoteDb, old)) == WriteResult::failed) {
    CbAbortBatch();
    return WriteResult::failed;
  }
  // With an old id the last argument below is 0 and the record is made under that id; without one
  // it is 1 and the store puts a fresh id here.
  uint32_t id = old;
  if (!narrow.empty()) {
    std::string bytes = noteBytes(old, narrow);
    result = cbWrite(CbNewRecord(kNoteDb, bytes.data(), static_cast<uint32_t>(bytes.size()), &id,
                                 old != 0 ? 0 : 1));
    if (!isSaved(result)) {
      CbAbortBatch();
      return result;
    }
  } else {
    id = 0;
  }
  result = cbWrite(CbCommitBatch());
  // The caller's reference moves only after the commit, so a failure leaves it naming the old
  // record.
  if (!isSaved(result)) return result;
  *reference = id;
  return result;
}

WriteResult saveNote(NoteKind kind, int hole, const NoteHolders& holders,
                     std::u16string_view text) {
  // The note and its holder's new reference land together or not at all.
  if (kind == NoteKind::player) {
    PlayerRecord player{};
    if (holders.playerId == 0 || loadPlayer(holders.playerId, player) != 1) {
      return WriteResult::refused;
    }
    WriteResult result = cbWrite(CbBeginBatch());
    if (!isSaved(result)) return result;
    // A local copy, because replaceNote needs a plain uint32_t pointer and the field is packed.
    uint32_t reference = player.noteId;
    result = replaceNote(&reference, text);
    if (isSaved(result)) {
      player.noteId = reference;
      result = updatePlayer(player);
    }
    // Covers both failures: replaceNote has ended its own batch by now, and this ends the outer
    // one, taking back the note if it was the player that could not be written.
    if (!isSaved(result)) {
      CbAbortBatch();
      return result;
    }
    return cbWrite(CbCommitBatch());
  }
  // Kept until the end: aborting a batch restores the store but not the caller's record in memory,
  // so the old reference has to be put back by hand.
  const std::optional<uint32_t> previous = heldReference(kind, hole, holders);
  if (!previous) return WriteResult::refused;
  // A course the editor has not stored yet cannot be saved; it takes its note references along
  // when the editor stores it.
  const bool holderStored = kind == NoteKind::round ||
                            (holders.course->id != 0 && holders.course->id != kUnsavedCourseId);
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return result;
  uint32_t updated = *previous;
  result = replaceNote(&updated, text);
  if (!isSaved(result)) {
    CbAbortBatch();
    return result;
  }
  // Must come before the holder is saved, since its record is written from memory and would
  // otherwise carry the old id.
  setHeldReference(kind, hole, holders, updated);
  if (holderStored) {
    result =
        kind == NoteKind::round
            ? saveRound(*holders.round, holders.heldGames ? *holders.heldGames : HeldGameCount{})
            : saveCourse(*holders.course);
  }
  if (!isSaved(result)) {
    setHeldReference(kind, hole, holders, *previous);
    CbAbortBatch();
    return result;
  }
  result = cbWrite(CbCommitBatch());
  if (!isSaved(result)) setHeldReference(kind, hole, holders, *previous);
  return result;
}

// Removes the record alone; a reference to it in a course, round or player is left as it is.
WriteResult deleteNote(uint32_t noteId) {
  return noteId != 0 ? cbWrite(CbDeleteRecord(kNoteDb, noteId)) : WriteResult::refused;
}

}  // namespace cb
