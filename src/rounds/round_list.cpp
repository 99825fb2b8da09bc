#include "rounds/round_list.h"

#include <algorithm>

#include "platform/locale.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "session/round_session.h"
#include "store/settings.h"
#include "store/store.h"
#include "text/times.h"

namespace cb {
namespace {
// An injection hook, not state: the shell hands over the platform's service once at start-up.
bool (*gKeepAwake)(bool on) = nullptr;
}  // namespace

// Compares instead of subtracting, since an unsigned difference would wrap: keys 5 and 3 give -1,
// so 5 comes first.
int compareRoundKeys(uint32_t a, uint32_t b) { return a > b ? -1 : a < b ? 1 : 0; }

std::vector<RoundLine> roundListLines(uint32_t now) {
  std::vector<RoundLine> lines;
  // Ids first: reading courses while an enumeration is open is allowed, but this is simpler.
  for (uint32_t id : CbRecordIds(kRoundDb)) {
    RoundRecord round{};
    const RecordState state = CbReadWholeRecord(kRoundDb, &round, sizeof round, id);
    if (state == RecordState::absent) continue;
    RoundLine line{};
    line.id = id;
    if (state == RecordState::damaged) {
      // Listed last with nothing read from it, so that it can still be deleted; resuming it says
      // that it is damaged.
      line.course = u"Unknown course";
      lines.push_back(std::move(line));
      continue;
    }
    line.sortKey = round.startTime ? round.startTime : now;
    line.date = formatShortDate(line.sortKey);
    int total = 0;
    for (int h = 0; h < kHoleCount; ++h) total += round.slots[0].gross[h];
    if (total) line.total = utf8ToWide(std::to_string(total));
    CourseRecord course{};
    line.course = loadCourse(round.courseId, course) ? toWide(course.name, sizeof course.name)
                                                     : u"Unknown course";
    lines.push_back(std::move(line));
  }
  std::stable_sort(lines.begin(), lines.end(), [](const RoundLine& a, const RoundLine& b) {
    return compareRoundKeys(a.sortKey, b.sortKey) < 0;
  });
  return lines;
}

void setRoundInPlay(RoundSession& session, bool on) {
  session.inPlay = on;
  updateKeepAwake(session);
}

void setKeepAwakeService(bool (*keepAwake)(bool on)) { gKeepAwake = keepAwake; }
void updateKeepAwake(const RoundSession& session) {
  if (gKeepAwake) gKeepAwake(session.inPlay && dwordSetting(kGpsNoSuspendValue) != 0);
}

WriteResult createRound(RoundSession& session, uint32_t courseId, int startHole, int tee,
                        const Ask& ask) {
  CourseRecord& course = session.course;
  if (!loadCourse(courseId, course)) return WriteResult::refused;
  rememberTee(course, tee);  // only a choice remembered for the next round: the round goes on
  RoundRecord& round = session.round;
  round = newRoundRecord(courseId, startHole, tee, roundOptions());
  session.games = GameSet{};
  courseHandicapFor(round, course, session.games, 0, ask);
  setRoundInPlay(session, false);
  const WriteResult result = addRound(round, roundOptions());
  if (!isSaved(result)) return result;
  writeDwordSetting(kStartupRoundValue, round.id);
  return result;
}

RoundView viewForRound(const RoundRecord& round) {
  if (round.finishTime) return RoundView::summary;
  if (round.startTime) return RoundView::holeView;
  return RoundView::players;
}

namespace {

// Reads the round, and its course when withCourse, telling a damaged record.
bool readRoundAndCourse(uint32_t id, bool withCourse, RoundRecord& round, CourseRecord& course,
                        HeldGameCount& held, const Ask& ask) {
  bool damaged = false;
  if (!loadRound(id, round, held, &damaged)) {
    if (damaged) ask.message(kMsgRoundDamaged, {int64_t{id}}, AskIcon::stop);
    return false;
  }
  if (!withCourse) return true;
  if (!loadCourse(round.courseId, course, &damaged)) {
    if (damaged) ask.message(kMsgCourseDamaged, {int64_t{round.courseId}}, AskIcon::stop);
    return false;
  }
  return true;
}

}  // namespace

int openRound(RoundSession& session, uint32_t id, const Ask& ask) {
  RoundRecord round{};
  CourseRecord course{};
  if (!readRoundAndCourse(id, true, round, course, session.games.held, ask)) return 0;
  session.round = round;
  session.course = course;
  // An unreadable set opens without games; loading starts the set afresh but keeps a count held
  // for this round.
  loadGameSet(session.round, session.games);
  writeDwordSetting(kStartupRoundValue, id);
  setRoundInPlay(session, session.round.startTime != 0);
  return 1;
}

void forgetOpenRound(RoundSession& session) {
  writeDwordSetting(kStartupRoundValue, 0);
  setRoundInPlay(session, false);  // no round is in play once it is put away
}

int loadSelectedRound(RoundSession& session, uint32_t id, bool withCourse, const Ask& ask) {
  RoundRecord round{};
  CourseRecord course{};
  if (!readRoundAndCourse(id, withCourse, round, course, session.games.held, ask)) return 0;
  session.round = round;
  if (withCourse) session.course = course;
  return 1;
}

int startHoleOfChoice(int choice) {
  if (choice <= 0) return 0;
  if (choice == 1) return 9;
  // Entry 18 gives 17, and the cap keeps a larger choice there too.
  return std::min(choice - 1, 17);  // "Hole k" is entry k and starts at index k - 1
}

}  // namespace cb
