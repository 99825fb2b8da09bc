// What the benchmarks that run the real program share: where it and the minimal Qt window are,
// a private folder for their sockets and data, starting and ending child processes, the median.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace bench {

const std::string kProgram = std::string(CB_BIN_DIR) + "/caddiebrain";
const std::string kMinimalWindow = std::string(CB_BIN_DIR) + "/minimal_window";

inline bool programsBuilt(const char* bench) {
  for (const std::string& path : {kProgram, kMinimalWindow}) {
    if (access(path.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "%s: %s is not built\n", bench, path.c_str());
      return false;
    }
  }
  return true;
}

// A private (0700) temporary folder, removed with everything in it at the end. It is also the
// runtime folder of the children, so Qt does not complain and the program's single-copy socket
// lives here instead of beside a copy the user may be running.
class RunFolder {
 public:
  RunFolder() {
    char path[] = "/tmp/cbbench.XXXXXX";
    if (mkdtemp(path)) path_ = path;
    if (ok()) {
      setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
      setenv("CADDIEBRAIN_INSTANCE_SOCKET", (path_ + "/cb.sock").c_str(), 1);
    }
  }
  ~RunFolder() {
    std::error_code ignored;
    if (ok()) std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // A new, empty folder inside this one.
  std::string newFolder(const std::string& name) const {
    std::string dir = path_ + "/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directory(dir, ignored);
    return dir;
  }

 private:
  std::string path_;
};

// Starts args[0] with args; -1 when it cannot be started.
inline pid_t startProgram(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// True when the child ended on its own with status 0.
inline bool endedWell(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Waits for the child to end, at most timeout; a child still running then is killed and counts
// as failed.
inline bool waitForEnd(pid_t pid, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (true) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return endedWell(status);
    if (done < 0) return false;
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

// Runs a program to its end; its wall time in milliseconds, or -1 when it failed.
inline double timedRun(const std::vector<std::string>& args) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = startProgram(args);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!endedWell(status)) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The screen the program lands on past the About screen (its "start:" line), started with args
// and stopped once that view is painted; its messages go to logPath. Empty when it failed.
inline std::string startScreen(const std::vector<std::string>& args, const std::string& logPath) {
  pid_t pid = fork();
  if (pid == 0) {
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log < 0 || dup2(log, 2) < 0) _exit(127);
    setenv("CADDIEBRAIN_PASS_FIRST_SCREEN", "1", 1);
    setenv("CADDIEBRAIN_EXIT_AT_MAIN_VIEW", "1", 1);
    unsetenv("CADDIEBRAIN_EXIT_AT_FIRST_SCREEN");
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0 || !waitForEnd(pid, std::chrono::seconds(30))) return {};
  std::ifstream in(logPath);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("start: ", 0) == 0) return line.substr(7);
  return {};
}

template <typename T>
T median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace bench
