// The course search and the list of courses to download, driven offscreen against a course
// server on 127.0.0.1 that answers the two requests with canned bodies: the form it receives,
// the list the answer makes, the messages of a failed search, and a download stored as a new
// course and selected in the course list.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "course_server.h"
#include "courses/course_download.h"
#include "courses/course_list.h"
#include "courses/course_search_lists.h"
#include "courses/course_text_writer.h"
#include "courses/screens/course_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "kit/views.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/keys.h"
#include "support/temp_store.h"
#include "text/strings.h"

namespace cb {
namespace {

namespace search = ids::courseSearch;
namespace dl = ids::courseDownload;

// A course server of the test's own: what it answers, and what it was asked.
class CannedServer {
 public:
  // The handlers run on the server's threads while the test runs on its own, so both take the
  // mutex around the answers and the recorded requests.
  CannedServer() {
    server_.Post("/coursesDb/findcoursesWinMob.asp",
                 [this](const httplib::Request& req, httplib::Response& res) {
                   std::lock_guard lock(mutex_);
                   searches_.push_back(req.body);
                   // Kept beside the raw body because httplib has decoded it: this shows the name
                   // as a server would read it.
                   names_.push_back(req.get_param_value("CourseName"));
                   res.set_content(searchAnswer_, "text/plain");
                 });
    server_.Post("/coursesDb/dlcourse_WinMob.asp",
                 [this](const httplib::Request& req, httplib::Response& res) {
                   std::lock_guard lock(mutex_);
                   downloads_.push_back(req.body);
                   res.set_content(downloadAnswer_, "application/octet-stream");
                 });
    // Binding comes before the thread starts, so the port is known as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens from the bind on; stop() needs the loop to have started.
    while (!server_.is_running()) std::this_thread::yield();
  }
  // The thread must have ended before the members go, since the handlers use them until the loop
  // stops.
  ~CannedServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  // The answer can be changed between two requests of one test; the next request gets the new one.
  void answerSearch(std::string body) {
    std::lock_guard lock(mutex_);
    searchAnswer_ = std::move(body);
  }
  void answerDownload(std::string body) {
    std::lock_guard lock(mutex_);
    downloadAnswer_ = std::move(body);
  }
  // Returns a copy made under the lock, so the caller can look through it while the server runs
  // on.
  std::vector<std::string> searches() {
    std::lock_guard lock(mutex_);
    return searches_;
  }
  std::vector<std::string> names() {
    std::lock_guard lock(mutex_);
    return names_;
  }
  std::vector<std::string> downloads() {
    std::lock_guard lock(mutex_);
    return downloads_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string searchAnswer_, downloadAnswer_;
  std::vector<std::string> searches_, names_, downloads_;
};

// A server on raw sockets for what no well-behaved server does: each connection's request head
// is read, then the connection goes to the test's answer on a thread of its own. It counts the
// connections, those whose client went away, and those it is done with.
class RawServer {
 public:
  using Answer = std::function<void(RawServer& server, int fd, const std::string& head)>;
  explicit RawServer(Answer answer) : answer_(std::move(answer)) {
    listen_ = listenTcp("127.0.0.1", 0, 8, &port_);
    acceptor_ = std::thread([this] {
      while (!stop_) {
        Socket client = acceptTcp(listen_.fd(), 20);
        if (!client.valid()) continue;
        ++accepted_;
        handlers_.emplace_back([this, fd = client.release()] {
          answer_(*this, fd, readHead(fd));
          ::close(fd);
          ++finished_;
        });
      }
      for (std::thread& t : handlers_) t.join();
    });
  }
  ~RawServer() {
    stop_ = true;
    acceptor_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int accepted() const { return accepted_; }
  int gone() const { return gone_; }
  int finished() const { return finished_; }
  bool stopping() const { return stop_; }
  void release() { released_ = true; }
  void holdBack() { released_ = false; }
  bool released() const { return released_; }

  // Says nothing until the client goes (or the server stops).
  void hold(int fd) {
    char buffer[4096];
    while (!stop_) {
      if (waitReadable(fd, 20) != 1) continue;
      if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
        ++gone_;
        return;
      }
    }
  }
  // False once the client has gone.
  bool say(int fd, std::string_view bytes) {
    if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()))
      return true;
    ++gone_;
    return false;
  }
  static std::string okHead(size_t length) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: close\r\n\r\n";
  }

