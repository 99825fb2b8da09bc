/*
 * Builds records, writes them to the open store and reads them back, turning a failed call into a
 * test failure. The checks are EXPECT because ASSERT cannot be used in functions that return a
 * value, so a helper carries on after a failure.
 */
#include "support/sample_records.h"

#include <gtest/gtest.h>

#include "platform/locale.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "store/store.h"

namespace cb::test {

uint32_t addPlayer(const NewPlayer& player) {
  PlayerRecord p{};
  toNarrow(player.card, p.cardName, sizeof p.cardName);
  toNarrow(player.name, p.name, sizeof p.name);
  p.handicapType = static_cast<uint8_t>(player.handicapType);
  p.handicapValue = static_cast<int16_t>(player.handicapValue);
  p.sex = static_cast<uint8_t>(player.sex);
  p.keepInList = player.keepInList ? 1 : 0;
  p.clubsInBag = player.clubsInBag;
  uint32_t id = 0;
  EXPECT_EQ(CbNewRecord(kPlayerDb, &p, sizeof p, &id, 1), 1);
  return id;
}

uint32_t addStartedRound() {
  CourseRecord c = blankCourse();
  c.teeName[0][0] = 'B';
  EXPECT_EQ(addCourse(c), WriteResult::saved);
  // The course has to be added before this, because the round is built from c.id.
  RoundRecord r = newRoundRecord(c.id, 0, 0, 0);
  r.startTime = 3900000000u;
  EXPECT_EQ(addRound(r, 0), WriteResult::saved);
  return r.id;
}

RoundRecord storedRound(uint32_t id) {
  RoundRecord round{};
  EXPECT_EQ(loadRound(id, round), 1) << "round " << id;
  return round;
}

GameSet storedGames(const RoundRecord& round) {
  // loadGameSet works on a copy, so the caller's round stays as it was.
  RoundRecord copy = round;
  GameSet set;
  EXPECT_EQ(loadGameSet(copy, set), 1) << "games of round " << round.id;
  return set;
}

}  // namespace cb::test
