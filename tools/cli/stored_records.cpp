/*
 * Turns the loaders' return value and damaged flag into the outcomes of Found, and reports damaged
 * courses and players itself, while a damaged round is left to the caller to report.
 */
#include "stored_records.h"

#include "cli_text.h"
#include "records/player_record.h"

namespace cb::cli {

std::string damagedText(const std::string& kind, uint32_t id) {
  return kind + " " + std::to_string(id) + " is damaged";
}

Found readRound(uint32_t id, RoundRecord& round) {
  bool damaged = false;
  if (loadRound(id, round, &damaged) == 1) return Found::ok;
  return damaged ? Found::damaged : Found::absent;
}

Found readCourseOf(const RoundRecord& round, CourseRecord& course) {
  bool damaged = false;
  if (loadCourse(round.courseId, course, &damaged) == 1) return Found::ok;
  if (!damaged) return Found::absent;
  fail(damagedText("course", round.courseId));
  return Found::damaged;
}

bool playersReadable(const RoundRecord& round) {
  for (const PlayerSlot& slot : round.slots) {
    const uint32_t id = slot.playerId;
    PlayerRecord player{};
    bool damaged = false;
    // An id of 0 marks an empty slot and is not read. A player record that is merely absent
    // passes; only a damaged one refuses the round.
    if (id != 0 && loadPlayer(id, player, &damaged) != 1 && damaged) {
      fail(damagedText("player", id));
      return false;
    }
  }
  return true;
}

}  // namespace cb::cli
