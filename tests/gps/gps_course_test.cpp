// A surveyed hole played with a receiver, end to end: NMEA from a pty (GP and GN talkers) and
// from gpsd fed by gpsfake reaches the GPS view as the distances a golfer reads, in yards and in
// meters; surveying through the screens stores the points as the GPS record lays them out, and
// the course beamed to another handheld carries them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gps/gps_receiver.h"
#include "gps/gps_view_state.h"
#include "gps/screens/gps_screens.h"
#include "infrared/beam_session.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/database.h"
#include "platform/locale.h"
#include "platform/sockets.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/fake_geoclue.h"
#include "support/fake_gpsd.h"
#include "support/private_bus.h"
#include "support/recording_ask.h"

namespace cb {
namespace {

namespace view = ids::gpsView;
namespace survey = ids::gpsSurvey;

constexpr int kWaitMs = 10000;  // a bound for a stuck reader, not a timing expectation
constexpr int kHole = 4;        // hole 5

// One NMEA sentence with its checksum: "$" + body + "*hh\r\n".
std::string sentence(const std::string& body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}
// A GGA fix: latitude "ddmm.mmmm" north, longitude "dddmm.mmmm" east, a DGPS fix, 545.4 m.
std::string gga(const std::string& talker, const std::string& lat, const std::string& lon,
                int satellites = 8) {
  char count[4];
  std::snprintf(count, sizeof count, "%02d", satellites);
  return sentence(talker + "GGA,123519.00," + lat + ",N," + lon + ",E,2," + count +
                  ",0.9,545.4,M,46.9,M,,");
}

// Hole 5 runs north to a green at N 48°07.2000 E 11°31.0000; its markers lie on the hole line
// at 100, 150 and 200 yards from the center of the green.
GpsPosition point(uint8_t minutes, uint16_t latFraction, uint8_t lonMinutes, uint16_t lonFraction) {
  GpsPosition p{};
  p.latHemisphere = kNorth;
  p.latDegrees = 48;
  p.latMinutes = minutes;
  p.latMinuteFraction = latFraction;
  p.lonHemisphere = kEast;
  p.lonDegrees = 11;
  p.lonMinutes = lonMinutes;
  p.lonMinuteFraction = lonFraction;
  p.satellites = 6;
  return p;
}
void surveyHole(GpsHoleBlock& b) {
  b.backOfGreen = point(7, 2080, 31, 0);
  b.centerOfGreen = point(7, 2000, 31, 0);
  b.frontOfGreen = point(7, 1920, 31, 0);
  b.marker100 = point(7, 1507, 31, 0);
  b.marker150 = point(7, 1260, 31, 0);
  b.marker200 = point(7, 1014, 31, 0);
  std::strcpy(b.object1Label, "Bunker");
  b.object1 = point(7, 1900, 31, 100);
  std::strcpy(b.object2Label, "Pond");
  b.object2 = point(7, 1300, 30, 9850);
}

// Where the golfer stands, and what the view then shows: back, center, front, the 100, 150 and
// 200 markers, the bunker and the pond; then the distance back to the tee, where the shot was
// started. Worked out with the view's formula (a sphere of 20001600 m from pole to pole) and
// chosen so that gpsd's rounding of a position to its last ten-thousandth of a minute changes
// none of the green's, markers' or objects' texts.
struct Stand {
  const char* where;
  const char* talker;
  const char* lat;
  const char* lon;
  std::array<const char16_t*, 8> yards, meters;
  const char16_t *shotYards, *shotMeters;
};
const Stand kStands[] = {
    {"tee",
     "GP",
     "4807.0151",
     "01131.0127",
     {u"391", u"375", u"359", u"275", u"225", u"176", u"354", u"236"},
     {u"358", u"343", u"328", u"252", u"206", u"161", u"324", u"216"},
     u"0",
     u"0"},
    {"fairway",
     "GN",
     "4807.1121",
     "01130.9980",
     {u"194", u"178", u"162", u"78", u"28", u"22", u"159", u"40"},
     {u"178", u"163", u"148", u"72", u"26", u"20", u"145", u"37"},
     u"197",
     u"181"},
    {"beside the green",
     "GP",
     "4807.1950",
     "01131.0296",
     {u"48", u"41", u"40", u"98", u"145", u"194", u"28", u"145"},
     {u"44", u"38", u"37", u"90", u"133", u"177", u"26", u"132"},
     u"365",
     u"334"},
    // Past the green of the next hole: the back is 1000 yards off, but not 1000 meters.
    {"far off",
     "GN",
     "4806.7088",
     "01131.0106",
     {u"???", u"995", u"979", u"895", u"845", u"795", u"975", u"854"},
     {u"925", u"910", u"895", u"819", u"773", u"727", u"891", u"781"},
     u"620",
     u"567"},
};
constexpr int kShownFields[8] = {view::back,      view::center,    view::front,
                                 view::marker100, view::marker150, view::marker200,
                                 view::object(0), view::object(1)};

class GpsCourse : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    course = blankCourse();
    std::strncpy(course.name, "Isar Links", sizeof course.name - 1);
    std::strncpy(course.teeName[0], "Blue", sizeof course.teeName[0] - 1);
    for (int h = 0; h < 18; ++h) {
      course.par[0][h] = 4;
      course.length[0][h] = 380;
    }
    ASSERT_EQ(addCourse(course), WriteResult::saved);
    session().course = course;
    setDialogHook([this](Window* d) {
      ASSERT_FALSE(script.empty()) << "a screen nobody expected";
      auto step = std::move(script.front());
      script.pop_front();
      step(d);
    });
  }
  void TearDown() override {
    closeGps();
    if (master >= 0) close(master);
    unsetenv("CADDIEBRAIN_SERIAL_DIR");
    UiTest::TearDown();
  }

