// How the commands read the records a round needs: through the loaders the screens use, so that
// a record of the wrong size is refused alike everywhere and named in the same words on
// standard error ("course 10003 is damaged") before the command exits with status 1.
#pragma once

#include <cstdint>
#include <string>

#include "records/course_record.h"
#include "records/round_record.h"

namespace cb::cli {

enum class Found { ok, absent, damaged };

// "round 10004 is damaged", "course 10003 is damaged", ...
std::string damagedText(const std::string& kind, uint32_t id);

// The round: damaged also when its start hole or a tee is out of range. Says nothing.
Found readRound(uint32_t id, RoundRecord& round);
// The course the round is played on. A damaged one is named on standard error; an absent one is
// left to the caller (some commands go on with "Unknown course").
Found readCourseOf(const RoundRecord& round, CourseRecord& course);
// False, having named the first damaged one, when a player record of the round's players is
// damaged: its names and handicap would be made up.
bool playersReadable(const RoundRecord& round);

}  // namespace cb::cli
