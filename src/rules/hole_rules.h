// The rules of one hole that several parts apply alike: a player's par there, the handicap
// strokes received or given, net double bogey and Stableford points. Written once, here; the hole
// view, the games, the scorecards, posting and the handicap index all take them from this file.
#pragma once

namespace cb {

struct CourseRecord;
struct RoundRecord;

// The par of a slot's tee on a hole (0 when the course has none there).
int slotPar(const RoundRecord& round, const CourseRecord& course, int slot, int hole);

// Strokes on a hole of stroke index strokeIndex (1..18, 0 = not entered) for a handicap:
// -1 a stroke given, 0 none, else the strokes received. Inline: the games work it out for every
// slot and hole of each game they score.
inline int strokesOnHole(int handicap, int strokeIndex) {
  if (strokeIndex == 0) return 0;
  if (handicap < 0) return handicap + 18 < strokeIndex ? -1 : 0;
  return handicap / 18 + (handicap % 18 >= strokeIndex ? 1 : 0);
}
// The same for a slot of the round on a hole, with its tee's stroke index.
int handicapStrokes(const RoundRecord& round, const CourseRecord& course, int slot, int hole,
                    int handicap);

// Net double bogey, the most a hole counts under the World Handicap System: par + 2 + the strokes
// received there (-1 when one is given back); 0 on a hole without a par, where it is not known.
int netDoubleBogey(int par, int strokesReceived);

// Stableford points for a net score on a hole of this par: two for net par, one more for each
// stroke under, one fewer for each over, never below none. Inline, as strokesOnHole.
inline int stablefordPoints(int par, int net) {
  const int points = par - net + 2;
  return points > 0 ? points : 0;
}
// A slot's Stableford points on a hole of the round, with its course handicap's strokes: none
// when the hole is not scored or was picked up (ringed).
int stablefordPoints(const RoundRecord& round, const CourseRecord& course, int slot, int hole);

}  // namespace cb
