// Scoring of the side games hole by hole: pure computations over the round, its course and one
// game entry. Nothing is kept between calls; every total is worked out afresh from the scores,
// so a corrected score anywhere changes every game at once.
#pragma once

#include <cstdint>

namespace cb {

struct CourseRecord;
struct GameEntry;
struct RoundRecord;

// The slot's net score on a hole with its game handicap; 0 when the hole has no score.
int netScore(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry, int slot,
             int hole);

// The lowest net among the players of the game above a level (100 when none), and how many of the
// five slots stand at it (slots outside the game stand at 100). With above = 0 players without a
// score are passed over.
struct LowestNet {
  int low;
  int tied;
};
LowestNet lowestNet(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                    int hole, int above);

// The round's 18th hole, or its 9th when the round was finished after nine holes.
bool isFinalHole(const RoundRecord& round, int hole);

// The sum of the game's per-hole rule for the slot from the game's first hole through throughHole
// (-1: the game's last hole). Holes that not every player of the game has scored are left out.
// 0 for a slot outside the game.
int64_t runningTotal(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                     int slot, int throughHole);

// A match game's result of one hole on its own (above 0 won, below 0 lost); 0 for points games.
int64_t holeResult(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                   int slot, int hole);

// Skins and match types: whether the hole has no single lowest net, for team skins whether the
// teams' values are equal (for "Won last hole").
bool isTieOnHole(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                 int hole);

// Wolf and Wolf 3some: the wolves of the round in turn, starting with firstWolf on the round's
// first hole, every hole lone until a partner is chosen. Wolf leaves its last two holes to the
// standings (see wolfLastHoles). The caller saves the game set.
void startWolfRotation(const RoundRecord& round, GameEntry& entry, int firstWolf);

}  // namespace cb
