// The player editor (dialog 217): one player's names, sex, handicap and whether the player stays
// in the list, and from its menu the clubs in the player's bag. Opened with a player's id, or
// with 0 for a new player; Done saves and ends with 1.
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/write_message.h"
#include "notes/screens/note_screens.h"
#include "players/screens/player_fields.h"
#include "players/screens/player_screens.h"
#include "records/player_record.h"
#include "store/store.h"
#include "text/numbers.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kPlayerEditorBar = 2046;
constexpr int kPlayerMenu = 2067;
constexpr MenuItem kPlayerItems[] = {{cmd::clubs, u"Clubs"},
                                     {cmd::editPlayerNotes, u"Notes"},
                                     {cmd::handicapRecord, u"Handicap Record"},
                                     {cmd::cancel, u"Cancel"}};
constexpr MenuDef kMenus[] = {
    {kPlayerMenu, u"Player", kPlayerItems},
};
constexpr BarDef kBars[] = {
    {kPlayerEditorBar, kDone, menuKey(kPlayerMenu)},
};

namespace id = ids::playerFields;

constexpr ControlTemplate kPortrait[] = {
    {id::cardNameLabel, Ctl::text, u"Card name:", 0, 8, 10, 96, 24},
    {id::cardName, Ctl::edit, nullptr, 0, 108, 10, 124, 24},
    {id::nameLabel, Ctl::text, u"Name:", 0, 8, 42, 96, 24},
    {id::name, Ctl::edit, nullptr, 0, 108, 42, 124, 24},
    {id::sexLabel, Ctl::text, u"Sex:", 0, 8, 74, 96, 24},
    {id::sex, Ctl::spinner, nullptr, 0, 108, 74, 124, 24},
    {id::type, Ctl::spinner, nullptr, 0, 8, 112, 224, 24},
    {id::valueLabel, Ctl::text, u"Handicap Value:", 0, 8, 146, 96, 24},
    {id::value, Ctl::edit, nullptr, kRight, 108, 146, 56, 24},
    {id::point, Ctl::text, u".", kCenter, 166, 146, 10, 24},
    {id::tenth, Ctl::edit, nullptr, kDigits, 178, 146, 28, 24},
    {id::keep, Ctl::check, u"Keep this player in list.", 0, 8, 184, 224, 24},
    {id::fromRounds, Ctl::text, nullptr, 0, 8, 216, 224, 20},
};
constexpr ControlTemplate kLandscape[] = {
    {id::cardNameLabel, Ctl::text, u"Card name:", 0, 8, 8, 104, 24},
    {id::cardName, Ctl::edit, nullptr, 0, 116, 8, 120, 24},
    {id::nameLabel, Ctl::text, u"Name:", 0, 8, 38, 104, 24},
    {id::name, Ctl::edit, nullptr, 0, 116, 38, 196, 24},
    {id::sexLabel, Ctl::text, u"Sex:", 0, 8, 68, 104, 24},
    {id::sex, Ctl::spinner, nullptr, 0, 116, 68, 120, 24},
    {id::type, Ctl::spinner, nullptr, 0, 8, 100, 304, 24},
    {id::valueLabel, Ctl::text, u"Handicap Value:", 0, 8, 130, 104, 24},
    {id::value, Ctl::edit, nullptr, kRight, 116, 130, 56, 24},
    {id::point, Ctl::text, u".", kCenter, 174, 130, 10, 24},
    {id::tenth, Ctl::edit, nullptr, kDigits, 186, 130, 28, 24},
    {id::keep, Ctl::check, u"Keep this player in list.", 0, 8, 160, 304, 24},
    {id::fromRounds, Ctl::text, nullptr, 0, 8, 188, 304, 20},
};
constexpr DialogTemplate kPortraitTemplate{dlg::playerEditor, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::playerEditor), kLandscape};

struct EditorState {
  uint32_t player;  // 0 while the player is not stored yet
};

void fill(Window* w, intptr_t param) {
  const uint32_t player = param > 0 ? static_cast<uint32_t>(param) : 0;
  makeState<EditorState>(w, EditorState{player});
  setUpPlayerFields(w);
  showPlayerFields(w, player);
  numberFields(w);
  focusItem(w, id::name);
}

bool take(Window* w) {
  EditorState* state = stateOf<EditorState>(w);
  const WriteOutcome saved =
      savePlayer(state->player, readPlayerFields(w), screenAsk(w), decimalSeparator());
  if (!tellWrite(w, saved.result)) return false;  // the screen stays with what was typed
  state->player = saved.id;
  return true;
}

constexpr Form kForm{fill, take};

// The bag is stored at once, into the stored record; the fields on the screen wait for Done.
void editBag(Window* w) {
  PlayerRecord player{};
  const uint32_t id = stateOf<EditorState>(w)->player;
  if (id == 0 || loadPlayer(id, player) != 1) {
    beep();  // a player not stored yet has no bag to keep
    return;
  }
  if (editClubs(w, player) == 1) tellWrite(w, updatePlayer(player));
}

// The player's note lives in the stored record, which the notes screen saves at once.
void editNotes(Window* w) {
  const uint32_t id = stateOf<EditorState>(w)->player;
  if (id == 0 || !CbFindRecord(kPlayerDb, id)) {
    beep();  // a player not stored yet has nowhere to keep a note
    return;
  }
  NotesRequest request{NoteOrigin::playerEditor, {nullptr, nullptr, id}, 0};
  openScreen(dlg::notes, w, &request);
}

// The record of the stored player; one not stored yet has no rounds.
void handicapRecord(Window* w) {
  const uint32_t id = stateOf<EditorState>(w)->player;
  if (id == 0 || !CbFindRecord(kPlayerDb, id))
    beep();
  else
    openScreen(dlg::handicapRecord, w, id);
}

constexpr CommandRow kCommands[] = {
    {cmd::clubs, editBag},
    {cmd::handicapRecord, handicapRecord},
    {cmd::editPlayerNotes, editNotes},
};

intptr_t playerEditorProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (msg == WM_INITDIALOG) {
    fill(w, lParam);
    return 0;  // the focus is set
  }
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg != WM_COMMAND) return 0;
  return playerFieldsCommand(w, wParam) ? 1 : 0;
}

}  // namespace

extern const ScreenDef kPlayerEditorScreen{
    .name = "player_editor",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = playerEditorProc,
    .commands = kCommands,
    .bar = kPlayerEditorBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "editplayers",
    .backKeyOverride = true,
    .sampleParam = kOwnerId,  // the sample store gives the owner a handicap index
};

}  // namespace cb
