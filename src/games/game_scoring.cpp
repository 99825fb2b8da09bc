#include "games/game_scoring.h"

#include <algorithm>
#include <vector>

#include "games/game_rules.h"
#include "games/game_types.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"

namespace cb {

GameView::GameView(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry)
    : round(round), course(course), entry(entry) {
  usable = gameEntryUsable(entry);
  roundFirst = firstHole(round);
  turn = (roundFirst + 9) % kHoleCount;
  playerCount = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    uint8_t bits = entry.players[s];
    plays[s] = bits != 0;
    team[s] = (bits & kSide1) != 0 ? 1 : (bits & kSide2) != 0 ? 2 : 0;
    tee[s] = slotTee(round, s);
    if (plays[s]) ++playerCount;
  }
}

HoleView::HoleView(const GameView& game, int hole) : game(game), hole(hole) {
  const RoundRecord& round = game.round;
  allScored = true;
  for (int s = 0; s < kSlotCount; ++s) {
    const PlayerSlot& slot = round.slots[s];
    int tee = game.tee[s];
    gross[s] = slot.gross[hole];
    par[s] = game.course.par[tee][hole];
    marks[s] = slot.holeMarks[hole];
    int handicap = game.entry.handicaps[s];
    net[s] = gross[s] == 0 || handicap == 0
                 ? gross[s]
                 : gross[s] - strokesOnHole(handicap, game.course.holeHandicap[tee][hole]);
    if (game.plays[s] && gross[s] == 0) allScored = false;
  }
}

const LowNet& HoleView::lowest() const {
  if (lowestKnown < 1) {
    lowestNets[0] = lowestNetOf(*this, 0);
    lowestKnown = 1;
  }
  return lowestNets[0];
}

const LowNet& HoleView::secondLowest() const {
  if (lowestKnown < 2) {
    lowestNets[1] = lowestNetOf(*this, lowest().low);
    lowestKnown = 2;
  }
  return lowestNets[1];
}

const LowNet& HoleView::thirdLowest() const {
  if (lowestKnown < 3) {
    lowestNets[2] = lowestNetOf(*this, secondLowest().low);
    lowestKnown = 3;
  }
  return lowestNets[2];
}

const TeamValue& HoleView::teamValue(int team) const {
  if (!teamsKnown) {
    bool any[2] = {false, false};
    for (int s = 0; s < kSlotCount; ++s) {
      const int t = game.team[s];
      if (!game.plays[s] || (t != 1 && t != 2)) continue;
      TeamValue& value = teams[t - 1];
      const int n = net[s];
      value.total += n;
      value.low = any[t - 1] ? std::min(value.low, n) : n;
      value.high = any[t - 1] ? std::max(value.high, n) : n;
      any[t - 1] = true;
    }
    teamsKnown = true;
  }
  return teams[team - 1];
}

LowNet lowestNetOf(const HoleView& hole, int above) {
  const GameView& game = hole.game;
  LowNet result{100, 0, false};
  for (int s = 0; s < kSlotCount; ++s) {
    if (game.plays[s] && hole.net[s] > above && hole.net[s] < result.low) {
      result.low = hole.net[s];
      result.found = true;
    }
  }
  for (int s = 0; s < kSlotCount; ++s) {
    int value = game.plays[s] ? hole.net[s] : 100;
    if (value == result.low) ++result.tied;
  }
  return result;
}

