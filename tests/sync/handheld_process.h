// The handheld program as a real second process: "caddiebrain --data DIR FORM..." (for the sync,
// "-winsocksync" pointed at a desktop the test plays on loopback). Every wait is on a socket or
// on the process's end; the patience only turns a hang into a failure.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/sockets.h"
#include "support/temp_store.h"

extern char** environ;

namespace cb::test {

constexpr int kProcessPatienceMs = 120000;

class HandheldProcess {
 public:
  // Starts "caddiebrain --data folder -winsocksync" against a desktop listening on port, its
  // standard error kept in errFile; env adds or replaces environment variables.
  HandheldProcess(const std::string& folder, uint16_t port, const std::string& errFile,
                  const std::map<std::string, std::string>& env = {})
      : HandheldProcess(folder, {"-winsocksync"}, errFile, withPort(env, port)) {}

  // Starts "caddiebrain --data folder form..." without a display.
  HandheldProcess(const std::string& folder, const std::vector<std::string>& form,
                  const std::string& errFile, const std::map<std::string, std::string>& env)
      : errFile_(errFile) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      size_t eq = entry.find('=');
      if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    vars["CADDIEBRAIN_INSTANCE_SOCKET"] = errFile + ".sock";  // no running copy of the user's
    vars["QT_QPA_PLATFORM"] = "offscreen";
    for (const auto& [name, value] : env) vars[name] = value;
    std::vector<std::string> entries;
    for (const auto& [name, value] : vars) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::string(CB_BIN_DIR) + "/caddiebrain";
    std::vector<std::string> args = {program, "--data", folder};
    args.insert(args.end(), form.begin(), form.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (err >= 0) dup2(err, 2);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
  }
  ~HandheldProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  HandheldProcess(const HandheldProcess&) = delete;
  HandheldProcess& operator=(const HandheldProcess&) = delete;

  // Waits for the end: the exit status, 128 + the signal when killed, -1 when it hangs.
  int finish() {
    if (pid_ <= 0) return status_;
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      bool ended = poll(&p, 1, kProcessPatienceMs) == 1;
      close(pidfd);
      if (!ended) kill(pid_, SIGKILL);
    }
    int raw = 0;
    waitpid(pid_, &raw, 0);
    pid_ = -1;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    return status_;
  }
  void kill9() { signal(SIGKILL); }
  void signal(int number) {
    if (pid_ > 0) kill(pid_, number);
  }
  std::string said() const { return readFile(errFile_); }

 private:
  static std::map<std::string, std::string> withPort(std::map<std::string, std::string> env,
                                                     uint16_t port) {
    env.emplace("CADDIEBRAIN_SYNC_PEER", "127.0.0.1");
    env.emplace("CADDIEBRAIN_SYNC_PORT", std::to_string(port));
    return env;
  }

  std::string errFile_;
  pid_t pid_ = -1;
  int status_ = -1;
};

// The desktop's end: a listener on a free loopback port, and the link once the handheld calls.
class DesktopEnd {
 public:
  DesktopEnd() { listener_ = listenTcp("127.0.0.1", 0, 1, &port_); }
  uint16_t port() const { return port_; }
  bool accept() {
    link_ = acceptTcp(listener_.fd(), kProcessPatienceMs);
    return link_.valid();
  }
  bool u32(uint32_t value) {
    uint8_t b[4];
    writeLe32(b, value);
    return bytes(b, 4);
  }
  bool bytes(const void* data, size_t size) {
    return sendAll(link_.fd(), data, size, kProcessPatienceMs) == 1;
  }
  uint32_t readU32() {
    uint8_t b[4];
    return recvAll(link_.fd(), b, 4, kProcessPatienceMs) == 4 ? readLe32(b) : 0xDEADBEEF;
  }
  std::vector<uint8_t> read(size_t size) {
    std::vector<uint8_t> b(size);
    b.resize(recvAll(link_.fd(), b.data(), size, kProcessPatienceMs));
    return b;
  }
  int fd() const { return link_.fd(); }
  void hangUp() { link_.close(); }

 private:
  Socket listener_, link_;
  uint16_t port_ = 0;
};

}  // namespace cb::test
