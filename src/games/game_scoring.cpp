#include "games/game_scoring.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "games/game_rules.h"
#include "games/game_types.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"

namespace cb {

RoundHoles::RoundHoles(const RoundRecord& round, const CourseRecord& course)
    : round(round), course(course) {
  roundFirst = firstHole(round);
  turn = (roundFirst + 9) % kHoleCount;
  // Row by row, so that each copy is one pass over a row of the record; loops rather than
  // std::copy or memcpy, which called the library for these few bytes.
  for (int s = 0; s < kSlotCount; ++s) {
    const PlayerSlot& slot = round.slots[s];
    const int t = slotTee(round, s);
    tee[s] = t;
    for (int h = 0; h < kHoleCount; ++h) gross[s][h] = slot.gross[h];
    for (int h = 0; h < kHoleCount; ++h) par[s][h] = course.par[t][h];
  }
  // Hole by hole: built up slot by slot, each row's bytes waited for the last row's stores.
  for (int h = 0; h < kHoleCount; ++h) {
    unsigned bits = 0;
    for (int s = 0; s < kSlotCount; ++s) bits |= (gross[s][h] != 0 ? 1u : 0u) << s;
    scored[h] = static_cast<uint8_t>(bits);
  }
  // isFinalHole for every hole at once.
  std::fill(std::begin(final), std::end(final), false);
  final[(roundFirst + 17) % kHoleCount] = true;
  if (round.finishTime != 0) {
    if (roundFirst == 0 && round.slots[0].gross[17] == 0) final[8] = true;
    if (roundFirst == 9 && round.slots[0].gross[8] == 0) final[17] = true;
  }
}

GameView::GameView(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry)
    : ownHoles(std::in_place, round, course),
      holes(*ownHoles),
      round(round),
      course(course),
      entry(entry) {
  setUp();
}

GameView::GameView(const RoundHoles& holes, const GameEntry& entry)
    : holes(holes), round(holes.round), course(holes.course), entry(entry) {
  setUp();
}

void GameView::setUp() {
  usable = gameEntryUsable(entry);
  roundFirst = holes.roundFirst;
  turn = holes.turn;
  playerCount = 0;
  unsigned mask = 0;
  bool handicaps = false;
  for (int s = 0; s < kSlotCount; ++s) {
    uint8_t bits = entry.players[s];
    plays[s] = bits != 0;
    team[s] = (bits & kSide1) != 0 ? 1 : (bits & kSide2) != 0 ? 2 : 0;
    tee[s] = holes.tee[s];
    if (plays[s]) {
      ++playerCount;
      mask |= 1u << s;
    }
    if (entry.handicaps[s] != 0) handicaps = true;
  }
  playsMask = static_cast<uint8_t>(mask);
  extra = extraWord(entry);
  net = holes.gross;
  if (!handicaps) return;
  for (int s = 0; s < kSlotCount; ++s) {
    const int handicap = entry.handicaps[s];
    const int16_t* gross = holes.gross[s];
    const uint8_t* index = course.holeHandicap[tee[s]];
    int16_t* nets = ownNet[s];
    if (handicap == 0) {
      for (int h = 0; h < kHoleCount; ++h) nets[h] = gross[h];
      continue;
    }
    // Without branches, so that the compiler does a row at once.
    for (int h = 0; h < kHoleCount; ++h) {
      const int strokes = strokesOnHole(handicap, index[h]);
      nets[h] = static_cast<int16_t>(gross[h] == 0 ? 0 : gross[h] - strokes);
    }
  }
  net = ownNet;
}

HoleView::HoleView(const GameView& game, int hole)
    : game(game),
      hole(hole),
      gross{&game.holes.gross[0][hole]},
      net{&game.net[0][hole]},
      par{&game.holes.par[0][hole]},
      marks{game.round, hole},
      allScored((game.holes.scored[hole] & game.playsMask) == game.playsMask) {}

uint16_t HoleView::Marks::operator[](int slot) const { return round.slots[slot].holeMarks[hole]; }

namespace {

// Inlined into the rules: returned from a call, the small record went through memory in two
// halves and was read back whole, a store the processor cannot forward, which stalled every
// call (most of the time of Twelves).
[[gnu::always_inline]] inline LowNet lowestOf(const HoleView& hole, int above) {
  const GameView& game = hole.game;
  // Without branches: which net is lowest is what the hole is about, so no guess holds for long.
  int low = 100;
  for (int s = 0; s < kSlotCount; ++s) {
    const int net = hole.net[s];
    low = game.plays[s] && net > above && net < low ? net : low;
  }
  int tied = 0;
  for (int s = 0; s < kSlotCount; ++s) tied += (game.plays[s] ? hole.net[s] : 100) == low;
  // Only a player's net below 100 brings low under its start.
  return {low, tied, low < 100};
}

}  // namespace

LowNet lowestNetOf(const HoleView& hole, int above) { return lowestOf(hole, above); }

namespace {

// How many holes from the game's first one a walk through throughHole visits. A hole before the
// game starts (a press looked at from an earlier hole) counts none of it.
int holesThrough(const GameView& game, int throughHole) {
  int first = game.entry.firstHole;
  // Counts both ends and wraps: holes 0 to 8 give 9, and 9 to 8 give (8 - 9 + 18) % 18 + 1 = 18.
  int span = (game.entry.lastHole - first + kHoleCount) % kHoleCount + 1;
  // Any hole out of range, such as -1, stands for the whole game.
  if (throughHole < 0 || throughHole >= kHoleCount) return span;
  int steps = (throughHole - first + kHoleCount) % kHoleCount;
  if (steps < span) return steps + 1;
  // The hole lies outside the game, so its place in the round decides between nothing and
  // everything. For a press on 12 to 17 seen from hole 3 of a round begun at 0, steps is 9 and
  // span 6, and the answer is 0.
  if (holePosition(game.round, throughHole) < holePosition(game.round, first)) return 0;
  return span;
}

// The Nassau family and Out/In/18 count each nine of the round on its own.
bool resetsAtTurn(int type) { return isNassauType(type) || type == 28; }

bool carryovers(const HoleView& hole) { return (hole.game.entry.options & kCarryovers) != 0; }

// Without the carryover option the carry stays at its starting 0, so a tied hole adds nothing to
// the next pot.
void carryGrows(const HoleView& hole, Tally& tally, int64_t amount = 1) {
  if (carryovers(hole)) tally.carry += amount;
}

// The sign of a slot's share: multiplying by it gives side 2 the opposite of side 1, and a slot on
// neither side 0.
int side(const HoleView& hole, int slot) {
  int team = hole.game.team[slot];
  return team == 1 ? 1 : team == 2 ? -1 : 0;
}

// The first slot (in slot order) declared winner of a tied final hole, or -1.
int wonLastHoleSlot(const GameEntry& entry) {
  for (int s = 0; s < kSlotCount; ++s) {
    if ((entry.players[s] & kWonLastHole) != 0) return s;
  }
  return -1;
}

// The first slot of all five with a mark on the hole, or -1.
int firstMarked(const HoleView& hole, uint16_t mark) {
  for (int s = 0; s < kSlotCount; ++s) {
    if ((hole.marks[s] & mark) != 0) return s;
  }
  return -1;
}

// The values of team 1 and team 2, in one pass over the slots.
struct Teams {
  TeamValue one;
  TeamValue two;
};

// A team's value, added up in locals: through an array indexed by team, every slot waited for
// the last one's store.
struct TeamSum {
  int count = 0;
  TeamValue value;
  void add(int net) {
    value.total += net;
    value.low = count == 0 ? net : std::min(value.low, net);
    value.high = count == 0 ? net : std::max(value.high, net);
    ++count;
  }
};

[[gnu::always_inline]] inline Teams teamsOf(const HoleView& hole) {
  const GameView& game = hole.game;
  TeamSum one;
  TeamSum two;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!game.plays[s]) continue;
    if (game.team[s] == 1) one.add(hole.net[s]);
    if (game.team[s] == 2) two.add(hole.net[s]);
  }
  return {one.value, two.value};
}

