#include "shell/instance.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace cb {
namespace {

bool fillAddress(sockaddr_un* addr, const std::string& path) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool peerIsMe(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// Connects to the running copy; -1 when none listens there.
int connectInstance() {
  sockaddr_un addr{};
  if (!fillAddress(&addr, instanceSocketPath())) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !peerIsMe(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool waitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeoutMs) == 1;
}

}  // namespace

std::string instanceSocketPath() {
  if (const char* env = std::getenv("CADDIEBRAIN_INSTANCE_SOCKET"); env && *env) return env;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
    return std::string(run) + "/caddiebrain.sock";
  // A folder of our own in /tmp: made private, and refused when someone else owns it.
  std::string dir = "/tmp/caddiebrain-" + std::to_string(getuid());
  mkdir(dir.c_str(), 0700);
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0)
    return {};
  return dir + "/caddiebrain.sock";
}

InstanceClaim claimInstance(int* fd) {
  *fd = -1;
  sockaddr_un addr{};
  std::string path = instanceSocketPath();
  if (!fillAddress(&addr, path) || path.empty()) return InstanceClaim::failed;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return InstanceClaim::failed;
    mode_t old = umask(077);  // the socket is born 0600
    int bound = bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (bound == 0) {
      chmod(path.c_str(), 0600);
      if (listen(s, 8) != 0) {
        close(s);
        return InstanceClaim::failed;
      }
      *fd = s;
      return InstanceClaim::claimed;
    }
    int err = errno;
    close(s);
    if (err != EADDRINUSE) return InstanceClaim::failed;
    if (int c = connectInstance(); c >= 0) {
      close(c);
      return InstanceClaim::otherRunning;
    }
    // Nobody answers: a socket left behind by a copy that did not shut down.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid())
      return InstanceClaim::failed;
    unlink(path.c_str());
  }
  return InstanceClaim::failed;
}

void releaseInstance(int fd) {
  if (fd < 0) return;
  close(fd);
  unlink(instanceSocketPath().c_str());
}

std::optional<bool> sendToRunningInstance(const std::string& message, int timeoutMs) {
  int fd = connectInstance();
  if (fd < 0) return std::nullopt;
  std::string line = message + "\n";
  bool ok = send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
  char answer[8] = {0};
  if (ok) ok = waitReadable(fd, timeoutMs) && recv(fd, answer, sizeof answer - 1, 0) > 0;
  close(fd);
  return ok && std::strncmp(answer, "ok", 2) == 0;
}

bool runningInstanceExists() {
  int fd = connectInstance();
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::optional<InstanceMessage> parseInstanceMessage(const std::string& line) {
  if (line == "close") return InstanceMessage{InstanceMessage::close};
  if (line == "front") return InstanceMessage{InstanceMessage::front};
  if (line.rfind("course ", 0) == 0 && line.size() > 7 && line.size() <= 17) {
    uint64_t id = 0;
    for (size_t i = 7; i < line.size(); ++i) {
      if (line[i] < '0' || line[i] > '9') return std::nullopt;
      id = id * 10 + uint64_t(line[i] - '0');
    }
    if (id == 0 || id > 0xFFFFFFFFu) return std::nullopt;
    return InstanceMessage{InstanceMessage::course, uint32_t(id)};
  }
  return std::nullopt;
}

std::optional<InstanceMessage> acceptInstanceMessage(int listenFd, int* connection) {
  *connection = -1;
  int c = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (c < 0) return std::nullopt;
  if (!peerIsMe(c)) {
    close(c);
    return std::nullopt;
  }
  // One short line; a peer that says nothing within a second is dropped.
  std::string line;
  char ch = 0;
  while (line.size() < 64 && waitReadable(c, 1000) && recv(c, &ch, 1, 0) == 1 && ch != '\n')
    line += ch;
  auto message = parseInstanceMessage(line);
  if (!message) {
    answerInstance(c, false);
    return std::nullopt;
  }
  *connection = c;
  return message;
}

void answerInstance(int connection, bool ok) {
  if (connection < 0) return;
  const char* text = ok ? "ok\n" : "no\n";
  send(connection, text, std::strlen(text), MSG_NOSIGNAL);
  close(connection);
}

}  // namespace cb
