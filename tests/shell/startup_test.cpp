// The program as a process: the single running copy of a data folder and the hand-over forms.
// Every wait is on a pipe, a socket or an exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/database.h"
#include "shell/instance.h"
#include "support/temp_store.h"

extern char** environ;

namespace cb {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(CB_BIN_DIR) + "/caddiebrain";
constexpr int kPatienceMs = 60000;  // only for a program that hangs: the test fails, not stalls

struct Process {
  pid_t pid = -1;
  int err = -1;  // its standard error
  std::string said;
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "caddiebrain is not built";
    fs::create_directories(dir.file("run"));
    chmod(dir.file("run").c_str(), 0700);
    fs::create_directories(dir.file("tmp"));
    // Every start gets a private runtime folder and TMPDIR of the test's own unless it says
    // otherwise, so the user's real ones are never touched.
    env = {{"QT_QPA_PLATFORM", "offscreen"},
           {"CADDIEBRAIN_TRACE_INSTANCE", "1"},
           {"XDG_RUNTIME_DIR", dir.file("run")},
           {"TMPDIR", dir.file("tmp")}};
    setDataFolder(data);
  }
  void TearDown() override {
    for (Process& p : started) {
      if (p.pid > 0) {
        kill(p.pid, SIGKILL);
        waitpid(p.pid, nullptr, 0);
      }
      if (p.err >= 0) close(p.err);
    }
  }

