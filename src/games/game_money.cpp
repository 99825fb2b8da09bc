/*
 * Turns game standings into money, money and standings into display text, and falling behind in a
 * nine into new press games. A stake in hundredths and a game's standing or Nassau bets meet in
 * the type's money rule, found in gameTypes by the entry's type; that lookup runs only for a game
 * its GameView calls usable. allWinnings adds the results per slot, and the text functions split
 * the hundredths again for display. The press and last-hole functions differ from the rest in that
 * they change the caller's game set, so an index or entry taken before a press may no longer fit
 * afterwards.
 */
#include "games/game_money.h"

#include "games/game_scoring.h"
#include "games/game_types.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "store/settings.h"
#include "store/store.h"

namespace cb {

namespace {

// Digits come out lowest first, so each goes in at the front. The test stands at the end of the
// loop so that 0 still gives "0" and not an empty text.
std::u16string digits(uint64_t value) {
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

// Negates in unsigned arithmetic, because -INT64_MIN does not fit in int64_t and would be
// undefined.
uint64_t magnitude(int64_t value) {
  return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// Money stays within -kMoneyLimit..kMoneyLimit, the same reach both ways, so that every amount
// can be negated and shown by its magnitude.
constexpr int64_t kMoneyLimit = INT64_MAX;

// Takes 128 bits so that callers can add or multiply first and check the range afterwards.
// INT64_MIN becomes -INT64_MAX.
int64_t clampMoney(__int128 value) {
  if (value > kMoneyLimit) return kMoneyLimit;
  if (value < -kMoneyLimit) return -kMoneyLimit;
  return static_cast<int64_t>(value);
}

// "$12.50" for 1250 hundredths, or for -1250.
std::u16string amountText(uint64_t amount, std::u16string_view currency,
                          char16_t decimalSeparator) {
  std::u16string text(currency);
  text += digits(amount / 100);
  text += decimalSeparator;
  // Both digits are always written: 1205 gives 12, then 05 / 10 = 0, then 1205 % 10 = 5, so
  // "12.05".
  text += static_cast<char16_t>(u'0' + amount % 100 / 10);
  text += static_cast<char16_t>(u'0' + amount % 10);
  return text;
}

}  // namespace

int64_t stakeHundredths(const GameEntry& entry) {
  return int64_t{entry.wager} * 100 + entry.wagerCents;
}

int64_t stakeHundredths(Stake stake) { return int64_t{stake.whole} * 100 + stake.cents; }

int64_t addMoney(int64_t a, int64_t b) { return clampMoney(__int128{a} + b); }

// Multiplies before dividing, so a fraction loses less than one hundredth: -3 units over 2 at a
// stake of 125 is -375 / 2 = -187.
int64_t standingHundredths(Standing standing, int64_t stake) {
  if (standing.divisor <= 0) return 0;
  // In 64 bits when the product fits (every standing of a real game): a 128-bit division is a
  // call into the runtime library.
  int64_t product;
  if (!__builtin_mul_overflow(standing.units, stake, &product)) {
    // Most standings are whole units: no division at all.
    return clampMoney(standing.divisor == 1 ? product : product / standing.divisor);
  }
  // Reached only when the product overflows 64 bits; two 64-bit factors fit in 128, and the
  // quotient is then clamped.
  return clampMoney(__int128{standing.units} * stake / standing.divisor);
}

// The type's standing rule fills all five slots through the hole, and each standing is priced at
// the entry's own stake.
void standingMoney(const GameView& game, int throughHole, int64_t out[5]) {
  Standing standings[kSlotCount];
  gameTypes[game.entry.type].standingRule(game, throughHole, standings);
  int64_t stake = stakeHundredths(game.entry);
  for (int s = 0; s < kSlotCount; ++s) out[s] = standingHundredths(standings[s], stake);
}

// The hole is ignored: the bets come from the game alone. With separate stakes each bet has its
// own price: front won, back lost and overall won at 200, 300 and 500 give 500 + 200 - 300 = 400.
// With one stake of 500 the bets are summed first: (1 - 1 + 1) * 500 = 500.
void nassauMoney(const GameView& game, int, int64_t out[5]) {
  NassauBets bets[kSlotCount];
  nassauBetsOf(game, bets);
  int64_t stake = stakeHundredths(game.entry);
  bool separate = hasSeparateStakes(game.entry);
  int64_t front = stakeHundredths(frontStake(game.entry));
  int64_t back = stakeHundredths(backStake(game.entry));
  for (int s = 0; s < kSlotCount; ++s) {
    const NassauBets& b = bets[s];
    out[s] = separate ? b.overall * stake + b.front * front + b.back * back
                      : (b.front + b.back + b.overall) * stake;
  }
}

namespace {

// The money rule of a usable game; 0 for the slots outside it.
void moneyOf(const GameView& game, int throughHole, int64_t out[5]) {
  gameTypes[game.entry.type].moneyRule(game, throughHole, out);
  for (int s = 0; s < kSlotCount; ++s) {
    if (!game.plays[s]) out[s] = 0;
  }
}

}  // namespace

void gameMoneyAll(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                  int throughHole, int64_t out[5]) {
  // Zeroed first, so an entry that is not usable leaves 0 for every slot.
  for (int s = 0; s < kSlotCount; ++s) out[s] = 0;
  GameView game(round, course, entry);
  if (game.usable) moneyOf(game, throughHole, out);
}

int64_t gameMoney(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                  int slot, int throughHole) {
  // The range test must come first, since slot indexes the players array next. A players byte of 0
  // means the slot is not in the game.
  if (slot < 0 || slot >= kSlotCount || entry.players[slot] == 0) return 0;
  int64_t all[kSlotCount];
  gameMoneyAll(round, course, entry, throughHole, all);
  return all[slot];
}

void allWinnings(const RoundRecord& round, const CourseRecord& course, const GameSet& set,
                 int throughHole, int64_t out[5]) {
  for (int s = 0; s < kSlotCount; ++s) out[s] = 0;
  int count = gamesInUse(round, set);
  // Returns before the holes are gathered, which would be wasted work without games.
  if (count == 0) return;
  // Every game reads the same scores and pars: gathered once for all of them.
  const RoundHoles holes(round, course);
  for (int i = 0; i < count; ++i) {
    const GameView game(holes, set.entries[static_cast<size_t>(i)]);
    if (!game.usable) continue;
    int64_t money[kSlotCount];
    moneyOf(game, throughHole, money);
    for (int s = 0; s < kSlotCount; ++s) out[s] = addMoney(out[s], money[s]);
  }
}

int64_t totalWinnings(const RoundRecord& round, const CourseRecord& course, const GameSet& set,
                      int slot, int throughHole) {
  if (slot < 0 || slot >= kSlotCount) return 0;
  int64_t all[kSlotCount];
  allWinnings(round, course, set, throughHole, all);
  return all[slot];
}

std::u16string currencySymbol() { return textSetting(kCurrencyValue); }

std::u16string moneyText(int64_t whole, int64_t hundredths, std::u16string_view currency,
                         char16_t decimalSeparator) {
  std::u16string text(currency);
  if (whole < 0) text += u'-';
  text += digits(magnitude(whole));
  text += decimalSeparator;
  uint64_t cents = magnitude(hundredths) % 100;
  text += static_cast<char16_t>(u'0' + cents / 10);
  text += static_cast<char16_t>(u'0' + cents % 10);
  return text;
}

std::u16string moneyAmountText(int64_t hundredths, std::u16string_view currency,
                               char16_t decimalSeparator) {
  return amountText(magnitude(hundredths), currency, decimalSeparator);
}

std::u16string moneyTotalText(int64_t hundredths, std::u16string_view currency,
                              char16_t decimalSeparator) {
  std::u16string text = amountText(magnitude(hundredths), currency, decimalSeparator);
  return hundredths < 0 ? u"(" + text + u")" : text;
}

int64_t listedStake(const GameEntry& entry) {
  int64_t stake = stakeHundredths(entry);
  if (isNassauType(entry.type) && hasSeparateStakes(entry)) {
    stake += stakeHundredths(frontStake(entry)) + stakeHundredths(backStake(entry));
  }
  return stake;
}

std::u16string stakeText(const GameEntry& entry, std::u16string_view currency,
                         char16_t decimalSeparator) {
  int64_t stake = listedStake(entry);
  // Splits the stake again for moneyText: 1250 becomes 12 whole and 50 hundredths.
  return moneyText(stake / 100, stake % 100, currency, decimalSeparator);
}

// Cuts to tenths instead of rounding: 5 / 3 gives t = 16 and "+1.6", and 1 / 20 gives t = 0 and so
// the zero character.
std::u16string standingText(Standing standing, char16_t zeroCharacter, char16_t decimalSeparator) {
  int64_t divisor = standing.divisor <= 0 ? 1 : standing.divisor;
  // Tenths in 128 bits: ten times the largest standing does not fit in 64.
  __int128 t = __int128{standing.units} * 10 / divisor;
  int64_t w = static_cast<int64_t>(t / 10);
  uint64_t d = static_cast<uint64_t>(t < 0 ? -(t % 10) : t % 10);
  std::u16string text;
  if (w > 0) text = u"+" + digits(magnitude(w));
  if (w < 0) text = u"-" + digits(magnitude(w));
  if (d == 0) return w == 0 ? std::u16string(1, zeroCharacter) : text;
  // With no whole part neither sign above was written, so a minus is added here: -1 / 2 gives t =
  // -5, w = 0, d = 5 and "-.5". A positive fraction stays without a sign, ".5".
  if (w == 0 && t < 0) text = u"-";
  text += decimalSeparator;
  text += static_cast<char16_t>(u'0' + d);
  return text;
}

// Holes count from 0, so 8 is the ninth hole. A round begun on any hole but 0 or 9 is always taken
// as a full eighteen: from hole 3 it ends on (3 + 17) % 18 = 2.
int finalHoleOfRound(const RoundRecord& round) {
  int first = firstHole(round);
  if (first == 0 && round.slots[0].gross[17] == 0) return 8;
  if (first == 9 && round.slots[0].gross[8] == 0) return 17;
  return (first + 17) % kHoleCount;
}

Stake pressStake(const RoundRecord& round, const GameEntry& entry, int hole) {
  if (isNassauType(entry.type) && hasSeparateStakes(entry)) {
    // With 1 added, positions 1 to 9 take the front stake and those above take the back stake.
    int position = holePosition(round, hole) + 1;
    return position <= 9 ? frontStake(entry) : backStake(entry);
  }
  return {entry.wager, entry.wagerCents};
}

int makePress(RoundRecord& round, GameSet& set, int index, int hole, int whole, int hundredths) {
  return insertPressEntry(round, set, index, hole, whole, hundredths) >= 0 ? 1 : 0;
}

std::optional<int> checkPresses(RoundRecord& round, const CourseRecord& course, GameSet& set,
                                int hole) {
  // validHole must pass before hole indexes the gross scores below.
  if (!validHole(hole) || gamesInUse(round, set) >= kMaxGames) return std::nullopt;
  if (round.slots[0].gross[hole] != 0) return std::nullopt;
  int first = firstHole(round);
  // The second nine starts nine holes on, wrapping past the last: a round from hole 9 turns at
  // hole 0.
  if (hole == first || hole == (first + 9) % kHoleCount) return std::nullopt;
  std::optional<int> called;
  // gamesInUse is asked again on each pass, because every press made lengthens the set.
  for (int i = 0; i < gamesInUse(round, set); ++i) {
    // A copy: making a press moves the entries.
    GameEntry game = set.entries[static_cast<size_t>(i)];
    if (!gameEntryUsable(game) || (game.options & kPresses) == 0 || (game.options & kPressed) != 0)
      continue;
    bool due = false;
    for (int s = 0; s < kSlotCount && !due; ++s) {
      if (round.slots[s].playerId == 0) continue;
      // One slot far enough behind makes the game due: 2 down, or 1 down when the game has
      // kPressOneDown.
      int64_t rt = runningTotal(round, course, game, s, hole);
      due = rt <= -2 || (rt <= -1 && (game.options & kPressOneDown) != 0);
    }
    if (!due) continue;
    if ((game.options & kAutoPress) == 0) {
      // Only the first called game is kept, and the loop goes on so that later automatic presses
      // are still made. Those go in behind this index, so it stays right.
      if (!called) called = i;
      continue;
    }
    if (gamesInUse(round, set) >= kMaxGames) break;
    Stake stake = pressStake(round, game, hole);
    // The game and its new press now take places i and i + 1; neither is due again here.
    if (makePress(round, set, i, hole, stake.whole, stake.cents) == 1) ++i;
  }
  return called;
}

WriteResult setWonLastHole(RoundRecord& round, GameSet& set, int index, int slot, bool on) {
  GameEntry* entry = gameEntry(round, set, index);
  if (entry == nullptr || slot < 0 || slot >= kSlotCount) return WriteResult::refused;
  GameEntry changed = *entry;
  if (on) {
    // Only a player of the game can win its last hole; marking another slot would make it one.
    if (changed.players[slot] == 0) return WriteResult::refused;
    // Clears the mark in every slot before setting one, which keeps it to a single holder.
    for (uint8_t& bits : changed.players) bits = static_cast<uint8_t>(bits & ~kWonLastHole);
    changed.players[slot] = static_cast<uint8_t>(changed.players[slot] | kWonLastHole);
  } else {
    changed.players[slot] = static_cast<uint8_t>(changed.players[slot] & ~kWonLastHole);
  }
  // The entry changes in memory before the save, since saveGameSet writes from the set; this copy
  // puts it back if any step up to the commit fails.
  GameEntry before = *entry;
  *entry = changed;
  WriteResult result = cbWrite(CbBeginBatch());
  if (isSaved(result)) {
    // Round and game set go in one batch, so that neither is stored without the other. A failed
    // save aborts the batch and its result is what the caller gets.
    result = saveRound(round, set.held);
    if (isSaved(result)) result = saveGameSet(set);
    if (isSaved(result)) {
      result = cbWrite(CbCommitBatch());
    } else {
      CbAbortBatch();
    }
  }
  if (!isSaved(result)) *entry = before;
  return result;
}

}  // namespace cb