 private:
  std::string readHead(int fd) {
    std::string head;
    char c = 0;
    while (!stop_ && head.find("\r\n\r\n") == std::string::npos) {
      if (waitReadable(fd, 20) != 1) continue;
      if (::recv(fd, &c, 1, 0) != 1) break;
      head += c;
    }
    return head;
  }

  Answer answer_;
  Socket listen_;
  uint16_t port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> handlers_;  // the acceptor's
  std::atomic<bool> stop_{false}, released_{false};
  std::atomic<int> accepted_{0}, gone_{0}, finished_{0};
};

// The server's answer: a first line that is never a row, then "ID,NAME,FLAG" lines.
std::string answer(const std::vector<std::string>& rows) {
  // This line has the shape of a row on purpose: a reader that failed to skip it would list one
  // course too many.
  std::string out = "17,Header line,y\r\n";
  for (const std::string& row : rows) out += row + "\r\n";
  return out;
}

// Ends its lines with a bare line feed, where answer() uses carriage return and line feed, so both
// endings are covered.
std::string rowsOf(int count) {
  std::string out = "courses\n";
  for (int i = 1; i <= count; ++i)
    out += std::to_string(i) + ",Course " + std::to_string(i) + ",n\n";
  return out;
}

class CourseSearchScreens : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    setenv("CADDIEBRAIN_COURSE_SERVER",
           ("http://127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    setDialogHook([this](Window* d) {
      ASSERT_FALSE(script.empty()) << "no step for dialog " << templateNumber(d);
      auto step = std::move(script.front());
      script.pop_front();
      step(d);
    });
  }
  void TearDown() override {
    unsetenv("CADDIEBRAIN_COURSE_SERVER");
    unsetenv(kCourseTimeoutVariable);
    UiTest::TearDown();
  }

  // Searches with the fields as given (state and country as list entries), then runs `onList`
  // on the download screen when it opens; returns the search screen's message line.
  std::u16string searchWith(const std::u16string& name, const std::u16string& city, int state,
                            int country, std::function<void(Window*)> onList) {
    std::u16string message;
    script.push_back([&, onList](Window* s) {
      setItemText(s, search::name, name);
      setItemText(s, search::city, city);
      listSelect(s, search::state, state);
      listSelect(s, search::country, country);
      const size_t steps = script.size();
      script.push_back([onList](Window* d) {
        // The screen is up while the server is asked; the list comes with the answer.
        ASSERT_TRUE(settle(d));
        if (dialogEnded(d)) return;
        if (onList) return onList(d);
        ADD_FAILURE() << "the search found courses";
        sendCommand(d, cmd::cancel);
      });
      sendCommand(s, cmd::ok);
      while (script.size() > steps) script.pop_back();  // a screen that ended before it ran
      if (isWindow(s) && !dialogEnded(s)) {
        message = itemText(s, search::message);
        endDialog(s, 0);
      }
    });
    open(dlg::courseSearch);
    return message;
  }
  // Waits until the download screen is done with the server: the list shown, or the screen
  // ended. False when it never was.
  static bool settle(Window* d) {
    return test::waitUntil(
        [d] { return !isWindow(d) || dialogEnded(d) || !isItemVisible(d, dl::progress); });
  }
  // Downloads the selected course and waits for the end.
  static void downloadChosen(Window* d) {
    sendCommand(d, cmd::ok);
    EXPECT_TRUE(settle(d));
  }
  static std::vector<std::u16string> names(Window* d) {
    std::vector<std::u16string> out;
    for (int r = 0; r < lvRowCount(d, dl::list); ++r) out.push_back(lvCell(d, dl::list, r, 0));
    return out;
  }
  static void cancel(Window* d) { sendCommand(d, cmd::cancel); }
  std::vector<int> shown() const {
    std::vector<int> out;
    for (const MessageBoxCall& b : boxes) out.push_back(b.number);
    return out;
  }

  CannedServer server;
  std::deque<std::function<void(Window*)>> script;
};

int stateIndex(std::string_view name) {
  auto states = searchStates();
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i] == name) return static_cast<int>(i);
  return -1;
}

