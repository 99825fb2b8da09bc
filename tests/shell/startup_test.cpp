// The program as a process: the single running copy and the hand-over forms.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell/instance.h"
#include "support/temp_store.h"

namespace cb {
namespace {

const std::string kProgram = std::string(CB_BIN_DIR) + "/caddiebrain";

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "caddiebrain is not built";
    setenv("CADDIEBRAIN_INSTANCE_SOCKET", dir.file("cb.sock").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("CADDIEBRAIN_TRACE_INSTANCE", "1", 1);
  }
  void TearDown() override {
    if (first > 0) {
      kill(first, SIGKILL);
      waitpid(first, nullptr, 0);
    }
  }
  // Starts the program with its standard error in a file; returns the pid.
  pid_t start(std::vector<std::string> args, const std::string& errFile) {
    pid_t pid = fork();
    if (pid == 0) {
      freopen(errFile.c_str(), "w", stderr);
      std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
      std::string data = "--data=" + dir.file("data");
      argv.push_back(data.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(kProgram.c_str(), argv.data());
      _exit(127);
    }
    return pid;
  }
  // Waits for the process to end (up to 20 s); its exit status, or -1.
  int finish(pid_t pid) {
    for (int i = 0; i < 400; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  // Waits until the running copy listens.
  bool waitForCopy() {
    for (int i = 0; i < 400; ++i) {
      if (runningInstanceExists()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  test::TempDir dir;
  pid_t first = -1;
};

TEST_F(StartupTest, ExitWithoutARunningCopyDoesNothing) {
  EXPECT_EQ(finish(start({"-exit"}, dir.file("exit.err"))), 0);
  EXPECT_FALSE(runningInstanceExists());
}

TEST_F(StartupTest, SecondStartBringsTheFirstToTheFrontAndExitClosesIt) {
  std::string firstErr = dir.file("first.err");
  first = start({}, firstErr);
  ASSERT_TRUE(waitForCopy());
  EXPECT_EQ(finish(start({}, dir.file("second.err"))), 0);
  EXPECT_NE(test::readFile(firstErr).find("instance: front"), std::string::npos);
  EXPECT_EQ(finish(start({"-exit"}, dir.file("exit.err"))), 0);
  EXPECT_EQ(finish(first), 0);  // closed from the About screen, a modal one
  first = -1;
  EXPECT_NE(test::readFile(firstErr).find("instance: close"), std::string::npos);
  EXPECT_FALSE(runningInstanceExists());
}

// The desktop companion's side of "-winsocksync" in a few lines: it waits for the handheld to
// call, says DONE and reads the echo.
TEST_F(StartupTest, DesktopSyncClosesTheRunningCopyAndServesTheDesktop) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  setenv("CADDIEBRAIN_SYNC_PEER", "127.0.0.1", 1);
  setenv("CADDIEBRAIN_SYNC_PORT", std::to_string(ntohs(addr.sin_port)).c_str(), 1);

  std::string firstErr = dir.file("first.err");
  first = start({}, firstErr);
  ASSERT_TRUE(waitForCopy());
  pid_t sync = start({"-winsocksync"}, dir.file("sync.err"));
  pollfd p{listener, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 20000), 1) << test::readFile(dir.file("sync.err"));
  int link = accept(listener, nullptr, nullptr);
  ASSERT_GE(link, 0);
  const unsigned char done[4] = {99, 0, 0, 0};
  ASSERT_EQ(send(link, done, 4, MSG_NOSIGNAL), 4);
  unsigned char echo[4] = {0};
  pollfd q{link, POLLIN, 0};
  ASSERT_EQ(poll(&q, 1, 20000), 1);
  EXPECT_EQ(recv(link, echo, 4, MSG_WAITALL), 4);
  EXPECT_EQ(echo[0], 99);
  close(link);
  close(listener);
  EXPECT_EQ(finish(sync), 0);
  EXPECT_EQ(finish(first), 0);
  first = -1;
  EXPECT_NE(test::readFile(firstErr).find("instance: close"), std::string::npos);
  unsetenv("CADDIEBRAIN_SYNC_PEER");
  unsetenv("CADDIEBRAIN_SYNC_PORT");
}

TEST_F(StartupTest, CourseFileThatIsNotACourseFailsWithItsMessage) {
  test::writeFile(dir.file("bad.gdx"), "not a course\n");
  std::string err = dir.file("gdx.err");
  EXPECT_EQ(finish(start({dir.file("bad.gdx")}, err)), 1);
  EXPECT_NE(test::readFile(err).find("Error downloading course."), std::string::npos);
}

}  // namespace
}  // namespace cb
