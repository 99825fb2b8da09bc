// The tee screen (dialog 205): the ratings and slopes of one tee and the length, par and stroke
// index of its 18 holes, the front nine beside the back nine. It edits the tee in the course it
// is handed; whoever opened it stores that course.
#include <array>
#include <string>

#include "courses/course_edit.h"
#include "courses/screens/course_screens.h"
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "text/numbers.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kTeeEditorBar = 2007;
constexpr BarDef kBars[] = {
    {kTeeEditorBar, kDone, kCancel},
};

namespace id = ids::teeEditor;

constexpr uint32_t kNumber = kDigits | kCenter;

constexpr const char16_t* kHoleNumbers[kCourseHoleCount] = {
    u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",
    u"10", u"11", u"12", u"13", u"14", u"15", u"16", u"17", u"18"};
constexpr const char16_t* kRatingLabels[2] = {u"Mens Rating:", u"Womens Rating:"};
constexpr const char16_t* kSlopeLabels[2] = {u"Mens Slope:", u"Womens Slope:"};

// Where things go in one orientation. A rating block is a label and its fields; the holes are
// two columns of nine rows, each row the hole number, length, par and stroke index.
struct Place {
  int16_t x, y, w, h;
};
struct Layout {
  Place title;
  // Per block (men's rating, men's slope, women's rating, women's slope): the label, and where
  // the fields start.
  std::array<Place, 4> label;
  std::array<Place, 4> fields;
  int16_t headerY, headerH;
  std::array<int16_t, 2> columnX;
  int16_t firstRowY, rowPitch, rowH;
  int16_t numberW, lengthX, lengthW, parX, parW, indexX, indexW;  // from the column's left
};

// The title, two rating blocks of six, two columns of three headers, four per hole.
constexpr int kControlCount = 1 + 2 * 6 + 2 * 3 + 4 * kCourseHoleCount;

constexpr std::array<ControlTemplate, kControlCount> makeControls(const Layout& l) {
  std::array<ControlTemplate, kControlCount> out{};
  int n = 0;
  auto add = [&](int id, Ctl kind, const char16_t* text, uint32_t style, Place p) {
    out[n++] = ControlTemplate{id, kind, text, style, p.x, p.y, p.w, p.h};
  };
  add(id::title, Ctl::text, nullptr, kBold, l.title);
  for (int sex = 0; sex < 2; ++sex) {
    const Place r = l.fields[2 * sex], s = l.fields[2 * sex + 1];
    add(id::ratingLabel(sex), Ctl::text, kRatingLabels[sex], 0, l.label[2 * sex]);
    add(id::rating(sex), Ctl::field, nullptr, kNumber, {r.x, r.y, 24, r.h});
    add(id::point(sex), Ctl::text, u".", kCenter, {int16_t(r.x + 24), r.y, 8, r.h});
    add(id::tenth(sex), Ctl::field, nullptr, kNumber, {int16_t(r.x + 32), r.y, 16, r.h});
    add(id::slopeLabel(sex), Ctl::text, kSlopeLabels[sex], 0, l.label[2 * sex + 1]);
    add(id::slope(sex), Ctl::field, nullptr, kNumber, {s.x, s.y, 32, s.h});
  }
  for (int c = 0; c < 2; ++c) {
    const int16_t x = l.columnX[c];
    // The unit header spans the hole number too: "Meters" is wider than three digits.
    add(id::lengthHeader(c), Ctl::text, u"Yards", kRight,
        {x, l.headerY, int16_t(l.lengthX + l.lengthW), l.headerH});
    add(id::parHeader(c), Ctl::text, u"Par", kCenter,
        {int16_t(x + l.parX), l.headerY, l.parW, l.headerH});
    add(id::indexHeader(c), Ctl::text, u"Hcp", kCenter,
        {int16_t(x + l.indexX), l.headerY, l.indexW, l.headerH});
  }
  for (int h = 0; h < kCourseHoleCount; ++h) {
    const int16_t x = l.columnX[h / 9];
    const int16_t y = int16_t(l.firstRowY + (h % 9) * l.rowPitch);
    add(id::holeLabel(h), Ctl::text, kHoleNumbers[h], kRight, {x, y, l.numberW, l.rowH});
    add(id::length(h), Ctl::field, nullptr, kNumber,
        {int16_t(x + l.lengthX), y, l.lengthW, l.rowH});
    add(id::par(h), Ctl::field, nullptr, kNumber, {int16_t(x + l.parX), y, l.parW, l.rowH});
    add(id::strokeIndex(h), Ctl::field, nullptr, kNumber,
        {int16_t(x + l.indexX), y, l.indexW, l.rowH});
  }
  return out;
}

