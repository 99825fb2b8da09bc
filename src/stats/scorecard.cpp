/*
 * Turns the stored scores of a round into plain figures and text that a screen or the command line
 * can show without further arithmetic. playerCard is the centre: it reads one slot hole by hole
 * and feeds each hole through addHole into the running totals. roundNinePage lays those cards out
 * as rows, and playerScorecardView lays one card out as two blocks with summary lines. The money
 * lines take their amounts from the game code instead. Nothing is cached between calls, so a
 * changed score or par shows up the next time a view is built.
 */
#include "stats/scorecard.h"

#include <optional>
#include <utility>

#include "games/game_money.h"
#include "platform/locale.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "rules/hole_rules.h"
#include "store/store.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace cb {
namespace {

constexpr int kTextEven = 7043;

std::u16string number(int value) { return formatText(u"%d", {value}); }

// The range test comes first, so a slot number outside the array is never used as an index.
// playerCard relies on this to accept any slot.
bool hasPlayer(const RoundRecord& round, int slot) {
  return slot >= 0 && slot < kSlotCount && round.slots[slot].playerId != 0;
}

// Par is added before the test for a played hole, so par covers the full nine or eighteen while
// playedPar and the other sums cover played holes only. A single hole without a par clears allPars
// for good.
void addHole(NineTotals& totals, const HoleScore& hole) {
  totals.par += hole.par;
  if (hole.par == 0) totals.allPars = false;
  if (!hole.played()) return;
  ++totals.played;
  totals.gross += hole.gross;
  totals.net += hole.net;
  totals.points += hole.points;
  totals.putts += hole.putts;
  totals.penalties += hole.penalties;
  totals.strokes += hole.strokes;
  totals.playedPar += hole.par;
}

std::u16string teeNameOf(const CourseRecord& course, int tee) {
  return validTee(tee) ? toWide(course.teeName[tee], sizeof course.teeName[tee]) : u"";
}

std::u16string holeNumber(int hole) { return number(hole + 1); }

// A par as the cards write it: one digit, nothing when not entered.
std::u16string parText(int par) { return par == 0 ? u"" : number(par); }

// An unplayed hole gives an empty text. The ringed mark replaces only the figure: the gross stays
// in the hole and still counts in the totals.
std::u16string scoreText(const HoleScore& hole) {
  if (!hole.played()) return {};
  if (hole.ringed) return std::u16string(1, kRingedMark);
  return number(hole.gross);
}

// "+3", "-2" or "Even": a score against the par of the holes played.
std::u16string againstPar(int difference) {
  if (difference == 0) return loadText(kTextEven);
  return formatText(difference > 0 ? u"+%d" : u"%d", {difference});
}

}  // namespace

// The order of the tests matters: ringed wins over any score, and a missing gross or par must be
// ruled out before comparing, or an unplayed hole (0 against par 4) would fall through to eagle.
// With par 4, a 4 is par, a 3 is birdie, and a 2 or 1 is eagle.
ScoreStyle scoreStyle(int gross, int par, bool ringed) {
  if (ringed) return ScoreStyle::ringed;
  if (gross == 0 || par == 0 || gross > par) return ScoreStyle::plain;
  if (gross == par) return ScoreStyle::par;
  if (gross == par - 1) return ScoreStyle::birdie;
  return ScoreStyle::eagle;
}

CellInk cellInk(ScoreStyle style, bool colourDisplay) {
  switch (style) {
    case ScoreStyle::par:
      return {colourDisplay ? kInkBlue : kInkBlack, kInkWhite, false, true};
    case ScoreStyle::birdie:
      // Without colour a birdie stands out reversed, an eagle reversed and bold.
      return colourDisplay ? CellInk{kInkRed, kInkWhite, false, true}
                           : CellInk{kInkWhite, kInkBlack, true, false};
    case ScoreStyle::eagle:
      return {kInkWhite, colourDisplay ? kInkRed : kInkBlack, true, true};
    case ScoreStyle::ringed:
    case ScoreStyle::plain:
      break;
  }
  return {kInkBlack, kInkWhite, false, false};
}

std::vector<int> playerSlots(const RoundRecord& round) {
  std::vector<int> slots;
  for (int s = 0; s < kSlotCount; ++s)
    if (hasPlayer(round, s)) slots.push_back(s);
  return slots;
}