  void openRoundIn(bool meters) {
    RoundRecord round = newRoundRecord(session().course.id, 0, 0, 0);
    if (meters) round.roundFlags |= kMetersFlag;
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    session().round = round;
    session().setHole(kHole);
    session().setShownTee(0);
  }
  void storeSurveyedHole() {
    GpsRecord record{};
    ASSERT_EQ(loadGpsRecord(session().course, record), 1);
    surveyHole(*holeBlock(record, kHole));
    ASSERT_EQ(saveGpsRecord(session().course, record), WriteResult::saved);
  }
  // A pty on serial port 1 set up as the receiver.
  void plugReceiver() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    ASSERT_EQ(symlink(ptsname(master), ports.file("ttyUSB0").c_str()), 0);
    setenv("CADDIEBRAIN_SERIAL_DIR", ports.path().c_str(), 1);
    writeDwordSetting(kGpsDeviceValue, kGpsSerial);
    writeDwordSetting(kGpsPortValue, 1);
  }
  // Sends a sentence and waits until the reader has taken it, then lets the view poll.
  void receive(Window* d, const std::string& bytes, int tick = view::tick) {
    const uint64_t before = gpsReaderStats().sentences;
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_TRUE(waitForGpsReader(
        [&](const GpsReaderStats& s) { return s.sentences > before || s.failed; }, kWaitMs));
    sendMessage(d, WM_TIMER, tick);
  }
  // Opens the view as the hole view does and runs steps on it and the screens it opens.
  void runView(std::function<void(Window*)> fn) {
    script.push_back(std::move(fn));
    intptr_t result = -1;
    EXPECT_TRUE(runCommand(cmd::gps, nullptr, 0, &result));
    EXPECT_TRUE(script.empty());
  }
  static void expectShown(Window* d, const Stand& s, bool meters) {
    const auto& texts = meters ? s.meters : s.yards;
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(itemText(d, kShownFields[i]), texts[i])
          << s.where << (meters ? ", meters, field " : ", yards, field ") << i;
  }

  CourseRecord course{};
  std::deque<std::function<void(Window*)>> script;
  test::TempDir ports;
  int master = -1;
};

TEST_F(GpsCourse, NmeaFromASerialReceiverShowsTheDistancesInEitherUnit) {
  storeSurveyedHole();
  plugReceiver();
  for (bool meters : {false, true}) {
    openRoundIn(meters);
    session().gps.resetForNextHole();
    runView([&](Window* d) {
      EXPECT_EQ(itemText(d, view::objectLabel(0)), u"Bunker");
      EXPECT_EQ(itemText(d, view::objectLabel(1)), u"Pond");
      for (const Stand& s : kStands) {
        receive(d, gga(s.talker, s.lat, s.lon));
        EXPECT_FALSE(isItemVisible(d, view::noData)) << s.where;
        EXPECT_EQ(itemText(d, view::satellites), u"8") << s.where;
        expectShown(d, s, meters);
        // The shot was started on the tee: from then on the view measures back to it.
        if (&s == &kStands[0]) {
          EXPECT_EQ(itemText(d, view::shot), u"");
          sendCommand(d, cmd::startShotTracking);
          sendMessage(d, WM_TIMER, view::tick);
        }
        EXPECT_EQ(itemText(d, view::shot), meters ? s.shotMeters : s.shotYards) << s.where;
      }
      sendCommand(d, cmd::ok);
    });
  }
}

