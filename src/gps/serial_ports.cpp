/*
 * Scans a device directory for known serial names and turns the matches into a numbered list with
 * paths and readable names. Nothing is kept between calls: looking up a port by number scans
 * again, so a number holds only while the same devices are present. Named devices skip the list
 * and are resolved against the same root.
 */
#include "gps/serial_ports.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace cb {

namespace {

namespace fs = std::filesystem;

// An empty variable counts as unset.
std::string serialRoot() {
  const char* dir = std::getenv("CADDIEBRAIN_SERIAL_DIR");
  return dir && *dir ? std::string(dir) : std::string("/dev");
}

// The number after the prefix, or -1 when the rest is not all digits.
long deviceNumber(const std::string& name, const std::string& prefix) {
  // A bare prefix such as "ttyS" has no number and is refused too.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  long value = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    // The limit is tested before the next digit is added, so value never exceeds 1000009 and
    // cannot overflow. "ttyUSB12" goes 1, then 12.
    if (name[i] < '0' || name[i] > '9' || value > 100000) return -1;
    value = value * 10 + (name[i] - '0');
  }
  return value;
}

// The kernel makes ttyS0..ttyS31 whether or not a UART is behind them; "type" 0 means none.
bool realUart(const std::string& name) {
  std::ifstream in("/sys/class/tty/" + name + "/type");
  int type = 0;
  // A missing or unreadable file counts as no UART.
  return in && (in >> type) && type != 0;
}

}  // namespace

std::vector<SerialPortEntry> listSerialPorts() {
  const std::string root = serialRoot();
  const bool system = root == "/dev";
  static const char* const kPrefixes[] = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};
  std::vector<SerialPortEntry> ports;
  std::error_code ec;
  for (const char* prefix : kPrefixes) {
    std::vector<std::pair<long, std::string>> found;
    // The error_code forms don't throw: a missing root simply gives an empty list.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      long number = deviceNumber(name, prefix);
      if (number < 0) continue;
      // Under another root the names need not match the kernel's ports, so the check is left out.
      if (system && std::string(prefix) == "ttyS" && !realUart(name)) continue;
      found.emplace_back(number, name);
    }
    ec.clear();
    // Sorts by number, not by text, so ttyUSB2 comes before ttyUSB10.
    std::sort(found.begin(), found.end());
    for (auto& [number, name] : found) {
      SerialPortEntry entry;
      entry.name = name;
      entry.path = root;
      entry.path += "/";
      entry.path += name;
      ports.push_back(std::move(entry));
    }
  }
  // Friendly names: the links of serial/by-id point at the devices.
  for (fs::directory_iterator it(root + "/serial/by-id", ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code ec2;
    // Both sides are resolved to their final target, because the entries themselves may be links.
    // The first link that matches gives the name.
    fs::path target = fs::canonical(it->path(), ec2);
    if (ec2) continue;
    for (auto& entry : ports) {
      std::error_code ec3;
      if (entry.friendlyName.empty() && fs::canonical(entry.path, ec3) == target && !ec3)
        entry.friendlyName = it->path().filename().string();
    }
  }
  // Numbered after all kinds are gathered: ttyS0 and ttyUSB0 alone become 1 and 2.
  for (size_t i = 0; i < ports.size(); ++i) ports[i].port = static_cast<uint32_t>(i + 1);
  return ports;
}

std::string serialPortPath(uint32_t port) {
  // Also keeps port - 1 below from wrapping round.
  if (port == 0) return {};
  auto ports = listSerialPorts();
  return port <= ports.size() ? ports[port - 1].path : std::string();
}

std::string serialDevicePath(const std::string& name) {
  if (name.empty()) return {};
  if (name[0] == '/') return name;
  // A relative path with a slash is neither form.
  if (name.find('/') != std::string::npos) return {};
  return serialRoot() + "/" + name;
}

uint32_t baudRateForIndex(uint32_t index) {
  static const uint32_t kRates[] = {4800, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  return index < std::size(kRates) ? kRates[index] : 4800;
}

}  // namespace cb
