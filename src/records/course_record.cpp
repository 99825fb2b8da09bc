/*
 * Reads and writes courses in the store, keeps their names distinct, and looks after the notes,
 * GPS record and message that hang on a course by id. The accessors check tee, hole and sex before
 * they index, so callers may pass unchecked numbers. Changes go to the caller's record in memory
 * first and reach the store through saveCourse or addCourse; makeUniqueCourseName leaves that step
 * to its caller. Deleting a course runs as one batch, while checkCourseAd makes its small updates
 * one by one and shows the message whether or not they succeed.
 */
#include "records/course_record.h"

#include <cstring>
#include <map>
#include <string_view>

#include "platform/locale.h"
#include "records/round_record.h"
#include "store/store.h"

namespace cb {
namespace {

bool validSex(int sex) { return sex == 0 || sex == 1; }

// The zero-terminated text at offset within the record; empty when the offset lies outside.
std::u16string textAt(const uint8_t* data, size_t size, size_t offset) {
  if (offset >= size) return {};
  // The length passed on is what remains after offset, so a text lacking its zero stops at the end
  // of the record.
  return toWide(fieldText(reinterpret_cast<const char*>(data) + offset, size - offset));
}

}  // namespace

CourseRecord blankCourse() {
  CourseRecord course{};
  course.id = kUnsavedCourseId;
  return course;
}

bool validTee(int tee) { return tee >= 0 && tee < kTeeCount; }

bool validHole(int hole) { return hole >= 0 && hole < kCourseHoleCount; }

// An invalid tee or hole gives the same 0 as a par not entered, so the result alone can't tell the
// two apart; the accessors below share this.
int coursePar(const CourseRecord& course, int tee, int hole) {
  return validTee(tee) && validHole(hole) ? course.par[tee][hole] : 0;
}

int strokeIndex(const CourseRecord& course, int tee, int hole) {
  return validTee(tee) && validHole(hole) ? course.holeHandicap[tee][hole] : 0;
}

int storedLength(const CourseRecord& course, int tee, int hole) {
  return validTee(tee) && validHole(hole) ? course.length[tee][hole] : 0;
}

int courseRating(const CourseRecord& course, int tee, int sex) {
  return validTee(tee) && validSex(sex) ? course.rating[tee][sex] : 0;
}

int courseSlope(const CourseRecord& course, int tee, int sex) {
  return validTee(tee) && validSex(sex) ? course.slope[tee][sex] : 0;
}

int totalPar(const CourseRecord& course, int tee) {
  return validTee(tee) ? course.teeTotalPar[tee] : 0;
}

bool lengthsInMeters(const CourseRecord& course) {
  return (course.courseFlags & kCourseMetersFlag) != 0;
}

uint8_t sumOfPars(const CourseRecord& course, int tee) {
  if (!validTee(tee)) return 0;
  unsigned sum = 0;
  for (int h = 0; h < kCourseHoleCount; ++h) sum += course.par[tee][h];
  return static_cast<uint8_t>(sum);
}

// Reads into a local record and copies it out only when whole, which is what keeps destination
// intact on failure.
int loadCourse(uint32_t id, CourseRecord& destination, bool* damaged) {
  CourseRecord course{};
  const RecordState state = CbReadWholeRecord(kCourseDb, &course, sizeof course, id);
  if (damaged != nullptr) *damaged = state == RecordState::damaged;
  if (state != RecordState::whole) return 0;
  destination = course;
  return 1;
}

// course.id picks the record to overwrite, so a course still carrying kUnsavedCourseId has to go
// through addCourse instead.
WriteResult saveCourse(const CourseRecord& course) {
  return cbWrite(CbUpdateRecord(kCourseDb, &course, sizeof course, course.id));
}

WriteResult addCourse(CourseRecord& course) {
  CourseRecord copy = course;
  uint32_t id = 0;
  const WriteResult result = cbWrite(CbNewRecord(kCourseDb, &copy, sizeof copy, &id, 1));
  if (result == WriteResult::saved) course.id = id;
  return result;
}

bool courseInUse(uint32_t id) {
  RoundRecord round{};
  uint32_t key = 0;
  for (int more = CbFirstRecord(kRoundDb, &round, sizeof round, &key); more == 1;
       more = CbNextRecord(kRoundDb, &round, sizeof round, &key)) {
    if (round.courseId == id) return true;
    // Cleared before the next read so that no field of the previous round can linger in the
    // buffer.
    round = RoundRecord{};
  }
  return false;
}

namespace {

// Deletes a record that hangs on a course; one already gone is no failure.
WriteResult deleteHanging(int db, uint32_t id) {
  // An id of 0 means nothing hangs there. Counting that as saved lets deleteCourse carry on with
  // the next record.
  if (id == 0 || !CbFindRecord(db, id)) return WriteResult::saved;
  return cbWrite(CbDeleteRecord(db, id));
}

}  // namespace

WriteResult deleteCourse(uint32_t id, const Ask& ask) {
  if (courseInUse(id)) {
    ask.message(kMsgCourseHasRound, {}, AskIcon::stop);
    return WriteResult::refused;
  }
  // Both refusals come before the batch is opened, so returning here leaves nothing to abort.
  if (!ask.question(kMsgReallyDeleteCourse)) return WriteResult::refused;
  // The course goes with its message, notes and GPS record, all of them or none.
  WriteResult result = cbWrite(CbBeginBatch());
  if (result != WriteResult::saved) return result;
  CourseRecord course{};
  // A course that can't be loaded gives no ids to follow, so only its own record is deleted below.
  if (loadCourse(id, course) == 1) {
    result = deleteHanging(kAdDb, course.adId);
    result = firstNotSaved(result, deleteHanging(kNoteDb, course.courseNoteId));
    for (int h = 0; h < kCourseHoleCount && isSaved(result); ++h)
      result = deleteHanging(kNoteDb, course.holeNoteId[h]);
    result = firstNotSaved(result, deleteHanging(kGpsDb, course.gpsId));
  }
  if (isSaved(result)) result = cbWrite(CbDeleteRecord(kCourseDb, id));
  // Any failed delete above ends here, and the abort brings back the records already deleted in
  // this batch.
  if (!isSaved(result)) {
    CbAbortBatch();
    return result;
  }
  return cbWrite(CbCommitBatch());
}

// Counting stops at the first empty name: with tees 0, 1 and 3 named the result is 2.
int teeCount(const CourseRecord& course) {
  int n = 0;
  while (n < kTeeCount && course.teeName[n][0] != 0) ++n;
  return n;
}

int convertLength(int length, bool fromMeters, bool toMeters) {
  if (length == 0 || fromMeters == toMeters) return length;
  // Integer arithmetic with four decimals; adding 5000 before the division rounds to nearest. 150
  // meters: 1640400 + 5000, divided by 10000, gives 164 yards; 164 yards: 1499616 + 5000 gives 150
  // meters again.
  return fromMeters ? (length * 10936 + 5000) / 10000 : (length * 9144 + 5000) / 10000;
}

int holeLengthIn(const CourseRecord& course, int tee, int hole, bool meters) {
  return convertLength(storedLength(course, tee, hole), lengthsInMeters(course), meters);
}

std::optional<CourseName> uniqueCourseName(
    const CourseRecord& course, const std::function<bool(const CourseRecord& stored)>& same) {
  const std::string incoming(fieldText(course.name, sizeof course.name));
  // 36 characters plus a three-character suffix make 39, which leaves room for the closing zero in
  // the 40-byte name.
  const std::string base = incoming.substr(0, 36);
  // One pass over the store: the first course of every name that a candidate can have.
  struct Stored {
    CourseRecord record;
    uint32_t key;
  };
  std::map<std::string, Stored, std::less<>> taken;
  CourseRecord stored{};
  uint32_t key = 0;
  for (int more = CbFirstRecord(kCourseDb, &stored, sizeof stored, &key); more == 1;
       more = CbNextRecord(kCourseDb, &stored, sizeof stored, &key)) {
    std::string_view name = fieldText(stored.name, sizeof stored.name);
    // Wider than the candidates need: any name continuing base with '[' is kept, and the exact
    // lookups below ignore the extras.
    if (name == incoming || (name.starts_with(base) && name.substr(base.size()).starts_with('['))) {
      taken.emplace(name, Stored{stored, key});  // keeps the first of a name
    }
    stored = CourseRecord{};
  }
  std::string working = incoming;
  // Counters run through the printable characters after "9" (":" ";" "<" ... "~"); past those
  // only control characters are left, so give up rather than make such a name.
  for (int counter = '1';; ++counter) {
    auto found = taken.find(working);
    if (found == taken.end()) return CourseName{working, 0};
    // Asked for each taken candidate in turn, so a course received again is also recognised under
    // a suffixed name it was given earlier.
    if (same && same(found->second.record)) return CourseName{working, found->second.key};
    if (counter > '~') return std::nullopt;
    working = base + '[' + static_cast<char>(counter) + ']';
  }
}

int makeUniqueCourseName(CourseRecord& course, bool* changed) {
  if (changed != nullptr) *changed = false;
  std::optional<CourseName> unique = uniqueCourseName(course);
  if (!unique) return 0;
  const bool renamed = unique->name != fieldText(course.name, sizeof course.name);
  if (renamed) {
    // The whole field is zeroed first, so no tail of the old name stays behind a shorter one and
    // the new name is terminated.
    std::memset(course.name, 0, sizeof course.name);
    std::memcpy(course.name, unique->name.data(), unique->name.size());
  }
  if (changed != nullptr) *changed = renamed;
  return 1;
}

WriteResult rememberTee(CourseRecord& course, int tee) {
  if (!validTee(tee)) return WriteResult::refused;
  // 0xFFF1 clears just the bits of kCourseTeeMask and keeps the meters flag and the rest. Tee 3 is
  // stored as 6.
  course.courseFlags =
      static_cast<uint16_t>((course.courseFlags & 0xFFF1) | static_cast<unsigned>(tee << 1));
  return saveCourse(course);
}

int rememberedTee(const CourseRecord& course) {
  int tee = (course.courseFlags & kCourseTeeMask) >> 1;
  // Three bits can hold 0 to 7, but 5 to 7 name no tee and fall back to the first.
  return validTee(tee) ? tee : 0;
}

std::optional<CourseAdMessage> parseAdRecord(const uint8_t* data, size_t size) {
  if (data == nullptr || size < sizeof(AdRecord)) return std::nullopt;
  AdRecord head;
  std::memcpy(&head, data, sizeof head);
  return CourseAdMessage{textAt(data, size, head.headlineOffset),
                         textAt(data, size, head.bodyOffset)};
}

std::optional<CourseAdMessage> checkCourseAd(CourseRecord& course, uint32_t now) {
  if (course.id == 0 || course.adId == 0) return std::nullopt;
  const uint32_t adId = course.adId;
  auto bytes = CbReadRecordCopy(kAdDb, adId);
  if (!bytes) return std::nullopt;
  // The texts are decoded into strings of their own before anything is deleted, so the last
  // allowed showing can still be returned. A record too short to decode is left as it is.
  auto message = parseAdRecord(bytes->data(), bytes->size());
  if (!message) return std::nullopt;
  AdRecord head;
  std::memcpy(&head, bytes->data(), sizeof head);
  if (head.expiresAt != 0 && now >= head.expiresAt) {
    CbDeleteRecord(kAdDb, adId);
    course.adId = 0;
    saveCourse(course);
    return std::nullopt;
  }
  // Count this showing. Store failures here are ignored: the message is shown all the same.
  if (head.showingsLeft == 1) {
    // The course drops the id before the message is deleted; a count of 0 enters neither branch
    // and stays unlimited.
    course.adId = 0;
    saveCourse(course);
    CbDeleteRecord(kAdDb, adId);
  } else if (head.showingsLeft > 1) {
    head.showingsLeft = static_cast<uint16_t>(head.showingsLeft - 1);
    // Only the head is replaced in the copy, so the texts behind it are written back unchanged. A
    // count of 2 becomes 1, and the next showing then deletes the message.
    std::memcpy(bytes->data(), &head, sizeof head);
    CbUpdateRecord(kAdDb, bytes->data(), static_cast<uint32_t>(bytes->size()), adId);
  }
  return message;
}

}  // namespace cb
