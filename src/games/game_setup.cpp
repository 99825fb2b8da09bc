/*
 * Turns the choices of a game setup into a stored game entry and back again. A new setup is
 * proposed from the round and its earlier games, while an existing entry is decoded bit by bit
 * into the same structure, so one set of fields serves adding and editing. On saving, the setup is
 * checked, written into copies of the round and game set, and stored in one batch; the caller's
 * objects take the new values only after the commit. Option bits and the entry's extra word change
 * meaning with the game type, so the decoding and the writing have to stay mirror images of each
 * other.
 */
#include "games/game_setup.h"

#include <algorithm>
#include <string>

#include "games/game_money.h"
#include "games/game_scoring.h"
#include "games/game_types.h"
#include "records/round_record.h"
#include "store/settings.h"
#include "store/store.h"
#include "text/numbers.h"

namespace cb {
namespace {

// The digits and minus sign are plain ASCII, so widening them one char at a time gives valid
// UTF-16.
std::u16string number(int value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

bool hasPlayer(const RoundRecord& round, int slot) { return round.slots[slot].playerId != 0; }

// The value of a field of digits: an empty field reads as 0; anything past the digits is
// ignored. Large enough values are held at a ceiling rather than wrapped.
int64_t fieldValue(std::u16string_view text) {
  // The ceiling is applied after every digit, so the product stays near ten thousand million at
  // most and cannot overflow 64 bits. It lies far above both stake limits, so readStake still sees
  // an overlong number as too large. "12a" gives 12.
  int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = std::min<int64_t>(value * 10 + (c - u'0'), 1'000'000'000);
  }
  return value;
}

// An empty text counts as blank too, since the search finds nothing in it.
bool blank(std::u16string_view text) {
  return text.find_first_not_of(u' ') == std::u16string_view::npos;
}

// Every mode but none carries kUseHandicaps; difference and values add one bit of their own, and
// full is the bare flag. gameSetupOf undoes this mapping, so a new mode needs a change in both.
uint16_t handicapOptions(HandicapMode mode) {
  switch (mode) {
    case HandicapMode::difference:
      return kUseHandicaps | kHandicapDifference;
    case HandicapMode::full:
      return kUseHandicaps;
    case HandicapMode::values:
      return kUseHandicaps | kHandicapValues;
    default:
      return 0;
  }
}

// Two down is the plain kPresses flag, with one down and automatic as independent extra bits. The
// decoding in gameSetupOf must match.
uint16_t pressOptions(PressChoice press) {
  switch (press) {
    case PressChoice::twoDownCalled:
      return kPresses;
    case PressChoice::oneDownCalled:
      return kPresses | kPressOneDown;
    case PressChoice::twoDownAuto:
      return kPresses | kAutoPress;
    case PressChoice::oneDownAuto:
      return kPresses | kPressOneDown | kAutoPress;
    default:
      return 0;
  }
}

}  // namespace

// Hundredths of 0 always leave their field empty; otherwise two digits are written. A stake of 1
// and 5 hundredths gives "1" and "05", and 0 with 50 gives an empty whole field and "50" when
// blankZero is set.
StakeFields stakeFields(Stake stake, bool blankZero) {
  StakeFields fields;
  if (!(blankZero && stake.whole == 0)) fields.whole = number(stake.whole);
  if (stake.cents != 0) {
    fields.cents = number(stake.cents / 10 % 10) + number(stake.cents % 10);
  }
  return fields;
}

// out may be null for a check alone, and it is written only when the result is ok. The limits are
// tested before the casts, so the narrowing to int loses nothing.
StakeCheck readStake(const StakeFields& fields, Stake* out) {
  if (blank(fields.whole) && blank(fields.cents)) return StakeCheck::missing;
  const int64_t whole = fieldValue(fields.whole);
  const int64_t cents = fieldValue(fields.cents);
  if (whole > kMaxStakeWhole || cents > kMaxStakeCents) return StakeCheck::tooLarge;
  if (out) *out = {static_cast<int>(whole), static_cast<int>(cents)};
  return StakeCheck::ok;
}

bool takeStake(const StakeFields& fields, const Ask& ask, Stake* out) {
  switch (readStake(fields, out)) {
    case StakeCheck::missing:
      ask.message(kMsgEnterWager, {}, AskIcon::warning);
      return false;
    case StakeCheck::tooLarge:
      ask.message(kMsgWagerTooLarge,
                  {moneyText(kMaxStakeWhole, kMaxStakeCents, currencySymbol(), decimalSeparator())},
                  AskIcon::warning);
      return false;
    default:
      return true;
  }
}

// The last saved type is used only if it is among those offered for the present number of players,
// so a type remembered from a larger group is not proposed to a smaller one.
int proposedGameType(const RoundRecord& round, int lastSaved) {
  for (int type : offeredGameTypes(playerCount(round))) {
    if (type == lastSaved) return type;
  }
  return 0;
}

// These answers also steer writeGameEntry: an option chosen in the setup is dropped when the type
// does not offer it.
bool offersHandicaps(int type) { return gameTypeHas(type, kAllowsHandicaps); }
bool offersPresses(int type) { return gameTypeHas(type, kAllowsPresses); }
bool offersCarryovers(int type) { return gameTypeHas(type, kAllowsCarryovers); }
bool offersParToWin(int type) { return gameTypeHas(type, kAllowsParToWin); }
bool offersLoneWolf(int type) { return isWolfType(type); }
bool offersBirdieOption(int type) { return type == kVegasType; }
bool isCustomGame(int type) { return type == kCustomType; }
bool isTeamGameType(int type) { return gameTypeHas(type, kTeamGame); }

void proposePlayers(const RoundRecord& round, const GameSet& set, int type, uint8_t out[5]) {
  const bool team = isTeamGameType(type);
  std::fill(out, out + kSlotCount, uint8_t{0});
  // Searches from the newest game back and stops at the first usable one of the same kind, team or
  // not.
  for (int i = gamesInUse(round, set) - 1; i >= 0; --i) {
    const GameEntry& game = set.entries[static_cast<size_t>(i)];
    if (!gameEntryUsable(game) || isTeamGameType(game.type) != team) continue;
    for (int s = 0; s < kSlotCount; ++s) {
      // The mask keeps only the side bits, so other marks in the player byte do not reach the
      // proposal. Empty slots keep the 0 filled in above, and a player who sat out that game stays
      // out.
      if (hasPlayer(round, s)) out[s] = game.players[s] & (kSide1 | kSide2);
    }
    return;
  }
  int taken = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hasPlayer(round, s)) continue;
    if (!team) {
      // Sides go by the order of the players found, not by slot number: with players in slots 0,
      // 2, 3 and 4, slots 0 and 2 form side 1, and 3 and 4 side 2. A fifth player is left out.
      out[s] = kSide1;
    } else if (taken < 4) {
      out[s] = taken < 2 ? kSide1 : kSide2;
      ++taken;
    }
  }
}