  // Starts the program on a data folder with the fixture's environment changed by `changes`
  // (an empty value unsets the variable).
  Process& startOn(const std::string& folder, std::vector<std::string> args,
                   const std::map<std::string, std::string>& changes = {}) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      size_t eq = entry.find('=');
      if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (auto& [name, value] : env) vars[name] = value;
    for (auto& [name, value] : changes) vars[name] = value;
    std::vector<std::string> entries;
    for (auto& [name, value] : vars)
      if (!value.empty()) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), {kProgram, "--data", folder});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) std::abort();
    pid_t pid = fork();
    if (pid == 0) {
      dup2(pipeFds[1], 2);
      execve(kProgram.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(pipeFds[1]);
    started.push_back({pid, pipeFds[0], {}});
    return started.back();
  }
  Process& start(std::vector<std::string> args,
                 const std::map<std::string, std::string>& changes = {}) {
    return startOn(data, std::move(args), changes);
  }

  // Reads the process's standard error until it has said `text` (true) or closed it (false).
  bool waitFor(Process& p, const std::string& text) {
    while (p.said.find(text) == std::string::npos) {
      pollfd poller{p.err, POLLIN, 0};
      char buffer[4096];
      if (poll(&poller, 1, kPatienceMs) != 1) return false;
      ssize_t n = read(p.err, buffer, sizeof buffer);
      if (n <= 0) return false;
      p.said.append(buffer, size_t(n));
    }
    return true;
  }
  bool waitUntilListening(Process& p) { return waitFor(p, "instance: listening on "); }

  // Waits for the process to end; its exit status, or -1. Its standard error is read whole.
  int finish(Process& p) {
    int pidfd = int(syscall(SYS_pidfd_open, p.pid, 0));
    if (pidfd >= 0) {
      pollfd poller{pidfd, POLLIN, 0};
      bool ended = poll(&poller, 1, kPatienceMs) == 1;
      close(pidfd);
      if (!ended) return -1;
    }
    int status = 0;
    if (waitpid(p.pid, &status, 0) != p.pid) return -1;
    p.pid = -1;
    waitFor(p, "\x01");  // to the end of its output
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test::TempDir dir;
  std::string data = dir.file("data");
  std::map<std::string, std::string> env;
  std::deque<Process> started;  // references to its elements stay valid
};

TEST_F(StartupTest, ExitWithoutARunningCopyDoesNothing) {
  EXPECT_EQ(finish(start({"-exit"})), 0);
  EXPECT_FALSE(fs::exists(data));
}

// A second start and -exit from other terminals (another runtime folder, or none) reach the copy
// through the data folder, whether its socket lives there or, for a data folder whose path is
// too long for a socket, in the first copy's runtime folder.
TEST_F(StartupTest, SecondStartFromAnotherEnvironmentReachesTheRunningCopy) {
  fs::create_directories(dir.file("run2"));
  chmod(dir.file("run2").c_str(), 0700);
  const std::string longFolder = dir.file(std::string(100, 'd'));
  const std::pair<std::string, std::string> cases[] = {{data, data + "/caddiebrain.sock"},
                                                       {longFolder, dir.file("run/caddiebrain-")}};
  for (const auto& [folder, socket] : cases) {
    SCOPED_TRACE(folder);
    Process& first = startOn(folder, {});
    ASSERT_TRUE(waitUntilListening(first)) << first.said;
    EXPECT_NE(first.said.find("listening on " + socket), std::string::npos) << first.said;

    EXPECT_EQ(finish(startOn(folder, {}, {{"XDG_RUNTIME_DIR", dir.file("run2")}})), 0);
    EXPECT_TRUE(waitFor(first, "instance: front")) << first.said;
    EXPECT_EQ(finish(startOn(folder, {"-exit"}, {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", ""}})), 0);
    EXPECT_EQ(finish(first), 0);  // closed from the About screen, a modal one
    EXPECT_NE(first.said.find("instance: close"), std::string::npos) << first.said;
    setDataFolder(folder);
    EXPECT_FALSE(runningInstanceExists());
  }
}

TEST_F(StartupTest, EachDataFolderHasItsOwnCopy) {
  Process& first = start({});
  ASSERT_TRUE(waitUntilListening(first)) << first.said;
  Process& other = startOn(dir.file("other"), {});
  ASSERT_TRUE(waitUntilListening(other)) << other.said;
  EXPECT_EQ(finish(startOn(dir.file("other"), {"-exit"})), 0);
  EXPECT_EQ(finish(other), 0);
  EXPECT_EQ(first.said.find("instance: close"), std::string::npos);
  EXPECT_EQ(finish(start({"-exit"})), 0);
  EXPECT_EQ(finish(first), 0);
}

// Another user who makes the runtime folders first (here: folders of ours open to everyone)
// neither gets the socket nor a second copy; the copy that cannot be reached is reported.
TEST_F(StartupTest, RuntimeFoldersOpenToOthersAreRefused) {
  const std::string folder = dir.file(std::string(100, 'd'));  // no socket in the data folder
  const std::string tmpOwn = dir.file("tmp/caddiebrain-" + std::to_string(geteuid()));
  fs::create_directories(tmpOwn);
  chmod(tmpOwn.c_str(), 0777);
  chmod(dir.file("run").c_str(), 0777);

  Process& first = startOn(folder, {});
  ASSERT_TRUE(waitFor(first, "cannot reach this one")) << first.said;
  EXPECT_TRUE(fs::is_empty(dir.file("run")));
  EXPECT_TRUE(fs::is_empty(tmpOwn));

  const std::vector<std::string> forms[] = {{}, {"-exit"}};
  for (const auto& form : forms) {
    Process& second = startOn(folder, form);
    EXPECT_EQ(finish(second), 1) << second.said;
    EXPECT_NE(second.said.find("already running on this data folder but does not answer"),
              std::string::npos)
        << second.said;
    EXPECT_EQ(second.said.find("instance: listening"), std::string::npos);
  }
  EXPECT_EQ(waitpid(first.pid, nullptr, WNOHANG), 0) << "the running copy stays";
}

// A copy killed outright leaves its lock file and socket; neither blocks the next one.
TEST_F(StartupTest, KilledCopyDoesNotBlockTheNext) {
  Process& first = start({});
  ASSERT_TRUE(waitUntilListening(first)) << first.said;
  kill(first.pid, SIGKILL);
  EXPECT_EQ(finish(first), -1);
  ASSERT_TRUE(fs::is_socket(data + "/caddiebrain.sock"));

  EXPECT_EQ(finish(start({"-exit"})), 0);  // nothing runs
  Process& next = start({});
  ASSERT_TRUE(waitUntilListening(next)) << next.said;
  EXPECT_EQ(finish(start({})), 0);
  EXPECT_TRUE(waitFor(next, "instance: front")) << next.said;
  EXPECT_EQ(finish(start({"-exit"})), 0);
  EXPECT_EQ(finish(next), 0);
}

// The desktop companion's side of "-winsocksync" in a few lines: it waits for the handheld to
// call, says DONE and reads the echo.
TEST_F(StartupTest, DesktopSyncClosesTheRunningCopyAndServesTheDesktop) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  env["CADDIEBRAIN_SYNC_PEER"] = "127.0.0.1";
  env["CADDIEBRAIN_SYNC_PORT"] = std::to_string(ntohs(addr.sin_port));

  Process& first = start({});
  ASSERT_TRUE(waitUntilListening(first)) << first.said;
  Process& sync = start({"-winsocksync"}, {{"XDG_RUNTIME_DIR", ""}});
  pollfd p{listener, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, kPatienceMs), 1) << sync.said;
  int link = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(link, 0);
  const unsigned char done[4] = {99, 0, 0, 0};
  ASSERT_EQ(send(link, done, 4, MSG_NOSIGNAL), 4);
  unsigned char echo[4] = {0};
  pollfd q{link, POLLIN, 0};
  ASSERT_EQ(poll(&q, 1, kPatienceMs), 1);
  EXPECT_EQ(recv(link, echo, 4, MSG_WAITALL), 4);
  EXPECT_EQ(echo[0], 99);
  close(link);
  close(listener);
  EXPECT_EQ(finish(sync), 0) << sync.said;
  EXPECT_EQ(finish(first), 0);
  EXPECT_NE(first.said.find("instance: close"), std::string::npos);
}

// A course the command-line tool stores reaches the copy running on the same store, as a course
// file handed to the program does.
TEST_F(StartupTest, ACourseTheToolStoresReachesTheRunningCopy) {
  Process& running = start({});
  ASSERT_TRUE(waitUntilListening(running)) << running.said;
  const std::string command = "'" + std::string(CB_BIN_DIR) + "/caddiebrain-cli' --data '" + data +
                              "' courses import '" + CB_TEST_DATA_DIR +
                              "/course_lakeside.gdx' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(waitFor(running, "instance: course\n")) << running.said;
}

TEST_F(StartupTest, CourseFileThatIsNotACourseFailsWithItsMessage) {
  test::writeFile(dir.file("bad.gdx"), "not a course\n");
  Process& p = start({dir.file("bad.gdx")});
  EXPECT_EQ(finish(p), 1);
  EXPECT_NE(p.said.find("Error downloading course."), std::string::npos) << p.said;
}

// An enciphered course file is never read with the program's own key in place of a malformed
// one given: it is refused with the reason, and kept.
TEST_F(StartupTest, AMalformedCourseKeyRefusesAnEncipheredCourseFile) {
  const std::string file = dir.file("lakeside.gdx");
  fs::copy_file(std::string(CB_TEST_DATA_DIR) + "/course_lakeside_enciphered.gdx", file);
  Process& p = start({file}, {{"CADDIEBRAIN_COURSE_KEY", "0123456789abcdef0123456789abcdeX"}});
  EXPECT_EQ(finish(p), 1);
  EXPECT_NE(p.said.find("The course key in CADDIEBRAIN_COURSE_KEY (or the CourseKey setting) is "
                        "malformed"),
            std::string::npos)
      << p.said;
  EXPECT_TRUE(fs::exists(file));
}

}  // namespace
}  // namespace cb
