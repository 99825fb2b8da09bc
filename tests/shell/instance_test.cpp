// One running copy per data folder, over a real lock file and a real Unix socket. A second
// claim in this process stands for a second process: the locks are per open file, not per
// process.
#include "shell/instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/database.h"
#include "support/temp_store.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object (unset for an empty value).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { old_ ? (void)setenv(name_, old_->c_str(), 1) : (void)unsetenv(name_); }
  void set(const std::string& value) {
    value.empty() ? (void)unsetenv(name_) : (void)setenv(name_, value.c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string makeFolder(const std::string& path, mode_t mode) {
  fs::create_directories(path);
  chmod(path.c_str(), mode);
  return path;
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { setDataFolder(data); }
  void TearDown() override {
    releaseInstance(&first);
    releaseInstance(&second);
  }
  // What the running copy answers a second process: the sender in a thread, this side acting on
  // the message with `ok`. The line it got, or nothing.
  std::optional<InstanceMessage> exchange(const std::string& line, bool ok,
                                          InstanceAnswer* answer) {
    std::thread sender([&] { *answer = sendToRunningInstance(line); });
    int connection = -1;
    auto message = acceptInstanceMessage(first.listenFd, &connection);
    answerInstance(connection, ok);
    sender.join();
    return message;
  }

  test::TempDir dir;
  std::string data = dir.file("data");
  ScopedEnv runtime{"XDG_RUNTIME_DIR", makeFolder(dir.file("run"), 0700)};
  ScopedEnv tmp{"TMPDIR", makeFolder(dir.file("tmp"), 0755)};
  Instance first, second;
};

TEST_F(InstanceTest, OneCopyPerDataFolderWhateverTheEnvironment) {
  EXPECT_FALSE(runningInstanceExists());
  EXPECT_EQ(sendToRunningInstance("close"), InstanceAnswer::none);
  EXPECT_FALSE(fs::exists(data)) << "asking must not make the data folder";

  ASSERT_EQ(claimInstance(&first), InstanceClaim::claimed);
  EXPECT_EQ(first.socketPath, data + "/caddiebrain.sock");
  EXPECT_EQ(modeOf(first.socketPath) & 0777, 0600u);
  EXPECT_EQ(test::readFile(data + "/caddiebrain.lock"), first.socketPath + "\n");
  EXPECT_TRUE(runningInstanceExists());

  // Another terminal: another runtime folder, no TMPDIR.
  runtime.set(makeFolder(dir.file("run2"), 0700));
  tmp.set("");
  EXPECT_EQ(claimInstance(&second), InstanceClaim::otherRunning);
  EXPECT_EQ(second.lockFd, -1);
  InstanceAnswer answer{};
  auto message = exchange("course 10005", false, &answer);  // not a stored course
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->kind, InstanceMessage::course);
  EXPECT_EQ(message->courseId, 10005u);
  EXPECT_EQ(answer, InstanceAnswer::refused);
  message = exchange("front", true, &answer);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->kind, InstanceMessage::front);
  EXPECT_EQ(answer, InstanceAnswer::done);

  // Another data folder is another store, with a copy of its own.
  setDataFolder(dir.file("other"));
  ASSERT_EQ(claimInstance(&second), InstanceClaim::claimed);
  EXPECT_EQ(second.socketPath, dir.file("other") + "/caddiebrain.sock");
  releaseInstance(&second);

  setDataFolder(data);
  releaseInstance(&first);
  EXPECT_FALSE(fs::exists(data + "/caddiebrain.sock"));
  EXPECT_FALSE(runningInstanceExists());
  EXPECT_EQ(sendToRunningInstance("close"), InstanceAnswer::none);
  EXPECT_EQ(claimInstance(&second), InstanceClaim::claimed);
}

