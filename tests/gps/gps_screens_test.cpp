// The GPS screens driven offscreen over an open round: the view without a receiver and with a
// receiver on a pty, its "Record" shortcuts and shot hand-over, the survey and the device setup.
#include "gps/screens/gps_screens.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "gps/distance.h"
#include "gps/gps_receiver.h"
#include "gps/gps_view_state.h"
#include "gps/gpsd_client.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "text/strings.h"

namespace cb {
namespace {

namespace view = ids::gpsView;
namespace survey = ids::gpsSurvey;
namespace setup = ids::gpsSetup;

// waitForGpsReader gives up after this bound, so a receiver that never delivers ends in a failed
// assertion instead of a hung run.
constexpr int kWaitMs = 10000;  // a bound for a stuck reader, not a timing expectation

// N 48°07.0380, E 11°31.0000, 8 satellites; the same with none.
const std::string kFix = "$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
// The quality field is still 1 and the coordinates are still filled in, so the satellite count of
// 00 alone makes the view treat the receiver as silent.
const std::string kNoSatellites = "$GPGGA,1,4807.038,N,01131.000,E,1,00,0.9,545.4,M,,M,,*00\r\n";

// Builds positions on the meridian of kFix, so that at(380) is where kFix puts the golfer. The
// fraction counts ten-thousandths of a minute: .0380 is 380. A step of 1000 is a tenth of a minute
// of latitude, about 185 m or 202 yards, which makes at(1380) a green some 202 yards to the north.
GpsPosition at(uint16_t latFraction, uint8_t latMinutes = 7) {
  GpsPosition p{};
  p.latHemisphere = kNorth;
  p.latDegrees = 48;
  p.latMinutes = latMinutes;
  p.latMinuteFraction = latFraction;
  p.lonHemisphere = kEast;
  p.lonDegrees = 11;
  p.lonMinutes = 31;
  p.satellites = 8;
  return p;
}

// Runs modal screens from a queue of steps. Each dialog that opens takes the next step, and the
// step must end its dialog itself. A step that opens a further screen queues that screen's step
// first, because the command which opens it returns only after the inner dialog has closed.
class GpsScreens : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    course = blankCourse();
    std::strncpy(course.name, "Links", sizeof course.name - 1);
    std::strncpy(course.teeName[0], "Blue", sizeof course.teeName[0] - 1);
    std::strncpy(course.teeName[1], "Red", sizeof course.teeName[1] - 1);
    for (int h = 0; h < 18; ++h) {
      course.par[0][h] = course.par[1][h] = 4;
      // The two tees differ by 70 yards, so a distance on the view shows which tee it was worked
      // out from.
      course.length[0][h] = 380;
      course.length[1][h] = 310;
    }
    ASSERT_EQ(addCourse(course), WriteResult::saved);
    session().course = course;
    RoundRecord round = newRoundRecord(course.id, 0, 0, 0);
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    session().round = round;
    // Holes count from 0 here: 4 is the hole the view titles "Hole 5", and the block that
    // holeBlock(record, 4) gives.
    session().setHole(4);
    session().setShownTee(0);
    // Without a queued step the dialog is ended with 0, as if cancelled, so an unexpected screen
    // cannot block the run.
    setDialogHook([this](Window* d) {
      if (script.empty()) {
        endDialog(d, 0);
        return;
      }
      // The step is moved out and popped before it runs. It may push steps or open a dialog that
      // enters this hook again, and a reference to the front of the queue would by then name an
      // element that is gone.
      auto step = std::move(script.front());
      script.pop_front();
      step(d);
    });
  }
  void TearDown() override {
    // The receiver is closed while the pty still exists; only then does the master end go. The
    // variable is unset so that the temporary directory does not remain the port directory for
    // later tests.
    closeGps();
    if (master >= 0) close(master);
    unsetenv("CADDIEBRAIN_SERIAL_DIR");
    UiTest::TearDown();
  }