bool isRoundNineStart(const HoleView& hole) {
  return hole.hole == hole.game.roundFirst || hole.hole == hole.game.turn;
}

// A hole step: what a hole's rule adds to the tallies of the slots of mask. Each rule works out
// what the hole decides (a winner, the teams' values, the lowest nets) once, then each slot's
// share of it; the walk over the holes asks it for every player at once, a scorecard for one.
template <typename Each>
[[gnu::always_inline]] inline void forSlots(unsigned mask, Tally* tally, Each each) {
  for (int s = 0; s < kSlotCount; ++s) {
    if ((mask >> s & 1) != 0) each(s, tally[s]);
  }
}

// The rule for one slot, from its hole step.
template <void (*step)(const HoleView&, unsigned, Tally*)>
void oneSlot(const HoleView& hole, int slot, Tally& tally) {
  Tally tallies[kSlotCount];
  tallies[slot] = tally;
  step(hole, 1u << slot, tallies);
  tally = tallies[slot];
}

// The one player at the hole's lowest net, or -1 when none is below 100 or several tie there:
// what lowestOf(hole, 0) finds with tied 1, in one pass and without branches. Only a player's net
// above 0 and below 100 can be lowest, and no other slot can stand at such a net.
int singleLowest(const HoleView& hole) {
  const GameView& game = hole.game;
  int low = 100;
  int count = 0;
  int at = -1;
  for (int s = 0; s < kSlotCount; ++s) {
    const int net = hole.net[s];
    const int value = game.plays[s] && net > 0 && net < 100 ? net : 100;
    const bool below = value < low;
    count = below ? 1 : count + (value == low);
    at = below ? s : at;
    low = below ? value : low;
  }
  return low < 100 && count == 1 ? at : -1;
}

// The slot that wins the hole's skin, or -1: the single lowest net (par or better with "par to
// win"), which with validation must also be the lowest net of the next hole. Inlined into the
// skins step, where the hole's figures are already in registers.
[[gnu::always_inline]] inline int skinWinnerOf(const HoleView& hole, bool validate, bool final) {
  const GameView& game = hole.game;
  int winner = singleLowest(hole);
  if (winner >= 0 && (game.entry.options & kParToWin) != 0 && hole.gross[winner] > hole.par[winner])
    winner = -1;
  if (winner >= 0 && validate && !final) {
    // The skin stands only when the winner also has the lowest net of the next hole.
    const HoleView next(game, nextHole(hole.hole));
    const int nextLow = lowestOf(next, 0).low;
    if (!(nextLow > 0 && next.net[winner] == nextLow)) winner = -1;
  }
  return winner;
}

