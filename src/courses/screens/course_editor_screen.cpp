// The course editor (dialog 202): name and address of a course, the unit of its lengths and its
// tee names, on a working copy that its opener stores when the editor is confirmed. The menu
// opens each tee's ratings and holes, and the course's notes.
#include "courses/course_edit.h"
#include "courses/screens/course_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/message_box.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "notes/screens/note_screens.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/note_record.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {

extern const ScreenDef kTeeEditorScreen;

namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kCourseEditorBar = 2005;
constexpr int kEditCourseMenu = 2006;
constexpr MenuItem kEditCourseItems[] = {
    {cmd::tees1, u"Tees 1"},     {cmd::tees1 + 1, u"Tees 2"}, {cmd::tees1 + 2, u"Tees 3"},
    {cmd::tees1 + 3, u"Tees 4"}, {cmd::tees1 + 4, u"Tees 5"}, {cmd::editCourseNotes, u"Notes"},
    {cmd::cancel, u"Cancel"}};
constexpr MenuDef kMenus[] = {
    {kEditCourseMenu, u"Edit Course", kEditCourseItems},
};
constexpr BarDef kBars[] = {
    {kCourseEditorBar, kDone, menuKey(kEditCourseMenu)},
};

namespace id = ids::courseEditor;

constexpr ControlTemplate kPortrait[] = {
    {id::nameLabel, Ctl::text, u"Name:", 0, 4, 4, 84, 22},
    {id::name, Ctl::edit, nullptr, 0, 90, 4, 146, 22},
    {id::cityLabel, Ctl::text, u"City:", 0, 4, 30, 84, 22},
    {id::city, Ctl::edit, nullptr, 0, 90, 30, 146, 22},
    {id::stateLabel, Ctl::text, u"State:", 0, 4, 56, 84, 22},
    {id::state, Ctl::edit, nullptr, 0, 90, 56, 146, 22},
    {id::countryLabel, Ctl::text, u"Country:", 0, 4, 82, 84, 22},
    {id::country, Ctl::edit, nullptr, 0, 90, 82, 146, 22},
    {id::phoneLabel, Ctl::text, u"Phone:", 0, 4, 108, 84, 22},
    {id::phone, Ctl::edit, nullptr, 0, 90, 108, 146, 22},
    {id::unitLabel, Ctl::text, u"Measurement:", 0, 4, 134, 84, 22},
    {id::unit, Ctl::spinner, nullptr, 0, 90, 134, 146, 22},
    {id::teeLabel(0), Ctl::text, u"Tee #1:", 0, 4, 160, 84, 22},
    {id::teeName(0), Ctl::edit, nullptr, 0, 90, 160, 146, 22},
    {id::teeLabel(1), Ctl::text, u"Tee #2:", 0, 4, 186, 84, 22},
    {id::teeName(1), Ctl::edit, nullptr, 0, 90, 186, 146, 22},
    {id::teeLabel(2), Ctl::text, u"Tee #3:", 0, 4, 212, 84, 22},
    {id::teeName(2), Ctl::edit, nullptr, 0, 90, 212, 146, 22},
    {id::teeLabel(3), Ctl::text, u"Tee #4:", 0, 4, 238, 84, 22},
    {id::teeName(3), Ctl::edit, nullptr, 0, 90, 238, 146, 22},
    {id::teeLabel(4), Ctl::text, u"Tee #5:", 0, 4, 264, 84, 22},
    {id::teeName(4), Ctl::edit, nullptr, 0, 90, 264, 146, 22},
};
// The address on the left, the tees on the right.
constexpr ControlTemplate kLandscape[] = {
    {id::nameLabel, Ctl::text, u"Name:", 0, 4, 4, 86, 22},
    {id::name, Ctl::edit, nullptr, 0, 92, 4, 224, 22},
    {id::cityLabel, Ctl::text, u"City:", 0, 4, 34, 86, 22},
    {id::city, Ctl::edit, nullptr, 0, 92, 34, 104, 22},
    {id::stateLabel, Ctl::text, u"State:", 0, 4, 62, 86, 22},
    {id::state, Ctl::edit, nullptr, 0, 92, 62, 104, 22},
    {id::countryLabel, Ctl::text, u"Country:", 0, 4, 90, 86, 22},
    {id::country, Ctl::edit, nullptr, 0, 92, 90, 104, 22},
    {id::phoneLabel, Ctl::text, u"Phone:", 0, 4, 118, 86, 22},
    {id::phone, Ctl::edit, nullptr, 0, 92, 118, 104, 22},
    {id::unitLabel, Ctl::text, u"Measurement:", 0, 4, 146, 86, 22},
    {id::unit, Ctl::spinner, nullptr, 0, 92, 146, 104, 22},
    {id::teeLabel(0), Ctl::text, u"Tee #1:", 0, 202, 34, 46, 22},
    {id::teeName(0), Ctl::edit, nullptr, 0, 248, 34, 68, 22},
    {id::teeLabel(1), Ctl::text, u"Tee #2:", 0, 202, 62, 46, 22},
    {id::teeName(1), Ctl::edit, nullptr, 0, 248, 62, 68, 22},
    {id::teeLabel(2), Ctl::text, u"Tee #3:", 0, 202, 90, 46, 22},
    {id::teeName(2), Ctl::edit, nullptr, 0, 248, 90, 68, 22},
    {id::teeLabel(3), Ctl::text, u"Tee #4:", 0, 202, 118, 46, 22},
    {id::teeName(3), Ctl::edit, nullptr, 0, 248, 118, 68, 22},
    {id::teeLabel(4), Ctl::text, u"Tee #5:", 0, 202, 146, 46, 22},
    {id::teeName(4), Ctl::edit, nullptr, 0, 248, 146, 68, 22},
};
constexpr DialogTemplate kPortraitTemplate{dlg::courseEditor, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::courseEditor), kLandscape};

