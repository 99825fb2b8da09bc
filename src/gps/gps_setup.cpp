/*
 * Turns the serial ports, the stored settings and a received position into the texts and numbers a
 * device setup offers, and writes the chosen numbers back. The saved port goes to gpsPortChoices
 * first and then, unchanged, to gpsPortIndex with the returned list, since the second relies on
 * what the first added. Nothing is remembered here between calls.
 */
#include "gps/gps_setup.h"

#include "gps/distance.h"
#include "gps/gpsd_client.h"
#include "gps/serial_ports.h"
#include "platform/locale.h"
#include "store/settings.h"

namespace cb {

namespace {

std::u16string numberText(uint32_t value) { return utf8ToWide(std::to_string(value)); }

}  // namespace

std::vector<GpsChoice> gpsDeviceChoices() {
  return {{u"None", 0},
          {u"Direct connection", 1},
          {u"GPS multiplexer/integrated", 2},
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
  // A saved port the machine no longer lists, say 4, stays selectable as "4:"; without it
  // gpsPortIndex would fall back to the first entry. 0 stands for no saved port.
  if (!savedListed && savedPort != 0) choices.push_back({numberText(savedPort) + u":", savedPort});
  return choices;
}

int gpsPortIndex(const std::vector<GpsChoice>& choices, uint32_t savedPort) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].value == savedPort) return static_cast<int>(i);
  return choices.empty() ? -1 : 0;
}

std::u16string gpsMultiplexerText() { return u"gpsd: " + utf8ToWide(gpsdServer()); }

std::u16string gpsTestText(const GpsPosition& position) {
  if (isEmptyPosition(position)) return u"No fix";
  std::u16string text = numberText(position.satellites) + u" satellites, " +
                        latitudeText(position) + u" " + longitudeText(position);
  if (position.differential == 1) text += u" DGPS";
  return text;
}

void writeGpsSettings(uint32_t device, uint32_t port, bool keepOpen, bool noSuspend) {
  writeDwordSetting(kGpsDeviceValue, device);
  writeDwordSetting(kGpsPortValue, port);
  writeDwordSetting(kGpsKeepOpenValue, keepOpen ? 1 : 0);
  writeDwordSetting(kGpsNoSuspendValue, noSuspend ? 1 : 0);
}

}  // namespace cb