TEST_F(GpsCourse, PositionsFromGpsdShowTheSameDistances) {
  if (!test::FakeGpsd::available()) GTEST_SKIP() << "gpsfake is not installed";
  storeSurveyedHole();
  writeDwordSetting(kGpsDeviceValue, kGpsMultiplexer);
  for (const Stand& s : kStands) {
    // A receiver reporting from this spot: a fix, the satellites in use and in view.
    const std::string t = s.talker;
    const std::string capture = ports.file(std::string(s.talker) + "_" + s.lat + ".log");
    test::writeFile(
        capture,
        sentence(t + "RMC,123519.00,A," + s.lat + ",N," + s.lon + ",E,0.0,0.0,230394,,,D") +
            gga(t, s.lat, s.lon) + sentence(t + "GSA,A,3,04,05,09,12,24,25,29,31,,,,,1.8,1.0,1.5") +
            sentence("GPGSV,2,1,08,04,40,000,42,05,40,030,42,09,40,060,42,12,40,090,42") +
            sentence("GPGSV,2,2,08,24,40,120,42,25,40,150,42,29,40,180,42,31,40,210,42"));
    test::FakeGpsd gpsd;
    ASSERT_TRUE(gpsd.start(capture)) << gpsd.error();
    for (bool meters : {false, true}) {
      openRoundIn(meters);
      runView([&](Window* d) {
        // gpsd tells of the satellites and the fix in separate reports: poll as the view
        // does until both have come.
        for (int polls = 0; polls < 200; ++polls) {
          sendMessage(d, WM_TIMER, view::tick);
          if (itemText(d, view::satellites) == u"8" && itemText(d, view::center) != u"") break;
          ASSERT_TRUE(waitForGpsReader([](const GpsReaderStats&) { return true; }, kWaitMs));
        }
        EXPECT_EQ(itemText(d, view::satellites), u"8") << s.where;
        expectShown(d, s, meters);
        sendCommand(d, cmd::ok);
      });
    }
    closeGps();
  }
}

// The location service kind over Qt Positioning's NMEA source, replaying a recording of the
// receiver at each spot.
TEST_F(GpsCourse, PositionsFromTheLocationServiceShowTheSameDistances) {
  storeSurveyedHole();
  writeDwordSetting(kGpsDeviceValue, kGpsLocation);
  for (const Stand& s : kStands) {
    const std::string t = s.talker;
    const std::string capture = ports.file(std::string("replay_") + s.lat + ".nmea");
    test::writeFile(
        capture,
        sentence(t + "RMC,123519.00,A," + s.lat + ",N," + s.lon + ",E,0.0,0.0,230394,,,D") +
            gga(t, s.lat, s.lon) + sentence(t + "GSA,A,3,04,05,09,12,24,25,29,31,,,,,1.8,1.0,1.5"));
    ASSERT_EQ(writeTextSetting(kGpsLocationSourceValue, utf8ToWide(capture)), 1);
    for (bool meters : {false, true}) {
      openRoundIn(meters);
      runView([&](Window* d) {
        // The view opened the service; the recording's fix comes on its thread.
        ASSERT_TRUE(waitForGpsReader(
            [](const GpsReaderStats& r) { return r.sentences > 0 || r.failed; }, kWaitMs));
        sendMessage(d, WM_TIMER, view::tick);
        EXPECT_FALSE(isItemVisible(d, view::noData)) << s.where;
        EXPECT_EQ(itemText(d, view::satellites), u"8") << s.where;
        EXPECT_TRUE(isItemVisible(d, view::differential)) << s.where;  // the GGA's DGPS fix
        expectShown(d, s, meters);
        sendCommand(d, cmd::ok);
      });
      closeGps();  // the next view replays the recording from its start
    }
  }
}

// GeoClue2 on the system bus, which here is a bus of the test's own: one for the whole program,
// since Qt's plugin keeps the first system bus it meets.
std::string systemBus() {
  static test::PrivateBus* bus = new test::PrivateBus;  // ends with the program
  return bus->address();
}

double degrees(const char* nmea, int degreeDigits) {
  const std::string text = nmea;
  return std::stod(text.substr(0, size_t(degreeDigits))) +
         std::stod(text.substr(size_t(degreeDigits))) / 60.0;
}