namespace {

// How many holes from the game's first one a walk through throughHole visits. A hole before the
// game starts (a press looked at from an earlier hole) counts none of it.
int holesThrough(const GameView& game, int throughHole) {
  int first = game.entry.firstHole;
  int span = (game.entry.lastHole - first + kHoleCount) % kHoleCount + 1;
  if (throughHole < 0 || throughHole >= kHoleCount) return span;
  int steps = (throughHole - first + kHoleCount) % kHoleCount;
  if (steps < span) return steps + 1;
  if (holePosition(game.round, throughHole) < holePosition(game.round, first)) return 0;
  return span;
}

// The Nassau family and Out/In/18 count each nine of the round on its own.
bool resetsAtTurn(int type) { return isNassauType(type) || type == 28; }

bool carryovers(const HoleView& hole) { return (hole.game.entry.options & kCarryovers) != 0; }

void carryGrows(const HoleView& hole, Tally& tally, int64_t amount = 1) {
  if (carryovers(hole)) tally.carry += amount;
}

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

TeamValue teamValue(const HoleView& hole, int team) { return hole.teamValue(team); }

bool isRoundNineStart(const HoleView& hole) {
  return hole.hole == hole.game.roundFirst || hole.hole == hole.game.turn;
}

// The slot that wins the hole's skin, or -1: the single lowest net (par or better with "par to
// win"), which with validation must also be the lowest net of the next hole.
// Out of line: it runs once per hole, and kept out of the per-slot rule it lets that rule be
// inlined into the walk over the holes.
[[gnu::noinline]] int skinWinnerOf(const HoleView& hole, bool validate, bool final) {
  const GameView& game = hole.game;
  LowNet low = hole.lowest();
  int winner = -1;
  if (low.tied == 1 && low.found) {
    for (int s = 0; s < kSlotCount; ++s) {
      if (game.plays[s] && hole.net[s] == low.low) winner = s;
    }
  }
  if (winner >= 0 && (game.entry.options & kParToWin) != 0 && hole.gross[winner] > hole.par[winner])
    winner = -1;
  if (winner >= 0 && validate && !final) {
    // The skin stands only when the winner also has the lowest net of the next hole.
    if (hole.nextLow < 0) {
      HoleView next(game, nextHole(hole.hole));
      hole.nextLow = lowestNetOf(next, 0).low;
      std::copy(next.net, next.net + kSlotCount, hole.nextNet);
    }
    if (!(hole.nextLow > 0 && hole.nextNet[winner] == hole.nextLow)) winner = -1;
  }
  return winner;
}

void skins(const HoleView& hole, int slot, Tally& tally, bool validate) {
  const GameView& game = hole.game;
  int64_t pot = tally.carry + 1;
  int64_t win = (game.playerCount - 1) * pot;
  if (hole.skinWinner == -2) {
    hole.skinFinal = isFinalHole(game.round, hole.hole);
    hole.skinWinner = skinWinnerOf(hole, validate, hole.skinFinal);
  }
  const bool final = hole.skinFinal;
  const int winner = hole.skinWinner;
  if (winner >= 0) {
    tally.total += slot == winner ? win : -pot;
    tally.carry = 0;
    return;
  }
  if (final) {
    int declared = wonLastHoleSlot(game.entry);
    if (declared >= 0) tally.total += slot == declared ? win : -pot;
    return;
  }
  carryGrows(hole, tally);
}

void teamSkins(const HoleView& hole, int slot, Tally& tally, bool lowBall) {
  TeamValue a = teamValue(hole, 1);
  TeamValue b = teamValue(hole, 2);
  int va = lowBall ? a.low : a.total;
  int vb = lowBall ? b.low : b.total;
  int64_t pot = tally.carry + 1;
  int sd = side(hole, slot);
  if (va != vb) {
    tally.total += (va < vb ? sd : -sd) * pot;
    tally.carry = 0;
    return;
  }
  if (isFinalHole(hole.game.round, hole.hole)) {
    int declared = wonLastHoleSlot(hole.game.entry);
    if (declared >= 0) {
      bool team1 = (hole.game.entry.players[declared] & kSide1) != 0;
      tally.total += (team1 ? sd : -sd) * pot;
    }
    return;
  }
  carryGrows(hole, tally);
}

// One comparison of team values: the better (lower) side gains.
int64_t compareTeams(int a, int b, int sd) { return a < b ? sd : b < a ? -sd : 0; }

enum class NassauCompare { total, low, high, lowThenTotal, lowThenHigh };

void teamNassau(const HoleView& hole, int slot, Tally& tally, NassauCompare compare) {
  if (isRoundNineStart(hole)) tally.total = 0;
  TeamValue a = teamValue(hole, 1);
  TeamValue b = teamValue(hole, 2);
  int sd = side(hole, slot);
  switch (compare) {
    case NassauCompare::total:
      tally.total += compareTeams(a.total, b.total, sd);
      break;
    case NassauCompare::low:
      tally.total += compareTeams(a.low, b.low, sd);
      break;
    case NassauCompare::high:
      tally.total += compareTeams(a.high, b.high, sd);
      break;
    case NassauCompare::lowThenTotal:
      tally.total += compareTeams(a.low, b.low, sd) + compareTeams(a.total, b.total, sd);
      break;
    case NassauCompare::lowThenHigh:
      tally.total += compareTeams(a.low, b.low, sd) + compareTeams(a.high, b.high, sd);
      break;
  }
}

bool ringed(const HoleView& hole, int slot) { return (hole.marks[slot] & kMarkRinged) != 0; }

int britishPoints(const HoleView& hole, int slot) {
  return stablefordPoints(hole.par[slot], hole.net[slot]);
}

enum class Count { sandy, birdie, eagle, chipIn };

bool counts(const HoleView& hole, int slot, Count what) {
  if (hole.gross[slot] == 0) return false;
  switch (what) {
    case Count::sandy: {
      uint16_t chipFlags = hole.game.round.slots[slot].chip[hole.hole].flags;
      return (chipFlags & kShotLieMask) == kShotLieBunker && hole.gross[slot] <= hole.par[slot];
    }
    case Count::birdie:
      return hole.net[slot] < hole.par[slot];
    case Count::eagle:
      return hole.net[slot] <= hole.par[slot] - 2;
    case Count::chipIn:
      return !ringed(hole, slot) && hole.game.round.slots[slot].putts[hole.hole] == 0;
  }
  return false;
}

void teamCount(const HoleView& hole, int slot, Tally& tally, Count what) {
  int c1 = 0;
  int c2 = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hole.game.plays[s] || !counts(hole, s, what)) continue;
    if (hole.game.team[s] == 1) ++c1;
    if (hole.game.team[s] == 2) ++c2;
  }
  tally.total += side(hole, slot) * (c1 - c2);
}

