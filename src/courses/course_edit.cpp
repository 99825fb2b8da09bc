/*
 * Moves what is typed about a course into a CourseRecord in memory and checks it on the way. A tee
 * goes out through teeEntriesOf and comes back through takeTeeEntries; the rows of one hole go
 * through firstHoleTeeClash and then takeHoleTeeEntries. The writing functions narrow ints to the
 * record's small fields by cast, so firstBadEntry and the clash search have to run before them.
 * The store is reached only by storeEditedCourse and dropNotesOfUnstoredCourse.
 */
#include "courses/course_edit.h"

#include <cstdio>
#include <cstring>

#include "platform/locale.h"
#include "store/store.h"
#include "text/numbers.h"

namespace cb {
namespace {

bool teeNamed(const CourseRecord& course, int tee) { return course.teeName[tee][0] != 0; }

uint8_t byteOf(int value) { return static_cast<uint8_t>(value); }

}  // namespace

void fillTeeNameGaps(CourseRecord& course) {
  bool namedAfter = false;
  // Going backwards, namedAfter already knows whether a later tee has a name, so one pass is
  // enough. With names at indexes 0 and 3 only, indexes 2 and 1 become "Tee #3" and "Tee #2",
  // while the empty tees after 3 stay empty.
  for (int t = kTeeCount - 1; t >= 0; --t) {
    if (teeNamed(course, t)) {
      namedAfter = true;
    } else if (namedAfter) {
      // As large as the field and zeroed, so the copy also clears every byte behind the new name.
      char name[sizeof course.teeName[t]] = {};
      std::snprintf(name, sizeof name, "Tee #%d", t + 1);
      std::memcpy(course.teeName[t], name, sizeof name);
    }
  }
}

bool hasNameAndFirstTee(const CourseRecord& course) {
  return course.name[0] != 0 && teeNamed(course, 0);
}

void setLengthsInMeters(CourseRecord& course, bool meters) {
  course.courseFlags = static_cast<uint16_t>(meters ? course.courseFlags | kCourseMetersFlag
                                                    : course.courseFlags & ~kCourseMetersFlag);
}

TeeEntries teeEntriesOf(const CourseRecord& course, int tee) {
  TeeEntries e;
  for (int s = 0; s < 2; ++s) {
    e.rating[s] = courseRating(course, tee, s);
    e.slope[s] = courseSlope(course, tee, s);
  }
  for (int h = 0; h < kCourseHoleCount; ++h) {
    e.length[h] = storedLength(course, tee, h);
    e.par[h] = coursePar(course, tee, h);
    e.strokeIndex[h] = strokeIndex(course, tee, h);
  }
  return e;
}

RatingParts ratingParts(int tenths) {
  // Negative values count as no rating too. 724 gives "72" and "4", 5 gives "0" and "5".
  if (tenths <= 0) return {};
  return {utf8ToWide(std::to_string(tenths / 10)), utf8ToWide(std::to_string(tenths % 10))};
}

int ratingFromParts(std::u16string_view whole, std::u16string_view tenth) {
  std::u16string joined(whole);
  joined += u'.';
  joined += tenth;
  return parseTenths(joined);
}

int teeScreenPar(int typed) {
  if (typed == 0) return 0;
  // 1 and negative values become 2, 12 becomes 9.
  return typed < 2 ? 2 : typed > 9 ? 9 : typed;
}

bool strokeIndexFits(int index) { return index >= 0 && index <= kCourseHoleCount; }

BadEntry firstBadEntry(const TeeEntries& entries) {
  // Slopes come first, so a bad slope hides a bad stroke index. Without this check the byte cast
  // in takeTeeEntries would turn a slope of 300 into 44.
  for (int s = 0; s < 2; ++s)
    if (entries.slope[s] < 0 || entries.slope[s] > 255) return {TeeField::slope, s};
  for (int h = 0; h < kCourseHoleCount; ++h)
    if (!strokeIndexFits(entries.strokeIndex[h])) return {TeeField::strokeIndex, h};
  return {};
}

std::optional<HolePair> firstSharedStrokeIndex(const std::array<int, kCourseHoleCount>& index) {
  for (int a = 0; a < kCourseHoleCount; ++a) {
    // Holes not entered yet all hold 0 and do not clash with each other.
    if (index[a] == 0) continue;
    for (int b = a + 1; b < kCourseHoleCount; ++b)
      if (index[b] == index[a]) return HolePair{a, b};
  }
  return std::nullopt;
}

int takeTeeEntries(CourseRecord& course, int tee, const TeeEntries& entries, const Ask& ask) {
  // An invalid tee also gives 0, but without a message.
  if (!validTee(tee)) return 0;
  // Searched before the first write, so a refused tee leaves the course as it was. The message
  // counts holes from 1, the pair from 0.
  if (auto pair = firstSharedStrokeIndex(entries.strokeIndex)) {
    ask.message(kMsgSameStrokeIndex,
                {int64_t{pair->first + 1}, int64_t{pair->second + 1},
                 toWide(course.teeName[tee], sizeof course.teeName[tee])},
                AskIcon::warning);
    return 0;
  }
  for (int s = 0; s < 2; ++s) {
    course.rating[tee][s] = static_cast<uint16_t>(entries.rating[s]);
    course.slope[tee][s] = byteOf(entries.slope[s]);
  }
  bool allPars = true;
  for (int h = 0; h < kCourseHoleCount; ++h) {
    course.length[tee][h] = static_cast<uint16_t>(entries.length[h]);
    course.par[tee][h] = byteOf(teeScreenPar(entries.par[h]));
    course.holeHandicap[tee][h] = byteOf(entries.strokeIndex[h]);
    // Judges the par as stored, after teeScreenPar, not as typed.
    allPars = allPars && course.par[tee][h] != 0;
  }
  // A tee with a hole left open keeps the total it had: a partial sum would be no total at all.
  if (allPars) course.teeTotalPar[tee] = sumOfPars(course, tee);
  return 1;
}

std::vector<int> namedTees(const CourseRecord& course) {
  std::vector<int> tees;
  for (int t = 0; t < kTeeCount; ++t)
    if (teeNamed(course, t)) tees.push_back(t);
  return tees;
}

std::optional<RowClash> firstHoleTeeClash(const CourseRecord& course, int hole,
                                          const std::vector<HoleTeeEntry>& rows) {
  for (size_t r = 0; r < rows.size(); ++r) {
    const HoleTeeEntry& row = rows[r];
    if (row.strokeIndex == 0 || !validTee(row.tee)) continue;
    // The edited hole is skipped because its stored index is about to be replaced by the row's.
    for (int h = 0; h < kCourseHoleCount; ++h)
      if (h != hole && strokeIndex(course, row.tee, h) == row.strokeIndex)
        return RowClash{static_cast<int>(r), h};
  }
  return std::nullopt;
}

void takeHoleTeeEntries(CourseRecord& course, int hole, const std::vector<HoleTeeEntry>& rows) {
  if (!validHole(hole)) return;
  for (const HoleTeeEntry& row : rows) {
    if (!validTee(row.tee)) continue;
    course.length[row.tee][hole] = static_cast<uint16_t>(row.length);
    course.par[row.tee][hole] = byteOf(row.par);
    course.holeHandicap[row.tee][hole] = byteOf(row.strokeIndex);
  }
  // Summed only after every row is written, so each total includes the new pars.
  for (const HoleTeeEntry& row : rows)
    if (validTee(row.tee)) course.teeTotalPar[row.tee] = sumOfPars(course, row.tee);
}

WriteResult storeEditedCourse(const CourseRecord& course, CourseRecord& openCourse) {
  const WriteResult result = saveCourse(course);
  // The open copy follows only after a successful save, so a failed one leaves it unchanged.
  if (isSaved(result) && openCourse.id == course.id) openCourse = course;
  return result;
}

void copyNoteReferences(const CourseRecord& from, CourseRecord& to) {
  // Only the ids are copied; both records then refer to the same notes.
  to.courseNoteId = from.courseNoteId;
  for (int h = 0; h < kCourseHoleCount; ++h) to.holeNoteId[h] = from.holeNoteId[h];
}

void dropNotesOfUnstoredCourse(const CourseRecord& course) {
  // Without a batch nothing is deleted. The course is const and keeps its note ids, so the caller
  // must not use them afterwards.
  if (CbBeginBatch() != 1) return;
  if (course.courseNoteId != 0) CbDeleteRecord(kNoteDb, course.courseNoteId);
  for (int h = 0; h < kCourseHoleCount; ++h)
    if (course.holeNoteId[h] != 0) CbDeleteRecord(kNoteDb, course.holeNoteId[h]);
  CbCommitBatch();
}

}  // namespace cb