class GeoClueCourse : public GpsCourse {
 protected:
  void SetUp() override {
    GpsCourse::SetUp();
    if (systemBus().empty()) GTEST_SKIP() << "dbus-daemon is not installed (dbus-daemon)";
    setenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus().c_str(), 1);
    // Where Qt's plugin keeps the last position between runs.
    setenv("XDG_DATA_HOME", ports.path().c_str(), 1);
    storeSurveyedHole();
    writeDwordSetting(kGpsDeviceValue, kGpsLocation);
    writeDwordSetting(kGpsKeepOpenValue, 0);
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    GpsCourse::TearDown();
  }
  // Waits for the service's thread to hand something over (or to give up), then ticks.
  static void untilReported(Window* d, uint64_t before) {
    ASSERT_TRUE(waitForGpsReader(
        [&](const GpsReaderStats& r) { return r.sentences > before || r.failed; }, kWaitMs));
    sendMessage(d, WM_TIMER, view::tick);
  }
  static void expectUnavailable(Window* d) {
    EXPECT_TRUE(isItemVisible(d, view::noData));
    EXPECT_EQ(itemText(d, view::noData), u"The location service is not available");
    EXPECT_EQ(itemText(d, view::center), u"380");  // the hole's length again, as without one
  }
};

TEST_F(GeoClueCourse, PositionsFromTheSystemServiceShowTheSameDistancesUntilItGoes) {
  auto geoclue = std::make_unique<test::FakeGeoClue>(systemBus());
  ASSERT_TRUE(geoclue->serving());
  openRoundIn(false);
  runView([&](Window* d) {
    for (const Stand& s : kStands) {
      const uint64_t before = gpsReaderStats().sentences;
      geoclue->moveTo(degrees(s.lat, 2), degrees(s.lon, 3), 545.4, 3.0);
      untilReported(d, before);
      EXPECT_FALSE(isItemVisible(d, view::noData)) << s.where;
      EXPECT_EQ(itemText(d, view::satellites), u"4") << s.where;  // a 3D fix of unknown count
      expectShown(d, s, false);
    }
    // GeoClue asks the phone's agent about the program by its desktop entry.
    const std::vector<std::string> calls = geoclue->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "Set org.freedesktop.GeoClue2.Client DesktopId caddiebrain"),
              calls.end());
    // The phone's service stops: said on the screen, and the view goes on from the hole's
    // length; nothing waits for it, nothing asks the golfer.
    geoclue.reset();
    untilReported(d, gpsReaderStats().sentences);
    expectUnavailable(d);
    sendMessage(d, WM_TIMER, view::tick);
    expectUnavailable(d);
    sendCommand(d, cmd::ok);
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(GeoClueCourse, AnAbsentOrSilentServiceNeverHoldsUpTheView) {
  // Nobody owns the name: the plugin is refused at once.
  openRoundIn(false);
  runView([&](Window* d) {
    untilReported(d, 0);
    expectUnavailable(d);
    sendCommand(d, cmd::ok);
  });
  // A service that never answers: the view says nothing is received, ticks on and closes.
  test::FakeGeoClue silent(systemBus(), {.answerGetClient = false});
  ASSERT_TRUE(silent.serving());
  runView([&](Window* d) {
    for (int tick = 0; tick < 3; ++tick) sendMessage(d, WM_TIMER, view::tick);
    EXPECT_EQ(itemText(d, view::noData),
              u"GPS data is not being received for the current device setup.");
    sendCommand(d, cmd::ok);
  });
  EXPECT_FALSE(gpsIsOpen());  // closed with the view, the call to the service still unanswered
  EXPECT_TRUE(boxes.empty());
}

// The GPS record's bytes as laid out on the handheld: the id, 20 reserved bytes, then per hole
// 288 bytes of which point k lies at 16k and object n's label at 192 + 32(n - 1).
constexpr size_t kRecordSize = 5208;
size_t holeOffset(int hole) { return 24 + 288 * size_t(hole); }
void put(std::vector<uint8_t>& bytes, size_t at, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) bytes[at++] = v;
}

