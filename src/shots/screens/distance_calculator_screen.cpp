// The distance calculator (dialog 218): a distance paced off, one tap per step, measured from or
// to a yardage marker, and the distances to the green and from the tee that follow. A paced
// distance can be booked as a player's drive or approach, which shot entry then shows.
#include <algorithm>
#include <string>

#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "shots/distance_calculator.h"
#include "shots/screens/shot_screens.h"
#include "shots/shot_entry.h"
#include "store/settings.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

std::u16string numberText(int value) { return formatText(u"%d", {value}); }

namespace id = ids::distanceCalculator;

constexpr int kBig = 28;  // the rows in the enlarged font

// The marker buttons take consecutive ids from marker100 in the order of the marker values, ending
// with X for the custom distance. showChoices and the last row of kCommands rely on this, so a
// marker added or moved must keep the run unbroken.
constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, nullptr, kBold, 6, 2, 228, 20},
    {id::stepsLabel, Ctl::text, u"Steps", 0, 4, 24, 56, kBig},
    {id::steps, Ctl::edit, nullptr, kDigits, 62, 24, 48, kBig},
    {id::paced, Ctl::text, nullptr, kRight, 114, 24, 50, kBig},
    {id::unit, Ctl::text, nullptr, 0, 168, 24, 68, kBig},
    {id::measuredLabel, Ctl::text, u"Measured:", 0, 4, 56, 64, 22},
    {id::from, Ctl::pushButton, u"from", 0, 70, 56, 40, 22},
    {id::to, Ctl::pushButton, u"to", 0, 112, 56, 40, 22},
    {id::marker100, Ctl::pushButton, u"100", 0, 4, 80, 38, 22},
    {id::marker100 + 1, Ctl::pushButton, u"150", 0, 44, 80, 38, 22},
    {id::marker100 + 2, Ctl::pushButton, u"200", 0, 84, 80, 38, 22},
    {id::marker100 + 3, Ctl::pushButton, u"250", 0, 124, 80, 38, 22},
    {id::marker100 + 4, Ctl::pushButton, u"X", 0, 164, 80, 30, 22},
    {id::custom, Ctl::edit, nullptr, kDigits, 198, 80, 38, 22},
    {id::toGreenLabel, Ctl::text, u"Distance to green:", 0, 4, 106, 112, 20},
    {id::toGreen, Ctl::text, nullptr, kBold | kRight, 118, 106, 48, 20},
    {id::fromTeeLabel, Ctl::text, u"Distance from tee:", 0, 4, 128, 112, 20},
    {id::fromTee, Ctl::text, nullptr, kBold | kRight, 118, 128, 48, 20},
    {id::totalLabel, Ctl::text, u"Total Distance:", 0, 4, 150, 112, 22},
    {id::total, Ctl::edit, nullptr, kDigits | kBold, 118, 150, 48, 22},
    {id::clear, Ctl::button, u"Clear", 0, 170, 150, 66, 22},
    {id::stepsPerLabel, Ctl::text, nullptr, 0, 4, 176, 112, 22},
    {id::stepsPer, Ctl::edit, nullptr, kDigits, 118, 176, 48, 22},
    {id::recall, Ctl::button, u"Recall", 0, 170, 176, 66, 22},
    {id::playerLabel, Ctl::text, u"Player:", 0, 4, 202, 50, 22},
    {id::player, Ctl::spinner, nullptr, 0, 56, 202, 180, 24},
    {id::tap, Ctl::ownerButton, nullptr, kCenter, 4, 230, 232, 40},
    {id::drive, Ctl::button, u"Drive >", 0, 4, 272, 74, 22},
    {id::approach, Ctl::button, u"Approach >", 0, 82, 272, 90, 22},
    {id::ok, Ctl::button, u"OK", 0, 176, 272, 60, 22},
};
// Repeats every id of the portrait layout, since the code sets and reads controls by id whichever
// layout is up. The custom field sits below the marker buttons here, not beside them.
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, nullptr, kBold, 6, 2, 308, 20},
    {id::stepsLabel, Ctl::text, u"Steps", 0, 4, 24, 56, kBig},
    {id::steps, Ctl::edit, nullptr, kDigits, 62, 24, 48, kBig},
    {id::paced, Ctl::text, nullptr, kRight, 112, 24, 40, kBig},
    {id::unit, Ctl::text, nullptr, 0, 154, 24, 66, kBig},
    {id::measuredLabel, Ctl::text, u"Measured:", 0, 4, 56, 64, 22},
    {id::from, Ctl::pushButton, u"from", 0, 70, 56, 40, 22},
    {id::to, Ctl::pushButton, u"to", 0, 112, 56, 40, 22},
    {id::marker100, Ctl::pushButton, u"100", 0, 4, 80, 30, 22},
    {id::marker100 + 1, Ctl::pushButton, u"150", 0, 36, 80, 30, 22},
    {id::marker100 + 2, Ctl::pushButton, u"200", 0, 68, 80, 30, 22},
    {id::marker100 + 3, Ctl::pushButton, u"250", 0, 100, 80, 30, 22},
    {id::marker100 + 4, Ctl::pushButton, u"X", 0, 132, 80, 24, 22},
    {id::custom, Ctl::edit, nullptr, kDigits, 118, 104, 38, 22},
    {id::toGreenLabel, Ctl::text, u"Distance to green:", 0, 162, 56, 112, 22},
    {id::toGreen, Ctl::text, nullptr, kBold | kRight, 276, 56, 40, 22},
    {id::fromTeeLabel, Ctl::text, u"Distance from tee:", 0, 162, 80, 112, 22},
    {id::fromTee, Ctl::text, nullptr, kBold | kRight, 276, 80, 40, 22},
    {id::totalLabel, Ctl::text, u"Total Distance:", 0, 162, 104, 112, 22},
    {id::total, Ctl::edit, nullptr, kDigits | kBold, 276, 104, 40, 22},
    {id::clear, Ctl::button, u"Clear", 0, 222, 26, 44, 24},
    {id::stepsPerLabel, Ctl::text, nullptr, 0, 4, 130, 112, 22},
    {id::stepsPer, Ctl::edit, nullptr, kDigits, 118, 130, 38, 22},
    {id::recall, Ctl::button, u"Recall", 0, 268, 26, 48, 24},
    {id::playerLabel, Ctl::text, u"Player:", 0, 162, 130, 48, 22},
    {id::player, Ctl::spinner, nullptr, 0, 212, 130, 104, 24},
    {id::tap, Ctl::ownerButton, nullptr, kCenter, 4, 156, 312, 34},
    {id::drive, Ctl::button, u"Drive >", 0, 4, 192, 96, 20},
    {id::approach, Ctl::button, u"Approach >", 0, 104, 192, 110, 20},
    {id::ok, Ctl::button, u"OK", 0, 218, 192, 98, 20},
};
constexpr DialogTemplate kPortraitTemplate{dlg::distanceCalculator, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::distanceCalculator), kLandscape};