// Out of line for the same reason as skinWinnerOf.
[[gnu::noinline]] WolfSides wolfSidesOf(const HoleView& hole, bool threesome) {
  WolfSides sides;
  const GameEntry& entry = hole.game.entry;
  std::optional<int> wolfAt = wolfSlot(entry, hole.hole);
  std::optional<int> partnerCode = wolfPartner(entry, hole.hole);
  // A hole whose wolf was never set (or is out of range) is not scored.
  if (!wolfAt || !partnerCode) return sides;
  sides.scored = true;
  sides.mustWin = extraWord(entry) != 0;
  sides.wolf = *wolfAt;
  sides.lone = *partnerCode == kLoneWolf;
  sides.bogey = threesome && *partnerCode == kWolfBogeyPartner;
  sides.partner = *partnerCode <= 4 ? *partnerCode : -1;
  int& w = sides.wolfLow;
  int& o = sides.othersLow;
  if (threesome) {
    // The bogey player joins the wolf when chosen as partner, else the other side.
    int bogeyScore = hole.par[*wolfAt] + 1;
    (sides.bogey ? w : o) = bogeyScore;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hole.game.plays[s]) continue;
    int& low = s == sides.wolf || s == sides.partner ? w : o;
    low = std::min(low, hole.net[s]);
  }
  return sides;
}

