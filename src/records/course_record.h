// The course record of database 0 (address, up to five tees, par, stroke index and length of
// every hole, ratings and slopes, and the ids of what hangs on the course), and the course
// message of database 5. The 652-byte image is also what the desktop and other handhelds send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/ask.h"
#include "store/write_result.h"

namespace cb {

constexpr int kTeeCount = 5;
constexpr int kCourseHoleCount = 18;
// The editors' id for a course not stored yet.
constexpr uint32_t kUnsavedCourseId = 0xFFFFFFFF;

// courseFlags bits.
enum CourseFlag : uint16_t {
  kCourseMetersFlag = 0x0001,
  kCourseTeeMask = 0x000E,  // tee last chosen for a round, shifted left by one
};

#pragma pack(push, 1)

struct CourseRecord {
  uint32_t id;
  char name[40];
  char city[20];
  char state[20];
  char country[4];
  char phone[18];
  char teeName[5][13];
  uint8_t teeTotalPar[5];       // 0 = not computed
  uint16_t rating[5][2];        // tenths; [tee][0 men, 1 women]; 0 = not entered
  uint8_t slope[5][2];          // 0 = not entered
  uint8_t par[5][18];           // 0 = not entered
  uint8_t holeHandicap[5][18];  // stroke index 1..18, 0 = not entered
  uint16_t length[5][18];       // yards, or meters with kCourseMetersFlag; 0 = not entered
  uint16_t courseFlags;
  uint32_t holeNoteId[18];
  uint32_t courseNoteId;
  uint32_t adId;
  uint32_t gpsId;
};
static_assert(sizeof(CourseRecord) == 652);
static_assert(offsetof(CourseRecord, id) == 0);
static_assert(offsetof(CourseRecord, name) == 4);
static_assert(offsetof(CourseRecord, city) == 44);
static_assert(offsetof(CourseRecord, state) == 64);
static_assert(offsetof(CourseRecord, country) == 84);
static_assert(offsetof(CourseRecord, phone) == 88);
static_assert(offsetof(CourseRecord, teeName) == 106);
static_assert(offsetof(CourseRecord, teeTotalPar) == 171);
static_assert(offsetof(CourseRecord, rating) == 176);
static_assert(offsetof(CourseRecord, slope) == 196);
static_assert(offsetof(CourseRecord, par) == 206);
static_assert(offsetof(CourseRecord, holeHandicap) == 296);
static_assert(offsetof(CourseRecord, length) == 386);
static_assert(offsetof(CourseRecord, courseFlags) == 566);
static_assert(offsetof(CourseRecord, holeNoteId) == 568);
static_assert(offsetof(CourseRecord, courseNoteId) == 640);
static_assert(offsetof(CourseRecord, adId) == 644);
static_assert(offsetof(CourseRecord, gpsId) == 648);
static_assert(std::is_trivially_copyable_v<CourseRecord>);

// The fixed head of a course message; the two texts follow at the offsets it gives.
struct AdRecord {
  uint32_t id;
  uint16_t reserved;
  uint16_t showingsLeft;  // 0 = without limit
  uint32_t expiresAt;     // seconds since 1900-01-01 local time; 0 = never
  uint16_t headlineOffset;
  uint16_t bodyOffset;
};
static_assert(sizeof(AdRecord) == 16);
static_assert(offsetof(AdRecord, id) == 0);
static_assert(offsetof(AdRecord, reserved) == 4);
static_assert(offsetof(AdRecord, showingsLeft) == 6);
static_assert(offsetof(AdRecord, expiresAt) == 8);
static_assert(offsetof(AdRecord, headlineOffset) == 12);
static_assert(offsetof(AdRecord, bodyOffset) == 14);

#pragma pack(pop)

constexpr uint32_t kCourseRecordSize = sizeof(CourseRecord);

// Message numbers used here.
constexpr int kMsgCourseHasRound = 7186;      // "Cannot delete a course that has a round ..."
constexpr int kMsgReallyDeleteCourse = 7020;  // "Really delete course?"

// A blank course as the editor starts it: zeros and the unsaved id.
CourseRecord blankCourse();

// --- Field access that never leaves the arrays (a tee or hole out of range reads 0) -----------

bool validTee(int tee);
bool validHole(int hole);
int coursePar(const CourseRecord& course, int tee, int hole);
int strokeIndex(const CourseRecord& course, int tee, int hole);  // holeHandicap
int storedLength(const CourseRecord& course, int tee, int hole);
int courseRating(const CourseRecord& course, int tee, int sex);  // tenths
int courseSlope(const CourseRecord& course, int tee, int sex);
int totalPar(const CourseRecord& course, int tee);  // teeTotalPar
bool lengthsInMeters(const CourseRecord& course);
// The sum of a tee's 18 pars, cut to 8 bits as stored.
uint8_t sumOfPars(const CourseRecord& course, int tee);

// --- Operations ---------------------------------------------------------------------------------

// Reads the course; 0 when no record has that id, or when the one stored is damaged (not 652
// bytes: read as zeros it would give par 0 and no tee), destination then unchanged. *damaged,
// when given, tells the two apart.
int loadCourse(uint32_t id, CourseRecord& destination, bool* damaged = nullptr);
WriteResult saveCourse(const CourseRecord& course);
// Stores the course under a fresh id, written into course.id when saved.
WriteResult addCourse(CourseRecord& course);
// True when any stored round is played on this course.
bool courseInUse(uint32_t id);
// Refuses (message 7186) a course that has a round; asks 7020; deletes the course message, the
// course and hole notes and the GPS record, then the course, in one batch: all of it or nothing.
// Refused when the golfer was told why or said no.
WriteResult deleteCourse(uint32_t id, const Ask& ask);
// Leading named tees, 0..5.
int teeCount(const CourseRecord& course);
// A stored length converted to the unit wanted, rounded to nearest; 0 stays 0.
int convertLength(int length, bool fromMeters, bool toMeters);
int holeLengthIn(const CourseRecord& course, int tee, int hole, bool meters);
// The name under which a course can join the store: its own when no stored course has it, else
// the first free one of Name[1], Name[2], ... (the name cut to 36 characters before the suffix).
// When `same` is given and the first stored course of a candidate name satisfies it, that course
// is the one wanted (a course received again): its name comes back with its id in sameId.
// Nothing when every printable suffix ("[1]" to "[~]") is taken.
struct CourseName {
  std::string name;  // Windows-1252, at most 39 bytes
  uint32_t sameId = 0;
};
std::optional<CourseName> uniqueCourseName(
    const CourseRecord& course, const std::function<bool(const CourseRecord& stored)>& same = {});
// Gives the course its uniqueCourseName. Returns 1 and sets *changed when it had to rename; 0
// when every suffix is taken (the name is then unchanged).
int makeUniqueCourseName(CourseRecord& course, bool* changed);
// Remembers the tee of a new round in courseFlags and saves the course.
WriteResult rememberTee(CourseRecord& course, int tee);
// The tee last chosen for a round, 0 when none or out of range.
int rememberedTee(const CourseRecord& course);

// The texts of a course message to show.
struct CourseAdMessage {
  std::u16string headline;
  std::u16string body;
};
// Decodes a course message from its stored bytes; nothing when it is too short to be one. Offsets
// outside the record give empty texts; a text without its zero ends with the record.
std::optional<CourseAdMessage> parseAdRecord(const uint8_t* data, size_t size);
// When the player leaves a round: looks at the course's message. An expired message is deleted
// (the course forgets it and is saved) and nothing is shown. Otherwise the showing is counted
// (the last allowed showing deletes the message, a limited one counts down) and the texts are
// returned for the caller to show. `now` is local time in seconds since 1900.
std::optional<CourseAdMessage> checkCourseAd(CourseRecord& course, uint32_t now);

}  // namespace cb
