/*
 * Turns what is typed for a hole into changes of the round, decides what follows when play moves
 * on, and builds the texts shown for a hole. Typing changes the round in memory through
 * enterStrokes; saveHoleEntries then writes strokes and putts together and stores the round, while
 * endPlay and startRoundTimer store it for the clock. The texts are computed from the round,
 * course and games passed in, so they follow the latest entry without a refresh step. Holes are
 * indexes from 0, and totals walk them by playing position, because a round may start on the 10th.
 */
#include "rounds/hole_play.h"

#include <algorithm>

#include "games/game_money.h"
#include "games/game_standing.h"
#include "games/game_types.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rules/hole_rules.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {

namespace {

// The range test comes first so that a slot from outside is never used as an index; playerId 0
// marks an empty slot.
bool hasPlayer(const RoundRecord& round, int slot) {
  return slot >= 0 && slot < kSlotCount && round.slots[slot].playerId != 0;
}

// hasPlayer goes first because it also bounds the shift: bit n of puttsMask belongs to slot n.
bool keepsPutts(const RoundRecord& round, int slot) {
  return hasPlayer(round, slot) && (round.puttsMask & (1u << slot)) != 0;
}

// The symbol of one shot: its result, else its miss, else a cross for anything entered.
char16_t shotSymbol(const ShotSummary& shot) {
  // Masking compares the whole result field, so a save (0x3000) is not taken for a green (0x2000)
  // and falls through to the miss tests.
  switch (shot.flags & kShotResultMask) {
    case kShotResultFairway:
      return u'F';
    case kShotResultGreen:
      return u'G';
  }
  switch (shot.flags & kShotMissDirectionMask) {
    case kShotMissLeft:
      return u'<';
    case kShotMissRight:
      return u'>';
  }
  // Reached when there is no single left or right miss, so a shot both left and short shows '<'
  // and not 'v'.
  switch (shot.flags & kShotMissLengthMask) {
    case kShotMissShort:
      return u'v';
    case kShotMissLong:
      return u'^';
  }
  // A blank means nothing was entered at all; shotSummaryText relies on that to tell an empty shot
  // from one with just a length or a club.
  return shot.length != 0 || shot.flags != 0 ? u'\u00D7' : u' ';
}

bool anyValue(const ShotSummary& shot) { return shot.length != 0 || shot.flags != 0; }

}  // namespace

int rowCount(const RoundRecord& round) { return hasPlayer(round, 4) ? 5 : 4; }

// A later scored hole replaces an earlier one, so gaps do not stop the walk: with positions 0, 1
// and 4 scored, the hole at position 4 is returned.
int firstHoleToShow(const RoundRecord& round) {
  int shown = firstHole(round);
  for (int position = 0; position < kHoleCount; ++position) {
    const int hole = holeAtPosition(round, position);
    if (isHoleScored(round, 0, hole)) shown = hole;
  }
  return shown;
}

// --- What the golfer types ----------------------------------------------------------------------

uint8_t fieldValue(std::u16string_view text) {
  // An unsigned number as the field holds it; leading blanks pass, anything else ends it.
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  // The cap keeps a long run of digits from overflowing: the largest step is 1000000 * 10 + 9,
  // well inside 32 bits.
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min<uint32_t>(value * 10 + uint32_t(text[i] - u'0'), 1000000);
  // The low byte is kept, not the nearest limit: "300" gives 300 - 256 = 44.
  return uint8_t(value & 0xFF);
}

