// The golfer's World Handicap System Handicap Index, worked out from the rounds in the store: which
// rounds count, each round's adjusted gross score and score differential, the index after every
// counted round with the Low Handicap Index, the soft and hard caps and the exceptional score
// reductions. Nothing of it is stored: it is derived afresh from the rounds each time (one pass
// over the round database), so the desktop and other handhelds see no new field.
//
// Figures in tenths are integers throughout. Rounding to the nearest tenth goes half away from
// zero, the same way for a plus figure as for any other: 12.45 gives 12.5 and a plus 1.25 (-12.5
// tenths) gives a plus 1.3 (-13), as a golfer reads a plus figure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cb {

struct PlayerRecord;

// --- The rules, each once ------------------------------------------------------------------------

constexpr int kMaxHandicapIndex = 540;  // 54.0
constexpr int kMinHolesForIndex = 14;   // holes scored for an 18-hole score to count
constexpr int kIndexWindow = 20;        // the most recent differentials that make the index
constexpr int kSoftCapStart = 30;       // 3.0 above the Low Handicap Index
constexpr int kHardCap = 50;            // 5.0 above it at most
constexpr int kLowIndexDays = 365;      // the Low Handicap Index looks back this far
constexpr int kNoIndexOverPar = 5;      // without an index a hole counts at most par + 5

// numerator / denominator to the nearest whole number, halves away from zero (denominator > 0).
int64_t roundHalfAway(int64_t numerator, int64_t denominator);

// Score differential in tenths: (113 / slope) x (adjusted gross - course rating - PCC), PCC 0,
// rounded to the nearest tenth. Rating in tenths; slope must not be 0.
int scoreDifferential(int adjustedGross, int ratingTenths, int slope);

// The most a hole counts for the adjusted gross score: net double bogey (par + 2 + the strokes
// received on the hole, -1 for one given back) for a player with an index, par + 5 for one without.
int maxHoleScore(bool hasIndex, int par, int strokesReceived);
// What an unscored hole of a counted round counts: net par.
int netPar(int par, int strokesReceived);

// How many of the lowest differentials make the index for a count of differentials (at most the
// 20 most recent), and the adjustment in tenths; used 0 below three differentials.
struct DifferentialsUsed {
  int used = 0;
  int adjustment = 0;
};
DifferentialsUsed differentialsUsed(int count);

// The index from the differentials (tenths, oldest first; only the last 20 are looked at): the
// mean of the lowest as the table says, plus its adjustment, rounded to the nearest tenth and held
// to 54.0. Nothing below three differentials. *used (optional) gets, per differential given,
// whether it is one of the lowest taken; of equal differentials the more recent is taken.
std::optional<int> indexFromDifferentials(const std::vector<int>& differentials,
                                          std::vector<bool>* used = nullptr);

// The soft and hard caps: an index more than 3.0 above the Low Handicap Index keeps only half of
// the rest of the increase (rounded to the nearest tenth), and never more than 5.0 above it.
enum class IndexCap { none, soft, hard };
int capIndex(int computed, int lowIndex, IndexCap* applied = nullptr);

// The reduction in tenths an exceptional score sets off, on each of the most recent 20
// differentials: 10 for a differential 7.0 to 9.9 below the index in force when it was played,
// 20 for 10.0 or more below it, else 0.
int exceptionalReduction(int differential, int indexInForce);

// --- The record over the store -----------------------------------------------------------------

// Texts used here and by the handicap record screen.
constexpr int kMsgNotFinished = 7280;
constexpr int kMsgTooFewHoles = 7281;  // "only %d holes scored (%d needed)"
constexpr int kMsgNoTeeRating = 7282;  // "no %s Course Rating and Slope Rating for the tee"
constexpr int kMsgNoTeePar = 7283;
constexpr int kMsgNoCourse = 7284;
constexpr int kMsgNeverStarted = 7285;
constexpr int kMsgRoundDamaged = 7286;
constexpr int kMsgIndexLabel = 7287;       // "Handicap Index:"
constexpr int kMsgRoundsCount = 7288;      // "%d rounds count"
constexpr int kMsgSoftCapped = 7289;       // "Low %s, soft cap"
constexpr int kMsgHardCapped = 7290;       // "Low %s, hard cap"
constexpr int kMsgNoIndexYet = 7291;       // "none yet"
constexpr int kMsgIndexFromRounds = 7292;  // "Index from rounds: %s"

