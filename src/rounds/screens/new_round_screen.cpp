// The new round screen (dialog 201): course, tees and the first hole, then the round is stored
// and its players are chosen next.
#include <algorithm>

#include "courses/course_record.h"
#include "platform/locale.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "text/strings.h"
#include "shell/views.h"
#include "store/store.h"

namespace cb {
namespace {

constexpr int kPrompt = 3040;
constexpr int kCourseLabel = 3041;
constexpr int kTeesLabel = 3042;
constexpr int kStartLabel = 3043;
constexpr int kCourse = 1010;
constexpr int kTees = 1014;
constexpr int kStart = 1016;

constexpr ControlTemplate k201[] = {
    {kPrompt, Ctl::text, u"Please enter which golf course and tees you are playing.", 0, 6, 6, 228,
     30},
    {kCourseLabel, Ctl::text, u"Course:", 0, 6, 46, 64, 22},
    {kCourse, Ctl::spinner, nullptr, 0, 72, 46, 162, 22},
    {kTeesLabel, Ctl::text, u"Tees:", 0, 6, 76, 64, 22},
    {kTees, Ctl::spinner, nullptr, 0, 72, 76, 162, 22},
    {kStartLabel, Ctl::text, u"Start on:", 0, 6, 106, 64, 22},
    {kStart, Ctl::spinner, nullptr, 0, 72, 106, 162, 22},
};
constexpr ControlTemplate k401[] = {
    // Two lines: one line of the prompt is wider than the screen.
    {kPrompt, Ctl::text, u"Please enter which golf course and tees you are playing.", 0, 6, 4, 308,
     34},
    {kCourseLabel, Ctl::text, u"Course:", 0, 6, 46, 70, 22},
    {kCourse, Ctl::spinner, nullptr, 0, 80, 46, 232, 22},
    {kTeesLabel, Ctl::text, u"Tees:", 0, 6, 76, 70, 22},
    {kTees, Ctl::spinner, nullptr, 0, 80, 76, 232, 22},
    {kStartLabel, Ctl::text, u"Start on:", 0, 6, 106, 70, 22},
    {kStart, Ctl::spinner, nullptr, 0, 80, 106, 232, 22},
};
constexpr DialogTemplate kT201{201, k201};
constexpr DialogTemplate kT401{401, k401};

uint32_t selectedCourse(Window* w) {
  int i = listSelected(w, kCourse);
  return i < 0 ? 0 : static_cast<uint32_t>(listData(w, kCourse, i));
}

void fillTees(Window* w) {
  listClear(w, kTees);
  CourseRecord course{};
  if (!loadCourse(selectedCourse(w), course)) return;
  int count = teeCount(course);
  for (int t = 0; t < count; ++t)
    listAdd(w, kTees, toWide(course.teeName[t], sizeof course.teeName[t]), t);
  int tee = rememberedTee(course);
  listSelect(w, kTees, tee < count ? tee : 0);
}

// Every course by name, the given one (or the first) selected.
void fillCourses(Window* w, uint32_t select) {
  struct Entry {
    std::u16string name;
    uint32_t id;
  };
  std::vector<Entry> entries;
  for (uint32_t id : CbRecordIds(kCourseDb)) {
    CourseRecord course{};
    if (loadCourse(id, course)) entries.push_back({toWide(course.name, sizeof course.name), id});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.name < b.name; });
  listClear(w, kCourse);
  int chosen = 0;
  for (const Entry& e : entries)
    if (listAdd(w, kCourse, e.name, e.id) >= 0 && e.id == select)
      chosen = listCount(w, kCourse) - 1;
  listSelect(w, kCourse, entries.empty() ? -1 : chosen);
  fillTees(w);
}

void fillStart(Window* w) {
  listAdd(w, kStart, loadText(7056));  // Front 9
  listAdd(w, kStart, loadText(7005));  // Back 9
  for (int hole = 2; hole <= 18; ++hole) listAdd(w, kStart, formatString(7091, {hole}));
  listSelect(w, kStart, 0);
}

void startRound(Window* w) {
  uint32_t course = selectedCourse(w);
  if (!course) {
    beep();
    return;
  }
  int tee = std::max(0, listSelected(w, kTees));
  if (!createRound(course, startHoleOfChoice(listSelected(w, kStart)), tee, screenAsk(w))) {
    beep();
    return;
  }
  // The players of the round come next; until that screen exists the round waits in the list.
  if (!switchToView(kPlayersView)) showRoundList();
}

// Add and Details go to the course editor; the lists are filled again afterwards.
void editCourse(Window* w, int command) {
  uint32_t course = selectedCourse(w);
  if (command == 1012 && !course) {
    beep();
    return;
  }
  intptr_t result = 0;
  if (openScreen(command, w, command == 1012 ? course : 0, &result))
    fillCourses(w, result > 0 ? static_cast<uint32_t>(result) : course);
}

void deleteSelectedCourse(Window* w) {
  uint32_t course = selectedCourse(w);
  if (!course) {
    beep();
    return;
  }
  int row = listSelected(w, kCourse);
  if (!deleteCourse(course, screenAsk(w))) return;
  // The course that moved up into the deleted one's place, or the new last one.
  fillCourses(w, 0);
  int count = listCount(w, kCourse);
  if (count > 0) {
    listSelect(w, kCourse, std::min(row, count - 1));
    fillTees(w);
  }
}

intptr_t newRoundProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t) {
  switch (msg) {
    case WM_INITDIALOG:
      setUpScreen(w, 2004, 0);
      setHelpTopic(w, "course");
      fillCourses(w, 0);
      fillStart(w);
      return 1;
    case WM_COMMAND:
      switch (commandId(wParam)) {
        case IDOK:
          startRound(w);
          return 1;
        case IDCANCEL:
          showRoundList();
          return 1;
        case kCourse:
          if (commandCode(wParam) == CBN_SELCHANGE) fillTees(w);
          return 1;
        case 1011:
        case 1012:
          editCourse(w, commandId(wParam));
          return 1;
        case 1013:
          deleteSelectedCourse(w);
          return 1;
        default:
          return 0;
      }
    case WM_CLOSE:
      postMessage(mainWindow(), WM_CLOSE);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

const TemplateSet kNewRoundScreen{&kT201, nullptr, &kT401};
DialogProc const kNewRoundProc = newRoundProc;

Window* makeNewRoundView() { return createView(mainWindow(), newRoundProc, kNewRoundScreen); }

}  // namespace cb
