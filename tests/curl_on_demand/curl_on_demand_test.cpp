// The program's libcurl, opened the first time a course server is asked: nothing of it is mapped
// before that, and an exchange made through it sends what libcurl itself would (the form, the
// agent, every option of every type passed on as it was) and reads the answer whole; one with
// no server behind it fails as before.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "courses/course_download.h"
#include "platform/sockets.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// Whether any libcurl is mapped into this process.
bool curlMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/libcurl") != std::string::npos) return true;
  return false;
}

class CurlOnDemand : public test::TempStoreTest {
 protected:
  void SetUp() override {
    TempStoreTest::SetUp();
    server_.Post("/coursesDb/findcoursesWinMob.asp",
                 [this](const httplib::Request& req, httplib::Response& res) {
                   std::lock_guard lock(mutex_);
                   body_ = req.body;
                   agent_ = req.get_header_value("User-Agent");
                   res.set_content(answer_, "text/plain");
                 });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
    setenv("CADDIEBRAIN_COURSE_SERVER", ("http://127.0.0.1:" + std::to_string(port_)).c_str(), 1);
  }
  void TearDown() override {
    server_.stop();
    thread_.join();
    unsetenv("CADDIEBRAIN_COURSE_SERVER");
    TempStoreTest::TearDown();
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_, body_, agent_;
};

TEST_F(CurlOnDemand, OpenedByTheFirstSearchWhichGoesThroughWhole) {
  EXPECT_FALSE(curlMapped());
  // Many rows, so that the answer comes in several writes to the program's callback.
  answer_ = "count=3000\n";
  for (int i = 1; i <= 3000; ++i)
    answer_ +=
        std::to_string(i) + ",Course number " + std::to_string(i) + (i % 2 ? ",y\n" : ",n\n");
  SearchOutcome found = searchCourses({"Lake side", "", "", "us"});
  EXPECT_TRUE(curlMapped());
  ASSERT_TRUE(found.connected);
  ASSERT_EQ(found.rows.size(), kMaxSearchRows);
  EXPECT_EQ(found.rows[999].id, 1000u);
  EXPECT_EQ(found.rows[999].name, "Course number 1000");
  EXPECT_FALSE(found.rows[999].gps);
  std::lock_guard lock(mutex_);
  EXPECT_EQ(body_, searchForm({"Lake side", "", "", "us"}));
  EXPECT_EQ(agent_, kCourseAgent);
}

TEST_F(CurlOnDemand, ASearchWithNoServerBehindItFails) {
  uint16_t closed = 0;
  { Socket probe = listenTcp("127.0.0.1", 0, 1, &closed); }
  setenv("CADDIEBRAIN_COURSE_SERVER", ("http://127.0.0.1:" + std::to_string(closed)).c_str(), 1);
  EXPECT_FALSE(searchCourses({}).connected);
  EXPECT_TRUE(curlMapped());
}

}  // namespace
}  // namespace cb