PlayerCard playerCard(const RoundRecord& round, const CourseRecord& course, int slot) {
  PlayerCard card;
  if (!hasPlayer(round, slot)) return card;
  const PlayerSlot& player = round.slots[slot];
  card.slot = slot;
  card.playerId = player.playerId;
  PlayerRecord record{};
  // The short card name is used only when the player record loads; otherwise the row is labelled
  // with the slot number counted from 1.
  card.label = loadPlayer(player.playerId, record) == 1
                   ? toWide(record.cardName, sizeof record.cardName)
                   : number(slot + 1);
  card.fullName = fullScorecardName(player.playerId, slot);
  card.tee = slotTee(round, slot);
  card.teeName = teeNameOf(course, card.tee);
  card.courseHandicap = player.courseHandicap;
  // puttsMask holds one bit per slot, with slot 0 in the lowest bit.
  card.puttsTracked = (round.puttsMask & (1u << slot)) != 0;
  for (int h = 0; h < kHoleCount; ++h) {
    HoleScore& hole = card.holes[static_cast<size_t>(h)];
    hole.par = coursePar(course, card.tee, h);
    hole.strokeIndex = strokeIndex(course, card.tee, h);
    hole.gross = player.gross[h];
    // Unplayed holes keep their zero defaults here, so stored putts or penalties without a gross
    // score are ignored. Par and stroke index are set above for each hole regardless.
    if (hole.played()) {
      hole.putts = player.putts[h];
      hole.penalties = player.penalties[h];
      hole.ringed = (player.holeMarks[h] & kMarkRinged) != 0;
      hole.strokes = handicapStrokes(round, course, slot, h, card.courseHandicap);
      // A gross 5 with one stroke received is a net 4; for a player who gives a stroke, strokes is
      // -1 and the same 5 becomes a net 6.
      hole.net = hole.gross - hole.strokes;
      hole.points = stablefordPoints(round, course, slot, h);
    }
    // Each hole goes into its nine and into the total, so the total always equals front plus back.
    // The hole must be complete by now, because addHole copies its figures.
    addHole(h < 9 ? card.front : card.back, hole);
    addHole(card.total, hole);
  }
  return card;
}

NinePage roundNinePage(const RoundRecord& round, const CourseRecord& course, int nine,
                       bool stableford) {
  NinePage page;
  page.firstHole = nine == 1 ? 9 : 0;
  page.headLabel = kHoleRowLabel;
  page.totalLabel = nine == 1 ? u"in" : u"out";
  for (int i = 0; i < 9; ++i)
    page.holeNumbers[static_cast<size_t>(i)] = holeNumber(page.firstHole + i);
  for (int slot : playerSlots(round)) {
    const PlayerCard card = playerCard(round, course, slot);
    CardRow row;
    row.label = card.label;
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
      const HoleScore& hole =
          card.holes[static_cast<size_t>(page.firstHole) + static_cast<size_t>(i)];
      // The cell stays empty and plain, which differs from a played hole worth no points: that one
      // shows "0" under Stableford.
      if (!hole.played()) continue;
      CardCell& cell = row.cells[static_cast<size_t>(i)];
      if (stableford) {
        cell.text = number(hole.points);
        sum += hole.points;
      } else {
        cell.text = scoreText(hole);
        cell.style = scoreStyle(hole.gross, hole.par, hole.ringed);
        sum += hole.gross;
      }
    }
    // A zero sum leaves the total blank, both for a nine not yet started and for a Stableford nine
    // that earned no points.
    if (sum != 0) row.total = number(sum);
    page.players.push_back(std::move(row));
  }
  // A tee every slot left behind keeps the tee chosen when the round was made: empty slots count.
  for (int tee = 0; tee < kTeeCount; ++tee) {
    bool played = false;
    for (int s = 0; s < kSlotCount; ++s) played = played || slotTee(round, s) == tee;
    CardRow row;
    row.label = teeNameOf(course, tee);
    // A tee without a name gets no row even when somebody plays it.
    if (!played || row.label.empty()) continue;
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
      const int par = coursePar(course, tee, page.firstHole + i);
      row.cells[static_cast<size_t>(i)].text = parText(par);
      sum += par;
    }
    if (sum != 0) row.total = number(sum);
    page.tees.push_back(std::move(row));
  }
  return page;
}

