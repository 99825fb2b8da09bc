// The notes screen (dialog 229): one screen edits the notes of a hole, a course, a round and a
// player; its menu switches between those that make sense where it was opened from.
//
// Opened by number:
//   dlg::notes   param: a const NotesRequest*; 0 opens the open round's notes as the round list
//                offers them (the gallery and the screen tests). Result 1 on Done, 0 on Cancel.
//   cmd::roundNotes  param: the hole view's current hole: the open round's notes, that hole's
//                first.
#pragma once

#include "platform/window.h"
#include "records/note_record.h"

namespace cb {

namespace ids::notes {
inline constexpr int title = 12900;
inline constexpr int text = 12901;
}  // namespace ids::notes

// Where the screen was opened from: it decides the note shown first, the menu and the bar.
enum class NoteOrigin {
  roundList,     // round note first; "Round", "Player" (the owner)
  holeView,      // the hole's note first; "Hole xx", "Course", "Round", "Player" (slot 0's)
  courseEditor,  // course note first; "Course", "Hole 1".."Hole 18"
  playerEditor,  // the player's note only
};

// What the screen edits. holders: the records holding the references, lent for as long as the
// screen is open (the course and round are the opener's copies and are saved by the screen as
// their notes change); hole: the hole the hole view shows (0..17), for the others unused.
struct NotesRequest {
  NoteOrigin from = NoteOrigin::roundList;
  NoteHolders holders;
  int hole = 0;
};

void registerNoteScreens();

}  // namespace cb
