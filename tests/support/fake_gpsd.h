// gpsd fed by gpsfake from a capture file, in place of the handheld's GPS driver: it listens on
// a free port of 127.0.0.1, and CADDIEBRAIN_GPSD points the program at it while it runs.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <thread>

namespace cb::test {

class FakeGpsd {
 public:
  FakeGpsd() = default;
  ~FakeGpsd() { stop(); }
  FakeGpsd(const FakeGpsd&) = delete;
  FakeGpsd& operator=(const FakeGpsd&) = delete;

  static bool available();
  // Starts gpsd playing the capture over and over (one sentence every 50 ms), and returns once
  // gpsd is up; false with the reason in error() when it cannot.
  bool start(const std::string& capture);
  void stop();
  const std::string& error() const { return error_; }

 private:
  bool startOnce(const std::string& capture);

  pid_t child_ = 0;
  FILE* output_ = nullptr;
  std::thread drain_;  // reads the watcher's output, so that gpsfake never blocks on it
  std::string error_;
};

}  // namespace cb::test
