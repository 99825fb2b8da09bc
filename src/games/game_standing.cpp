/*
 * Turns running totals into a player's share of the stake, kept as units over a divisor so that a
 * split among tied leaders stays exact, and runs the per-game checks when play arrives at a hole
 * or leaves it. gameStandings builds a GameView and hands it to the standing rule found in
 * gameTypes under the entry's type; standing picks one slot from that result. The hole checks are
 * found through the same table, but they take the GameSet and an index, because some of them
 * change the entry. arriveAtHole and leaveHole filter out unusable entries first, so the checks
 * index the set without testing again.
 */
#include "games/game_standing.h"

#include <algorithm>

#include "games/game_scoring.h"
#include "games/game_types.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"

namespace cb {

namespace {

int sign(int64_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

struct Totals {
  int64_t value[kSlotCount];
  int64_t best = 0;
  int64_t leaders = 0;
};

// Finds the leading total among the players in the game and how many share it. The any flag seeds
// best from the first player; starting from the default 0 would beat every positive total when low
// wins. With no players, best and leaders both stay 0.
Totals totalsOf(const GameView& game, int throughHole, bool lowWins) {
  Totals totals;
  runningTotals(game, throughHole, totals.value);
  bool any = false;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!game.plays[s]) continue;
    int64_t t = totals.value[s];
    if (!any || (lowWins ? t < totals.best : t > totals.best)) totals.best = t;
    any = true;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (game.plays[s] && totals.value[s] == totals.best) ++totals.leaders;
  }
  return totals;
}

bool lowWins(const GameView& game) { return gameTypeHas(game.entry.type, kLowWins); }

// 0 over 1 is the neutral standing: the rules write it to all slots first and then fill in only
// those that play, so the divisor is never 0 for an absent slot.
void clear(Standing out[5]) {
  for (int s = 0; s < kSlotCount; ++s) out[s] = {0, 1};
}

// Each player behind the lead loses one unit and the leaders split what is lost. With four players
// and one leader that gives 3/1 against three times -1; with two leaders each gets 2/2, which is
// one unit. The shares add up to zero.
void leaderTakesBy(const GameView& game, int throughHole, bool low, Standing out[5]) {
  clear(out);
  Totals totals = totalsOf(game, throughHole, low);
  int64_t n = game.playerCount;
  // When all are level nobody has lost anything, so the cleared 0/1 stands. This also covers a
  // game without players, where both counts are 0.
  if (totals.leaders == n) return;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!game.plays[s]) continue;
    out[s] = totals.value[s] == totals.best ? Standing{n - totals.leaders, totals.leaders}
                                            : Standing{-1, 1};
  }
}

// Each player behind pays the distance to the lead, and the leaders share the sum. With low
// winning and totals 70, 72 and 75, the leader gets 7 and the others -2 and -5; with 70, 70 and 75
// the two leaders get 5/2 each. The distance is made positive, so one formula serves both
// directions.
void differenceToLeaderBy(const GameView& game, int throughHole, bool low, Standing out[5]) {
  clear(out);
  Totals totals = totalsOf(game, throughHole, low);
  auto distance = [&](int s) {
    int64_t d = totals.value[s] - totals.best;
    return d < 0 ? -d : d;
  };
  int64_t sum = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (game.plays[s]) sum += distance(s);
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (!game.plays[s]) continue;
    out[s] =
        totals.value[s] == totals.best ? Standing{sum, totals.leaders} : Standing{-distance(s), 1};
  }
}

// Settles every pair of players by the difference of their totals, with higher being better. The
// divisor scales the result without rounding.
void pointsDifferenceBy(const GameView& game, int throughHole, int64_t divisor, Standing out[5]) {
  clear(out);
  int64_t totals[kSlotCount];
  runningTotals(game, throughHole, totals);
  int64_t sum = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (game.plays[s]) sum += totals[s];
  }
  // The sum over the other players of (own total - their total).
  for (int s = 0; s < kSlotCount; ++s) {
    // Multiplying the own total by the player count and taking off the sum gives all pair
    // differences at once; the player's own term cancels out. Totals 5, 3 and 1 have the sum 9, so
    // the standings are 15 - 9 = 6, 9 - 9 = 0 and 3 - 9 = -6.
    if (game.plays[s]) out[s] = {game.playerCount * totals[s] - sum, divisor};
  }
}