TEST_F(CourseSearchScreens, TheFormCarriesTheFieldsAsTyped) {
  server.answerSearch(answer({"1,Somewhere,n"}));
  // Entry 0 of the state and country lists sends an empty value, and the empty fields are still
  // part of the form.
  searchWith(u"", u"", 0, 0, cancel);
  ASSERT_EQ(server.searches().size(), 1u);
  EXPECT_EQ(server.searches()[0], "CourseName=&city=&state=&country=&gps=y");

  searchWith(u"Smith & Sons", u"Palm Springs", stateIndex("California"), countryIndex("ca"),
             cancel);
  ASSERT_EQ(server.searches().size(), 2u);
  const std::string body = server.searches()[1];
  // The check starts after the name, whose encoded form is covered by the decoded value below.
  EXPECT_NE(body.find("&city=Palm+Springs&state=California&country=ca&gps=y"), std::string::npos)
      << body;
  // The ampersand is part of the name, not the start of another field.
  EXPECT_EQ(server.names()[1], "Smith & Sons");
}

TEST_F(CourseSearchScreens, TheListIsSortedByName) {
  // The id ends at the first comma and the flag starts after the last, so "Oaks, The" keeps its
  // own comma. A line without commas is dropped.
  server.answerSearch(
      answer({"3,Zeta Links,n", "17,Oaks, The,y", "5,alpine meadows,y", "no comma"}));
  searchWith(u"", u"", 0, 0, [](Window* d) {
    // The order ignores case: by plain byte values "alpine meadows" would come last, as small
    // letters follow capitals.
    EXPECT_EQ(names(d),
              (std::vector<std::u16string>{u"alpine meadows", u"Oaks, The", u"Zeta Links"}));
    // The row data carries the course id, which has to move along with its row when the list is
    // sorted.
    EXPECT_EQ(lvRowData(d, dl::list, 0), 5);
    EXPECT_EQ(lvRowData(d, dl::list, 1), 17);
    EXPECT_EQ(lvSelected(d, dl::list), 0);
    EXPECT_EQ(itemText(d, dl::label), u"Select a course to download:");
    EXPECT_TRUE(isItemVisible(d, dl::list));
    EXPECT_FALSE(isItemVisible(d, dl::progress));
    EXPECT_FALSE(isItemVisible(d, dl::accessing));
    sendCommand(d, cmd::cancel);
  });
}

TEST_F(CourseSearchScreens, TwentyFiveRowsOrMoreAreSaidInPlaceOfTheLabel) {
  // One below the limit, the limit itself and one well above it.
  for (int count : {24, 25, 30}) {
    SCOPED_TRACE(count);
    server.answerSearch(rowsOf(count));
    searchWith(u"", u"", 0, 0, [count](Window* d) {
      EXPECT_EQ(lvRowCount(d, dl::list), count);
      EXPECT_EQ(itemText(d, dl::label),
                count >= 25 ? loadText(7802) : u"Select a course to download:");
      sendCommand(d, cmd::cancel);
    });
  }
}

TEST_F(CourseSearchScreens, AFailedSearchLeavesItsMessageInTheSearchScreen) {
  server.answerSearch(answer({"line without a row"}));
  // An answer without a usable row gives text 7801, a failed connection text 7800. Both appear in
  // the search screen, not in a message box.
  EXPECT_EQ(searchWith(u"Nowhere", u"", 0, 0, nullptr), loadText(7801));

  // A port where nothing listens.
  uint16_t closed = 0;
  { Socket probe = listenTcp("127.0.0.1", 0, 1, &closed); }
  // The probe socket was closed at the end of its block, so its port is known but has no listener.
  setenv("CADDIEBRAIN_COURSE_SERVER", ("http://127.0.0.1:" + std::to_string(closed)).c_str(), 1);
  EXPECT_EQ(searchWith(u"", u"", 0, 0, nullptr), loadText(7800));
  EXPECT_TRUE(boxes.empty());
}