template <bool validate>
void skinsStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const GameView& game = hole.game;
  const bool final = game.holes.final[hole.hole];
  const int winner = skinWinnerOf(hole, validate, final);
  // A tied final hole goes to the slot declared its winner, if any; it carries nothing on.
  const int declared = winner < 0 && final ? wonLastHoleSlot(game.entry) : -1;
  const bool carries = winner < 0 && !final && carryovers(hole);
  const int64_t others = game.playerCount - 1;
  forSlots(mask, tally, [&](int s, Tally& t) {
    const int64_t pot = t.carry + 1;
    if (winner >= 0) {
      t.total += s == winner ? others * pot : -pot;
      t.carry = 0;
    } else if (declared >= 0) {
      t.total += s == declared ? others * pot : -pot;
    } else if (carries) {
      t.carry += 1;
    }
  });
}

template <bool lowBall>
void teamSkinsStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const Teams teams = teamsOf(hole);
  const int va = lowBall ? teams.one.low : teams.one.total;
  const int vb = lowBall ? teams.two.low : teams.two.total;
  // What team 1 gains per stake: +1 when it wins the hole, -1 when team 2 does.
  int gain = va < vb ? 1 : vb < va ? -1 : 0;
  bool carries = false;
  if (gain == 0) {
    const GameEntry& entry = hole.game.entry;
    if (hole.game.holes.final[hole.hole]) {
      const int declared = wonLastHoleSlot(entry);
      if (declared >= 0) gain = (entry.players[declared] & kSide1) != 0 ? 1 : -1;
    } else {
      carries = carryovers(hole);
    }
  }
  const bool decided = va != vb;
  forSlots(mask, tally, [&](int s, Tally& t) {
    const int64_t pot = t.carry + 1;
    t.total += gain * side(hole, s) * pot;
    if (decided) t.carry = 0;
    if (carries) t.carry += 1;
  });
}

// One comparison of team values: +1 when team 1's is the better (lower), -1 when team 2's is.
int compareTeams(int a, int b) { return a < b ? 1 : b < a ? -1 : 0; }

// Which team figures a hole compares. The two-part kinds make two separate comparisons, so a hole
// moves a slot by -2 to +2, and one win with one loss cancels out.
enum class NassauCompare { total, low, high, lowThenTotal, lowThenHigh };

template <NassauCompare compare>
void teamNassauStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const bool start = isRoundNineStart(hole);
  const Teams teams = teamsOf(hole);
  const TeamValue& a = teams.one;
  const TeamValue& b = teams.two;
  int gain = 0;  // for team 1
  switch (compare) {
    case NassauCompare::total:
      gain = compareTeams(a.total, b.total);
      break;
    case NassauCompare::low:
      gain = compareTeams(a.low, b.low);
      break;
    case NassauCompare::high:
      gain = compareTeams(a.high, b.high);
      break;
    case NassauCompare::lowThenTotal:
      gain = compareTeams(a.low, b.low) + compareTeams(a.total, b.total);
      break;
    case NassauCompare::lowThenHigh:
      gain = compareTeams(a.low, b.low) + compareTeams(a.high, b.high);
      break;
  }
  forSlots(mask, tally, [&](int s, Tally& t) {
    if (start) t.total = 0;
    t.total += side(hole, s) * gain;
  });
}

void nassauStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const bool start = isRoundNineStart(hole);
  // A hole is won only by a player of the game; slots outside it stand at 100 and never win.
  const int winner = singleLowest(hole);
  forSlots(mask, tally, [&](int s, Tally& t) {
    if (start) t.total = 0;
    if (winner >= 0) t.total += s == winner ? 1 : -1;
  });
}

bool ringed(const HoleView& hole, int slot) { return (hole.marks[slot] & kMarkRinged) != 0; }

int britishPoints(const HoleView& hole, int slot) {
  return stablefordPoints(hole.par[slot], hole.net[slot]);
}

enum class Count { sandy, birdie, eagle, chipIn };

bool counts(const HoleView& hole, int slot, Count what) {
  // An unscored hole has net 0 and may have 0 putts, which would otherwise pass as a birdie, an
  // eagle and a chip-in.
  if (hole.gross[slot] == 0) return false;
  switch (what) {
    case Count::sandy: {
      uint16_t chipFlags = hole.game.round.slots[slot].chip[hole.hole].flags;
      // Measured on gross, while birdie and eagle go by net: a gross 4 on a par 4 with one stroke
      // is a birdie there.
      return (chipFlags & kShotLieMask) == kShotLieBunker && hole.gross[slot] <= hole.par[slot];
    }
    case Count::birdie:
      return hole.net[slot] < hole.par[slot];
    case Count::eagle:
      // Two or more under par; the same hole also satisfies the birdie test.
      return hole.net[slot] <= hole.par[slot] - 2;
    case Count::chipIn:
      return !ringed(hole, slot) && hole.game.round.slots[slot].putts[hole.hole] == 0;
  }
  return false;
}

