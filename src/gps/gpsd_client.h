// Positions from gpsd, the Linux GPS daemon, which stands in for the handheld's GPS driver: the
// receiver kind "GPS multiplexer/integrated" asks it first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "records/gps_record.h"

namespace cb {

// Where gpsd listens: $CADDIEBRAIN_GPSD or the "GpsdServer" setting as "host:port" (or just a
// host), default "localhost:2947".
inline constexpr const char* kGpsdServerValue = "GpsdServer";
std::string gpsdServer();
// The address the golfer (or the environment) gave; empty when gpsd is only tried where it
// usually listens.
std::string configuredGpsdServer();

class GpsdClient {
 public:
  GpsdClient();
  ~GpsdClient();
  GpsdClient(const GpsdClient&) = delete;
  GpsdClient& operator=(const GpsdClient&) = delete;

  // Connects and asks for the position stream. Returns 1 when connected.
  int open(const std::string& server);
  void close();
  bool isOpen() const;

  // Takes in what gpsd has sent (never waits) and, when the latest fix is at most 7 s old and
  // has a latitude or longitude, fills destination as the handheld's driver would: fields gpsd
  // has not given keep what destination held, except the satellites, which a fix without a count
  // gives as the fewest its mode needs. Returns whether there is a position; 0 also when the
  // connection has failed.
  int position(GpsPosition* destination);
  // Waits at most timeoutMs for gpsd to send something.
  bool wait(int timeoutMs);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The driver's conversion of signed decimal degrees into hemisphere, degrees, minutes and
// ten-thousandths of a minute.
void setLatitude(GpsPosition* position, double degrees);
void setLongitude(GpsPosition* position, double degrees);

}  // namespace cb
