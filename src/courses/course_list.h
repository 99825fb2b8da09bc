// The library of courses as the lists show it, and the course added from outside (a course file
// handed over by a second process, a download) that the open course list or picker selects, or
// the next course list preselects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "session/round_session.h"

namespace cb {

struct CourseEntry {
  std::u16string name;
  uint32_t id;
  bool hasGps = false;  // the course has a GPS record
};
// Every readable course, by name (courses of the same name keep the store's order).
std::vector<CourseEntry> coursesByName();

// The order of course names in every list: letters without their case (Windows-1252's accented
// capitals too), so "augusta" sorts with the A's and not after "Zebra".
bool courseNameLess(std::u16string_view a, std::u16string_view b);

// A course added from outside, handed over through the session's NewCourseHandover: the open
// screen that shows it at once (the course list or the course picker) listens; setting a
// listener returns the one it replaces, which the screen puts back when it closes.
NewCourseListener setNewCourseListener(NewCourseHandover& handover, NewCourseListener listener);
// A course added from outside: the open list selects it; with none open it is remembered.
void selectNewCourse(NewCourseHandover& handover, uint32_t id);
// The remembered course, once: 0 when none.
uint32_t takeNewCourse(NewCourseHandover& handover);

}  // namespace cb