GameSetup newGameSetup(const RoundRecord& round, const GameSet& set, int lastSavedType) {
  GameSetup setup;
  setup.type = proposedGameType(round, lastSavedType);
  proposePlayers(round, set, setup.type, setup.players);
  bool everyoneHasHandicap = playerCount(round) > 0;
  for (int s = 0; s < kSlotCount; ++s) {
    // A course handicap of 0 counts as not having one, so a single such player sets the mode to
    // none.
    if (hasPlayer(round, s) && round.slots[s].courseHandicap == 0) everyoneHasHandicap = false;
  }
  setup.handicapMode = everyoneHasHandicap ? HandicapMode::full : HandicapMode::none;
  int values[kSlotCount];
  // Needs the players and the mode settled first, because both decide the values.
  gameHandicapValues(round, setup.handicapMode, setup.players, values);
  for (int s = 0; s < kSlotCount; ++s) setup.handicaps[s] = formatGameHandicap(values[s]);
  return setup;
}

GameSetup gameSetupOf(const GameEntry& entry) {
  GameSetup setup;
  setup.type = entry.type;
  for (int s = 0; s < kSlotCount; ++s) {
    setup.players[s] = entry.players[s] & (kSide1 | kSide2);
    setup.handicaps[s] = formatGameHandicap(entry.handicaps[s]);
  }
  setup.stake = stakeFields({entry.wager, entry.wagerCents}, false);
  const uint16_t o = entry.options;
  // The order of the tests matters: without kUseHandicaps the other handicap bits are ignored, and
  // difference wins over values if both are set.
  if ((o & kUseHandicaps) == 0) {
    setup.handicapMode = HandicapMode::none;
  } else if ((o & kHandicapDifference) != 0) {
    setup.handicapMode = HandicapMode::difference;
  } else if ((o & kHandicapValues) != 0) {
    setup.handicapMode = HandicapMode::values;
  } else {
    setup.handicapMode = HandicapMode::full;
  }
  if ((o & kPresses) == 0) {
    setup.press = PressChoice::none;
  } else if ((o & kAutoPress) != 0) {
    setup.press = (o & kPressOneDown) ? PressChoice::oneDownAuto : PressChoice::twoDownAuto;
  } else {
    setup.press = (o & kPressOneDown) ? PressChoice::oneDownCalled : PressChoice::twoDownCalled;
  }
  setup.carryovers = (o & kCarryovers) != 0;
  // Custom games use the kParToWin bit for their total wins scoring, so it must not be shown as
  // the par to win choice there.
  if (isCustomGame(entry.type)) {
    setup.customName = customName(entry);
    setup.customScoring = (o & kParToWin)                 ? CustomScoring::totalWins
                          : (o & kTotalPointsDifferences) ? CustomScoring::totalDifferences
                                                          : CustomScoring::eachHole;
  } else {
    setup.parToWin = (o & kParToWin) != 0;
  }
  if (offersLoneWolf(entry.type)) setup.loneWolfMustWin = extraWord(entry) == 1;
  // A stored number above 2 matches no BirdieOption, so the choice then stays at none.
  if (offersBirdieOption(entry.type) && extraWord(entry) <= 2) {
    setup.birdie = static_cast<BirdieOption>(extraWord(entry));
  }
  if (hasSeparateStakes(entry)) {
    setup.separateStakes = true;
    setup.front = frontStake(entry);
    setup.back = backStake(entry);
  }
  return setup;
}

