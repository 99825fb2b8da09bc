// The round scorecard (dialog 231): every player of the open round hole by hole, a nine at a
// time, with the tees' pars under them, or each player's money in the games. Left and Right
// turn the pages, and the card opens on the page it was left on. "Stableford" puts the points of
// each hole in place of the strokes. It changes nothing.
#include <algorithm>

#include "games/game_money.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "platform/arrow_keys.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "stats/scorecard.h"
#include "stats/screens/scorecard_paint.h"
#include "stats/screens/scorecard_screens.h"
#include "text/numbers.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kRoundScorecardBar = 2020;
constexpr int kRoundScorecardMenu = 2021;
constexpr MenuItem kRoundScorecardItems[] = {{cmd::frontNine, u"Front"},
                                             {cmd::backNine, u"Back"},
                                             {cmd::scorecardGames, u"Games"},
                                             {cmd::stableford, u"Stableford"}};
constexpr MenuDef kMenus[] = {
    {kRoundScorecardMenu, u"Scorecard", kRoundScorecardItems},
};
constexpr BarDef kBars[] = {
    {kRoundScorecardBar, kDone, menuKey(kRoundScorecardMenu)},
};

// The gallery shows the back nine, the games and the Stableford points, and the first page in
// monochrome too. Stableford points are shown on a nine's page, not on the games' page.
constexpr int kBackFace[] = {cmd::backNine};
constexpr int kGamesFace[] = {cmd::scorecardGames};
constexpr int kStablefordFace[] = {cmd::frontNine, cmd::stableford};
constexpr SampleFace kFaces[] = {
    {"_back", kBackFace}, {"_games", kGamesFace}, {"_stableford", kStablefordFace}};
constexpr ScreenSample kSample{.monochrome = true, .faces = kFaces};

namespace id = ids::roundScorecard;

constexpr ControlTemplate kPortrait[] = {
    {id::card, Ctl::painted, nullptr, 0, 0, 0, 240, 294, kRoundCardClass},
};
constexpr ControlTemplate kLandscape[] = {
    {id::card, Ctl::painted, nullptr, 0, 0, 0, 320, 214, kRoundCardClass},
};
constexpr DialogTemplate kPortraitTemplate{dlg::roundScorecard, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::roundScorecard), kLandscape};

// The page is the run's (the session's choices.roundPage); the switch is this opening's.
struct RoundCard {
  bool stableford = false;
};

RoundCard& card(Window* w) {
  RoundCard* state = stateOf<RoundCard>(w);
  return state ? *state : makeState<RoundCard>(w);
}

bool hasGames() {
  GameSet set;
  return gamesInUse(session().round, roundGameSet(session().round, session().games, set)) > 0;
}

void showPage(Window* w, ScorecardPage page) {
  session().choices.roundPage = page;
  redrawItem(w, id::card);
}

// Left and right step through the pages, round and round; "Games" only when there are games.
void stepPage(Window* w, int step) {
  const int count = hasGames() ? 3 : 2;
  const int page = std::min(static_cast<int>(session().choices.roundPage), count - 1);
  showPage(w, static_cast<ScorecardPage>((page + step + count) % count));
}

void fitMenu(Window* w) {
  removeMenuItem(w, cmd::scorecardGames);
  if (hasGames()) insertMenuItem(w, cmd::stableford, cmd::scorecardGames, u"Games");
  // The layer's menus carry no check marks: the switch shows its state in its text.
  setMenuItemText(w, cmd::stableford, card(w).stableford ? u"\u2713 Stableford" : u"Stableford");
}

}  // namespace

void paintRoundScorecard(Window* w, int, Painter& p) {
  const RoundCard& state = card(w);
  const RoundRecord& round = session().round;
  if (session().choices.roundPage == ScorecardPage::games) {
    GameSet set;
    paintGamesPage(
        p, gameMoneyLines(round, session().course, roundGameSet(round, session().games, set),
                          currencySymbol(), decimalSeparator()));
    return;
  }
  paintNinePage(
      p, roundNinePage(round, session().course, session().choices.roundPage == ScorecardPage::back,
                       state.stableford));
}

namespace {

// The card opens on the page it was left on (the hole view turns it as the golfer reaches the
// first and the eleventh hole), the games' page only for a round with games; the switch starts
// as the round scores.
void fill(Window* w, intptr_t) {
  if (session().choices.roundPage == ScorecardPage::games && !hasGames())
    session().choices.roundPage = ScorecardPage::front;
  card(w).stableford = (session().round.roundFlags & kStablefordFlag) != 0;
  fitMenu(w);
  passArrowKeys(w);
}

constexpr Form kForm{fill, nullptr};

void redrawCard(Window* w) { redrawItem(w, id::card); }

constexpr CommandRow kCommands[] = {
    {cmd::frontNine, [](Window* w) { showPage(w, ScorecardPage::front); }},
    {cmd::backNine, [](Window* w) { showPage(w, ScorecardPage::back); }},
    {cmd::scorecardGames,
     [](Window* w) {
       if (hasGames()) showPage(w, ScorecardPage::games);
     }},
    // A tap on the page turns to the next, as the right key does.
    {id::card, [](Window* w) { stepPage(w, 1); }},
    {cmd::stableford,
     [](Window* w) {
       card(w).stableford = !card(w).stableford;
       redrawCard(w);
     }},
};

intptr_t roundScorecardProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg != WM_KEYDOWN || (wParam != VK_LEFT && wParam != VK_RIGHT)) return 0;
  stepPage(w, wParam == VK_RIGHT ? 1 : -1);
  return 1;
}

}  // namespace

extern const ScreenDef kRoundScorecardScreen{
    .name = "round_scorecard",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = roundScorecardProc,
    .commands = kCommands,
    .onMenu = fitMenu,
    .onRotate = redrawCard,
    .bar = kRoundScorecardBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "scorecard",
    .sample = &kSample,
};

}  // namespace cb
