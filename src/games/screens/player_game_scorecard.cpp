// The painted class "PlayerGameScorecard": one player's holes in one game, the front nine above
// the back nine, each under a band of hole numbers. Holes won show white on black, holes lost
// underlined. What each cell says is worked out by gameScorecard (games/game_view.h).
#include <algorithm>

#include "games/game_view.h"
#include "games/screens/game_play_screens.h"
#include "kit/session.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "text/strings.h"

namespace cb {
namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
constexpr Color kGreen = 0x006600;  // the hole-number band on a colour display
constexpr Color kLine = 0x808080;
constexpr int kSmallestFont = 8;

struct Grid {
  int size;      // font size
  int digit;     // width of "0"
  int line;      // line height
  int left;      // of the first column
  int pitch;     // column to column
  int cell;      // width of a cell's filled part
  int top[2];    // the two blocks
  int valueTop;  // below a block's top
  int valueHeight;
  int bandHeight;
};

// Eighteen holes need 36 digits and 4 pixels across; a narrow control takes a smaller font.
Grid gridFor(Painter& p) {
  const Rect b = p.bounds();
  Grid g{};
  g.size = std::max(kSmallestFont, fontHeight(false));
  g.digit = std::max(1, p.textWidth(u"0", false, g.size));
  while (g.size > kSmallestFont && 36 * g.digit + 4 > b.w) {
    --g.size;
    g.digit = std::max(1, p.textWidth(u"0", false, g.size));
  }
  g.line = g.size + 3;
  const int width = 36 * g.digit + 4;
  g.left = std::max(0, (b.w - width) / 2) + 2;
  g.pitch = 4 * g.digit;
  g.cell = g.digit * 13 / 4;
  g.bandHeight = g.line + 2;
  g.valueTop = g.line + 6;
  g.valueHeight = g.line + 2;
  g.top[0] = 0;
  // The second block clears the first one's values whatever the font.
  g.top[1] = std::max(g.line * 14 / 8 + g.line, g.valueTop + g.valueHeight + 4);
  return g;
}

// Numbers line up on their last digit: a single character moves right by one digit.
int textX(const Grid& g, int column, std::u16string_view text) {
  const int x = g.left + column * g.pitch + (g.pitch - 2 * g.digit) / 2;
  return text.size() == 1 ? x + g.digit : x;
}

void paintBlock(Painter& p, const Grid& g, const GameScorecard& card, int block) {
  const int top = g.top[block];
  const int valueTop = top + g.valueTop;
  p.fillRect({g.left, top, 9 * g.pitch, g.bandHeight}, p.colourDisplay() ? kGreen : kBlack);
  for (int c = 0; c < 9; ++c) {
    const int hole = block * 9 + c;
    const std::u16string number = formatText(u"%d", {hole + 1});
    p.text({textX(g, c, number), top, g.pitch, g.bandHeight}, number, kWhite, kLeft, false, g.size);
    const ScorecardCell& cell = card.cells[hole];
    if (!cell.shown) continue;
    const int x = g.left + c * g.pitch;
    const bool won = cell.result > 0;
    if (won) p.fillRect({x + (g.pitch - g.cell) / 2, valueTop, g.cell, g.valueHeight}, kBlack);
    const int tx = textX(g, c, cell.text);
    p.text({tx, valueTop, g.pitch, g.valueHeight}, cell.text, won ? kWhite : kBlack, kLeft, false,
           g.size);
    if (cell.result < 0) {
      const int under = valueTop + g.valueHeight - 2;
      p.line({tx, under}, {tx + p.textWidth(cell.text, false, g.size) - 1, under}, kBlack);
    }
  }
  p.frameRect({g.left, valueTop, 9 * g.pitch + 1, g.valueHeight}, kLine);
  for (int c = 1; c < 9; ++c) {
    const int x = g.left + c * g.pitch;
    p.line({x, valueTop}, {x, valueTop + g.valueHeight - 1}, kLine);
  }
}

}  // namespace

intptr_t scorecardItemData(int slot, int game) {
  if (slot < 0 || slot >= kSlotCount || game < 0) return 0;
  return intptr_t(game) * 8 + slot + 1;
}

void paintGameScorecard(Painter& p, const GameScorecard& card) {
  p.fillRect(p.bounds(), kWhite);
  const Grid g = gridFor(p);
  paintBlock(p, g, card, 0);
  paintBlock(p, g, card, 1);
}

void paintPlayerGameScorecard(Window* dialog, int id, Painter& p) {
  GameScorecard card;
  const intptr_t data = itemData(dialog, id);
  if (data > 0) {
    const int slot = int((data - 1) % 8);
    const int game = int((data - 1) / 8);
    if (const GameEntry* entry = gameEntry(session().round, session().games, game))
      card = gameScorecard(session().round, session().course, *entry, slot);
  }
  paintGameScorecard(p, card);
}

}  // namespace cb
