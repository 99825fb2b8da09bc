/*
 * Runs both ends of the beam over plain IPv4 sockets. The receiver binds a TCP and a UDP socket,
 * and its poll waits on the two together, answering queued probes before it accepts a connection.
 * The sender sends one probe per discover call, then waits on the same socket for a datagram of
 * the answer's exact size and header. That datagram's source address and the TCP port it carries
 * tell the caller where to connect. Until open has made the sockets, poll and discover return -1.
 */
#include "platform/beam.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/byte_order.h"

namespace cb {

namespace {

// Probe: "CBIR", 1, the 25-byte service field. Answer: "CBIR", 2, the service field, the
// device id (u32) and the TCP port (u16), little-endian.
constexpr size_t kServiceField = 25;
// 30 bytes, and 36 for the answer. Both are well under the 64-byte receive buffers, so an overlong
// datagram, cut to 64, still fails the size check.
constexpr size_t kProbeSize = 4 + 1 + kServiceField;
constexpr size_t kAnswerSize = kProbeSize + 4 + 2;

// Fills the 30 bytes both messages start with. The 11-character name leaves 14 zero bytes in its
// field; they must be zeroed because matches() compares the whole field.
void header(uint8_t* out, uint8_t type) {
  std::memcpy(out, "CBIR", 4);
  out[4] = type;
  std::memset(out + 5, 0, kServiceField);
  std::memcpy(out + 5, kBeamServiceName, std::strlen(kBeamServiceName));
}

// The size is tested first, so bytes a short datagram never filled are not compared.
bool matches(const uint8_t* in, size_t size, size_t expected, uint8_t type) {
  uint8_t want[kProbeSize];
  header(want, type);
  return size == expected && std::memcmp(in, want, kProbeSize) == 0;
}

// Binds fd to address:port (port 0: one the system picks), the bound port in *bound.
bool bindTo(int fd, uint32_t address, uint16_t port, uint16_t* bound) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = address;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
    setLastSocketError(errno);
    return false;
  }
  socklen_t length = sizeof at;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
  if (bound != nullptr) *bound = ntohs(at.sin_port);
  return true;
}

Socket udpSocket(uint32_t address, uint16_t port, uint16_t* bound) {
  Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!s.valid() || !bindTo(s.fd(), address, port, bound)) return {};
  return s;
}

}  // namespace

int BeamReceiver::open(const BeamConfig& config) {
  close();
  // Both sockets before any binding: having none at all is told apart from a busy address.
  Socket tcp(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  Socket udp(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!tcp.valid() || !udp.valid()) {
    setLastSocketError(errno);
    return kBeamNoSocket;
  }
  uint32_t address = htonl(INADDR_ANY);
  if (!config.listenHost.empty() && config.listenHost != "0.0.0.0" &&
      !resolveIpv4(config.listenHost, &address)) {
    return kBeamNotBound;
  }
  // Lets the port be bound again while connections of an earlier run linger in TIME_WAIT.
  int one = 1;
  ::setsockopt(tcp.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // With port 0 each socket gets its own free port, so the two numbers can differ; the answer
  // carries the TCP one.
  if (!bindTo(tcp.fd(), address, config.port, &tcpPort_) ||
      !bindTo(udp.fd(), address, config.port, &udpPort_)) {
    return kBeamNotBound;
  }
  if (::listen(tcp.fd(), 2) != 0) {
    setLastSocketError(errno);
    return kBeamNotListening;
  }
  // The members take the sockets only after every step that can fail; an earlier return leaves
  // them as close() did.
  tcp_ = std::move(tcp);
  udp_ = std::move(udp);
  // The id is never zero: the fallback sets the top bit, so process 1234 becomes 0x800004D2.
  if (getrandom(&deviceId_, sizeof deviceId_, 0) != sizeof deviceId_ || deviceId_ == 0) {
    deviceId_ = static_cast<uint32_t>(::getpid()) | 0x80000000u;
  }
  return kBeamListening;
}

void BeamReceiver::close() {
  tcp_.close();
  udp_.close();
}

// Drains the queue until recvfrom fails, which ends the loop only because the socket is
// non-blocking.
void BeamReceiver::answerProbes() {
  for (;;) {
    uint8_t in[64];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t n =
        ::recvfrom(udp_.fd(), in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return;  // nothing more waiting
    if (!matches(in, static_cast<size_t>(n), kProbeSize, 1)) continue;
    uint8_t answer[kAnswerSize];
    header(answer, 2);
    writeLe32(answer + kProbeSize, deviceId_);
    writeLe16(answer + kProbeSize + 4, tcpPort_);
    ::sendto(udp_.fd(), answer, sizeof answer, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&from),
             length);
  }
}

int BeamReceiver::poll(int waitMs, Socket* link) {
  if (!tcp_.valid() || !udp_.valid()) return -1;
  pollfd fds[2] = {{tcp_.fd(), POLLIN, 0}, {udp_.fd(), POLLIN, 0}};
  int n = ::poll(fds, 2, waitMs);
  if (n < 0) {
    if (errno == EINTR) return 0;
    setLastSocketError(errno);
    return -1;
  }
  // A wake-up for a probe alone ends in 0 before waitMs has passed, so callers keep polling.
  if (fds[1].revents & POLLIN) answerProbes();
  if (fds[0].revents & POLLIN) {
    *link = acceptTcp(tcp_.fd(), 0);
    return link->valid() ? 1 : -2;
  }
  if ((fds[0].revents | fds[1].revents) & (POLLERR | POLLNVAL)) return -1;
  return 0;
}

int BeamSender::open(const BeamConfig& config) {
  config_ = config;
  target_ = htonl(INADDR_BROADCAST);
  if (!config.peer.empty() && !resolveIpv4(config.peer, &target_)) return 0;
  udp_ = udpSocket(htonl(INADDR_ANY), 0, nullptr);
  if (!udp_.valid()) return 0;
  // Without this option the system refuses to send to the broadcast address.
  int one = 1;
  ::setsockopt(udp_.fd(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  return 1;
}

int BeamSender::discover(int waitMs, BeamDevice* device) {
  if (!udp_.valid()) return -1;
  uint8_t probe[kProbeSize];
  header(probe, 1);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(config_.port);
  to.sin_addr.s_addr = target_;
  if (::sendto(udp_.fd(), probe, sizeof probe, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to),
               sizeof to) < 0) {
    // Nobody bound there yet shows as a refusal on some systems: nothing in range.
    return errno == ECONNREFUSED ? 0 : -1;
  }
  // Fixed once, so stray datagrams cannot stretch the wait: with waitMs 500 and one at 200 ms,
  // about 300 remain.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    // Zero left still gets a look at the socket, so waitMs 0 checks once.
    if (left < 0) return 0;
    int ready = waitReadable(udp_.fd(), static_cast<int>(left));
    if (ready <= 0) return ready;
    uint8_t in[64];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t n =
        ::recvfrom(udp_.fd(), in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) {
      if (errno == EAGAIN || errno == ECONNREFUSED) continue;
      return -1;
    }
    if (!matches(in, static_cast<size_t>(n), kAnswerSize, 2)) continue;
    device->deviceId = readLe32(in + kProbeSize);
    // Taken from the datagram's source and kept in network order, while the port below is in host
    // order.
    device->address = from.sin_addr.s_addr;
    device->port = readLe16(in + kProbeSize + 4);
    return 1;
  }
}

}  // namespace cb