template <Count what>
void teamCountStep(const HoleView& hole, unsigned mask, Tally* tally) {
  int c1 = 0;
  int c2 = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hole.game.plays[s] || !counts(hole, s, what)) continue;
    if (hole.game.team[s] == 1) ++c1;
    if (hole.game.team[s] == 2) ++c2;
  }
  forSlots(mask, tally, [&](int s, Tally& t) { t.total += side(hole, s) * (c1 - c2); });
}

void teamBritishStablefordStep(const HoleView& hole, unsigned mask, Tally* tally) {
  // The best points of each team (players on neither side count as one more team).
  int best[3] = {0, 0, 0};
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hole.game.plays[s] || ringed(hole, s)) continue;
    int& b = best[hole.game.team[s]];
    b = std::max(b, britishPoints(hole, s));
  }
  forSlots(mask, tally, [&](int s, Tally& t) { t.total += best[hole.game.team[s]]; });
}

void greenieStep(const HoleView& hole, unsigned mask, Tally* tally) {
  if ((hole.game.entry.options & kParToWin) == 0) {
    const int first = firstMarked(hole, kMarkClosestToPin);
    forSlots(mask, tally, [&](int s, Tally& t) {
      if (hole.par[s] != 3) return;
      if (first < 0) {
        carryGrows(hole, t);
        return;
      }
      if (first == s) t.total += t.carry + 1;
      t.carry = 0;
    });
    return;
  }
  int holder = -1;
  for (int s = 0; s < kSlotCount; ++s) {
    if (hole.game.plays[s] && (hole.marks[s] & kMarkClosestToPin) != 0) holder = s;
  }
  const bool made = holder >= 0 && hole.gross[holder] <= hole.par[holder];
  forSlots(mask, tally, [&](int s, Tally& t) {
    if (hole.par[s] != 3) return;
    if (holder < 0) {
      carryGrows(hole, t);
    } else if (made) {
      if (s == holder) t.total += t.carry + 1;
      t.carry = 0;
    } else {
      if (s != holder) t.total += 1;
      carryGrows(hole, t);
    }
  });
}

void teamGreenieStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const int first = firstMarked(hole, kMarkClosestToPin);
  const GameEntry& entry = hole.game.entry;
  forSlots(mask, tally, [&](int s, Tally& t) {
    if (hole.par[s] != 3) return;
    if (first < 0) {
      carryGrows(hole, t);
      return;
    }
    if ((entry.players[s] & 3) == (entry.players[first] & 3)) t.total += t.carry + 1;
    t.carry = 0;
  });
}

void nicklausStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const int first = firstMarked(hole, kMarkLongestDrive);
  forSlots(mask, tally, [&](int s, Tally& t) {
    if (hole.par[s] < 4) return;
    if (first < 0) {
      carryGrows(hole, t);
      return;
    }
    if (first == s) t.total += t.carry + 1;
    t.carry = 0;
  });
}

// The three lowest nets of a hole: lowestOf(hole, 0), then lowestOf above each, in one pass
// over the slots. They are the three lowest different nets of the players between 0 and 100
// (100 where there are fewer), and each counts the slots standing at it as lowestOf does.
struct ThreeLowest {
  LowNet first;
  LowNet second;
  LowNet third;
};

[[gnu::always_inline]] inline ThreeLowest threeLowest(const HoleView& hole) {
  const GameView& game = hole.game;
  int m1 = 100;
  int m2 = 100;
  int m3 = 100;
  for (int s = 0; s < kSlotCount; ++s) {
    const int net = hole.net[s];
    const int x = game.plays[s] && net > 0 && net < 100 ? net : 100;
    const bool c1 = x < m1;
    const bool c2 = x > m1 && x < m2;
    const bool c3 = x > m2 && x < m3;
    m3 = c1 || c2 ? m2 : c3 ? x : m3;
    m2 = c1 ? m1 : c2 ? x : m2;
    m1 = c1 ? x : m1;
  }
  int t1 = 0;
  int t2 = 0;
  int t3 = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    const int value = game.plays[s] ? hole.net[s] : 100;
    t1 += value == m1;
    t2 += value == m2;
    t3 += value == m3;
  }
  return {{m1, t1, m1 < 100}, {m2, t2, m2 < 100}, {m3, t3, m3 < 100}};
}

void ninesStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const ThreeLowest lowest = threeLowest(hole);
  const LowNet& low = lowest.first;
  const LowNet& second = lowest.second;
  forSlots(mask, tally, [&](int s, Tally& t) {
    const int net = hole.net[s];
    if (low.tied == 1) {
      if (net == low.low) {
        t.total += 5;
      } else if (second.tied == 2) {
        t.total += 2;
      } else {
        t.total += net == second.low ? 3 : 1;
      }
    } else if (low.tied == 2) {
      t.total += net == low.low ? 4 : 1;
    } else if (low.tied == 3) {
      t.total += 3;
    }
  });
}

void twelvesStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const ThreeLowest lowest = threeLowest(hole);
  const LowNet& low = lowest.first;
  const LowNet& second = lowest.second;
  const LowNet& third = lowest.third;
  forSlots(mask, tally, [&](int s, Tally& t) {
    const int net = hole.net[s];
    if (low.tied == 1) {
      if (net == low.low) {
        t.total += 6;
      } else if (second.tied == 1) {
        if (net == second.low) {
          t.total += 4;
        } else if (third.tied == 2) {
          t.total += 1;
        } else {
          t.total += net == third.low ? 2 : 0;
        }
      } else if (second.tied == 2) {
        t.total += net == second.low ? 3 : 0;
      } else if (second.tied == 3) {
        t.total += 2;
      }
    } else if (low.tied == 2) {
      if (net == low.low) {
        t.total += 5;
      } else if (second.tied == 2) {
        t.total += 1;
      } else {
        t.total += net == second.low ? 2 : 0;
      }
    } else if (low.tied == 3) {
      t.total += net == low.low ? 4 : 0;
    } else if (low.tied == 4) {
      t.total += 3;
    }
  });
}

// What the hole is worth to team 1 (team 2 loses as much).
int64_t vegasValueOf(const HoleView& hole) {
  const Teams teams = teamsOf(hole);
  const TeamValue& a = teams.one;
  const TeamValue& b = teams.two;
  const int option = hole.game.extra;
  bool birdieA = false;
  bool birdieB = false;
  if (option != 0) {
    for (int s = 0; s < kSlotCount; ++s) {
      if (!hole.game.plays[s] || hole.gross[s] == 0 || hole.gross[s] >= hole.par[s]) continue;
      if (hole.game.team[s] == 1) birdieA = true;
      if (hole.game.team[s] == 2) birdieB = true;
    }
  }
  // The high ball leads a team's number when it reaches 10, or when the other side's birdie
  // reverses it.
  int64_t numberA = a.high >= 10 || (option == 1 && birdieB && !birdieA)
                        ? int64_t{a.high} * 10 + a.low
                        : int64_t{a.low} * 10 + a.high;
  int64_t numberB = b.high >= 10 || (option == 1 && birdieA && !birdieB)
                        ? int64_t{b.high} * 10 + b.low
                        : int64_t{b.low} * 10 + b.high;
  int64_t value = numberB - numberA;
  if (option == 2 && birdieA != birdieB) value *= 2;
  return value;
}

void vegasStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const int64_t value = vegasValueOf(hole);
  forSlots(mask, tally, [&](int s, Tally& t) { t.total += side(hole, s) * value; });
}

WolfSides wolfSidesOf(const HoleView& hole, bool threesome) {
  WolfSides sides;
  const GameEntry& entry = hole.game.entry;
  // A hole whose wolf was never set (or is out of range) is not scored; wolfPartner has no
  // partner for it either, so it alone is asked (each call returns through memory).
  const std::optional<int> partnerCode = wolfPartner(entry, hole.hole);
  if (!partnerCode) return sides;
  const int wolf = entry.holeData[hole.hole] & 0xFF;  // as wolfSlot reads it
  sides.scored = true;
  sides.mustWin = hole.game.extra != 0;
  sides.wolf = wolf;
  sides.lone = *partnerCode == kLoneWolf;
  sides.bogey = threesome && *partnerCode == kWolfBogeyPartner;
  sides.partner = *partnerCode <= 4 ? *partnerCode : -1;
  // The sides' lows in locals: through references into sides, each slot waited for the last
  // one's store.
  int w = 100;
  int o = 100;
  if (threesome) {
    // The bogey player joins the wolf when chosen as partner, else the other side.
    const int bogeyScore = hole.par[wolf] + 1;
    (sides.bogey ? w : o) = bogeyScore;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hole.game.plays[s]) continue;
    const int net = hole.net[s];
    if (s == sides.wolf || s == sides.partner) {
      w = std::min(w, net);
    } else {
      o = std::min(o, net);
    }
  }
  sides.wolfLow = w;
  sides.othersLow = o;
  return sides;
}

template <bool threesome>
void wolfStep(const HoleView& hole, unsigned mask, Tally* tally) {
  const WolfSides sides = wolfSidesOf(hole, threesome);
  if (!sides.scored) return;
  const bool lone = sides.lone;
  const bool bogey = sides.bogey;
  const int w = sides.wolfLow;
  const int o = sides.othersLow;
  auto wolfSide = [&](int s) { return s == sides.wolf || s == sides.partner; };
  if (w == o && (!lone || !sides.mustWin)) {
    forSlots(mask, tally, [&](int, Tally& t) { carryGrows(hole, t, lone ? 2 : 1); });
    return;
  }
  forSlots(mask, tally, [&](int s, Tally& t) {
    const int64_t c = t.carry;
    int64_t e;
    int64_t f;
    if (!threesome) {
      e = lone ? 3 * (c + 2) : c + 1;
      f = lone ? c + 2 : c + 1;
    } else if (lone) {
      e = 2 * (c + 2);
      f = c + 2;
    } else if (bogey) {
      e = 2 * (c + 1);
      f = c + 1;
    } else {
      e = c + 1;
      f = 2 * (c + 1);
    }
    t.carry = 0;
    if (w < o) {
      t.total += wolfSide(s) ? e : -f;
    } else {
      t.total += wolfSide(s) ? -e : f;
    }
  });
}

}  // namespace