// The working copy: the opener's, or (opened without one: the gallery, the screen tests) a copy
// of the open round's course that goes with the screen.
struct EditorState {
  CourseRecord own{};
  CourseRecord* course = nullptr;
};

CourseRecord& workingCopy(Window* w) { return *stateOf<EditorState>(w)->course; }

// A text field of the record and its field on the screen.
struct TextField {
  int id;
  char* (*field)(CourseRecord&);
  size_t size;
};
constexpr TextField kTextFields[] = {
    {id::name, [](CourseRecord& c) { return c.name; }, sizeof CourseRecord::name},
    {id::city, [](CourseRecord& c) { return c.city; }, sizeof CourseRecord::city},
    {id::state, [](CourseRecord& c) { return c.state; }, sizeof CourseRecord::state},
    {id::country, [](CourseRecord& c) { return c.country; }, sizeof CourseRecord::country},
    {id::phone, [](CourseRecord& c) { return c.phone; }, sizeof CourseRecord::phone},
};

void showTeeNames(Window* w, const CourseRecord& c) {
  for (int t = 0; t < kTeeCount; ++t)
    setItemText(w, id::teeName(t), toWide(c.teeName[t], sizeof c.teeName[t]));
}

void takeTeeNames(Window* w, CourseRecord& c) {
  for (int t = 0; t < kTeeCount; ++t)
    toNarrow(itemText(w, id::teeName(t)), c.teeName[t], sizeof c.teeName[t]);
}

void fill(Window* w, intptr_t param) {
  EditorState& state = makeState<EditorState>(w);
  state.own = session().course;
  CourseRecord* course = requestOf<CourseRecord>(w, param);
  state.course = course ? course : &state.own;
  CourseRecord& c = *state.course;
  for (const TextField& f : kTextFields) {
    limitText(w, f.id, static_cast<int>(f.size) - 1);
    setItemText(w, f.id, toWide(f.field(c), f.size));
  }
  for (int t = 0; t < kTeeCount; ++t) limitText(w, id::teeName(t), kTeeNameChars);
  showTeeNames(w, c);
  listAdd(w, id::unit, loadText(txt::yards));
  listAdd(w, id::unit, loadText(txt::meters));
  listSelect(w, id::unit, lengthsInMeters(c) ? id::meters : id::yards);
}

// Done: a reminder of the tees first, then the entries are taken. A course needs a name and a
// first tee; without them the golfer chooses between going on and leaving it unsaved.
void done(Window* w) {
  if (messageBox(w, MB_YESNO | MB_ICONQUESTION, kMsgTeeDetailsHint) == IDYES) return;
  CourseRecord& c = workingCopy(w);
  takeTeeNames(w, c);
  fillTeeNameGaps(c);
  showTeeNames(w, c);
  for (const TextField& f : kTextFields) toNarrow(itemText(w, f.id), f.field(c), f.size);
  if (hasNameAndFirstTee(c)) {
    endDialog(w, 1);
    return;
  }
  if (messageBox(w, MB_YESNO | MB_ICONEXCLAMATION, kMsgCourseNeedsNameAndTee) == IDYES) return;
  endDialog(w, 0);
}

void editTee(Window* w, int tee) {
  CourseRecord& c = workingCopy(w);
  takeTeeNames(w, c);  // the tee screen shows the name as typed
  TeeEditing editing{&c, tee};
  runScreen(w, kTeeEditorScreen, &editing);
}

// The notes screen saves the course whose note references it changes. It is handed the stored
// course (a copy of the working one for a course not stored yet), so that only the references
// reach the store and the golfer's unconfirmed entries stay here; the references come back
// into the working copy.
void editNotes(Window* w) {
  CourseRecord& c = workingCopy(w);
  CourseRecord holder = c;
  if (c.id != kUnsavedCourseId && loadCourse(c.id, holder) != 1) {
    beep();  // the course has gone from the store
    return;
  }
  NotesRequest request{NoteOrigin::courseEditor, {&holder, nullptr, 0}, 0};
  openScreen(dlg::notes, w, &request);
  copyNoteReferences(holder, c);
}

constexpr CommandRow kCommands[] = {
    {.command = cmd::tees1, .count = kTeeCount, .runAt = editTee},
    {cmd::ok, done},
    {cmd::cancel, cancelScreen},
    {cmd::editCourseNotes, editNotes},
};

intptr_t courseEditorProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      fill(w, lParam);
      return 1;
    case WM_COMMAND:
      if (commandId(wParam) != id::unit) return 0;
      if (commandCode(wParam) == CBN_SELCHANGE)
        setLengthsInMeters(workingCopy(w), listSelected(w, id::unit) == id::meters);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kCourseEditorScreen{
    .name = "course_editor",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = courseEditorProc,
    .commands = kCommands,
    .bar = kCourseEditorBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "editcourse",
    .backKeyOverride = true,
    .request = &typeid(CourseRecord),
};

}  // namespace cb
