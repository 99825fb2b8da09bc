// The GPS screens as a golfer walks them, keys only: the view opened from the hole, the device
// setup with a Bluetooth receiver typed in and tried, a green point recorded from the menu and a
// marker surveyed; then what the store holds. Only the receiver's sentences and the view's
// once-a-second tick come from the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "gps/gps_receiver.h"
#include "gps/gps_view_state.h"
#include "gps/screens/gps_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "support/keys.h"

namespace cb {
namespace {

namespace view = ids::gpsView;
namespace setup = ids::gpsSetup;
namespace survey = ids::gpsSurvey;

constexpr int kWaitMs = 10000;  // a bound for a stuck reader, not a timing expectation
const std::string kFix = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

class GpsWalk : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    CourseRecord course = blankCourse();
    std::strncpy(course.name, "Links", sizeof course.name - 1);
    std::strncpy(course.teeName[0], "Blue", sizeof course.teeName[0] - 1);
    for (int h = 0; h < 18; ++h) {
      course.par[0][h] = 4;
      course.length[0][h] = 380;
    }
    ASSERT_EQ(addCourse(course), WriteResult::saved);
    session().course = course;
    RoundRecord round = newRoundRecord(course.id, 0, 0, 0);
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    session().round = round;
    session().setHole(4);
    session().setShownTee(0);
    // The receiver: a pty the golfer's Bluetooth receiver is bound to, which the port list does
    // not show; a USB port it does.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    ASSERT_EQ(symlink(ptsname(master), ports.file("gps-bt").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", ports.file("ttyUSB0").c_str()), 0);
    setenv("CADDIEBRAIN_SERIAL_DIR", ports.path().c_str(), 1);
    setMenuHook(nullptr);  // the soft-key menu as the golfer sees it
    // Each step ends its screen; one cut short by a failed assertion is closed here, so that
    // the walk ends instead of waiting for keys that never come.
    setDialogHook([this](Window* d) {
      ASSERT_FALSE(script.empty()) << "no step for dialog " << templateNumber(d);
      auto step = std::move(script.front());
      script.pop_front();
      step(d);
      if (HasFatalFailure() && isWindow(d) && !dialogEnded(d)) endDialog(d, 0);
    });
  }
  void TearDown() override {
    closeGps();
    if (master >= 0) close(master);
    unsetenv("CADDIEBRAIN_SERIAL_DIR");
    UiTest::TearDown();
  }
  // A sentence from the receiver, once the reader has read it.
  void send(const std::string& bytes) {
    const uint64_t before = gpsReaderStats().sentences;
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_TRUE(waitForGpsReader(
        [&](const GpsReaderStats& s) { return s.sentences > before || s.failed; }, kWaitMs));
  }
  // Where the keyboard is: the dialog and its control.
  static std::pair<Window*, int> keyboard() {
    processEvents();
    int control = -1;
    Window* w = test::keyboardDialog(&control);
    return {w, control};
  }

  std::deque<std::function<void(Window*)>> script;
  test::TempDir ports;
  int master = -1;
};

