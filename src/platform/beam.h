// The beam transport that stands in for infrared: the receiving device listens on a TCP port and
// answers discovery probes (UDP, service "Caddiebrain") while it waits; the sending device
// probes, takes the first device that answers and connects to it. One transfer per connection.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sockets.h"

namespace cb {

constexpr const char* kBeamServiceName = "Caddiebrain";
constexpr uint16_t kDefaultBeamPort = 2051;

struct BeamConfig {
  std::string listenHost;            // receiver: "" for every interface
  uint16_t port = kDefaultBeamPort;  // receiver: TCP and UDP (0: any free); sender: probe port
  std::string peer;                  // sender: probe this host only; "" broadcasts the probe
};

// A device that answered a probe.
struct BeamDevice {
  uint32_t deviceId = 0;
  uint32_t address = 0;  // network order
  uint16_t port = 0;     // its TCP port
};

// What BeamReceiver::open gave (lastSocketError says why it failed).
enum BeamOpenResult : int {
  kBeamListening = 1,
  kBeamNotBound = 0,      // the address or a port could not be had
  kBeamNoSocket = -1,     // no socket could be made at all
  kBeamNotListening = -2  // bound, but listening failed
};

class BeamReceiver {
 public:
  // Makes and binds the listening and discovery sockets, then listens. A BeamOpenResult.
  int open(const BeamConfig& config);
  // Answers discovery probes and looks for a connection, waiting at most waitMs.
  // 1: a connection was accepted into *link; 0: none yet; -1: a socket error while waiting;
  // -2: a connection was waiting but could not be accepted.
  int poll(int waitMs, Socket* link);
  uint16_t tcpPort() const { return tcpPort_; }
  uint16_t discoveryPort() const { return udpPort_; }
  void close();

 private:
  void answerProbes();
  Socket tcp_, udp_;
  uint16_t tcpPort_ = 0, udpPort_ = 0;
  uint32_t deviceId_ = 0;
};

class BeamSender {
 public:
  // The discovery socket. 0 when it cannot be made.
  int open(const BeamConfig& config);
  // Probes and waits up to waitMs for the first answer. 1 found, 0 nothing in range, -1 error.
  int discover(int waitMs, BeamDevice* device);

 private:
  Socket udp_;
  BeamConfig config_;
  uint32_t target_ = 0;
};

}  // namespace cb