// The tap area is large and painted here: its two lines are set apart as they are meant to read.
constexpr const char16_t* kTapLines[] = {u"Tap here or press the Action", u"Button for each step"};

void paintTapArea(const DrawItem& item) {
  Painter& p = *item.painter;
  const Rect r = item.rect;
  // Swapping dark and light while the area is pressed gives the golfer a visible answer to each
  // tap.
  const Color back = item.selected ? 0x000000 : 0xF0F0F0;
  const Color fore = item.selected ? 0xFFFFFF : 0x000000;
  p.fillRect(r, back);
  p.frameRect(r, 0x808080);
  // The second line gets what the halving leaves, so an odd height loses no row: 35 splits into
  // half 17, with 16 for the first line and 17 for the second.
  const int half = r.h / 2;
  p.text({r.x + 2, r.y + 1, r.w - 4, half - 1}, kTapLines[0], fore, kCenter);
  p.text({r.x + 2, r.y + half, r.w - 4, r.h - half - 1}, kTapLines[1], fore, kCenter);
  if (item.focused) p.focusRect({r.x + 2, r.y + 2, r.w - 4, r.h - 4});
}

// Holds what the edit fields cannot: the hole fixed on opening, the two button choices, and a flag
// that is true while the code itself is filling fields. Steps, stride, custom distance and total
// live in their controls and are read from there when needed.
struct Calculator {
  int hole = 0;
  bool toMarker = false;
  int marker = kMarker150;
  bool computing = false;
};

// Dereferences the window's state without a test, so it may be used only after fill has made that
// state.
Calculator& calc(Window* w) { return *stateOf<Calculator>(w); }

// A negative number counts as 0, so the calculation never starts from a negative count or length.
int fieldValue(Window* w, int item) { return std::max(itemInt(w, item), 0); }
void setNumber(Window* w, int item, int value) { setItemText(w, item, numberText(value)); }

