/*
 * Keeps the program's single GPS receiver and hands its latest position to whoever polls. A serial
 * receiver is read by a worker thread that parses GGA sentences, and the location service reports
 * through callbacks; both store their result in shared state. A gpsd connection is asked at each
 * poll, and the simulator makes up its values there. The control mutex puts open, close and poll
 * in sequence, while lock guards the position and statistics. Where both are needed, control is
 * taken first; the reader's and callbacks' own code here takes only lock, so a close can wait for
 * them while it holds control.
 */
#include "gps/gps_receiver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "gps/gpsd_client.h"
#include "gps/nmea.h"
#include "gps/serial_ports.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/serial.h"
#include "store/settings.h"

namespace cb {

namespace {

constexpr int kReadTimeoutMs = 100;
constexpr size_t kReadSize = 128;
constexpr int kReadsPerPass = 21;
// With reads of 128 bytes this limit is passed at the eighth full read, 1024 bytes. On a slow line
// the count of reads ends the pass instead, after about 2.1 seconds if each waits its full
// timeout.
constexpr uint64_t kBytesPerPass = 1000;
constexpr int kNoSatellitePolls = 10;

struct Receiver {
  std::mutex control;  // open, close and poll

  // Shared with the reader thread.
  std::mutex lock;
  std::condition_variable changed;
  GpsPosition latest{};
  GpsReaderStats stats;

  // Atomic because closeLocked sets it without holding lock while the reader tests it between
  // reads.
  std::atomic<bool> stop{false};
  std::thread reader;
  SerialPort serial;
  // Belongs to the reader while it runs and is used without lock. startReader resets it before the
  // thread exists.
  GgaParser parser;
  bool noSuspend = false;
  std::function<void()> idleReset;