std::vector<MoneyLine> gameMoneyLines(const RoundRecord& round, const CourseRecord& course,
                                      const GameSet& set, std::u16string_view currency,
                                      char16_t decimalSeparator) {
  std::vector<MoneyLine> lines;
  const int count = gamesInUse(round, set);
  if (count == 0) return lines;
  int64_t money[kSlotCount];
  // One call works out the winnings for the whole round, indexed by slot; the loop below only
  // picks out the slots to show.
  allWinnings(round, course, set, -1, money);
  for (int slot : playerSlots(round)) {
    bool plays = false;
    for (int i = 0; i < count; ++i) {
      const GameEntry& entry = set.entries[static_cast<size_t>(i)];
      // One usable game that includes the slot is enough. A player who breaks even therefore still
      // gets a line, while one who is in no game is left out.
      plays = plays || (gameEntryUsable(entry) && playsGame(entry, slot));
    }
    if (!plays) continue;
    MoneyLine line;
    line.slot = slot;
    line.name = fullScorecardName(round.slots[slot].playerId, slot);
    line.winnings = money[slot];
    line.text = line.winnings == 0 ? loadText(kTextEven)
                                   : moneyTotalText(line.winnings, currency, decimalSeparator);
    lines.push_back(std::move(line));
  }
  return lines;
}

// The result refers to either open or scratch, so both must outlive its use. A later call with the
// same scratch overwrites what an earlier result may refer to.
const GameSet& roundGameSet(const RoundRecord& round, const GameSet& open, GameSet& scratch) {
  // The test against 0 keeps an open set without an id from matching a round that has no game set,
  // whose gameSetId is 0 as well.
  if (open.id != 0 && open.id == round.gameSetId) return open;
  // Clearing first means that each early or failed exit below returns an empty set rather than
  // games left from a previous round.
  scratch = GameSet{};
  if (round.gameCount == 0 || round.gameSetId == 0) return scratch;
  if (auto bytes = CbReadRecordCopy(kGameDb, round.gameSetId)) {
    if (std::optional<GameSet> stored = parseGameSet(bytes->data(), bytes->size())) {
      scratch = std::move(*stored);
      scratch.id = round.gameSetId;
    }
  }
  return scratch;
}

const char16_t* scoreRowLabel(bool wide) { return wide ? u"score" : u"scr"; }

PlayerScorecardView playerScorecardView(const RoundRecord& round, const CourseRecord& course,
                                        int slot) {
  PlayerScorecardView view;
  const PlayerCard card = playerCard(round, course, slot);
  for (int b = 0; b < 2; ++b) {
    CardBlock& block = view.blocks[b];
    const NineTotals& totals = b == 0 ? card.front : card.back;
    block.totalLabel = b == 0 ? u"out" : u"in";
    for (int i = 0; i < 9; ++i) {
      const size_t c = static_cast<size_t>(i);
      // Block 0 covers holes 0 to 8 and block 1 holes 9 to 17, so i = 2 in the second block is
      // index 11, shown as hole 12.
      const HoleScore& hole = card.holes[9 * static_cast<size_t>(b) + static_cast<size_t>(i)];
      block.holeNumbers[c] = holeNumber(9 * b + i);
      block.scores[c].text = scoreText(hole);
      block.scores[c].style = scoreStyle(hole.gross, hole.par, hole.ringed);
      block.pars[c] = parText(hole.par);
    }
    block.scoreTotal = number(totals.gross);
    if (totals.allPars) block.parTotal = number(totals.par);
  }
  const NineTotals& all = card.total;
  const bool anyPlayed = all.played > 0;
  if (anyPlayed) view.lines.push_back({u"Total", number(all.gross), true});
  // After nine holes the strokes of those nine are the handicap that counts.
  const int handicap = all.played == 9 ? all.strokes : card.courseHandicap;
  view.lines.push_back({u"Hdcp", formatHandicapWhole(handicap), true});
  if (anyPlayed) {
    // The third line depends on the round: points under Stableford, net after exactly 9 or 18
    // holes, otherwise the standing against par. Net subtracts the handicap chosen above: 45 over
    // nine holes with 6 strokes gives 39, and 90 over eighteen with a course handicap of 12 gives
    // 78. With a handicap of 0 the line is dropped, as net would only repeat the gross.
    if ((round.roundFlags & kStablefordFlag) != 0) {
      view.lines.push_back({u"Points", number(all.points), true});
    } else if (all.played == 9 || all.played == kHoleCount) {
      if (handicap != 0) view.lines.push_back({u"Net", number(all.gross - handicap), true});
    } else {
      // Only the par of the played holes counts here: 23 strokes over five holes with a par of 20
      // reads "+3", whatever the par of the whole course.
      view.lines.push_back({u"Par", againstPar(all.gross - all.playedPar), true});
    }
  }
  if (card.puttsTracked) view.lines.push_back({u"Putts", number(all.putts), false});
  if (all.penalties != 0) view.lines.push_back({u"Penalties", number(all.penalties), false});
  return view;
}

void scorecardHoleChanged(RunChoices& choices, int hole) {
  if (hole == 0) choices.roundPage = ScorecardPage::front;
  if (hole == 10) choices.roundPage = ScorecardPage::back;
}

}  // namespace cb