  // A pty on serial port 1 set up as the receiver.
  void plugReceiver() {
    // The link named ttyUSB0 makes the pty's slave end appear as port 1 in the directory the
    // variable names. The settings have to be written before the view opens, since the tests
    // expect the receiver to be running by the time their step begins.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    ASSERT_EQ(symlink(ptsname(master), ports.file("ttyUSB0").c_str()), 0);
    setenv("CADDIEBRAIN_SERIAL_DIR", ports.path().c_str(), 1);
    writeDwordSetting(kGpsDeviceValue, kGpsSerial);
    writeDwordSetting(kGpsPortValue, 1);
  }
  // Sends sentences and waits until the reader has read them all.
  void send(const std::string& bytes, int sentences = 1) {
    // The count is taken before the write, because the reader may have finished the sentence by
    // the time write returns. A failed reader also ends the wait, so the checks that follow report
    // the failure without sitting out the full bound.
    const uint64_t before = gpsReaderStats().sentences;
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_TRUE(waitForGpsReader(
        [&](const GpsReaderStats& s) { return s.sentences >= before + sentences || s.failed; },
        kWaitMs));
  }
  // Delivers the timer message directly, so a test decides how many seconds have passed and does
  // not wait for the real timer.
  static void tick(Window* d) { sendMessage(d, WM_TIMER, view::tick); }

  // Both points are written on every call, so leaving out the front clears one stored earlier. The
  // hole's other points are loaded first and saved back as they were.
  void storeGreen(const GpsPosition& center, const GpsPosition& front = {}) {
    GpsRecord record{};
    ASSERT_EQ(loadGpsRecord(session().course, record), 1);
    holeBlock(record, 4)->centerOfGreen = center;
    holeBlock(record, 4)->frontOfGreen = front;
    ASSERT_EQ(saveGpsRecord(session().course, record), WriteResult::saved);
  }
  static GpsRecord storedRecord() {
    GpsRecord record{};
    EXPECT_EQ(loadGpsRecord(session().course, record), 1);
    return record;
  }
  // Opens the view as the hole view does and runs steps on it and the screens it opens.
  void runView(int tee, std::function<void(Window*)> fn) {
    // Steps may capture a test's locals by reference, because runCommand comes back only after the
    // view has closed. The queue must be empty afterwards: a step left over means that a screen
    // the test counted on never opened.
    script.push_back(std::move(fn));
    intptr_t result = -1;
    EXPECT_TRUE(runCommand(cmd::gps, nullptr, tee, &result));
    EXPECT_TRUE(script.empty());
  }
  // Chooses the menu entry with this text at the next menu.
  static void chooseFromMenu(Window* d, std::u16string text) {
    // A text that is not in the menu yields 0, which chooses nothing, so a missing entry shows up
    // only in the checks after the call. The hook put in its place then dismisses later menus.
    setMenuHook([text](Window*, const std::vector<MenuEntry>& entries) {
      for (const MenuEntry& e : entries)
        if (e.text == text) return e.command;
      return 0;
    });
    pressMenuKey(d);
    setMenuHook([](Window*, const std::vector<MenuEntry>&) { return 0; });
  }
  static std::vector<std::u16string> menuTexts(Window* d) {
    std::vector<std::u16string> texts;
    // This hook holds a reference to the local list, so it has to be replaced before the function
    // returns; a later menu would otherwise write to a destroyed vector.
    setMenuHook([&texts](Window*, const std::vector<MenuEntry>& entries) {
      for (const MenuEntry& e : entries) texts.push_back(e.text);
      return 0;
    });
    pressMenuKey(d);
    setMenuHook([](Window*, const std::vector<MenuEntry>&) { return 0; });
    return texts;
  }

  CourseRecord course{};
  std::deque<std::function<void(Window*)>> script;
  test::TempDir ports;
  // Stays -1 while no pty is open. A test that closes the master itself sets it back to -1, so
  // TearDown does not close a descriptor number that may have been given out again.
  int master = -1;
};

