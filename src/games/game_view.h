// What the screens of a round in play show of its games, without the window: the game points
// of a hole (marks, Wolf partners, Custom points), a player's game standings with the per-hole
// game scorecard, and the called press. Every figure comes from the scoring engine
// (game_scoring.h, game_standing.h, game_money.h); nothing here counts a game a second way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/game_record.h"

namespace cb {

struct CourseRecord;
struct GameViewRequest;
struct RoundRecord;

// The round's games in memory: a set left over from another round is replaced by this round's
// (as the hole view does when it opens). 1 when the set in memory belongs to the round.
int takeUpRoundGames(RoundRecord& round, GameSet& set);

// What a screen opened without a request works on: slot 0, the first game and shownHole (the
// hole view's), or when there is none the last hole slot 0 has scored in playing order.
GameViewRequest defaultGameViewRequest(const RoundRecord& round, int shownHole);

// --- Game points (per-hole input)
// ----------------------------------------------------------------

// The marks of the five check boxes, in their order: longest drive, closest to the pin, bingo,
// bango, bongo.
inline constexpr uint16_t kGamePointMarks[5] = {0x02, 0x04, 0x08, 0x80, 0x10};
// The five marks of a slot on a hole, as check box states.
void gamePointMarks(const RoundRecord& round, int slot, int hole, bool out[5]);
// Replaces the five marks (other bits, the ringed score among them, stay) in memory.
void setGamePointMarks(RoundRecord& round, int slot, int hole, const bool on[5]);

// The games in use that take per-hole input (Wolf 3some, Wolf, Custom), in entry order.
std::vector<int> holeEntryGames(const RoundRecord& round, const GameSet& set);
// The game the dialog shows: the one asked for when it takes input, else the first that does;
// -1 when none.
int holeEntryGameShown(const RoundRecord& round, const GameSet& set, int requested);

enum class HoleEntryKind { none, wolf, wolf3some, custom };
HoleEntryKind holeEntryKind(const GameEntry& entry);

// One row of the per-hole input: a player of the game.
struct HoleEntryRow {
  int slot = 0;
  std::u16string name;   // card name, "Player n" when the record cannot be read
  bool wolf = false;     // the wolf of the hole (">>", no partner box)
  bool partner = false;  // the wolf's partner on the hole
  int points = 0;        // Custom: 0..7
};
struct HoleEntry {
  HoleEntryKind kind = HoleEntryKind::none;
  std::vector<HoleEntryRow> rows;
  bool wolfKnown = false;     // the hole has a wolf to choose a partner for
  bool bogeyPartner = false;  // Wolf 3some: the wolf took the "Bogey score"
};
HoleEntry holeEntry(const RoundRecord& round, const GameEntry& entry, int hole);

// Ticking a partner box (a slot, or kWolfBogeyPartner) makes it the only partner; clearing it
// leaves the wolf alone. False when the hole has no wolf or the partner is the wolf.
bool chooseWolfPartner(GameEntry& entry, int hole, int partner, bool on);

// OK of the game points: round and game set stored together.
WriteResult saveGamePoints(const RoundRecord& round, const GameSet& set);
// Cancel: round and game set as the store holds them, every change since dropped. 1 when read.
int revertGamePoints(RoundRecord& round, GameSet& set);

// --- Game standings of a player
// ------------------------------------------------------------------

// The hole the standings run through: -1 means the round's final hole.
int standingsHole(const RoundRecord& round, int hole);

struct StandingsLine {
  int game = 0;  // entry index
  std::u16string name;
  std::u16string players;
  std::u16string points;  // standingText(standing, 'e')
};
// One line per game in use the slot plays, in entry order.
std::vector<StandingsLine> standingsLines(const RoundRecord& round, const CourseRecord& course,
                                          const GameSet& set, int slot, int hole);

struct StandingsFooter {
  std::u16string total;     // points games: the running total "+3", "-2" or "0"; else empty
  std::u16string stake;     // stakeText of the game
  std::u16string winnings;  // totalWinnings of the slot, "($12.50)" when lost
  bool pressOffered = false;
  bool wonLastHoleShown = false;
  bool wonLastHoleChecked = false;
};
StandingsFooter standingsFooter(const RoundRecord& round, const CourseRecord& course,
                                const GameSet& set, int slot, int game, int hole,
                                std::u16string_view currency, char16_t decimalSeparator = u'.');

// A press can be called on the game: fewer than 255 games, presses on and not pressed yet.
bool pressOffered(const RoundRecord& round, const GameSet& set, int game);
// "Won last hole" applies: a type that settles a tied final hole, the final hole shown and a tie
// on it.
bool wonLastHoleOffered(const RoundRecord& round, const CourseRecord& course,
                        const GameEntry& entry, int hole);

// The per-hole game scorecard of one player (cells by hole index; the second nine below the
// first). Points games show each hole's points, match games the running total after the hole.
struct ScorecardCell {
  bool shown = false;
  std::u16string text;  // "-2", "3", "0" in points games, "=" in match games
  int result = 0;       // match games: above 0 the hole was won, below 0 lost
};
struct GameScorecard {
  ScorecardCell cells[18];
};
GameScorecard gameScorecard(const RoundRecord& round, const CourseRecord& course,
                            const GameEntry& entry, int slot);

// --- Called press
// --------------------------------------------------------------------------------

struct PressOffer {
  bool offered = false;     // the game is in use and the round has room for another game
  std::u16string question;  // "Press Nassau game starting on hole number 5?"
  std::u16string whole;     // the stake the game presses with, a zero part left empty
  std::u16string cents;
};
PressOffer pressOffer(const RoundRecord& round, const GameSet& set, int game, int hole);
// The stake typed into the two fields, an empty field read as 0; nothing when the whole units
// do not fit the record (above 65535).
std::optional<Stake> stakeFromFields(std::u16string_view whole, std::u16string_view cents);
// Makes the press with the stake given. 1 when made.
int acceptPress(RoundRecord& round, GameSet& set, int game, int hole, Stake stake);
// Where the game pressed stands once its press is in (a press of a press goes before it), and
// where any other game index moves.
int indexAfterPress(const RoundRecord& round, const GameEntry& pressed, int pressedIndex,
                    int index);

}  // namespace cb
