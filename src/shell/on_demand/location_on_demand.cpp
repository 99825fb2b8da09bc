// The system's location service for the program, from the location module opened the first time
// the golfer's receiver is the location service rather than when the program starts: Qt
// Positioning and its plugins' loader cost every start their mapping and relocations, and most
// starts never open a receiver. The program links this file in place of the service itself
// (platform/qt/location_service.cpp goes into the module), and with --as-needed Qt Positioning is
// not among its DT_NEEDED. Should the module be missing, the service says it is not available,
// as an absent system service does.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/location.h"

namespace cb {
namespace {

using Start = LocationService* (*)(const std::string&, LocationListener);

// Beside the program as it is installed (<prefix>/bin -> <prefix>/lib/<arch>/caddiebrain), and
// as the build tree lays it out likewise.
std::string modulePath() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (self.parent_path() / CB_LOCATION_FROM_BIN / "caddiebrain-location.so")
      .lexically_normal()
      .string();
}

Start load() {
  const std::string path = modulePath();
  // Never closed: the service's thread and Qt's plugins keep their code mapped.
  void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  return module ? reinterpret_cast<Start>(dlsym(module, "cbStartLocationService")) : nullptr;
}

// Opened once; only the window's thread starts the service.
Start start() {
  static const Start s = load();
  return s;
}

// What stands for a service that cannot start: it has said so, and nothing more comes.
class Absent : public LocationService {};

}  // namespace

std::unique_ptr<LocationService> startLocationService(const std::string& source,
                                                      LocationListener listener) {
  if (Start s = start()) return std::unique_ptr<LocationService>(s(source, std::move(listener)));
  if (listener.unavailable) listener.unavailable();
  return std::make_unique<Absent>();
}

}  // namespace cb
