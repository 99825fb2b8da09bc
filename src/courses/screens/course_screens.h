// The course part's screens: their control ids (for whoever drives them, tests included), what
// the editors pass each other, and their registration with the screen kit.
//
// Opened by number:
//   dlg::courseList     param: the course to select, or -1 (a course added from outside and
//                       remembered wins); result 1.
//   dlg::courseEditor   param: a stored course's id, or 0 for a new course; result: the id of
//                       the course stored on Done, 0 when cancelled or not stored.
//   dlg::teeEditor      param: a tee of the open round's course (cmd::teeEditor too); saves that
//                       course on Done; result 1 when saved.
//   dlg::holeTees       param: a hole index of the open round's course (cmd::teeDetails too);
//                       saves that course on Done; result 1 on Done.
//   dlg::courseMessage  param: a const CourseAdMessage* to show.
//   dlg::courseSearch   the search of the course server; result 1 when a course was downloaded
//                       (it is stored and selected as a new course).
//   dlg::courseDownload param: a CourseDownloadRequest* (the search screen's), or 0 to list every
//                       course of the server; it searches at once and ends with 1 when a course
//                       was downloaded.
#pragma once

#include <cstdint>
#include <string>

#include "kit/registry.h"
#include "platform/window.h"

namespace cb {

struct CourseRecord;
struct CourseSearch;

namespace ids::courseList {
inline constexpr int prompt = 3100;
inline constexpr int list = 3101;
}  // namespace ids::courseList

namespace ids::courseEditor {
inline constexpr int nameLabel = 3110;
inline constexpr int name = 3111;
inline constexpr int cityLabel = 3112;
inline constexpr int city = 3113;
inline constexpr int stateLabel = 3114;
inline constexpr int state = 3115;
inline constexpr int countryLabel = 3116;
inline constexpr int country = 3117;
inline constexpr int phoneLabel = 3118;
inline constexpr int phone = 3119;
inline constexpr int unitLabel = 3120;
inline constexpr int unit = 3121;
inline constexpr int yards = 0;  // the unit list's entries
inline constexpr int meters = 1;
constexpr int teeLabel(int tee) { return 3130 + tee; }  // "Tee #1:" .. "Tee #5:"
constexpr int teeName(int tee) { return 3140 + tee; }
}  // namespace ids::courseEditor

namespace ids::teeEditor {
inline constexpr int title = 3200;
// Sex 0 is the men's, 1 the women's.
constexpr int ratingLabel(int sex) { return 3201 + 6 * sex; }
constexpr int rating(int sex) { return 3202 + 6 * sex; }  // whole strokes
constexpr int point(int sex) { return 3203 + 6 * sex; }   // the decimal separator
constexpr int tenth(int sex) { return 3204 + 6 * sex; }
constexpr int slopeLabel(int sex) { return 3205 + 6 * sex; }
constexpr int slope(int sex) { return 3206 + 6 * sex; }
// Column headers over the front nine (0) and the back nine (1).
constexpr int lengthHeader(int column) { return 3220 + 3 * column; }  // "Yards" or "Meters"
constexpr int parHeader(int column) { return 3221 + 3 * column; }
constexpr int indexHeader(int column) { return 3222 + 3 * column; }
// One row per hole index 0..17.
constexpr int holeLabel(int hole) { return 3300 + hole; }
constexpr int length(int hole) { return 3320 + hole; }
constexpr int par(int hole) { return 3340 + hole; }
constexpr int strokeIndex(int hole) { return 3360 + hole; }
}  // namespace ids::teeEditor

namespace ids::holeTees {
inline constexpr int title = 3400;
// One row per named tee, rows 0..4.
constexpr int teeName(int row) { return 3410 + 10 * row; }
constexpr int lengthLabel(int row) { return 3411 + 10 * row; }
constexpr int length(int row) { return 3412 + 10 * row; }
constexpr int parLabel(int row) { return 3413 + 10 * row; }
constexpr int par(int row) { return 3414 + 10 * row; }
constexpr int indexLabel(int row) { return 3415 + 10 * row; }
constexpr int strokeIndex(int row) { return 3416 + 10 * row; }
}  // namespace ids::holeTees

namespace ids::courseMessage {
inline constexpr int headline = 5215;
inline constexpr int body = 5216;
}  // namespace ids::courseMessage

namespace ids::courseSearch {
inline constexpr int nameLabel = 3500;
inline constexpr int name = 3501;
inline constexpr int cityLabel = 3502;
inline constexpr int city = 3503;
inline constexpr int stateLabel = 3504;
inline constexpr int state = 3505;  // entries as searchStates()
inline constexpr int countryLabel = 3506;
inline constexpr int country = 3507;  // entries as searchCountries()
inline constexpr int message = 3508;
}  // namespace ids::courseSearch

namespace ids::courseDownload {
inline constexpr int label = 3520;
inline constexpr int list = 3521;  // row data: the server's course id
inline constexpr int accessing = 3522;
inline constexpr int progress = 3523;
}  // namespace ids::courseDownload

// What the search screen hands the download screen, and the message the download screen leaves
// for the search screen's message line when the search fails.
struct CourseDownloadRequest {
  const CourseSearch* search;
  std::u16string message;
};

// What the tee screen edits: one tee of a course (the editor's working copy, or a copy of the
// open round's course).
struct TeeEditing {
  CourseRecord* course;
  int tee;
};

// The course list, editor, tee screen, hole tee details and course message, and the main
// window's commands for the tee screen and the tee details.
void registerCourseScreens();

// The course editor over owner for a stored course (its id) or a new one (0); the course is
// stored on Done. The stored course's id, or 0 when cancelled or not stored.
intptr_t editCourseScreen(Window* owner, uint32_t id);

// Runs a screen of the open round over owner; over the hole view it hides that view meanwhile.
intptr_t runOverRound(Window* owner, const ScreenDef& screen, intptr_t param);
template <typename T>
intptr_t runOverRound(Window* owner, const ScreenDef& screen, T* request) {
  if (!takesRequest(screen, typeid(T))) {
    beep();
    return 0;
  }
  return runOverRound(owner, screen, requestParam(request));
}

}  // namespace cb