const GameEntry* usableEntry(const RoundRecord& round, GameSet& set, int index) {
  GameEntry* entry = gameEntry(round, set, index);
  return entry != nullptr && gameEntryUsable(*entry) ? entry : nullptr;
}

}  // namespace

// --- Standing rules ---------------------------------------------------------------------------

void runningTotalStanding(const GameView& game, int throughHole, Standing out[5]) {
  int64_t totals[kSlotCount];
  runningTotals(game, throughHole, totals);
  for (int s = 0; s < kSlotCount; ++s) out[s] = {totals[s], 1};
}

void leaderTakes(const GameView& game, int throughHole, Standing out[5]) {
  leaderTakesBy(game, throughHole, lowWins(game), out);
}

void differenceToLeader(const GameView& game, int throughHole, Standing out[5]) {
  differenceToLeaderBy(game, throughHole, lowWins(game), out);
}

void pointsDifference(const GameView& game, int throughHole, Standing out[5]) {
  pointsDifferenceBy(game, throughHole, 1, out);
}

void halfPointsDifference(const GameView& game, int throughHole, Standing out[5]) {
  pointsDifferenceBy(game, throughHole, 2, out);
}

// Reduces each nine, and the two together, to won, lost or level as 1, -1 or 0. A game that starts
// on the round's first hole is the main game with up to three bets; one that starts elsewhere is a
// press, a single bet kept in front with the other two at 0.
void nassauBetsOf(const GameView& game, NassauBets out[5]) {
  for (int s = 0; s < kSlotCount; ++s) out[s] = NassauBets{};
  if (!game.usable) return;
  const GameEntry& entry = game.entry;
  // Counts the holes from first to last, inclusive, across the wrap from the 18th to the 1st.
  // Holes are numbered from 0, so first 9 and last 8 give (8 - 9 + 18) % 18 + 1 = 18.
  int span = (entry.lastHole - entry.firstHole + kHoleCount) % kHoleCount + 1;
  bool main = entry.firstHole == game.roundFirst;
  Tally tally[kSlotCount];
  int64_t front[kSlotCount] = {};
  // Each nine is a bet of its own, even when its first hole lacks a score; a hole that not every
  // player has scored is not played yet and decides nothing.
  walkTallies(game, span, true, tally, main ? front : nullptr);
  for (int s = 0; s < kSlotCount; ++s) {
    if (!game.plays[s]) continue;
    if (!main) {
      out[s].front = sign(tally[s].total);
      continue;
    }
    // Beyond nine holes the tally is taken as the second nine and front holds the first. In a
    // shorter game the tally is itself the first nine, so it is copied to front and back stays 0.
    int64_t back = span > 9 ? tally[s].total : 0;
    if (span <= 9) front[s] = tally[s].total;
    out[s].front = sign(front[s]);
    out[s].back = sign(back);
    // The overall bet adds the margins, not the signs: a front of +1 and a back of -3 make 1, -1
    // and -1, so the player stands at -1 in nassauBets.
    out[s].overall = sign(front[s] + back);
  }
}

// Ignores the through hole: the standing comes from the whole span of the game, in which unscored
// holes decide nothing.
void nassauBets(const GameView& game, int, Standing out[5]) {
  NassauBets bets[kSlotCount];
  nassauBetsOf(game, bets);
  for (int s = 0; s < kSlotCount; ++s) {
    out[s] = {bets[s].front + bets[s].back + bets[s].overall, 1};
  }
}

// The options are tried in order, so kParToWin wins when both are set. Both helpers get false for
// low, so the highest total leads whatever the type's flags say.
void customStanding(const GameView& game, int throughHole, Standing out[5]) {
  uint16_t options = game.entry.options;
  if ((options & kParToWin) != 0) return leaderTakesBy(game, throughHole, false, out);
  if ((options & kTotalPointsDifferences) != 0)
    return differenceToLeaderBy(game, throughHole, false, out);
  pointsDifference(game, throughHole, out);
}