  bool open = false;
  GpsdClient gpsd;
  std::unique_ptr<LocationService> location;
  bool locationReported = false;     // a position (or the loss of one) came; under lock
  bool locationUnavailable = false;  // under lock
  bool simulator = false;
  uint32_t simulatorStep = 0;
  uint32_t random = 1;
  int noSatellitePolls = 0;
};

Receiver& receiver() {
  static Receiver* r = new Receiver;  // never destroyed: the reader may outlive static teardown
  return *r;
}

// Runs on the reader thread from inside parseGga and takes lock itself. The mutex is not
// recursive, so parseGga must not be called with lock held.
void publish(const GpsPosition& position, void* context) {
  Receiver& r = *static_cast<Receiver*>(context);
  std::lock_guard<std::mutex> guard(r.lock);
  r.latest = position;
  ++r.stats.sentences;
  r.stats.ggaSeen = true;
  r.changed.notify_all();
}

// One pass: reads until a sentence with a fix completes, more than 1000 bytes came, or 21 reads
// were made. Returns 0 when the device failed.
int readAndParse(Receiver& r) {
  uint8_t buffer[kReadSize];
  uint64_t total = 0;
  for (int reads = 0; reads < kReadsPerPass && !r.stop.load(); ++reads) {
    long n = readSerialPort(&r.serial, buffer, sizeof buffer, kReadTimeoutMs);
    if (n < 0) return 0;
    total += static_cast<uint64_t>(n);
    int fix = parseGga(&r.parser, buffer, static_cast<size_t>(n), publish, &r);
    // A read that timed out returns 0: it counts towards the limit of reads but leaves the
    // statistics alone.
    if (n > 0) {
      std::lock_guard<std::mutex> guard(r.lock);
      r.stats.bytes += static_cast<uint64_t>(n);
      r.stats.ggaSeen = r.parser.ggaSeen;
      r.changed.notify_all();
    }
    if (fix != 0 || total > kBytesPerPass) break;
  }
  return 1;
}

// std::thread keeps its own copy of idleReset, so a function set later through setGpsIdleReset
// takes effect only when the next reader starts.
void readerLoop(Receiver* receiver, const std::function<void()>& idleReset) {
  Receiver& r = *receiver;
  while (!r.stop.load()) {
    if (idleReset) idleReset();
    if (!readAndParse(r)) {
      // The device is gone: report it and end; the user-interface side closes the receiver.
      std::lock_guard<std::mutex> guard(r.lock);
      // Clearing the position keeps the last fix from being shown as current. The ended thread
      // still has to be joined, which closeLocked does once pollGps or openLocked sees failed.
      r.latest = GpsPosition{};
      r.stats.failed = true;
      r.stats.running = false;
      r.changed.notify_all();
      return;
    }
  }
  std::lock_guard<std::mutex> guard(r.lock);
  r.stats.running = false;
  r.changed.notify_all();
}

// Needs an open serial port and no running reader. Parser, stop flag and statistics are all set
// before the thread is created, because it may use them at once.
void startReader(Receiver& r) {
  resetGgaParser(&r.parser);
  r.parser.working = GpsPosition{};
  purgeSerialPort(&r.serial);
  // closeLocked leaves the flag set, and a new reader would end on its first test without this.
  r.stop = false;
  {
    std::lock_guard<std::mutex> guard(r.lock);
    r.stats = GpsReaderStats{};
    r.stats.running = true;
  }
  r.reader = std::thread(readerLoop, &r, r.noSuspend ? r.idleReset : std::function<void()>());
  r.open = true;
}

// An injection hook: the shell hands over the desktop's location service (tests a fake one).
LocationStarter gLocationStarter = nullptr;

// The conversion is done before lock is taken, so the lock is held only for the store. A report
// without a valid fix also counts as reported and replaces the last position.
void publishFix(Receiver& r, const LocationFix& fix) {
  const GpsPosition p = positionFromFix(fix);
  std::lock_guard<std::mutex> guard(r.lock);
  r.latest = p;
  r.locationReported = true;
  ++r.stats.sentences;
  r.stats.ggaSeen = true;
  r.changed.notify_all();
}

// failed makes the next pollGps close the receiver. closeLocked clears failed but not
// locationUnavailable, so the screens can still ask for the reason afterwards.
void locationLost(Receiver& r) {
  std::lock_guard<std::mutex> guard(r.lock);
  r.latest = GpsPosition{};
  r.locationUnavailable = true;
  r.stats.failed = true;
  r.stats.running = false;
  r.changed.notify_all();
}

// The flags are reset before the service starts, since its callbacks may come before the starter
// returns and their news would be wiped out.
void startLocation(Receiver& r) {
  {
    std::lock_guard<std::mutex> guard(r.lock);
    r.stats = GpsReaderStats{};
    r.stats.running = true;
    r.locationReported = false;
    r.locationUnavailable = false;
  }
  if (!gLocationStarter) {
    locationLost(r);
    return;
  }
  // The callbacks may hold this plain pointer because the receiver is never destroyed.
  Receiver* receiver = &r;
  r.location = gLocationStarter(
      gpsLocationSource(),
      {.position = [receiver](const LocationFix& fix) { publishFix(*receiver, fix); },
       .unavailable = [receiver] { locationLost(*receiver); }});
  r.open = r.location != nullptr;
}

// The caller holds control but must not hold lock: the reader takes lock on its way out, and
// joining it would then never end. The reader tests stop between reads, so the wait is normally
// about one read timeout.
void closeLocked(Receiver& r) {
  r.stop = true;
  if (r.reader.joinable()) r.reader.join();
  r.location.reset();  // waits for the service's thread
  r.serial.close();
  r.gpsd.close();
  r.open = false;
  std::lock_guard<std::mutex> guard(r.lock);
  r.stats.running = false;
  // Once cleared, the next poll does not close the receiver a second time.
  r.stats.failed = false;
}

// The multiplexer's NMEA port as the setting names it: "COMn:" is port n, else as a device the
// golfer names.
std::string multiplexerPort() {
  const std::string name = gpsMultiplexerName();
  if (name.size() >= 4 && name.compare(0, 3, "COM") == 0) {
    uint32_t port = 0;
    // Reading stops at the first character that is not a digit, so "COM12:" gives 12.
    for (size_t i = 3; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
      port = port * 10 + static_cast<uint32_t>(name[i] - '0');
    return serialPortPath(port);
  }
  return serialDevicePath(name);
}

// A linear congruential generator whose product wraps at 32 bits. The result is taken from the
// upper bits, 0 to 32767, as the low bits of such a generator repeat quickly.
uint32_t nextRandom(Receiver& r) {
  r.random = r.random * 1103515245u + 12345u;
  return (r.random >> 16) & 0x7FFF;
}

}  // namespace

GpsSettings readGpsSettings() {
  GpsSettings s;
  s.device = dwordSetting(kGpsDeviceValue);
  s.port = dwordSetting(kGpsPortValue);
  s.baudIndex = dwordSetting(kGpsBaudValue);
  s.keepOpen = dwordSetting(kGpsKeepOpenValue);
  s.noSuspend = dwordSetting(kGpsNoSuspendValue);
  return s;
}

GpsPosition simulatedPosition() {
  GpsPosition p{};
  p.latHemisphere = kNorth;
  p.latDegrees = 56;
  p.latMinutes = 20;
  p.latMinuteFraction = 5100;
  p.lonHemisphere = kWest;
  p.lonDegrees = 2;
  p.lonMinutes = 48;
  p.lonMinuteFraction = 2000;
  p.altitude = 12;
  return p;
}

namespace {

// Opens a receiver of the kind unless one is open; a serial one on device.
int openLocked(Receiver& r, uint32_t kind, const std::string& device, uint32_t baudIndex) {
  // Copied in a scope of its own so that lock is free again before closeLocked takes it.
  bool failed;
  {
    std::lock_guard<std::mutex> guard(r.lock);
    failed = r.stats.failed;
  }
  // The kind is not compared: a receiver already open stays as it is, so changing to another needs
  // closeGps first.
  if (r.open && !failed) return 1;
  // A reader that stopped on a failure nobody has polled yet: start again.
  if (r.open) closeLocked(r);
  {
    std::lock_guard<std::mutex> guard(r.lock);
    r.latest = GpsPosition{};
  }
  r.simulator = false;
  r.open = false;
  r.noSatellitePolls = 0;
  r.noSuspend = dwordSetting(kGpsNoSuspendValue) != 0;

  switch (kind) {
    case kGpsSerial:
      if (!device.empty() && openSerialPort(device, baudRateForIndex(baudIndex), &r.serial))
        startReader(r);
      break;
    case kGpsMultiplexer: {
      // gpsd is tried first, and the serial port is used only when it cannot be opened.
      if (r.gpsd.open(gpsdServer())) {
        r.open = true;
        break;
      }
      std::string path = multiplexerPort();
      // The multiplexer's port is shared: its line settings are left as they are.
      if (!path.empty() && openSerialPort(path, 0, &r.serial)) startReader(r);
      break;
    }
    case kGpsLocation:
      startLocation(r);
      break;
    case kGpsSimulator:
      // The step and seed start afresh, so every run gives the same series. open stays false, yet
      // pollGps answers because it tests simulator first.
      r.simulator = true;
      r.simulatorStep = 0;
      r.random = 1;
      break;
    default:
      break;
  }
  return r.open ? 1 : 0;
}

}  // namespace

std::string gpsLocationSource() {
  return portSetting(kGpsLocationSourceValue, "CADDIEBRAIN_LOCATION_SOURCE", "");
}

void setLocationStarter(LocationStarter starter) {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> control(r.control);
  gLocationStarter = starter;
}

bool gpsLocationUnavailable() {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.locationUnavailable;
}

GpsPosition positionFromFix(const LocationFix& fix) {
  GpsPosition p{};
  // Without usable coordinates only the satellite count is kept, and the hemispheres stay 0, which
  // marks an empty position. Counts above 255 are capped to fit the byte.
  if (!fix.valid || !std::isfinite(fix.latitude) || !std::isfinite(fix.longitude)) {
    if (fix.satellites > 0) p.satellites = static_cast<uint8_t>(std::min(fix.satellites, 255));
    return p;
  }
  setLatitude(&p, fix.latitude);
  setLongitude(&p, fix.longitude);
  if (fix.satellites > 0)
    p.satellites = static_cast<uint8_t>(std::min(fix.satellites, 255));
  else
    p.satellites = fix.hasAltitude ? kSatellitesOf3dFix : kSatellitesOf2dFix;
  // Like the other receivers, only the size of the altitude is kept.
  if (fix.hasAltitude && std::isfinite(fix.altitude))
    p.altitude = static_cast<uint16_t>(std::min(std::fabs(fix.altitude), 65535.0));
  p.differential = fix.quality == 2 ? 1 : 0;
  return p;
}

std::string gpsPortPath() {
  return wideToUtf8(readTextSetting(kGpsPortPathValue, u"", kGpsPortPathBytes));
}

std::string gpsMultiplexerName() {
  // One byte more than is read, so the text is terminated even when the setting fills all 32.
  char buffer[33] = {};
  if (!readSetting(RegRoot::localMachine, kGpsMultiplexerKey, kGpsMultiplexerValue, buffer, 32))
    return {};
  // Plain Latin letters in UTF-16 have a zero second byte. A narrow name of a single character
  // looks the same and still comes out right, as the loop stops at the next pair of zeros.
  if (buffer[0] != 0 && buffer[1] == 0) {  // UTF-16 text
    std::u16string wide;
    // Pairs are joined low byte first. The casts to uint8_t keep a negative char from spreading
    // its sign into the upper byte.
    for (int i = 0; i + 1 < 32 && (buffer[i] || buffer[i + 1]); i += 2)
      wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(buffer[i]) |
                                           static_cast<uint8_t>(buffer[i + 1]) << 8));
    return wideToUtf8(wide);
  }
  return buffer;
}

