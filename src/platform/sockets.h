// Small POSIX socket helpers for the desktop sync and the beam transport: an owning descriptor,
// TCP connect and listen, and whole-buffer reads and writes that give up after a time-out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cb {

// Owns one socket descriptor; closes it when dropped.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { close(); }
  Socket(Socket&& other) noexcept : fd_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  void close();

 private:
  int fd_ = -1;
};

// The errno of the last failing call of these helpers on this thread (0 when none failed).
int lastSocketError();
// Records a failure of a socket call made outside these helpers, for lastSocketError.
void setLastSocketError(int error);

// Resolves host (a name or a dotted address) to its first IPv4 address, in network order.
// Returns 0 when the name cannot be resolved.
int resolveIpv4(const std::string& host, uint32_t* address);

// A TCP connection to address:port (network-order address, host-order port). The connect itself
// gives up after timeoutMs. An invalid socket on failure (see lastSocketError).
Socket connectTcp(uint32_t address, uint16_t port, int timeoutMs);

// A TCP socket listening on host:port ("" or "0.0.0.0" for every interface; port 0 for one the
// system picks, returned in *boundPort when given).
Socket listenTcp(const std::string& host, uint16_t port, int backlog, uint16_t* boundPort);

// Waits up to timeoutMs (0: just look, -1: without limit) for fd to become readable.
// 1 readable, 0 time-out, -1 error.
int waitReadable(int fd, int timeoutMs);

// Accepts a waiting connection, waiting up to timeoutMs. Invalid on time-out or error.
Socket acceptTcp(int listenFd, int timeoutMs);

// Bytes that can be read at once without blocking, -1 on error.
int bytesWaiting(int fd);

// Reads exactly size bytes unless the peer closes the link, an error occurs or no byte arrives
// for timeoutMs (-1: no limit). Returns the number of bytes read; *calls (optional) counts the
// read calls made, and onRead (optional) hears the size of each read.
using ReadObserver = void (*)(void* context, long bytes);
size_t recvAll(int fd, void* buffer, size_t size, int timeoutMs, ReadObserver onRead = nullptr,
               void* context = nullptr);
// Writes the whole buffer; 1 when all of it was written. A peer that stops reading fails the
// write after timeoutMs (-1: no limit).
int sendAll(int fd, const void* buffer, size_t size, int timeoutMs);

// Sets the send time-out that also bounds blocking writes.
void setSendTimeout(int fd, int timeoutMs);

}  // namespace cb