// From the course list: the course downloaded closes both screens and is selected in the list;
// the same course again is stored under a name of its own, without a word.
TEST_F(CourseSearchScreens, ADownloadedCourseIsStoredAndSelected) {
  server.answerSearch(answer({"41,Lakeside Golf Club,y", "7,Hillside,n"}));
  server.answerDownload(
      test::readFile(std::string(CB_TEST_DATA_DIR) + "/course_lakeside_enciphered.gdx"));
  CourseRecord other = blankCourse();
  std::strncpy(other.name, "Aaa First", sizeof other.name - 1);
  ASSERT_EQ(addCourse(other), WriteResult::saved);

  std::vector<std::u16string> selected;
  auto downloadFromList = [&](Window* list) {
    script.push_back([&](Window* s) {
      script.push_back([&](Window* d) {
        ASSERT_TRUE(settle(d));
        ASSERT_EQ(names(d), (std::vector<std::u16string>{u"Hillside", u"Lakeside Golf Club"}));
        lvSelect(d, dl::list, 1);
        downloadChosen(d);
        EXPECT_TRUE(dialogEnded(d));
      });
      sendCommand(s, cmd::ok);
      EXPECT_TRUE(dialogEnded(s));
    });
    sendCommand(list, cmd::downloadCourses);
    const int row = lvSelected(list, ids::courseList::list);
    selected.push_back(row < 0 ? u"" : lvCell(list, ids::courseList::list, row, 0));
    sendCommand(list, cmd::ok);
  };
  for (int i = 0; i < 2; ++i) {
    script.push_back(downloadFromList);
    open(dlg::courseList, nullptr, -1);
  }
  EXPECT_EQ(server.downloads(),
            (std::vector<std::string>{"version=9.20&courseId=41", "version=9.20&courseId=41"}));
  EXPECT_EQ(selected,
            (std::vector<std::u16string>{u"Lakeside Golf Club", u"Lakeside Golf Club[1]"}));
  EXPECT_EQ(CbRecordCount(kCourseDb), 3u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CourseSearchScreens, AFailedDownloadSaysWhyAndKeepsTheList) {
  server.answerSearch(answer({"41,Lakeside Golf Club,y"}));
  struct Case {
    std::string body;
    std::vector<int> boxes;
  };
  const Case cases[] = {
      {"\r\nnot a course text at all", {7027}},
      {"x", {}},  // not even the two marker bytes: no message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    boxes.clear();
    server.answerDownload(c.body);
    searchWith(u"", u"", 0, 0, [](Window* d) {
      downloadChosen(d);
      EXPECT_FALSE(dialogEnded(d));
      EXPECT_TRUE(isItemVisible(d, dl::list));
      EXPECT_TRUE(isItemVisible(d, dl::label));
      EXPECT_FALSE(isItemVisible(d, dl::progress));
      EXPECT_EQ(lvRowCount(d, dl::list), 1);
      sendCommand(d, cmd::cancel);
    });
    EXPECT_EQ(shown(), c.boxes);
  }
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);
}

// A malformed course key is told before anything is asked of the server: the answer could only
// be deciphered with another key than the one given.
TEST_F(CourseSearchScreens, AMalformedCourseKeyIsToldAndNothingIsDownloaded) {
  server.answerSearch(answer({"41,Lakeside Golf Club,y"}));
  server.answerDownload(
      test::readFile(std::string(CB_TEST_DATA_DIR) + "/course_lakeside_enciphered.gdx"));
  setenv("CADDIEBRAIN_COURSE_KEY", "not a key", 1);
  searchWith(u"", u"", 0, 0, [](Window* d) {
    sendCommand(d, cmd::ok);
    EXPECT_FALSE(dialogEnded(d));
    EXPECT_TRUE(isItemVisible(d, dl::list));
    sendCommand(d, cmd::cancel);
  });
  unsetenv("CADDIEBRAIN_COURSE_KEY");
  EXPECT_EQ(shown(), std::vector<int>{kMsgCourseKeyMalformed});
  EXPECT_TRUE(server.downloads().empty());
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);
}

TEST_F(CourseSearchScreens, DownloadWithNothingSelectedBeeps) {
  server.answerSearch(answer({"41,Lakeside Golf Club,y"}));
  searchWith(u"", u"", 0, 0, [this](Window* d) {
    // Row 0 is selected when the list opens, so the selection has to be removed first.
    lvSelect(d, dl::list, -1);
    ASSERT_EQ(lvSelected(d, dl::list), -1);
    const int before = beeps();
    sendCommand(d, cmd::ok);
    EXPECT_EQ(beeps(), before + 1);
    sendCommand(d, cmd::cancel);
  });
  EXPECT_TRUE(server.downloads().empty());
}

TEST_F(CourseSearchScreens, TheRoundListsDownloadCourseOpensTheSearch) {
  ASSERT_EQ(writeRoundOptions(0), 1);  // no question of units over the list
  ASSERT_TRUE(switchToView(dlg::roundList));
  // Stays 0 if the command opens no dialog, which then fails the comparison below.
  int opened = 0;
  script.push_back([&](Window* s) {
    opened = templateNumber(s);
    sendCommand(s, cmd::cancel);
  });
  sendCommand(mainView(), cmd::downloadCourse);
  EXPECT_EQ(opened, dlg::courseSearch);
}