TEST_F(GpsScreens, WithoutReceiverTheShownTeesLengthFillsTheView) {
  // The tee passed, or with 0 the one the hole view shows.
  struct Case {
    // The expected texts are the tee's length less the marker's distance, and the length 10 yards
    // either way for the front and back. With 380 yards that is 180, 230 and 280, then 370, 380
    // and 390; with 310 it is 110, 160 and 210, then 300, 310 and 320.
    int tee, shown;
    const char16_t *m200, *m150, *m100, *front, *center, *back;
  } cases[] = {{0, 0, u"180", u"230", u"280", u"370", u"380", u"390"},
               {1, 0, u"110", u"160", u"210", u"300", u"310", u"320"},
               {0, 1, u"110", u"160", u"210", u"300", u"310", u"320"}};
  for (const Case& c : cases) {
    session().setShownTee(c.shown);
    runView(c.tee, [&c](Window* d) {
      EXPECT_EQ(itemText(d, view::title), u"Hole 5 GPS");
      EXPECT_EQ(itemText(d, view::marker200), c.m200);
      EXPECT_EQ(itemText(d, view::marker150), c.m150);
      EXPECT_EQ(itemText(d, view::marker100), c.m100);
      EXPECT_EQ(itemText(d, view::front), c.front);
      EXPECT_EQ(itemText(d, view::center), c.center);
      EXPECT_EQ(itemText(d, view::back), c.back);
      EXPECT_TRUE(isItemVisible(d, view::noData));
      // Text 7084 belongs to a view with no receiver set up. One that is set up but silent or
      // failed shows 7083, as the tests below expect.
      EXPECT_EQ(itemText(d, view::noData), loadText(7084));
      EXPECT_FALSE(isItemVisible(d, view::shot));
      EXPECT_EQ(timerInterval(d, view::tick), 1000);
      sendCommand(d, cmd::ok);
    });
  }
}

TEST_F(GpsScreens, FixGivesDistancesAndSilentSatellitesCountTenTicks) {
  const GpsPosition center = at(1380);
  storeGreen(center);
  plugReceiver();
  runView(0, [&](Window* d) {
    ASSERT_TRUE(gpsIsOpen());
    send(kFix);
    tick(d);
    EXPECT_FALSE(isItemVisible(d, view::noData));
    // The expected text comes from the same distance functions, so the test checks which two
    // points the view measures between and not the rounding.
    EXPECT_EQ(itemText(d, view::center), distanceText(center, at(380), true));
    EXPECT_EQ(itemText(d, view::front), u"");  // not recorded
    EXPECT_EQ(itemText(d, view::satellites), u"8");
    EXPECT_EQ(itemText(d, view::shot), u"");  // no shot started
    // Sentences without satellites: ten silent ticks, then "n/a".
    send(kNoSatellites);
    // The first tick without satellites already brings up the message, which then lasts for ten
    // ticks. The eleventh takes it away and puts "n/a" in place of the distance, so an off-by-one
    // in the count fails here.
    for (int i = 0; i < 10; ++i) {
      tick(d);
      EXPECT_TRUE(isItemVisible(d, view::noData)) << i;
      EXPECT_EQ(itemText(d, view::noData), loadText(7083));
    }
    tick(d);
    EXPECT_FALSE(isItemVisible(d, view::noData));
    EXPECT_EQ(itemText(d, view::center), u"n/a");
    EXPECT_EQ(itemText(d, view::satellites), u"");
    sendCommand(d, cmd::ok);
  });
  EXPECT_TRUE(gpsIsOpen());  // kept open for the next time by default
}

// While the receiver works, a green that is not recorded leaves the center blank, although the
// hole's length is known. The length comes back only once the reader has failed.
TEST_F(GpsScreens, UnpluggedReceiverFallsBackToTheHoleLength) {
  plugReceiver();
  runView(0, [&](Window* d) {
    send(kFix);
    tick(d);
    EXPECT_EQ(itemText(d, view::center), u"");  // no green recorded
    close(master);
    master = -1;
    // The reader notices the closed pty in its own time. A tick sent before it has marked itself
    // failed could still show the last fix.
    ASSERT_TRUE(waitForGpsReader([](const GpsReaderStats& s) { return s.failed; }, kWaitMs));
    tick(d);
    EXPECT_EQ(itemText(d, view::noData), loadText(7083));
    EXPECT_EQ(itemText(d, view::center), u"380");
    EXPECT_EQ(itemText(d, view::marker200), u"180");
    sendCommand(d, cmd::ok);
  });
}