// Why a round the player played does not count.
enum class NotCountedReason {
  notOver,      // still in play: not finished and not every hole scored
  tooFewHoles,  // fewer than 14 holes scored
  noRating,     // the tee has no course rating or slope for the player's sex
  noPar,        // the tee lacks the par of a hole
  noCourse,     // the course cannot be read
  noDate,       // never started nor finished: no day to place it on
  damaged,      // the round record cannot be used
};

struct CountedRound {
  uint32_t round = 0;
  uint32_t date = 0;  // the round's start, or its finish when it was never started
  uint32_t courseId = 0;
  std::u16string course;  // the course's name
  std::u16string tee;     // the tee's name
  int holesScored = 0;
  int gross = 0;           // the strokes of the holes scored
  int adjustedGross = 0;   // every hole held to its most, unscored holes at net par
  bool hadIndex = false;   // net double bogey (else par + 5) held the holes
  int courseHandicap = 0;  // the round's own, from which the strokes come
  int rating = 0;          // tenths
  int slope = 0;
  int scoreDifferential = 0;      // tenths, as the score gave it
  int differential = 0;           // tenths, less the exceptional-score reductions that reach it
  int exceptional = 0;            // the reduction this score set off, tenths: 0, 10 or 20
  bool used = false;              // among the differentials of the newest index
  std::optional<int> indexAfter;  // the index once this round was in, tenths
};

struct NotCountedRound {
  uint32_t round = 0;
  uint32_t date = 0;
  NotCountedReason reason = NotCountedReason::notOver;
  int holesScored = 0;
  int sex = 0;  // whose rating and slope were missing
};

struct HandicapRecord {
  uint32_t player = 0;
  std::optional<int> index;     // after the newest counted round; nothing below three rounds
  std::optional<int> lowIndex;  // the Low Handicap Index the newest index was held to
  IndexCap capped = IndexCap::none;
  std::vector<CountedRound> rounds;         // oldest first
  std::vector<NotCountedRound> notCounted;  // in store order
  int damaged = 0;  // round records of the wrong size, which name nobody that can be read
};

// The WHS index series over counted rounds whose scoreDifferential and date are set, oldest
// first: fills differential, exceptional, used and indexAfter of each round and the record's
// index, lowIndex and capped.
void workOutIndexes(HandicapRecord& record);

// Whether the player has an index typed in (an index type with a value): such a player's holes
// are held to net double bogey from the first round.
bool hasTypedIndex(const PlayerRecord& player);

// The player's record from every stored round, in one pass over the round database.
HandicapRecord handicapRecord(const PlayerRecord& player);

// The index a player's course handicap takes: for "WHS Handicap Index (from rounds)" the computed
// index, or the typed one while fewer than three rounds count (nothing when neither is there); for
// the typed index kinds their value; nothing for the other kinds.
std::optional<int> indexInForce(const PlayerRecord& player);

// The reason as the tool and the screens say it: "not finished", "only 9 holes scored", ...
std::u16string notCountedText(const NotCountedRound& round);

}  // namespace cb

namespace cb {

// The screen's chart: the index after each counted round that has one, oldest at the left edge,
// newest at the right, the lowest index at the bottom and the highest at the top (a flat line
// across the middle when they are all the same). Nothing below two points.
struct IndexChartPoint {
  int x, y;
};
std::vector<IndexChartPoint> indexChartLine(const HandicapRecord& record, int left, int top,
                                            int width, int height);
// The rounds the screen lists: the last 20 counted, newest first.
std::vector<const CountedRound*> latestDifferentials(const HandicapRecord& record);

}  // namespace cb
