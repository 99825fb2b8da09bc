// Choose player (dialog 204): who plays in one slot of the round. The list offers a new player,
// the owner (slot 0 only) and every other player; below it the chosen player's fields can be
// changed on the way. Done saves the fields and puts the player into the slot; Erase empties
// the slot; Delete removes the chosen player from the store. Opened with the slot.
#include <algorithm>
#include <vector>

#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/message_box.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "players/player_rules.h"
#include "players/screens/player_fields.h"
#include "players/screens/player_screens.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/round_changes.h"
#include "store/store.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kChoosePlayerBar = 2022;
constexpr int kChoosePlayerMenu = 2025;
constexpr MenuItem kChoosePlayerItems[] = {
    {cmd::erasePlayer, u"Erase"}, {cmd::removePlayer, u"Delete"}, {cmd::cancel, u"Cancel"}};
constexpr MenuDef kMenus[] = {
    {kChoosePlayerMenu, u"", kChoosePlayerItems},
};
constexpr BarDef kBars[] = {
    {kChoosePlayerBar, kDone, menuKey(kChoosePlayerMenu)},
};

namespace id = ids::choosePlayer;
namespace field = ids::playerFields;

constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, nullptr, kBold, 6, 2, 228, 20},
    {id::list, Ctl::listView, nullptr, 0, 0, 24, 240, 98},
    {field::cardNameLabel, Ctl::text, u"Card name:", 0, 6, 126, 96, 24},
    {field::cardName, Ctl::edit, nullptr, 0, 106, 126, 128, 24},
    {field::nameLabel, Ctl::text, u"Name:", 0, 6, 154, 96, 24},
    {field::name, Ctl::edit, nullptr, 0, 106, 154, 128, 24},
    {field::sexLabel, Ctl::text, u"Sex:", 0, 6, 182, 96, 24},
    {field::sex, Ctl::spinner, nullptr, 0, 106, 182, 128, 24},
    {field::type, Ctl::spinner, nullptr, 0, 6, 210, 228, 24},
    {field::valueLabel, Ctl::text, u"Handicap Value:", 0, 6, 238, 96, 24},
    {field::value, Ctl::edit, nullptr, kRight, 106, 238, 56, 24},
    {field::point, Ctl::text, u".", kCenter, 164, 238, 10, 24},
    {field::tenth, Ctl::edit, nullptr, kDigits, 176, 238, 28, 24},
    {field::keep, Ctl::check, u"Keep this player in list.", 0, 6, 266, 228, 24},
};
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, nullptr, kBold, 4, 2, 116, 20},
    {id::list, Ctl::listView, nullptr, 0, 0, 24, 112, 190},
    {field::cardNameLabel, Ctl::text, u"Card name:", 0, 126, 4, 96, 24},
    {field::cardName, Ctl::edit, nullptr, 0, 224, 4, 92, 24},
    {field::nameLabel, Ctl::text, u"Name:", 0, 126, 32, 96, 24},
    {field::name, Ctl::edit, nullptr, 0, 224, 32, 92, 24},
    {field::sexLabel, Ctl::text, u"Sex:", 0, 126, 60, 96, 24},
    {field::sex, Ctl::spinner, nullptr, 0, 224, 60, 92, 24},
    {field::type, Ctl::spinner, nullptr, 0, 116, 88, 200, 24},
    {field::valueLabel, Ctl::text, u"Handicap Value:", 0, 126, 116, 96, 24},
    {field::value, Ctl::edit, nullptr, kRight, 224, 116, 50, 24},
    {field::point, Ctl::text, u".", kCenter, 276, 116, 8, 24},
    {field::tenth, Ctl::edit, nullptr, kDigits, 286, 116, 28, 24},
    {field::keep, Ctl::check, u"Keep this player in list.", 0, 126, 150, 190, 24},
};
constexpr DialogTemplate kPortraitTemplate{dlg::choosePlayer, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::choosePlayer), kLandscape};

struct ChooseState {
  int slot;
  bool filling = false;  // the list is being filled: its changes are not the golfer's
};

int64_t selectedChoice(Window* w) {
  const int row = lvSelected(w, id::list);
  return row < 0 ? 0 : static_cast<int64_t>(lvRowData(w, id::list, row));
}

