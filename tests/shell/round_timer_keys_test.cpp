// The round timer with the keys only: a round not started gets the start the golfer sets with the
// arrows on the start picker, stored through the rounds logic; Done on a picker left alone and
// Cancel after a change leave the round not started.
#include <gtest/gtest.h>

#include "kit/dialogs.h"
#include "kit/session.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "shell/screens/shell_screens.h"
#include "shell/ui_fixture.h"
#include "support/keys.h"
#include "support/sample_records.h"
#include "text/times.h"

namespace cb {
namespace {

namespace timer = ids::roundTimer;

class RoundTimerKeys : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    setClockOverride(secondsFromSystemTime({2025, 9, 6, 8, 40, 0}));
    CourseRecord c = blankCourse();
    c.teeName[0][0] = 'B';
    ASSERT_EQ(addCourse(c), WriteResult::saved);
    RoundRecord r = newRoundRecord(c.id, 0, 0, 0);
    ASSERT_EQ(addRound(r, 0), WriteResult::saved);
    roundId = r.id;
    ASSERT_TRUE(loadSelectedRound(session(), roundId, true));
  }
  void TearDown() override {
    setClockOverride(0);
    UiTest::TearDown();
  }
  RoundRecord stored() const { return test::storedRound(roundId); }
  // Opens the timer; fn presses the keys while it is up. Its result.
  intptr_t timer(std::function<void(Window*)> fn) {
    onNextDialog([fn](Window* d) {
      processEvents();  // as the golfer's first key finds the screen: shown and active
      int control = 0;
      EXPECT_EQ(test::keyboardDialog(&control), d) << test::describeFocus();
      EXPECT_EQ(control, timer::start) << test::describeFocus();
      fn(d);
    });
    return open(dlg::roundTimer);
  }
  uint32_t roundId = 0;
};

TEST_F(RoundTimerKeys, ARoundNotStartedTakesTheStartSetWithTheArrows) {
  const uint32_t now = timeNow();
  // Done with the picker as it opened: still not started.
  EXPECT_EQ(timer([&](Window* d) {
              EXPECT_TRUE(isItemEnabled(d, timer::start));
              EXPECT_FALSE(isItemEnabled(d, timer::finish));
              EXPECT_EQ(dateTime(d, timer::start), now);
              test::leftSoftKey();  // Done
            }),
            1);
  EXPECT_EQ(stored().startTime, 0u);

  // Cancel after a change: nothing changes.
  EXPECT_EQ(timer([&](Window* d) {
              test::pressKey(Qt::Key_Down);
              EXPECT_LT(dateTime(d, timer::start), now);
              test::rightSoftKey();  // Cancel
            }),
            0);
  EXPECT_EQ(stored().startTime, 0u);
  EXPECT_EQ(session().round.startTime, 0u);

  // An earlier start set with the arrows is the round's start; it is still not finished.
  uint32_t set = 0;
  EXPECT_EQ(timer([&](Window* d) {
              test::pressKey(Qt::Key_Down);
              test::pressKey(Qt::Key_Down);
              set = dateTime(d, timer::start);
              EXPECT_LT(set, now);
              test::leftSoftKey();
            }),
            1);
  ASSERT_NE(set, 0u);
  const RoundRecord after = stored();
  EXPECT_EQ(after.startTime, set);
  EXPECT_EQ(after.finishTime, 0u);
  EXPECT_EQ(session().round.startTime, set);
}

}  // namespace
}  // namespace cb