// Where the socket goes when the data folder cannot hold it, and that a second process finds it
// from the data folder alone. Runtime folders are used only when they are ours with mode 0700.
TEST_F(InstanceTest, SocketFallsBackOnlyToPrivateFolders) {
  const std::string longData = dir.file(std::string(100, 'd'));  // too long for sun_path
  const std::string tmpOwn = dir.file("tmp/caddiebrain-" + std::to_string(geteuid()));
  struct Case {
    const char* name;
    std::string data;
    mode_t dataMode;
    bool fileAtDataSocket;  // something that is not a socket sits where ours would go
    mode_t runtimeMode;
    mode_t tmpOwnMode;     // 0: not there before
    std::string expected;  // socket folder; empty: none
  };
  const Case cases[] = {
      {"private data folder", data, 0700, false, 0700, 0, data},
      {"data folder open to others", data, 0777, false, 0700, 0, dir.file("run")},
      {"file in the way", data, 0700, true, 0700, 0, dir.file("run")},
      {"long data path", longData, 0700, false, 0700, 0, dir.file("run")},
      {"runtime folder 0777", longData, 0700, false, 0777, 0, tmpOwn},
      {"runtime folder 0750", longData, 0700, false, 0750, 0, tmpOwn},
      {"both open to others", longData, 0700, false, 0777, 0777, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(c.data);
    fs::remove_all(dir.file("tmp"));
    makeFolder(c.data, c.dataMode);
    makeFolder(dir.file("tmp"), 0755);
    if (c.tmpOwnMode) makeFolder(tmpOwn, c.tmpOwnMode);
    if (c.fileAtDataSocket) test::writeFile(c.data + "/caddiebrain.sock", "mine");
    chmod(dir.file("run").c_str(), c.runtimeMode);
    setDataFolder(c.data);
    runtime.set(dir.file("run"));
    tmp.set(dir.file("tmp"));

    ASSERT_EQ(claimInstance(&first), InstanceClaim::claimed);
    if (c.expected.empty()) {
      EXPECT_EQ(first.listenFd, -1);
      EXPECT_TRUE(first.socketPath.empty());
      EXPECT_TRUE(fs::is_empty(dir.file("run")));
      EXPECT_TRUE(fs::is_empty(tmpOwn));
    } else {
      EXPECT_EQ(fs::path(first.socketPath).parent_path(), c.expected);
    }
    if (c.fileAtDataSocket) {
      EXPECT_EQ(test::readFile(c.data + "/caddiebrain.sock"), "mine");
    }
    if (!c.tmpOwnMode && c.expected != tmpOwn) {
      EXPECT_FALSE(fs::exists(tmpOwn)) << "made only when needed";
    }

    // A second process from another environment still finds the copy, or says it cannot.
    runtime.set("");
    tmp.set("");
    if (c.expected.empty()) {
      EXPECT_EQ(sendToRunningInstance("front"), InstanceAnswer::unreachable);
    } else {
      InstanceAnswer answer{};
      EXPECT_TRUE(exchange("front", true, &answer).has_value());
      EXPECT_EQ(answer, InstanceAnswer::done);
    }
    EXPECT_EQ(claimInstance(&second), InstanceClaim::otherRunning);
    releaseInstance(&first);
    chmod(dir.file("run").c_str(), 0700);
  }
}

TEST_F(InstanceTest, CopyThatDiedLeavesNothingInTheWay) {
  ASSERT_EQ(claimInstance(&first), InstanceClaim::claimed);
  std::string path = first.socketPath;
  close(first.listenFd);  // died without removing its socket; the kernel drops its lock
  close(first.lockFd);
  first = Instance{};
  ASSERT_TRUE(fs::is_socket(path));
  EXPECT_FALSE(runningInstanceExists());
  EXPECT_EQ(sendToRunningInstance("close"), InstanceAnswer::none);
  ASSERT_EQ(claimInstance(&first), InstanceClaim::claimed);
  EXPECT_EQ(first.socketPath, path);
  InstanceAnswer answer{};
  EXPECT_TRUE(exchange("close", true, &answer).has_value());
  EXPECT_EQ(answer, InstanceAnswer::done);
}

TEST_F(InstanceTest, CopyThatDoesNotAnswerIsReportedAsSuch) {
  ASSERT_EQ(claimInstance(&first), InstanceClaim::claimed);
  // Listening but never accepting: the message is never answered.
  EXPECT_EQ(sendToRunningInstance("close", 100), InstanceAnswer::unreachable);
  EXPECT_EQ(claimInstance(&second), InstanceClaim::otherRunning);
}

// A lock file that someone else could have written is not trusted either way.
TEST_F(InstanceTest, LockFileThatIsNotOursIsRefused) {
  const std::string lock = data + "/caddiebrain.lock";
  makeFolder(data, 0700);
  test::writeFile(lock, "/elsewhere.sock\n");
  chmod(lock.c_str(), 0666);
  EXPECT_EQ(claimInstance(&first), InstanceClaim::failed);
  EXPECT_EQ(sendToRunningInstance("close"), InstanceAnswer::none);
  if (geteuid() == 0) {  // only root can give a file away
    chmod(lock.c_str(), 0600);
    ASSERT_EQ(chown(lock.c_str(), 4242, 4242), 0);
    EXPECT_EQ(claimInstance(&first), InstanceClaim::failed);
  }
  fs::remove(lock);
  fs::create_symlink(dir.file("target"), lock);
  EXPECT_EQ(claimInstance(&first), InstanceClaim::failed);
  EXPECT_FALSE(fs::exists(dir.file("target")));
}

TEST(InstanceMessages, OnlyWellFormedLines) {
  EXPECT_EQ(parseInstanceMessage("close")->kind, InstanceMessage::close);
  EXPECT_EQ(parseInstanceMessage("front")->kind, InstanceMessage::front);
  EXPECT_EQ(parseInstanceMessage("course 65535")->courseId, 65535u);
  for (const char* bad : {"course 0", "course", "course x1", "course 99999999999", "CLOSE", ""})
    EXPECT_FALSE(parseInstanceMessage(bad).has_value()) << bad;
}

}  // namespace
}  // namespace cb