TEST_F(GpsWalk, SetUpAReceiverRecordTheGreenAndSurveyAMarker) {
  const std::string typed = ports.file("gps-bt");
  Window* gps = nullptr;
  script.push_back([&](Window* d) {
    gps = d;
    EXPECT_EQ(itemText(d, view::noData), loadText(7084));  // no receiver set up yet
    test::rightSoftKey();
    ASSERT_TRUE(test::menuOpen());
    test::backKey();  // the menu closes, the view stays
    EXPECT_FALSE(test::menuOpen());
    // The view has no control that takes the keyboard: its keys are the soft keys, which must
    // still reach it after each screen opened over it (the menus below are opened with them).

    // Device setup: Direct connection, Other device, the path typed, a try, Done.
    script.push_back([&](Window* s) {
      EXPECT_EQ(keyboard(), std::make_pair(s, int(setup::device))) << test::describeFocus();
      test::pressKey(Qt::Key_Down);
      EXPECT_EQ(listSelected(s, setup::device), int(kGpsSerial));
      test::pressKey(Qt::Key_Tab);
      EXPECT_EQ(keyboard().second, setup::port) << test::describeFocus();
      EXPECT_EQ(itemText(s, setup::path), utf8ToWide(ports.file("ttyUSB0")));
      test::pressKey(Qt::Key_Down);
      EXPECT_EQ(listText(s, setup::port, listSelected(s, setup::port)), u"Other device");
      test::pressKey(Qt::Key_Tab);
      ASSERT_EQ(keyboard().second, setup::path) << test::describeFocus();
      test::typeKeys(utf8ToWide(typed));
      EXPECT_EQ(itemText(s, setup::path), utf8ToWide(typed));
      while (keyboard().second != setup::test && keyboard().second != setup::device)
        test::pressKey(Qt::Key_Tab);
      ASSERT_EQ(keyboard().second, setup::test) << test::describeFocus();
      test::pressKey(Qt::Key_Space);  // Test: the typed receiver opens before Done
      send(kFix);
      sendMessage(s, WM_TIMER, setup::tick);
      EXPECT_EQ(itemText(s, setup::testResult), u"8 satellites, 48°7.038N 11°31.0E");
      test::actionKey();  // Done
    });
    ASSERT_TRUE(test::chooseMenu(u"More/Device Setup"));
    EXPECT_TRUE(script.empty());

    // The receiver set up is open: a fix gives distances, and the menu records the green.
    ASSERT_TRUE(gpsIsOpen());
    send(kFix);
    sendMessage(d, WM_TIMER, view::tick);
    EXPECT_FALSE(isItemVisible(d, view::noData));
    EXPECT_EQ(itemText(d, view::satellites), u"8");
    // The shortcut sits in More, above Survey.
    ASSERT_TRUE(test::chooseMenu(u"More/Record Front of green"));
    EXPECT_EQ(itemText(d, view::front), u"0");

    // Survey: from the 150 marker up to the 200 marker, Record, Done.
    script.push_back([&](Window* s) {
      EXPECT_EQ(keyboard(), std::make_pair(s, int(survey::point))) << test::describeFocus();
      test::pressKey(Qt::Key_Up);
      EXPECT_EQ(listSelected(s, survey::point), kPointMarker200);
      sendMessage(s, WM_TIMER, survey::tick);
      ASSERT_TRUE(test::chooseMenu(u"Record"));
      EXPECT_EQ(itemText(s, survey::recordedLatitude), u"48°7.038N");
      test::leftSoftKey();  // Done
    });
    ASSERT_TRUE(test::chooseMenu(u"More/Survey"));
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(itemText(d, view::marker200), u"0");
    test::leftSoftKey();  // Done
  });
  intptr_t result = 0;
  ASSERT_TRUE(runCommand(cmd::gps, nullptr, 0, &result));  // "P" in the hole view
  EXPECT_TRUE(script.empty());
  EXPECT_FALSE(isWindow(gps));

  const GpsSettings settings = readGpsSettings();
  EXPECT_EQ(settings.device, uint32_t(kGpsSerial));
  EXPECT_EQ(settings.port, kGpsPathPort);
  EXPECT_EQ(gpsPortPath(), typed);
  GpsRecord record{};
  ASSERT_EQ(loadGpsRecord(session().course, record), 1);
  const GpsHoleBlock& hole = *holeBlock(record, 4);
  EXPECT_EQ(hole.frontOfGreen.latMinuteFraction, 380);
  EXPECT_EQ(hole.frontOfGreen.satellites, 8);
  EXPECT_EQ(hole.marker200.latMinuteFraction, 380);
  EXPECT_EQ(hole.marker200.lonDegrees, 11);
  EXPECT_TRUE(isEmptyPosition(hole.centerOfGreen));
}

}  // namespace
}  // namespace cb
