#include "gps/gps_receiver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "gps/distance.h"
#include "gps/serial_ports.h"
#include "platform/locale.h"
#include "store/settings.h"
#include "support/fake_gpsd.h"
#include "support/temp_store.h"

namespace cb {
namespace {

constexpr int kWaitMs = 10000;  // a bound for a stuck reader, not a timing expectation

const std::string kSentence =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// A pty whose other end stands in for a receiver on serial port 1.
class SerialReceiverTest : public test::TempStoreTest {
 protected:
  // The link must exist and the variable must be set before a test opens or lists ports, since the
  // port numbers come from that directory. ptsname returns a buffer that a later call may
  // overwrite, so the path is copied into a string.
  void SetUp() override {
    test::TempStoreTest::SetUp();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = ptsname(master_);
    ASSERT_EQ(symlink(slave_.c_str(), ports_.file("ttyUSB0").c_str()), 0);
    setenv("CADDIEBRAIN_SERIAL_DIR", ports_.path().c_str(), 1);
  }
  // The receiver is closed before the master end, because losing the master under a running reader
  // counts as a device failure. A test that unplugs the master itself sets master_ to -1, so the
  // descriptor is not closed twice.
  void TearDown() override {
    closeGps();
    if (master_ >= 0) close(master_);
    unsetenv("CADDIEBRAIN_SERIAL_DIR");
    test::TempStoreTest::TearDown();
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Sends and waits until the reader has taken the bytes in.
  void sendAndWait(const std::string& bytes) {
    // The count is taken before the write; read afterwards it could already include new bytes, and
    // the wait would never be met. A failed reader ends the wait early.
    uint64_t before = gpsReaderStats().bytes;
    send(bytes);
    ASSERT_TRUE(waitForGpsReader(
        [&](const GpsReaderStats& s) { return s.bytes >= before + bytes.size() || s.failed; },
        kWaitMs));
  }
  void waitForSentences(uint64_t count) {
    ASSERT_TRUE(waitForGpsReader(
        [&](const GpsReaderStats& s) { return s.sentences >= count || s.failed; }, kWaitMs));
    ASSERT_EQ(gpsReaderStats().sentences, count);
  }

  test::TempDir ports_;
  int master_ = -1;
  std::string slave_;
};

TEST_F(SerialReceiverTest, PortListNamesThePty) {
  // Ports in a stable order by kind and number, friendly names from serial/by-id; a board's own
  // UARTs and Bluetooth receivers after the kinds listed before them, so no port changes number.
  for (const char* name : {"rfcomm1", "ttyAMA0", "ttyACM0", "ttyUSB10", "ttyUSBx", "rfcommA"})
    ASSERT_EQ(symlink("/dev/null", ports_.file(name).c_str()), 0) << name;
  std::filesystem::create_directories(ports_.file("serial/by-id"));
  ASSERT_EQ(
      symlink("../../ttyUSB0", ports_.file("serial/by-id/usb-u-blox_GPS_Receiver-if00").c_str()),
      0);
  auto ports = listSerialPorts();
  ASSERT_EQ(ports.size(), 5u);
  EXPECT_EQ(ports[0].port, 1u);
  EXPECT_EQ(ports[0].name, "ttyUSB0");
  EXPECT_EQ(ports[0].friendlyName, "usb-u-blox_GPS_Receiver-if00");
  EXPECT_EQ(ports[1].name, "ttyUSB10");
  EXPECT_EQ(ports[1].friendlyName, "");
  EXPECT_EQ(ports[2].name, "ttyACM0");
  EXPECT_EQ(ports[2].port, 3u);
  EXPECT_EQ(ports[3].name, "ttyAMA0");
  EXPECT_EQ(ports[4].name, "rfcomm1");
  EXPECT_EQ(ports[4].port, 5u);
  EXPECT_EQ(serialPortPath(1), ports_.file("ttyUSB0"));
  EXPECT_EQ(serialPortPath(6), "");
  EXPECT_EQ(serialPortPath(0), "");
}

TEST_F(SerialReceiverTest, ADeviceTheGolferTyped) {
  // A bare name is looked for beside the serial devices, a path taken as it stands.
  EXPECT_EQ(serialDevicePath("ttyUSB0"), ports_.file("ttyUSB0"));
  EXPECT_EQ(serialDevicePath(slave_), slave_);
  EXPECT_EQ(serialDevicePath("by-id/x"), "");
  EXPECT_EQ(serialDevicePath(""), "");
  // The typed device is the receiver of the reserved port number.
  writeTextSetting(kGpsPortPathValue, u"/nowhere/gps");
  EXPECT_EQ(openGps(kGpsSerial, kGpsPathPort, 0), 0);
  ASSERT_EQ(writeTextSetting(kGpsPortPathValue, utf8ToWide(slave_)), 1);
  ASSERT_EQ(openGps(kGpsSerial, kGpsPathPort, 0), 1);
  sendAndWait(kSentence);
  GpsPosition p{};
  ASSERT_EQ(pollGps(&p), 1);
  EXPECT_EQ(p.latDegrees, 48);
  closeGps();
  ASSERT_EQ(openGpsDevice("ttyUSB0", 0), 1);  // what the setup's Test opens before Done
  closeGps();
}

TEST_F(SerialReceiverTest, SentenceSplitOverTwoReadsArrives) {
  // An unknown baud index opens at 4800.
  ASSERT_EQ(openGps(kGpsSerial, 1, 12), 1);
  // Terminal settings belong to the device and not to a descriptor, so a second descriptor on the
  // slave shows what openGps set.
  int probe = open(slave_.c_str(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(probe, 0);
  termios tio{};
  ASSERT_EQ(tcgetattr(probe, &tio), 0);
  EXPECT_EQ(cfgetispeed(&tio), B4800);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & CSTOPB, 0u);
  close(probe);

  GpsPosition p{};
  EXPECT_EQ(pollGps(&p), 0);
  // The first 25 characters end with the comma after the N. The sentence type is known by then, so
  // ggaSeen is set, but without the line end no sentence counts yet.
  sendAndWait(kSentence.substr(0, 25));
  EXPECT_EQ(gpsReaderStats().sentences, 0u);
  EXPECT_TRUE(gpsReaderStats().ggaSeen);
  send(kSentence.substr(25));
  waitForSentences(1);
  ASSERT_EQ(pollGps(&p), 1);
  EXPECT_EQ(p.latHemisphere, kNorth);
  EXPECT_EQ(p.latDegrees, 48);
  // The fraction is in ten-thousandths of a minute: 07.038 gives 7 minutes and 380.
  EXPECT_EQ(p.latMinuteFraction, 380);
  EXPECT_EQ(p.lonDegrees, 11);
  EXPECT_EQ(p.altitude, 545);
  EXPECT_EQ(p.satellites, 8);
  // Opening again while open changes nothing.
  EXPECT_EQ(openGps(kGpsSerial, 1, 5), 1);
  EXPECT_EQ(pollGps(&p), 1);
}

TEST_F(SerialReceiverTest, LostLineFeedAndFixZero) {
  ASSERT_EQ(openGps(kGpsSerial, 1, 0), 1);
  // Without the line feed the two sentences run together into one line, which counts once, and the
  // fields of the first sentence win.
  send(kSentence.substr(0, kSentence.size() - 1));
  send("$GPGGA,2,1111.111,S,02222.222,W,2,11,0.9,99.0,M,,M,,*00\n");
  waitForSentences(1);
  GpsPosition p{};
  ASSERT_EQ(pollGps(&p), 1);
  EXPECT_EQ(p.latDegrees, 48);  // the first sentence's values

  // Fix quality 0 empties the position but pollGps still returns 1, so a caller has to test
  // isEmptyPosition as well.
  send("$GPGGA,3,4807.038,N,01131.000,E,0,08,0.9,545.4,M,,M,,*00\n");
  waitForSentences(2);
  ASSERT_EQ(pollGps(&p), 1);  // satellites still 8
  EXPECT_TRUE(isEmptyPosition(p));
}

TEST_F(SerialReceiverTest, NoSatellitesGivesTenFalsePollsThenOneTrue) {
  ASSERT_EQ(openGps(kGpsSerial, 1, 0), 1);
  send("$GPGGA,1,4807.038,N,01131.000,E,1,00,0.9,545.4,M,,M,,*00\n");
  waitForSentences(1);
  GpsPosition p{};
  // One sentence is enough for both cycles: the count runs on polls, eleven to a cycle, and starts
  // over after the true one.
  for (int cycle = 0; cycle < 2; ++cycle) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pollGps(&p), 0) << cycle << " " << i;
    ASSERT_EQ(pollGps(&p), 1) << cycle;
    EXPECT_EQ(p.satellites, 0);
    EXPECT_EQ(p.latHemisphere, kNorth);
  }
}

TEST_F(SerialReceiverTest, WithoutTheSentenceSeenPollingStaysFalse) {
  ASSERT_EQ(openGps(kGpsSerial, 1, 0), 1);
  // RMC carries a position too, yet it does not make polls succeed. The 25 polls cover two cycles
  // of eleven, so a true poll after ten false ones would have shown.
  sendAndWait("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
  GpsPosition p{};
  for (int i = 0; i < 25; ++i) EXPECT_EQ(pollGps(&p), 0);
}

TEST_F(SerialReceiverTest, DeviceFailureIsReportedAndClosedOnPoll) {
  ASSERT_EQ(openGps(kGpsSerial, 1, 0), 1);
  send(kSentence);
  waitForSentences(1);
  close(master_);  // the receiver is unplugged
  master_ = -1;
  ASSERT_TRUE(waitForGpsReader([](const GpsReaderStats& s) { return s.failed; }, kWaitMs));
  EXPECT_FALSE(gpsReaderStats().running);
  GpsPosition p{};
  // The failure outranks the sentence already read: this poll returns 0 though a good position
  // came in before.
  EXPECT_EQ(pollGps(&p), 0);
  EXPECT_FALSE(gpsIsOpen());
}

TEST_F(SerialReceiverTest, CloseStopsTheReader) {
  ASSERT_EQ(openGps(kGpsSerial, 1, 0), 1);
  EXPECT_TRUE(gpsReaderStats().running);
  closeGps();
  EXPECT_FALSE(gpsReaderStats().running);
  EXPECT_FALSE(gpsIsOpen());
  GpsPosition p{};
  EXPECT_EQ(pollGps(&p), 0);
}

TEST_F(SerialReceiverTest, WhatOpensNothing) {
  EXPECT_EQ(openGps(kGpsSerial, 0, 0), 0);  // no port chosen
  EXPECT_EQ(openGps(kGpsSerial, 2, 0), 0);  // no such port
  EXPECT_EQ(openGps(kGpsNone, 1, 0), 0);
  EXPECT_EQ(openGps(9, 1, 0), 0);
  GpsPosition p{};
  EXPECT_EQ(pollGps(&p), 0);
}

TEST_F(SerialReceiverTest, MultiplexerPortWithoutGpsd) {
  setenv("CADDIEBRAIN_GPSD", "127.0.0.1:1", 1);  // nobody listens there
  std::u16string name = u"COM1:";
  std::string bytes;
  for (char16_t c : name + u'\0') {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  ASSERT_EQ(writeSetting(RegRoot::localMachine, kGpsMultiplexerKey, kGpsMultiplexerValue, kRegSz,
                         bytes.data(), static_cast<uint32_t>(bytes.size())),
            1);
  // The port argument is 0, so the port has to come from the setting: with no gpsd answering,
  // COM1: leads to serial port 1, the pty.
  ASSERT_EQ(openGps(kGpsMultiplexer, 0, 0), 1);
  send(kSentence);
  waitForSentences(1);
  GpsPosition p{};
  ASSERT_EQ(pollGps(&p), 1);
  EXPECT_EQ(p.latDegrees, 48);
  closeGps();
  unsetenv("CADDIEBRAIN_GPSD");
}

TEST(GpsSimulator, PollsDeliverTheTestPosition) {
  closeGps();
  EXPECT_EQ(openGps(kGpsSimulator, 0, 0), 0);  // opens nothing, yet polls deliver
  GpsPosition p{};
  // 42 polls are two rounds of 21, in which the first five come without differential correction
  // and the other sixteen with it.
  for (int i = 0; i < 42; ++i) {
    ASSERT_EQ(pollGps(&p), 1);
    EXPECT_EQ(p.latHemisphere, kNorth);
    EXPECT_EQ(p.lonHemisphere, kWest);
    EXPECT_GE(p.satellites, 1);
    EXPECT_LE(p.satellites, 11);
    EXPECT_EQ(p.differential, i % 21 < 5 ? 0 : 1) << i;
  }
  closeGps();  // the simulator stays until the next opening
  EXPECT_EQ(pollGps(&p), 1);
  EXPECT_EQ(openGps(kGpsNone, 0, 0), 0);
  EXPECT_EQ(pollGps(&p), 0);
}

TEST(GpsSettingsTest, BaudIndexTable) {
  const uint32_t expected[] = {4800,  300,   1200,  2400,   4800, 9600,
                               19200, 38400, 57600, 115200, 4800, 4800};
  for (uint32_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(baudRateForIndex(i), expected[i]);
}

// gpsd, fed by gpsfake from a small capture, in place of the handheld's GPS driver.
class GpsdReceiverTest : public test::TempStoreTest {
 protected:
  void SetUp() override {
    test::TempStoreTest::SetUp();
    if (!test::FakeGpsd::available()) GTEST_SKIP() << "gpsfake is not installed";
  }
  void TearDown() override {
    closeGps();
    gpsd_.stop();
    test::TempStoreTest::TearDown();
  }
  void play(const std::string& capture) { ASSERT_TRUE(gpsd_.start(capture)) << gpsd_.error(); }
  // Polls as the screens would, each time once gpsd has sent something, until until(position).
  static GpsPosition pollUntil(const std::function<bool(const GpsPosition&)>& until) {
    GpsPosition p{};
    int polls = 0;
    while (!(pollGps(&p) == 1 && until(p)) && polls++ < 200) {
      EXPECT_TRUE(waitForGpsReader([](const GpsReaderStats&) { return true; }, kWaitMs));
      if (::testing::Test::HasFailure()) break;
    }
    return p;
  }

  test::FakeGpsd gpsd_;
};

TEST_F(GpsdReceiverTest, PositionsAreConvertedAsTheDriverGivesThem) {
  play(std::string(CB_TEST_DATA_DIR) + "/nmea_capture.log");
  ASSERT_EQ(openGps(kGpsMultiplexer, 0, 0), 1);
  // Until the sky view has given the count (before it, the fix mode stands for it) and the fix
  // has height.
  const GpsPosition p =
      pollUntil([](const GpsPosition& p) { return p.satellites == 8 && p.altitude != 0; });
  EXPECT_EQ(p.latHemisphere, kNorth);
  EXPECT_EQ(p.latDegrees, 48);
  EXPECT_EQ(p.latMinutes, 7);
  EXPECT_NEAR(p.latMinuteFraction, 380, 1);
  EXPECT_EQ(p.lonHemisphere, kEast);
  EXPECT_EQ(p.lonDegrees, 11);
  EXPECT_EQ(p.lonMinutes, 31);
  EXPECT_NEAR(p.lonMinuteFraction, 0, 1);
  EXPECT_EQ(p.satellites, 8);
  EXPECT_EQ(p.altitude, 592);  // above the ellipsoid: 545.4 + 46.9
  EXPECT_EQ(p.differential, 1);
}

// A receiver that sends no sky view (no GSA, no GSV): gpsd has a 3D fix but counts no
// satellites. The fix mode stands for the count, so distances are figures, not "n/a".
TEST_F(GpsdReceiverTest, AFixWithoutASatelliteCountIsStillAFix) {
  const auto sentence = [](const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
  };
  test::TempDir dir;
  std::string capture;
  // A minute of fixes, so that a client that connects late (a loaded machine) still gets some:
  // the test ends at the first one that comes.
  for (int second = 0; second < 60; ++second) {
    char time[16];
    std::snprintf(time, sizeof time, "1236%02d.00", second);
    capture +=
        sentence(std::string("GPRMC,") + time + ",A,4807.038,N,01131.000,E,0.0,0.0,230394,,,A");
    capture += sentence(std::string("GPGGA,") + time +
                        ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  }
  test::writeFile(dir.file("no_sky.log"), capture);
  play(dir.file("no_sky.log"));
  ASSERT_EQ(openGps(kGpsMultiplexer, 0, 0), 1);
  const GpsPosition p = pollUntil([](const GpsPosition& p) { return p.altitude != 0; });
  ASSERT_EQ(p.altitude, 592) << "no 3D fix came";
  EXPECT_EQ(p.satellites, kSatellitesOf3dFix);
  GpsPosition green = p;
  green.latMinuteFraction = static_cast<uint16_t>(green.latMinuteFraction + 1000);
  EXPECT_EQ(distanceText(green, p, false), u"185");
}

}  // namespace
}  // namespace cb
