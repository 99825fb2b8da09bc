// The four layouts of the hole view: four or five player rows, portrait or landscape. Each row
// is a line of columns (name, stroke marks, strokes, putts, running total, shots, game mark,
// game status) under the hole, tee and time at the top; the game list sits below the rows.
#include <algorithm>
#include <array>

#include "kit/dialogs.h"
#include "rounds/screens/round_screens.h"

namespace cb {
namespace {

namespace id = ids::holeView;

// Where the columns of a row lie across the screen.
struct Columns {
  // Each value is the left edge of its column, rising from left to right, and end closes the last
  // one. A column's width comes from the next edge, so moving one edge resizes the column before
  // it as well.
  int16_t name, marks, strokes, putts, total, shots, points, status, end;
};
// The name column, for example, runs from 2 to the marks at 53, which makes it 53 - 2 - 1 = 50
// wide.
constexpr Columns kPortraitColumns{2, 53, 65, 98, 128, 154, 186, 202, 239};
constexpr Columns kLandscapeColumns{2, 79, 96, 139, 170, 205, 246, 267, 318};

// The vertical measures: rowPitch runs from the top of one row to the top of the next, so it must
// exceed rowHeight to leave a gap. A pitch of 40 with a height of 34 leaves 6.
struct Shape {
  int rows;
  bool landscape;
  int16_t rowTop, rowPitch, rowHeight, listTop;
};

// Starting texts only: fillRows in the hole view puts the player's name in their place for each
// slot that holds one.
constexpr const char16_t* kPlayerLabels[] = {u"Player 1", u"Player 2", u"Player 3", u"Player 4",
                                             u"Player 5"};

constexpr int kHeadCount = 4 + 5;  // hole, tee, time, information; five column labels
// Eight controls per row, then the game list and the press label: 9 + 32 + 2 = 43 for four rows,
// 51 for five. A control added to makeLayout must be counted here too.
constexpr int controlCount(int rows) { return kHeadCount + 8 * rows + 2; }

// Rows is a template parameter because it sets the array's size. The layouts below are built at
// compile time, so writing more controls than controlCount allows stops the build, while writing
// fewer leaves zeroed entries at the end.
template <int Rows>
constexpr std::array<ControlTemplate, controlCount(Rows)> makeLayout(Shape s) {
  const Columns c = s.landscape ? kLandscapeColumns : kPortraitColumns;
  // Leaves one unit free before the next column, so neighbouring controls do not touch.
  auto width = [](int16_t from, int16_t to) { return int16_t(to - from - 1); };
  std::array<ControlTemplate, controlCount(Rows)> out{};
  int n = 0;
  const uint32_t bold = kBold;
  if (s.landscape) {
    // No room for the tee list: the information line takes its place (the tee follows the row
    // that last had the focus).
    out[n++] = {id::holeList, Ctl::spinner, nullptr, bold, 2, 2, 74, 22};
    // Kept in the template though hidden, because the screen fills this list and selects in it in
    // both orientations.
    out[n++] = {id::teeList, Ctl::spinner, nullptr, kHidden, 80, 2, 60, 22};
    out[n++] = {id::elapsed, Ctl::text, u"0:00", bold | kRight, 262, 2, 56, 22};
    // Starts where the hidden tee list lies and ends at 80 + 178 = 258, just short of the time at
    // 262.
    out[n++] = {id::info, Ctl::text, u"300 Yards  Par 4  Hcp 12", bold, 80, 2, 178, 22};
  } else {
    out[n++] = {id::holeList, Ctl::spinner, nullptr, bold, 2, 2, 74, 22};
    out[n++] = {id::teeList, Ctl::spinner, nullptr, 0, 80, 2, 90, 22};
    out[n++] = {id::elapsed, Ctl::text, u"0:00", bold | kRight, 174, 2, 64, 22};
    out[n++] = {id::info, Ctl::text, u"300 Yards  Par 4  Hcp 12", 0, 2, 26, 236, 18};
  }
  // The labels are 13 high and start 14 above the first row, which leaves one unit between them.
  // With rowTop 60 they cover 46 to 59, under the information line that ends at 44.
  const int16_t labelTop = int16_t(s.rowTop - 14);
  out[n++] = {id::strokesLabel,          Ctl::text, u"Score", kSmall | kCenter, c.strokes, labelTop,
              width(c.strokes, c.putts), 13};
  out[n++] = {id::puttsLabel,          Ctl::text, u"Putts", kSmall | kCenter, c.putts, labelTop,
              width(c.putts, c.total), 13};
  out[n++] = {id::totalLabel,          Ctl::text, u"Tot", kSmall | kCenter, c.total, labelTop,
              width(c.total, c.shots), 13};
  out[n++] = {id::shotsLabel,           Ctl::text, u"Shots", kSmall | kCenter, c.shots, labelTop,
              width(c.shots, c.points), 13};
  // One heading over both game columns, the mark and the status: it runs from points to end, 239 -
  // 186 = 53 wide in portrait.
  out[n++] = {id::gameLabel,
              Ctl::text,
              u"Game",
              kSmall | kCenter,
              c.points,
              labelTop,
              int16_t(c.end - c.points),
              13};
  for (int r = 0; r < Rows; ++r) {
    // The last row must end above the game list: in the five-row portrait layout it starts at 60 +
    // 4 * 34 = 196 and ends at 226, with the list at 232.
    const int16_t y = int16_t(s.rowTop + r * s.rowPitch);
    // A row 34 high gets texts 26 high set 4 down, one 30 high sets them 2 down, and in a row 26
    // high they fill it.
    const int16_t h = s.rowHeight;
    // Texts stay one line high (a taller text is a paragraph), centred on the row.
    const int16_t th = std::min<int16_t>(h, 26), ty = int16_t(y + (h - th) / 2);
    // Row r's control is the first row's id plus r. The screen relies on this: rowOfField
    // subtracts the first id to find the row, and the command table covers a run of ids from it.
    out[n++] = {id::name1 + r,
                Ctl::ownerButton,
                kPlayerLabels[r],
                bold,
                c.name,
                y,
                width(c.name, c.marks),
                h};
    out[n++] = {id::marks1 + r,
                Ctl::text,
                nullptr,
                bold | kCenter,
                c.marks,
                ty,
                width(c.marks, c.strokes),
                th};
    // Strokes come before putts in each row, the same order in which focusNextField moves through
    // the fields.
    out[n++] = {id::strokes1 + r,          Ctl::field, nullptr, kDigits | kCenter, c.strokes, y,
                width(c.strokes, c.putts), h};
    out[n++] = {id::putts1 + r,          Ctl::field, nullptr, bold | kDigits | kCenter, c.putts, y,
                width(c.putts, c.total), h};
    out[n++] = {id::total1 + r,          Ctl::text, nullptr, kCenter, c.total, ty,
                width(c.total, c.shots), th};
    out[n++] = {id::shots1 + r,
                Ctl::ownerButton,
                nullptr,
                kCenter,
                c.shots,
                y,
                width(c.shots, c.points),
                h};
    out[n++] = {id::points1 + r,
                Ctl::ownerButton,
                nullptr,
                kCenter,
                c.points,
                y,
                width(c.points, c.status),
                h};
    out[n++] = {id::status1 + r,
                Ctl::ownerButton,
                nullptr,
                kCenter,
                c.status,
                y,
                int16_t(c.end - c.status),
                h};
  }
  if (s.landscape) {
    out[n++] = {id::gameList, Ctl::spinner, nullptr, 0, 2, s.listTop, 200, 22};
    // Hidden until refreshGameTexts finds a press available on the selected game. It sits beside
    // the list here, which ends at 202, and reaches 318, the right edge of the rows.
    out[n++] = {id::pressLabel,
                Ctl::text,
                u"Press Available",
                bold | kCenter | kHidden,
                206,
                s.listTop,
                112,
                22};
  } else {
    out[n++] = {id::gameList, Ctl::spinner, nullptr, 0, 2, s.listTop, 236, 22};
    // The list takes the full width in portrait, so the label goes below it: with the list at 232
    // it covers 258 to 276.
    out[n++] = {id::pressLabel,
                Ctl::text,
                u"Press Available",
                bold | kCenter | kHidden,
                2,
                int16_t(s.listTop + 26),
                236,
                18};
  }
  return out;
}

constexpr auto kPortrait4 = makeLayout<4>({4, false, 60, 40, 34, 222});
constexpr auto kPortrait5 = makeLayout<5>({5, false, 60, 34, 30, 232});
constexpr auto kLandscape4 = makeLayout<4>({4, true, 40, 34, 30, 178});
// The tightest of the four: a pitch of 28 leaves 2 between rows, and the last row ends at 40 + 4 *
// 28 + 26 = 178, above the list at 184.
constexpr auto kLandscape5 = makeLayout<5>({5, true, 40, 28, 26, 184});

constexpr DialogTemplate kPortrait4Template{dlg::holeView, kPortrait4};
constexpr DialogTemplate kLandscape4Template{landscapeOf(dlg::holeView), kLandscape4};
constexpr DialogTemplate kPortrait5Template{dlg::holeView5, kPortrait5};
constexpr DialogTemplate kLandscape5Template{landscapeOf(dlg::holeView5), kLandscape5};

}  // namespace

// A const at namespace scope is private to its source file by default; extern lets the hole view's
// screen definitions refer to these sets.
extern const TemplateSet kHoleView4Templates{&kPortrait4Template, nullptr, &kLandscape4Template};
extern const TemplateSet kHoleView5Templates{&kPortrait5Template, nullptr, &kLandscape5Template};

}  // namespace cb