StrokesEntered enterStrokes(RoundRecord& round, const CourseRecord& course, int slot, int hole,
                            std::u16string_view text, bool ringedBogey) {
  StrokesEntered out;
  if (!hasPlayer(round, slot) || !validHole(hole)) return out;
  PlayerSlot& player = round.slots[slot];
  player.gross[hole] = fieldValue(text);
  // The score is stored before this test, so clearing slot 0's field on a finished round reopens
  // it. The test looks at slot 0 whichever slot was typed into.
  if (round.finishTime != 0 && !isHoleScored(round, 0, hole)) round.finishTime = 0;
  if (slot == 0 && hole != firstHole(round) && !isHoleScored(round, 0, previousHole(hole)))
    out.wrongHole = true;
  // The text itself is compared, since an empty field also has the value 0 but means no score, not
  // a pick-up.
  if ((round.roundFlags & kStablefordFlag) != 0 && text == u"0") {
    const int strokes = handicapStrokes(round, course, slot, hole, player.courseHandicap);
    // Par 4 with one handicap stroke rings 4 + 1 + 2 = 7, or 6 with ringedBogey. The clamp below
    // keeps the result from becoming 0, which would read as unscored, or from wrapping in the
    // byte.
    const int ringed = slotPar(round, course, slot, hole) + strokes + (ringedBogey ? 1 : 2);
    player.gross[hole] = uint8_t(std::clamp(ringed, 1, 255));
    player.holeMarks[hole] = uint16_t(player.holeMarks[hole] | kMarkRinged);
    out.pickedUp = true;
  } else {
    // Any other entry replaces a pick-up, so the ring goes while the hole's other marks stay.
    player.holeMarks[hole] = uint16_t(player.holeMarks[hole] & ~kMarkRinged);
  }
  out.gross = player.gross[hole];
  // "1" waits for a second digit, "12" and "7" move on. The empty test must stand before front(),
  // which is undefined on an empty view.
  out.advance = text.size() == 2 || text.empty() || text.front() != u'1';
  return out;
}

WriteResult saveHoleEntries(RoundRecord& round, const CourseRecord& course, int hole,
                            const HoleEntries& entries, const HeldGameCount& held) {
  if (!validHole(hole)) return WriteResult::refused;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hasPlayer(round, s)) continue;
    PlayerSlot& player = round.slots[s];
    player.gross[hole] = uint8_t(std::clamp(entries.strokes[s], 0, 255));
    // A negative count means the row has no putts field, so the stored putts are left as they are.
    if (!keepsPutts(round, s) || entries.putts[s] < 0) continue;
    player.putts[hole] = uint8_t(std::min(entries.putts[s], 255));
    // One putt for par after a chip onto the green: up and down.
    ShotSummary& chip = player.chip[hole];
    // Both values were written just above, so the test sees the new entries. On a par 4 with gross
    // 4 and one putt, chip flags 0x2005 become 0x3005: the club bits survive and just the result
    // changes.
    if (player.putts[hole] == 1 && player.gross[hole] == slotPar(round, course, s, hole) &&
        (chip.flags & kShotResultMask) == kShotResultGreen)
      chip.flags = uint16_t((chip.flags & ~kShotResultMask) | kShotResultSave);
  }
  return saveRound(round, held);
}

std::u16string puttsFieldText(const RoundRecord& round, int slot, int hole) {
  if (!hasPlayer(round, slot) || !validHole(hole)) return {};
  const PlayerSlot& player = round.slots[slot];
  if (player.putts[hole] != 0) return formatText(u"%d", {int(player.putts[hole])});
  // A stored 0 cannot tell "no putts" from "not entered"; a gross score decides it. A ringed hole
  // was picked up, so its field stays blank.
  if (player.gross[hole] != 0 && (player.holeMarks[hole] & kMarkRinged) == 0) return u"0";
  return {};
}

// --- Moving on ----------------------------------------------------------------------------------

std::optional<int> tooManyPutts(const RoundRecord& round, int hole, int from) {
  if (!validHole(hole)) return std::nullopt;
  for (int s = std::max(from, 0); s < kSlotCount; ++s) {
    const PlayerSlot& player = round.slots[s];
    // An unscored hole is skipped first, or 0 putts against 0 strokes would be reported. With
    // gross 4, 4 putts are reported and 3 are not. Passing the returned row plus one as from finds
    // the next such row.
    if (keepsPutts(round, s) && player.gross[hole] != 0 && player.putts[hole] >= player.gross[hole])
      return s;
  }
  return std::nullopt;
}

bool doneInNineOffered(const RoundRecord& round, int hole) {
  // Hole indexes start at 0, so 8 is the 9th hole and 17 the 18th. Rounds started on another hole
  // get no offer.
  return (round.startHole == 0 && hole == 8) || (round.startHole == 9 && hole == 17);
}

bool startTimerOffered(const RoundRecord& round, int hole) { return hole == firstHole(round); }