// --- Per-hole rules --------------------------------------------------------------------------

void skinsHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<skinsStep<false>>(hole, slot, tally);
}

void skinsValidateHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<skinsStep<true>>(hole, slot, tally);
}

void teamLowTotalHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamSkinsStep<false>>(hole, slot, tally);
}

void teamLowBallHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamSkinsStep<true>>(hole, slot, tally);
}

void netStrokesHole(const HoleView& hole, int slot, Tally& tally) { tally.total += hole.net[slot]; }

void nassauHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<nassauStep>(hole, slot, tally);
}

void nassauLowTotalHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamNassauStep<NassauCompare::total>>(hole, slot, tally);
}

void nassauLowBallHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamNassauStep<NassauCompare::low>>(hole, slot, tally);
}

void nassauHighBallHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamNassauStep<NassauCompare::high>>(hole, slot, tally);
}

void nassauLowBallTotalHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamNassauStep<NassauCompare::lowThenTotal>>(hole, slot, tally);
}

void nassauLowHighBallHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamNassauStep<NassauCompare::lowThenHigh>>(hole, slot, tally);
}

void greenieHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<greenieStep>(hole, slot, tally);
}

void teamGreenieHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamGreenieStep>(hole, slot, tally);
}

void nicklausHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<nicklausStep>(hole, slot, tally);
}

void bingoBangoBongoHole(const HoleView& hole, int slot, Tally& tally) {
  uint16_t marks = hole.marks[slot];
  tally.total +=
      ((marks & kMarkBingo) != 0) + ((marks & kMarkBango) != 0) + ((marks & kMarkBongo) != 0);
}

void stablefordHole(const HoleView& hole, int slot, Tally& tally) {
  static constexpr int kPoints[6] = {8, 5, 2, 0, -1, -3};
  // Shifts net against par into the table's range: three or more under is index 0 for 8 points,
  // one under is 2 for 2, par is 3 for 0, and two or more over is 5 for -3.
  int d = std::clamp(hole.net[slot] - hole.par[slot] + 3, 0, 5);
  tally.total += kPoints[d];
}

void britishStablefordHole(const HoleView& hole, int slot, Tally& tally) {
  if (!ringed(hole, slot)) tally.total += britishPoints(hole, slot);
}

void teamBritishStablefordHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamBritishStablefordStep>(hole, slot, tally);
}

void sandyHole(const HoleView& hole, int slot, Tally& tally) {
  tally.total += counts(hole, slot, Count::sandy);
}

void birdieHole(const HoleView& hole, int slot, Tally& tally) {
  tally.total += counts(hole, slot, Count::birdie);
}

void eagleHole(const HoleView& hole, int slot, Tally& tally) {
  tally.total += counts(hole, slot, Count::eagle);
}

void chipInHole(const HoleView& hole, int slot, Tally& tally) {
  tally.total += counts(hole, slot, Count::chipIn);
}

void teamSandyHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamCountStep<Count::sandy>>(hole, slot, tally);
}

void teamBirdieHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamCountStep<Count::birdie>>(hole, slot, tally);
}

void teamEagleHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamCountStep<Count::eagle>>(hole, slot, tally);
}

void teamChipInHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<teamCountStep<Count::chipIn>>(hole, slot, tally);
}

void ninesHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<ninesStep>(hole, slot, tally);
}

void twelvesHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<twelvesStep>(hole, slot, tally);
}

void customHole(const HoleView& hole, int slot, Tally& tally) {
  tally.total += customPoints(hole.game.entry, hole.hole, slot);
}

void vegasHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<vegasStep>(hole, slot, tally);
}

void betterBallHole(const HoleView& hole, int slot, Tally& tally) {
  int best = hole.net[slot];
  for (int s = 0; s < kSlotCount; ++s) {
    if (s != slot && hole.game.plays[s] && hole.game.team[s] == hole.game.team[slot]) {
      best = std::min(best, hole.net[s]);
      // Stops at the first other member of the team, so a slot is paired with one partner. Nets 4
      // and 5 add 4 to both.
      break;
    }
  }
  tally.total += best;
}

void outInHole(const HoleView& hole, int slot, Tally& tally) {
  if (isRoundNineStart(hole)) tally.total = 0;
  tally.total += hole.net[slot];
}

void wolfHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<wolfStep<false>>(hole, slot, tally);
}

void wolf3someHole(const HoleView& hole, int slot, Tally& tally) {
  oneSlot<wolfStep<true>>(hole, slot, tally);
}

// --- Running totals ------------------------------------------------------------------------

