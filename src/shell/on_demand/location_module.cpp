// The one entry of the location module (caddiebrain-location.so): the system's location service
// through Qt Positioning, built apart from the program so that Qt Positioning is mapped only when
// the golfer first chooses that receiver (location_on_demand.cpp opens it). Everything else in
// the module is hidden, so its calls stay inside it.
#include "platform/location.h"

extern "C" __attribute__((visibility("default"))) cb::LocationService* cbStartLocationService(
    const std::string& source, cb::LocationListener listener) {
  return cb::startLocationService(source, std::move(listener)).release();
}
