// A disk that really fills up: a body run in a child process with a mount namespace of its own,
// where a small tmpfs is mounted on a folder of the test. The child's findings come back as text
// (empty when every check held), since an assertion in a child process reaches nobody.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "support/temp_store.h"

namespace cb::test {

// What a body found wrong, one line each.
class Findings {
 public:
  bool check(bool held, const std::string& what) {
    if (!held) text_ += what + "\n";
    return held;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

namespace small_disk {

inline bool writeText(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// A private mount namespace: as root directly, else inside a user namespace of our own.
inline bool privateMounts() {
  if (unshare(CLONE_NEWNS) != 0) {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeText("/proc/self/setgroups", "deny");
    if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  // Nothing mounted here may reach the rest of the machine.
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace small_disk

// Free bytes on the file system of path.
inline uint64_t freeBytes(const std::string& path) {
  struct statvfs fs {};
  if (statvfs(path.c_str(), &fs) != 0) return 0;
  return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

// Fills the file system of folder with a file named "filler" until only `leave` bytes are free.
inline bool fillDisk(const std::string& folder, uint64_t leave) {
  const std::string path = folder + "/filler";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  uint64_t free = freeBytes(folder);
  bool ok = free <= leave || posix_fallocate(fd, 0, static_cast<off_t>(free - leave)) == 0;
  ::close(fd);
  return ok;
}

inline void emptyDisk(const std::string& folder) { ::unlink((folder + "/filler").c_str()); }

// Runs body(mount, findings) in a child on a tmpfs of `bytes`. Nothing when no tmpfs could be
// mounted here (the caller skips); else what the body found.
inline std::optional<std::string> onSmallDisk(
    size_t bytes, const std::function<void(const std::string& mount, Findings&)>& body) {
  TempDir dir;
  const std::string mount = dir.file("disk");
  if (::mkdir(mount.c_str(), 0700) != 0) return std::string("cannot make ") + mount;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::string("no pipe");
  pid_t pid = fork();
  if (pid == 0) {
    ::close(report[0]);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (!small_disk::privateMounts() ||
        ::mount("tmpfs", mount.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      _exit(3);
    }
    Findings findings;
    body(mount, findings);
    const std::string& text = findings.text();
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(report[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  ::close(report[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(report[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  ::close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    text += "the child ended with status " + std::to_string(status) + "\n";
  }
  return text;
}

}  // namespace cb::test
