/*
 * Registers the course screens and supplies the openers that check a numeric param before a screen
 * runs. The tee and hole openers need an open round on a stored course and go through
 * runOverRound. Course and tee edits are made on a local copy, which is written to the store only
 * after the screen returns 1.
 */
#include "courses/screens/course_screens.h"

#include "courses/course_edit.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/course_record.h"
#include "store/store.h"

namespace cb {

extern const ScreenDef kCourseListScreen;
extern const ScreenDef kCourseEditorScreen;
extern const ScreenDef kTeeEditorScreen;
extern const ScreenDef kHoleTeesScreen;
extern const ScreenDef kCourseMessageScreen;
extern const ScreenDef kCourseSearchScreen;
extern const ScreenDef kCourseDownloadScreen;

namespace {

bool openRoundCourse() {
  return session().course.id != 0 && session().course.id != kUnsavedCourseId;
}

intptr_t openCourseEditor(Window* owner, intptr_t param) {
  // Checked before the cast to uint32_t: -1 would otherwise become 4294967295 and be looked up as
  // an id. 0 passes and means a new course.
  if (param < 0 || param > static_cast<intptr_t>(kLargestRecordId)) {
    beep();
    return 0;
  }
  return editCourseScreen(owner, static_cast<uint32_t>(param));
}

// The tee screen for a tee of the open round's course; the course is saved when confirmed.
intptr_t openRoundTeeEditor(Window* owner, intptr_t tee) {
  if (!openRoundCourse() || !validTee(static_cast<int>(tee))) {
    beep();
    return 0;
  }
  CourseRecord copy = session().course;  // lands only when confirmed
  TeeEditing editing{&copy, static_cast<int>(tee)};
  if (runOverRound(owner, kTeeEditorScreen, &editing) != 1) return 0;
  return tellWrite(owner, storeEditedCourse(copy, session().course)) ? 1 : 0;
}

intptr_t openHoleTees(Window* owner, intptr_t hole) {
  if (!openRoundCourse() || !validHole(static_cast<int>(hole))) {
    beep();
    return 0;
  }
  return runOverRound(owner, kHoleTeesScreen, hole) == 1 ? 1 : 0;
}

}  // namespace

void registerCourseScreens() {
  registerScreen(kCourseListScreen);
  registerScreen(kCourseEditorScreen, openCourseEditor);
  registerScreen(kTeeEditorScreen, openRoundTeeEditor);
  registerScreen(kHoleTeesScreen, openHoleTees);
  registerScreen(kCourseMessageScreen);
  registerScreen(kCourseSearchScreen);
  registerScreen(kCourseDownloadScreen);
  // The commands share the openers above, so a tee or hole index gets the same checks by either
  // route.
  registerCommand(cmd::teeEditor, openRoundTeeEditor);
  registerCommand(cmd::teeDetails, openHoleTees);
}

intptr_t editCourseScreen(Window* owner, uint32_t id) {
  CourseRecord course = blankCourse();
  if (id != 0 && loadCourse(id, course) != 1) {
    beep();
    return 0;
  }
  const bool confirmed = runScreen(owner, kCourseEditorScreen, &course) == 1;
  // The editor has closed by now: a course that could not be stored is told, not kept.
  if (id == 0) {
    // A cancel and a failed write both fall through to the cleanup, because notes can be added in
    // the editor before the course has a record.
    if (confirmed && tellWrite(owner, addCourse(course))) return course.id;
    dropNotesOfUnstoredCourse(course);  // notes of a course that never came to be
    return 0;
  }
  // The && skips the write after a cancel.
  return confirmed && tellWrite(owner, storeEditedCourse(course, session().course)) ? id : 0;
}

intptr_t runOverRound(Window* owner, const ScreenDef& screen, intptr_t param) {
  const ScreenDef* under = owner ? screenOf(owner) : nullptr;
  // A null owner leaves under null and takes the plain runScreen below, as does any owner other
  // than the main view.
  if (owner != nullptr && owner == mainView() && under != nullptr &&
      (under->dialog() == dlg::holeView || under->dialog() == dlg::holeView5))
    return runScreenOverHoleView(screen, param);
  return runScreen(owner, screen, param);
}

}  // namespace cb
