/*
 * Supplies the choices and texts for setting up a GPS receiver and stores what was chosen. Each
 * choice pairs its text with the value kept in the settings, so a saved value is found again by
 * searching the list and not by its position. The texts for gpsd, the location source and a test
 * position are built from the current settings or the position passed in.
 */
#include "gps/gps_setup.h"

#include "gps/distance.h"
#include "gps/gps_receiver.h"
#include "gps/gpsd_client.h"
#include "gps/serial_ports.h"
#include "platform/locale.h"
#include "store/settings.h"
#include "text/strings.h"

namespace cb {

namespace {

constexpr int kMsgNotConfigured = 7238;

std::u16string numberText(uint32_t value) { return utf8ToWide(std::to_string(value)); }

}  // namespace

// The values are those of GpsKind and do not follow the order of the list: the location service is
// 4 but stands before the simulator, 3. A list index must not be stored in their place.
std::vector<GpsChoice> gpsDeviceChoices() {
  return {{u"None", 0},
          {u"Direct connection", 1},
          {u"GPS multiplexer/integrated", 2},
          {u"Location service", 4},
          {u"Simulator", 3}};
}

std::vector<GpsChoice> gpsPortChoices(uint32_t savedPort) {
  std::vector<GpsChoice> choices;
  bool savedListed = false;
  for (const SerialPortEntry& entry : listSerialPorts()) {
    const std::string& name = entry.friendlyName.empty() ? entry.name : entry.friendlyName;
    choices.push_back({numberText(entry.port) + u": " + utf8ToWide(name), entry.port});
    savedListed = savedListed || entry.port == savedPort;
  }
  // A saved port that is not listed now, say 7 with its adapter unplugged, is still offered as
  // "7:" so that the choice is not lost. 0 means none, and kGpsPathPort always has the last entry.
  if (!savedListed && savedPort != 0 && savedPort != kGpsPathPort)
    choices.push_back({numberText(savedPort) + u":", savedPort});
  choices.push_back({u"Other device", kGpsPathPort});
  return choices;
}

std::string gpsPortDevice(uint32_t port) {
  return port == kGpsPathPort ? gpsPortPath() : serialPortPath(port);
}

int gpsPortIndex(const std::vector<GpsChoice>& choices, uint32_t savedPort) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].value == savedPort) return static_cast<int>(i);
  // An unknown value falls back to the first entry, and -1 is left for an empty list.
  return choices.empty() ? -1 : 0;
}

// A configured gpsd server goes before the port, the order in which openLocked tries the two.
std::u16string gpsMultiplexerText() {
  if (const std::string server = configuredGpsdServer(); !server.empty())
    return u"gpsd: " + utf8ToWide(server);
  if (const std::string port = gpsMultiplexerName(); !port.empty()) return utf8ToWide(port);
  return loadText(kMsgNotConfigured);
}

std::u16string gpsLocationText() {
  const std::string source = gpsLocationSource();
  return source.empty() ? u"System location service" : u"NMEA file: " + utf8ToWide(source);
}

// The simulator's position with 9 satellites reads "9 satellites, 56°20.51N 2°48.2W", with " DGPS"
// added when differential is 1.
std::u16string gpsTestText(const GpsPosition& position) {
  if (isEmptyPosition(position)) return u"No fix";
  std::u16string text = numberText(position.satellites) + u" satellites, " +
                        latitudeText(position) + u" " + longitudeText(position);
  if (position.differential == 1) text += u" DGPS";
  return text;
}

// The baud rate is not among the values written, so its setting stays as it was.
void writeGpsSettings(uint32_t device, uint32_t port, bool keepOpen, bool noSuspend,
                      const std::u16string& typedDevice) {
  writeDwordSetting(kGpsDeviceValue, device);
  writeDwordSetting(kGpsPortValue, port);
  // The typed device stays for the next time "Other device" is chosen.
  if (port == kGpsPathPort) writeTextSetting(kGpsPortPathValue, typedDevice);
  writeDwordSetting(kGpsKeepOpenValue, keepOpen ? 1 : 0);
  writeDwordSetting(kGpsNoSuspendValue, noSuspend ? 1 : 0);
}

}  // namespace cb