void gameHandicapValues(const RoundRecord& round, HandicapMode mode, const uint8_t players[5],
                        int out[5]) {
  int lowest = 0;
  // Marks that a first handicap was taken. Without it the starting 0 would win over every positive
  // handicap and nothing would be subtracted.
  bool any = false;
  for (int s = 0; s < kSlotCount; ++s) {
    if (players[s] == 0) continue;
    const int handicap = round.slots[s].courseHandicap;
    lowest = any ? std::min(lowest, handicap) : handicap;
    any = true;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    const int handicap = round.slots[s].courseHandicap;
    switch (mode) {
      case HandicapMode::none:
        out[s] = 0;
        break;
      case HandicapMode::difference:
        // Chosen players with 12, 5 and 8 get 7, 0 and 3, while an unchosen slot with 3 gets -2.
        // When nobody is chosen, lowest is 0 and the course handicaps come out unchanged.
        out[s] = handicap - lowest;
        break;
      default:
        out[s] = handicap;
        break;
    }
  }
}

bool checkGameSetup(const GameSetup& setup, const Ask& ask) {
  const GameTypeInfo* info = gameTypeInfo(setup.type);
  if (!info) return false;
  int team1 = 0, team2 = 0;
  bool bothTeams = false;
  for (uint8_t p : setup.players) {
    if (p & kSide1) ++team1;
    if (p & kSide2) ++team2;
    // The counts alone would let this through: one slot on both teams, one on team 1 and one on
    // team 2 gives 2 against 2 with only three players.
    if ((p & kSide1) && (p & kSide2)) bothTeams = true;
  }
  if (isTeamGameType(setup.type)) {
    if (team1 != 2 || team2 != 2 || bothTeams) {
      ask.message(kMsgTwoPerColumn, {}, AskIcon::warning);
      return false;
    }
  } else {
    const int required = info->requiredPlayers;
    // A required number of 0 means any number from two up; any other number must be met exactly.
    if (required == 0 ? team1 < 2 : team1 != required) {
      ask.message(kMsgSelectPlayers, {int64_t{required == 0 ? 2 : required}}, AskIcon::warning);
      return false;
    }
  }
  // Only tests the stake, as writeGameEntry reads the fields again. The separate front and back
  // stakes are not looked at here; takeNassauStakes covers those.
  return takeStake(setup.stake, ask, nullptr);
}

