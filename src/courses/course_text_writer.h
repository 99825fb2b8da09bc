// Writes a course (and its GPS record) as a course text, the form parseCourseText reads: for
// export to a ".gdx" file, and for whatever serves courses to the program.
//
// The text carries every field of the course but those that only mean something in one store
// (id, the note, message and GPS ids) and teeTotalPar, which the reader sets to the sum of the
// tee's pars. Of the GPS record it carries the 18 hole blocks but not the id and the reserved
// head. A few values are wider than the text's fixed columns and are written as 0 (see
// course_text_writer.cpp); a course the program's screens made never holds one.
#pragma once

#include <string>
#include <string_view>

#include "courses/course_record.h"
#include "courses/course_text.h"
#include "gps/gps_record.h"

namespace cb {

// The plain course text, lines ended by carriage return and line feed, Windows-1252 as stored.
// gps: the course's GPS record, or null for a course without one (no GPS section is written).
std::string courseText(const CourseRecord& course, const GpsRecord* gps);

// The enciphered form as a ".gdx" file holds it: the carriage return and line feed marker, then
// the text enciphered with RC4 under key.
std::string encipherCourseText(std::string_view plain, const CourseKey& key);

}  // namespace cb
