// Course handicaps from a player's handicap and tee, and the handicap strokes given or received on
// each hole from the hole's stroke index.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ask.h"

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

// t in tenths to whole strokes, half away from zero: 25 -> 3, -25 -> -3, 24 -> 2, -24 -> -2.
int roundTenths(int t);

// The course handicap of a player on a tee, before it is cut to a byte. *missingSlope (optional)
// is set when an index type met a tee without a slope for the player's sex (the result is then 0).
int courseHandicapOf(const PlayerRecord& player, const CourseRecord& course, int tee,
                     bool* missingSlope = nullptr);

// A course handicap as the slot keeps it: a signed byte, anything beyond held at its ends rather
// than wrapped round to a handicap of the other kind.
int8_t courseHandicapByte(int value);

// What working out a slot's course handicap comes to, before anything is changed.
struct CourseHandicapChange {
  int8_t value;      // the new course handicap
  bool adjustGames;  // the golfer asked to carry the change into the games
};
// Works out the course handicap of the round's slot with its player and tee, telling 7121 when
// the slope is missing and asking 7019 when it changed and the player plays a game. Changes
// nothing, so the questions are over before anything is written.
CourseHandicapChange workOutCourseHandicap(const RoundRecord& round, const CourseRecord& course,
                                           const GameSet& games, int slot, const Ask& ask);
// Works the change out and makes it: carries it into the games when asked to (storing the game
// set), stores it in the slot and returns it.
int courseHandicapFor(RoundRecord& round, const CourseRecord& course, GameSet& games, int slot,
                      const Ask& ask);

// Strokes on a hole of stroke index strokeIndex (1..18, 0 = not entered) for a handicap:
// -1 a stroke given, 0 none, else the strokes received.
int strokesOnHole(int handicap, int strokeIndex);
// The same for a slot of the round on a hole, with its tee's stroke index.
int handicapStrokes(const RoundRecord& round, const CourseRecord& course, int slot, int hole,
                    int handicap);
// The hole view's mark for a number of strokes: "+", ".", ":", ":.", "::", "!!" or nothing.
std::u16string strokeMark(int strokes);

}  // namespace cb
