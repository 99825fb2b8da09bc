// The player score page (dialog 219): one player of the open round at a time, as a card with
// its totals ("Scorecard") or counted three ways ("Averages", "Totals", "Putts"). The menu
// switches the view and the player; the line under the page says which. It changes nothing.
#include <vector>

#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "platform/arrow_keys.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "stats/score_statistics.h"
#include "stats/scorecard.h"
#include "stats/screens/scorecard_paint.h"
#include "stats/screens/scorecard_screens.h"
#include "text/strings.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kPlayerScorecardBar = 2010;
constexpr int kScorecardMenu = 2011;
constexpr MenuItem kScorecardItems[] = {{cmd::scorecardPage, u"Scorecard"},
                                        {cmd::averages, u"Averages"},
                                        {cmd::totals, u"Totals"},
                                        {cmd::putts, u"Putts"}};
constexpr MenuDef kMenus[] = {
    {kScorecardMenu, u"Scorecard", kScorecardItems},
};
constexpr BarDef kBars[] = {
    {kPlayerScorecardBar, kDone, menuKey(kScorecardMenu)},
};

// The gallery shows the other pages of the card, and the first in monochrome too.
constexpr int kAveragesFace[] = {cmd::averages};
constexpr int kTotalsFace[] = {cmd::totals};
constexpr int kPuttsFace[] = {cmd::putts};
constexpr SampleFace kFaces[] = {
    {"_averages", kAveragesFace}, {"_totals", kTotalsFace}, {"_putts", kPuttsFace}};
constexpr ScreenSample kSample{.monochrome = true, .faces = kFaces};

namespace id = ids::playerScorecard;

constexpr ControlTemplate kPortrait[] = {
    {id::card, Ctl::painted, nullptr, 0, 0, 0, 240, 272, kPlayerCardClass},
    {id::caption, Ctl::text, nullptr, kBold, 4, 274, 232, 18},
};
constexpr ControlTemplate kLandscape[] = {
    {id::card, Ctl::painted, nullptr, 0, 0, 0, 320, 194, kPlayerCardClass},
    {id::caption, Ctl::text, nullptr, kBold, 4, 195, 312, 18},
};
constexpr DialogTemplate kPortraitTemplate{dlg::playerScorecard, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::playerScorecard), kLandscape};

constexpr const char16_t* kViewNames[] = {u"Scorecard", u"Averages", u"Totals", u"Putts"};
constexpr int kViewCommands[] = {cmd::scorecardPage, cmd::averages, cmd::totals, cmd::putts};
constexpr int kViewCount = 4;

// The view the golfer last chose stays chosen for the next opening, as long as the program runs
// (the session's choices.playerView).
PlayerScoreView& shownView() { return session().choices.playerView; }

struct PlayerPage {
  int slot = 0;
};

int shownSlot(Window* w) {
  const PlayerPage* page = stateOf<PlayerPage>(w);
  return page ? page->slot : 0;
}

void refresh(Window* w) {
  const int slot = shownSlot(w);
  const std::u16string name = fullScorecardName(session().round.slots[slot].playerId, slot);
  setItemText(w, id::caption,
              formatText(u"%s: %s", {kViewNames[static_cast<int>(shownView())], name}));
  redrawItem(w, id::card);
}

void showView(Window* w, int view) {
  shownView() = static_cast<PlayerScoreView>((view + kViewCount) % kViewCount);
  refresh(w);
}

void showSlot(Window* w, int slot) {
  if (slot < 0 || slot >= kSlotCount || session().round.slots[slot].playerId == 0) return;
  makeState<PlayerPage>(w).slot = slot;
  refresh(w);
}

// The page opens on the slot asked for, or the round's first player when that slot is empty.
void fill(Window* w, intptr_t param) {
  const RoundRecord& round = session().round;
  int slot = param >= 0 && param < kSlotCount ? static_cast<int>(param) : 0;
  if (round.slots[slot].playerId == 0) {
    const std::vector<int> players = playerSlots(round);
    slot = players.empty() ? 0 : players.front();
  }
  makeState<PlayerPage>(w).slot = slot;
  for (int s : playerSlots(round))
    insertMenuItem(w, 0, cmd::scorecardPlayer1 + s, fullScorecardName(round.slots[s].playerId, s));
  refresh(w);
  passArrowKeys(w);  // the page takes no keys: Left and Right turn the views
}

constexpr Form kForm{fill, nullptr};

void redrawCard(Window* w) { redrawItem(w, id::card); }

constexpr CommandRow kCommands[] = {
    {kViewCommands[0], [](Window* w) { showView(w, 0); }},
    {kViewCommands[1], [](Window* w) { showView(w, 1); }},
    {kViewCommands[2], [](Window* w) { showView(w, 2); }},
    {kViewCommands[3], [](Window* w) { showView(w, 3); }},
    // A tap on the page turns to the next view, as the right key does.
    {id::card, [](Window* w) { showView(w, static_cast<int>(shownView()) + 1); }},
    {.command = cmd::scorecardPlayer1, .count = kSlotCount, .runAt = showSlot},
};
static_assert(std::size(kViewCommands) == kViewCount);

intptr_t playerScorecardProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg != WM_KEYDOWN || (wParam != VK_LEFT && wParam != VK_RIGHT)) return 0;
  showView(w, static_cast<int>(shownView()) + (wParam == VK_RIGHT ? 1 : -1));
  return 1;
}

}  // namespace

void paintPlayerScorecard(Window* w, int, Painter& p) {
  const RoundRecord& round = session().round;
  const CourseRecord& course = session().course;
  const int slot = shownSlot(w);
  switch (shownView()) {
    case PlayerScoreView::scorecard:
      paintPlayerCard(p, playerScorecardView(round, course, slot));
      break;
    case PlayerScoreView::averages:
      paintAverages(p, averagesView(round, course, slot));
      break;
    case PlayerScoreView::totals:
      paintStatView(p, totalsView(round, course, slot));
      break;
    case PlayerScoreView::putts: {
      const MoreShotsRecord more = storedMoreShots(round, slot);
      paintStatView(p, puttsView(round, course, slot, &more));
      break;
    }
  }
}

extern const ScreenDef kPlayerScorecardScreen{
    .name = "player_scorecard",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = playerScorecardProc,
    .commands = kCommands,
    .onRotate = redrawCard,
    .bar = kPlayerScorecardBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "pscore",
    .sample = &kSample,
};

}  // namespace cb