TEST_F(GpsScreens, RecordShortcutsStoreWhereTheGolferStands) {
  storeGreen({}, at(2380));  // the front is recorded, the center is not
  plugReceiver();
  writeDwordSetting(kGpsKeepOpenValue, 0);
  // Two menus are compared around one recording. Once the 200 marker is stored its entry is gone
  // and the 150 marker is offered, and the view shows 0 yards because the golfer stands on the
  // point just recorded.
  runView(1, [&](Window* d) {  // a 310-yard tee
    send(kFix);
    tick(d);
    const auto texts = menuTexts(d);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Record 200 marker"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Record Center of green"), texts.end());
    chooseFromMenu(d, u"Record 200 marker");
    const auto after = menuTexts(d);
    EXPECT_NE(std::find(after.begin(), after.end(), u"Record 150 marker"), after.end());
    EXPECT_EQ(std::find(after.begin(), after.end(), u"Record 200 marker"), after.end());
    EXPECT_EQ(itemText(d, view::marker200), u"0");
    sendCommand(d, cmd::ok);
  });
  EXPECT_FALSE(gpsIsOpen());  // not kept open once the view is done
  // The block is copied within this statement because storedRecord returns a temporary. A pointer
  // or reference from holeBlock would dangle on the next line.
  const GpsHoleBlock stored = *holeBlock(storedRecord(), 4);
  EXPECT_EQ(stored.marker200.latMinuteFraction, 380);
  EXPECT_EQ(stored.marker200.satellites, 8);
}

// A stand-in for shot entry: what the GPS view handed over, and whether it is confirmed.
struct HandedOver {
  ShotKind kind = kShotDrive;
  std::optional<int> length;
};
HandedOver gHanded;
constexpr ControlTemplate kStandInControls[] = {{1, Ctl::text, u"", 0, 8, 8, 100, 18}};
constexpr DialogTemplate kStandInTemplate{dlg::shotEntry, kStandInControls};
// Handles no message at all; the queued step ends the dialog with the result the test wants.
intptr_t standInProc(Window*, uint32_t, uintptr_t, intptr_t) { return 0; }
const ScreenDef kStandIn{.name = "shot_entry_stand_in",
                         .templates = {&kStandInTemplate},
                         .proc = standInProc,
                         .bar = 0,
                         .help = ""};

