// Scoring a round hole by hole, without the screen: the rules for what the golfer types into the
// hole view, the checks when the view moves on, the end of play, and every text the view shows,
// worked out afresh from the round, its course and the game set each time (nothing shown is
// stored).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "games/game_types.h"
#include "platform/ask.h"
#include "store/write_result.h"

namespace cb {

struct CourseRecord;
struct GameEntry;
struct GameSet;
struct HeldGameCount;
struct PlayerSlot;
struct RoundRecord;

// The hole and the tee the hole view shows are the round session's (session/round_session.h).
// Whatever here saves the round is handed the count held for it (GameSet::held of the open
// round's games), so that a round opened without its games keeps them.

// 5 when slot 4 holds a player (the five-row layout), else 4.
int rowCount(const RoundRecord& round);

// The hole the view opens on: walking the round in playing order, the last hole slot 0 has
// scored; the round's first hole when slot 0 has scored none.
int firstHoleToShow(const RoundRecord& round);

// --- What the golfer types ----------------------------------------------------------------------

// The value of a strokes or putts field: a whole number cut to a byte, 0 when it is none.
uint8_t fieldValue(std::u16string_view text);

struct StrokesEntered {
  bool wrongHole = false;  // row 0 scored a hole while the previous one has no score
  bool pickedUp = false;   // Stableford "0": the ringed score was recorded
  uint8_t gross = 0;       // what the field should show now
  bool advance = false;    // the focus moves on to the next field
};
// Strokes typed into slot's field on hole (in memory; saveHoleEntries stores them): the gross
// score, a finished round played again when slot 0 has no score on the hole, the wrong-hole
// check (row 0 only), the Stableford pick-up with "0" (ringedBogey: par + strokes + 1, else + 2)
// and whether the focus moves on ("1" alone may be the start of a two-digit score).
StrokesEntered enterStrokes(RoundRecord& round, const CourseRecord& course, int slot, int hole,
                            std::u16string_view text, bool ringedBogey);

// What the fields of a hole hold: strokes, and putts for the rows that keep putts (-1 for a
// row without a putts field).
struct HoleEntries {
  int strokes[5] = {};
  int putts[5] = {-1, -1, -1, -1, -1};
};
// Puts the entries of the hole into the round (a one-putt par after a chip onto the green turns
// the chip into a save) and stores the round.
WriteResult saveHoleEntries(RoundRecord& round, const CourseRecord& course, int hole,
                            const HoleEntries& entries, const HeldGameCount& held);

// The putts field's text for a slot: the putts, "0" for none on a scored hole that is not
// ringed, else empty.
std::u16string puttsFieldText(const RoundRecord& round, int slot, int hole);

// --- Moving on ----------------------------------------------------------------------------------

// The first row from `from` on that keeps putts, has a score on the hole and at least as many
// putts as strokes.
std::optional<int> tooManyPutts(const RoundRecord& round, int hole, int from = 0);

// The commands that are offered only on some holes.
bool doneInNineOffered(const RoundRecord& round, int hole);  // hole 9 from 1, hole 18 from 10
bool startTimerOffered(const RoundRecord& round, int hole);  // on the round's first hole

enum class EndOfPlay { summary, roundList };
// "Pause Round", "Done in 9" and Next on the last hole: on the round's ninth or last hole the round
// is finished (when slot 0 scored it) and its summary follows; anywhere else it is put away.
EndOfPlay endPlay(RoundRecord& round, int hole, uint32_t now, const HeldGameCount& held);

// "Start Timer": the round starts now and is not finished. 1 when stored.
WriteResult startRoundTimer(RoundRecord& round, uint32_t now, const HeldGameCount& held);

// --- What the view shows ------------------------------------------------------------------------

// "400 Yards  Par 4  Hcp 12" for the tee and hole in the round's unit. A hole without a par for
// the tee is given par 4, and the course is stored with it.
std::u16string holeInfoLine(const RoundRecord& round, CourseRecord& course, int tee, int hole);

// Through hole in playing order: against par ("+3", "-1", "e", empty before any score) or the
// Stableford points.
std::u16string runningTotalText(const RoundRecord& round, const CourseRecord& course, int slot,
                                int hole);

// The handicap stroke mark of a slot on a hole: with the slot's course handicap, or the selected
// game's handicap when that game uses handicaps and the slot plays in it.
std::u16string strokeMarkText(const RoundRecord& round, const CourseRecord& course,
                              const GameEntry* selectedGame, int slot, int hole);

// "F  S", "<  v", ...: the drive's symbol and the approach's (or the chip's S and B).
std::u16string shotSummaryText(const PlayerSlot& slot, int hole);

// The selected game's mark for a slot on a hole (greenies, wolf, custom points, ...).
std::u16string gamePointsMark(const RoundRecord& round, const GameEntry& game, int slot, int hole);

// The hole view's game list line: the game's name, two blanks and who plays.
std::u16string gameListLine(const RoundRecord& round, const GameEntry& game,
                            const PlayerInitials& initials);

struct GameStatus {
  bool shown = false;  // false: not every player has scored the hole and there is no fallback
  std::u16string texts[5];
  bool pressAvailable = false;
};
// The selected game's standing of every slot through hole (the hole before when fallback and
// the hole is not complete), and whether "Press" applies there.
GameStatus gameStatus(const RoundRecord& round, const CourseRecord& course, const GameSet& set,
                      int game, int hole, bool fallback);

// The elapsed time: "2:05". Hours count past 24 (a round left open overnight).
std::u16string elapsedTimeText(const RoundRecord& round, uint32_t now);

}  // namespace cb
