// Painting the pages of the two scorecard screens: the grids of holes with their cell styles,
// the money of the games, the lines under the player's card and the statistics views. What is
// painted comes from the stats logic; this file only places and colours it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace cb {

struct AveragesView;
struct MoneyLine;
struct NinePage;
struct PlayerScorecardView;
struct StatView;

// Chosen on every paint: the first set when the page is taller than wide.
struct CardMetrics {
  int16_t columnGap;     // added to each two-character hole column
  int16_t columnOffset;  // text offset inside a hole column
  int16_t labelChars;    // row-label column in average character widths; above 6: wide cells
  int16_t labelOffset;   // text offset inside the label column
  int16_t topMargin;
  int16_t averagesX;       // the first figure column of "Averages"
  int16_t averagesRight;   // added to the right edge of "Averages" figures
  int16_t averagesColumn;  // width of each "Averages" figure column
  bool wide() const { return labelChars > 6; }
};
CardMetrics cardMetrics(Rect bounds);

void paintNinePage(Painter& p, const NinePage& page);
void paintGamesPage(Painter& p, const std::vector<MoneyLine>& lines);
void paintPlayerCard(Painter& p, const PlayerScorecardView& view);
void paintStatView(Painter& p, const StatView& view);
void paintAverages(Painter& p, const AveragesView& view);

}  // namespace cb