int openGps(uint32_t kind, uint32_t port, uint32_t baudIndex) {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> control(r.control);
  std::string device;
  if (kind == kGpsSerial)
    device = port == kGpsPathPort ? serialDevicePath(gpsPortPath()) : serialPortPath(port);
  return openLocked(r, kind, device, baudIndex);
}

int openGpsDevice(const std::string& device, uint32_t baudIndex) {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> control(r.control);
  return openLocked(r, kGpsSerial, serialDevicePath(device), baudIndex);
}

void closeGps() {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> control(r.control);
  closeLocked(r);
}

bool gpsIsOpen() {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> control(r.control);
  return r.open;
}

// Closes a failed receiver first, then asks the one source in use. destination is written only by
// the branch that is reached, so a caller should not rely on it after an answer of 0.
int pollGps(GpsPosition* destination) {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> control(r.control);
  bool failed;
  {
    std::lock_guard<std::mutex> guard(r.lock);
    failed = r.stats.failed;
  }
  if (failed) closeLocked(r);

  if (r.simulator) {
    *destination = simulatedPosition();
    // The remainder plus 1 gives 1 to 11 satellites. The first value after opening is 16838, and
    // 16838 % 11 is 8, so the first poll reports 9.
    destination->satellites = static_cast<uint8_t>(1 + nextRandom(r) % 11);
    // In each round of 21 polls the first 5 are without differential correction and the other 16
    // with it.
    destination->differential = r.simulatorStep % 21 < 5 ? 0 : 1;
    ++r.simulatorStep;
    return 1;
  }
  if (r.gpsd.isOpen()) return r.gpsd.position(destination);
  if (r.open && r.location) {
    // Once the service has spoken, its last word stands until the next: a phone's service
    // reports a golfer standing still only now and then.
    std::lock_guard<std::mutex> guard(r.lock);
    *destination = r.latest;
    return r.locationReported ? 1 : 0;
  }
  if (r.open && r.serial.isOpen()) {
    bool ggaSeen;
    {
      std::lock_guard<std::mutex> guard(r.lock);
      *destination = r.latest;
      ggaSeen = r.stats.ggaSeen;
    }
    if (destination->satellites != 0) {
      r.noSatellitePolls = 0;
      return 1;
    }
    // Ten polls answer 0 and the eleventh answers 1, after which the count starts over. It also
    // runs on while no GGA sentence has come, so the first one seen later is answered without ten
    // more polls.
    if (++r.noSatellitePolls > kNoSatellitePolls && ggaSeen) {
      r.noSatellitePolls = 0;
      return 1;
    }
    return 0;
  }
  if (r.open) closeLocked(r);  // gpsd went away
  return 0;
}

void setGpsIdleReset(std::function<void()> reset) {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> control(r.control);
  r.idleReset = std::move(reset);
}

GpsReaderStats gpsReaderStats() {
  Receiver& r = receiver();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.stats;
}

// For the reader, control is released before the wait, so polling can go on meanwhile. until is
// called with lock held and must not call gpsReaderStats or anything else here that takes lock.
bool waitForGpsReader(const std::function<bool(const GpsReaderStats&)>& until, int timeoutMs) {
  Receiver& r = receiver();
  {
    std::unique_lock<std::mutex> control(r.control);
    if (r.gpsd.isOpen()) return r.gpsd.wait(timeoutMs);
  }
  std::unique_lock<std::mutex> guard(r.lock);
  return r.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                            [&] { return until(r.stats); });
}

}  // namespace cb
