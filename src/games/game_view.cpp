/*
 * Prepares what the game dialogs show and carries out what the user enters there: points per hole,
 * standings, a game scorecard and called presses. Functions that read return plain rows and texts;
 * those that edit change the RoundRecord or GameSet in memory. For the point marks and wolf
 * choices, saveGamePoints then writes both records together, or revertGamePoints reads them back.
 * takeUpRoundGames should run first, because the rest expects the set to belong to the round.
 * Games are passed around as indexes into set.entries, and usableGame turns an index into an entry
 * or null.
 */
#include "games/game_view.h"

#include "games/game_money.h"
#include "games/game_rules.h"
#include "games/game_scoring.h"
#include "games/game_standing.h"
#include "games/game_types.h"
#include "games/game_view_request.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {

namespace {

bool validSlotIndex(int slot) { return slot >= 0 && slot < kSlotCount; }

// The result points into the set, so it must not be used after the set has been replaced, as
// revertGamePoints does.
const GameEntry* usableGame(const RoundRecord& round, const GameSet& set, int game) {
  if (game < 0 || game >= gamesInUse(round, set)) return nullptr;
  const GameEntry& entry = set.entries[size_t(game)];
  return gameEntryUsable(entry) ? &entry : nullptr;
}

// Only the plus sign has to be added, since %d writes the minus itself; zero gets neither.
std::u16string signedNumber(int64_t value) {
  if (value == 0) return u"0";
  return formatText(value > 0 ? u"+%d" : u"%d", {static_cast<long long>(value)});
}

}  // namespace

// Returns 1 without touching the set when the round has no games or the set is already the right
// one, so edits in memory survive a repeated call. Otherwise the result of the load is passed on.
int takeUpRoundGames(RoundRecord& round, GameSet& set) {
  if (round.gameCount == 0 || set.id == round.gameSetId) return 1;
  return loadGameSet(round, set);  // starts the set afresh, keeping a count held for the round
}

// Without a valid hole on screen, this picks the last scored hole in playing order, or the first
// hole when none is scored. The loop does not stop at a gap, and in a round from the 10th a scored
// 3rd hole comes after a scored 17th.
GameViewRequest defaultGameViewRequest(const RoundRecord& round, int shownHole) {
  GameViewRequest request;
  if (validHole(shownHole)) {
    request.hole = shownHole;
    return request;
  }
  request.hole = firstHole(round);
  for (int position = 0; position < kHoleCount; ++position) {
    const int hole = holeAtPosition(round, position);
    if (isHoleScored(round, 0, hole)) request.hole = hole;
  }
  return request;
}

// --- Game points ---------------------------------------------------------------------------------

void gamePointMarks(const RoundRecord& round, int slot, int hole, bool out[5]) {
  const uint16_t marks =
      validSlotIndex(slot) && validHole(hole) ? round.slots[slot].holeMarks[hole] : 0;
  for (int i = 0; i < 5; ++i) out[i] = (marks & kGamePointMarks[i]) != 0;
}

// Changes only the bits listed in kGamePointMarks and keeps the rest of the hole's marks. The
// array order must match gamePointMarks.
void setGamePointMarks(RoundRecord& round, int slot, int hole, const bool on[5]) {
  if (!validSlotIndex(slot) || !validHole(hole)) return;
  uint16_t marks = round.slots[slot].holeMarks[hole];
  for (int i = 0; i < 5; ++i) {
    marks = static_cast<uint16_t>(on[i] ? marks | kGamePointMarks[i] : marks & ~kGamePointMarks[i]);
  }
  round.slots[slot].holeMarks[hole] = marks;
}

std::vector<int> holeEntryGames(const RoundRecord& round, const GameSet& set) {
  std::vector<int> games;
  for (int i = 0; i < gamesInUse(round, set); ++i) {
    const GameEntry* entry = usableGame(round, set, i);
    if (entry && gameTypeHas(entry->type, kNeedsHoleEntry)) games.push_back(i);
  }
  return games;
}

