// The honors on the first tee (dialog 238, from the hole view on the round's first hole): each
// player's place in the order of play, typed as one digit. Done stores the places in the round;
// the later holes' order follows from them and the scores.
#include <array>

#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/honors.h"
#include "rounds/screens/round_screens.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kHonorsBar = 2048;
constexpr BarDef kBars[] = {
    {kHonorsBar, kDone, kNone},
};

namespace id = ids::honors;

constexpr char16_t kPrompt[] =
    u"To establish honors for the first hole, enter the order players tee off.";
constexpr int kControls = 1 + 2 * kSlotCount;

// The prompt, then one row per slot: the player's name and the place field beside it.
struct Grid {
  int16_t width, promptH, top, pitch, nameW, placeX;
};
constexpr std::array<ControlTemplate, kControls> layOut(const Grid& g) {
  std::array<ControlTemplate, kControls> out{};
  int n = 0;
  out[n++] = {id::text, Ctl::text, kPrompt, 0, 8, 8, int16_t(g.width - 16), g.promptH};
  for (int r = 0; r < kSlotCount; ++r) {
    const auto y = int16_t(g.top + r * g.pitch);
    out[n++] = {id::name1 + r, Ctl::text, nullptr, kBold, 8, y, g.nameW, 24};
    out[n++] = {id::place1 + r, Ctl::field, nullptr, kDigits | kCenter, g.placeX, y, 28, 24};
  }
  return out;
}
constexpr auto kPortrait = layOut({240, 52, 68, 36, 160, 180});
constexpr auto kLandscape = layOut({320, 38, 52, 32, 200, 228});
constexpr DialogTemplate kPortraitTemplate{dlg::honors, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::honors), kLandscape};

void fill(Window* w, intptr_t) {
  const RoundRecord& round = session().round;
  for (int r = 0; r < kSlotCount; ++r) {
    const PlayerSlot& slot = round.slots[r];
    if (slot.playerId == 0) {
      hideItem(w, id::name1 + r);
      hideItem(w, id::place1 + r);
      continue;
    }
    setItemText(w, id::name1 + r, scorecardName(slot.playerId, r));
    limitText(w, id::place1 + r, 1);
    const int place = teeOrderPlace(slot);
    if (place >= 1 && place <= kSlotCount) setItemInt(w, id::place1 + r, place);
  }
  numberFields(w);
}

bool take(Window* w) {
  std::array<int, kSlotCount> places{};
  // An empty field reads as 0: no place.
  for (int r = 0; r < kSlotCount; ++r) places[static_cast<size_t>(r)] = itemInt(w, id::place1 + r);
  // A copy until it is stored: a failed save keeps the screen and the open round as they were.
  RoundRecord round = session().round;
  if (!tellWrite(w, storeTeeOrder(round, places, session().games.held))) return false;
  session().round = round;
  return true;
}

constexpr Form kForm{fill, take};

intptr_t honorsProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg != WM_COMMAND) return 0;
  switch (commandCode(wParam)) {
    case EN_SETFOCUS:
      selectAllText(w, commandId(wParam));
      return 1;
    case EN_CHANGE:
      advanceWhenFull(w, commandId(wParam), true);  // one digit, then the next player
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kHonorsScreen{
    .name = "honors",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = honorsProc,
    .bar = kHonorsBar,
    .bars = kBars,
    .help = "holes",
    .backKeyOverride = true,  // Back deletes the digit typed
};

}  // namespace cb
