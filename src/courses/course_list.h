// The library of courses as the lists show it, and the course handed over by a second process
// (a course file imported from the command line) that the next course list preselects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cb {

struct CourseEntry {
  std::u16string name;
  uint32_t id;
};
// Every readable course, by name (courses of the same name keep the store's order).
std::vector<CourseEntry> coursesByName();

void rememberNewCourse(uint32_t id);
// The remembered course, once: 0 when none.
uint32_t takeNewCourse();

}  // namespace cb
