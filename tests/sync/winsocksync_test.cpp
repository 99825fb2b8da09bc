// The "-winsocksync" form as a process without a display: what it has to tell goes to standard
// error, and its exit status says whether the exchange worked.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/sockets.h"
#include "support/temp_store.h"
#include "sync/sync_protocol.h"

namespace cb::test {
namespace {

TEST(WinSockSyncProcess, ReportsOnStandardErrorAndInItsExitStatus) {
  const struct {
    const char* name;
    bool sendDone;  // else the desktop hangs up at once
    int status;
    const char* said;
  } cases[] = {
      {"done", true, 0, "Caddiebrain Debug: Command - DONE\n"},
      {"hung up", false, 1, "Caddiebrain: Caddiebrain sync did not complete successfully.\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    uint16_t port = 0;
    // Port 0 lets the system choose a free port; its number comes back in port and goes to the
    // handheld in the command. Listening starts before the process does, so its call cannot come
    // too early.
    Socket listener = listenTcp("127.0.0.1", 0, 1, &port);
    ASSERT_TRUE(listener.valid());
    const std::string command =
        "CADDIEBRAIN_INSTANCE_SOCKET='" + dir.file("cb.sock") +
        "' CADDIEBRAIN_SYNC_PEER=127.0.0.1 CADDIEBRAIN_SYNC_PORT=" + std::to_string(port) +
        " CADDIEBRAIN_SYNC_TRACE=1 QT_QPA_PLATFORM=offscreen '" + CB_BIN_DIR +
        "/caddiebrain' --data '" + dir.file("data") + "' -winsocksync 2>'" + dir.file("err") + "'";
    int status = -1;
    // std::system blocks until the program ends, so it runs on a thread of its own while this one
    // plays the desktop. status is written there and read only after the join.
    std::thread handheld([&] {
      int raw = std::system(command.c_str());
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    });
    Socket desktop = acceptTcp(listener.fd(), 60000);
    // EXPECT and not ASSERT: leaving the test here would destroy a joinable thread, which
    // terminates the whole test program.
    EXPECT_TRUE(desktop.valid()) << c.name;
    if (c.sendDone && desktop.valid()) {
      uint8_t done[4];
      writeLe32(done, kSyncDone);
      EXPECT_EQ(sendAll(desktop.fd(), done, 4, 5000), 1);
      uint8_t echo[4] = {};
      EXPECT_EQ(recvAll(desktop.fd(), echo, 4, 60000), 4u) << c.name;
      EXPECT_EQ(readLe32(echo), kSyncDone) << c.name;
    }
    // In the second case this close is the hang-up itself; it has to come before the join, which
    // waits for the handheld to exit.
    desktop.close();
    handheld.join();
    EXPECT_EQ(status, c.status) << c.name;
    const std::string err = readFile(dir.file("err"));
    EXPECT_NE(err.find(c.said), std::string::npos) << c.name << ": " << err;
  }
}

}  // namespace
}  // namespace cb::test
