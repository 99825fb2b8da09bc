/*
 * Keeps one libgps connection and turns its reports into GpsPosition records. open() connects and
 * starts the stream; after that position() is called repeatedly, with wait() in between if the
 * caller wants to pause until data arrives. Both work on the same State, where the last fix and
 * its arrival time outlive a call. A read error marks the connection failed, and it stays unusable
 * until open() makes a new one.
 */
#include "gps/gpsd_client.h"

#include <gps.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "store/settings.h"

namespace cb {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMaximumAge = std::chrono::milliseconds(7000);

// Cuts off at each step instead of rounding, so minutes never reach 60: 56.34375 gives 56, 20 and
// 6250. Expects a value of 0 or more, as floor would take -2.5 to -3.
void split(double degrees, uint8_t* whole, uint8_t* minutes, uint16_t* fraction) {
  double w = std::floor(degrees);
  double m = (degrees - w) * 60.0;
  double wm = std::floor(m);
  double f = std::floor((m - wm) * 10000.0);
  *whole = static_cast<uint8_t>(std::min(w, 255.0));
  *minutes = static_cast<uint8_t>(std::min(wm, 59.0));
  *fraction = static_cast<uint16_t>(std::min(f, 9999.0));
}

}  // namespace

void setLatitude(GpsPosition* p, double degrees) {
  p->latHemisphere = degrees < 0 ? kSouth : kNorth;
  uint8_t whole, minutes;
  uint16_t fraction;
  split(std::fabs(degrees), &whole, &minutes, &fraction);
  p->latDegrees = whole;
  p->latMinutes = minutes;
  p->latMinuteFraction = fraction;
}

void setLongitude(GpsPosition* p, double degrees) {
  p->lonHemisphere = degrees < 0 ? kWest : kEast;
  uint8_t whole, minutes;
  uint16_t fraction;
  split(std::fabs(degrees), &whole, &minutes, &fraction);
  p->lonDegrees = whole;
  p->lonMinutes = minutes;
  p->lonMinuteFraction = fraction;
}

std::string gpsdServer() {
  const std::string configured = configuredGpsdServer();
  return configured.empty() ? "localhost:2947" : configured;
}

std::string configuredGpsdServer() { return portSetting(kGpsdServerValue, "CADDIEBRAIN_GPSD", ""); }

struct GpsdClient::State {
  gps_data_t data{};
  bool open = false;
  // Kept apart from open, so that close() still releases the connection after a read error.
  bool failed = false;
  bool haveFix = false;
  bool satellitesKnown = false;
  Clock::time_point fixTime{};
};

GpsdClient::GpsdClient() : state_(std::make_unique<State>()) {}

GpsdClient::~GpsdClient() { close(); }

bool GpsdClient::isOpen() const { return state_->open && !state_->failed; }

int GpsdClient::open(const std::string& server) {
  close();
  std::string host = server;
  std::string port = DEFAULT_GPSD_PORT;
  // "host:port"; a bracketed IPv6 host keeps its colons.
  size_t colon = server.rfind(':');
  // "[::1]:2947" gives ::1 and 2947. A bare ::1 has several colons and no bracket, so it matches
  // neither branch and stays whole with the default port.
  if (colon != std::string::npos && server.find(']') < colon) {
    host = server.substr(1, server.find(']') - 1);
    port = server.substr(colon + 1);
  } else if (colon != std::string::npos && server.find(':') == colon) {
    host = server.substr(0, colon);
    port = server.substr(colon + 1);
  }
  std::memset(&state_->data, 0, sizeof state_->data);
  if (gps_open(host.c_str(), port.c_str(), &state_->data) != 0) return 0;
  // Set before the stream request, because close() calls gps_close only when this is true.
  state_->open = true;
  if (gps_stream(&state_->data, WATCH_ENABLE | WATCH_JSON, nullptr) < 0) {
    close();
    return 0;
  }
  return 1;
}

void GpsdClient::close() {
  if (state_->open) gps_close(&state_->data);
  state_->open = false;
  state_->failed = false;
  state_->haveFix = false;
  state_->satellitesKnown = false;
}

bool GpsdClient::wait(int timeoutMs) {
  // gps_waiting takes microseconds. Without a usable connection this returns false at once,
  // without waiting.
  return isOpen() && gps_waiting(&state_->data, timeoutMs * 1000);
}

int GpsdClient::position(GpsPosition* destination) {
  if (!isOpen()) return 0;
  State& s = *state_;
  // Drains everything queued, so that the newest report decides; a mode below 2D withdraws the fix
  // without waiting for its age to run out.
  while (gps_waiting(&s.data, 0)) {
    s.data.set = 0;
    if (gps_read(&s.data, nullptr, 0) < 0) {
      s.failed = true;
      return 0;
    }
    if (s.data.set & SATELLITE_SET) s.satellitesKnown = true;
    if (s.data.set & (LATLON_SET | MODE_SET)) {
      s.haveFix = s.data.fix.mode >= MODE_2D &&
                  (std::isfinite(s.data.fix.latitude) || std::isfinite(s.data.fix.longitude));
      if (s.haveFix) s.fixTime = Clock::now();
    }
  }
  if (!s.haveFix || Clock::now() - s.fixTime > kMaximumAge) return 0;
  const gps_fix_t& fix = s.data.fix;
  // Without a sky view (a receiver that sends no GSA or GSV) gpsd counts no satellites, yet its
  // fix mode says there is a fix: that is what the screens need to show distances.
  const int counted = s.satellitesKnown ? std::clamp(s.data.satellites_used, 0, 255) : 0;
  if (counted != 0)
    destination->satellites = static_cast<uint8_t>(counted);
  else
    destination->satellites = fix.mode >= MODE_3D ? kSatellitesOf3dFix : kSatellitesOf2dFix;
  // Like the NMEA reader, only the size of the altitude is kept.
  if (fix.mode >= MODE_3D && std::isfinite(fix.altHAE))
    destination->altitude = static_cast<uint16_t>(std::min(std::fabs(fix.altHAE), 65535.0));
  // Written either way, so a mark left in destination by an earlier fix is cleared.
  destination->differential = fix.status == STATUS_DGPS_FIX ? 1 : 0;
  if (std::isfinite(fix.latitude)) setLatitude(destination, fix.latitude);
  if (std::isfinite(fix.longitude)) setLongitude(destination, fix.longitude);
  return 1;
}

}  // namespace cb