EndOfPlay endPlay(RoundRecord& round, int hole, uint32_t now, const HeldGameCount& held) {
  if (hole != ninthHole(round) && hole != lastHole(round)) return EndOfPlay::roundList;
  // An existing finish time is kept, so ending the round again does not lengthen it. Without a
  // score from slot 0 the round stays unfinished, yet the summary still follows.
  if (isHoleScored(round, 0, hole) && round.finishTime == 0) {
    round.finishTime = now;
    saveRound(round, held);
  }
  return EndOfPlay::summary;
}

WriteResult startRoundTimer(RoundRecord& round, uint32_t now, const HeldGameCount& held) {
  round.startTime = now;
  // A leftover finish time would freeze elapsedTimeText at the old end.
  round.finishTime = 0;
  return saveRound(round, held);
}

// --- What the view shows ------------------------------------------------------------------------

std::u16string holeInfoLine(const RoundRecord& round, CourseRecord& course, int tee, int hole) {
  if (!validTee(tee) || !validHole(hole)) return {};
  std::u16string line;
  const bool meters = isMeters(round);
  if (int length = holeLengthIn(course, tee, hole, meters); length != 0)
    line = formatText(u"%d %s  ", {length, meters ? std::u16string(u"M") : loadText(txt::yards)});
  // This must run before the par is added to the line below, so that the text shows the filled-in
  // value. It is why the course is not const here.
  if (course.par[tee][hole] == 0) {
    // Every hole has a par: a missing one becomes 4, in the course too.
    course.par[tee][hole] = 4;
    saveCourse(course);
  }
  line += formatText(u"Par %d", {coursePar(course, tee, hole)});
  if (int index = strokeIndex(course, tee, hole); index != 0)
    line += formatText(u"  Hcp %d", {index});
  return line;
}

std::u16string runningTotalText(const RoundRecord& round, const CourseRecord& course, int slot,
                                int hole) {
  if (!hasPlayer(round, slot) || !validHole(hole)) return {};
  const bool stableford = (round.roundFlags & kStablefordFlag) != 0;
  int sum = 0, par = 0, points = 0;
  for (int position = 0; position <= holePosition(round, hole); ++position) {
    const int h = holeAtPosition(round, position);
    // Unscored holes add neither strokes nor par, so the total compares played holes alone: 5 on a
    // par 4, a gap, then 5 on a par 5 gives 10 - 9, "+1".
    if (!isHoleScored(round, slot, h)) continue;
    sum += round.slots[slot].gross[h];
    par += slotPar(round, course, slot, h);
    points += stablefordPoints(round, course, slot, h);
  }
  if (stableford) return formatText(u"%d", {points});
  // Nothing scored yet must stay blank; the next test would otherwise show "e" for 0 against 0.
  // Stableford has already returned, and shows 0 points from the start.
  if (sum == 0) return {};
  if (sum == par) return u"e";
  return formatText(u"%+d", {sum - par});
}

std::u16string strokeMarkText(const RoundRecord& round, const CourseRecord& course,
                              const GameEntry* selectedGame, int slot, int hole) {
  if (!hasPlayer(round, slot) || !validHole(hole)) return {};
  // Without a stroke index for the slot's own tee, strokes cannot be assigned to holes, so no mark
  // is shown.
  if (strokeIndex(course, slotTee(round, slot), hole) == 0) return {};
  int handicap = round.slots[slot].courseHandicap;
  if (selectedGame && (selectedGame->options & kUseHandicaps) != 0 &&
      playsGame(*selectedGame, slot))
    handicap = selectedGame->handicaps[slot];
  return strokeMark(handicapStrokes(round, course, slot, hole, handicap));
}

std::u16string shotSummaryText(const PlayerSlot& slot, int hole) {
  if (!validHole(hole)) return {};
  const ShotSummary& drive = slot.drive[hole];
  const ShotSummary& approach = slot.approach[hole];
  const ShotSummary& chip = slot.chip[hole];
  const char16_t first = shotSymbol(drive);
  std::u16string text(1, first);
  // A missing drive takes two blanks instead of one, before the separating blank. A fairway drive
  // with a save gives "F S"; a save alone gives three blanks and "S".
  if (first == u' ') text += u' ';
  text += u' ';
  // The chip's save and bunker outrank the approach; a chip with other values shows as a cross
  // only when the approach is blank.
  if ((chip.flags & kShotResultMask) == kShotResultSave) return text + u'S';
  if ((chip.flags & kShotLieMask) == kShotLieBunker) return text + u'B';
  const char16_t second = shotSymbol(approach);
  if (second != u' ') return text + second;
  if (anyValue(chip)) return text + u'\u00D7';
  return first == u' ' ? std::u16string() : text + second;
}