void wolf(const HoleView& hole, int slot, Tally& tally, bool threesome) {
  if (!hole.wolfKnown) {
    hole.wolf = wolfSidesOf(hole, threesome);
    hole.wolfKnown = true;
  }
  const WolfSides& sides = hole.wolf;
  if (!sides.scored) return;
  const bool lone = sides.lone;
  const bool bogey = sides.bogey;
  const int w = sides.wolfLow;
  const int o = sides.othersLow;
  auto wolfSide = [&](int s) { return s == sides.wolf || s == sides.partner; };
  if (w == o && (!lone || !sides.mustWin)) {
    carryGrows(hole, tally, lone ? 2 : 1);
    return;
  }
  int64_t c = tally.carry;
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
  tally.carry = 0;
  if (w < o) {
    tally.total += wolfSide(slot) ? e : -f;
  } else {
    tally.total += wolfSide(slot) ? -e : f;
  }
}

}  // namespace

// --- Per-hole rules --------------------------------------------------------------------------

void skinsHole(const HoleView& hole, int slot, Tally& tally) { skins(hole, slot, tally, false); }

void skinsValidateHole(const HoleView& hole, int slot, Tally& tally) {
  skins(hole, slot, tally, true);
}

void teamLowTotalHole(const HoleView& hole, int slot, Tally& tally) {
  teamSkins(hole, slot, tally, false);
}

void teamLowBallHole(const HoleView& hole, int slot, Tally& tally) {
  teamSkins(hole, slot, tally, true);
}

void netStrokesHole(const HoleView& hole, int slot, Tally& tally) { tally.total += hole.net[slot]; }

void nassauHole(const HoleView& hole, int slot, Tally& tally) {
  if (isRoundNineStart(hole)) tally.total = 0;
  LowNet low = hole.lowest();
  // A hole is won only by a player of the game; slots outside it stand at 100 and never win.
  if (low.tied == 1 && low.found) tally.total += hole.net[slot] == low.low ? 1 : -1;
}

void nassauLowTotalHole(const HoleView& hole, int slot, Tally& tally) {
  teamNassau(hole, slot, tally, NassauCompare::total);
}

void nassauLowBallHole(const HoleView& hole, int slot, Tally& tally) {
  teamNassau(hole, slot, tally, NassauCompare::low);
}

void nassauHighBallHole(const HoleView& hole, int slot, Tally& tally) {
  teamNassau(hole, slot, tally, NassauCompare::high);
}

void nassauLowBallTotalHole(const HoleView& hole, int slot, Tally& tally) {
  teamNassau(hole, slot, tally, NassauCompare::lowThenTotal);
}

void nassauLowHighBallHole(const HoleView& hole, int slot, Tally& tally) {
  teamNassau(hole, slot, tally, NassauCompare::lowThenHigh);
}

void greenieHole(const HoleView& hole, int slot, Tally& tally) {
  if (hole.par[slot] != 3) return;
  int64_t pot = tally.carry + 1;
  if ((hole.game.entry.options & kParToWin) == 0) {
    int first = firstMarked(hole, kMarkClosestToPin);
    if (first < 0) {
      carryGrows(hole, tally);
      return;
    }
    if (first == slot) tally.total += pot;
    tally.carry = 0;
    return;
  }
  int holder = -1;
  for (int s = 0; s < kSlotCount; ++s) {
    if (hole.game.plays[s] && (hole.marks[s] & kMarkClosestToPin) != 0) holder = s;
  }
  if (holder < 0) {
    carryGrows(hole, tally);
    return;
  }
  if (hole.gross[holder] <= hole.par[holder]) {
    if (slot == holder) tally.total += pot;
    tally.carry = 0;
  } else {
    if (slot != holder) tally.total += 1;
    carryGrows(hole, tally);
  }
}

void teamGreenieHole(const HoleView& hole, int slot, Tally& tally) {
  if (hole.par[slot] != 3) return;
  int first = firstMarked(hole, kMarkClosestToPin);
  if (first < 0) {
    carryGrows(hole, tally);
    return;
  }
  const GameEntry& entry = hole.game.entry;
  if ((entry.players[slot] & 3) == (entry.players[first] & 3)) tally.total += tally.carry + 1;
  tally.carry = 0;
}