// Sets the buttons from the state rather than the reverse, so one direction and one marker are
// checked after each call. Code that changes either choice must call this before the screen agrees
// with it.
void showChoices(Window* w) {
  checkItem(w, id::from, !calc(w).toMarker);
  checkItem(w, id::to, calc(w).toMarker);
  for (int m = kMarker100; m <= kMarkerCustom; ++m)
    checkItem(w, id::marker100 + m, calc(w).marker == m);
}

// The one place where results are worked out: it reads every input afresh, so callers only change
// a field or a choice and then call it. Steps of 24 with a stride of 12 show 20 as the paced
// length.
void compute(Window* w) {
  Calculator& c = calc(w);
  // Drops a change notice that arrives while fields are being set by code, which would otherwise
  // come back in here through command.
  if (c.computing) return;
  c.computing = true;
  PaceInput in{fieldValue(w, id::steps),  fieldValue(w, id::stepsPer), c.toMarker, c.marker,
               fieldValue(w, id::custom), fieldValue(w, id::total)};
  // The custom distance is kept for the next opening at each calculation, which is why remember
  // and recall leave it out.
  session().pace.custom = in.custom;
  const PacedDistances d =
      pacedDistances(in, lengthsInMeters(session().course), isMeters(session().round));
  setNumber(w, id::paced, d.paced);
  // The two distances are blank together when the golfer would not stand between tee and green:
  // 120 paced from the 100 marker gives -20, so neither is shown.
  setItemText(w, id::toGreen, d.toGreen ? numberText(*d.toGreen) : u"");
  setItemText(w, id::fromTee, d.fromTee ? numberText(*d.fromTee) : u"");
  c.computing = false;
}

// Saves what Recall restores. It must run before the fields are cleared or the dialog ends, as it
// reads them.
void remember(Window* w) {
  PaceMemory& m = session().pace;
  m.steps = fieldValue(w, id::steps);
  m.total = fieldValue(w, id::total);
  m.toMarker = calc(w).toMarker;
  m.marker = calc(w).marker;
}

// Selecting the whole number lets the next digit typed replace it instead of being added to it.
void focusSteps(Window* w) {
  focusItem(w, id::steps);
  selectAllText(w, id::steps);
}

// Counts from the number in the field, so a count typed by hand can be continued by tapping. It
// stops at 999, the most that the field's three digits can show.
void step(Window* w) {
  setNumber(w, id::steps, std::min(fieldValue(w, id::steps) + 1, 999));
  compute(w);
}

// Closing keeps the stride and what "Recall" brings back; the result is the slot booked + 1.
void close(Window* w, int booked) {
  // The stride goes to the stored settings, not to the session's memory, so fill finds it there on
  // the next opening.
  writeDwordSetting(kStepsPerValue, uint32_t(fieldValue(w, id::stepsPer)));
  remember(w);
  // Adding 1 turns the -1 of a plain close into 0, and slot 0 into 1.
  endDialog(w, booked + 1);
}

// Books the distance to the green as it stands on the screen, in the round's unit. If booking is
// refused or the save fails, the dialog stays open with its numbers so the golfer can correct
// them.
void book(Window* w, bool approach) {
  const int toGreen = fieldValue(w, id::toGreen);
  const int line = listSelected(w, id::player);
  // Nothing can be booked without a distance to the green and a chosen player.
  if (toGreen == 0 || line < 0) {
    beep();
    return;
  }
  const int slot = int(listData(w, id::player, line));
  if (!tellWrite(w, bookPacedShot(session(), slot, calc(w).hole, approach, toGreen,
                                  fieldValue(w, id::total)))) {
    return;
  }
  close(w, slot);
}

// Makes the state first, because the helpers called later depend on it, then sets labels, limits
// and starting numbers, and ends with one calculation over the finished fields.
void fill(Window* w) {
  Calculator& c = makeState<Calculator>(w);
  const RoundRecord& round = session().round;
  c.hole = shotEntryHole(round, session().hole());
  setItemText(w, id::title, formatText(u"Hole %d Distance", {c.hole + 1}));
  const std::u16string unit = loadText(isMeters(round) ? txt::meters : txt::yards);
  setItemText(w, id::unit, unit);
  setItemText(w, id::stepsPerLabel, formatText(u"Steps / 10 %s:", {unit}));
  // One and a half times the bold font's height: 14 gives 21.
  const int big = fontHeight(true) * 3 / 2;
  for (int item : {id::stepsLabel, id::steps, id::paced, id::unit})
    setItemFontHeight(w, item, big, true);
  for (int item : {id::steps, id::custom, id::total, id::stepsPer}) limitText(w, item, 3);
  c.computing = true;  // filling is not a change
  setNumber(w, id::custom, session().pace.custom);
  // The total starts as the hole's length from the first slot's tee. bookPacedShot compares
  // against that same slot when it decides whether a typed total applies to the player.
  setNumber(w, id::total, slotHoleLength(round, session().course, 0, c.hole));
  setNumber(w, id::stepsPer, int(dwordSetting(kStepsPerValue)));
  for (int s = 0; s < kSlotCount; ++s)
    if (round.slots[s].playerId != 0)
      listAdd(w, id::player, scorecardName(round.slots[s].playerId, s), s);
  listSelect(w, id::player, 0);
  // Must be cleared before the calculation below, which would otherwise return at once and leave
  // the results empty.
  c.computing = false;
  showChoices(w);
  compute(w);
  focusSteps(w);
}