TEST_F(GpsCourse, SurveyedPointsAreStoredAsLaidOutAndTravelWithTheCourse) {
  openRoundIn(false);
  plugReceiver();
  runView([&](Window* d) {
    // The golfer walks the hole: the 200 marker, the center of the green, a bunker by it.
    script.push_back([this](Window* s) {
      const struct {
        int point;
        const char* lat;
        const char* lon;
        int satellites;
        const char16_t* label;
      } walk[] = {{kPointMarker200, "4807.1014", "01131.0000", 7, nullptr},
                  {kPointCenterOfGreen, "4807.2000", "01131.0000", 9, nullptr},
                  {kPointObject3, "4807.1900", "01131.0100", 11, u"Greenside bunker"}};
      for (const auto& w : walk) {
        listSelect(s, survey::point, w.point);
        sendCommand(s, survey::point, CBN_SELCHANGE);
        if (w.label != nullptr) setItemText(s, survey::label, w.label);
        receive(s, gga("GN", w.lat, w.lon, w.satellites), survey::tick);
        sendCommand(s, cmd::survey);
        EXPECT_EQ(itemText(s, survey::distance), u"0");
      }
      sendCommand(s, cmd::ok);
    });
    sendCommand(d, cmd::survey);
    sendCommand(d, cmd::ok);
  });

  const uint32_t gpsId = session().course.gpsId;
  ASSERT_NE(gpsId, 0u);
  CourseRecord stored{};
  ASSERT_EQ(loadCourse(session().course.id, stored), 1);
  EXPECT_EQ(stored.gpsId, gpsId);
  std::vector<uint8_t> expected(kRecordSize, 0);
  std::memcpy(expected.data(), &gpsId, 4);
  const size_t h = holeOffset(kHole);
  // N 48°7.1014 E 11°31.0000, 545 m, 7 satellites, DGPS.
  put(expected, h + 80, {1, 48, 7, 0, 0xF6, 0x03, 3, 11, 31, 0, 0x00, 0x00, 0x21, 0x02, 7, 1});
  // N 48°7.2000 E 11°31.0000, 9 satellites.
  put(expected, h + 16, {1, 48, 7, 0, 0xD0, 0x07, 3, 11, 31, 0, 0x00, 0x00, 0x21, 0x02, 9, 1});
  // "Greenside bunke" (cut to 15 characters and its zero), then N 48°7.1900 E 11°31.0100.
  std::memcpy(&expected[h + 256], "Greenside bunke", 16);
  put(expected, h + 272, {1, 48, 7, 0, 0x6C, 0x07, 3, 11, 31, 0, 0x64, 0x00, 0x21, 0x02, 11, 1});
  std::vector<uint8_t> bytes(kRecordSize, 0xEE);
  ASSERT_EQ(CbReadRecord(kGpsDb, bytes.data(), kRecordSize, gpsId), 1);
  for (size_t i = 0; i < kRecordSize; ++i) ASSERT_EQ(bytes[i], expected[i]) << "byte " << i;

  // Beamed to another handheld, the course arrives with the same points under an id of its own.
  const BeamTransfer transfer = courseTransfer(stored);
  test::TempDir other;
  setDataFolder(other.path());
  ASSERT_EQ(CbOpenGolfDatabases(nullptr), 1);
  struct Screen : BeamUi {
    bool waiting() override { return up; }
    void pump() override {}
    void showProgress(const std::u16string&) override {}
    void waitForClose() override { up = false; }
    Ask ask() override { return user.ask(); }
    std::atomic<bool> up{true};
    test::RecordingAsk user;
  } receiving, sending;
  BeamConfig config;
  config.listenHost = config.peer = "127.0.0.1";
  { Socket probe = listenTcp("127.0.0.1", 0, 1, &config.port); }
  BeamOutcome received = BeamOutcome::failed;
  std::thread receiver([&] { received = receiveBeam(receiving, config); });
  EXPECT_EQ(sendBeam(transfer, sending, config), BeamOutcome::done);
  receiver.join();
  EXPECT_EQ(received, BeamOutcome::done);
  CourseRecord arrived{};
  uint32_t arrivedId = 0;
  ASSERT_EQ(CbFirstRecord(kCourseDb, &arrived, sizeof arrived, &arrivedId), 1);
  EXPECT_STREQ(arrived.name, "Isar Links");
  ASSERT_NE(arrived.gpsId, 0u);
  std::vector<uint8_t> carried(kRecordSize, 0xEE);
  ASSERT_EQ(CbReadRecord(kGpsDb, carried.data(), kRecordSize, arrived.gpsId), 1);
  std::memcpy(expected.data(), &arrived.gpsId, 4);
  for (size_t i = 0; i < kRecordSize; ++i) ASSERT_EQ(carried[i], expected[i]) << "byte " << i;
  CbCloseGolfDatabases();
  closeStoreConnection();
  setDataFolder(dir().path());
  ASSERT_EQ(CbOpenGolfDatabases(nullptr), 1);
}

}  // namespace
}  // namespace cb