namespace {

using HoleStep = void (*)(const HoleView&, unsigned, Tally*);

// The walk over count holes from the game's first that adds up the tallies of every player;
// with front, the totals after the ninth hole go there too.
template <typename Step>
void walkHoles(const GameView& game, int count, bool resets, Tally* tally, int64_t* front,
               Step step) {
  const int roundFirst = game.roundFirst;
  const int turn = game.turn;
  const unsigned mask = game.playsMask;
  int hole = game.entry.firstHole;
  for (int i = 0; i < count; ++i, hole = hole + 1 == kHoleCount ? 0 : hole + 1) {
    // A nine starts afresh even when its first hole is still missing a score.
    if (resets && (hole == roundFirst || hole == turn)) {
      for (int s = 0; s < kSlotCount; ++s) tally[s].total = 0;
    }
    // A hole that not every player has scored is not played yet and decides nothing.
    if ((game.holes.scored[hole] & mask) == mask) step(HoleView(game, hole), mask, tally);
    if (front != nullptr && i == 8) {
      for (int s = 0; s < kSlotCount; ++s) front[s] = tally[s].total;
    }
  }
}

// A rule that needs nothing of the hole beyond the slot's own figures, asked slot by slot.
template <HoleRule rule>
void eachSlot(const HoleView& hole, unsigned mask, Tally* tally) {
  forSlots(mask, tally, [&](int s, Tally& t) { rule(hole, s, t); });
}

// The walk with the hole step known at compile time, so that it is inlined into the loop over
// the holes rather than called through the table once per slot and hole.
template <HoleStep step>
void addHoles(const GameView& game, int count, bool resets, Tally* tally, int64_t* front) {
  walkHoles(game, count, resets, tally, front, step);
}

using HoleWalk = void (*)(const GameView& game, int count, bool resets, Tally* tally,
                          int64_t* front);

struct RuleWalk {
  HoleRule rule;
  HoleWalk walk;
};

constexpr RuleWalk kWalks[] = {
    {skinsHole, addHoles<skinsStep<false>>},
    {skinsValidateHole, addHoles<skinsStep<true>>},
    {teamLowTotalHole, addHoles<teamSkinsStep<false>>},
    {teamLowBallHole, addHoles<teamSkinsStep<true>>},
    {netStrokesHole, addHoles<eachSlot<netStrokesHole>>},
    {nassauHole, addHoles<nassauStep>},
    {nassauLowTotalHole, addHoles<teamNassauStep<NassauCompare::total>>},
    {nassauLowBallHole, addHoles<teamNassauStep<NassauCompare::low>>},
    {nassauHighBallHole, addHoles<teamNassauStep<NassauCompare::high>>},
    {nassauLowBallTotalHole, addHoles<teamNassauStep<NassauCompare::lowThenTotal>>},
    {nassauLowHighBallHole, addHoles<teamNassauStep<NassauCompare::lowThenHigh>>},
    {greenieHole, addHoles<greenieStep>},
    {teamGreenieHole, addHoles<teamGreenieStep>},
    {nicklausHole, addHoles<nicklausStep>},
    {bingoBangoBongoHole, addHoles<eachSlot<bingoBangoBongoHole>>},
    {stablefordHole, addHoles<eachSlot<stablefordHole>>},
    {britishStablefordHole, addHoles<eachSlot<britishStablefordHole>>},
    {teamBritishStablefordHole, addHoles<teamBritishStablefordStep>},
    {sandyHole, addHoles<eachSlot<sandyHole>>},
    {birdieHole, addHoles<eachSlot<birdieHole>>},
    {eagleHole, addHoles<eachSlot<eagleHole>>},
    {chipInHole, addHoles<eachSlot<chipInHole>>},
    {teamSandyHole, addHoles<teamCountStep<Count::sandy>>},
    {teamBirdieHole, addHoles<teamCountStep<Count::birdie>>},
    {teamEagleHole, addHoles<teamCountStep<Count::eagle>>},
    {teamChipInHole, addHoles<teamCountStep<Count::chipIn>>},
    {ninesHole, addHoles<ninesStep>},
    {twelvesHole, addHoles<twelvesStep>},
    {customHole, addHoles<eachSlot<customHole>>},
    {vegasHole, addHoles<vegasStep>},
    {betterBallHole, addHoles<eachSlot<betterBallHole>>},
    {outInHole, addHoles<eachSlot<outInHole>>},
    {wolfHole, addHoles<wolfStep<false>>},
    {wolf3someHole, addHoles<wolfStep<true>>},
};

// The walk of each game type, found once: looking it up by rule on every walk cost as much as a
// short press.
struct WalksByType {
  HoleWalk walk[gameTypeCount] = {};
  WalksByType() {
    for (int type = 0; type < gameTypeCount; ++type) {
      for (const RuleWalk& w : kWalks) {
        if (w.rule == gameTypes[type].holeRule) walk[type] = w.walk;
      }
    }
  }
};

}  // namespace

void walkTallies(const GameView& game, int count, bool resets, Tally tally[5], int64_t front[5]) {
  static const WalksByType walks;
  if (HoleWalk walk = walks.walk[game.entry.type]) return walk(game, count, resets, tally, front);
  // A rule the list misses, through the table.
  const HoleRule rule = gameTypes[game.entry.type].holeRule;
  walkHoles(game, count, resets, tally, front,
            [rule](const HoleView& view, unsigned mask, Tally* t) {
              forSlots(mask, t, [&](int s, Tally& one) { rule(view, s, one); });
            });
}

void runningTotals(const GameView& game, int throughHole, int64_t totals[5]) {
  for (int s = 0; s < kSlotCount; ++s) totals[s] = 0;
  if (!game.usable) return;
  Tally tally[kSlotCount];
  walkTallies(game, holesThrough(game, throughHole), resetsAtTurn(game.entry.type), tally, nullptr);
  for (int s = 0; s < kSlotCount; ++s) totals[s] = tally[s].total;
}

