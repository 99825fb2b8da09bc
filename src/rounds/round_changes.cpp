#include "rounds/round_changes.h"

#include "rounds/round_record.h"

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
  round.roundFlags = withFlag(withFlag(round.roundFlags, kMetersFlag, meters), kStablefordFlag,
                              stableford);
  return saveAndTell(round);
}

}  // namespace cb
