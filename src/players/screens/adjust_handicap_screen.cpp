// Adjust round handicap (dialog 237): a slot's course handicap for this round, set by hand, and
// carried into the games the player plays when the box says so. Opened with the slot.
#include <algorithm>

#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/message_box.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "players/player_rules.h"
#include "players/screens/player_screens.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/round_changes.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kAdjustHandicapBar = 2027;
constexpr BarDef kBars[] = {
    {kAdjustHandicapBar, kDone, kCancel},
};

namespace id = ids::adjustHandicap;

constexpr ControlTemplate kPortrait[] = {
    {id::label, Ctl::text, u"Adjust round handicap:", 0, 8, 14, 150, 24},
    {id::value, Ctl::edit, nullptr, kRight, 162, 14, 52, 24},
    {id::games, Ctl::check, u"Adjust handicap in games", kHidden, 8, 50, 224, 24},
};
constexpr ControlTemplate kLandscape[] = {
    {id::label, Ctl::text, u"Adjust round handicap:", 0, 8, 14, 160, 24},
    {id::value, Ctl::edit, nullptr, kRight, 172, 14, 52, 24},
    {id::games, Ctl::check, u"Adjust handicap in games", kHidden, 8, 50, 304, 24},
};
constexpr DialogTemplate kPortraitTemplate{dlg::adjustHandicap, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::adjustHandicap), kLandscape};

struct AdjustState {
  int slot;
};

void fill(Window* w, intptr_t param) {
  const int slot = std::clamp(static_cast<int>(param), 0, kSlotCount - 1);
  makeState<AdjustState>(w, AdjustState{slot});
  const std::u16string shown =
      formatHandicap(fixedHandicap, session().round.slots[slot].courseHandicap);
  // Room for "+12"; a handicap beyond that is still shown whole.
  limitText(w, id::value, std::max<int>(3, static_cast<int>(shown.size())));
  setItemText(w, id::value, shown);
  if (isPlayerInAnyGame(session().round, session().games, slot)) {
    showItem(w, id::games);
    checkItem(w, id::games, true);
  }
  numberFields(w);
  focusItem(w, id::value);
  selectAllText(w, id::value);
}

bool take(Window* w) {
  const RoundHandicapEntry entry = readRoundHandicap(itemText(w, id::value));
  switch (entry.kind) {
    case RoundHandicapEntry::empty:
      beep();
      return false;
    case RoundHandicapEntry::outOfRange:
      // A course handicap is a signed byte: a value beyond it would turn into another one.
      messageBox(w, MB_OK | MB_ICONEXCLAMATION, kMsgHandicapLooksWrong, {entry.number});
      return false;
    case RoundHandicapEntry::value:
      break;
  }
  const int slot = stateOf<AdjustState>(w)->slot;
  const bool games = isItemVisible(w, id::games) && isChecked(w, id::games);
  return tellWrite(w,
                   changeSlotHandicap(session(), slot, static_cast<int8_t>(entry.number), games));
}

constexpr Form kForm{fill, take};

intptr_t adjustHandicapProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (msg == WM_INITDIALOG) {
    fill(w, lParam);
    return 0;  // the focus is set
  }
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

extern const ScreenDef kAdjustHandicapScreen{
    .name = "adjust_handicap",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = adjustHandicapProc,
    .bar = kAdjustHandicapBar,
    .bars = kBars,
    .help = "players",  // a part of the players screen, explained there
    .backKeyOverride = true,
    .sampleParam = 1,
};

}  // namespace cb
