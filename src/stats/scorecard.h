// What the two scorecards show of a round: every player's holes with their net scores, points and
// marks, the nine and round totals, the tee rows, the figures under the player's card and the
// money of the games. Worked out afresh from the round, its course and its games on every call,
// so that the screens and the command line show the same figures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "session/round_session.h"

namespace cb {

struct CourseRecord;
struct GameSet;
struct RoundRecord;

// The colours of the scorecards and the statistics views (0xRRGGBB).
inline constexpr uint32_t kInkBlack = 0x000000;
inline constexpr uint32_t kInkWhite = 0xFFFFFF;
inline constexpr uint32_t kInkDarkGreen = 0x006600;
inline constexpr uint32_t kInkRed = 0xFF0000;
inline constexpr uint32_t kInkBlue = 0x0000FF;
inline constexpr uint32_t kInkGreen = 0x00FF00;
inline constexpr uint32_t kInkSilver = 0xC0C0C0;

// How a gross score is drawn, by its relation to par. Stableford points are always plain.
enum class ScoreStyle : uint8_t {
  plain,   // over par, or a hole without a par
  ringed,  // the player picked up: Ø in place of the figure
  par,
  birdie,  // one under
  eagle,   // two or more under
};
ScoreStyle scoreStyle(int gross, int par, bool ringed);

// The ink of a score cell on a colour or a monochrome display.
struct CellInk {
  uint32_t text;
  uint32_t back;
  bool filled;  // back is painted behind the figure
  bool bold;
};
CellInk cellInk(ScoreStyle style, bool colourDisplay);

// The character drawn for a ringed hole.
inline constexpr char16_t kRingedMark = u'\u00D8';

// --- One player -----------------------------------------------------------------------------

struct HoleScore {
  int gross = 0;  // 0 = not played
  int putts = 0;
  int penalties = 0;
  int strokes = 0;  // handicap strokes received; -1 when one is given
  int net = 0;      // gross less strokes; 0 when not played
  int points = 0;   // Stableford points; none when ringed or not played
  bool ringed = false;
  int par = 0;  // of the player's tee, 0 = not entered
  int strokeIndex = 0;
  bool played() const { return gross != 0; }
};

struct NineTotals {
  int played = 0;  // holes
  int gross = 0;
  int net = 0;
  int points = 0;
  int putts = 0;
  int penalties = 0;
  int strokes = 0;      // received on the holes played
  int par = 0;          // of all nine (or eighteen) holes
  int playedPar = 0;    // of the holes played
  bool allPars = true;  // every hole has a par
};

struct PlayerCard {
  int slot = 0;
  uint32_t playerId = 0;
  std::u16string label;     // the round scorecard's row label: card name, or the slot number
  std::u16string fullName;  // the full name, else the card name, else "Player n"
  int tee = 0;
  std::u16string teeName;
  int courseHandicap = 0;
  bool puttsTracked = false;
  std::array<HoleScore, 18> holes{};
  NineTotals front, back, total;
};

// The card of a slot that holds a player (an empty card for an empty slot or one out of range).
PlayerCard playerCard(const RoundRecord& round, const CourseRecord& course, int slot);
// The slots that hold a player, in slot order.
std::vector<int> playerSlots(const RoundRecord& round);

// --- The round scorecard: "Front" and "Back" -------------------------------------------------

struct CardCell {
  std::u16string text;  // empty: nothing drawn
  ScoreStyle style = ScoreStyle::plain;
};
struct CardRow {
  std::u16string label;
  std::array<CardCell, 9> cells;
  std::u16string total;
};
struct NinePage {
  int firstHole = 0;         // 0 or 9
  std::u16string headLabel;  // "hole"
  std::array<std::u16string, 9> holeNumbers;
  std::u16string totalLabel;     // "out" or "in"
  std::vector<CardRow> players;  // one per slot with a player
  std::vector<CardRow> tees;     // one per named tee that a slot plays
};
// nine 0 is the front nine, 1 the back. With stableford the players' cells hold their points
// (always plain); else their gross scores styled by par.
NinePage roundNinePage(const RoundRecord& round, const CourseRecord& course, int nine,
                       bool stableford);

// --- The round scorecard: "Games" ------------------------------------------------------------

inline constexpr char16_t kGamesPageTitle[] = u"Game Standings";
struct MoneyLine {
  int slot = 0;
  std::u16string name;   // full name
  int64_t winnings = 0;  // hundredths, every game through its last hole
  std::u16string text;   // "Even", "$12.50", "($3.00)"
};
// Every slot that plays at least one game of the round.
std::vector<MoneyLine> gameMoneyLines(const RoundRecord& round, const CourseRecord& course,
                                      const GameSet& set, std::u16string_view currency,
                                      char16_t decimalSeparator);

// The round's games, leaving what is open alone: the open set (open) when it is this round's,
// else the stored one read afresh into scratch (no games when it cannot be read).
const GameSet& roundGameSet(const RoundRecord& round, const GameSet& open, GameSet& scratch);

// --- The player score page: "Scorecard" ------------------------------------------------------

struct CardBlock {
  std::array<std::u16string, 9> holeNumbers;
  std::u16string totalLabel;  // "out" or "in"
  std::array<CardCell, 9> scores;
  std::u16string scoreTotal;  // always written, "0" too
  std::array<std::u16string, 9> pars;
  std::u16string parTotal;  // only when all nine pars are set
};
struct SummaryLine {
  std::u16string label;
  std::u16string value;
  bool large = false;  // "Total", "Hdcp" and the third line: the bold, larger font
};
struct PlayerScorecardView {
  CardBlock blocks[2];
  std::vector<SummaryLine> lines;
};
// The row labels of the card; the score row reads "score" when the label column is wide.
inline constexpr char16_t kHoleRowLabel[] = u"hole";
inline constexpr char16_t kParRowLabel[] = u"par";
const char16_t* scoreRowLabel(bool wide);

PlayerScorecardView playerScorecardView(const RoundRecord& round, const CourseRecord& course,
                                        int slot);

// --- The round scorecard's page ---------------------------------------------------------------

// The page the round scorecard shows (ScorecardPage, in menu order) is the session's
// choices.roundPage: kept while the program runs, not stored, so the card opens on the page the
// golfer left it on; the front nine to begin with.
// Told whenever the hole the golfer is on changes: arriving on the first hole turns the card to
// the front nine, on the eleventh (index 10) to the back nine; other holes leave it.
void scorecardHoleChanged(RunChoices& choices, int hole);

}  // namespace cb
