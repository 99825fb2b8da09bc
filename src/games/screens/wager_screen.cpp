// The called press (dialog 240): "Press Nassau game starting on hole number 5?" with the stake
// the press plays for, proposed from the game and open to change. Done makes the press.
#include "games/game_money.h"
#include "games/game_view.h"
#include "games/game_view_request.h"
#include "games/screens/game_play_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/message_box.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "text/numbers.h"
#include "text/text_ids.h"

namespace cb {

// A const object at namespace scope is local to its file unless it is declared extern, so this
// lets other files link to the screen.
extern const ScreenDef kWagerScreen;

namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kWagerBar = 2047;
constexpr BarDef kBars[] = {
    {kWagerBar, kDone, kCancel},
};

namespace id = ids::wager;

// The stake is laid out as one row: currency, whole part, separator, cents. The landscape table
// keeps the same x positions and only moves the row up from 76 to 60, so a change of width here
// belongs there too.
constexpr ControlTemplate kPortrait[] = {
    {id::question, Ctl::text, nullptr, kMultiLine, 8, 10, 224, 56},
    {id::currency, Ctl::text, nullptr, kRight, 8, 76, 34, 24},
    {id::whole, Ctl::edit, nullptr, kDigits | kRight, 46, 76, 76, 24},
    {id::point, Ctl::text, nullptr, kCenter, 124, 76, 12, 24},
    {id::cents, Ctl::edit, nullptr, kDigits, 138, 76, 40, 24},
};
constexpr ControlTemplate kLandscape[] = {
    {id::question, Ctl::text, nullptr, kMultiLine, 8, 10, 304, 40},
    {id::currency, Ctl::text, nullptr, kRight, 8, 60, 34, 24},
    {id::whole, Ctl::edit, nullptr, kDigits | kRight, 46, 60, 76, 24},
    {id::point, Ctl::text, nullptr, kCenter, 124, 60, 12, 24},
    {id::cents, Ctl::edit, nullptr, kDigits, 138, 60, 40, 24},
};
constexpr DialogTemplate kPortraitTemplate{dlg::wager, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::wager), kLandscape};

GameViewRequest& request(Window* w) { return *stateOf<GameViewRequest>(w); }

// Copies the request into the window's own state before it asks for the offer, so that take later
// works on the same game and hole. Without a request the state gets the default one for the
// current hole.
void fill(Window* w, intptr_t param) {
  GameViewRequest& r = makeState<GameViewRequest>(w);
  takeUpRoundGames(session().round, session().games);
  const GameViewRequest* request = requestOf<const GameViewRequest>(w, param);
  r = request ? *request : defaultGameViewRequest(session().round, session().hole());
  const PressOffer offer = pressOffer(session().round, session().games, r.game, r.hole);
  setItemText(w, id::question, offer.question);
  setItemText(w, id::currency, currencySymbol());
  setItemText(w, id::point, std::u16string(1, decimalSeparator()));
  // Five digits and two digits bound what can be typed, so the largest stake is 99999 with 99
  // after the separator.
  limitText(w, id::whole, 5);
  limitText(w, id::cents, 2);
  setItemText(w, id::whole, offer.whole);
  setItemText(w, id::cents, offer.cents);
  numberFields(w);
  // The proposed whole part is focused and selected, so typing replaces it at once.
  focusItem(w, id::whole);
  selectAllText(w, id::whole);
}

// Returns true only when the press was made. A stake that cannot be read leaves the dialog open
// for another try, while the other two failures end it with 0.
bool take(Window* w) {
  const GameViewRequest& r = request(w);
  const std::optional<Stake> stake =
      stakeFromFields(itemText(w, id::whole), itemText(w, id::cents));
  if (!stake) {
    beep();
    focusItem(w, id::whole);
    selectAllText(w, id::whole);
    return false;
  }
  // Asked again here because fill shows the dialog without looking at offered.
  if (!pressOffer(session().round, session().games, r.game, r.hole).offered) {
    // Nothing to press (a request without a game): the dialog ends as if cancelled.
    endDialog(w, 0);
    return false;
  }
  // Any answer but 1 is reported as lack of memory, and the dialog ends without a press.
  if (acceptPress(session().round, session().games, r.game, r.hole, *stake) != 1) {
    messageBox(w, MB_OK | MB_ICONEXCLAMATION, txt::outOfMemory);
    endDialog(w, 0);
    return false;
  }
  return true;
}

constexpr Form kForm{fill, take};

intptr_t wagerProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

}  // namespace

// The type named under request is the one offerPress passes and fill asks for, so the three have
// to change together.
extern const ScreenDef kWagerScreen{
    .name = "wager",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = wagerProc,
    .bar = kWagerBar,
    .bars = kBars,
    .help = "pgame",
    .backKeyOverride = true,
    .request = &typeid(GameViewRequest),
};

// Tests the offer first, so that no dialog opens when there is nothing to press. The request lives
// on this stack frame, and fill takes a copy of it.
bool offerPress(Window* owner, int game, int hole) {
  if (!pressOffer(session().round, session().games, game, hole).offered) return false;
  GameViewRequest request{0, game, hole};
  return runScreen(owner, kWagerScreen, &request) == 1;
}

}  // namespace cb
