// The notes screen (dialog 229): a title and the text of one note, which Done saves. Its menu
// switches between the notes that belong where it was opened from, saving the one shown first.
#include <algorithm>

#include "courses/screens/course_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/message_box.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "notes/screens/note_screens.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "text/strings.h"

namespace cb {

extern const ScreenDef kNotesScreen;

namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kRoundNotesBar = 2039;
constexpr int kHoleNotesBar = 2043;
constexpr int kCourseNotesBar = 2044;
constexpr int kPlayerNotesBar = 2068;
constexpr int kRoundNotesMenu = 2040;
constexpr int kHoleNotesMenu = 2041;
constexpr int kCourseNotesMenu = 2042;
constexpr int kPlayerNotesMenu = 2069;
constexpr MenuItem kPlayerNotesItems[] = {{cmd::playerNote, u"Player"}};
constexpr MenuItem kCourseNotesItems[] = {
    {cmd::courseNote, u"Course"},      {cmd::holeNote1, u"Hole 1"},
    {cmd::holeNote1 + 1, u"Hole 2"},   {cmd::holeNote1 + 2, u"Hole 3"},
    {cmd::holeNote1 + 3, u"Hole 4"},   {cmd::holeNote1 + 4, u"Hole 5"},
    {cmd::holeNote1 + 5, u"Hole 6"},   {cmd::holeNote1 + 6, u"Hole 7"},
    {cmd::holeNote1 + 7, u"Hole 8"},   {cmd::holeNote1 + 8, u"Hole 9"},
    {cmd::holeNote1 + 9, u"Hole 10"},  {cmd::holeNote1 + 10, u"Hole 11"},
    {cmd::holeNote1 + 11, u"Hole 12"}, {cmd::holeNote1 + 12, u"Hole 13"},
    {cmd::holeNote1 + 13, u"Hole 14"}, {cmd::holeNote1 + 14, u"Hole 15"},
    {cmd::holeNote1 + 15, u"Hole 16"}, {cmd::holeNote1 + 16, u"Hole 17"},
    {cmd::holeNote1 + 17, u"Hole 18"}};
constexpr MenuItem kHoleNotesItems[] = {{cmd::thisHoleNote, u"Hole xx"},
                                        {cmd::courseNote, u"Course"},
                                        {cmd::roundNote, u"Round"},
                                        {cmd::playerNote, u"Player"}};
constexpr MenuItem kRoundNotesItems[] = {{cmd::roundNote, u"Round"}, {cmd::playerNote, u"Player"}};
constexpr MenuDef kMenus[] = {
    {kRoundNotesMenu, u"Notes", kRoundNotesItems},
    {kHoleNotesMenu, u"Notes", kHoleNotesItems},
    {kCourseNotesMenu, u"Notes", kCourseNotesItems},
    {kPlayerNotesMenu, u"Notes", kPlayerNotesItems},
};
constexpr BarDef kBars[] = {
    {kRoundNotesBar, kDone, menuKey(kRoundNotesMenu)},
    {kHoleNotesBar, kDone, menuKey(kHoleNotesMenu)},
    {kCourseNotesBar, kDone, menuKey(kCourseNotesMenu)},
    {kPlayerNotesBar, kDone, menuKey(kPlayerNotesMenu)},
};

namespace id = ids::notes;

constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, nullptr, kBold, 8, 6, 224, 22},
    {id::text, Ctl::edit, nullptr, kMultiLine, 8, 32, 224, 258},
};
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, nullptr, kBold, 8, 4, 304, 22},
    {id::text, Ctl::edit, nullptr, kMultiLine, 8, 28, 304, 182},
};
constexpr DialogTemplate kPortraitTemplate{dlg::notes, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::notes), kLandscape};

struct NotesState {
  NotesRequest request;
  NoteKind kind = NoteKind::round;
  int hole = 0;
  std::u16string shown;  // the text as loaded: the note is saved only when it changed
};

int barOf(NoteOrigin from) {
  switch (from) {
    case NoteOrigin::holeView:
      return kHoleNotesBar;
    case NoteOrigin::courseEditor:
      return kCourseNotesBar;
    case NoteOrigin::playerEditor:
      return kPlayerNotesBar;
    case NoteOrigin::roundList:
      break;
  }
  return kRoundNotesBar;
}

// The notes each origin's menu offers; the others are refused even when their command arrives.
bool offered(NoteOrigin from, NoteKind kind) {
  switch (from) {
    case NoteOrigin::roundList:
      return kind == NoteKind::round || kind == NoteKind::player;
    case NoteOrigin::holeView:
      return true;
    case NoteOrigin::courseEditor:
      return kind == NoteKind::course || kind == NoteKind::hole;
    case NoteOrigin::playerEditor:
      return kind == NoteKind::player;
  }
  return false;
}

std::u16string titleOf(NoteKind kind, int hole) {
  switch (kind) {
    case NoteKind::hole:
      return formatString(kMsgHoleNotesTitle, {hole + 1});
    case NoteKind::course:
      return loadText(kMsgCourseNotesTitle);
    case NoteKind::round:
      return loadText(kMsgRoundNotesTitle);
    case NoteKind::player:
      break;
  }
  return loadText(kMsgPlayerNotesTitle);
}

