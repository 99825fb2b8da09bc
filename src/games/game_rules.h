// The rules the game type table is made of: per-hole rules, standing rules, money rules and hole
// checks, and the views of a game and of one of its holes that they read. Callers outside the
// games use the functions of game_scoring.h, game_standing.h and game_money.h instead.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ask.h"

namespace cb {

struct CourseRecord;
struct GameEntry;
struct GameSet;
struct HoleView;
struct RoundRecord;

// A fraction units / divisor of a game's stake (divisor >= 1). 64-bit so that no running total of
// any game, and no standing times the largest stake, can overflow.
struct Standing {
  int64_t units = 0;
  int64_t divisor = 1;
  friend bool operator==(const Standing&, const Standing&) = default;
};

// What every game of a round reads of its holes, gathered once for all the games of one
// recomputation: each slot's gross and par by hole (with the slot's tee), which slots have scored
// each hole and which hole ends the round. It reads the round and the course as they are when it
// is made, so it lives no longer than one recomputation.
struct RoundHoles {
  RoundHoles(const RoundRecord& round, const CourseRecord& course);

  const RoundRecord& round;
  const CourseRecord& course;
  int roundFirst;  // the round's first hole
  int turn;        // the first hole of the round's second nine
  int tee[5];      // the slot's tee, in range
  // By slot, then hole.
  int16_t gross[5][18];
  int16_t par[5][18];
  uint8_t scored[18];  // bit s: slot s has a gross score on the hole
  bool final[18];      // isFinalHole
};

// A game of a round with the per-game facts every rule needs worked out once: its players and
// teams, and every slot's net score on every hole with its game handicap.
struct GameView {
  GameView(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry);
  // Over holes gathered for several games; holes must outlive the view.
  GameView(const RoundHoles& holes, const GameEntry& entry);
  // The nets may point into the view itself.
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

 private:
  std::optional<RoundHoles> ownHoles;  // when made for this game alone

 public:
  const RoundHoles& holes;
  const RoundRecord& round;
  const CourseRecord& course;
  const GameEntry& entry;
  bool usable;     // type and holes in range; an unusable entry scores nothing
  int roundFirst;  // the round's first hole
  int turn;        // the first hole of the round's second nine
  bool plays[5];   // players byte not 0
  int team[5];     // 1 (side1), 2 (side2 only) or 0
  int tee[5];      // the slot's tee, in range
  int playerCount;
  uint8_t playsMask;  // bit s: plays[s]
  uint16_t extra;     // extraWord of the entry
  // Each slot's net on each hole, by slot then hole (the gross where the slot has no game
  // handicap or no score).
  const int16_t (*net)[18];

 private:
  void setUp();
  int16_t ownNet[5][18];  // the nets when some slot has a game handicap
};

// The five slots' values on one hole, read from a table by slot and hole.
template <typename T>
struct SlotValues {
  const T* slot0;  // slot 0's value; each further slot's is a row of 18 holes on
  int operator[](int slot) const { return slot0[slot * 18]; }
};

// Lowest net on a hole above a level: low is 100 when no player of the game is above it; tied
// counts the five slots at low (slots outside the game stand at 100). found says whether low
// came from a player of the game.
struct LowNet {
  int low;
  int tied;
  bool found;
};

// A team's nets on a hole: their sum, the lowest and the highest (all 0 for a team without
// players).
struct TeamValue {
  int total = 0;
  int low = 0;
  int high = 0;
};

// A Wolf hole as every slot sees it: who the wolf and the partner are and each side's low net.
struct WolfSides {
  bool scored = false;  // a wolf is set for the hole
  int wolf = -1;
  int partner = -1;  // a slot, or -1
  bool lone = false;
  bool bogey = false;
  int wolfLow = 100;
  int othersLow = 100;
  bool mustWin = false;  // "Lone wolf must win"
};

// One hole of a game: every slot's gross, net (with its game handicap), par and marks.
struct HoleView {
  HoleView(const GameView& game, int hole);

