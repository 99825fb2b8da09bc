// The machine's serial devices as numbered ports: port n (from 1) is the n-th device of the
// list. The list root is /dev, or $CADDIEBRAIN_SERIAL_DIR when set (tests point it at a folder
// of links to ptys).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cb {

struct SerialPortEntry {
  uint32_t port = 0;         // 1-based
  std::string path;          // the device to open
  std::string name;          // "ttyUSB0"
  std::string friendlyName;  // from serial/by-id, empty when none
};

// ttyS* (real UARTs only when the root is /dev), then ttyUSB*, ttyACM*, ttyAMA* (a board's own
// UARTs) and rfcomm* (Bluetooth receivers), each by number. The kinds that came later go last,
// so that a port chosen before keeps its number.
std::vector<SerialPortEntry> listSerialPorts();
// The device path of port n; empty when there is no such port.
std::string serialPortPath(uint32_t port);
// A device the golfer names: a path as it stands, a bare name ("rfcomm0") beside the serial
// devices; empty for anything else.
std::string serialDevicePath(const std::string& name);

// The baud rate for a GpsBaud index: 0 = 4800, 1 = 300, 2 = 1200, ... 9 = 115200, else 4800.
uint32_t baudRateForIndex(uint32_t index);

}  // namespace cb