void nicklausHole(const HoleView& hole, int slot, Tally& tally) {
  if (hole.par[slot] < 4) return;
  int first = firstMarked(hole, kMarkLongestDrive);
  if (first < 0) {
    carryGrows(hole, tally);
    return;
  }
  if (first == slot) tally.total += tally.carry + 1;
  tally.carry = 0;
}

void bingoBangoBongoHole(const HoleView& hole, int slot, Tally& tally) {
  uint16_t marks = hole.marks[slot];
  tally.total +=
      ((marks & kMarkBingo) != 0) + ((marks & kMarkBango) != 0) + ((marks & kMarkBongo) != 0);
}

void stablefordHole(const HoleView& hole, int slot, Tally& tally) {
  static constexpr int kPoints[6] = {8, 5, 2, 0, -1, -3};
  int d = std::clamp(hole.net[slot] - hole.par[slot] + 3, 0, 5);
  tally.total += kPoints[d];
}

void britishStablefordHole(const HoleView& hole, int slot, Tally& tally) {
  if (!ringed(hole, slot)) tally.total += britishPoints(hole, slot);
}

void teamBritishStablefordHole(const HoleView& hole, int slot, Tally& tally) {
  int best = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hole.game.plays[s] || hole.game.team[s] != hole.game.team[slot] || ringed(hole, s))
      continue;
    best = std::max(best, britishPoints(hole, s));
  }
  tally.total += best;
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
  teamCount(hole, slot, tally, Count::sandy);
}

void teamBirdieHole(const HoleView& hole, int slot, Tally& tally) {
  teamCount(hole, slot, tally, Count::birdie);
}

void teamEagleHole(const HoleView& hole, int slot, Tally& tally) {
  teamCount(hole, slot, tally, Count::eagle);
}

void teamChipInHole(const HoleView& hole, int slot, Tally& tally) {
  teamCount(hole, slot, tally, Count::chipIn);
}

void ninesHole(const HoleView& hole, int slot, Tally& tally) {
  LowNet low = hole.lowest();
  int net = hole.net[slot];
  if (low.tied == 1) {
    if (net == low.low) {
      tally.total += 5;
      return;
    }
    const LowNet& second = hole.secondLowest();
    if (second.tied == 2) {
      tally.total += 2;
    } else {
      tally.total += net == second.low ? 3 : 1;
    }
  } else if (low.tied == 2) {
    tally.total += net == low.low ? 4 : 1;
  } else if (low.tied == 3) {
    tally.total += 3;
  }
}

void twelvesHole(const HoleView& hole, int slot, Tally& tally) {
  LowNet low = hole.lowest();
  int net = hole.net[slot];
  if (low.tied == 1) {
    if (net == low.low) {
      tally.total += 6;
      return;
    }
    const LowNet& second = hole.secondLowest();
    if (second.tied == 1) {
      if (net == second.low) {
        tally.total += 4;
        return;
      }
      const LowNet& third = hole.thirdLowest();
      if (third.tied == 2) {
        tally.total += 1;
      } else {
        tally.total += net == third.low ? 2 : 0;
      }
    } else if (second.tied == 2) {
      tally.total += net == second.low ? 3 : 0;
    } else if (second.tied == 3) {
      tally.total += 2;
    }
  } else if (low.tied == 2) {
    if (net == low.low) {
      tally.total += 5;
      return;
    }
    const LowNet& second = hole.secondLowest();
    if (second.tied == 2) {
      tally.total += 1;
    } else {
      tally.total += net == second.low ? 2 : 0;
    }
  } else if (low.tied == 3) {
    tally.total += net == low.low ? 4 : 0;
  } else if (low.tied == 4) {
    tally.total += 3;
  }
}

void customHole(const HoleView& hole, int slot, Tally& tally) {
  tally.total += customPoints(hole.game.entry, hole.hole, slot);
}

