/*
 * Changes the open round in two ways. The time and scoring changes write straight into the
 * session's round and then save it. The slot and player changes edit a copy and hand it to
 * commitRound, which stores it, with any handicap change carried into the games, in one batch, and
 * replaces the session's records only after the commit. Both ways return the store's result, and
 * the listener runs once the session holds the new values.
 */
#include "rounds/round_changes.h"

#include "players/handicap.h"
#include "players/player_rules.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "session/round_session.h"
#include "store/store.h"

namespace cb {
namespace {

// For changes already made in session.round itself: a failed save is reported only through the
// result, and the changed values stay in memory.
WriteResult saveAndTell(const RoundSession& session) {
  const WriteResult saved = saveRound(session.round, session.games.held);
  if (session.roundChanged) session.roundChanged();  // what is in memory changed either way
  return saved;
}

// Touches only the bits in mask: flags 0x05 with mask 0x04 turned off gives 0x01. The casts are
// needed because the bit operators work in int.
uint8_t withFlag(uint8_t flags, uint8_t mask, bool on) {
  return on ? uint8_t(flags | mask) : uint8_t(flags & ~mask);
}

// A course handicap change to carry into the games of the round.
struct Carry {
  int slot = -1;  // none
  int oldHandicap = 0;
  int newHandicap = 0;
};

// Stores a changed copy of the open round, carrying a handicap change into a copy of its game
// set first, all in one transaction; only then are the copies made the open ones.
WriteResult commitRound(RoundSession& session, const RoundRecord& round, const Carry& carry = {}) {
  GameSet games = session.games;
  // When the batch cannot begin there is nothing to abort, so this returns at once.
  WriteResult result = cbWrite(CbBeginBatch());
  if (!isSaved(result)) return result;
  if (carry.slot >= 0)
    result = adjustGameHandicaps(round, games, carry.slot, carry.oldHandicap, carry.newHandicap);
  // Skipped when the games could not be adjusted, so that either failure reaches the one abort
  // below and neither record is kept without the other.
  if (isSaved(result)) result = saveRound(round, games.held);
  if (!isSaved(result)) {
    CbAbortBatch();
    return result;
  }
  result = cbWrite(CbCommitBatch());
  if (!isSaved(result)) return result;
  // The session is replaced before the listener is called, so a view that redraws from the session
  // reads the new round.
  session.round = round;
  if (carry.slot >= 0) session.games = std::move(games);
  if (session.roundChanged) session.roundChanged();
  return result;
}

bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// Works the slot's course handicap out again in the copy; what to carry into the games.
Carry workOutHandicap(const RoundSession& session, RoundRecord& round, int slot, const Ask& ask) {
  // Works from the copy, so the caller must have put the new player or tee into it first.
  const CourseHandicapChange change =
      workOutCourseHandicap(round, session.course, session.games, slot, ask);
  Carry carry;
  // Must come before the slot is overwritten below, since the old handicap is read from it: a
  // change from 12 to 15 carries {slot, 12, 15}.
  if (change.adjustGames) carry = {slot, round.slots[slot].courseHandicap, change.value};
  round.slots[slot].courseHandicap = change.value;
  return carry;
}

}  // namespace

WriteResult changeRoundTimes(RoundSession& session, uint32_t startTime, uint32_t finishTime) {
  RoundRecord& round = session.round;
  round.startTime = startTime;
  if (round.finishTime != 0) round.finishTime = finishTime;
  return saveAndTell(session);
}

WriteResult changeRoundScoring(RoundSession& session, bool meters, bool stableford) {
  RoundRecord& round = session.round;
  // The inner call settles the meters bit and the outer one the Stableford bit; the round's other
  // flags pass through both unchanged.
  round.roundFlags =
      withFlag(withFlag(round.roundFlags, kMetersFlag, meters), kStablefordFlag, stableford);
  return saveAndTell(session);
}

}  // namespace cb

namespace cb {

WriteResult changeSlotPlayer(RoundSession& session, int slot, uint32_t playerId, const Ask& ask) {
  if (!playerAllowedInSlot(playerId, slot)) return WriteResult::refused;
  RoundRecord round = session.round;
  round.slots[slot].playerId = playerId;
  const Carry carry = workOutHandicap(session, round, slot, ask);
  return commitRound(session, round, carry);
}

WriteResult eraseSlotPlayer(RoundSession& session, int slot) {
  if (eraseRefusal(session.round, session.games, slot) != EraseRefusal::none)
    return WriteResult::refused;
  RoundRecord round = session.round;
  round.slots[slot].playerId = 0;
  round.slots[slot].courseHandicap = 0;
  // No carry is passed, so its slot stays -1 and the game set is left alone; a player in a game
  // was refused above.
  return commitRound(session, round);
}

WriteResult changeSlotTee(RoundSession& session, int slot, int tee, const Ask& ask) {
  if (!validSlot(slot) || tee < 0 || tee >= 5) return WriteResult::refused;
  RoundRecord round = session.round;
  round.slots[slot].tee = static_cast<uint8_t>(tee);
  Carry carry;
  // An empty slot takes the tee alone: its handicap stays as it is and nothing is carried.
  if (round.slots[slot].playerId != 0) carry = workOutHandicap(session, round, slot, ask);
  return commitRound(session, round, carry);
}

WriteResult changeSlotHandicap(RoundSession& session, int slot, int8_t handicap, bool adjustGames) {
  if (!validSlot(slot)) return WriteResult::refused;
  RoundRecord round = session.round;
  Carry carry;
  // The games follow only when asked to and when the slot's player is in one; the slot itself
  // takes the new handicap in either case.
  if (adjustGames && isPlayerInAnyGame(round, session.games, slot))
    carry = {slot, round.slots[slot].courseHandicap, handicap};
  round.slots[slot].courseHandicap = handicap;
  return commitRound(session, round, carry);
}

// Takes all five slots in one commit. The handicaps are stored as entered, neither worked out
// again from the tees nor carried into the games, and the meters flag keeps its value.
WriteResult changeRoundPlayers(RoundSession& session, const RoundPlayersEntry& entry) {
  RoundRecord round = session.round;
  round.puttsMask = entry.puttsMask & kAllSlotsPutt;
  round.roundFlags = withFlag(round.roundFlags, kStablefordFlag, entry.stableford);
  for (int s = 0; s < kSlotCount; ++s) {
    if (entry.tees[s] >= 0 && entry.tees[s] < 5)
      round.slots[s].tee = static_cast<uint8_t>(entry.tees[s]);
    round.slots[s].courseHandicap = entry.handicaps[s];
  }
  return commitRound(session, round);
}

}  // namespace cb
