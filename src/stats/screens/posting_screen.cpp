// Post Round (dialog 236): what a golfer copies into a handicap service for one player of the
// loaded round, the gross and the adjusted score under the chosen method, and the owner's member
// number. Done keeps the method and the number; nothing else is stored.
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "stats/posting.h"
#include "stats/screens/posting_screens.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kPostingBar = 2018;
// A single bar whose first key is Done; kNone leaves the second key empty. kPostingScreen names
// the same bar number, so the two must change together.
constexpr BarDef kBars[] = {
    {kPostingBar, kDone, kNone},
};

namespace id = ids::posting;

// Characters the course edit accepts. The field may be overtyped before copying, but take never
// reads it.
constexpr int kCourseNameLength = 39;

// A column of labels and a column of figures; landscape puts two figures on a line.
constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, u"Post Round", kBold, 8, 4, 224, 20},
    {id::players, Ctl::spinner, nullptr, 0, 8, 28, 224, 22},
    {id::dateLabel, Ctl::text, u"Date:", kBold, 8, 58, 114, 20},
    {id::date, Ctl::text, nullptr, 0, 124, 58, 108, 20},
    {id::courseLabel, Ctl::text, u"Course:", kBold, 8, 82, 56, 22},
    {id::course, Ctl::edit, nullptr, 0, 66, 82, 166, 22},
    {id::ratingLabel, Ctl::text, u"Rating:", kBold, 8, 110, 114, 20},
    {id::rating, Ctl::text, nullptr, 0, 124, 110, 108, 20},
    {id::slopeLabel, Ctl::text, u"Slope:", kBold, 8, 132, 114, 20},
    {id::slope, Ctl::text, nullptr, 0, 124, 132, 108, 20},
    {id::handicapLabel, Ctl::text, u"Handicap:", kBold, 8, 154, 114, 20},
    {id::handicap, Ctl::text, nullptr, 0, 124, 154, 108, 20},
    {id::grossLabel, Ctl::text, u"Gross score:", kBold, 8, 176, 114, 20},
    {id::gross, Ctl::text, nullptr, 0, 124, 176, 108, 20},
    {id::adjustedLabel, Ctl::text, u"Adjusted score:", kBold, 8, 198, 114, 20},
    {id::adjusted, Ctl::text, nullptr, 0, 124, 198, 108, 20},
    {id::escLabel, Ctl::text, u"ESC method:", kBold, 8, 226, 114, 22},
    {id::escMethod, Ctl::spinner, nullptr, 0, 124, 226, 108, 22},
    {id::memberLabel, Ctl::text, u"Member number:", kBold, 8, 256, 114, 22},
    {id::memberNumber, Ctl::edit, nullptr, 0, 124, 256, 108, 22},
};
// Holds the same twenty ids as kPortrait, so fill, showChoice and take work in either orientation;
// a control added to one table belongs in the other too. Rating and slope share the line at y 84,
// gross and adjusted the one at y 132.
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, u"Post Round", kBold, 8, 4, 96, 20},
    {id::players, Ctl::spinner, nullptr, 0, 108, 3, 204, 22},
    {id::dateLabel, Ctl::text, u"Date:", kBold, 8, 32, 114, 20},
    {id::date, Ctl::text, nullptr, 0, 124, 32, 188, 20},
    {id::courseLabel, Ctl::text, u"Course:", kBold, 8, 56, 114, 22},
    {id::course, Ctl::edit, nullptr, 0, 124, 56, 188, 22},
    {id::ratingLabel, Ctl::text, u"Rating:", kBold, 8, 84, 114, 20},
    {id::rating, Ctl::text, nullptr, 0, 124, 84, 50, 20},
    {id::slopeLabel, Ctl::text, u"Slope:", kBold, 176, 84, 106, 20},
    {id::slope, Ctl::text, nullptr, 0, 284, 84, 28, 20},
    {id::handicapLabel, Ctl::text, u"Handicap:", kBold, 8, 108, 114, 20},
    {id::handicap, Ctl::text, nullptr, 0, 124, 108, 50, 20},
    {id::grossLabel, Ctl::text, u"Gross score:", kBold, 8, 132, 114, 20},
    {id::gross, Ctl::text, nullptr, 0, 124, 132, 50, 20},
    {id::adjustedLabel, Ctl::text, u"Adjusted score:", kBold, 176, 132, 106, 20},
    {id::adjusted, Ctl::text, nullptr, 0, 284, 132, 28, 20},
    {id::escLabel, Ctl::text, u"ESC method:", kBold, 8, 158, 114, 22},
    {id::escMethod, Ctl::spinner, nullptr, 0, 124, 158, 120, 22},
    {id::memberLabel, Ctl::text, u"Member number:", kBold, 8, 186, 114, 22},
    {id::memberNumber, Ctl::edit, nullptr, 0, 124, 186, 120, 22},
};
constexpr DialogTemplate kPortraitTemplate{dlg::posting, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::posting), kLandscape};

