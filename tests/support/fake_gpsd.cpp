#include "support/fake_gpsd.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace cb::test {

namespace {

constexpr const char* kGpsfake = "/usr/bin/gpsfake";
constexpr const char* kEndedEarly = "gpsfake ended before gpsd was up";

// Binding to port 0 lets the kernel pick a port, which getsockname then reveals. Returns 0 when
// either call fails.
int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

}  // namespace

bool FakeGpsd::available() { return access(kGpsfake, X_OK) == 0; }

bool FakeGpsd::start(const std::string& capture) {
  // gpsfake starts gpsd on the port given and connects to it as soon as gpsd's control socket
  // is there, which can be before gpsd listens on the port, or the port can be taken by another
  // test between our look and gpsd's bind: gpsfake then ends at once ("socket error ...
  // Connection refused"). Its start is tried again on another port; the receiver under test is
  // not involved yet.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (startOnce(capture)) return true;
    if (error_ != kEndedEarly) return false;
  }
  return false;
}

bool FakeGpsd::startOnce(const std::string& capture) {
  stop();
  const int port = freePort();
  if (port == 0) {
    error_ = "no free port";
    return false;
  }
  int out[2];
  if (pipe(out) != 0) {
    error_ = "no pipe";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group: gpsfake starts gpsd, and stop() ends both.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const std::string portText = std::to_string(port);
  const char* argv[] = {"gpsfake",       "-q",   "-p", "-c", "0.05", "-P", portText.c_str(),
                        capture.c_str(), nullptr};
  const int spawned = posix_spawn(&child_, kGpsfake, &actions, &attributes,
                                  const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(out[1]);
  output_ = fdopen(out[0], "r");
  if (spawned != 0) {
    child_ = 0;
    error_ = "gpsfake cannot be started";
    return false;
  }
  // gpsfake's own watcher (-p) prints once gpsd is up.
  char line[512];
  if (fgets(line, sizeof line, output_) == nullptr) {
    error_ = kEndedEarly;
    return false;
  }
  drain_ = std::thread([in = output_] {
    char rest[4096];
    while (fgets(rest, sizeof rest, in) != nullptr) {
    }
  });
  setenv("CADDIEBRAIN_GPSD", ("127.0.0.1:" + portText).c_str(), 1);
  return true;
}

void FakeGpsd::stop() {
  if (child_ > 0) {
    unsetenv("CADDIEBRAIN_GPSD");
    // A negative pid signals the whole group, whose number is the child's pid because the group
    // was set to 0 at the start.
    kill(-child_, SIGTERM);
    waitpid(child_, nullptr, 0);
    child_ = 0;
  }
  // Joined before fclose, because the thread is still reading from output_.
  if (drain_.joinable()) drain_.join();  // the pipe ends with gpsfake
  if (output_ != nullptr) {
    fclose(output_);
    output_ = nullptr;
  }
}

}  // namespace cb::test
