// The handheld serving the desktop sync on one end of a real loopback connection, in a thread of
// the test; the test is the desktop on the other end.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/byte_order.h"
#include "platform/sockets.h"
#include "support/recording_ask.h"
#include "sync/desktop_sync.h"
#include "sync/sync_protocol.h"

namespace cb::test {

using Bytes = std::vector<uint8_t>;

class Handheld {
 public:
  // bufferBytes: when not 0, both ends' socket buffers are made that small, so that a desktop
  // that stops reading stalls the handheld's sends early.
  explicit Handheld(int timeoutMs = 10000, bool trace = false, int created = 0,
                    int bufferBytes = 0) {
    uint16_t port = 0;
    Socket listener = listenTcp("127.0.0.1", 0, 1, &port);
    handheld_ = connectTcp(htonl(INADDR_LOOPBACK), port, 2000);
    desktop_ = acceptTcp(listener.fd(), 2000);
    if (bufferBytes != 0) {
      setsockopt(desktop_.fd(), SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
      setsockopt(handheld_.fd(), SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);
    }
    session_.fd = handheld_.fd();
    session_.timeoutMs = timeoutMs;
    session_.trace = trace;
    session_.created = created;
    session_.ask = user.ask();
    thread_ = std::thread([this] {
      result_ = socketsServe(session_);
      handheld_.close();
    });
  }
  ~Handheld() {
    desktop_.close();
    if (thread_.joinable()) thread_.join();
  }
  Handheld& u32(uint32_t v) {
    uint8_t b[4];
    writeLe32(b, v);
    return bytes(Bytes(b, b + 4));
  }
  Handheld& bytes(const Bytes& b) {
    EXPECT_EQ(sendAll(desktop_.fd(), b.data(), b.size(), 2000), 1);
    return *this;
  }
  Bytes read(size_t n) {
    Bytes b(n);
    b.resize(recvAll(desktop_.fd(), b.data(), n, 60000));
    return b;
  }
  uint32_t readU32() {
    Bytes b = read(4);
    return b.size() == 4 ? readLe32(b.data()) : 0xDEADBEEF;
  }
  // Closes the desktop's end and waits: the serve result.
  int finish() {
    desktop_.close();
    thread_.join();
    return result_;
  }
  // Sends DONE and expects its echo as the very next bytes.
  int done() {
    u32(kSyncDone);
    EXPECT_EQ(readU32(), 99u);
    thread_.join();
    return result_;
  }
  // Waits for the handheld to end on its own; its result.
  int result() {
    thread_.join();
    return result_;
  }
  // After the handheld gave up: the bytes it sent last and its result.
  int failedEnd() {
    EXPECT_EQ(readU32(), kSyncFailedReply);
    thread_.join();
    return result_;
  }

  RecordingAsk user;  // what the handheld told its user

 private:
  Socket handheld_, desktop_;
  SyncSession session_;
  std::thread thread_;
  int result_ = -1;
};

// A record of size bytes filled with fill, carrying id in its first four.
inline Bytes record(uint32_t id, size_t size, uint8_t fill) {
  Bytes b(size, fill);
  writeLe32(b.data(), id);
  return b;
}

}  // namespace cb::test
