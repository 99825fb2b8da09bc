// Writes a course (and its GPS record) as a course text, the form parseCourseText reads: for
// export to a ".gdx" file, and for whatever serves courses to the program.
//
// The text carries every field of the course but those that only mean something in one store
// (id, the note, message and GPS ids) and teeTotalPar, which the reader sets to the sum of the
// tee's pars. Of the GPS record it carries the 18 hole blocks but not the id and the reserved
// head, nor the two reserved bytes of each position. Texts end at their first zero byte (and
// at their field's size less one); a carriage return or line feed in one is written as a space.
// Values wider than the text's fixed columns are written as 0: a par above 9, a stroke index
// above 99, and in a position a differential above 9, satellites or minutes above 99, minute
// fractions above 9999 and hemisphere codes other than N or S, E or W. A course the program's
// screens made never holds one of them.
#pragma once

#include <string>
#include <string_view>

#include "courses/course_text.h"
#include "records/course_record.h"
#include "records/gps_record.h"

namespace cb {

// The plain course text, lines ended by carriage return and line feed, Windows-1252 as stored.
// gps: the course's GPS record, or null for a course without one (no GPS section is written).
std::string courseText(const CourseRecord& course, const GpsRecord* gps);

// The enciphered form as a ".gdx" file holds it: the carriage return and line feed marker, then
// the text enciphered with RC4 under key.
std::string encipherCourseText(std::string_view plain, const CourseKey& key);

}  // namespace cb
