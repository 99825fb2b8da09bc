// The open round's games as the session holds them: a round whose game set cannot be read opens
// without games, keeps its stored count through play and reopening, and takes its games up again
// once the set is back. Another session knows nothing of what this one holds.
#include "session/round_session.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kit/session.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "rounds/round_list.h"
#include "store/store.h"
#include "support/sample_records.h"
#include "support/temp_store.h"

namespace cb {
namespace {

class OpenRoundGames : public test::TempStoreTest {
 protected:
  // A round on a course of one tee with two games, stored.
  void SetUp() override {
    TempStoreTest::SetUp();
    CourseRecord course = blankCourse();
    std::strcpy(course.teeName[0], "Blue");
    ASSERT_EQ(addCourse(course), WriteResult::saved);
    RoundRecord round = newRoundRecord(course.id, 0, 0, 0);
    round.startTime = 3900000000u;
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    GameSet set;
    for (int g = 0; g < 2; ++g) {
      ASSERT_NE(addEntry(round, set), nullptr);
      ++round.gameCount;
    }
    ASSERT_EQ(saveRound(round), WriteResult::saved);
    ASSERT_EQ(saveGameSet(set), WriteResult::saved);
    roundId = round.id;
    setId = set.id;
  }
  uint32_t roundId = 0;
  uint32_t setId = 0;
};

TEST_F(OpenRoundGames, AnUnreadableSetIsKeptThroughPlayAndReopeningUntilItIsBack) {
  std::optional<std::vector<uint8_t>> bytes = CbReadRecordCopy(kGameDb, setId);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(CbDeleteRecord(kGameDb, setId), 1);  // not yet restored from the desktop

  RoundSession& open = session();
  ASSERT_EQ(openRound(open, roundId), 1);
  EXPECT_EQ(open.round.gameCount, 0);
  EXPECT_EQ(open.games.held.of(roundId), 2);
  // Scoring a hole saves the round; the stored count stays.
  HoleEntries entries;
  entries.strokes[0] = 5;
  ASSERT_EQ(saveHoleEntries(open.round, open.course, 0, entries, open.games.held),
            WriteResult::saved);
  EXPECT_EQ(test::storedRound(roundId).gameCount, 2);
  EXPECT_EQ(test::storedRound(roundId).slots[0].gross[0], 5);
  // Resumed again while the set is still missing: without games, still held.
  ASSERT_EQ(openRound(open, roundId), 1);
  EXPECT_EQ(open.round.gameCount, 0);
  EXPECT_EQ(open.games.held.of(roundId), 2);

  // A session of its own (the command line's, say) reads the round as it is stored.
  RoundSession other;
  ASSERT_EQ(loadSelectedRound(other, roundId, false), 1);
  EXPECT_EQ(other.round.gameCount, 2);
  EXPECT_EQ(other.games.held.of(roundId), 0);

  // The set is back: opening takes its games up and lets the held count go.
  uint32_t sameId = setId;
  ASSERT_EQ(CbNewRecord(kGameDb, bytes->data(), static_cast<uint32_t>(bytes->size()), &sameId, 0),
            1);
  ASSERT_EQ(openRound(open, roundId), 1);
  EXPECT_EQ(open.round.gameCount, 2);
  EXPECT_EQ(open.games.id, setId);
  EXPECT_EQ(open.games.held.of(roundId), 0);
}

}  // namespace
}  // namespace cb
