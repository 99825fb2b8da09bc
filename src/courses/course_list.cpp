/*
 * Lists the stored courses by name and passes on the id of a newly added one. selectNewCourse
 * calls the installed listener at once or, with none, keeps the id in gNewCourse until
 * takeNewCourse reads and clears it.
 */
#include "courses/course_list.h"

#include <algorithm>

#include "courses/course_record.h"
#include "platform/locale.h"
#include "store/store.h"

namespace cb {
namespace {
uint32_t gNewCourse = 0;
NewCourseListener gListener;
}  // namespace

std::vector<CourseEntry> coursesByName() {
  std::vector<CourseEntry> entries;
  for (uint32_t id : CbRecordIds(kCourseDb)) {
    CourseRecord course{};
    if (loadCourse(id, course))
      entries.push_back({toWide(course.name, sizeof course.name), id, course.gpsId != 0});
  }
  // Compares UTF-16 units, so "Z" sorts before "a".
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CourseEntry& a, const CourseEntry& b) { return a.name < b.name; });
  return entries;
}

NewCourseListener setNewCourseListener(NewCourseListener listener) {
  std::swap(gListener, listener);
  return listener;
}

void selectNewCourse(uint32_t id) {
  if (gListener) {
    // Drops an id kept earlier, so a later takeNewCourse cannot return it.
    gNewCourse = 0;
    gListener(id);
  } else {
    gNewCourse = id;
  }
}

void rememberNewCourse(uint32_t id) { selectNewCourse(id); }

uint32_t takeNewCourse() {
  uint32_t id = gNewCourse;
  gNewCourse = 0;
  return id;
}

}  // namespace cb
