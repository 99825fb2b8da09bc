#include "shell/instance.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/database.h"

namespace cb {
namespace {

constexpr const char* kLockName = "/caddiebrain.lock";

// Two bytes of the lock file serve as locks. The running copy holds the first for its life.
// Whoever looks at or changes who runs holds the second meanwhile (shared to look, exclusive to
// claim), so nobody sees a copy between its taking the lock and naming its socket, and a look
// never makes a starting copy believe that another one runs.
constexpr off_t kRunningByte = 0;
constexpr off_t kSetupByte = 1;

bool lockByte(int fd, off_t byte, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  // Open-file-description locks: dropped by the kernel when the holder dies, and they conflict
  // between two opens in one process too.
  while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void unlockByte(int fd, off_t byte) { lockByte(fd, byte, F_UNLCK, false); }

// Whether another open file holds the running copy's lock.
bool copyHoldsLock(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kRunningByte;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// A lock file we can trust: a plain file of ours that nobody else can write.
bool lockFileIsOurs(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 022) == 0;
}

// A folder nobody else can put a file into: ours, not a link, and without write permission for
// group or others (exactly 0700 where asked).
bool privateFolder(const std::string& path, bool exactly0700) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  return exactly0700 ? (st.st_mode & 07777) == 0700 : (st.st_mode & 022) == 0;
}

bool makeFolders(const std::string& path) {
  for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
    std::string partial = path.substr(0, pos);
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (pos == std::string::npos) break;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string canonicalFolder(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Names the socket of one store in a folder that serves every store of the user.
std::string storeSocketName(const std::string& folder) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : folder) hash = (hash ^ c) * 1099511627211ull;
  char name[48];
  std::snprintf(name, sizeof name, "/caddiebrain-%016llx.sock",
                static_cast<unsigned long long>(hash));
  return name;
}

bool fillAddress(sockaddr_un* addr, const std::string& path) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool peerIsMe(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

// Listens on path; -1 when it is too long or holds something we must not replace. We hold the
// store's lock, so a socket of ours already there is one a dead copy of this store left.
int listenAt(const std::string& path) {
  sockaddr_un addr{};
  if (!fillAddress(&addr, path)) return -1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    mode_t old = umask(077);  // the socket is born 0600
    int bound = bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (bound == 0 && chmod(path.c_str(), 0600) == 0 && listen(s, 8) == 0) return s;
    int err = errno;
    close(s);
    if (bound == 0) {
      unlink(path.c_str());
      return -1;
    }
    struct stat st {};
    if (err != EADDRINUSE || lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != geteuid())
      return -1;
    unlink(path.c_str());
  }
  return -1;
}

// Listens in the first folder that serves (see claimInstance); the socket's path, or empty.
std::string listenSomewhere(const std::string& folder, int* fd) {
  auto tryAt = [&](const std::string& path) {
    *fd = listenAt(path);
    return *fd >= 0;
  };
  std::string path = folder + "/caddiebrain.sock";
  if (privateFolder(folder, false) && tryAt(path)) return path;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') {
    path = run + storeSocketName(folder);
    if (privateFolder(run, true) && tryAt(path)) return path;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string own = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/caddiebrain-" +
                    std::to_string(geteuid());
  mkdir(own.c_str(), 0700);  // refused below when someone else made it first
  path = own + storeSocketName(folder);
  if (privateFolder(own, true) && tryAt(path)) return path;
  return {};
}

// The lock file names the socket on its first line.
bool writeSocketPath(int fd, const std::string& path) {
  std::string line = path + "\n";
  return ftruncate(fd, 0) == 0 && pwrite(fd, line.data(), line.size(), 0) == ssize_t(line.size());
}

std::string readSocketPath(int fd) {
  char text[PATH_MAX + 2];
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string path(text, size_t(n));
  size_t end = path.find('\n');
  if (end == std::string::npos || path[0] != '/') return {};
  return path.substr(0, end);
}

int openLockFile(int flags) {
  std::string folder = dataFolder();
  if (folder.empty()) return -1;
  return open((folder + kLockName).c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// What a second process learns from the data folder.
struct RunningCopy {
  bool running = false;
  std::string socketPath;  // empty when the copy listens nowhere
};

RunningCopy lookForCopy() {
  RunningCopy copy;
  int fd = openLockFile(O_RDONLY);
  if (fd < 0) return copy;  // no lock file: no copy ever ran here
  // A lock file that is not ours cannot be held by a copy of ours: claims refuse it.
  if (lockFileIsOurs(fd) && lockByte(fd, kSetupByte, F_RDLCK, true)) {
    copy.running = copyHoldsLock(fd);
    if (copy.running) copy.socketPath = readSocketPath(fd);
    unlockByte(fd, kSetupByte);
  }
  close(fd);
  return copy;
}

// Connects to the running copy's socket; -1 when nobody of ours listens there. Non-blocking, so
// a copy that has stopped taking connections cannot hold us up.
int connectInstance(const std::string& path) {
  sockaddr_un addr{};
  if (!fillAddress(&addr, path)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !peerIsMe(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool waitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int n;
  while ((n = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  return n == 1;
}

}  // namespace

InstanceClaim claimInstance(Instance* instance) {
  *instance = Instance{};
  std::string folder = dataFolder();
  if (folder.empty() || !makeFolders(folder)) return InstanceClaim::failed;
  folder = canonicalFolder(folder);
  int fd = folder.empty() ? -1
                          : open((folder + kLockName).c_str(),
                                 O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return InstanceClaim::failed;
  if (!lockFileIsOurs(fd) || !lockByte(fd, kSetupByte, F_WRLCK, true)) {
    close(fd);
    return InstanceClaim::failed;
  }
  if (!lockByte(fd, kRunningByte, F_WRLCK, false)) {
    bool held = errno == EAGAIN || errno == EACCES;
    close(fd);  // drops the setup lock too
    return held ? InstanceClaim::otherRunning : InstanceClaim::failed;
  }
  instance->lockFd = fd;
  instance->socketPath = listenSomewhere(folder, &instance->listenFd);
  writeSocketPath(fd, instance->socketPath);
  unlockByte(fd, kSetupByte);
  if (instance->listenFd < 0) {
    std::fprintf(stderr,
                 "caddiebrain: no private folder for the socket of the running copy; other "
                 "starts on %s cannot reach this one\n",
                 folder.c_str());
  } else if (std::getenv("CADDIEBRAIN_TRACE_INSTANCE")) {
    std::fprintf(stderr, "instance: listening on %s\n", instance->socketPath.c_str());
  }
  return InstanceClaim::claimed;
}

void releaseInstance(Instance* instance) {
  if (instance->listenFd >= 0) {
    close(instance->listenFd);
    // Still under our lock: nobody else can have bound this path since.
    unlink(instance->socketPath.c_str());
  }
  if (instance->lockFd >= 0) close(instance->lockFd);
  *instance = Instance{};
}

InstanceAnswer sendToRunningInstance(const std::string& message, int timeoutMs) {
  RunningCopy copy = lookForCopy();
  if (!copy.running) return InstanceAnswer::none;
  int fd = connectInstance(copy.socketPath);
  std::string line = message + "\n";
  bool sent = fd >= 0 && send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
  char answer[8] = {0};
  bool answered = sent && waitReadable(fd, timeoutMs) && recv(fd, answer, sizeof answer - 1, 0) > 0;
  if (fd >= 0) close(fd);
  if (!answered) {
    // The copy may have ended meanwhile, which is no fault.
    return lookForCopy().running ? InstanceAnswer::unreachable : InstanceAnswer::none;
  }
  return std::strncmp(answer, "ok", 2) == 0 ? InstanceAnswer::done : InstanceAnswer::refused;
}

bool runningInstanceExists() { return lookForCopy().running; }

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
