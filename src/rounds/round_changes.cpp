#include "rounds/round_changes.h"

#include "players/handicap.h"
#include "players/player_rules.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "store/store.h"

namespace cb {
namespace {

void (*gListener)() = nullptr;

int saveAndTell(const RoundRecord& round) {
  int saved = saveRound(round);
  if (gListener) gListener();  // what is in memory changed either way
  return saved;
}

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
int commitRound(const RoundRecord& round, const Carry& carry = {}) {
  GameSet games = currentGameSet();
  if (CbBeginBatch() != 1) return 0;
  if ((carry.slot >= 0 &&
       adjustGameHandicaps(round, games, carry.slot, carry.oldHandicap, carry.newHandicap) != 1) ||
      saveRound(round) != 1) {
    CbAbortBatch();
    return 0;
  }
  if (CbCommitBatch() != 1) return 0;
  currentRound() = round;
  if (carry.slot >= 0) currentGameSet() = std::move(games);
  if (gListener) gListener();
  return 1;
}

bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// Works the slot's course handicap out again in the copy; what to carry into the games.
Carry workOutHandicap(RoundRecord& round, int slot, const Ask& ask) {
  const CourseHandicapChange change =
      workOutCourseHandicap(round, currentCourse(), currentGameSet(), slot, ask);
  Carry carry;
  if (change.adjustGames) carry = {slot, round.slots[slot].courseHandicap, change.value};
  round.slots[slot].courseHandicap = change.value;
  return carry;
}

}  // namespace

void setRoundChangedListener(void (*listener)()) { gListener = listener; }

int changeRoundTimes(uint32_t startTime, uint32_t finishTime) {
  RoundRecord& round = currentRound();
  round.startTime = startTime;
  if (round.finishTime != 0) round.finishTime = finishTime;
  return saveAndTell(round);
}

int changeRoundScoring(bool meters, bool stableford) {
  RoundRecord& round = currentRound();
  round.roundFlags =
      withFlag(withFlag(round.roundFlags, kMetersFlag, meters), kStablefordFlag, stableford);
  return saveAndTell(round);
}

}  // namespace cb

namespace cb {

int changeSlotPlayer(int slot, uint32_t playerId, const Ask& ask) {
  if (!playerAllowedInSlot(playerId, slot)) return 0;
  RoundRecord round = currentRound();
  round.slots[slot].playerId = playerId;
  const Carry carry = workOutHandicap(round, slot, ask);
  return commitRound(round, carry);
}

int eraseSlotPlayer(int slot) {
  if (eraseRefusal(currentRound(), currentGameSet(), slot) != EraseRefusal::none) return 0;
  RoundRecord round = currentRound();
  round.slots[slot].playerId = 0;
  round.slots[slot].courseHandicap = 0;
  return commitRound(round);
}

int changeSlotTee(int slot, int tee, const Ask& ask) {
  if (!validSlot(slot) || tee < 0 || tee >= 5) return 0;
  RoundRecord round = currentRound();
  round.slots[slot].tee = static_cast<uint8_t>(tee);
  Carry carry;
  if (round.slots[slot].playerId != 0) carry = workOutHandicap(round, slot, ask);
  return commitRound(round, carry);
}

int changeSlotHandicap(int slot, int8_t handicap, bool adjustGames) {
  if (!validSlot(slot)) return 0;
  RoundRecord round = currentRound();
  Carry carry;
  if (adjustGames && isPlayerInAnyGame(round, currentGameSet(), slot))
    carry = {slot, round.slots[slot].courseHandicap, handicap};
  round.slots[slot].courseHandicap = handicap;
  return commitRound(round, carry);
}

int changeRoundPlayers(const RoundPlayersEntry& entry) {
  RoundRecord round = currentRound();
  round.puttsMask = entry.puttsMask & kAllSlotsPutt;
  round.roundFlags = withFlag(round.roundFlags, kStablefordFlag, entry.stableford);
  for (int s = 0; s < kSlotCount; ++s) {
    if (entry.tees[s] >= 0 && entry.tees[s] < 5)
      round.slots[s].tee = static_cast<uint8_t>(entry.tees[s]);
    round.slots[s].courseHandicap = entry.handicaps[s];
  }
  return commitRound(round);
}

}  // namespace cb
