/*
 * Wraps IPv4 TCP sockets in small calls that wait with poll() and a timeout in milliseconds.
 * connectTcp and acceptTcp give a Socket that holds its descriptor, and recvAll and sendAll then
 * move whole buffers over the plain descriptor. Failures come back as an empty Socket, 0, -1 or a
 * short count, with the cause left in gLastError for lastSocketError. Success does not reset that
 * value, so read it only after a failure.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cb {

namespace {

// One per thread, so a failure on one thread does not overwrite the error another is about to
// read.
thread_local int gLastError = 0;

// Zero becomes EIO, so a recorded failure does not read as no error.
void fail(int error) { gLastError = error == 0 ? EIO : error; }

// Returns 1 when ready, 0 on timeout and -1 on failure. Only a failure is recorded here; a timeout
// is left for the caller to name. Ready also covers a hang-up or an error on the descriptor, which
// the next socket call then reports.
int pollFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail(errno);
      return -1;
    }
    if (n == 0) return 0;
    return 1;
  }
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int Socket::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void Socket::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int lastSocketError() { return gLastError; }

void setLastSocketError(int error) { fail(error); }

// Gives the first IPv4 address found, in network byte order as connectTcp expects it. Any resolver
// failure is recorded as EHOSTUNREACH.
int resolveIpv4(const std::string& host, uint32_t* address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || list == nullptr) {
    fail(EHOSTUNREACH);
    return 0;
  }
  *address = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(list);
  return 1;
}

Socket connectTcp(uint32_t address, uint16_t port, int timeoutMs) {
  // Non-blocking, so that connect() returns with EINPROGRESS and the wait can be limited by
  // pollFor.
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!s.valid()) {
    fail(errno);
    return {};
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = address;
  if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    if (errno != EINPROGRESS) {
      fail(errno);
      return {};
    }
    if (pollFor(s.fd(), POLLOUT, timeoutMs) != 1) {
      fail(gLastError == 0 ? ETIMEDOUT : gLastError);
      return {};
    }
    // A writable socket only means the attempt has ended; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0) {
      fail(error);
      return {};
    }
  }
  // Back to blocking: every read and write below waits with poll.
  ::fcntl(s.fd(), F_SETFL, ::fcntl(s.fd(), F_GETFL) & ~O_NONBLOCK);
  int one = 1;
  // One request, one reply: waiting to fill a segment only adds latency.
  ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return s;
}

Socket listenTcp(const std::string& host, uint16_t port, int backlog, uint16_t* boundPort) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  if (!host.empty() && host != "0.0.0.0") {
    uint32_t address = 0;
    if (!resolveIpv4(host, &address)) return {};
    at.sin_addr.s_addr = address;
  }
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!s.valid()) {
    fail(errno);
    return {};
  }
  int one = 1;
  ::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(s.fd(), reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
      ::listen(s.fd(), backlog) != 0) {
    fail(errno);
    return {};
  }
  // With port 0 the kernel picks a free port, and this is how the caller learns it.
  if (boundPort != nullptr) {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&bound), &length);
    *boundPort = ntohs(bound.sin_port);
  }
  return s;
}

int waitReadable(int fd, int timeoutMs) { return pollFor(fd, POLLIN, timeoutMs); }

Socket acceptTcp(int listenFd, int timeoutMs) {
  if (waitReadable(listenFd, timeoutMs) != 1) {
    if (gLastError == 0) fail(ETIMEDOUT);
    return {};
  }
  Socket s(::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC));
  if (!s.valid()) {
    fail(errno);
    return {};
  }
  int one = 1;
  ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return s;
}

int bytesWaiting(int fd) {
  int n = 0;
  if (::ioctl(fd, FIONREAD, &n) != 0) {
    fail(errno);
    return -1;
  }
  return n;
}

// Reads until size bytes are in, so a count below size means failure, with the bytes got so far in
// the buffer. The timeout runs anew for each wait, not for the whole transfer. For 10 bytes
// arriving as 6 and 4, the second recv writes at out + 6 and asks for 4.
size_t recvAll(int fd, void* buffer, size_t size, int timeoutMs, ReadObserver onRead,
               void* context) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t got = 0;
  while (got < size) {
    int ready = pollFor(fd, POLLIN, timeoutMs);
    if (ready == 0) {
      fail(ETIMEDOUT);
      break;
    }
    if (ready < 0) break;
    ssize_t n = ::recv(fd, out + got, size - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (onRead != nullptr) onRead(context, static_cast<long>(n));
    if (n < 0) {
      fail(errno);
      break;
    }
    if (n == 0) {
      fail(ECONNRESET);
      break;
    }
    got += static_cast<size_t>(n);
  }
  return got;
}

int sendAll(int fd, const void* buffer, size_t size, int timeoutMs) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  size_t sent = 0;
  while (sent < size) {
    // MSG_NOSIGNAL turns a closed peer into EPIPE rather than a SIGPIPE that would end the
    // process. MSG_DONTWAIT makes a full send buffer return EAGAIN even on a blocking socket, so
    // the wait happens in pollFor with its timeout.
    ssize_t n = ::send(fd, in + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      int ready = pollFor(fd, POLLOUT, timeoutMs);
      if (ready == 0) fail(ETIMEDOUT);
      if (ready != 1) return 0;
      continue;
    }
    if (n < 0) {
      fail(errno);
      return 0;
    }
    sent += static_cast<size_t>(n);
  }
  return 1;
}

void setSendTimeout(int fd, int timeoutMs) {
  if (timeoutMs < 0) return;
  // 2500 becomes 2 seconds and 500000 microseconds.
  timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace cb
