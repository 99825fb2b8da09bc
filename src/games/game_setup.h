// Setting up the side games of the open round: what the game setup dialog proposes, the checks
// its Done makes and the entry its choices write. The screens show and collect; the rules are
// here, where the tests and any other caller reach them without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ask.h"
#include "records/game_record.h"
#include "session/round_session.h"

namespace cb {

struct RoundRecord;

// Texts of the games setup (numbers of the program's string table).
constexpr int kMsgTooManyGames = 7062;      // "A maximum of %d games can be played per round."
constexpr int kMsgTwoPerColumn = 7063;      // "Please select 2 players from each column ..."
constexpr int kMsgSelectPlayers = 7064;     // "Please select %d players to play this game."
constexpr int kMsgEnterWager = 7065;        // "Please enter a wager (0 is OK)."
constexpr int kMsgReallyDeleteGame = 7022;  // "%s\n\nReally delete this game?"
constexpr int kMsgGameColumn = 7058;        // "Game"
constexpr int kMsgWagerColumn = 7185;       // "Wager"
constexpr int kMsgWagerTooLarge = 7250;     // "A wager cannot be more than %s."
constexpr int kMsgNotEnoughMemory = 7123;   // "Not enough memory to complete this action."
// The lists of the setup dialog, each in the order of its enum below.
constexpr int kHandicapModeTexts[] = {7117, 7036, 7057, 7181};
constexpr int kPressTexts[] = {7133, 7129, 7128, 7131, 7130};
constexpr int kBirdieTexts[] = {7183, 7184, 7182};
constexpr int kCustomScoringTexts[] = {7177, 7178, 7179};

enum class HandicapMode { none, difference, full, values };
enum class PressChoice { none, twoDownCalled, oneDownCalled, twoDownAuto, oneDownAuto };
// The number is what a Vegas entry stores.
enum class BirdieOption { none, reverses, doubles };
enum class CustomScoring { eachHole, totalWins, totalDifferences };

// The largest stake an entry holds: 65535 whole units and 99 hundredths.
constexpr int kMaxStakeWhole = 0xFFFF;
constexpr int kMaxStakeCents = 99;
// Field lengths of the dialogs.
constexpr int kStakeWholeDigits = 5;
constexpr int kStakeCentsDigits = 2;
constexpr int kCustomNameChars = 7;
constexpr int kCurrencyChars = 2;

// A stake as typed: whole units and hundredths, either may be empty.
struct StakeFields {
  std::u16string whole;
  std::u16string cents;
};
// The fields of a stake (a zero part left empty when blankZero, else whole units always shown).
StakeFields stakeFields(Stake stake, bool blankZero);

enum class StakeCheck { ok, missing, tooLarge };
// An empty field reads as 0; missing when both are empty; tooLarge when the whole units pass
// what an entry holds (the hundredths field has room for 99 at most).
StakeCheck readStake(const StakeFields& fields, Stake* out);
// Reads a stake, telling the golfer (7065, or the largest stake) when it cannot be used.
bool takeStake(const StakeFields& fields, const Ask& ask, Stake* out);

// Everything the setup dialog's controls hold.
struct GameSetup {
  int type = 0;
  uint8_t players[5] = {};      // per slot: kSide1 (plays; team games: team 1), kSide2 (team 2)
  std::u16string handicaps[5];  // the handicap fields
  StakeFields stake;
  HandicapMode handicapMode = HandicapMode::none;
  PressChoice press = PressChoice::twoDownCalled;
  bool carryovers = true;
  bool parToWin = false;
  bool loneWolfMustWin = false;
  BirdieOption birdie = BirdieOption::none;
  std::u16string customName;
  CustomScoring customScoring = CustomScoring::eachHole;
  // Nassau family: separate front and back stakes entered (the stake is then the 18-hole bet).
  bool separateStakes = false;
  Stake front{};
  Stake back{};
};

// The type a new game proposes: the one saved last in this run (lastSaved, the session's
// choices.lastSavedGameType) when the round can play it, else Skins. Saving a game remembers its
// type there.
int proposedGameType(const RoundRecord& round, int lastSaved);

// The players proposed for a type: those of the latest game that is a team game exactly when the
// type is one; without such a game, the first two players against the next two in a team game,
// everyone in any other.
void proposePlayers(const RoundRecord& round, const GameSet& set, int type, uint8_t out[5]);
// A new game: the proposed type and players, full handicaps when every player of the round has a
// course handicap (else none), "2 down called press", carryovers, and every other choice at its
// first entry; the stake fields empty.
GameSetup newGameSetup(const RoundRecord& round, const GameSet& set, int lastSavedType);
// An existing game as the dialog shows it. Separate Nassau stakes come with it when set.
GameSetup gameSetupOf(const GameEntry& entry);

// The handicap field values of the five slots in a mode: the course handicaps, less the lowest
// among the players chosen for "Handicap difference" (a slot outside the game may go below 0);
// zeros without handicaps. "Handicap values" proposes the course handicaps.
void gameHandicapValues(const RoundRecord& round, HandicapMode mode, const uint8_t players[5],
                        int out[5]);

// Whether the type offers each option (the controls the dialog shows).
bool offersHandicaps(int type);
bool offersPresses(int type);
bool offersCarryovers(int type);
bool offersParToWin(int type);
bool offersLoneWolf(int type);
bool offersBirdieOption(int type);
bool isCustomGame(int type);
bool isTeamGameType(int type);

// The checks of Done, in order: the players (7063 for team games, a slot on both teams counting
// as wrong, else 7064), then the stake (7065, or the largest stake). Tells the golfer and returns
// false at the first that fails.
bool checkGameSetup(const GameSetup& setup, const Ask& ask);
// Writes the choices into an entry (a new one is zero-filled with the round's holes): type,
// players (dropping "Won last hole"), stake, separate Nassau stakes, handicaps of the players by
// mode (all 0 without handicaps), presses, carryovers, par to win and the type's own option.
// Leaves the wolf rotation and the `pressed` mark alone. The setup must have passed the checks.
void writeGameEntry(const GameSetup& setup, GameEntry& entry);
// A Wolf game whose rotation is not set yet (the round's first hole has no wolf).
bool needsFirstWolf(const RoundRecord& round, const GameEntry& entry);

// Done of the setup dialog for game index, or a new game when index is not a game in use: the
// checks, then the entry, for a new Wolf game the first wolf (chooseFirstWolf gives a slot of the
// game; the rotation starts with it, and it tees off first when nobody has a place on the first
// tee yet), then round and game set saved together. A refused or failed save changes nothing in
// the round or the games in use (7123 when there is no room for another game). index is the
// game saved, -1 when none was.
using FirstWolfChooser = std::function<int(const GameEntry& entry)>;
struct GameSetupSaved {
  WriteResult result = WriteResult::refused;
  int index = -1;
};
GameSetupSaved saveGameSetup(RoundRecord& round, GameSet& set, int index, const GameSetup& setup,
                             RunChoices& choices, const Ask& ask,
                             const FirstWolfChooser& chooseFirstWolf);

// Add of the games list: false, after telling the golfer (7062), when the round has 255 games.
bool roomForAnotherGame(const RoundRecord& round, const GameSet& set, const Ask& ask);

// The Nassau stakes dialog's Done: each of the three stakes must be entered (0 is a stake) and
// fit an entry. Tells the golfer and returns false at the first that does not.
bool takeNassauStakes(const StakeFields& front, const StakeFields& back, const StakeFields& total,
                      const Ask& ask, Stake* frontOut, Stake* backOut, Stake* totalOut);

// Stores the currency symbol (at most two characters; the rest is cut). 1 when written.
int setCurrencySymbol(std::u16string_view symbol);

}  // namespace cb
