// What the device setup screen offers: the receiver kinds, the serial ports by number, and what
// a try of a receiver found. Kept apart from the screen so that tests reach it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/gps_record.h"

namespace cb {

struct GpsChoice {
  std::u16string text;
  uint32_t value = 0;  // GpsDevice, or the port number
};

// "None", "Direct connection", "GPS multiplexer/integrated" (gpsd first), "Location service",
// "Simulator"; each entry's value is its GpsDevice.
std::vector<GpsChoice> gpsDeviceChoices();

// The machine's serial ports as "n: name", with the serial/by-id name in place of the device
// name when there is one; a saved port that is not there any more is added as "n:". Last comes
// "Other device" (kGpsPathPort), a device the golfer types.
std::vector<GpsChoice> gpsPortChoices(uint32_t savedPort);
// The device a port entry opens, as the screen shows it under the list: the port's device, or
// for "Other device" the one typed before.
std::string gpsPortDevice(uint32_t port);
// The entry to select for the saved port: its own, else the first (-1 for an empty list).
int gpsPortIndex(const std::vector<GpsChoice>& choices, uint32_t savedPort);

// Where the multiplexer kind reads: gpsd's address when one is set, else the multiplexer's port
// when one is set, else "Not configured" (7238).
std::u16string gpsMultiplexerText();

// Where the location service kind reads: the system's service, or the NMEA file set for it.
std::u16string gpsLocationText();

// One line about a position a try of a receiver delivered: "7 satellites, 56°20.51N 2°48.2W",
// the DGPS mark when differential; "No fix" for an empty position.
std::u16string gpsTestText(const GpsPosition& position);

// The settings the screen writes on Done; the typed device (with port kGpsPathPort) too.
void writeGpsSettings(uint32_t device, uint32_t port, bool keepOpen, bool noSuspend,
                      const std::u16string& typedDevice = {});

}  // namespace cb
