/*
 * Lists the stored courses sorted by name and passes on the id of a course added from outside.
 * Such an id goes straight to the listener when one is set; otherwise it waits in the hand-over
 * until takeNewCourse fetches and clears it.
 */
#include "courses/course_list.h"

#include <algorithm>

#include "platform/locale.h"
#include "records/course_record.h"
#include "store/store.h"

namespace cb {
namespace {

// A letter of the record's code page in its lower case; anything else as it is.
char16_t folded(char16_t c) {
  // Lower case lies 32 above the capital here, as 0xC0 and 0xE0. 0xD7 is the multiplication sign
  // and has no case.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  switch (c) {
    case 0x0152:  // OE
    case 0x0160:  // S caron
    case 0x017D:  // Z caron
      return c + 1;
    case 0x0178:  // Y diaeresis
      return 0xFF;
    default:
      return c;
  }
}
}  // namespace

bool courseNameLess(std::u16string_view a, std::u16string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return folded(x) < folded(y); });
}

std::vector<CourseEntry> coursesByName() {
  std::vector<CourseEntry> entries;
  for (uint32_t id : CbRecordIds(kCourseDb)) {
    CourseRecord course{};
    // A record that fails to load is left out of the list.
    if (loadCourse(id, course))
      entries.push_back({toWide(course.name, sizeof course.name), id, course.gpsId != 0});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const CourseEntry& a, const CourseEntry& b) {
    return courseNameLess(a.name, b.name);
  });
  return entries;
}

NewCourseListener setNewCourseListener(NewCourseHandover& handover, NewCourseListener listener) {
  // After the swap the parameter holds the previous listener.
  std::swap(handover.listener, listener);
  return listener;
}

void selectNewCourse(NewCourseHandover& handover, uint32_t id) {
  if (handover.listener) {
    // Cleared so that an older id cannot turn up later.
    handover.remembered = 0;
    handover.listener(id);
  } else {
    handover.remembered = id;
  }
}

uint32_t takeNewCourse(NewCourseHandover& handover) {
  uint32_t id = handover.remembered;
  handover.remembered = 0;
  return id;
}

}  // namespace cb
