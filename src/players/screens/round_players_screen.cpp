// The players of the round (dialog 203, a view): who plays in each of the five slots, from which
// tee, with which course handicap, whose putts are kept, and whether the round is scored in
// Stableford points. Done goes on to the games of a round about to start, else to the hole view.
#include <algorithm>
#include <array>

#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/messages.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/views.h"
#include "kit/write_message.h"
#include "platform/locale.h"
#include "players/player_rules.h"
#include "players/screens/player_screens.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/round_changes.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_views.h"
#include "store/settings.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kRoundPlayersBar = 2008;
constexpr int kPlayersMenu = 2045;
constexpr MenuItem kPlayersItems[] = {{cmd::playerSlot1, u"Player 1"},
                                      {cmd::playerSlot1 + 1, u"Player 2"},
                                      {cmd::playerSlot1 + 2, u"Player 3"},
                                      {cmd::playerSlot1 + 3, u"Player 4"},
                                      {cmd::playerSlot1 + 4, u"Player 5"}};
constexpr MenuDef kMenus[] = {
    {kPlayersMenu, u"Players", kPlayersItems},
};
constexpr BarDef kBars[] = {
    {kRoundPlayersBar, {cmd::done, u"Done"}, menuKey(kPlayersMenu)},
};

namespace id = ids::roundPlayers;

// Where the columns go, the band's top and the rows' top, pitch and height.
struct Grid {
  int16_t name, nameW, hdcp, hdcpW, tees, teesW, putts, puttsW;
  int16_t width, band, top, pitch, height, stableford;
};
constexpr Grid kPortraitGrid{2, 80, 86, 40, 130, 74, 206, 34, 240, 4, 30, 34, 28, 208};
constexpr Grid kLandscapeGrid{2, 104, 110, 50, 164, 110, 278, 40, 320, 2, 26, 30, 26, 182};

constexpr int kControls = 5 + 4 * kSlotCount + 1;
constexpr std::array<ControlTemplate, kControls> layOut(const Grid& g) {
  constexpr uint32_t kOnBand = kWhiteText | kOverlaps;
  std::array<ControlTemplate, kControls> out{};
  int n = 0;
  out[n++] = {id::band, Ctl::frame, nullptr, 0x000000 | kOverlaps, 0, g.band, g.width, 20};
  out[n++] = {id::playerTitle, Ctl::text, u" Player", kOnBand, g.name, g.band, g.nameW, 20};
  out[n++] = {id::handicapTitle, Ctl::text, u"hdcp", kOnBand | kCenter, g.hdcp, g.band,
              g.hdcpW,           20};
  out[n++] = {id::teesTitle, Ctl::text, u"tees", kOnBand, g.tees, g.band, g.teesW, 20};
  out[n++] = {id::puttsTitle, Ctl::text, u"putts", kOnBand | kCenter,
              g.putts,        g.band,    g.puttsW, 20};
  for (int s = 0; s < kSlotCount; ++s) {
    const auto y = int16_t(g.top + s * g.pitch);
    out[n++] = {id::name1 + s, Ctl::button, nullptr, kBold, g.name, y, g.nameW, g.height};
    out[n++] = {id::handicap1 + s, Ctl::button, nullptr, 0, g.hdcp, y, g.hdcpW, g.height};
    out[n++] = {id::tees1 + s, Ctl::spinner, nullptr, 0, g.tees, y, g.teesW, g.height};
    // The box alone, in the middle of its column.
    out[n++] = {id::putts1 + s, Ctl::check, nullptr, 0, int16_t(g.putts + g.puttsW / 2 - 10), y, 24,
                g.height};
  }
  out[n++] = {id::stableford, Ctl::check, u"&Stableford scoring", 0, 6, g.stableford, 228, 24};
  return out;
}
constexpr auto kPortrait = layOut(kPortraitGrid);
constexpr auto kLandscape = layOut(kLandscapeGrid);
constexpr DialogTemplate kPortraitTemplate{dlg::roundPlayers, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::roundPlayers), kLandscape};

std::u16string handicapText(const PlayerSlot& slot) {
  return slot.playerId != 0 ? formatHandicap(fixedHandicap, slot.courseHandicap) : u"";
}

// Names, handicaps and tees as the round has them; the putts and Stableford boxes are the
// golfer's until Done and are set only when the screen opens.
void showRows(Window* w) {
  const RoundRecord& round = session().round;
  for (int s = 0; s < kSlotCount; ++s) {
    const PlayerSlot& slot = round.slots[s];
    setItemText(w, id::name1 + s, slot.playerId != 0 ? scorecardName(slot.playerId, s) : u"");
    setItemText(w, id::handicap1 + s, handicapText(slot));
    if (listCount(w, id::tees1 + s) > 0)
      listSelect(w, id::tees1 + s, std::min(slotTee(round, s), listCount(w, id::tees1 + s) - 1));
  }
}