// Plays three low-score bets, each of which costs a player above the lowest score one unit and
// shares the pot among those at the lowest. Like nassauBets it takes the whole span and ignores
// the through hole.
void outInStanding(const GameView& game, int, Standing out[5]) {
  clear(out);
  const GameEntry& entry = game.entry;
  int64_t bets[3][kSlotCount] = {};  // out, in, 18 holes
  int span = (entry.lastHole - entry.firstHole + kHoleCount) % kHoleCount + 1;
  for (int i = 0; i < span; ++i) {
    HoleView view(game, (entry.firstHole + i) % kHoleCount);
    // A hole counts once every player has scored it: a missing score is no score of 0.
    if (!view.allScored) continue;
    for (int s = 0; s < kSlotCount; ++s) {
      if (!game.plays[s]) continue;
      // The halves are counted from the game's own first hole, so for a game starting at the 10th,
      // the holes 10 to 18 are the first half.
      bets[i < 9 ? 0 : 1][s] += view.net[s];
      bets[2][s] += view.net[s];
    }
  }
  int64_t n = game.playerCount;
  // The divisor makes every share a whole number of units.
  int64_t u = n > 2 ? (n - 1) * (n - 2) : 1;
  int64_t units[kSlotCount] = {};
  // A bet in which no hole counts yet leaves all players tied at 0, and the tie formula below then
  // gives them 0 units.
  for (const auto& bet : bets) {
    int64_t low = 0;
    bool any = false;
    for (int s = 0; s < kSlotCount; ++s) {
      if (game.plays[s] && (!any || bet[s] < low)) {
        low = bet[s];
        any = true;
      }
    }
    int64_t atLow = 0;
    for (int s = 0; s < kSlotCount; ++s) {
      if (game.plays[s] && bet[s] == low) ++atLow;
    }
    for (int s = 0; s < kSlotCount; ++s) {
      // The product is taken before the division so that it comes out whole. With four players u
      // is 6: a single low score earns 18, two earn 6 each and three earn 2 each, while a player
      // above loses 6. If all four tie, n - atLow is 0.
      if (game.plays[s]) units[s] += bet[s] == low ? u * (n - atLow) / atLow : -u;
    }
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (game.plays[s]) out[s] = {units[s], u};
  }
}

// --- Hole checks -----------------------------------------------------------------------------

bool nassauNineStart(const RoundRecord& round, const CourseRecord&, GameSet& set, int index,
                     int hole, CheckMode mode, const Ask&) {
  // Works only on arrival at the first hole of either nine, and only while slot 0 has no score
  // there. Going back to a nine that has begun therefore leaves the press marks as they are.
  if (mode != CheckMode::arrive) return true;
  int first = firstHole(round);
  if (hole != first && hole != (first + 9) % kHoleCount) return true;
  if (round.slots[0].gross[hole] != 0) return true;
  GameEntry& entry = set.entries[static_cast<size_t>(index)];
  // A main game may be pressed again in each nine; a press never outlives its nine.
  if (entry.firstHole == first) {
    entry.options = static_cast<uint16_t>(entry.options & ~kPressed);
  } else {
    // pressOffered refuses an entry with kPressed set, so marking a press here closes it, while
    // clearing the mark on the main game opens that one again. The change is made in the set in
    // memory; nothing is written to the store here.
    entry.options = static_cast<uint16_t>(entry.options | kPressed);
  }
  return true;
}

// Asks only when two or more of the game's players carry the mark on this hole. None at all
// passes, since a hole need not have a longest drive.
bool longestDriveCheck(const RoundRecord& round, const CourseRecord&, GameSet& set, int index,
                       int hole, CheckMode mode, const Ask& ask) {
  if (mode != CheckMode::leave) return true;
  const GameEntry& entry = set.entries[static_cast<size_t>(index)];
  int marked = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (entry.players[s] != 0 && (round.slots[s].holeMarks[hole] & kMarkLongestDrive) != 0)
      ++marked;
  }
  if (marked <= 1) return true;
  return ask.question(kMsgLongestDrive, {}, AskIcon::question);
}

// Passes only when each of the three points was given exactly once among the game's players; one
// player may hold several. A hole with no marks counts 0, 0, 0 and is asked about too. The counts
// go into the question.
bool bingoBangoBongoCheck(const RoundRecord& round, const CourseRecord&, GameSet& set, int index,
                          int hole, CheckMode mode, const Ask& ask) {
  if (mode != CheckMode::leave) return true;
  const GameEntry& entry = set.entries[static_cast<size_t>(index)];
  int64_t bingo = 0;
  int64_t bango = 0;
  int64_t bongo = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (entry.players[s] == 0) continue;
    uint16_t marks = round.slots[s].holeMarks[hole];
    bingo += (marks & kMarkBingo) != 0;
    bango += (marks & kMarkBango) != 0;
    bongo += (marks & kMarkBongo) != 0;
  }
  if (bingo == 1 && bango == 1 && bongo == 1) return true;
  return ask.question(kMsgBingoBangoBongo, {bingo, bango, bongo}, AskIcon::question);
}

