// Game standings (how much of the stake a player has won or lost so far) and the checks each game
// runs when the hole view arrives at a hole or leaves it.
#pragma once

#include "games/game_rules.h"
#include "platform/ask.h"

namespace cb {

struct CourseRecord;
struct GameEntry;
struct GameSet;
struct RoundRecord;

// The type's standing rule; 0 / 1 for a slot outside the game.
Standing standing(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                  int slot, int throughHole);
// The same for all five slots at once, at the cost of one (0 / 1 for slots outside the game).
void gameStandings(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                   int throughHole, Standing out[5]);

// Run the hole check of every game in use, in entry order. Arriving never refuses (Nassau games
// reset their press mark at a new nine; Wolf picks the lone wolf of the last two holes and saves
// the game set); it returns false only when such a save failed. Leaving asks the questions of the
// longest-drive and bingo-bango-bongo games through ask and returns false at the first No.
bool arriveAtHole(const RoundRecord& round, const CourseRecord& course, GameSet& set, int hole);
bool leaveHole(const RoundRecord& round, const CourseRecord& course, GameSet& set, int hole,
               const Ask& ask);

}  // namespace cb
