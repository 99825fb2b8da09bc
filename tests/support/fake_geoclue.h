// A small GeoClue2 on a bus of the test's own (support/private_bus.h), served by this process on
// a connection and thread of its own, as the location service of a Linux phone: its manager hands
// out one client, the client starts and stops, and each move of the golfer is a new location
// object announced by the client's LocationUpdated signal. It records the calls it answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cb::test {

class FakeGeoClue {
 public:
  struct Options {
    bool answerGetClient = true;  // false: the manager never answers (a service that hangs)
  };
  FakeGeoClue(const std::string& busAddress, Options options);
  explicit FakeGeoClue(const std::string& busAddress) : FakeGeoClue(busAddress, Options{}) {}
  ~FakeGeoClue();  // leaves the bus: the service goes away
  FakeGeoClue(const FakeGeoClue&) = delete;
  FakeGeoClue& operator=(const FakeGeoClue&) = delete;

  bool serving() const;
  // The golfer now stands here (degrees, meters): a new location object and the signal.
  void moveTo(double latitude, double longitude, double altitude, double accuracy);
  // What the program asked, as "Member argument...", in order.
  std::vector<std::string> calls() const;
  void leave();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace cb::test
