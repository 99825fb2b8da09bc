// Money of the side games (hundredths of the currency unit, 64-bit), the texts that show money,
// stakes and standings, and presses: new bets started when a side falls behind in a nine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "games/game_rules.h"
#include "records/game_record.h"

namespace cb {

struct CourseRecord;
struct RoundRecord;

// The entry's own stake in hundredths: wager x 100 + wagerCents.
int64_t stakeHundredths(const GameEntry& entry);
int64_t stakeHundredths(Stake stake);

// Sums and products of money saturate at +-INT64_MAX (the same reach both ways, so that any amount
// can be negated) instead of overflowing.
int64_t addMoney(int64_t a, int64_t b);
// A standing's money at a stake: units x stake / divisor, truncated toward zero; 0 for a divisor
// that is not positive.
int64_t standingHundredths(Standing standing, int64_t stake);

// The type's money rule: what the slot has won (negative: lost) in the game through a hole.
int64_t gameMoney(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                  int slot, int throughHole);
// The sum of gameMoney over every game in use the slot plays.
int64_t totalWinnings(const RoundRecord& round, const CourseRecord& course, const GameSet& set,
                      int slot, int throughHole);
// The same for all five slots at once, at the cost of one.
void gameMoneyAll(const RoundRecord& round, const CourseRecord& course, const GameEntry& entry,
                  int throughHole, int64_t out[5]);
void allWinnings(const RoundRecord& round, const CourseRecord& course, const GameSet& set,
                 int throughHole, int64_t out[5]);

// The currency symbol setting ("$" when not set).
std::u16string currencySymbol();
// "$12.05": symbol, whole units, separator, two digits of hundredths.
std::u16string moneyText(int64_t whole, int64_t hundredths, std::u16string_view currency,
                         char16_t decimalSeparator = u'.');
// An amount by its magnitude: -750 and 750 both give "$7.50".
std::u16string moneyAmountText(int64_t hundredths, std::u16string_view currency,
                               char16_t decimalSeparator = u'.');
// A total by its magnitude, in parentheses when negative: -1250 gives "($12.50)".
std::u16string moneyTotalText(int64_t hundredths, std::u16string_view currency,
                              char16_t decimalSeparator = u'.');
// The stake as listed: a Nassau with separate stakes shows the sum of its three stakes.
int64_t listedStake(const GameEntry& entry);
std::u16string stakeText(const GameEntry& entry, std::u16string_view currency,
                         char16_t decimalSeparator = u'.');
// A standing to one decimal with its sign: "+1.5", ".5", "-.5", "-3", or zeroCharacter for 0.
std::u16string standingText(Standing standing, char16_t zeroCharacter,
                            char16_t decimalSeparator = u'.');

// The hole the round's results run through: its 18th hole, or its 9th when it started on hole 1
// or 10 and slot 0 has not scored the 18th of the round.
int finalHoleOfRound(const RoundRecord& round);

// The stake of a press made at a hole: a Nassau with separate stakes presses with the stake of
// that nine, any other game with its own stake.
Stake pressStake(const RoundRecord& round, const GameEntry& entry, int hole);
// Presses game index at hole with the stake given (the press runs to the end of that nine) and
// saves round and game set. 1 when made.
int makePress(RoundRecord& round, GameSet& set, int index, int hole, int whole, int hundredths);
// Called when a hole is shown: makes every automatic press that is due and returns the first
// game whose called press is due, if any. Nothing is due at the start of a nine, on a hole slot 0
// has scored, or with 255 games.
std::optional<int> checkPresses(RoundRecord& round, const CourseRecord& course, GameSet& set,
                                int hole);
// Gives the tied final hole of a game to a slot (on) or takes it back (off); at most one slot of
// a game holds it, and only a player of the game can. Saves round and game set. 1 when done.
WriteResult setWonLastHole(RoundRecord& round, GameSet& set, int index, int slot, bool on);

}  // namespace cb
