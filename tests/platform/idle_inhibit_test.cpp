// "Keep device powered on" against a real D-Bus daemon of the test's own, which stands for both
// the session and the system bus: a screen saver or a login manager served by this process on
// its own connection (and thread) records what the program asks. A round in play with the
// setting on is kept awake, through the screen saver or else logind, and let go of when it is put
// away; with the setting off nothing is asked. (The GPS setup screen, where the golfer ticks the
// box, is tested with the GPS screens.)

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/power.h"
#include "platform/window_fixture.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "session/round_session.h"
#include "store/settings.h"
#include "support/fake_idle_inhibitor.h"
#include "support/private_bus.h"
#include "support/sample_records.h"
#include "support/temp_store.h"

namespace cb {
namespace {

using test::kInhibit;
using test::kLogin;
using test::kScreenSaver;
using test::Served;

class KeepAwake : public test::WindowLayerTest {
 protected:
  void SetUp() override {
    WindowLayerTest::SetUp();
    setKeepAwakeService(keepAwake);  // as the program's start-up wires it
    bus = std::make_unique<test::PrivateBus>();
    if (bus->address().empty()) GTEST_SKIP() << "dbus-daemon is not installed (dbus-daemon)";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address().c_str(), 1);
    roundId = test::addStartedRound();
    ASSERT_NE(roundId, 0u);
  }
  void TearDown() override {
    forgetOpenRound(play);
    keepAwake(false);
    test::useNoDesktopBus();  // as every other test has it
    bus.reset();
    setKeepAwakeService(nullptr);
    WindowLayerTest::TearDown();
  }
  static void setting(bool on) { ASSERT_EQ(writeDwordSetting(kGpsNoSuspendValue, on ? 1 : 0), 1); }
  std::unique_ptr<test::PrivateBus> bus;
  uint32_t roundId = 0;
  RoundSession play;  // the round the golfer has open
};

TEST_F(KeepAwake, TheScreenSaverIsHeldWhileARoundIsInPlayWithTheSettingOn) {
  Served saver(bus->address(), kScreenSaver, "/org/freedesktop/ScreenSaver");
  // Off: a round in play asks nothing.
  setting(false);
  ASSERT_EQ(openRound(play, roundId), 1);
  ASSERT_TRUE(play.inPlay);
  forgetOpenRound(play);
  EXPECT_TRUE(saver.service().calls().empty());
  EXPECT_FALSE(keptAwake());

  // On: resumed, and the hole view opening on it, is one inhibition; putting it away ends it.
  setting(true);
  ASSERT_EQ(openRound(play, roundId), 1);
  setRoundInPlay(play, true);
  EXPECT_TRUE(keptAwake());
  EXPECT_EQ(saver.service().calls(), std::vector<std::string>{kInhibit});
  forgetOpenRound(play);
  EXPECT_FALSE(keptAwake());
  EXPECT_EQ(saver.service().calls(), (std::vector<std::string>{kInhibit, "UnInhibit 7"}));

  // A new round is not in play until its hole view opens.
  ASSERT_EQ(openRound(play, roundId), 1);
  forgetOpenRound(play);
  RoundRecord fresh = newRoundRecord(play.round.courseId, 0, 0, 0);
  ASSERT_EQ(addRound(fresh, 0), WriteResult::saved);
  ASSERT_EQ(openRound(play, fresh.id), 1);
  EXPECT_FALSE(keptAwake());
  EXPECT_EQ(saver.service().calls().size(), 4u);
}

TEST_F(KeepAwake, LogindsIdleLockWhenNoScreenSaverAnswers) {
  Served login(bus->address(), kLogin, "/org/freedesktop/login1");
  setting(true);
  ASSERT_EQ(openRound(play, roundId), 1);
  EXPECT_TRUE(keptAwake());
  EXPECT_EQ(login.service().calls(),
            std::vector<std::string>{"Inhibit idle Caddiebrain A round of golf is in play block"});
  EXPECT_TRUE(login.service().lockHeld());
  forgetOpenRound(play);
  EXPECT_FALSE(keptAwake());
  EXPECT_FALSE(login.service().lockHeld());  // the lock ends as its descriptor closes
}

}  // namespace
}  // namespace cb