// --- Public interface ------------------------------------------------------------------------

int netScore(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry, int slot,
             int hole) {
  // Checked before any array is read; a bad hole or slot gives 0, the same answer as a missing
  // score.
  if (!validHole(hole) || slot < 0 || slot >= kSlotCount) return 0;
  int gross = round.slots[slot].gross[hole];
  int handicap = entry.handicaps[slot];
  if (gross == 0 || handicap == 0) return gross;
  return gross - handicapStrokes(round, course, slot, hole, handicap);
}

LowestNet lowestNet(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                    int hole, int above) {
  if (!validHole(hole)) return {100, 0};
  // The hole need not be fully scored: with above at 0 or more, players without a score have net 0
  // and are passed over.
  GameView game(round, course, entry);
  HoleView view(game, hole);
  LowNet low = lowestNetOf(view, above);
  return {low.low, low.tied};
}

bool isFinalHole(const RoundRecord& round, int hole) {
  int first = firstHole(round);
  // The eighteenth hole in playing order: a start at 9 ends at (9 + 17) % 18 = 8.
  if (hole == (first + 17) % kHoleCount) return true;
  if (round.finishTime == 0) return false;
  // A finished round may have stopped after nine holes. Slot 0 having no score on the last hole of
  // the other nine is taken as the sign of that; the next line does the same for a start at 9.
  if (first == 0 && hole == 8 && round.slots[0].gross[17] == 0) return true;
  if (first == 9 && hole == 17 && round.slots[0].gross[8] == 0) return true;
  return false;
}

int64_t runningTotal(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                     int slot, int throughHole) {
  if (slot < 0 || slot >= kSlotCount || entry.players[slot] == 0) return 0;
  GameView game(round, course, entry);
  int64_t totals[kSlotCount];
  // Totals for all five slots are worked out to return one, so a caller that needs several slots
  // does better with runningTotals.
  runningTotals(game, throughHole, totals);
  return totals[slot];
}

int64_t holeResult(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                   int slot, int hole) {
  if (slot < 0 || slot >= kSlotCount || entry.players[slot] == 0 || !validHole(hole)) return 0;
  if (!gameEntryUsable(entry) || gameTypeHas(entry.type, kPointsGame)) return 0;
  GameView game(round, course, entry);
  HoleView view(game, hole);
  // Starts with an empty tally, so the result leaves out any carry: a skin among four players
  // shows as 3 even if earlier ties made it worth more.
  Tally tally;
  gameTypes[entry.type].holeRule(view, slot, tally);
  return tally.total;
}

bool isTieOnHole(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                 int hole) {
  if (!validHole(hole) || !gameTypeHas(entry.type, kFinalHoleTieBreak)) return false;
  if (gameTypeHas(entry.type, kTeamGame)) {
    // Team skins are decided by the teams' values, so only equal values leave the hole to
    // "Won last hole": a tied low total can have a single lowest net in it, and two equal low
    // nets on one team are no tie at all.
    if (!gameEntryUsable(entry)) return false;
    GameView game(round, course, entry);
    HoleView view(game, hole);
    const Teams teams = teamsOf(view);
    const TeamValue& a = teams.one;
    const TeamValue& b = teams.two;
    bool lowBall = gameTypes[entry.type].holeRule == teamLowBallHole;
    return lowBall ? a.low == b.low : a.total == b.total;
  }
  return lowestNet(round, course, entry, hole, 0).tied != 1;
}

void startWolfRotation(const RoundRecord& round, GameEntry& entry, int firstWolf) {
  if (!isWolfType(entry.type) || firstWolf < 0 || firstWolf >= kSlotCount) return;
  std::vector<int> players;
  for (int s = 0; s < kSlotCount; ++s) {
    if (entry.players[s] != 0) players.push_back(s);
  }
  auto at = std::find(players.begin(), players.end(), firstWolf);
  // The first wolf must play in the game; otherwise the entry is left as it was.
  if (at == players.end()) return;
  int k = static_cast<int>(at - players.begin());
  int m = std::min<int>(gameTypes[entry.type].requiredPlayers, static_cast<int>(players.size()));
  int first = firstHole(round);
  // The wolf goes in the low byte and the partner code in the high byte: slot 2 gives 2 + 15 * 256
  // = 3842. The lone code stands until a partner is set.
  entry.holeData[first] = static_cast<uint16_t>(firstWolf | kLoneWolf << 8);
  // Wolf 3some rotates through every hole; Wolf leaves its last two to the standings.
  int following = entry.type == kWolf3someType ? 17 : 15;
  for (int i = 1; i <= following; ++i) {
    int hole = (first + i) % kHoleCount;
    // Steps through the list of players, not slot numbers, so gaps are skipped. With players 0, 1,
    // 3 and 4 and first wolf 3, k is 2 and the next holes go to 4, 0, 1 and 3.
    entry.holeData[hole] = static_cast<uint16_t>(players[(k + i) % m] | kLoneWolf << 8);
  }
}

}  // namespace cb