void writeGameEntry(const GameSetup& setup, GameEntry& entry) {
  const int type = setup.type;
  const bool team = isTeamGameType(type);
  entry.type = static_cast<uint16_t>(type);
  for (int s = 0; s < kSlotCount; ++s) {
    // Rebuilt from the choice: a "Won last hole" given before goes with the old players.
    const uint8_t p = setup.players[s];
    entry.players[s] = static_cast<uint8_t>(team ? p & (kSide1 | kSide2) : (p != 0 ? kSide1 : 0));
  }
  // Starts at zero because readStake leaves it untouched unless the fields are usable. Its limits
  // of 65535 and 99 make the casts below lossless.
  Stake stake{};
  readStake(setup.stake, &stake);
  entry.wager = static_cast<uint16_t>(stake.whole);
  entry.wagerCents = static_cast<uint8_t>(stake.cents);
  if (isNassauType(type)) {
    if (setup.separateStakes) {
      setSeparateStakes(entry, true, setup.front, setup.back);
    } else {
      // Clears just the lowest bit of the extra word and keeps the others.
      setExtraWord(entry, static_cast<uint16_t>(extraWord(entry) & ~1));
    }
  }

  // Works on a copy stored at the end, so a change made to entry.options in between would be
  // overwritten. The bits listed here are cleared and set anew from the choices, which drops
  // options left from an earlier type; all others are kept.
  uint16_t options = entry.options;
  options &= static_cast<uint16_t>(~(kUseHandicaps | kHandicapDifference | kHandicapValues |
                                     kPresses | kPressOneDown | kAutoPress | kCarryovers |
                                     kParToWin | kTotalPointsDifferences));
  // Strokes follow the values whatever the flags say, so a game without handicaps, and every
  // slot outside the game, holds 0.
  const HandicapMode mode = offersHandicaps(type) ? setup.handicapMode : HandicapMode::none;
  options |= handicapOptions(mode);
  for (int s = 0; s < kSlotCount; ++s) {
    // Relies on entry.players having been written above, not on the players in the setup.
    entry.handicaps[s] = mode != HandicapMode::none && entry.players[s] != 0
                             ? parseGameHandicap(setup.handicaps[s])
                             : int8_t{0};
  }
  if (offersPresses(type)) options |= pressOptions(setup.press);
  if (offersCarryovers(type) && setup.carryovers) options |= kCarryovers;
  if (offersParToWin(type) && setup.parToWin) options |= kParToWin;
  if (isCustomGame(type)) {
    if (setup.customScoring == CustomScoring::totalWins) options |= kParToWin;
    if (setup.customScoring == CustomScoring::totalDifferences) options |= kTotalPointsDifferences;
    // Wipes what another game type may have left in the extra bytes before the name is set.
    std::fill(std::begin(entry.extra), std::end(entry.extra), uint8_t{0});
    setCustomName(entry, setup.customName.substr(0, kCustomNameChars));
  } else if (offersLoneWolf(type)) {
    setExtraWord(entry, setup.loneWolfMustWin ? 1 : 0);
  } else if (offersBirdieOption(type)) {
    // Stored as the enum's number, which gameSetupOf casts back, so the order of BirdieOption must
    // not change.
    setExtraWord(entry, static_cast<uint16_t>(setup.birdie));
  }
  entry.options = options;
}

// Once the first hole holds a wolf this is false, so editing such a game neither asks again nor
// restarts the rotation.
bool needsFirstWolf(const RoundRecord& round, const GameEntry& entry) {
  return isWolfType(entry.type) && entry.holeData[firstHole(round)] == 0;
}