// The same paths against the real course server, publishing a folder of course files.
TEST_F(CourseSearchScreens, TheCourseServerListsAndSendsItsCourses) {
  test::TempDir published;
  std::filesystem::copy_file(std::string(CB_TEST_DATA_DIR) + "/course_lakeside_enciphered.gdx",
                             published.file("lakeside.gdx"));
  CourseRecord hillside = blankCourse();
  std::strncpy(hillside.name, "Hillside Park", sizeof hillside.name - 1);
  std::strncpy(hillside.city, "Springfield", sizeof hillside.city - 1);
  test::writeFile(published.file("hillside.gdx"), courseText(hillside, nullptr));
  CourseServer real;
  real.setLog([](const std::string&) {});
  const int port = real.start(published.path(), *courseTextKey());
  ASSERT_GT(port, 0);
  setenv("CADDIEBRAIN_COURSE_SERVER", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);

  const std::u16string message = searchWith(u"", u"springfield", 0, 0, [&](Window* d) {
    ASSERT_EQ(names(d), (std::vector<std::u16string>{u"Hillside Park", u"Lakeside Golf Club"}));
    lvSelect(d, dl::list, 1);
    downloadChosen(d);
  });
  EXPECT_EQ(message, u"");
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(CbRecordCount(kCourseDb), 1u);
  CourseRecord stored{};
  uint32_t id = 0;
  ASSERT_EQ(CbFirstRecord(kCourseDb, &stored, sizeof stored, &id), 1);
  EXPECT_STREQ(stored.name, "Lakeside Golf Club");
  EXPECT_NE(stored.gpsId, 0u);  // the course came with its GPS points
  EXPECT_EQ(takeNewCourse(session().newCourse), id);
}

// --- A server that is slow or silent -------------------------------------------------------

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Presses a key as the golfer does; how long the window took to answer it.
milliseconds answerTime(const std::function<void()>& key) {
  const Clock::time_point start = Clock::now();
  key();
  return since(start);
}

// The golfer turns the device to and fro while the server keeps them waiting, for about `ms`:
// every turn must show at once. The slowest answer.
milliseconds turnWhileWaiting(Window* d, int ms) {
  const Clock::time_point start = Clock::now();
  milliseconds slowest{0};
  while (since(start) < milliseconds(ms) && isWindow(d) && !dialogEnded(d)) {
    for (int turn = 0; turn < 2; ++turn) {
      const int before = templateNumber(d);
      slowest = std::max(slowest, answerTime(test::rotateKey));
      EXPECT_NE(templateNumber(d), before);
    }
    test::waitUntil([] { return false; }, 50);  // the window idles between turns
  }
  return slowest;
}

constexpr milliseconds kAnswer{100};  // what the golfer may wait for a key, at most

// A server that takes the search and never answers: the screen shows it is asking, stays live,
// and Cancel ends the exchange at once (the server sees the client go) and leaves the search
// screen as it was. Nobody cancelling, the time-out ends it with the failure message.
TEST_F(CourseSearchScreens, ASilentServerLeavesTheWindowLiveAndCancelEndsIt) {
  RawServer silent([](RawServer& server, int fd, const std::string&) { server.hold(fd); });
  setenv("CADDIEBRAIN_COURSE_SERVER", silent.url().c_str(), 1);
  setenv(kCourseTimeoutVariable, "4", 1);
  bool asked = false;
  script.push_back([&](Window* s) {
    script.push_back([&](Window* d) {
      asked = true;
      EXPECT_TRUE(isItemVisible(d, dl::accessing));
      EXPECT_TRUE(isItemVisible(d, dl::progress));
      EXPECT_FALSE(isItemVisible(d, dl::list));
      EXPECT_EQ(test::keyboardDialog(), d) << test::describeFocus();
      ASSERT_TRUE(test::waitUntil([&] { return silent.accepted() == 1; }));
      EXPECT_LT(turnWhileWaiting(d, 1000), kAnswer);
      EXPECT_TRUE(isItemVisible(d, dl::progress));         // still asking, in either layout
      EXPECT_LT(answerTime(test::rightSoftKey), kAnswer);  // Cancel
      EXPECT_TRUE(dialogEnded(d));
      EXPECT_TRUE(test::waitUntil([&] { return silent.gone() == 1; }, 1000));
    });
    test::leftSoftKey();  // Search
    EXPECT_TRUE(asked);
    EXPECT_FALSE(dialogEnded(s));
    EXPECT_EQ(itemText(s, search::message), u"");
    EXPECT_EQ(test::keyboardDialog(), s) << test::describeFocus();

    setenv(kCourseTimeoutVariable, "0.5", 1);
    script.push_back([&](Window* d) { EXPECT_TRUE(settle(d)); });
    test::leftSoftKey();
    EXPECT_EQ(itemText(s, search::message), loadText(7800));
    test::rightSoftKey();
  });
  open(dlg::courseSearch);
  EXPECT_TRUE(script.empty());
  EXPECT_TRUE(boxes.empty());
}