void measureTo(Window* w, bool toMarker) {
  calc(w).toMarker = toMarker;
  showChoices(w);
  compute(w);
}

// Remembers first, so that Recall can bring back the count wiped here. The stride, marker and
// total stay as they are.
void clear(Window* w) {
  remember(w);
  setNumber(w, id::steps, 0);
  compute(w);
  focusSteps(w);
}

// Puts back the direction, marker, total and steps of the last Clear or close. m refers to the
// session's live memory, but calculations triggered on the way write only its custom distance, so
// the steps are still intact when their turn comes.
void recall(Window* w) {
  const PaceMemory& m = session().pace;
  calc(w).toMarker = m.toMarker;
  calc(w).marker = m.marker;
  showChoices(w);
  setNumber(w, id::total, m.total);
  setNumber(w, id::steps, m.steps);
  // Runs once more after both numbers are in, so the results belong to the complete set.
  compute(w);
  focusSteps(w);
}

void markerChosen(Window* w, int marker) {
  calc(w).marker = marker;
  showChoices(w);
  compute(w);
}

// OK and Cancel both end here: a close without booking still keeps the stride and the memory.
void closeCalculator(Window* w) { close(w, -1); }

// The last row covers the whole run of marker buttons, from marker100 up to the custom one, and
// hands markerChosen the marker's number.
constexpr CommandRow kCommands[] = {
    {id::from, [](Window* w) { measureTo(w, false); }},
    {id::to, [](Window* w) { measureTo(w, true); }},
    {id::tap, step},
    {id::clear, clear},
    {id::recall, recall},
    {id::drive, [](Window* w) { book(w, false); }},
    {id::approach, [](Window* w) { book(w, true); }},
    {cmd::ok, closeCalculator},
    {cmd::cancel, closeCalculator},
    {.command = id::marker100, .count = kMarkerCustom + 1, .runAt = markerChosen},
};

// What the table leaves: the numbers typed, and whatever else a control says.
intptr_t command(Window* w, int item, int code) {
  switch (item) {
    case id::steps:
    case id::custom:
    case id::total:
    case id::stepsPer:
      // Other notices from these fields, such as a change of focus, need no new calculation.
      if (code == EN_CHANGE) compute(w);
      return 1;
    default:
      return 1;
  }
}

// Fills the dialog, counts steps from the keys and paints the tap area. Returning 0 leaves a
// message to the default handling, so keys other than the two below keep their usual effect.
intptr_t distanceCalculatorProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      fill(w);
      return 0;  // the focus is set
    case WM_KEYDOWN:
      // The action button (and Enter, the default command) counts a step.
      if (wParam != VK_ACTION && wParam != VK_RETURN) return 0;
      step(w);
      return 1;
    case WM_COMMAND:
      return command(w, commandId(wParam), commandCode(wParam));
    case WM_DRAWITEM: {
      // For this message lParam carries the address of the drawing request.
      const auto* item = reinterpret_cast<const DrawItem*>(lParam);
      if (item->id != id::tap) return 0;
      paintTapArea(*item);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kDistanceCalculatorScreen{
    .name = "distance_calculator",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = distanceCalculatorProc,
    .commands = kCommands,
    .bar = 0,
    .help = "distance",
    .backKeyOverride = true,
};

// -1, or the slot a drive or an approach was booked for.
intptr_t openDistanceCalculator(Window* owner, intptr_t) {
  if (session().round.id == 0) {
    beep();  // pacing is booked into the open round
    return -1;
  }
  // Undoes the 1 added in close: 0 comes back as -1 for nothing booked, 3 as slot 2.
  return runScreen(owner, kDistanceCalculatorScreen) - 1;
}

}  // namespace cb