void showSelected(Window* w) {
  const int64_t choice = selectedChoice(w);
  showPlayerFields(w, choice > 0 ? static_cast<uint32_t>(choice) : 0);
}

// The list again with the player `select` chosen ("<New Player>" when it is not offered).
void fillList(Window* w, int64_t select) {
  ChooseState& state = *stateOf<ChooseState>(w);
  state.filling = true;
  lvClear(w, id::list);
  const std::vector<PlayerChoice> list = choosePlayerList(state.slot);
  for (const PlayerChoice& line : list)
    lvAddRow(w, id::list, {line.text}, static_cast<intptr_t>(line.id));
  lvSelect(w, id::list, std::max(0, choicePosition(list, select)));
  state.filling = false;
  showSelected(w);
}

void init(Window* w, intptr_t param) {
  const int slot = std::clamp(static_cast<int>(param), 0, kSlotCount - 1);
  makeState<ChooseState>(w, ChooseState{slot});
  setItemText(w, id::title, formatString(kMsgChoosePlayerTitle, {slot + 1}));
  lvAddColumn(w, id::list, u"Name", 40);
  lvFitLastColumn(w, id::list);
  setUpPlayerFields(w);
  numberFields(w);
  const uint32_t current = session().round.slots[slot].playerId;
  fillList(w, current != 0 ? int64_t{current} : kNewPlayerChoice);
}

// Saves the fields into the chosen player (or a new one) and puts that player into the slot.
void done(Window* w) {
  const int64_t choice = selectedChoice(w);
  if (choice == 0) {
    beep();
    return;
  }
  const uint32_t existing = choice > 0 ? static_cast<uint32_t>(choice) : 0;
  const WriteOutcome saved =
      savePlayer(existing, readPlayerFields(w), screenAsk(w), decimalSeparator());
  if (!tellWrite(w, saved.result)) return;  // the screen stays with what was typed
  // A new player is in the store now: should the slot not take it, Done must not add it again.
  if (existing == 0) fillList(w, saved.id);
  if (!tellWrite(
          w, changeSlotPlayer(session(), stateOf<ChooseState>(w)->slot, saved.id, screenAsk(w)))) {
    return;
  }
  endDialog(w, 1);
}

void erase(Window* w) {
  const int slot = stateOf<ChooseState>(w)->slot;
  switch (eraseRefusal(session().round, session().games, slot)) {
    case EraseRefusal::none:
      if (tellWrite(w, eraseSlotPlayer(session(), slot))) endDialog(w, 1);
      return;
    case EraseRefusal::inGame:
      messageBox(w, MB_OK | MB_ICONEXCLAMATION, kMsgPlayerInWager);
      return;
    default:
      beep();  // slot 0 always holds a player; an empty slot has nobody to take out
      return;
  }
}

void remove(Window* w) {
  const int64_t choice = selectedChoice(w);
  if (choice <= 0 || choice == kOwnerId) {
    beep();
    return;
  }
  const auto deleteChosen = [choice](const Ask& ask) {
    return deletePlayer(static_cast<uint32_t>(choice), ask);
  };
  if (tellAskedWrite(w, deleteChosen)) fillList(w, kNewPlayerChoice);
}

constexpr CommandRow kCommands[] = {
    {cmd::ok, done},
    {cmd::cancel, cancelScreen},
    {cmd::erasePlayer, erase},
    {cmd::removePlayer, remove},
};

intptr_t choosePlayerProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      init(w, lParam);
      return 1;
    case WM_COMMAND:
      return playerFieldsCommand(w, wParam) ? 1 : 0;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const Notify*>(lParam);
      if (n->id != id::list) return 0;
      if (n->code == NM_DBLCLK) {
        done(w);
      } else if (n->code == LVN_ITEMCHANGED) {
        if (!stateOf<ChooseState>(w)->filling) showSelected(w);
      }
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kChoosePlayerScreen{
    .name = "choose_player",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = choosePlayerProc,
    .commands = kCommands,
    .bar = kChoosePlayerBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "chooseplayers",
    .backKeyOverride = true,
    .sampleParam = 1,
};

}  // namespace cb
