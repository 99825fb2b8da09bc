// "Player Scores" (dialog 223, a view): each player's gross, net (or Stableford points) and putts
// for the round, shown when play ends and when a finished round is resumed. Next goes on to the
// game results, or, for a round without games ("Done"), puts the round away; Back returns to the
// hole view for corrections. Every figure is the engine's (playerResult), worked out afresh.
#include <array>

#include "games/game_money.h"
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
#include "text/strings.h"

namespace cb {

extern const ScreenDef kGameResultsScreen;

namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kSummaryBar = 2012;
constexpr int kScoreMenu = 2013;
constexpr MenuItem kScoreItems[] = {{cmd::holeScorecard, u"Scorecard"}, {cmd::back, u"Back"}};
constexpr MenuDef kMenus[] = {
    {kScoreMenu, u"Score", kScoreItems},
};
constexpr BarDef kBars[] = {
    {kSummaryBar, {cmd::next, u"Next"}, menuKey(kScoreMenu)},
};

// Pictured over the finished sample round.
constexpr ScreenSample kSample{.round = &SampleRounds::finished};

namespace id = ids::summary;

constexpr int kMsgPoints = 7175;  // "points", the middle column of a Stableford round
constexpr int kMsgNext = 1294;    // the next key, on to the game results
constexpr int kMsgDone = 7038;    // the next key of a round without games

// Where the rows and columns go.
struct Grid {
  int16_t width, title, band, top, pitch, height;
  int16_t name, nameW, gross, grossW, net, netW, putts, puttsW;
};
constexpr Grid kPortraitGrid{240, 4, 30, 58, 40, 30, 2, 100, 106, 42, 150, 42, 194, 42};
constexpr Grid kLandscapeGrid{320, 2, 26, 50, 32, 28, 2, 136, 146, 54, 204, 54, 262, 54};

constexpr int kControls = 6 + 4 * kSlotCount;
constexpr int16_t kLine = 26;

// A column title, white on the band.
constexpr ControlTemplate bandTitle(int id, const char16_t* text, uint32_t align, int16_t x,
                                    int16_t width, int16_t band) {
  return {id, Ctl::text, text, kWhiteText | kOverlaps | align, x, band, width, 22};
}

constexpr std::array<ControlTemplate, kControls> layOut(const Grid& g) {
  constexpr uint32_t kFigure = kBold | kCenter;
  std::array<ControlTemplate, kControls> out{};
  int n = 0;
  out[n++] = {id::title, Ctl::text, u"Player Scores", kBold, 4, g.title, int16_t(g.width - 8), 22};
  out[n++] = {id::band, Ctl::frame, nullptr, 0x000000 | kOverlaps, 0, g.band, g.width, 22};
  out[n++] = bandTitle(id::playerTitle, u"  Player", kLeft, 0, g.nameW, g.band);
  out[n++] = bandTitle(id::totalTitle, u"total", kCenter, g.gross, g.grossW, g.band);
  out[n++] = bandTitle(id::netTitle, u"net", kCenter, g.net, g.netW, g.band);
  out[n++] = bandTitle(id::puttsTitle, u"putts", kCenter, g.putts, g.puttsW, g.band);
  for (int s = 0; s < kSlotCount; ++s) {
    const auto y = int16_t(g.top + s * g.pitch);
    // The figures a line high, centred on their name button.
    const auto ty = int16_t(y + (g.height - kLine) / 2);
    out[n++] = {id::name1 + s, Ctl::button, nullptr, kBold, g.name, y, g.nameW, g.height};
    out[n++] = {id::gross1 + s, Ctl::text, nullptr, kFigure, g.gross, ty, g.grossW, kLine};
    out[n++] = {id::net1 + s, Ctl::text, nullptr, kFigure, g.net, ty, g.netW, kLine};
    out[n++] = {id::putts1 + s, Ctl::text, nullptr, kFigure, g.putts, ty, g.puttsW, kLine};
  }
  return out;
}
constexpr auto kPortrait = layOut(kPortraitGrid);
constexpr auto kLandscape = layOut(kLandscapeGrid);
constexpr DialogTemplate kPortraitTemplate{dlg::summary, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::summary), kLandscape};

std::u16string number(int value) { return formatText(u"%d", {value}); }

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
  const bool stableford = (round.roundFlags & kStablefordFlag) != 0;
  setItemText(w, id::netTitle, stableford ? loadText(kMsgPoints) : u"net");
  for (int s = 0; s < kSlotCount; ++s) {
    const bool player = round.slots[s].playerId != 0;
    for (int first : {id::name1, id::gross1, id::net1, id::putts1}) show(w, first + s, player);
    if (!player) continue;
    const PlayerResult result = playerResult(round, course, games, s);
    const int middle = stableford ? result.points : result.net;
    const bool keepsPutts = (round.puttsMask & (1u << s)) != 0;
    setItemText(w, id::name1 + s, scorecardName(round.slots[s].playerId, s));
    setItemText(w, id::gross1 + s, number(result.gross));
    setItemText(w, id::net1 + s, middle > 0 ? number(middle) : u"");
    setItemText(w, id::putts1 + s, keepsPutts && result.putts != 0 ? number(result.putts) : u"");
  }
  // Without games there is nothing to go on to: the next key ends the round.
  setSoftKeyText(w, 0, gamesInUse(round, games) > 0 ? loadText(kMsgNext) : loadText(kMsgDone));
}

// A screen of the round over this view; the figures may have changed when it returns.
void openOver(Window* w, int dialog, intptr_t param) {
  openScreen(dialog, w, param);
  if (isWindow(w)) fill(w);
}

void next() {
  if (gamesInUse(session().round, resultGames()) > 0)
    switchToView(kGameResultsScreen);
  else
    closeRound();
}

// Back to the round's hole view to correct a score; the round stays finished.
void back() { openScreen(dlg::holeView, mainView()); }

int focusedRow(Window* w) {
  const int focused = focusedItem(w);
  return focused >= id::name1 && focused < id::name1 + kSlotCount ? focused - id::name1 : -1;
}

void playerScorecard(Window* w, int slot) { openOver(w, dlg::playerScorecard, slot); }

// The Action key: the focused player's scorecard, else on.
void action(Window* w) {
  if (const int row = focusedRow(w); row >= 0)
    playerScorecard(w, row);
  else
    next();
}

constexpr CommandRow kCommands[] = {
    {.command = id::name1, .count = kSlotCount, .runAt = playerScorecard},
    {cmd::ok, action},
    {cmd::next, [](Window*) { next(); }},
    {cmd::back, [](Window*) { back(); }},
    {cmd::holeScorecard,
     [](Window* w) { openOver(w, dlg::roundScorecard, finalHoleOfRound(session().round)); }},
};

intptr_t summaryProc(Window* w, uint32_t msg, uintptr_t, intptr_t) {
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

extern const ScreenDef kSummaryScreen{
    .name = "summary",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = summaryProc,
    .commands = kCommands,
    .bar = kSummaryBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "tscore",
    .kind = ScreenKind::view,
    .sample = &kSample,
};

}  // namespace cb
