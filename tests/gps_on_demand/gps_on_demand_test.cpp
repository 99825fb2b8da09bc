// The program's GPS libraries, opened when the golfer's receiver first needs them: libgps when a
// gpsd receiver opens, Qt Positioning (in the location module) when the location service does.
// Nothing of either is mapped before that, and positions come through them as before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gps/gps_receiver.h"
#include "platform/location.h"
#include "platform/window.h"
#include "store/settings.h"
#include "support/fake_gpsd.h"
#include "support/temp_store.h"

namespace cb {
namespace {

constexpr int kWaitMs = 10000;  // a bound for a stuck reader, not a timing expectation

// Whether a library whose path holds name is mapped into this process.
bool mapped(const char* name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

class GpsOnDemand : public test::TempStoreTest {
 protected:
  void TearDown() override {
    closeGps();
    setLocationStarter(nullptr);
    test::TempStoreTest::TearDown();
  }
};

TEST_F(GpsOnDemand, LibgpsIsOpenedByTheFirstGpsdReceiver) {
  if (!test::FakeGpsd::available()) GTEST_SKIP() << "gpsfake is not installed";
  EXPECT_FALSE(mapped("/libgps.so"));
  test::FakeGpsd gpsd;
  ASSERT_TRUE(gpsd.start(std::string(CB_TEST_DATA_DIR) + "/nmea_capture.log")) << gpsd.error();
  ASSERT_EQ(openGps(kGpsMultiplexer, 0, 0), 1);
  EXPECT_TRUE(mapped("/libgps.so"));
  GpsPosition p{};
  for (int polls = 0; pollGps(&p) != 1 && polls < 200; ++polls)
    ASSERT_TRUE(waitForGpsReader([](const GpsReaderStats&) { return true; }, kWaitMs));
  EXPECT_EQ(p.latDegrees, 48);
  EXPECT_EQ(p.lonDegrees, 11);
}

TEST_F(GpsOnDemand, QtPositioningIsOpenedByTheFirstLocationService) {
  int argc = 1;
  char name[] = "test_gps_on_demand";
  char* argv[] = {name, nullptr};
  initWindowing(argc, argv);  // the service's thread runs Qt's event loop
  setLocationStarter(startLocationService);
  EXPECT_FALSE(mapped("/libQt6Positioning.so"));
  EXPECT_FALSE(mapped("/caddiebrain-location.so"));
  const std::string recording = dir().file("round.nmea");
  test::writeFile(recording,
                  "$GPRMC,123519.00,A,4807.038,N,01131.000,E,0.0,0.0,230394,,,A*5E\r\n"
                  "$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*69\r\n");
  setenv("CADDIEBRAIN_LOCATION_SOURCE", recording.c_str(), 1);
  EXPECT_EQ(openGps(kGpsLocation, 0, 0), 1);
  unsetenv("CADDIEBRAIN_LOCATION_SOURCE");
  EXPECT_TRUE(mapped("/libQt6Positioning.so"));
  ASSERT_TRUE(waitForGpsReader([](const GpsReaderStats& r) { return r.sentences > 0 || r.failed; },
                               kWaitMs));
  GpsPosition p{};
  ASSERT_EQ(pollGps(&p), 1);
  EXPECT_FALSE(gpsLocationUnavailable());
  EXPECT_EQ(p.latDegrees, 48);
  EXPECT_EQ(p.latMinutes, 7);
  EXPECT_EQ(p.lonDegrees, 11);
  EXPECT_EQ(p.satellites, 8);
}

}  // namespace
}  // namespace cb