  const GameView& game;
  int hole;
  SlotValues<int16_t> gross;
  SlotValues<int16_t> net;
  SlotValues<int16_t> par;
  // The marks, which few rules read, straight from the round record.
  struct Marks {
    const RoundRecord& round;
    int hole;
    uint16_t operator[](int slot) const;
  } marks;
  bool allScored;  // every player of the game has a gross score here
};

// What a per-hole rule carries from hole to hole for one slot.
struct Tally {
  int64_t total = 0;
  int64_t carry = 0;
};

enum class CheckMode { arrive, leave };

using HoleRule = void (*)(const HoleView& hole, int slot, Tally& tally);
// Standing and money rules give all five slots at once (0 for slots outside the game): every
// slot's figure needs the running totals of all players anyway.
using StandingRule = void (*)(const GameView& game, int throughHole, Standing out[5]);
using MoneyRule = void (*)(const GameView& game, int throughHole, int64_t out[5]);
// May change the entry (game index of the set); false refuses leaving the hole.
using HoleCheck = bool (*)(const RoundRecord& round, const CourseRecord& course, GameSet& set,
                           int index, int hole, CheckMode mode, const Ask& ask);

LowNet lowestNetOf(const HoleView& hole, int above);

// Running totals of every slot of the game through a hole (-1 = its last hole); 0 for slots
// outside it.
void runningTotals(const GameView& game, int throughHole, int64_t totals[5]);
// The type's per-hole rule added up for every player over the first count holes from the game's
// first, those that every player has scored; each nine of the round starts afresh when resets.
// With front, the tallies' totals after the ninth of those holes go there too.
void walkTallies(const GameView& game, int count, bool resets, Tally tally[5], int64_t front[5]);

// Per-hole rules.
void skinsHole(const HoleView&, int, Tally&);
void skinsValidateHole(const HoleView&, int, Tally&);
void teamLowTotalHole(const HoleView&, int, Tally&);
void teamLowBallHole(const HoleView&, int, Tally&);
void netStrokesHole(const HoleView&, int, Tally&);
void nassauHole(const HoleView&, int, Tally&);
void nassauLowTotalHole(const HoleView&, int, Tally&);
void nassauLowBallHole(const HoleView&, int, Tally&);
void nassauHighBallHole(const HoleView&, int, Tally&);
void nassauLowBallTotalHole(const HoleView&, int, Tally&);
void nassauLowHighBallHole(const HoleView&, int, Tally&);
void greenieHole(const HoleView&, int, Tally&);
void teamGreenieHole(const HoleView&, int, Tally&);
void nicklausHole(const HoleView&, int, Tally&);
void bingoBangoBongoHole(const HoleView&, int, Tally&);
void stablefordHole(const HoleView&, int, Tally&);
void britishStablefordHole(const HoleView&, int, Tally&);
void teamBritishStablefordHole(const HoleView&, int, Tally&);
void sandyHole(const HoleView&, int, Tally&);
void birdieHole(const HoleView&, int, Tally&);
void eagleHole(const HoleView&, int, Tally&);
void chipInHole(const HoleView&, int, Tally&);
void teamSandyHole(const HoleView&, int, Tally&);
void teamBirdieHole(const HoleView&, int, Tally&);
void teamEagleHole(const HoleView&, int, Tally&);
void teamChipInHole(const HoleView&, int, Tally&);
void ninesHole(const HoleView&, int, Tally&);
void twelvesHole(const HoleView&, int, Tally&);
void customHole(const HoleView&, int, Tally&);
void vegasHole(const HoleView&, int, Tally&);
void betterBallHole(const HoleView&, int, Tally&);
void outInHole(const HoleView&, int, Tally&);
void wolfHole(const HoleView&, int, Tally&);
void wolf3someHole(const HoleView&, int, Tally&);

// Standing rules.
void runningTotalStanding(const GameView&, int throughHole, Standing out[5]);
void leaderTakes(const GameView&, int throughHole, Standing out[5]);
void differenceToLeader(const GameView&, int throughHole, Standing out[5]);
void pointsDifference(const GameView&, int throughHole, Standing out[5]);
void halfPointsDifference(const GameView&, int throughHole, Standing out[5]);
void nassauBets(const GameView&, int throughHole, Standing out[5]);
void customStanding(const GameView&, int throughHole, Standing out[5]);
void outInStanding(const GameView&, int throughHole, Standing out[5]);

// The three Nassau bets of each slot (front, back, 18 holes), each -1, 0 or +1; a press has only
// the first.
struct NassauBets {
  int front = 0;
  int back = 0;
  int overall = 0;
};
void nassauBetsOf(const GameView& game, NassauBets out[5]);

// Money rules.
void standingMoney(const GameView&, int throughHole, int64_t out[5]);
void nassauMoney(const GameView&, int throughHole, int64_t out[5]);

// Hole checks.
bool nassauNineStart(const RoundRecord&, const CourseRecord&, GameSet&, int, int, CheckMode,
                     const Ask&);
bool longestDriveCheck(const RoundRecord&, const CourseRecord&, GameSet&, int, int, CheckMode,
                       const Ask&);
bool bingoBangoBongoCheck(const RoundRecord&, const CourseRecord&, GameSet&, int, int, CheckMode,
                          const Ask&);
bool wolfLastHoles(const RoundRecord&, const CourseRecord&, GameSet&, int, int, CheckMode,
                   const Ask&);

}  // namespace cb
