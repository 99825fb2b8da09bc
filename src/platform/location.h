// Positions from the system's location service, through Qt Positioning: GeoClue2 on a Linux
// phone, or a file of recorded NMEA sentences replayed at the pace they were recorded. The
// service runs on a thread of its own, so that a slow or absent service never holds up the
// screens; whoever starts it takes the positions from the listener.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace cb {

// One position as the service reports it. What it does not know is marked unknown.
struct LocationFix {
  bool valid = false;  // false: the service has lost the position (no fix)
  double latitude = 0;
  double longitude = 0;
  bool hasAltitude = false;
  double altitude = 0;  // meters
  int satellites = -1;  // in use; -1 unknown
  int quality = -1;     // the GGA fix quality: 0 none, 1 GPS, 2 differential; -1 unknown
};

// Called on the service's thread.
struct LocationListener {
  std::function<void(const LocationFix&)> position;
  // The service is denied, absent or has gone away; said once, then nothing more comes.
  std::function<void()> unavailable;
};

class LocationService {
 public:
  virtual ~LocationService() = default;  // stops the service and waits for its thread
};

// Starts the service: source empty for the system's own (GeoClue2), else the path of a file of
// NMEA sentences. Never waits for the service to answer.
std::unique_ptr<LocationService> startLocationService(const std::string& source,
                                                      LocationListener listener);

}  // namespace cb
