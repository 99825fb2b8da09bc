// Preferences (dialog 227): the open round's unit and scoring method together with the defaults
// for new rounds ("Round Options"), in one step; and the formula that turns a handicap index into
// a course handicap, which counts from the next time a slot's course handicap is worked out.
#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "players/handicap.h"
#include "records/round_record.h"
#include "rounds/round_changes.h"
#include "shell/screens/shell_screens.h"
#include "store/settings.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kPreferencesBar = 2038;
// Gives the bar number used by the screen definition below its two soft keys, Done and Cancel.
constexpr BarDef kBars[] = {
    {kPreferencesBar, kDone, kCancel},
};

namespace id = ids::preferences;

// Both layouts must carry the same ids, because fill and take address the controls by id without
// knowing which layout is up.
constexpr ControlTemplate kPortrait[] = {
    {id::unitLabel, Ctl::text, u"Course lengths in:", 0, 8, 12, 110, 22},
    {id::unit, Ctl::spinner, nullptr, 0, 122, 12, 110, 22},
    {id::totals, Ctl::check, u"Show running totals", 0, 8, 46, 224, 22},
    {id::stableford, Ctl::check, u"Stableford scoring", 0, 8, 74, 224, 22},
    {id::ringedLabel, Ctl::text, u"Ringed score:", 0, 8, 108, 110, 22},
    {id::ringed, Ctl::spinner, nullptr, 0, 122, 108, 110, 22},
    {id::formulaLabel, Ctl::text, u"Course handicap:", 0, 8, 142, 110, 22},
    {id::formula, Ctl::spinner, nullptr, 0, 122, 142, 110, 22},
};
constexpr ControlTemplate kLandscape[] = {
    {id::unitLabel, Ctl::text, u"Course lengths in:", 0, 8, 12, 130, 22},
    {id::unit, Ctl::spinner, nullptr, 0, 150, 12, 130, 22},
    {id::totals, Ctl::check, u"Show running totals", 0, 8, 44, 280, 22},
    {id::stableford, Ctl::check, u"Stableford scoring", 0, 8, 70, 280, 22},
    {id::ringedLabel, Ctl::text, u"Ringed score:", 0, 8, 102, 130, 22},
    {id::ringed, Ctl::spinner, nullptr, 0, 150, 102, 130, 22},
    {id::formulaLabel, Ctl::text, u"Course handicap:", 0, 8, 134, 130, 22},
    {id::formula, Ctl::spinner, nullptr, 0, 150, 134, 130, 22},
};
constexpr DialogTemplate kPortraitTemplate{dlg::preferences, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::preferences), kLandscape};

// The unit and Stableford scoring are shown from the open round, the running totals and ringed
// score from the stored options. List entries must be added in the order of their id constants,
// since those are used as indexes: meters is 0 and goes in first.
void fill(Window* w, intptr_t) {
  const RoundRecord& round = session().round;
  uint32_t options = roundOptions();
  listAdd(w, id::unit, loadText(txt::meters));
  listAdd(w, id::unit, loadText(txt::yards));
  listSelect(w, id::unit, (round.roundFlags & kMetersFlag) ? id::meters : id::yards);
  // Stored as "hide" but shown as "show", so the bit is inverted here and again in take.
  checkItem(w, id::totals, !(options & kOptionHideTotals));
  checkItem(w, id::stableford, (round.roundFlags & kStablefordFlag) != 0);
  listAdd(w, id::ringed, loadText(txt::bogey));
  listAdd(w, id::ringed, loadText(txt::doubleBogey));
  // Only the bogey bit is read, so options with neither ringed bit set show double bogey.
  listSelect(w, id::ringed, (options & kOptionRingedBogey) ? id::ringedBogey : id::ringedDouble);
  listAdd(w, id::formula, loadText(kTextClassicFormula));
  listAdd(w, id::formula, loadText(kTextWhsFormula));
  listSelect(w, id::formula,
             storedHandicapFormula() == HandicapFormula::whs ? id::formulaWhs : id::formulaClassic);
}

// Writes the options, then the formula, then the round. The first write reported as failed returns
// false and skips the later ones, while those already made stay.
bool take(Window* w) {
  const bool meters = listSelected(w, id::unit) == id::meters;
  const bool stableford = isChecked(w, id::stableford);
  // Starting from the stored options keeps the bits that have no control on this screen.
  uint32_t options = roundOptions();
  // Changes only the bits in the mask: options 5 with mask 4 switched off become 1, with mask 2
  // switched on 7.
  auto set = [&options](uint32_t mask, bool on) {
    options = on ? options | mask : options & ~mask;
  };
  set(kOptionMeters, meters);
  set(kOptionHideTotals, !isChecked(w, id::totals));
  set(kOptionStableford, stableford);
  // The ringed score takes two bits, written as opposites so that exactly one of them is set after
  // Done.
  const bool bogey = listSelected(w, id::ringed) == id::ringedBogey;
  set(kOptionRingedBogey, bogey);
  set(kOptionRingedDouble, !bogey);
  if (!tellWrite(w, cbWrite(writeRoundOptions(options)))) return false;
  if (!tellWrite(w, storeHandicapFormula(listSelected(w, id::formula) == id::formulaWhs
                                             ? HandicapFormula::whs
                                             : HandicapFormula::classic))) {
    return false;
  }
  // Uses the same two values as the stored defaults, so the round and the defaults for new rounds
  // agree.
  const WriteResult scoring = changeRoundScoring(session(), meters, stableford);
  // With no round read there is none to store it in: the options above hold the choice.
  return session().round.id == 0 || tellWrite(w, scoring);
}

constexpr Form kForm{fill, take};

intptr_t preferencesProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

// A const at namespace scope is private to its source file unless declared extern, which lets
// other files refer to this screen.
extern const ScreenDef kPreferencesScreen{
    .name = "preferences",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = preferencesProc,
    .bar = kPreferencesBar,
    .bars = kBars,
    .help = "prefs",
};

}  // namespace cb
