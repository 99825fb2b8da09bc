// The golfer's receiver: a serial NMEA receiver read by a worker thread, gpsd, the system's
// location service (platform/location.h, on a thread of its own), or a simulator.
// The reader thread and the screens meet only in the latest 16-byte position, taken under a
// lock. All of open, close and poll belong to the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/location.h"
#include "records/gps_record.h"

namespace cb {

enum GpsKind : uint32_t {
  kGpsNone = 0,
  kGpsSerial = 1,       // "Direct connection"
  kGpsMultiplexer = 2,  // "GPS multiplexer/integrated": gpsd, else the multiplexer's NMEA port
  kGpsSimulator = 3,
  kGpsLocation = 4,  // "Location service": the system's, through the window layer's platform
};

// A port number beyond any the machine lists: the receiver is the device the golfer typed, kept
// in the text setting GpsPortPath ("/dev/rfcomm0", or a name beside the serial devices).
inline constexpr uint32_t kGpsPathPort = 0xFFFF;
inline constexpr const char* kGpsPortPathValue = "GpsPortPath";
inline constexpr uint32_t kGpsPortPathBytes = 512;  // with the terminator, UTF-16
std::string gpsPortPath();

// The multiplexer's NMEA port as its setting names it ("COM3:", a device); empty when unset.
std::string gpsMultiplexerName();

// Where the location service kind reads: $CADDIEBRAIN_LOCATION_SOURCE or the text setting
// "GpsLocationSource"; empty for the system's service, else a file of NMEA sentences replayed.
inline constexpr const char* kGpsLocationSourceValue = "GpsLocationSource";
std::string gpsLocationSource();

// How the location service kind starts the service; the program installs the platform's (a
// program without one says the service is not available).
using LocationStarter = std::unique_ptr<LocationService> (*)(const std::string& source,
                                                             LocationListener listener);
void setLocationStarter(LocationStarter starter);
// The location service said it is denied, absent or gone since the receiver was last opened.
bool gpsLocationUnavailable();
// A position of the service as the receivers hand theirs over: without a count of satellites a
// fix counts the fewest its kind needs; no fix is the empty position.
GpsPosition positionFromFix(const LocationFix& fix);

struct GpsSettings {
  uint32_t device = 0;     // GpsDevice
  uint32_t port = 0;       // GpsPort, 0 = none chosen
  uint32_t baudIndex = 0;  // GpsBaud
  uint32_t keepOpen = 1;   // GpsKeepOpen
  uint32_t noSuspend = 0;  // GpsNoSuspend
};
GpsSettings readGpsSettings();

// Opens a receiver of the given kind unless one is open. Returns whether one is open. The
// simulator opens nothing (returns 0) yet makes polling deliver positions.
int openGps(uint32_t kind, uint32_t port, uint32_t baudIndex);
// Opens a serial receiver on a device the golfer names, as openGps does for a port.
int openGpsDevice(const std::string& device, uint32_t baudIndex);
// Stops the reader (waiting for it) and closes whatever is open.
void closeGps();
bool gpsIsOpen();
// Once a second from the screens: fills destination and returns whether there is something to
// show. A serial receiver without satellites answers 0 ten times, then 1 (with satellites 0, so
// the screens show "n/a") once the GGA sentence has been seen. A reader that met a device failure
// is closed here.
int pollGps(GpsPosition* destination);

// Called by the reader once per pass while GpsNoSuspend is set, to keep the machine awake.
void setGpsIdleReset(std::function<void()> reset);

// What the reader has done since the receiver opened (for tests and diagnostics).
struct GpsReaderStats {
  uint64_t bytes = 0;
  uint64_t sentences = 0;
  bool ggaSeen = false;
  bool failed = false;
  bool running = false;
};
GpsReaderStats gpsReaderStats();
// Waits until the reader's statistics satisfy until, or gpsd has sent something (when gpsd is
// the receiver). False after timeoutMs.
bool waitForGpsReader(const std::function<bool(const GpsReaderStats&)>& until, int timeoutMs);

// The simulator's fixed position (N and W).
GpsPosition simulatedPosition();

}  // namespace cb