// Shows the slot and the method the two lists show. A slot whose player cannot be read leaves
// the figures as they were.
void showChoice(Window* w) {
  const RoundRecord& round = session().round;
  // The item's data, not its position, gives the slot, because empty slots have no entry: with
  // players in slots 0 and 2, item 1 carries slot 2. With nothing selected the index is negative
  // and slot 0 is used.
  const int item = listSelected(w, id::players);
  const int slot = item >= 0 ? static_cast<int>(listData(w, id::players, item)) : 0;
  // The position is the EscMethod value itself, since fill adds the entries in enum order. A
  // negative index, meaning no selection, becomes usga below.
  const int method = listSelected(w, id::escMethod);
  const auto figures = postingFigures(round, session().course, slot,
                                      method >= 0 ? EscMethod(method) : EscMethod::usga);
  if (figures) {
    setItemText(w, id::date, figures->dateText);
    // The course is an edit, so a name typed there gives way to the round's own each time a player
    // or method is picked.
    setItemText(w, id::course, figures->course);
    setItemText(w, id::rating, figures->ratingText);
    setItemText(w, id::slope, figures->slopeText);
    setItemText(w, id::handicap, figures->handicapText);
    setItemInt(w, id::gross, figures->gross);
    setItemInt(w, id::adjusted, figures->adjusted);
  }
  // Decided from the round and the slot alone, so it also runs when there were no figures. The
  // label and the field appear and vanish together, and the number's text is not touched here.
  const bool member = memberNumberShown(round, slot);
  for (int c : {id::memberLabel, id::memberNumber}) member ? showItem(w, c) : hideItem(w, c);
}

// Both lists must be filled and selected before showChoice, which reads their selections to work
// out the figures.
void fill(Window* w, intptr_t) {
  const RoundRecord& round = session().round;
  const int first = firstPostingSlot(round);
  for (int slot : postingSlots(round)) {
    // The slot goes in as the item's data, which showChoice reads back. listAdd's result is the
    // new item's index, needed to select the first player to show.
    const int item =
        listAdd(w, id::players, fullScorecardName(round.slots[slot].playerId, slot), slot);
    if (slot == first) listSelect(w, id::players, item);
  }
  // The order of adding matters: index m must stay equal to the enum value, as showChoice and take
  // cast the selected index straight back to EscMethod.
  for (int m = 0; m < kEscMethodCount; ++m)
    listAdd(w, id::escMethod, escMethodName(static_cast<EscMethod>(m)));
  // The stored method's value serves as the list index, by the same rule.
  listSelect(w, id::escMethod, static_cast<int>(storedEscMethod()));
  limitText(w, id::course, kCourseNameLength);
  limitText(w, id::memberNumber, kMemberNumberLength);
  showChoice(w);
  // The number is set once, here, and showChoice leaves it alone, so what the golfer has typed
  // survives a change of player or method.
  setItemText(w, id::memberNumber, storedMemberNumber());
}

// Two separate writes, the number first. If that one fails the method is not written and the
// result is false; if the second fails, the number is already stored. The number is read from its
// field whether or not the field is shown for the chosen player.
bool take(Window* w) {
  if (!tellWrite(w, storeMemberNumber(itemText(w, id::memberNumber)))) return false;
  const int method = listSelected(w, id::escMethod);
  return tellWrite(w, storeEscMethod(method >= 0 ? EscMethod(method) : EscMethod::usga));
}

// The pair formMessage works with: fill sets the controls up, take stores them and reports whether
// that succeeded.
constexpr Form kForm{fill, take};

// The form gets each message first, and a nonzero answer from it ends the handling here. What
// remains of interest is a new selection in either list.
intptr_t postingProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg == WM_COMMAND && commandCode(wParam) == CBN_SELCHANGE &&
      (commandId(wParam) == id::players || commandId(wParam) == id::escMethod)) {
    // Either list changes the adjusted score, and the player also decides the member field, so one
    // routine refreshes everything from both selections.
    showChoice(w);
    return 1;
  }
  return 0;
}

}  // namespace

// A const at namespace scope is private to its source file by default; extern makes it visible to
// posting_screens.cpp, which declares and registers it.
extern const ScreenDef kPostingScreen{
    .name = "posting",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = postingProc,
    .bar = kPostingBar,
    .bars = kBars,
    .help = "post",
};

}  // namespace cb
