// One running copy per user, over a real Unix socket.
#include "shell/instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "support/temp_store.h"

namespace cb {
namespace {

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("CADDIEBRAIN_INSTANCE_SOCKET", dir.file("cb.sock").c_str(), 1); }
  void TearDown() override { unsetenv("CADDIEBRAIN_INSTANCE_SOCKET"); }
  test::TempDir dir;
};

TEST_F(InstanceTest, SecondClaimFindsTheFirstAndMessagesArrive) {
  EXPECT_FALSE(runningInstanceExists());
  EXPECT_FALSE(sendToRunningInstance("close").has_value());
  int fd = -1;
  ASSERT_EQ(claimInstance(&fd), InstanceClaim::claimed);
  struct stat st {};
  ASSERT_EQ(stat(instanceSocketPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int other = -1;
  EXPECT_EQ(claimInstance(&other), InstanceClaim::otherRunning);

  std::optional<bool> answer;
  std::thread client([&] { answer = sendToRunningInstance("course 10005"); });
  int connection = -1;
  // The probe of the second claim connected and left without a word: it is skipped.
  std::optional<InstanceMessage> message;
  for (int i = 0; i < 3 && !message; ++i) message = acceptInstanceMessage(fd, &connection);
  if (!message) client.join();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->kind, InstanceMessage::course);
  EXPECT_EQ(message->courseId, 10005u);
  answerInstance(connection, false);  // not a stored course
  client.join();
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(*answer);
  releaseInstance(fd);
  EXPECT_FALSE(runningInstanceExists());
}

TEST_F(InstanceTest, StaleSocketIsReplaced) {
  int fd = -1;
  ASSERT_EQ(claimInstance(&fd), InstanceClaim::claimed);
  close(fd);  // the copy died without removing its socket
  int again = -1;
  EXPECT_EQ(claimInstance(&again), InstanceClaim::claimed);
  releaseInstance(again);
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
