// The demo's round in play started earlier on the day the demo is made, by the program's clock,
// so a new golfer's hole view shows the time a round takes; the season of finished rounds keeps
// its dates whatever the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "demo/demo_store.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "store/store.h"
#include "support/temp_store.h"
#include "text/times.h"

namespace cb {
namespace {

struct Day {
  const char* what;
  SystemTime now;
  const char* elapsed;  // what the hole view shows
  SystemTime start;
};

class DemoInPlay : public test::TempStoreTest, public ::testing::WithParamInterface<Day> {
 protected:
  void TearDown() override {
    setClockOverride(0);
    TempStoreTest::TearDown();
  }
};

TEST_P(DemoInPlay, TheRoundInPlayStartedTodayAndTheSeasonKeepsItsDates) {
  const Day& c = GetParam();
  setClockOverride(secondsFromSystemTime(c.now));
  ASSERT_EQ(fillDemoStore(session()), WriteResult::saved);
  int inPlay = 0, finished = 0;
  uint32_t lastFinished = 0;
  for (uint32_t id : CbRecordIds(kRoundDb)) {
    RoundRecord r{};
    ASSERT_EQ(loadRound(id, r), 1);
    if (r.finishTime == 0) {
      ++inPlay;
      EXPECT_EQ(r.startTime, secondsFromSystemTime(c.start));
      EXPECT_EQ(wideToUtf8(elapsedTimeText(r, timeNow())), c.elapsed);
    } else {
      ++finished;
      lastFinished = std::max(lastFinished, r.startTime);
    }
  }
  EXPECT_EQ(inPlay, 1);
  EXPECT_EQ(finished, 12 + 26);  // the season's, and Grace's year on her own before it
  EXPECT_EQ(lastFinished, secondsFromSystemTime({2024, 6, 1, 9, 30, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Days, DemoInPlay,
    ::testing::Values(
        Day{"afternoon", {2026, 3, 14, 15, 20, 0}, "2:23", {2026, 3, 14, 12, 57, 0}},
        Day{"justAfterMidnight", {2026, 3, 14, 1, 5, 0}, "1:05", {2026, 3, 14, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<Day>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace cb