TEST_F(GpsScreens, ShotsHandedToShotEntry) {
  unregisterScreen(dlg::shotEntry);
  registerScreen(kStandIn);
  auto shotEntry = [this](intptr_t result) {
    // The result is captured by value, since the step runs long after this call has returned. A
    // result of 1 plays a confirmed shot and 0 a cancelled one.
    script.push_back([result](Window* d) {
      gHanded.kind = session().shots.kind();
      gHanded.length.reset();
      // The length is looked for under each kind from drive to chip, so one filed under an
      // unexpected kind still reaches gHanded. The reset above keeps a length from the previous
      // shot out of the comparison.
      for (int k = kShotDrive; k <= kShotChip; ++k)
        if (auto l = session().shots.takePending(static_cast<ShotKind>(k))) gHanded.length = *l;
      endDialog(d, result);
    });
  };
  // In the first case the green is about 202 yards away on a 380-yard hole, which leaves a drive
  // of about 178. In the second it is a full minute of latitude away, about 2025 yards, and the
  // subtraction would go below zero, so no length is handed over.
  struct Case {
    GpsPosition center;
    std::optional<int> drive;  // from the tee, without a shot start
  } cases[] = {
      {at(1380), 380 - int(distanceBetween(at(1380), at(380), true))},
      {at(380, 8), std::nullopt},  // farther from the green than the hole is long
  };
  plugReceiver();
  for (const Case& c : cases) {
    storeGreen(c.center);
    // Drops the shot start left by the previous case. With it in place the drive would be measured
    // from that start and not worked out from the tee.
    session().gps.resetForNextHole();
    runView(0, [&](Window* d) {
      send(kFix);
      tick(d);
      // Queued before the command, because shot entry opens and closes inside sendCommand.
      shotEntry(1);
      sendCommand(d, cmd::drive);
      EXPECT_EQ(gHanded.kind, kShotDrive);
      EXPECT_EQ(gHanded.length, c.drive);
      // Confirmed: the shot now starts here, so the next shot measures from it.
      EXPECT_EQ(session().gps.start.latMinuteFraction, 380);
      tick(d);
      EXPECT_EQ(itemText(d, view::shot), u"0");
      // Cancelled: the start goes back.
      sendCommand(d, cmd::startShotTracking);
      // Both positions are copies, so the comparison sees a change made in the session in between.
      // Start and fix are the same place here, which is why the approach measures zero and hands
      // over no length.
      const GpsPosition before = session().gps.start;
      shotEntry(0);
      sendCommand(d, cmd::approach);
      EXPECT_EQ(gHanded.kind, kShotApproach);
      EXPECT_EQ(gHanded.length, std::nullopt);  // a zero length is no measurement
      const GpsPosition after = session().gps.start;
      EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
      sendCommand(d, cmd::ok);
    });
  }
}

TEST_F(GpsScreens, SurveyRecordsPointsAndLabels) {
  plugReceiver();
  runView(0, [&](Window* d) {
    send(kFix);
    tick(d);
    // The front of green: recorded, and the selection moves on after Done.
    script.push_back([](Window* s) {
      EXPECT_EQ(listSelected(s, survey::point), kPointMarker150);
      listSelect(s, survey::point, kPointFrontOfGreen);
      // Changing the list from code is followed by the notification that a golfer's own choice
      // would send; the screen shows or hides the label field in answer to it.
      sendCommand(s, survey::point, CBN_SELCHANGE);
      EXPECT_FALSE(isItemVisible(s, survey::label));
      sendMessage(s, WM_TIMER, survey::tick);
      // Minutes are shown without a leading zero and with trailing zeros dropped, but one decimal
      // stays: 07.0380 becomes 7.038 and 31.0000 becomes 31.0.
      EXPECT_EQ(itemText(s, survey::currentLatitude), u"48°7.038N");
      EXPECT_EQ(itemText(s, survey::currentLongitude), u"11°31.0E");
      sendCommand(s, cmd::survey);
      EXPECT_EQ(itemText(s, survey::recordedLatitude), u"48°7.038N");
      EXPECT_EQ(itemText(s, survey::distance), u"0");
      sendCommand(s, cmd::ok);
    });
    sendCommand(d, cmd::survey);
    EXPECT_EQ(itemText(d, view::front), u"0");
    // An object with a label cut to 15 characters; then a cancelled erase.
    script.push_back([](Window* s) {
      EXPECT_EQ(listSelected(s, survey::point), kPointCenterOfGreen);
      listSelect(s, survey::point, kPointObject2);
      sendCommand(s, survey::point, CBN_SELCHANGE);
      EXPECT_TRUE(isItemVisible(s, survey::label));
      setItemText(s, survey::label, u"Pond on the left side");
      sendMessage(s, WM_TIMER, survey::tick);
      sendCommand(s, cmd::survey);
      sendCommand(s, cmd::ok);
    });
    sendCommand(d, cmd::survey);
    // Object labels count from 0, so object 2 has index 1. The typed text has 21 characters, and
    // the first 15 end in "lef".
    EXPECT_EQ(itemText(d, view::objectLabel(1)), u"Pond on the lef");
    script.push_back([](Window* s) {
      listSelect(s, survey::point, kPointFrontOfGreen);
      sendCommand(s, survey::point, CBN_SELCHANGE);
      sendCommand(s, cmd::surveyErase);
      // The erase empties the field on the screen at once, but the stored point goes only with
      // Done. After the cancel the view still shows 0 yards to the front.
      EXPECT_EQ(itemText(s, survey::recordedLatitude), u"");
      sendCommand(s, cmd::cancel);
    });
    sendCommand(d, cmd::survey);
    EXPECT_EQ(itemText(d, view::front), u"0");
    sendCommand(d, cmd::ok);
  });
  const GpsHoleBlock b = *holeBlock(storedRecord(), 4);
  EXPECT_EQ(b.frontOfGreen.latMinuteFraction, 380);
  EXPECT_EQ(std::string(b.object2Label), "Pond on the lef");
  EXPECT_EQ(b.object2.latHemisphere, kNorth);
  // Saving the first point has also given the session's course the number of its GPS record.
  EXPECT_NE(session().course.gpsId, 0u);
  // The list's last choice is remembered; another hole starts at the 150 marker again.
  EXPECT_EQ(session().gps.surveySelection, kPointFrontOfGreen);
  session().gps.resetForNextHole();
  EXPECT_EQ(session().gps.surveySelection, kPointMarker150);
}

