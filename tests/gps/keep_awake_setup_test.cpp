// The GPS setup screen's "Keep device powered on", ticked with the keys as a golfer does, against
// a D-Bus daemon of the test's own that stands for both the session and the system bus: a desktop
// that can keep itself awake is asked at once for the round in play; one that cannot (no screen
// saver, no logind) is named once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gps/screens/gps_screens.h"
#include "kit/dialogs.h"
#include "platform/power.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "support/fake_idle_inhibitor.h"
#include "support/keys.h"
#include "support/private_bus.h"
#include "support/sample_records.h"

namespace cb {
namespace {

class KeepAwakeSetup : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    bus = std::make_unique<test::PrivateBus>();
    if (bus->address().empty()) GTEST_SKIP() << "dbus-daemon is not installed (dbus-daemon)";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address().c_str(), 1);
    const uint32_t round = test::addStartedRound();
    ASSERT_NE(round, 0u);
    ASSERT_EQ(writeDwordSetting(kGpsNoSuspendValue, 0), 1);
    ASSERT_EQ(openRound(session(), round), 1);
  }
  void TearDown() override {
    forgetOpenRound(session());
    keepAwake(false);
    test::useNoDesktopBus();  // as every other test has it
    bus.reset();
    UiTest::TearDown();
  }
  std::unique_ptr<test::PrivateBus> bus;
};

// Tab to the box on the GPS setup screen and tick it with Space, as the golfer does; Done.
void tickNoSuspend(int presses) {
  namespace setup = ids::gpsSetup;
  Window* d = topDialog();
  int at = 0;
  for (int i = 0; i < 20 && !(test::keyboardDialog(&at) == d && at == setup::noSuspend); ++i)
    test::pressKey(Qt::Key_Tab);
  ASSERT_EQ(at, setup::noSuspend) << test::describeFocus();
  for (int i = 0; i < presses; ++i) test::pressKey(Qt::Key_Space);
  test::leftSoftKey();  // Done
}

TEST_F(KeepAwakeSetup, SaysOnceWhenNothingCanKeepTheDesktopAwake) {
  onNextDialog([](Window*) {
    processEvents();
    tickNoSuspend(3);  // on, off, on again: told once
  });
  EXPECT_EQ(open(dlg::gpsSetup), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].number, 7275);
  EXPECT_EQ(dwordSetting(kGpsNoSuspendValue), 1u);
  EXPECT_FALSE(keptAwake());  // the round in play is not kept awake: nothing can
  onNextDialog([](Window*) {
    processEvents();
    tickNoSuspend(2);
  });
  EXPECT_EQ(open(dlg::gpsSetup), 1);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(KeepAwakeSetup, TheSettingTakesHoldOfARoundInPlayAtOnce) {
  test::Served saver(bus->address(), test::kScreenSaver, "/org/freedesktop/ScreenSaver");
  EXPECT_FALSE(keptAwake());
  onNextDialog([](Window*) {
    processEvents();
    tickNoSuspend(1);
  });
  EXPECT_EQ(open(dlg::gpsSetup), 1);
  EXPECT_TRUE(boxes.empty());  // the desktop can
  EXPECT_TRUE(keptAwake());
  onNextDialog([](Window*) {
    processEvents();
    tickNoSuspend(1);  // off again
  });
  EXPECT_EQ(open(dlg::gpsSetup), 1);
  EXPECT_FALSE(keptAwake());
  EXPECT_EQ(saver.service().calls(), (std::vector<std::string>{test::kInhibit, "UnInhibit 7"}));
}

}  // namespace
}  // namespace cb