GameSetupSaved saveGameSetup(RoundRecord& round, GameSet& set, int index, const GameSetup& setup,
                             RunChoices& choices, const Ask& ask,
                             const FirstWolfChooser& chooseFirstWolf) {
  constexpr GameSetupSaved kRefused{WriteResult::refused, -1};
  if (!gameTypeInfo(setup.type) || !checkGameSetup(setup, ask)) return kRefused;
  const bool adding = gameEntry(round, set, index) == nullptr;
  if (adding) {
    if (!roomForAnotherGame(round, set, ask)) return kRefused;
    // Must be taken before the entry is added: the count of games in use is also the index of the
    // next one.
    index = gamesInUse(round, set);         // where the new entry goes
    if (addEntry(round, set) == nullptr) {  // grows the stored set when it must
      ask.message(kMsgNotEnoughMemory, {}, AskIcon::stop);
      return kRefused;
    }
  }
  // The copies are made after addEntry so that newSet contains the new entry. Everything below
  // changes only them, which lets a failed write simply return.
  RoundRecord newRound = round;
  GameSet newSet = set;
  GameEntry& entry = newSet.entries[static_cast<size_t>(index)];
  writeGameEntry(setup, entry);
  if (needsFirstWolf(newRound, entry)) {
    int wolf = chooseFirstWolf ? chooseFirstWolf(entry) : -1;
    // No chooser, an index out of range and a slot outside the game all end in the same fallback.
    // The checks have already ensured that the game has players, so the search finds one.
    if (wolf < 0 || wolf >= kSlotCount || entry.players[wolf] == 0) {
      // Whoever comes first, when the choice is not one of the game's players.
      wolf = static_cast<int>(std::find_if(entry.players, entry.players + kSlotCount,
                                           [](uint8_t p) { return p != 0; }) -
                              entry.players);
    }
    startWolfRotation(newRound, entry, wolf);
    const bool placesSet = std::any_of(std::begin(newRound.slots), std::end(newRound.slots),
                                       [](const PlayerSlot& s) { return teeOrderPlace(s) != 0; });
    // Only when no slot has a tee place yet; an order already given is left as it is.
    if (!placesSet) setTeeOrderPlace(newRound.slots[wolf], 1);
  }
  // The new entry comes into use through this count, raised only in the copy.
  if (adding) newRound.gameCount = static_cast<uint8_t>(index + 1);
  // Round and game set go into one batch because the count in one must agree with the entries in
  // the other. If either write fails the batch is aborted.
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return {result, -1};
  result = saveRound(newRound, newSet.held);
  if (isSaved(result)) result = saveGameSet(newSet);
  if (!isSaved(result)) {
    CbAbortBatch();
    return {result, -1};
  }
  result = cbWrite(CbCommitBatch());
  if (!isSaved(result)) return {result, -1};
  // Reached only after a successful commit, so memory does not run ahead of the store. The type is
  // remembered at the same point, and a refused or failed save does not alter the next proposal.
  round = newRound;
  set = std::move(newSet);
  if (gameTypeInfo(setup.type)) choices.lastSavedGameType = setup.type;
  return {result, index};
}

// saveGameSetup asks this again before adding, so the limit holds even if a caller did not check
// first.
bool roomForAnotherGame(const RoundRecord& round, const GameSet& set, const Ask& ask) {
  if (gamesInUse(round, set) < kMaxGames) return true;
  ask.message(kMsgTooManyGames, {int64_t{kMaxGames}}, AskIcon::warning);
  return false;
}

bool takeNassauStakes(const StakeFields& front, const StakeFields& back, const StakeFields& total,
                      const Ask& ask, Stake* frontOut, Stake* backOut, Stake* totalOut) {
  // Stops at the first stake that fails, so the golfer gets one message. Stakes read before it
  // have already been written to their outputs; use the three values only when the result is true.
  return takeStake(front, ask, frontOut) && takeStake(back, ask, backOut) &&
         takeStake(total, ask, totalOut);
}

// The cut counts UTF-16 units, not visible characters, and a shorter or empty symbol is passed on
// whole.
int setCurrencySymbol(std::u16string_view symbol) {
  return writeTextSetting(kCurrencyValue, std::u16string(symbol.substr(0, kCurrencyChars)));
}

}  // namespace cb
