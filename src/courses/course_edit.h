// What the course screens check and compute before a course is stored: the editor's tee names,
// the tee screen's entries and the hole's tee details. The screens read their fields into the
// plain values below and show what these functions decide.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ask.h"
#include "records/course_record.h"

namespace cb {

// Message numbers of the course screens.
constexpr int kMsgTeeDetailsHint = 7031;         // "Enter detailed tee information ..."
constexpr int kMsgCourseNeedsNameAndTee = 7032;  // "A course name and at least one tee name ..."
constexpr int kMsgSameStrokeIndex = 7041;        // "Holes %d and %d now have the same handicap ..."

// Field limits of the editors, in characters (the record's field less its zero) or digits.
constexpr int kTeeNameChars = 12;
constexpr int kRatingWholeDigits = 2;
constexpr int kRatingTenthDigits = 1;
constexpr int kSlopeDigits = 3;
constexpr int kLengthDigits = 3;
constexpr int kParDigits = 1;
constexpr int kStrokeIndexDigits = 2;

// --- Course editor --------------------------------------------------------------------------

// From the last tee down to the first, an empty tee name with a named tee after it becomes
// "Tee #n" (n its number), so that the named tees follow each other from the first.
void fillTeeNameGaps(CourseRecord& course);
// The editor closes confirmed only with a course name and a first tee name.
bool hasNameAndFirstTee(const CourseRecord& course);
// Sets or clears the meters bit (bit 0 of courseFlags), keeping the other bits.
void setLengthsInMeters(CourseRecord& course, bool meters);

// --- Tee screen -----------------------------------------------------------------------------

// One tee's values as the tee screen shows and reads them; 0 is an empty field.
struct TeeEntries {
  std::array<int, 2> rating{};  // tenths; men, women
  std::array<int, 2> slope{};
  std::array<int, kCourseHoleCount> length{};
  std::array<int, kCourseHoleCount> par{};
  std::array<int, kCourseHoleCount> strokeIndex{};
};
TeeEntries teeEntriesOf(const CourseRecord& course, int tee);

// A rating as two fields: whole strokes and the tenth; both empty for 0.
struct RatingParts {
  std::u16string whole;
  std::u16string tenth;
};
RatingParts ratingParts(int tenths);
// The two fields read as tenths ("72" and "4" give 724; an empty tenth reads as .0).
int ratingFromParts(std::u16string_view whole, std::u16string_view tenth);

// The tee screen keeps pars between 2 and 9; 0 stays "not entered".
int teeScreenPar(int typed);

// A value the record cannot hold, found before anything is checked further: a slope above 255
// (one byte) or a stroke index above 18.
enum class TeeField { none, slope, strokeIndex };
struct BadEntry {
  TeeField field = TeeField::none;
  int index = 0;  // the sex (0 men, 1 women) for a slope, the hole for a stroke index
};
BadEntry firstBadEntry(const TeeEntries& entries);
bool strokeIndexFits(int index);

// Two holes of one tee with the same non-zero stroke index: the first pair in hole order, as
// hole indexes (first < second).
struct HolePair {
  int first;
  int second;
};
std::optional<HolePair> firstSharedStrokeIndex(const std::array<int, kCourseHoleCount>& index);

// The tee screen's Done: a shared stroke index is told (7041, the two hole numbers and the tee
// name) and nothing is taken (0); otherwise every value goes into the course, pars kept within
// 2..9, and the tee's total par becomes the sum of its pars when all 18 are entered (1). The
// caller has refused bad entries first.
int takeTeeEntries(CourseRecord& course, int tee, const TeeEntries& entries, const Ask& ask);

// --- Tee details of one hole ------------------------------------------------------------------

// The tees that have a name, in order: the rows of the tee details (a tee without a name has no
// row, and the ones after it move up).
std::vector<int> namedTees(const CourseRecord& course);

struct HoleTeeEntry {
  int tee;
  int length;
  int par;
  int strokeIndex;
};
// Another hole of the row's tee with the row's non-zero stroke index: the first such row and
// that hole, or nothing.
struct RowClash {
  int row;
  int otherHole;
};
std::optional<RowClash> firstHoleTeeClash(const CourseRecord& course, int hole,
                                          const std::vector<HoleTeeEntry>& rows);
// Writes the rows into the course for this hole (pars as typed) and sets each of those tees'
// total par to the sum of its pars.
void takeHoleTeeEntries(CourseRecord& course, int hole, const std::vector<HoleTeeEntry>& rows);

// --- Storing ----------------------------------------------------------------------------------

// Saves the course, and the open round's course in memory (openCourse) with it when it is the
// same one.
WriteResult storeEditedCourse(const CourseRecord& course, CourseRecord& openCourse);
// Copies the note references (course and hole notes) from one copy of a course to another.
void copyNoteReferences(const CourseRecord& from, CourseRecord& to);
// Deletes the notes a course that was never stored collected while it was edited.
void dropNotesOfUnstoredCourse(const CourseRecord& course);

}  // namespace cb
