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

void setHeldReference(NoteKind kind, int hole, const NoteHolders& holders, uint32_t value) {
  if (kind == NoteKind::hole) holders.course->holeNoteId[hole] = value;
  if (kind == NoteKind::course) holders.course->courseNoteId = value;
  if (kind == NoteKind::round) holders.round->noteId = value;
}

}  // namespace

std::string noteBytes(uint32_t id, std::string_view narrowText) {
  std::string bytes(kNoteHeadSize, '\0');
  std::memcpy(bytes.data(), &id, sizeof id);
  bytes.append(narrowText);
  bytes += '\0';
  return bytes;
}

std::optional<std::string> parseNote(const uint8_t* data, size_t size) {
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

size_t storedNoteLength(std::u16string_view text) { return withCrLf(toNarrow(text)).size(); }

int replaceNote(uint32_t* reference, std::u16string_view text) {
  if (reference == nullptr) return 0;
  const uint32_t old = *reference;
  const std::string narrow = withCrLf(toNarrow(text));
  if (narrow.size() > kMaxNoteLength) return 0;  // the sync could never carry it
  if (CbBeginBatch() != 1) return 0;
  // The old record may be missing (an unreadable reference): the new one takes its id all the same.
  if (old != 0) CbDeleteRecord(kNoteDb, old);
  uint32_t id = old;
  if (!narrow.empty()) {
    std::string bytes = noteBytes(old, narrow);
    if (CbNewRecord(kNoteDb, bytes.data(), static_cast<uint32_t>(bytes.size()), &id,
                    old != 0 ? 0 : 1) != 1) {
      CbAbortBatch();
      return 0;
    }
  } else {
    id = 0;
  }
  if (CbCommitBatch() != 1) return 0;
  *reference = id;
  return 1;
}

int saveNote(NoteKind kind, int hole, const NoteHolders& holders, std::u16string_view text) {
  // The note and its holder's new reference land together or not at all.
  if (kind == NoteKind::player) {
    PlayerRecord player{};
    if (holders.playerId == 0 || loadPlayer(holders.playerId, player) != 1) return 0;
    if (CbBeginBatch() != 1) return 0;
    uint32_t reference = player.noteId;
    if (replaceNote(&reference, text) != 1) {
      CbAbortBatch();
      return 0;
    }
    player.noteId = reference;
    if (updatePlayer(player) != 1) {
      CbAbortBatch();
      return 0;
    }
    return CbCommitBatch();
  }
  const std::optional<uint32_t> previous = heldReference(kind, hole, holders);
  if (!previous) return 0;
  // A course the editor has not stored yet cannot be saved; it takes its note references along
  // when the editor stores it.
  const bool holderStored = kind == NoteKind::round ||
                            (holders.course->id != 0 && holders.course->id != kUnsavedCourseId);
  if (CbBeginBatch() != 1) return 0;
  uint32_t updated = *previous;
  if (replaceNote(&updated, text) != 1) {
    CbAbortBatch();
    return 0;
  }
  setHeldReference(kind, hole, holders, updated);
  int saved = 1;
  if (holderStored) {
    saved =
        kind == NoteKind::round
            ? saveRound(*holders.round, holders.heldGames ? *holders.heldGames : HeldGameCount{})
            : saveCourse(*holders.course);
  }
  if (saved != 1) {
    setHeldReference(kind, hole, holders, *previous);
    CbAbortBatch();
    return 0;
  }
  if (CbCommitBatch() != 1) {
    setHeldReference(kind, hole, holders, *previous);
    return 0;
  }
  return 1;
}

int deleteNote(uint32_t noteId) { return noteId != 0 ? CbDeleteRecord(kNoteDb, noteId) : 0; }

}  // namespace cb
