// The new round screen (dialog 201): course, tees and the first hole, then the round is stored
// and its players are chosen next.
#include <algorithm>

#include "courses/course_list.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/views.h"
#include "kit/write_message.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kNewRoundBar = 2004;
constexpr int kCourseMenu = 2001;
constexpr MenuItem kCourseItems[] = {{cmd::addCourse, u"Add"},
                                     {cmd::courseDetails, u"Details"},
                                     {cmd::deleteCourse, u"Delete"},
                                     {cmd::cancel, u"Cancel"}};
constexpr MenuDef kMenus[] = {
    {kCourseMenu, u"Course", kCourseItems},
};
constexpr BarDef kBars[] = {
    {kNewRoundBar, kDone, menuKey(kCourseMenu)},
};

namespace id = ids::newRound;

constexpr ControlTemplate kPortrait[] = {
    {id::prompt, Ctl::text, u"Please enter which golf course and tees you are playing.", 0, 6, 6,
     228, 30},
    {id::courseLabel, Ctl::text, u"Course:", 0, 6, 46, 64, 22},
    {id::course, Ctl::spinner, nullptr, 0, 72, 46, 162, 22},
    {id::teesLabel, Ctl::text, u"Tees:", 0, 6, 76, 64, 22},
    {id::tees, Ctl::spinner, nullptr, 0, 72, 76, 162, 22},
    {id::startLabel, Ctl::text, u"Start on:", 0, 6, 106, 64, 22},
    {id::start, Ctl::spinner, nullptr, 0, 72, 106, 162, 22},
};
constexpr ControlTemplate kLandscape[] = {
    // Two lines: one line of the prompt is wider than the screen.
    {id::prompt, Ctl::text, u"Please enter which golf course and tees you are playing.", 0, 6, 4,
     308, 34},
    {id::courseLabel, Ctl::text, u"Course:", 0, 6, 46, 70, 22},
    {id::course, Ctl::spinner, nullptr, 0, 80, 46, 232, 22},
    {id::teesLabel, Ctl::text, u"Tees:", 0, 6, 76, 70, 22},
    {id::tees, Ctl::spinner, nullptr, 0, 80, 76, 232, 22},
    {id::startLabel, Ctl::text, u"Start on:", 0, 6, 106, 70, 22},
    {id::start, Ctl::spinner, nullptr, 0, 80, 106, 232, 22},
};
constexpr DialogTemplate kPortraitTemplate{dlg::newRound, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::newRound), kLandscape};

uint32_t selectedCourse(Window* w) {
  int i = listSelected(w, id::course);
  return i < 0 ? 0 : static_cast<uint32_t>(listData(w, id::course, i));
}

void fillTees(Window* w) {
  listClear(w, id::tees);
  CourseRecord course{};
  if (!loadCourse(selectedCourse(w), course)) return;
  int count = teeCount(course);
  for (int t = 0; t < count; ++t)
    listAdd(w, id::tees, toWide(course.teeName[t], sizeof course.teeName[t]), t);
  int tee = rememberedTee(course);
  listSelect(w, id::tees, tee < count ? tee : 0);
}

// Every course by name, the given one (or the first) selected.
void fillCourses(Window* w, uint32_t select) {
  std::vector<CourseEntry> entries = coursesByName();
  listClear(w, id::course);
  int chosen = 0;
  for (const CourseEntry& e : entries)
    if (listAdd(w, id::course, e.name, e.id) >= 0 && e.id == select)
      chosen = listCount(w, id::course) - 1;
  listSelect(w, id::course, entries.empty() ? -1 : chosen);
  fillTees(w);
}

void fillStart(Window* w) {
  listAdd(w, id::start, loadText(txt::frontNine));
  listAdd(w, id::start, loadText(txt::backNine));
  for (int hole = 2; hole <= 18; ++hole) listAdd(w, id::start, formatString(txt::hole, {hole}));
  listSelect(w, id::start, 0);
}

void startRound(Window* w) {
  uint32_t course = selectedCourse(w);
  if (!course) {
    beep();
    return;
  }
  int tee = std::max(0, listSelected(w, id::tees));
  if (!tellWrite(w, createRound(session(), course, startHoleOfChoice(listSelected(w, id::start)),
                                tee, screenAsk(w)))) {
    return;
  }
  // The players of the round come next; until that screen exists the round waits in the list.
  if (!switchToView(dlg::roundPlayers)) showRoundList();
}

// Add and Details go to the course editor (a new course, or the selected one); the lists are
// filled again afterwards, with the course the editor stored selected.
void editCourse(Window* w, bool details) {
  uint32_t course = selectedCourse(w);
  if (details && !course) {
    beep();
    return;
  }
  intptr_t result = 0;
  if (openScreen(dlg::courseEditor, w, details ? course : 0, &result))
    fillCourses(w, result > 0 ? static_cast<uint32_t>(result) : course);
}

void deleteSelectedCourse(Window* w) {
  uint32_t course = selectedCourse(w);
  if (!course) {
    beep();
    return;
  }
  int row = listSelected(w, id::course);
  if (!tellAskedWrite(w, [course](const Ask& ask) { return deleteCourse(course, ask); })) return;
  // The course that moved up into the deleted one's place, or the new last one.
  fillCourses(w, 0);
  int count = listCount(w, id::course);
  if (count > 0) {
    listSelect(w, id::course, std::min(row, count - 1));
    fillTees(w);
  }
}

// While the picker is up, a course added from outside is selected in it at once.
struct PickerState {
  NewCourseListener previous;
};

constexpr CommandRow kCommands[] = {
    {cmd::ok, startRound},
    {cmd::cancel, [](Window*) { showRoundList(); }},
    {cmd::addCourse, [](Window* w) { editCourse(w, false); }},
    {cmd::courseDetails, [](Window* w) { editCourse(w, true); }},
    {cmd::deleteCourse, deleteSelectedCourse},
};

intptr_t newRoundProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_NOTIFY:
      // A double tap on a course is "Details".
      if (const auto* n = reinterpret_cast<const Notify*>(lParam);
          n->id == id::course && n->code == NM_DBLCLK) {
        editCourse(w, true);
        return 1;
      }
      return 0;
    case WM_INITDIALOG:
      fillCourses(w, 0);
      fillStart(w);
      makeState<PickerState>(w).previous = setNewCourseListener(
          session().newCourse, [w](uint32_t course) { fillCourses(w, course); });
      return 1;
    case WM_DESTROY:
      if (PickerState* state = stateOf<PickerState>(w))
        setNewCourseListener(session().newCourse, state->previous);
      return 1;
    case WM_COMMAND:
      if (commandId(wParam) != id::course) return 0;
      if (commandCode(wParam) == CBN_SELCHANGE) fillTees(w);
      return 1;
    case WM_CLOSE:
      postMessage(mainWindow(), WM_CLOSE);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kNewRoundScreen{
    .name = "new_round",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = newRoundProc,
    .commands = kCommands,
    .bar = kNewRoundBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "course",
    .kind = ScreenKind::view,
};

}  // namespace cb
