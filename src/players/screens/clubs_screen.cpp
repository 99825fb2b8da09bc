// The clubs screen (dialog 248): which clubs are in a player's bag, as check boxes under Woods,
// Hybrids, Irons and Wedges in the club table's order. The putter is always in the bag and not
// offered. Opened with the player's record; Done writes the bag into it and the caller stores it.
#include <array>
#include <initializer_list>
#include <vector>

#include "kit/bars.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "players/player_rules.h"
#include "players/screens/player_screens.h"
#include "records/player_record.h"
#include "records/shot_record.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kClubsBar = 2060;
constexpr BarDef kBars[] = {
    {kClubsBar, kDone, kCancel},
};

namespace id = ids::clubs;

// Table positions of each group: 1..7 woods, 8..13 hybrids, 14..22 irons, 23..26 wedges.
struct Group {
  int heading;
  const char16_t* text;
  int first, last;
};
constexpr Group kGroups[] = {{id::woods, u"Woods", 1, 7},
                             {id::hybrids, u"Hybrids", 8, 13},
                             {id::irons, u"Irons", 14, 22},
                             {id::wedges, u"Wedges", 23, 26}};
constexpr int kBoxes = 26;
constexpr int kControls = 1 + 4 + kBoxes;

// Where the groups go: a heading, then rows of boxes `columns` wide, one group under the other
// within a column of groups.
struct Placement {
  int x, y;  // of the group's heading
  int columns, boxWidth;
};
constexpr int kHeadingHeight = 16, kRowHeight = 22;

constexpr std::array<ControlTemplate, kControls> layOut(const Placement (&where)[4], int width) {
  std::array<ControlTemplate, kControls> out{};
  int n = 0;
  out[n++] = {id::title, Ctl::text, nullptr, kBold, 6, 2, int16_t(width - 12), 20};
  for (int g = 0; g < 4; ++g) {
    const Group& group = kGroups[g];
    const Placement& p = where[g];
    out[n++] = {group.heading,
                Ctl::text,
                group.text,
                kBold,
                int16_t(p.x),
                int16_t(p.y),
                int16_t(p.columns * p.boxWidth),
                kHeadingHeight};
    for (int pos = group.first; pos <= group.last; ++pos) {
      const int i = pos - group.first;
      out[n++] = {id::box(pos),
                  Ctl::check,
                  nullptr,
                  0,
                  int16_t(p.x + (i % p.columns) * p.boxWidth),
                  int16_t(p.y + kHeadingHeight + (i / p.columns) * kRowHeight),
                  int16_t(p.boxWidth - 4),
                  kRowHeight};
    }
  }
  return out;
}

// Portrait: the four groups one under the other, four boxes a row.
constexpr Placement kPortraitPlaces[] = {
    {6, 24, 4, 57}, {6, 86, 4, 57}, {6, 148, 4, 57}, {6, 232, 4, 57}};
// Landscape: woods and hybrids on the left, irons and wedges on the right, three a row.
constexpr Placement kLandscapePlaces[] = {
    {6, 24, 3, 51}, {6, 108, 3, 51}, {164, 24, 3, 51}, {164, 108, 3, 51}};
constexpr auto kPortrait = layOut(kPortraitPlaces, 240);
constexpr auto kLandscape = layOut(kLandscapePlaces, 320);
constexpr DialogTemplate kPortraitTemplate{dlg::clubs, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::clubs), kLandscape};

void fill(Window* w, intptr_t param) {
  PlayerRecord* player = requestOf<PlayerRecord>(w, param);
  PlayerRecord none{};
  if (player) lendState(w, player);
  const PlayerRecord& shown = player ? *player : none;
  setItemText(w, id::title, clubsTitle(shown));
  for (int pos = 1; pos <= kBoxes; ++pos) {
    setItemText(w, id::box(pos), clubTable[pos].name);
    checkItem(w, id::box(pos), clubInBag(shown.clubsInBag, clubTable[pos].code));
  }
}

bool take(Window* w) {
  PlayerRecord* player = stateOf<PlayerRecord>(w);
  if (!player) return true;  // nobody's bag: nothing to write
  std::vector<int> codes;
  for (int pos = 1; pos <= kBoxes; ++pos)
    if (isChecked(w, id::box(pos))) codes.push_back(clubTable[pos].code);
  player->clubsInBag = bagFromClubs(codes);
  return true;
}

constexpr Form kForm{fill, take};

intptr_t clubsProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  return formMessage(w, msg, wParam, lParam, kForm);
}

// What the gallery shows: a bag of every club but the 2-wood, the long irons and long hybrids.
constexpr uint32_t bagWithout(std::initializer_list<int> codes) {
  uint32_t bag = ((1u << 28) - 1) & ~1u;  // codes 1..27: bit 0 would mean every club
  for (int code : codes) bag &= ~(1u << code);
  return bag;
}
PlayerRecord gSampleBag{
    0, "Ann Palmer", "Ann", 0, 124, usgaIndex, 1, 1, 0, 0, bagWithout({2, 8, 9, 22, 23})};

}  // namespace

extern const ScreenDef kClubsScreen{
    .name = "clubs",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = clubsProc,
    .bar = kClubsBar,
    .bars = kBars,
    .help = "clubs",
    .sampleParam = reinterpret_cast<intptr_t>(&gSampleBag),
    .request = &typeid(PlayerRecord),
};

int editClubs(Window* owner, PlayerRecord& player) {
  return runScreen(owner, kClubsScreen, &player) == 1 ? 1 : 0;
}

}  // namespace cb
