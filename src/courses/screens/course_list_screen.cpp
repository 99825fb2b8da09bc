// The course list (dialog 215): every stored course by name, with a mark for those that have GPS
// data. From here courses are edited, added, deleted, downloaded and beamed. While it is open a
// course added from outside shows up in it at once, selected.
#include <algorithm>

#include "courses/course_list.h"
#include "courses/screens/course_screens.h"
#include "infrared/screens/beam_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/course_record.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kCourseListBar = 2014;
constexpr int kGolfCoursesMenu = 2015;
constexpr MenuItem kGolfCoursesItems[] = {{cmd::courseDetails, u"Details"},
                                          {cmd::addCourse, u"Add"},
                                          {cmd::deleteCourse, u"Delete"},
                                          {cmd::downloadCourses, u"Download"},
                                          {cmd::sendCourse, u"Send"}};
constexpr MenuDef kMenus[] = {
    {kGolfCoursesMenu, u"Golf Courses", kGolfCoursesItems},
};
constexpr BarDef kBars[] = {
    {kCourseListBar, kDone, menuKey(kGolfCoursesMenu)},
};

namespace id = ids::courseList;

constexpr char16_t kPromptText[] = u"These are the golf courses currently available.";
constexpr ControlTemplate kPortrait[] = {
    {id::prompt, Ctl::text, kPromptText, 0, 6, 4, 228, 30},
    {id::list, Ctl::listView, nullptr, 0, 0, 38, 240, 256},
};
constexpr ControlTemplate kLandscape[] = {
    {id::prompt, Ctl::text, kPromptText, 0, 6, 2, 308, 30},
    {id::list, Ctl::listView, nullptr, 0, 0, 34, 320, 180},
};
constexpr DialogTemplate kPortraitTemplate{dlg::courseList, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::courseList), kLandscape};

// The list icons: none, and the GPS mark.
enum Icon { kNoGps = 0, kGps = 1 };

struct ListState {
  NewCourseListener previous;  // put back when the list closes
};

// Fills the list and selects the course `select`; without it the row at `row` (kept within the
// list), else the first.
void fillList(Window* w, uint32_t select, int row = 0) {
  lvClear(w, id::list);
  for (const CourseEntry& e : coursesByName())
    lvAddRow(w, id::list, {e.name}, e.id, e.hasGps ? kGps : kNoGps);
  const int count = lvRowCount(w, id::list);
  if (count == 0) return;
  int chosen = std::clamp(row, 0, count - 1);
  for (int r = 0; r < count; ++r)
    if (select != 0 && static_cast<uint32_t>(lvRowData(w, id::list, r)) == select) chosen = r;
  lvSelect(w, id::list, chosen);
}

uint32_t selectedCourse(Window* w) {
  int row = lvSelected(w, id::list);
  return row < 0 ? 0 : static_cast<uint32_t>(lvRowData(w, id::list, row));
}

void init(Window* w, intptr_t param) {
  lvAddColumn(w, id::list, loadText(txt::golfCourse), 40);
  lvFitLastColumn(w, id::list);
  lvSetImages(w, id::list, {"course", "gps"});
  const uint32_t arrived = takeNewCourse(session().newCourse);
  const uint32_t select = arrived != 0 ? arrived : param > 0 ? static_cast<uint32_t>(param) : 0;
  fillList(w, select);
  ListState& state = makeState<ListState>(w);
  state.previous =
      setNewCourseListener(session().newCourse, [w](uint32_t course) { fillList(w, course); });
}

// Details (an existing course) and Add (a new one) store what the editor confirms.
void editCourse(Window* w, bool details) {
  uint32_t course = selectedCourse(w);
  if (details && course == 0) {
    beep();
    return;
  }
  const intptr_t stored = editCourseScreen(w, details ? course : 0);
  if (stored != 0) fillList(w, static_cast<uint32_t>(stored));
}

void deleteSelected(Window* w) {
  uint32_t course = selectedCourse(w);
  if (course == 0) {
    beep();
    return;
  }
  const int row = lvSelected(w, id::list);
  // The course that moves up into the deleted one's place, or the new last one.
  if (tellAskedWrite(w, [course](const Ask& ask) { return deleteCourse(course, ask); }))
    fillList(w, 0, row);
}

void sendSelected(Window* w) {
  CourseRecord course{};
  if (!loadCourse(selectedCourse(w), course)) {
    beep();
    return;
  }
  sendCourseScreen(w, course);
}

// A downloaded course selects itself (selectNewCourse); the rest stays as it was.
void download(Window* w) {
  if (openScreen(dlg::courseSearch, w)) fillList(w, selectedCourse(w), lvSelected(w, id::list));
}

constexpr CommandRow kCommands[] = {
    {cmd::ok, [](Window* w) { endDialog(w, 1); }},
    {cmd::cancel, cancelScreen},  // the Back key
    {cmd::courseDetails, [](Window* w) { editCourse(w, true); }},
    {cmd::addCourse, [](Window* w) { editCourse(w, false); }},
    {cmd::deleteCourse, deleteSelected},
    {cmd::sendCourse, sendSelected},
    {cmd::downloadCourses, download},
};

intptr_t courseListProc(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      init(w, lParam);
      return 1;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const Notify*>(lParam);
      if (n->id != id::list || n->code != NM_DBLCLK) return 0;
      editCourse(w, true);
      return 1;
    }
    case WM_DESTROY:
      if (ListState* state = stateOf<ListState>(w))
        setNewCourseListener(session().newCourse, state->previous);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kCourseListScreen{
    .name = "course_list",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = courseListProc,
    .commands = kCommands,
    .bar = kCourseListBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "golfcourses",
};

}  // namespace cb