std::u16string gamePointsMark(const RoundRecord& round, const GameEntry& game, int slot, int hole) {
  if (!validHole(hole) || slot < 0 || slot >= kSlotCount) return {};
  const uint16_t marks = round.slots[slot].holeMarks[hole];
  std::u16string cross(1, u'\u00D7');  // not const: returned, it is moved
  switch (game.type) {
    case 11:  // greenies: closest to the pin
      return (marks & kMarkClosestToPin) ? cross : std::u16string();
    case 12:  // nicklauses: longest drive
      return (marks & kMarkLongestDrive) ? cross : std::u16string();
    case 13:  // bingo-bango-bongo
      return (marks & (kMarkBingo | kMarkBongo | kMarkBango)) ? cross : std::u16string();
    case kWolf3someType:
    case kWolfType:
      if (wolfSlot(game, hole) == slot) return u"<";
      if (wolfPartner(game, hole) == slot) return cross;
      return {};
    case kCustomType:
      if (!playsGame(game, slot)) return {};
      return formatText(u"%d", {customPoints(game, hole, slot)});
    default:
      return {};
  }
}

std::u16string gameListLine(const RoundRecord& round, const GameEntry& game,
                            const PlayerInitials& initials) {
  return gameDisplayName(round, game) + u"  " + gamePlayersText(game, initials);
}

GameStatus gameStatus(const RoundRecord& round, const CourseRecord& course, const GameSet& set,
                      int game, int hole, bool fallback) {
  GameStatus status;
  // The index is checked against the games in use before the entry is read; on failure the default
  // status, not shown, goes back.
  if (game < 0 || game >= gamesInUse(round, set) || !validHole(hole)) return status;
  const GameEntry& entry = set.entries[size_t(game)];
  if (!gameEntryUsable(entry)) return status;
  int used = hole;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hasPlayer(round, s) || !playsGame(entry, s) || isHoleScored(round, s, hole)) continue;
    if (!fallback) return status;
    // One player of the game without a score is enough to step back, and by one hole only, so the
    // loop ends here.
    used = hole == 0 ? 0 : hole - 1;
    break;
  }
  status.shown = true;
  // The standings screen's figures, so the two never disagree (a Nassau shows its bets).
  Standing standings[kSlotCount];
  gameStandings(round, course, entry, used, standings);
  bool behind = false;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!hasPlayer(round, s) || !playsGame(entry, s)) continue;
    status.texts[s] = standingText(standings[s], u'=');
    const Standing& st = standings[s];
    // Two down (one down when the game presses at one down), in whole stakes or holes.
    const bool down =
        st.units < -st.divisor || ((entry.options & kPressOneDown) != 0 && st.units < 0);
    behind = behind || down;
  }
  const int first = firstHole(round);
  // A press needs room for another game and a hole slot 0 has not scored. The first hole of either
  // nine is ruled out: for a start at index 9 those are 9 and (9 + 9) % 18 = 0.
  const bool possible = gamesInUse(round, set) < kMaxGames && !isHoleScored(round, 0, hole) &&
                        hole != first && hole != (first + 9) % kHoleCount;
  status.pressAvailable = possible && (entry.options & kPresses) != 0 &&
                          (entry.options & (kAutoPress | kPressed)) == 0 && behind;
  return status;
}

std::u16string elapsedTimeText(const RoundRecord& round, uint32_t now) {
  if (round.startTime == 0) return u"0:00";
  const uint32_t end = round.finishTime != 0 ? round.finishTime : now;
  // The comparison guards the unsigned subtraction: a clock set back before the start would
  // otherwise wrap to a huge time. 7500 seconds are 125 minutes, shown as "2:05".
  const uint32_t seconds = end > round.startTime ? end - round.startTime : 0;
  const uint32_t minutes = seconds / 60;
  return formatText(u"%u:%02u", {minutes / 60, minutes % 60});
}

}  // namespace cb