// A download that arrives a byte at a time: the bar moves and the window answers throughout.
// Cancelled at 1 s, nothing is stored, although the server then sends the rest; left alone, the
// course is stored as usual.
TEST_F(CourseSearchScreens, ADrippingDownloadCanBeCancelledAndStoresNothing) {
  const std::string course =
      test::readFile(std::string(CB_TEST_DATA_DIR) + "/course_lakeside_enciphered.gdx");
  RawServer dripping([&](RawServer& server, int fd, const std::string& head) {
    if (head.find(kSearchPath) != std::string::npos) {
      const std::string rows = answer({"41,Lakeside Golf Club,y"});
      server.say(fd, RawServer::okHead(rows.size()) + rows);
      return;
    }
    if (!server.say(fd, RawServer::okHead(course.size()))) return;
    size_t sent = 0;
    // A byte each 10 ms until told to go on (or 3 s have passed), then the rest at once.
    const Clock::time_point start = Clock::now();
    while (sent < course.size() / 2 && !server.released() && !server.stopping() &&
           since(start) < milliseconds(3000)) {
      if (!server.say(fd, std::string_view(course).substr(sent++, 1))) return;
      std::this_thread::sleep_for(milliseconds(10));
    }
    server.say(fd, std::string_view(course).substr(sent));
  });
  setenv("CADDIEBRAIN_COURSE_SERVER", dripping.url().c_str(), 1);
  setenv(kCourseTimeoutVariable, "6", 1);

  for (bool cancelled : {true, false}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "left alone");
    dripping.holdBack();
    bool downloading = false;
    searchWith(u"", u"", 0, 0, [&](Window* d) {
      ASSERT_EQ(lvRowCount(d, dl::list), 1);
      EXPECT_LT(answerTime(test::leftSoftKey), kAnswer);  // Download
      ASSERT_FALSE(dialogEnded(d));
      downloading = isItemVisible(d, dl::progress);
      EXPECT_EQ(test::keyboardDialog(), d) << test::describeFocus();
      ASSERT_TRUE(test::waitUntil([&] { return progress(d, dl::progress) > 0; }));
      const int early = progress(d, dl::progress);
      EXPECT_LT(turnWhileWaiting(d, 1000), kAnswer);
      EXPECT_GT(progress(d, dl::progress), early);
      if (cancelled) {
        EXPECT_LT(answerTime(test::rightSoftKey), kAnswer);  // Cancel
        EXPECT_TRUE(dialogEnded(d));
        dripping.release();
        EXPECT_TRUE(test::waitUntil([&] { return dripping.finished() == dripping.accepted(); }));
      } else {
        dripping.release();
        EXPECT_TRUE(test::waitUntil([&] { return dialogEnded(d); }));
      }
    });
    EXPECT_TRUE(downloading);
    EXPECT_EQ(CbRecordCount(kCourseDb), cancelled ? 0u : 1u);
    EXPECT_TRUE(boxes.empty());
  }
}

// The program told to close (as -exit does) while a search hangs: the exchange ends with the
// screens, at once.
TEST_F(CourseSearchScreens, ClosingTheProgramMidTransferEndsIt) {
  RawServer silent([](RawServer& server, int fd, const std::string&) { server.hold(fd); });
  setenv("CADDIEBRAIN_COURSE_SERVER", silent.url().c_str(), 1);
  setenv(kCourseTimeoutVariable, "4", 1);
  Clock::time_point closed{};
  script.push_back([&](Window* s) {
    script.push_back([&](Window*) {
      ASSERT_TRUE(test::waitUntil([&] { return silent.accepted() == 1; }));
      closed = Clock::now();
      sendMessage(mainWindow(), WM_CLOSE);
    });
    test::leftSoftKey();
    EXPECT_TRUE(closingDown());
    if (!dialogEnded(s)) test::rightSoftKey();
  });
  open(dlg::courseSearch);
  EXPECT_TRUE(test::waitUntil([&] { return silent.gone() == 1; }, 1000));
  EXPECT_LT(since(closed), milliseconds(1000));
}

}  // namespace
}  // namespace cb
