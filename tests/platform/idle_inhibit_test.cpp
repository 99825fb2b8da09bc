// "Keep device powered on" against a real D-Bus daemon of the test's own, which stands for both
// the session and the system bus: a screen saver or a login manager served by this process on
// its own connection (and thread) records what the program asks. A round in play with the
// setting on is kept awake, through the screen saver or else logind, and let go of when it is put
// away; with the setting off nothing is asked; a desktop with neither is named once on the GPS
// setup screen, where the golfer ticks the box with the keys.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <mutex>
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
#include "support/keys.h"
#include "support/private_bus.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// A desktop service answering one interface's calls on its own connection, in its own thread, so
// that it answers while the program waits for it.
class FakeService : public QDBusVirtualObject {
 public:
  ~FakeService() override {
    for (int fd : locks_) close(fd);
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  // logind's locks as the program holds them: true while the last one is still open there.
  bool lockHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (locks_.empty()) return false;
    pollfd p{locks_.back(), POLLIN, 0};
    if (poll(&p, 1, 0) == 0) return true;  // nothing to read and not closed
    char c;
    return read(locks_.back(), &c, 1) != 0;  // 0: every copy of the other end is closed
  }
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
    std::string call = m.member().toStdString();
    for (const QVariant& a : m.arguments()) call += " " + a.toString().toStdString();
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    if (m.interface() == QLatin1String("org.freedesktop.ScreenSaver")) {
      bus.send(m.member() == QLatin1String("Inhibit") ? m.createReply(QVariant::fromValue(7u))
                                                      : m.createReply());
      return true;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    locks_.push_back(ends[0]);
    bus.send(m.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
    close(ends[1]);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<int> locks_;
};

// Serves a FakeService as name at path on the bus until it goes.
class Served {
 public:
  Served(const std::string& address, const char* name, const char* path)
      : connection_(QStringLiteral("fake-") + QLatin1String(name)) {
    service_.moveToThread(&thread_);
    thread_.start();
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromStdString(address), connection_);
    EXPECT_TRUE(bus.isConnected());
    EXPECT_TRUE(bus.registerVirtualObject(QLatin1String(path), &service_));
    EXPECT_TRUE(bus.registerService(QLatin1String(name)));
  }
  ~Served() {
    QDBusConnection::disconnectFromBus(connection_);
    thread_.quit();
    thread_.wait();
  }
  FakeService& service() { return service_; }

 private:
  QString connection_;
  FakeService service_;
  QThread thread_;
};

constexpr char kScreenSaver[] = "org.freedesktop.ScreenSaver";
constexpr char kLogin[] = "org.freedesktop.login1";

class KeepAwake : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    bus = std::make_unique<test::PrivateBus>();
    if (bus->address().empty()) GTEST_SKIP() << "dbus-daemon is not installed (dbus-daemon)";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address().c_str(), 1);
    CourseRecord c = blankCourse();
    c.teeName[0][0] = 'B';
    ASSERT_NE(addCourse(c), 0u);
    RoundRecord r = newRoundRecord(c.id, 0, 0, 0);
    r.startTime = 3900000000u;
    ASSERT_EQ(addRound(r, 0), 1);
    roundId = r.id;
  }
  void TearDown() override {
    forgetOpenRound();
    keepAwake(false);
    test::useNoDesktopBus();  // as every other test has it
    bus.reset();
    UiTest::TearDown();
  }
  static void setting(bool on) { ASSERT_EQ(writeDwordSetting(kGpsNoSuspendValue, on ? 1 : 0), 1); }
  std::unique_ptr<test::PrivateBus> bus;
  uint32_t roundId = 0;
};

const std::string kInhibit = "Inhibit Caddiebrain A round of golf is in play";

TEST_F(KeepAwake, TheScreenSaverIsHeldWhileARoundIsInPlayWithTheSettingOn) {
  Served saver(bus->address(), kScreenSaver, "/org/freedesktop/ScreenSaver");
  // Off: a round in play asks nothing.
  setting(false);
  ASSERT_EQ(openRound(roundId), 1);
  ASSERT_TRUE(roundInPlay());
  forgetOpenRound();
  EXPECT_TRUE(saver.service().calls().empty());
  EXPECT_FALSE(keptAwake());

  // On: resumed, and the hole view opening on it, is one inhibition; putting it away ends it.
  setting(true);
  ASSERT_EQ(openRound(roundId), 1);
  setRoundInPlay(true);
  EXPECT_TRUE(keptAwake());
  EXPECT_EQ(saver.service().calls(), std::vector<std::string>{kInhibit});
  forgetOpenRound();
  EXPECT_FALSE(keptAwake());
  EXPECT_EQ(saver.service().calls(), (std::vector<std::string>{kInhibit, "UnInhibit 7"}));

  // A new round is not in play until its hole view opens.
  ASSERT_EQ(openRound(roundId), 1);
  forgetOpenRound();
  RoundRecord fresh = newRoundRecord(currentRound().courseId, 0, 0, 0);
  ASSERT_EQ(addRound(fresh, 0), 1);
  ASSERT_EQ(openRound(fresh.id), 1);
  EXPECT_FALSE(keptAwake());
  EXPECT_EQ(saver.service().calls().size(), 4u);
}

TEST_F(KeepAwake, LogindsIdleLockWhenNoScreenSaverAnswers) {
  Served login(bus->address(), kLogin, "/org/freedesktop/login1");
  setting(true);
  ASSERT_EQ(openRound(roundId), 1);
  EXPECT_TRUE(keptAwake());
  EXPECT_EQ(login.service().calls(),
            std::vector<std::string>{"Inhibit idle Caddiebrain A round of golf is in play block"});
  EXPECT_TRUE(login.service().lockHeld());
  forgetOpenRound();
  EXPECT_FALSE(keptAwake());
  EXPECT_FALSE(login.service().lockHeld());  // the lock ends as its descriptor closes
}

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

TEST_F(KeepAwake, TheSetupScreenSaysOnceWhenNothingCanKeepTheDesktopAwake) {
  setting(false);
  ASSERT_EQ(openRound(roundId), 1);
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

TEST_F(KeepAwake, TheSettingTakesHoldOfARoundInPlayAtOnce) {
  Served saver(bus->address(), kScreenSaver, "/org/freedesktop/ScreenSaver");
  setting(false);
  ASSERT_EQ(openRound(roundId), 1);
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
  EXPECT_EQ(saver.service().calls(), (std::vector<std::string>{kInhibit, "UnInhibit 7"}));
}

}  // namespace
}  // namespace cb