TEST_F(GpsScreens, DeviceSetupListsPortsTriesAndStores) {
  plugReceiver();
  std::filesystem::create_directories(ports.file("serial/by-id"));
  // The link's target is relative to serial/by-id, so two levels up lead back to the ttyUSB0 link.
  // Its name is what the port list shows beside number 1.
  ASSERT_EQ(symlink("../../ttyUSB0", ports.file("serial/by-id/usb-u-blox_GPS-if00").c_str()), 0);
  writeDwordSetting(kGpsDeviceValue, kGpsNone);
  writeDwordSetting(kGpsPortValue, 7);  // a port not plugged in any more stays choosable
  script.push_back([this](Window* d) {
    ASSERT_EQ(listCount(d, setup::device), 5);
    EXPECT_EQ(listText(d, setup::device, 2), u"GPS multiplexer/integrated");
    EXPECT_EQ(listText(d, setup::device, 3), u"Location service");
    EXPECT_EQ(listSelected(d, setup::device), 0);
    EXPECT_FALSE(isItemEnabled(d, setup::port));
    // Three entries: the port found, the stored port 7 without a name, and the entry for a typed
    // path. The selection is a place in this list and not a port number, so place 1 is port 7.
    ASSERT_EQ(listCount(d, setup::port), 3);
    EXPECT_EQ(listText(d, setup::port, 0), u"1: usb-u-blox_GPS-if00");
    EXPECT_EQ(listText(d, setup::port, 1), u"7:");
    EXPECT_EQ(listText(d, setup::port, 2), u"Other device");
    EXPECT_EQ(listSelected(d, setup::port), 1);
    listSelect(d, setup::device, 2);
    sendCommand(d, setup::device, CBN_SELCHANGE);
    EXPECT_TRUE(isItemVisible(d, setup::multiplexer));
    EXPECT_EQ(itemText(d, setup::multiplexer), u"Not configured");  // no gpsd address set
    EXPECT_FALSE(isItemVisible(d, setup::port));
    listSelect(d, setup::device, 1);
    sendCommand(d, setup::device, CBN_SELCHANGE);
    EXPECT_TRUE(isItemEnabled(d, setup::port));
    listSelect(d, setup::port, 0);
    sendCommand(d, setup::port, CBN_SELCHANGE);
    // The chosen port's device, shown; only "Other device" takes a typed one.
    EXPECT_EQ(itemText(d, setup::path), utf8ToWide(ports.file("ttyUSB0")));
    EXPECT_FALSE(isItemEnabled(d, setup::path));
    // The try has to start before the sentence is sent. It opens the port chosen on the screen
    // while the stored setting is still "None", and without it send would wait for a reader that
    // is not there.
    sendCommand(d, setup::test);
    send(kFix);
    sendMessage(d, WM_TIMER, setup::tick);
    EXPECT_EQ(itemText(d, setup::testResult), u"8 satellites, 48°7.038N 11°31.0E");
    checkItem(d, setup::keepOpen, false);
    checkItem(d, setup::noSuspend, true);
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(open(dlg::gpsSetup), 1);
  EXPECT_FALSE(gpsIsOpen());  // the try is over
  const GpsSettings s = readGpsSettings();
  EXPECT_EQ(s.device, uint32_t(kGpsSerial));
  // The chosen entry was at place 0 in the list; what is stored is its port number, 1.
  EXPECT_EQ(s.port, 1u);
  EXPECT_EQ(s.keepOpen, 0u);
  EXPECT_EQ(s.noSuspend, 1u);
  // Cancel writes nothing. A gpsd address set is where the multiplexer kind reads.
  writeTextSetting(kGpsdServerValue, u"gps.local:2947");
  script.push_back([](Window* d) {
    EXPECT_EQ(itemText(d, setup::multiplexer), u"gpsd: gps.local:2947");
    listSelect(d, setup::device, 0);
    sendCommand(d, cmd::cancel);
  });
  EXPECT_EQ(open(dlg::gpsSetup), 0);
  EXPECT_EQ(readGpsSettings().device, uint32_t(kGpsSerial));
  // The location service kind, stored beyond the simulator's value, says where it reads; a
  // value no kind has shows as "None".
  writeDwordSetting(kGpsDeviceValue, kGpsLocation);
  writeTextSetting(kGpsLocationSourceValue, u"/srv/round.nmea");
  script.push_back([](Window* d) {
    // The list's place and the stored value are separate things. Done without a change must write
    // kGpsLocation back, which is checked after the screen closes.
    EXPECT_EQ(listSelected(d, setup::device), 3);
    EXPECT_TRUE(isItemVisible(d, setup::multiplexer));
    EXPECT_FALSE(isItemVisible(d, setup::port));
    EXPECT_EQ(itemText(d, setup::multiplexer), u"NMEA file: /srv/round.nmea");
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(open(dlg::gpsSetup), 1);
  EXPECT_EQ(readGpsSettings().device, uint32_t(kGpsLocation));
  writeTextSetting(kGpsLocationSourceValue, u"");
  writeDwordSetting(kGpsDeviceValue, 9);
  script.push_back([](Window* d) {
    EXPECT_EQ(listSelected(d, setup::device), 0);
    listSelect(d, setup::device, 3);
    sendCommand(d, setup::device, CBN_SELCHANGE);
    EXPECT_EQ(itemText(d, setup::multiplexer), u"System location service");
    sendCommand(d, cmd::cancel);
  });
  EXPECT_EQ(open(dlg::gpsSetup), 0);
}

// Lengths and distances are unsigned, so a plain subtraction with a green farther away than the
// hole is long would give a number near four thousand million. With d about 202, a length of 380
// gives 178 and a length of d gives a valid 0, while d - 1 gives no value.
TEST(GpsViewState, DriveFromTheTeeNeverWraps) {
  GpsHoleBlock block{};
  block.centerOfGreen = at(1380);  // about 202 yards from at(380)
  const uint32_t d = distanceBetween(at(1380), at(380), true);
  struct Case {
    uint32_t length;
    GpsPosition current;
    std::optional<int> drive;
  } cases[] = {
      {380, at(380), int(380 - d)},       {d, at(380), 0},
      {d - 1, at(380), std::nullopt},  // negative: nothing
      {0, at(380), std::nullopt},      // no length entered
      {380, GpsPosition{}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(driveFromTee(c.length, block, c.current, true), c.drive) << c.length;
  GpsPosition noSatellites = at(380);
  // Only the satellite count changes, so the coordinates alone are not enough for a drive.
  noSatellites.satellites = 0;
  EXPECT_EQ(driveFromTee(380, block, noSatellites, true), std::nullopt);
}

}  // namespace
}  // namespace cb