// The edit field breaks lines with a bare line feed; notes are stored with CR LF.
std::u16string forField(std::u16string text) {
  std::erase(text, u'\r');
  return text;
}

void loadNote(Window* w, NotesState& s, NoteKind kind, int hole) {
  s.kind = kind;
  s.hole = hole;
  setItemText(w, id::title, titleOf(kind, hole));
  s.shown = forField(noteText(kind, hole, s.request.holders));
  setItemText(w, id::text, s.shown);
  focusItem(w, id::text);
}

// A note too long to back up is refused, saying by how much, and stays on the screen to be
// shortened; one the store did not take is told and stays on the screen as well.
bool saveShownNote(Window* w, NotesState& s) {
  const std::u16string text = itemText(w, id::text);
  if (text == s.shown) return true;
  if (const size_t length = storedNoteLength(text); length > kMaxNoteLength) {
    messageBox(w, MB_OK | MB_ICONEXCLAMATION, kMsgNoteTooLong,
               {int(length), int(kMaxNoteLength), int(length - kMaxNoteLength)});
    focusItem(w, id::text);
    return false;
  }
  if (!tellWrite(w, saveNote(s.kind, s.hole, s.request.holders, text))) {
    focusItem(w, id::text);
    return false;
  }
  s.shown = text;
  return true;
}

void switchTo(Window* w, NoteKind kind, int hole) {
  NotesState& s = *stateOf<NotesState>(w);
  if (!offered(s.request.from, kind)) return;
  if (!saveShownNote(w, s)) return;
  loadNote(w, s, kind, hole);
}

// Without a request: the open round's notes, as the round list offers them.
NotesRequest requestFrom(Window* w, intptr_t param) {
  if (const NotesRequest* request = requestOf<const NotesRequest>(w, param)) return *request;
  return {NoteOrigin::roundList, {&session().course, &session().round, kOwnerId}, 0};
}

void init(Window* w, intptr_t param) {
  NotesState& s = makeState<NotesState>(w);
  s.request = requestFrom(w, param);
  s.request.hole = std::clamp(s.request.hole, 0, kCourseHoleCount - 1);
  if (s.request.from != NoteOrigin::roundList) setUpScreen(w, barOf(s.request.from), 0);
  switch (s.request.from) {
    case NoteOrigin::roundList:
      loadNote(w, s, NoteKind::round, 0);
      break;
    case NoteOrigin::holeView:
      loadNote(w, s, NoteKind::hole, s.request.hole);
      break;
    case NoteOrigin::courseEditor:
      loadNote(w, s, NoteKind::course, 0);
      break;
    case NoteOrigin::playerEditor:
      loadNote(w, s, NoteKind::player, 0);
      break;
  }
}

constexpr CommandRow kCommands[] = {
    {.command = cmd::holeNote1,
     .count = kCourseHoleCount,
     .runAt = [](Window* w, int hole) { switchTo(w, NoteKind::hole, hole); }},
    {cmd::ok,
     [](Window* w) {
       if (saveShownNote(w, *stateOf<NotesState>(w))) endDialog(w, 1);
     }},
    {cmd::cancel, cancelScreen},
    {cmd::thisHoleNote,
     [](Window* w) {
       const NotesState& s = *stateOf<NotesState>(w);
       if (s.request.from == NoteOrigin::holeView) switchTo(w, NoteKind::hole, s.request.hole);
     }},
    {cmd::courseNote, [](Window* w) { switchTo(w, NoteKind::course, 0); }},
    {cmd::roundNote, [](Window* w) { switchTo(w, NoteKind::round, 0); }},
    {cmd::playerNote, [](Window* w) { switchTo(w, NoteKind::player, 0); }},
};

// "Hole xx" names the hole the hole view shows.
void fitMenu(Window* w) {
  if (const NotesState* s = stateOf<NotesState>(w); s && menuHasItem(w, cmd::thisHoleNote))
    setMenuItemText(w, cmd::thisHoleNote, titleOf(NoteKind::hole, s->request.hole));
}

intptr_t notesProc(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  if (msg == WM_INITDIALOG) init(w, lParam);
  return 0;  // the focus is in the text
}

// The hole view's "Notes": the open round's, the hole it shows first; the player is the one in
// the round's first slot.
intptr_t openHoleNotes(Window* owner, intptr_t hole) {
  RoundRecord& round = session().round;
  if (round.id == 0 || session().course.id == 0) {
    beep();
    return 0;
  }
  const uint32_t player = round.slots[0].playerId;
  if (hole < 0 || hole >= kHoleCount) hole = 0;  // no hole shown: the first
  NotesRequest request{
      NoteOrigin::holeView, {&session().course, &round, player}, static_cast<int>(hole)};
  return runOverRound(owner, kNotesScreen, &request);
}

}  // namespace

extern const ScreenDef kNotesScreen{
    .name = "notes",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = notesProc,
    .commands = kCommands,
    .onMenu = fitMenu,
    .bar = kRoundNotesBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "help",  // the notes have no topic of their own: the help's contents
    .backKeyOverride = false,
    .request = &typeid(NotesRequest),
};

void registerNoteScreens() {
  registerScreen(kNotesScreen);
  registerCommand(cmd::roundNotes, openHoleNotes);
}

}  // namespace cb