// Portrait: the four rating lines above the two columns of holes.
constexpr Layout kPortraitLayout{
    .title = {4, 0, 232, 18},
    .label = {{{4, 20, 96, 18}, {4, 39, 96, 18}, {4, 58, 96, 18}, {4, 77, 96, 18}}},
    .fields = {{{102, 20, 0, 18}, {102, 39, 0, 18}, {102, 58, 0, 18}, {102, 77, 0, 18}}},
    .headerY = 98,
    .headerH = 14,
    .columnX = {2, 121},
    .firstRowY = 114,
    .rowPitch = 19,
    .rowH = 18,
    .numberW = 18,
    .lengthX = 21,
    .lengthW = 38,
    .parX = 62,
    .parW = 24,
    .indexX = 89,
    .indexW = 28,
};
// Landscape: the holes on the left, the ratings stacked on the right, each label above its
// fields.
constexpr Layout kLandscapeLayout{
    .title = {4, 0, 312, 18},
    .label = {{{222, 20, 96, 16}, {222, 58, 96, 16}, {222, 96, 96, 16}, {222, 134, 96, 16}}},
    .fields = {{{222, 37, 0, 18}, {222, 75, 0, 18}, {222, 113, 0, 18}, {222, 151, 0, 18}}},
    .headerY = 20,
    .headerH = 14,
    .columnX = {2, 110},
    .firstRowY = 36,
    .rowPitch = 19,
    .rowH = 18,
    .numberW = 16,
    .lengthX = 18,
    .lengthW = 36,
    .parX = 56,
    .parW = 22,
    .indexX = 80,
    .indexW = 26,
};

constexpr auto kPortrait = makeControls(kPortraitLayout);
constexpr auto kLandscape = makeControls(kLandscapeLayout);
static_assert(kPortrait.back().id == id::strokeIndex(kCourseHoleCount - 1), "every slot filled");
constexpr DialogTemplate kPortraitTemplate{dlg::teeEditor, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::teeEditor), kLandscape};

// The tee edited: the opener's, or (opened without one: the gallery, the screen tests) the
// first tee of a copy of the open round's course that goes with the screen.
struct TeeState {
  CourseRecord own{};
  TeeEditing editing{};
};

std::u16string numberText(int value) {
  return value != 0 ? utf8ToWide(std::to_string(value)) : std::u16string();
}

void fill(Window* w, intptr_t param) {
  TeeState& state = makeState<TeeState>(w);
  state.own = session().course;
  const TeeEditing* editing = requestOf<const TeeEditing>(w, param);
  state.editing = editing ? *editing : TeeEditing{&state.own, 0};
  const CourseRecord& c = *state.editing.course;
  const int tee = state.editing.tee;
  setItemText(w, id::title, validTee(tee) ? toWide(c.teeName[tee], sizeof c.teeName[tee]) : u"");
  const std::u16string unit = loadText(lengthsInMeters(c) ? txt::meters : txt::yards);
  for (int column = 0; column < 2; ++column) setItemText(w, id::lengthHeader(column), unit);
  const TeeEntries e = teeEntriesOf(c, tee);
  for (int sex = 0; sex < 2; ++sex) {
    const RatingParts parts = ratingParts(e.rating[sex]);
    setItemText(w, id::point(sex), std::u16string(1, decimalSeparator()));
    limitText(w, id::rating(sex), kRatingWholeDigits);
    limitText(w, id::tenth(sex), kRatingTenthDigits);
    limitText(w, id::slope(sex), kSlopeDigits);
    setItemText(w, id::rating(sex), parts.whole);
    setItemText(w, id::tenth(sex), parts.tenth);
    setItemText(w, id::slope(sex), numberText(e.slope[sex]));
  }
  for (int h = 0; h < kCourseHoleCount; ++h) {
    limitText(w, id::length(h), kLengthDigits);
    limitText(w, id::par(h), kParDigits);
    limitText(w, id::strokeIndex(h), kStrokeIndexDigits);
    setItemText(w, id::length(h), numberText(e.length[h]));
    setItemText(w, id::par(h), numberText(e.par[h]));
    setItemText(w, id::strokeIndex(h), numberText(e.strokeIndex[h]));
  }
  numberFields(w);
}

TeeEntries readEntries(Window* w) {
  TeeEntries e;
  for (int sex = 0; sex < 2; ++sex) {
    e.rating[sex] = ratingFromParts(itemText(w, id::rating(sex)), itemText(w, id::tenth(sex)));
    e.slope[sex] = itemInt(w, id::slope(sex));
  }
  for (int h = 0; h < kCourseHoleCount; ++h) {
    e.length[h] = itemInt(w, id::length(h));
    e.par[h] = itemInt(w, id::par(h));
    e.strokeIndex[h] = itemInt(w, id::strokeIndex(h));
  }
  return e;
}

void focusAndSelect(Window* w, int control) {
  focusItem(w, control);
  selectAllText(w, control);
}

bool take(Window* w) {
  const TeeEditing& editing = stateOf<TeeState>(w)->editing;
  const TeeEntries e = readEntries(w);
  // A value the record cannot hold is refused where it was typed.
  if (const BadEntry bad = firstBadEntry(e); bad.field != TeeField::none) {
    beep();
    focusAndSelect(
        w, bad.field == TeeField::slope ? id::slope(bad.index) : id::strokeIndex(bad.index));
    return false;
  }
  return takeTeeEntries(*editing.course, editing.tee, e, screenAsk(w)) == 1;
}

constexpr Form kForm{fill, take};

intptr_t teeEditorProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (msg == WM_INITDIALOG) {
    formMessage(w, msg, wParam, lParam, kForm);
    focusAndSelect(w, id::rating(0));  // the men's rating first
    return 0;
  }
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg == WM_COMMAND && commandCode(wParam) == EN_SETFOCUS) {
    selectAllText(w, commandId(wParam));  // a field is entered with its text selected
    return 1;
  }
  return 0;
}

}  // namespace

extern const ScreenDef kTeeEditorScreen{
    .name = "tee_editor",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = teeEditorProc,
    .bar = kTeeEditorBar,
    .bars = kBars,
    .help = "tee",
    .backKeyOverride = true,
    .request = &typeid(TeeEditing),
};

}  // namespace cb