// Keeps the requested game if it takes hole input, else falls back to the first that does; -1
// means there is none. These are entry indexes, not positions in the list.
int holeEntryGameShown(const RoundRecord& round, const GameSet& set, int requested) {
  const std::vector<int> games = holeEntryGames(round, set);
  for (int g : games) {
    if (g == requested) return g;
  }
  return games.empty() ? -1 : games.front();
}

// A type flagged kNeedsHoleEntry but missing here would still be listed by holeEntryGames, yet
// holeEntry would give it no rows.
HoleEntryKind holeEntryKind(const GameEntry& entry) {
  switch (entry.type) {
    case kWolfType:
      return HoleEntryKind::wolf;
    case kWolf3someType:
      return HoleEntryKind::wolf3some;
    case kCustomType:
      return HoleEntryKind::custom;
    default:
      return HoleEntryKind::none;
  }
}

HoleEntry holeEntry(const RoundRecord& round, const GameEntry& entry, int hole) {
  HoleEntry out;
  if (!gameEntryUsable(entry) || !validHole(hole)) return out;
  out.kind = holeEntryKind(entry);
  if (out.kind == HoleEntryKind::none) return out;
  const std::optional<int> wolf = wolfSlot(entry, hole);
  const std::optional<int> partner = wolfPartner(entry, hole);
  out.wolfKnown = wolf.has_value();
  // The bogey partner is not a slot, so no row can show it and it gets a flag of its own. An empty
  // optional equals no value, which makes this comparison, and those in the rows below, false
  // while the wolf or partner is unknown.
  out.bogeyPartner = out.kind == HoleEntryKind::wolf3some && partner == kWolfBogeyPartner;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!playsGame(entry, s)) continue;
    HoleEntryRow row;
    row.slot = s;
    row.name = scorecardName(round.slots[s].playerId, s);
    if (out.kind == HoleEntryKind::custom) {
      row.points = customPoints(entry, hole, s);
    } else {
      row.wolf = wolf == s;
      row.partner = !row.wolf && partner == s;
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

// Returns false for a choice the game cannot take: no wolf known, the wolf as own partner, a
// player outside the game, or the bogey partner in a type other than kWolf3someType.
bool chooseWolfPartner(GameEntry& entry, int hole, int partner, bool on) {
  const std::optional<int> wolf = wolfSlot(entry, hole);
  if (!isWolfType(entry.type) || !wolf || partner == *wolf) return false;
  const bool bogey = partner == kWolfBogeyPartner;
  if (bogey ? entry.type != kWolf3someType : !playsGame(entry, partner)) return false;
  if (on) {
    // Switching a partner on replaces the earlier one. Switching off acts only if that partner is
    // still the stored one, so clearing an old choice late does not undo the new one.
    setWolf(entry, hole, *wolf, partner);
  } else if (wolfPartner(entry, hole) == partner) {
    setWolf(entry, hole, *wolf, kLoneWolf);
  }
  return true;
}

// The round and its games go into one batch, so a failed write of either aborts both and the store
// never holds new marks with old wolf choices. If the batch cannot begin there is nothing to
// abort.
WriteResult saveGamePoints(const RoundRecord& round, const GameSet& set) {
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return result;
  // The set is written only if the round has games and a set is loaded; an id of 0 would otherwise
  // be saved as a game set.
  const bool games = round.gameCount != 0 && set.id != 0;
  result = saveRound(round, set.held);
  if (isSaved(result) && games) result = saveGameSet(set);
  if (!isSaved(result)) {
    CbAbortBatch();
    return result;
  }
  return cbWrite(CbCommitBatch());
}

// Reads into temporaries and assigns them only after both loads have worked, so on 0 the caller's
// round and set are unchanged. If the stored round has no games, the set becomes an empty one that
// keeps only held.
int revertGamePoints(RoundRecord& round, GameSet& set) {
  RoundRecord stored{};
  GameSet games;
  games.held = set.held;  // a round held without its games is read back without them
  if (loadRound(round.id, stored, games.held) != 1) return 0;
  if (stored.gameCount != 0 && loadGameSet(stored, games) != 1) return 0;
  round = stored;
  set = std::move(games);
  return 1;
}

// --- Game standings ------------------------------------------------------------------------------

int standingsHole(const RoundRecord& round, int hole) {
  // A hole number out of range stands for the whole round. standingsLines and standingsFooter both
  // resolve it here, so their figures refer to the same hole.
  return validHole(hole) ? hole : finalHoleOfRound(round);
}

std::vector<StandingsLine> standingsLines(const RoundRecord& round, const CourseRecord& course,
                                          const GameSet& set, int slot, int hole) {
  std::vector<StandingsLine> lines;
  if (!validSlotIndex(slot)) return lines;
  const int through = standingsHole(round, hole);
  const PlayerInitials initials = playerInitials(round);
  for (int i = 0; i < gamesInUse(round, set); ++i) {
    const GameEntry* entry = usableGame(round, set, i);
    if (!entry || !playsGame(*entry, slot)) continue;
    // The entry index goes into the line because skipped games make line numbers and game indexes
    // differ.
    lines.push_back({i, gameDisplayName(round, *entry), gamePlayersText(*entry, initials),
                     standingText(standing(round, course, *entry, slot, through), u'e')});
  }
  return lines;
}

// Needs room for one more entry, the presses option, and no press already made from this game. On
// a new nine nassauNineStart clears kPressed for a main game, which makes the offer return.
bool pressOffered(const RoundRecord& round, const GameSet& set, int game) {
  const GameEntry* entry = usableGame(round, set, game);
  return entry && gamesInUse(round, set) < kMaxGames && (entry->options & kPresses) != 0 &&
         (entry->options & kPressed) == 0;
}

bool wonLastHoleOffered(const RoundRecord& round, const CourseRecord& course,
                        const GameEntry& entry, int hole) {
  if (!gameEntryUsable(entry) || !gameTypeHas(entry.type, kFinalHoleTieBreak)) return false;
  const int first = firstHole(round);
  // A round from the 1st or the 10th may end after either nine.
  const bool finalHole =
      first == 0 || first == 9 ? hole == 8 || hole == 17 : hole == lastHole(round);
  return finalHole && isTieOnHole(round, course, entry, hole);
}

StandingsFooter standingsFooter(const RoundRecord& round, const CourseRecord& course,
                                const GameSet& set, int slot, int game, int hole,
                                std::u16string_view currency, char16_t decimalSeparator) {
  StandingsFooter out;
  if (!validSlotIndex(slot)) return out;
  const int through = standingsHole(round, hole);
  // The winnings cover all the player's games, so they are filled in before the selected game is
  // looked up and remain when that game is unusable.
  out.winnings =
      moneyTotalText(totalWinnings(round, course, set, slot, through), currency, decimalSeparator);
  const GameEntry* entry = usableGame(round, set, game);
  if (!entry) return out;
  out.stake = stakeText(*entry, currency, decimalSeparator);
  if (gameTypeHas(entry->type, kPointsGame))
    out.total = signedNumber(runningTotal(round, course, *entry, slot, through));
  out.pressOffered = pressOffered(round, set, game);
  // Receives the resolved hole, so a view of the whole round is tested at its final hole.
  out.wonLastHoleShown = wonLastHoleOffered(round, course, *entry, through);
  out.wonLastHoleChecked = (entry->players[slot] & kWonLastHole) != 0;
  return out;
}

// Fills one cell for each hole the player has scored. Points games show what that hole brought,
// while matches show the margin so far: holes of +1, +1 and -1 read 1, 2, 1 in a match. Cells
// outside the game or without a score stay at their defaults.
GameScorecard gameScorecard(const RoundRecord& round, const CourseRecord& course,
                            const GameEntry& entry, int slot) {
  GameScorecard card;
  if (!validSlotIndex(slot) || !gameEntryUsable(entry) || !playsGame(entry, slot)) return card;
  const GameView game(round, course, entry);
  const HoleRule rule = gameTypes[entry.type].holeRule;
  const bool points = gameTypeHas(entry.type, kPointsGame);
  // A Nassau counts each nine as a match of its own, as its standings do.
  const bool nines = isNassauType(entry.type);
  const int span = (entry.lastHole - entry.firstHole + kHoleCount) % kHoleCount + 1;
  Tally tally;
  for (int i = 0; i < span; ++i) {
    const int hole = (entry.firstHole + i) % kHoleCount;
    // The restart comes before the test for a score. If it came after, a nine whose first hole is
    // unscored would carry on the margin of the nine before.
    if (nines && (hole == game.roundFirst || hole == game.turn)) tally.total = 0;
    // Only this player's score is needed: the card fills in as the player goes.
    if (round.slots[slot].gross[hole] == 0) continue;
    if (points) tally.total = 0;
    const HoleView view(game, hole);
    rule(view, slot, tally);
    ScorecardCell& cell = card.cells[hole];
    cell.shown = true;
    // A level match shows an equals sign, whereas a hole without points shows 0.
    cell.text = tally.total != 0 ? formatText(u"%d", {static_cast<long long>(tally.total)})
                                 : std::u16string(points ? u"0" : u"=");
    cell.result = static_cast<int>(holeResult(round, course, entry, slot, hole));
  }
  return card;
}

// --- Called press --------------------------------------------------------------------------------

PressOffer pressOffer(const RoundRecord& round, const GameSet& set, int game, int hole) {
  PressOffer offer;
  const int count = gamesInUse(round, set);
  if (game < 0 || game >= count || count >= kMaxGames || !validHole(hole)) return offer;
  const GameEntry& entry = set.entries[size_t(game)];
  offer.offered = true;
  offer.question = formatString(txt::pressOffer, {gameTypeName(entry.type), hole + 1});
  const Stake stake = pressStake(round, entry, hole);
  // A zero part leaves its field blank. Hundredths are padded to two digits, so 5 appears as 05.
  if (stake.whole != 0) offer.whole = formatText(u"%d", {stake.whole});
  if (stake.cents != 0) offer.cents = formatText(u"%02d", {stake.cents});
  return offer;
}

// Reads the leading digits of each field and stops at the first other character, so an empty field
// is 0 and 12a is 12. The cents field counts hundredths: 5 means 5, not 50.
std::optional<Stake> stakeFromFields(std::u16string_view whole, std::u16string_view cents) {
  auto value = [](std::u16string_view text) {
    int v = 0;
    for (char16_t c : text) {
      // The digit loop stops once the value passes 0xFFFFF, well before an int could overflow. A
      // value stopped there is still above 0xFFFF, so the range test below rejects it.
      if (c < u'0' || c > u'9' || v > 0xFFFFF) break;
      v = v * 10 + (c - u'0');
    }
    return v;
  };
  const Stake stake{value(whole), value(cents)};
  // The record keeps the whole units in 16 bits and the hundredths below 100.
  if (stake.whole > 0xFFFF || stake.cents > 99) return std::nullopt;
  return stake;
}

// Repeats the tests of the offer, since the set may have changed while the question was open, and
// checks the stake again because it need not come from stakeFromFields. Returns 0 with nothing
// changed if a test fails, else the result of makePress.
int acceptPress(RoundRecord& round, GameSet& set, int game, int hole, Stake stake) {
  if (!pressOffer(round, set, game, hole).offered) return 0;
  if (stake.whole < 0 || stake.whole > 0xFFFF || stake.cents < 0 || stake.cents > 99) return 0;
  return makePress(round, set, game, hole, stake.whole, stake.cents);
}

int indexAfterPress(const RoundRecord& round, const GameEntry& pressed, int pressedIndex,
                    int index) {
  // A main game's press follows it; a press of a press goes before the press it was made from.
  const int pressAt = isMainGame(round, pressed) ? pressedIndex + 1 : pressedIndex;
  // Keeps a selection on the same game after the insertion. A main game at 2 gets its press at 3,
  // so index 2 stays and 3 becomes 4; a press at 3 that is pressed again moves to 4 itself.
  return index >= pressAt ? index + 1 : index;
}

}  // namespace cb
