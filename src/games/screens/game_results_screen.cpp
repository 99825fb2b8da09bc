// "Game Results" (dialog 224, a view): what each player won or lost over all the round's side
// games, after "Player Scores" of a round with games. A player's name opens their game standings
// (a press or "Won last hole" made there changes the money); Back returns to "Player Scores",
// Done puts the round away. The money is the engine's (playerResult), worked out afresh.
#include <array>

#include "games/game_money.h"
#include "games/game_view_request.h"
#include "games/round_results.h"
#include "games/screens/game_result_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/messages.h"
#include "kit/registry.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "kit/views.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/screens/round_views.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace cb {

extern const ScreenDef kSummaryScreen;

namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGameResultsBar = 2037;
constexpr BarDef kBars[] = {
    {kGameResultsBar, {cmd::done, u"Done"}, {cmd::back, u"Back"}},
};

// Pictured over the finished sample round.
constexpr ScreenSample kSample{.round = &SampleRounds::finished};

namespace id = ids::gameResults;

constexpr int kMsgWon = 7189;
constexpr int kMsgLost = 7103;
constexpr int kMsgEven = 7043;

// Where the rows and columns go.
struct Grid {
  int16_t width, title, band, top, pitch, height;
  int16_t name, nameW, result, resultW, amount, amountW;
};
constexpr Grid kPortraitGrid{240, 4, 30, 58, 40, 30, 2, 100, 104, 46, 152, 86};
constexpr Grid kLandscapeGrid{320, 2, 26, 50, 32, 28, 2, 136, 142, 64, 210, 106};

constexpr int kControls = 5 + 3 * kSlotCount;
constexpr int16_t kLine = 26;

// A column title, white on the band.
constexpr ControlTemplate bandTitle(int id, const char16_t* text, uint32_t align, int16_t x,
                                    int16_t width, int16_t band) {
  return {id, Ctl::text, text, kWhiteText | kOverlaps | align, x, band, width, 22};
}

constexpr std::array<ControlTemplate, kControls> layOut(const Grid& g) {
  constexpr uint32_t kCentred = kBold | kCenter, kToRight = kBold | kRight;
  const auto amountW = int16_t(g.amountW - 4);  // off the screen's edge
  std::array<ControlTemplate, kControls> out{};
  int n = 0;
  out[n++] = {id::title, Ctl::text, u"Game Results", kBold, 4, g.title, int16_t(g.width - 8), 22};
  out[n++] = {id::band, Ctl::frame, nullptr, 0x000000 | kOverlaps, 0, g.band, g.width, 22};
  out[n++] = bandTitle(id::playerTitle, u" Player", kLeft, 0, g.nameW, g.band);
  out[n++] = bandTitle(id::resultTitle, u"result", kCenter, g.result, g.resultW, g.band);
  out[n++] = bandTitle(id::amountTitle, u"amount", kRight, g.amount, amountW, g.band);
  for (int s = 0; s < kSlotCount; ++s) {
    const auto y = int16_t(g.top + s * g.pitch);
    // The texts a line high, centred on their name button.
    const auto ty = int16_t(y + (g.height - kLine) / 2);
    out[n++] = {id::name1 + s, Ctl::button, nullptr, kBold, g.name, y, g.nameW, g.height};
    out[n++] = {id::result1 + s, Ctl::text, nullptr, kCentred, g.result, ty, g.resultW, kLine};
    out[n++] = {id::amount1 + s, Ctl::text, nullptr, kToRight, g.amount, ty, amountW, kLine};
  }
  return out;
}
constexpr auto kPortrait = layOut(kPortraitGrid);
constexpr auto kLandscape = layOut(kLandscapeGrid);
constexpr DialogTemplate kPortraitTemplate{dlg::gameResults, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::gameResults), kLandscape};

void show(Window* w, int control, bool shown) {
  if (shown)
    showItem(w, control);
  else
    hideItem(w, control);
}

void fill(Window* w) {
  const RoundRecord& round = session().round;
  const CourseRecord& course = session().course;
  const GameSet& games = resultGames();
  const std::u16string currency = currencySymbol();
  for (int s = 0; s < kSlotCount; ++s) {
    const bool player = round.slots[s].playerId != 0;
    for (int first : {id::name1, id::result1, id::amount1}) show(w, first + s, player);
    if (!player) continue;
    setItemText(w, id::name1 + s, scorecardName(round.slots[s].playerId, s));
    // A player in no game has a name here and nothing else.
    std::u16string result, amount;
    if (isPlayerInAnyGame(round, games, s)) {
      const int64_t winnings = playerResult(round, course, games, s).winnings;
      result = loadText(winnings > 0 ? kMsgWon : winnings < 0 ? kMsgLost : kMsgEven);
      if (winnings != 0) amount = moneyAmountText(winnings, currency, decimalSeparator());
    }
    setItemText(w, id::result1 + s, result);
    setItemText(w, id::amount1 + s, amount);
  }
}

// The player's standings over the whole round, the first game they play preselected; a press or
// "Won last hole" made there changes the money, so the rows are worked out again.
void openStandings(Window* w, int slot) {
  RoundRecord& round = session().round;
  GameSet& games = resultGames();
  GameViewRequest request{slot, 0, finalHoleOfRound(round)};
  for (int i = gamesInUse(round, games) - 1; i >= 0; --i)
    if (playsGame(games.entries[size_t(i)], slot)) request.game = i;
  if (!gameEntry(round, games, request.game)) {
    beep();
    return;
  }
  openScreen(dlg::gameStandings, w, &request);
  if (isWindow(w)) fill(w);
}

int focusedRow(Window* w) {
  const int focused = focusedItem(w);
  return focused >= id::name1 && focused < id::name1 + kSlotCount ? focused - id::name1 : -1;
}

// The Action key: the focused player's standings, else Done.
void action(Window* w) {
  if (const int row = focusedRow(w); row >= 0)
    openStandings(w, row);
  else
    closeRound();
}

constexpr CommandRow kCommands[] = {
    {.command = id::name1, .count = kSlotCount, .runAt = openStandings},
    {cmd::ok, action},
    {cmd::done, [](Window*) { closeRound(); }},
    {cmd::back, [](Window*) { switchToView(kSummaryScreen); }},
};

intptr_t gameResultsProc(Window* w, uint32_t msg, uintptr_t, intptr_t) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_ROUNDCHANGED:
      fill(w);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kGameResultsScreen{
    .name = "game_results",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gameResultsProc,
    .commands = kCommands,
    .bar = kGameResultsBar,
    .bars = kBars,
    .help = "tgame",
    .kind = ScreenKind::view,
    .sample = &kSample,
};

}  // namespace cb
