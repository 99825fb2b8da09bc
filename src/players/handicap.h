// Course handicaps from a player's handicap and tee, and the handicap strokes given or received on
// each hole from the hole's stroke index.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ask.h"
#include "store/write_result.h"

namespace cb {

struct CourseRecord;
struct GameSet;
struct PlayerRecord;
struct RoundRecord;

// Message numbers used here.
constexpr int kMsgAdjustGameHandicaps = 7019;
constexpr int kMsgNoSlopeRating = 7121;
constexpr int kMsgMens = 7147;
constexpr int kMsgWomens = 7148;
constexpr int kMsgClassicFallback = 7272;  // WHS asked for, the tee lacks a rating or par
constexpr int kTextClassicFormula = 7270;
constexpr int kTextWhsFormula = 7271;

// The rule that turns a handicap index into a course handicap, as "HandicapFormula" stores it.
// Classic is the rule this program always had and stays the default, so stored rounds and peers
// see the same figures; WHS is the World Handicap System's.
enum class HandicapFormula : uint32_t {
  classic = 0,
  whs = 1,
};
// The stored choice; a value no formula has reads as classic.
HandicapFormula storedHandicapFormula();
WriteResult storeHandicapFormula(HandicapFormula formula);

// The handicap types that are an index (tenths of a stroke, scaled by the tee's slope): the USGA
// Handicap Index and the EGA Index. A fixed handicap is already a course handicap and an average
// score is worked from par alone, so the formula leaves both alone.
bool isHandicapIndex(int handicapType);

// The WHS course handicap: index x slope / 113 + (rating - par), worked exactly and rounded half
// away from zero (a plus index in tenths below zero gives a plus course handicap below zero).
// index and rating in tenths, par in whole strokes.
int whsCourseHandicap(int indexTenths, int slope, int ratingTenths, int par);

// t in tenths to whole strokes, half away from zero: 25 -> 3, -25 -> -3, 24 -> 2, -24 -> -2.
int roundTenths(int t);

// The classic course handicap of a player on a tee, before it is cut to a byte. *missingSlope
// (optional) is set when an index type met a tee without a slope for the player's sex (the result
// is then 0).
int courseHandicapOf(const PlayerRecord& player, const CourseRecord& course, int tee,
                     bool* missingSlope = nullptr);

// The course handicap under a formula, and why it is not what the formula asked for. "WHS
// Handicap Index (from rounds)" takes the index its rounds give and the WHS formula whatever the
// formula asked for (and reads the round database to do so).
struct CourseHandicapResult {
  int value = 0;                 // before it is cut to a byte
  bool missingSlope = false;     // the classic rule met an index without a slope: value 0
  bool classicFallback = false;  // WHS asked for an index, but the tee has no rating, slope or
                                 // par for the player's sex: the classic rule gave the value
};
CourseHandicapResult courseHandicapWith(const PlayerRecord& player, const CourseRecord& course,
                                        int tee, HandicapFormula formula);

// A course handicap as the slot keeps it: a signed byte, anything beyond held at its ends rather
// than wrapped round to a handicap of the other kind.
int8_t courseHandicapByte(int value);

// What working out a slot's course handicap comes to, before anything is changed.
struct CourseHandicapChange {
  int8_t value;      // the new course handicap
  bool adjustGames;  // the golfer asked to carry the change into the games
};
// Works out the course handicap of the round's slot with its player and tee under the stored
// formula, telling 7121 when the slope is missing (or else 7272 when WHS had to fall back to the
// classic rule) and asking 7019 when it changed and the player plays a game. Changes nothing, so
// the questions are over before anything is written.
CourseHandicapChange workOutCourseHandicap(const RoundRecord& round, const CourseRecord& course,
                                           const GameSet& games, int slot, const Ask& ask);
// Works the change out and makes it: carries it into the games when asked to (storing the game
// set), stores it in the slot and returns it.
int courseHandicapFor(RoundRecord& round, const CourseRecord& course, GameSet& games, int slot,
                      const Ask& ask);

// The hole view's mark for a number of strokes: "+", ".", ":", ":.", "::", "!!" or nothing.
std::u16string strokeMark(int strokes);

}  // namespace cb