void init(Window* w) {
  const RoundRecord& round = session().round;
  const CourseRecord& course = session().course;
  const int tees = teeCount(course);
  for (int s = 0; s < kSlotCount; ++s) {
    for (int t = 0; t < tees; ++t)
      listAdd(w, id::tees1 + s, toWide(course.teeName[t], sizeof course.teeName[t]), t);
    checkItem(w, id::putts1 + s, (round.puttsMask >> s) & 1);
  }
  checkItem(w, id::stableford, (round.roundFlags & kStablefordFlag) != 0);
  showRows(w);
}

void choosePlayer(Window* w, int slot) {
  openScreen(dlg::choosePlayer, w, slot);
  showRows(w);
}

void adjustHandicap(Window* w, int slot) {
  if (session().round.slots[slot].playerId == 0) {
    beep();  // an empty slot has no handicap
    return;
  }
  openScreen(dlg::adjustHandicap, w, slot);
  showRows(w);
}

void teeChosen(Window* w, int slot) {
  const int tee = listSelected(w, id::tees1 + slot);
  if (tee < 0)
    beep();
  else
    tellWrite(w, changeSlotTee(session(), slot, tee, screenAsk(w)));
  showRows(w);
}

void stablefordTicked(Window* w) {
  if (!isChecked(w, id::stableford) || (roundOptions() & kOptionStableford)) return;
  setRoundOptions(kOptionStableford, true);
  openScreen(dlg::ringedScore, w);
}

// The action key acts on the focused name or handicap as a tap would.
void action(Window* w) {
  const int focused = focusedItem(w);
  if (focused >= id::name1 && focused < id::name1 + kSlotCount)
    choosePlayer(w, focused - id::name1);
  else if (focused >= id::handicap1 && focused < id::handicap1 + kSlotCount)
    adjustHandicap(w, focused - id::handicap1);
}

// Where the round goes on: the games of a round about to start with company, else the hole view;
// a screen not there yet leaves the round open in the round list.
void goOn() {
  const bool games = playerCount(session().round) >= 2 && !session().inPlay;
  for (int next : {games ? dlg::games : dlg::holeView, dlg::holeView}) {
    intptr_t shown = 0;
    if (findScreen(next) && openScreen(next, mainView(), 0, &shown) && shown == 1) return;
  }
  showRoundList();
}

void done(Window* w) {
  const bool stableford = isChecked(w, id::stableford);
  RoundPlayersEntry entry;
  entry.stableford = stableford;
  for (int s = 0; s < kSlotCount; ++s) {
    if (isChecked(w, id::putts1 + s)) entry.puttsMask |= uint8_t(1u << s);
    entry.tees[s] = listSelected(w, id::tees1 + s);
    // The row's handicap as shown, which is always within a course handicap's range.
    const RoundHandicapEntry shown = readRoundHandicap(itemText(w, id::handicap1 + s));
    entry.handicaps[s] = shown.kind == RoundHandicapEntry::value ? int8_t(shown.number) : 0;
  }
  if (!tellWrite(w, changeRoundPlayers(session(), entry))) return;
  setRoundOptions(kOptionStableford, stableford);  // the default for new rounds follows
  goOn();
}

constexpr CommandRow kCommands[] = {
    // A name button, or "Player n" in the menu.
    {.command = id::name1, .count = kSlotCount, .runAt = choosePlayer},
    {.command = id::handicap1, .count = kSlotCount, .runAt = adjustHandicap},
    {id::stableford, stablefordTicked},
    {cmd::done, done},
    {cmd::ok, action},
};

// What the table leaves: a tee chosen from a row's list.
intptr_t command(Window* w, int command, int code) {
  if (command < id::tees1 || command >= id::tees1 + kSlotCount) return 0;
  if (code == CBN_SELCHANGE) teeChosen(w, command - id::tees1);
  return 1;
}

intptr_t roundPlayersProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t) {
  switch (msg) {
    case WM_INITDIALOG:
      init(w);
      return 1;
    case WM_ROUNDCHANGED:
      showRows(w);
      return 1;
    case WM_COMMAND:
      return command(w, commandId(wParam), commandCode(wParam));
    case WM_CLOSE:
      postMessage(mainWindow(), WM_CLOSE);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kRoundPlayersScreen{
    .name = "round_players",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = roundPlayersProc,
    .commands = kCommands,
    .bar = kRoundPlayersBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "players",
    .backKeyOverride = true,
    .kind = ScreenKind::view,
};

}  // namespace cb
