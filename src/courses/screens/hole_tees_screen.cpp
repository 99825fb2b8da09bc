// The tee details of one hole (dialog 247), from the hole view: the length, par and stroke index
// of the hole from every named tee of the open round's course, saved into that course on Done.
#include <array>
#include <string>
#include <vector>

#include "courses/course_edit.h"
#include "courses/screens/course_screens.h"
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/message_box.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kTeeDetailsBar = 2062;
constexpr BarDef kBars[] = {
    {kTeeDetailsBar, kDone, kCancel},
};

namespace id = ids::holeTees;

constexpr uint32_t kNumber = kDigits | kCenter;
constexpr int kControlsPerRow = 7;
constexpr int kControlCount = 1 + kControlsPerRow * kTeeCount;

// One row: the tee's name, then "Length:", "Par:" and "Hdcp:" with their fields.
struct RowLayout {
  int16_t nameX, nameDy, nameW;
  int16_t fieldsDy;  // the fields' line below the row's top
  int16_t lengthLabelX, lengthX, parLabelX, parX, indexLabelX, indexX;
};

constexpr std::array<ControlTemplate, kControlCount> makeControls(int16_t titleW, int16_t firstY,
                                                                  int16_t pitch,
                                                                  const RowLayout& l) {
  std::array<ControlTemplate, kControlCount> out{};
  int n = 0;
  out[n++] = {id::title, Ctl::text, nullptr, kBold, 4, 0, titleW, 20};
  for (int r = 0; r < kTeeCount; ++r) {
    // In portrait, row 1 has its top at 26 + 52 = 78 and its fields at 78 + 22 = 100; in landscape
    // fieldsDy is 0, so name and fields share a line.
    const int16_t y = int16_t(firstY + r * pitch), fy = int16_t(y + l.fieldsDy);
    out[n++] = {id::teeName(r),        Ctl::text, nullptr, kBold, l.nameX,
                int16_t(y + l.nameDy), l.nameW,   20};
    out[n++] = {id::lengthLabel(r), Ctl::text, u"Length:", 0, l.lengthLabelX, fy, 48, 20};
    out[n++] = {id::length(r), Ctl::field, nullptr, kNumber, l.lengthX, fy, 36, 20};
    out[n++] = {id::parLabel(r), Ctl::text, u"Par:", 0, l.parLabelX, fy, 28, 20};
    out[n++] = {id::par(r), Ctl::field, nullptr, kNumber, l.parX, fy, 18, 20};
    out[n++] = {id::indexLabel(r), Ctl::text, u"Hdcp:", 0, l.indexLabelX, fy, 38, 20};
    out[n++] = {id::strokeIndex(r), Ctl::field, nullptr, kNumber, l.indexX, fy, 26, 20};
  }
  return out;
}

// Portrait: the tee's name on a line of its own, its fields below.
constexpr auto kPortrait = makeControls(232, 26, 52, {8, 0, 224, 22, 8, 58, 100, 130, 156, 196});
// Landscape: one line per tee.
constexpr auto kLandscape = makeControls(312, 28, 28, {4, 0, 86, 0, 92, 142, 182, 212, 234, 274});
// If kControlCount were too large, the last element would stay zeroed and its id would not match.
// If it were too small, the write past the array would already fail in constant evaluation.
static_assert(kPortrait.back().id == id::strokeIndex(kTeeCount - 1), "every slot filled");
constexpr DialogTemplate kPortraitTemplate{dlg::holeTees, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::holeTees), kLandscape};

// The hole counts from 0. If only tees 0 and 2 are named, tees is {0, 2} and screen row 1 edits
// tee 2.
struct HoleTeesState {
  int hole = 0;
  std::vector<int> tees;  // the tee of each row shown
};

// Zero gives an empty field instead of the digit 0.
std::u16string numberText(int value) {
  return value != 0 ? utf8ToWide(std::to_string(value)) : std::u16string();
}

void hideRow(Window* w, int r) {
  for (int c : {id::teeName(r), id::lengthLabel(r), id::length(r), id::parLabel(r), id::par(r),
                id::indexLabel(r), id::strokeIndex(r)})
    hideItem(w, c);
}

void fill(Window* w, intptr_t param) {
  HoleTeesState& state = makeState<HoleTeesState>(w);
  state.hole = validHole(static_cast<int>(param)) ? static_cast<int>(param) : 0;
  const CourseRecord& c = session().course;
  state.tees = namedTees(c);
  setItemText(w, id::title, formatString(txt::hole, {state.hole + 1}));
  for (int r = 0; r < kTeeCount; ++r) {
    if (r >= static_cast<int>(state.tees.size())) {
      hideRow(w, r);
      continue;
    }
    const int tee = state.tees[r];
    setItemText(w, id::teeName(r), toWide(c.teeName[tee], sizeof c.teeName[tee]));
    limitText(w, id::length(r), kLengthDigits);
    limitText(w, id::par(r), kParDigits);
    limitText(w, id::strokeIndex(r), kStrokeIndexDigits);
    setItemText(w, id::length(r), numberText(storedLength(c, tee, state.hole)));
    setItemText(w, id::par(r), numberText(coursePar(c, tee, state.hole)));
    setItemText(w, id::strokeIndex(r), numberText(strokeIndex(c, tee, state.hole)));
  }
  numberFields(w);
}

void focusAndSelect(Window* w, int control) {
  focusItem(w, control);
  selectAllText(w, control);
}

bool take(Window* w) {
  const HoleTeesState& state = *stateOf<HoleTeesState>(w);
  // A copy until it is stored: a failed save keeps the screen and the open course as they were.
  CourseRecord course = session().course;
  std::vector<HoleTeeEntry> rows;
  for (size_t r = 0; r < state.tees.size(); ++r) {
    const int row = static_cast<int>(r);
    rows.push_back({state.tees[r], itemInt(w, id::length(row)), itemInt(w, id::par(row)),
                    itemInt(w, id::strokeIndex(row))});
    if (!strokeIndexFits(rows.back().strokeIndex)) {  // the record holds 1 to 18
      beep();
      focusAndSelect(w, id::strokeIndex(row));
      return false;
    }
  }
  if (auto clash = firstHoleTeeClash(course, state.hole, rows)) {
    const int tee = rows[clash->row].tee;
    messageBox(w, MB_OK | MB_ICONEXCLAMATION, kMsgSameStrokeIndex,
               {clash->otherHole + 1, state.hole + 1,
                toWide(course.teeName[tee], sizeof course.teeName[tee])});
    focusAndSelect(w, id::strokeIndex(clash->row));
    return false;
  }
  takeHoleTeeEntries(course, state.hole, rows);
  if (course.id != 0 && !tellWrite(w, saveCourse(course))) return false;
  session().course = course;
  return true;
}

constexpr Form kForm{fill, take};

intptr_t holeTeesProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  // The form code sees each message first, and a nonzero result ends the handling here.
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg != WM_COMMAND) return 0;
  switch (commandCode(wParam)) {
    case EN_SETFOCUS:
      // With the old number selected on entry, typing replaces it.
      selectAllText(w, commandId(wParam));
      return 1;
    case EN_CHANGE:
      advanceWhenFull(w, commandId(wParam), true);  // a full field moves on to the next
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kHoleTeesScreen{
    .name = "hole_tees",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = holeTeesProc,
    .bar = kTeeDetailsBar,
    .bars = kBars,
    .help = "tee",
    .backKeyOverride = true,
};

}  // namespace cb