bool wolfLastHoles(const RoundRecord& round, const CourseRecord& course, GameSet& set, int index,
                   int hole, CheckMode mode, const Ask&) {
  if (mode != CheckMode::arrive) return true;
  int first = firstHole(round);
  int seventeenth = (first + 16) % kHoleCount;
  if (hole != seventeenth) return true;
  GameEntry& entry = set.entries[static_cast<size_t>(index)];
  // A choice already stored for this hole is kept, so coming back does not pick again after later
  // scores have changed the standings.
  if (entry.holeData[seventeenth] != 0) return true;
  int sixteenth = (first + 15) % kHoleCount;
  // The player furthest behind after sixteen holes is lone wolf on the last two.
  GameView game(round, course, entry);
  Standing standings[kSlotCount];
  gameTypes[entry.type].standingRule(game, sixteenth, standings);
  int64_t lowest = 1000;
  int chosen = -1;
  for (int s = 0; s < kSlotCount; ++s) {
    // Comparing units alone is enough because the wolf row uses runningTotalStanding, whose
    // divisor is 1. The strict comparison gives a tie to the lowest slot.
    if (game.plays[s] && standings[s].units < lowest) {
      lowest = standings[s].units;
      chosen = s;
    }
  }
  // Without the chosen player's score on the sixteenth hole the standings are not final, so
  // nothing is stored and the next arrival tries again.
  if (chosen < 0 || round.slots[chosen].gross[sixteenth] == 0) return true;
  // The low byte holds the wolf's slot and the high byte the partner code, here the one for no
  // partner. The same word serves both last holes.
  uint16_t word = static_cast<uint16_t>(chosen | kLoneWolf << 8);
  entry.holeData[seventeenth] = word;
  entry.holeData[(first + 17) % kHoleCount] = word;
  return isSaved(saveGameSet(set));
}

// --- Public interface ------------------------------------------------------------------------

void gameStandings(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                   int throughHole, Standing out[5]) {
  GameView game(round, course, entry);
  if (!game.usable) {
    clear(out);
    return;
  }
  // The type indexes the table without a range check, so the usable test has to come before this
  // call.
  gameTypes[entry.type].standingRule(game, throughHole, out);
}

Standing standing(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                  int slot, int throughHole) {
  // The range test must precede the read of players, which it guards. A slot outside the game
  // answers without building a view.
  if (slot < 0 || slot >= kSlotCount || entry.players[slot] == 0) return {0, 1};
  Standing all[kSlotCount];
  gameStandings(round, course, entry, throughHole, all);
  return all[slot];
}

bool arriveAtHole(const RoundRecord& round, const CourseRecord& course, GameSet& set, int hole) {
  if (!validHole(hole)) return true;
  bool ok = true;
  Ask none;
  int count = gamesInUse(round, set);
  for (int i = 0; i < count; ++i) {
    const GameEntry* entry = usableEntry(round, set, i);
    if (entry == nullptr) continue;
    HoleCheck check = gameTypes[entry->type].holeCheck;
    // A failure is remembered but does not end the loop, so one failed save does not keep the
    // later games from their own arrival check. leaveHole stops at the first refusal instead, so
    // that no further questions follow a No.
    if (check != nullptr && !check(round, course, set, i, hole, CheckMode::arrive, none))
      ok = false;
  }
  return ok;
}

bool leaveHole(const RoundRecord& round, const CourseRecord& course, GameSet& set, int hole,
               const Ask& ask) {
  if (!validHole(hole)) return true;
  int count = gamesInUse(round, set);
  for (int i = 0; i < count; ++i) {
    const GameEntry* entry = usableEntry(round, set, i);
    if (entry == nullptr) continue;
    HoleCheck check = gameTypes[entry->type].holeCheck;
    if (check != nullptr && !check(round, course, set, i, hole, CheckMode::leave, ask))
      return false;
  }
  return true;
}

}  // namespace cb
