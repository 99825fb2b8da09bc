// The course editor (dialog 202) driven offscreen: what Done takes and when it closes, the unit,
// the tee screens it opens, and how notes are saved while the course is still being edited.
#include <gtest/gtest.h>

#include <array>

#include "courses/course_edit.h"
#include "courses/course_ui.h"
#include "kit/registry.h"
#include "notes/screens/note_screens.h"
#include "records/note_record.h"
#include "store/store.h"

namespace cb {
namespace {

namespace editor = ids::courseEditor;
namespace tee = ids::teeEditor;

class CourseEditorScreen : public test::CourseUiTest {};

// Each case opens the editor on a new course (id 0), fills in the name and tees and presses Done.
// Empty tees get a "Tee #n" name only when a later tee is named: in the first case the last named
// tee has index 3, so indexes 0 and 2 become "Tee #1" and "Tee #3" while index 4 stays empty.
TEST_F(CourseEditorScreen, DoneFillsTeeGapsAndNeedsANameAndATee) {
  struct Case {
    const char16_t* name;
    std::array<const char16_t*, kTeeCount> tees;
    std::deque<int> answers;  // to 7031, then to 7032
    bool stored;
    std::vector<int> shown;
    // Left out for refused cases, where the pointers are null; the loop moves on before it would
    // compare them.
    std::array<const char*, kTeeCount> storedTees;
  };
  const Case cases[] = {
      {u"Lakes",
       {u"", u"Blue", u"", u"Red", u""},
       {IDNO},
       true,
       {kMsgTeeDetailsHint},
       {"Tee #1", "Blue", "Tee #3", "Red", ""}},
      {u"Lakes",
       {u"Blue", u"", u"White", u"", u""},
       {IDNO},
       true,
       {kMsgTeeDetailsHint},
       {"Blue", "Tee #2", "White", "", ""}},
      {u"Lakes",
       {u"", u"", u"", u"", u""},
       {IDNO, IDNO},
       false,
       {kMsgTeeDetailsHint, kMsgCourseNeedsNameAndTee},
       {}},
      {u"",
       {u"Blue", u"", u"", u"", u""},
       {IDNO, IDNO},
       false,
       {kMsgTeeDetailsHint, kMsgCourseNeedsNameAndTee},
       {}},
  };
  for (const Case& c : cases) {
    boxes.clear();
    answers = c.answers;
    // Queued before open() because the step runs inside the dialog, while open() is still waiting
    // for its result.
    script.push_back([&](Window* e) {
      setItemText(e, editor::name, c.name);
      for (int t = 0; t < kTeeCount; ++t) setItemText(e, editor::teeName(t), c.tees[t]);
      sendCommand(e, cmd::ok);
      // Holds for the refused cases too: No to the second question closes the editor without
      // storing, and open() then gives 0.
      EXPECT_TRUE(dialogEnded(e));
    });
    const uint32_t id = static_cast<uint32_t>(open(dlg::courseEditor, nullptr, 0));
    EXPECT_EQ(shown(), c.shown);
    ASSERT_EQ(id != 0, c.stored);
    if (!c.stored) continue;
    const CourseRecord course = stored(id);
    for (int t = 0; t < kTeeCount; ++t)
      EXPECT_EQ(text(course.teeName[t], sizeof course.teeName[t]), c.storedTees[t]) << t;
    // Each stored course is removed again, so the final count of 0 also proves that the refused
    // cases left no record.
    EXPECT_EQ(CbDeleteRecord(kCourseDb, id), 1);
  }
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);
}

// Done is pressed three times in one step, with the answers set anew before each press. Yes to the
// tee question stops before the name is checked. No leads on to the name question, where Yes keeps
// the editor open as well. With a name and a tee present only the tee question is left, so a
// single No closes it.
TEST_F(CourseEditorScreen, YesToEitherQuestionKeepsEditing) {
  script.push_back([&](Window* e) {
    EXPECT_EQ(textLimit(e, editor::name), 39);
    EXPECT_EQ(textLimit(e, editor::country), 3);
    EXPECT_EQ(textLimit(e, editor::teeName(4)), 12);
    answers = {IDYES};  // go on entering tee details
    sendCommand(e, cmd::ok);
    EXPECT_FALSE(dialogEnded(e));
    answers = {IDNO, IDYES};  // no name: go on editing
    sendCommand(e, cmd::ok);
    EXPECT_FALSE(dialogEnded(e));
    setItemText(e, editor::name, u"Hoylake");
    setItemText(e, editor::teeName(0), u"Blue");
    answers = {IDNO};
    sendCommand(e, cmd::ok);
    EXPECT_TRUE(dialogEnded(e));
  });
  const intptr_t id = open(dlg::courseEditor, nullptr, 0);
  ASSERT_NE(id, 0);
  EXPECT_EQ(text(stored(id).name, sizeof(CourseRecord::name)), "Hoylake");
}

TEST_F(CourseEditorScreen, TheUnitIsTheMetersBitAndTheOtherFlagsStay) {
  CourseRecord course = makeCourse("Lakes");
  // The remembered tee shares courseFlags with the unit. It is stored shifted left by one, so tee
  // 2 adds 2 << 1 = 4, which must still be there after the unit changes.
  ASSERT_EQ(rememberTee(course, 2), WriteResult::saved);
  script.push_back([](Window* e) {
    EXPECT_EQ(listSelected(e, editor::unit), editor::yards);
    listSelect(e, editor::unit, editor::meters);
    // Windows sends no CBN_SELCHANGE for a selection made by the program, so the test sends the
    // notification itself.
    sendCommand(e, editor::unit, CBN_SELCHANGE);
    sendCommand(e, cmd::ok);
  });
  answers = {IDNO};
  EXPECT_EQ(open(dlg::courseEditor, nullptr, course.id), intptr_t(course.id));
  EXPECT_EQ(stored(course.id).courseFlags, kCourseMetersFlag | (2 << 1));
}

// The tee screen edits the editor's working copy: it lands only when the editor is confirmed.
TEST_F(CourseEditorScreen, TeeScreensWorkOnTheWorkingCopy) {
  const CourseRecord course = makeCourse("Lakes", {"Blue", "White"});
  // The cancelled pass comes first: it must leave the stored course as it was, and the confirmed
  // pass then starts from the same "White" tee and slope 0.
  for (bool confirm : {false, true}) {
    script.push_back([&](Window* e) {
      setItemText(e, editor::teeName(1), u"Silver");
      // Queued from within the editor's own step, so it is next in line when the command below
      // opens the tee screen on top of the editor.
      script.push_back([](Window* t) {
        EXPECT_EQ(templateNumber(t), dlg::teeEditor);
        EXPECT_EQ(itemText(t, tee::title), u"Silver");  // the name as typed
        setItemText(t, tee::slope(0), u"131");
        sendCommand(t, cmd::ok);
      });
      // Tee screens have consecutive command numbers, so adding 1 opens the tee at index 1, the
      // one just renamed.
      sendCommand(e, cmd::tees1 + 1);
      answers = {IDNO};
      sendCommand(e, confirm ? cmd::ok : cmd::cancel);
    });
    open(dlg::courseEditor, nullptr, course.id);
    const CourseRecord after = stored(course.id);
    // The slope was confirmed in the tee screen in both passes; only the editor's own Done or
    // Cancel decides whether 131 reaches the store.
    EXPECT_EQ(after.slope[1][0], confirm ? 131 : 0);
    EXPECT_EQ(text(after.teeName[1], sizeof after.teeName[1]), confirm ? "Silver" : "White");
  }
}

// A stand-in for the notes screen: it saves a course note on the course it is handed, as the
// notes screen's Done does.
intptr_t notesStandIn(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  // All the work happens while the dialog is being set up, and it ends itself there, so tests
  // queue no script step for the notes screen.
  if (msg != WM_INITDIALOG) return 0;
  const auto* request = reinterpret_cast<const NotesRequest*>(lParam);
  EXPECT_NE(request, nullptr);
  EXPECT_EQ(request->from, NoteOrigin::courseEditor);
  EXPECT_EQ(request->holders.round, nullptr);
  // The dialog's result is 1 when the note was saved and 0 otherwise.
  endDialog(
      w, request && isSaved(saveNote(NoteKind::course, 0, request->holders, u"Greens are quick")));
  return 1;
}
constexpr ControlTemplate kNotesControls[] = {{1, Ctl::text, u"notes", 0, 0, 0, 100, 20}};
constexpr DialogTemplate kNotesTemplate{dlg::notes, kNotesControls};
const ScreenDef kNotesStandIn{.name = "notes",
                              .templates = {&kNotesTemplate},
                              .proc = notesStandIn,
                              .bar = 0,
                              .help = "notes",
                              .request = &typeid(NotesRequest)};  // as the notes screen

class CourseEditorNotes : public test::CourseUiTest {
 protected:
  void SetUp() override {
    CourseUiTest::SetUp();
    registerScreen(kNotesStandIn);
  }
  void TearDown() override {
    unregisterScreen(dlg::notes);
    CourseUiTest::TearDown();
  }
  // Changes the course (its name, its unit, a tee's slope), writes a note, then confirms or
  // cancels the editor.
  intptr_t editWithNote(uint32_t id, bool confirm) {
    // The step runs later, inside open(), so confirm is captured by value. The order matters:
    // name, unit and slope are all changed but unsaved when the note is written, which is the
    // moment these tests are about.
    script.push_back([this, confirm](Window* e) {
      setItemText(e, editor::name, u"Renamed");
      // A new course has no tee yet, and Done would not store it without one.
      setItemText(e, editor::teeName(0), u"Blue");
      listSelect(e, editor::unit, editor::meters);
      sendCommand(e, editor::unit, CBN_SELCHANGE);
      script.push_back([](Window* t) {
        setItemText(t, tee::slope(0), u"140");
        sendCommand(t, cmd::ok);
      });
      sendCommand(e, cmd::tees1);
      sendCommand(e, cmd::editCourseNotes);
      answers = {IDNO};  // no more tee details
      sendCommand(e, confirm ? cmd::ok : cmd::cancel);
    });
    // Gives the course's id when confirmed and 0 when cancelled.
    return open(dlg::courseEditor, nullptr, id);
  }
};

// The same course is edited twice. Cancelling the first time must leave a single change in the
// stored record, its courseNoteId; confirming the second time must store the edits without losing
// that reference.
TEST_F(CourseEditorNotes, OnlyTheNoteReferenceIsStoredBeforeTheEditorIsConfirmed) {
  const CourseRecord course = makeCourse("Lakes");
  EXPECT_EQ(editWithNote(course.id, false), 0);
  const CourseRecord after = stored(course.id);
  // Nothing the golfer changed was saved with the note.
  EXPECT_EQ(text(after.name, sizeof after.name), "Lakes");
  EXPECT_FALSE(lengthsInMeters(after));
  EXPECT_EQ(after.slope[0][0], 0);
  ASSERT_NE(after.courseNoteId, 0u);
  EXPECT_TRUE(readNote(after.courseNoteId));

  // Confirmed, the course keeps the note it got meanwhile.
  EXPECT_EQ(editWithNote(course.id, true), intptr_t(course.id));
  const CourseRecord renamed = stored(course.id);
  EXPECT_EQ(text(renamed.name, sizeof renamed.name), "Renamed");
  EXPECT_EQ(renamed.slope[0][0], 140);
  // The second run wrote the note again, so an equal id shows that the existing note record was
  // used and no second one took its place.
  EXPECT_EQ(renamed.courseNoteId, after.courseNoteId);
}

// With id 0 there is no stored course to carry the reference when the note is written. Cancel must
// therefore leave neither record, and Done must store a course that refers to its note.
TEST_F(CourseEditorNotes, ANewCourseTakesItsNoteAlongOrLeavesNoneBehind) {
  EXPECT_EQ(editWithNote(0, false), 0);
  EXPECT_EQ(CbRecordCount(kNoteDb), 0u);  // cancelled: no orphan note
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);

  const intptr_t id = editWithNote(0, true);
  ASSERT_NE(id, 0);
  const CourseRecord course = stored(static_cast<uint32_t>(id));
  ASSERT_NE(course.courseNoteId, 0u);
  // Compared as an optional, so a missing note fails the check instead of being dereferenced.
  EXPECT_EQ(readNote(course.courseNoteId), std::optional<std::string>("Greens are quick"));
}

}  // namespace
}  // namespace cb
