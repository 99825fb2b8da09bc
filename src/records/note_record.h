// Notes: free text on a hole, a course, a round or a player. Each note is one record of database
// 4, a 4-byte id and the zero-terminated Windows-1252 text; the thing it belongs to holds its id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/write_result.h"

namespace cb {

struct CourseRecord;
struct HeldGameCount;
struct RoundRecord;

#pragma pack(push, 1)
struct NoteRecord {
  uint32_t id;
  char text[1];  // really n + 1 bytes: the text and its zero
};
static_assert(offsetof(NoteRecord, id) == 0);
static_assert(offsetof(NoteRecord, text) == 4);
#pragma pack(pop)

constexpr size_t kNoteHeadSize = 4;

enum class NoteKind { hole, course, round, player };

// Screen titles of the note kinds.
constexpr int kMsgHoleNotesTitle = 7094;    // "Hole %d Notes"
constexpr int kMsgCourseNotesTitle = 7033;  // "Course Notes"
constexpr int kMsgRoundNotesTitle = 7137;   // "Round Notes"
constexpr int kMsgPlayerNotesTitle = 7127;  // "Player Notes"
constexpr int kMsgNoteTooLong = 7276;       // "This note is too long to keep: ..."

// The records that hold note references. The course and round are the callers' working copies.
struct NoteHolders {
  CourseRecord* course = nullptr;
  RoundRecord* round = nullptr;
  uint32_t playerId = 0;
  // The game count held for the open round, when round is it: saving keeps its stored count.
  const HeldGameCount* heldGames = nullptr;
};

// The most a note's text may take, its closing zero included, as the desktop sync carries it:
// a longer note could never be backed up, so the store refuses it.
inline constexpr size_t kMaxNoteBytes = size_t(1) << 20;
// How many characters of text would be stored (line feeds become CR LF), and the most it may be.
size_t storedNoteLength(std::u16string_view text);
inline constexpr size_t kMaxNoteLength = kMaxNoteBytes - 1;

// The stored bytes of a note (id, text, zero) and the text of stored bytes.
std::string noteBytes(uint32_t id, std::string_view narrowText);
std::optional<std::string> parseNote(const uint8_t* data, size_t size);

// The note's text (Windows-1252), nothing when there is no note or it cannot be read.
std::optional<std::string> readNote(uint32_t noteId);
// The reference a kind holds; nothing when the holder is missing or cannot be read.
std::optional<uint32_t> noteReference(NoteKind kind, int hole, const NoteHolders& holders);
// The text to show: empty when there is no note or it cannot be read.
std::u16string noteText(NoteKind kind, int hole, const NoteHolders& holders);

// Replaces the note *reference names with text (bare line feeds become CR LF), under the same id
// when there is one, else a fresh one; an empty text deletes it and the reference becomes 0.
// Happens in one transaction: on failure the old record and *reference stay. A text longer than
// kMaxNoteLength is refused, never stored.
WriteResult replaceNote(uint32_t* reference, std::u16string_view text);
// Saves the note shown for a kind and writes the reference back into its holder (the course, the
// round or the player record), saving the holder: all of it lands, or nothing.
WriteResult saveNote(NoteKind kind, int hole, const NoteHolders& holders, std::u16string_view text);
// Deletes a note record; refused when there is none.
WriteResult deleteNote(uint32_t noteId);

}  // namespace cb