namespace {

// What the hole is worth to team 1 (team 2 loses as much).
int64_t vegasValueOf(const HoleView& hole) {
  TeamValue a = teamValue(hole, 1);
  TeamValue b = teamValue(hole, 2);
  int option = extraWord(hole.game.entry);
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

}  // namespace

void vegasHole(const HoleView& hole, int slot, Tally& tally) {
  if (!hole.vegasKnown) {
    hole.vegasValue = vegasValueOf(hole);
    hole.vegasKnown = true;
  }
  tally.total += side(hole, slot) * hole.vegasValue;
}

void betterBallHole(const HoleView& hole, int slot, Tally& tally) {
  int best = hole.net[slot];
  for (int s = 0; s < kSlotCount; ++s) {
    if (s != slot && hole.game.plays[s] && hole.game.team[s] == hole.game.team[slot]) {
      best = std::min(best, hole.net[s]);
      break;
    }
  }
  tally.total += best;
}

void outInHole(const HoleView& hole, int slot, Tally& tally) {
  if (isRoundNineStart(hole)) tally.total = 0;
  tally.total += hole.net[slot];
}

void wolfHole(const HoleView& hole, int slot, Tally& tally) { wolf(hole, slot, tally, false); }

void wolf3someHole(const HoleView& hole, int slot, Tally& tally) { wolf(hole, slot, tally, true); }

// --- Running totals ------------------------------------------------------------------------

namespace {

// The walk over count holes from the game's first that adds up the rule's tallies; with front,
// the totals after the ninth hole go there too.
template <typename Rule>
void walkHoles(const GameView& game, int count, bool resets, Tally* tally, int64_t* front,
               Rule rule) {
  for (int i = 0; i < count; ++i) {
    int hole = (game.entry.firstHole + i) % kHoleCount;
    // A nine starts afresh even when its first hole is still missing a score.
    if (resets && (hole == game.roundFirst || hole == game.turn)) {
      for (int s = 0; s < kSlotCount; ++s) tally[s].total = 0;
    }
    HoleView view(game, hole);
    // A hole that not every player has scored is not played yet and decides nothing.
    if (view.allScored) {
      for (int s = 0; s < kSlotCount; ++s) {
        if (game.plays[s]) rule(view, s, tally[s]);
      }
    }
    if (front != nullptr && i == 8) {
      for (int s = 0; s < kSlotCount; ++s) front[s] = tally[s].total;
    }
  }
}

// The walk with the rule known at compile time, so that it is inlined into the loop over the
// slots rather than called through the table once per slot and hole: those calls were most of
// what a simple game cost.
template <HoleRule rule>
void addHoles(const GameView& game, int count, bool resets, Tally* tally, int64_t* front) {
  walkHoles(game, count, resets, tally, front,
            [](const HoleView& view, int slot, Tally& t) { rule(view, slot, t); });
}

using HoleWalk = void (*)(const GameView& game, int count, bool resets, Tally* tally,
                          int64_t* front);

struct RuleWalk {
  HoleRule rule;
  HoleWalk walk;
};

constexpr RuleWalk kWalks[] = {
    {skinsHole, addHoles<skinsHole>},
    {skinsValidateHole, addHoles<skinsValidateHole>},
    {teamLowTotalHole, addHoles<teamLowTotalHole>},
    {teamLowBallHole, addHoles<teamLowBallHole>},
    {netStrokesHole, addHoles<netStrokesHole>},
    {nassauHole, addHoles<nassauHole>},
    {nassauLowTotalHole, addHoles<nassauLowTotalHole>},
    {nassauLowBallHole, addHoles<nassauLowBallHole>},
    {nassauHighBallHole, addHoles<nassauHighBallHole>},
    {nassauLowBallTotalHole, addHoles<nassauLowBallTotalHole>},
    {nassauLowHighBallHole, addHoles<nassauLowHighBallHole>},
    {greenieHole, addHoles<greenieHole>},
    {teamGreenieHole, addHoles<teamGreenieHole>},
    {nicklausHole, addHoles<nicklausHole>},
    {bingoBangoBongoHole, addHoles<bingoBangoBongoHole>},
    {stablefordHole, addHoles<stablefordHole>},
    {britishStablefordHole, addHoles<britishStablefordHole>},
    {teamBritishStablefordHole, addHoles<teamBritishStablefordHole>},
    {sandyHole, addHoles<sandyHole>},
    {birdieHole, addHoles<birdieHole>},
    {eagleHole, addHoles<eagleHole>},
    {chipInHole, addHoles<chipInHole>},
    {teamSandyHole, addHoles<teamSandyHole>},
    {teamBirdieHole, addHoles<teamBirdieHole>},
    {teamEagleHole, addHoles<teamEagleHole>},
    {teamChipInHole, addHoles<teamChipInHole>},
    {ninesHole, addHoles<ninesHole>},
    {twelvesHole, addHoles<twelvesHole>},
    {customHole, addHoles<customHole>},
    {vegasHole, addHoles<vegasHole>},
    {betterBallHole, addHoles<betterBallHole>},
    {outInHole, addHoles<outInHole>},
    {wolfHole, addHoles<wolfHole>},
    {wolf3someHole, addHoles<wolf3someHole>},
};

}  // namespace

void walkTallies(const GameView& game, int count, bool resets, Tally tally[5], int64_t front[5]) {
  const HoleRule rule = gameTypes[game.entry.type].holeRule;
  for (const RuleWalk& w : kWalks) {
    if (w.rule == rule) return w.walk(game, count, resets, tally, front);
  }
  walkHoles(game, count, resets, tally, front, rule);  // a rule the list misses, through the table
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
  if (!validHole(hole) || slot < 0 || slot >= kSlotCount) return 0;
  int gross = round.slots[slot].gross[hole];
  int handicap = entry.handicaps[slot];
  if (gross == 0 || handicap == 0) return gross;
  return gross - handicapStrokes(round, course, slot, hole, handicap);
}

LowestNet lowestNet(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                    int hole, int above) {
  if (!validHole(hole)) return {100, 0};
  GameView game(round, course, entry);
  HoleView view(game, hole);
  LowNet low = lowestNetOf(view, above);
  return {low.low, low.tied};
}

bool isFinalHole(const RoundRecord& round, int hole) {
  int first = firstHole(round);
  if (hole == (first + 17) % kHoleCount) return true;
  if (round.finishTime == 0) return false;
  if (first == 0 && hole == 8 && round.slots[0].gross[17] == 0) return true;
  if (first == 9 && hole == 17 && round.slots[0].gross[8] == 0) return true;
  return false;
}

int64_t runningTotal(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                     int slot, int throughHole) {
  if (slot < 0 || slot >= kSlotCount || entry.players[slot] == 0) return 0;
  GameView game(round, course, entry);
  int64_t totals[kSlotCount];
  runningTotals(game, throughHole, totals);
  return totals[slot];
}

int64_t holeResult(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                   int slot, int hole) {
  if (slot < 0 || slot >= kSlotCount || entry.players[slot] == 0 || !validHole(hole)) return 0;
  if (!gameEntryUsable(entry) || gameTypeHas(entry.type, kPointsGame)) return 0;
  GameView game(round, course, entry);
  HoleView view(game, hole);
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
    TeamValue a = teamValue(view, 1);
    TeamValue b = teamValue(view, 2);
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
  if (at == players.end()) return;
  int k = static_cast<int>(at - players.begin());
  int m = std::min<int>(gameTypes[entry.type].requiredPlayers, static_cast<int>(players.size()));
  int first = firstHole(round);
  entry.holeData[first] = static_cast<uint16_t>(firstWolf | kLoneWolf << 8);
  // Wolf 3some rotates through every hole; Wolf leaves its last two to the standings.
  int following = entry.type == kWolf3someType ? 17 : 15;
  for (int i = 1; i <= following; ++i) {
    int hole = (first + i) % kHoleCount;
    entry.holeData[hole] = static_cast<uint16_t>(players[(k + i) % m] | kLoneWolf << 8);
  }
}

}  // namespace cb
