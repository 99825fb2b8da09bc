// Course search and download over real sockets on 127.0.0.1: the program's exchanges against the
// course server (in this process, and the built program once), and against small servers that
// misbehave on purpose.
#include "course_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "course_index.h"
#include "courses/course_download.h"
#include "courses/course_list.h"
#include "courses/course_text.h"
#include "courses/rc4.h"
#include "kit/session.h"
#include "program_version.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "store/store.h"
#include "support/run_program.h"
#include "support/temp_store.h"

// POSIX leaves it to the program to declare this variable. The spawned servers are given it, so
// they see what the test has set with setenv up to that moment.
extern char** environ;

namespace cb {
namespace {

// --- Course files ---------------------------------------------------------------------------

struct CourseFile {
  std::string name;
  std::string city;
  std::string state;
  std::string country;
  // Decides whether courseText adds a GPS section, and with that whether a search row for the
  // course should end in "y" or "n".
  bool gps = false;
};

// A whole course text: one tee of 18 holes, and a GPS section whose back-of-green latitude
// minutes are the hole number.
std::string courseText(const CourseFile& c) {
  std::string t = "***BEGIN COURSE***\r\nN: " + c.name + "\r\nC: " + c.city + "\r\nS: " + c.state +
                  "\r\nW: " + c.country + "\r\nE: 0\r\n***T1\r\nTN:Blue\r\nRM: 71.4 128\r\n" +
                  "RW: 73.9 131\r\n";
  char line[64];
  for (int hole = 1; hole <= 18; ++hole) {
    // The last number is 300 plus the hole number, so each hole can be told from the others once
    // it is stored: hole 18 becomes "H184 18 318", and the download test looks for 318.
    std::snprintf(line, sizeof line, "H%02d4 %02d %d\r\n", hole, hole, 300 + hole);
    t += line;
  }
  if (c.gps) {
    t += "***BEGIN GPS V1***\r\nGPS data follows\r\n";
    // One point takes 28 characters: 1+2+5+1+3+2+4+1+3+2+4 in the format below. A point of 28
    // zeros holds the place of one that is not given, so the widths here and there must stay
    // equal.
    const std::string empty(28, '0');
    for (int hole = 1; hole <= 18; ++hole) {
      // Differential, satellites, altitude, then latitude and longitude (28 characters).
      std::snprintf(line, sizeof line, "0%s%s%s%s%02d%s%s%s%s%s", "07", "00120", "1", "048", hole,
                    "0100", "3", "011", "31", "0000");
      t += line;
      // The filled point is the first of twelve; eleven empty ones follow, then three that carry
      // two more characters each. A hole's line is thus 12 * 28 + 3 * 30 = 426 characters before
      // its line end.
      for (int p = 1; p < 12; ++p) t += empty;
      for (int o = 0; o < 3; ++o) t += empty + "00";
      t += "\r\n";
    }
    t += "***END GPS***\r\n";
  }
  return t + "***END COURSE***\r\n";
}

// The cipher state is set up anew for each text, so the key stream starts at its beginning every
// time. RC4 works byte by byte and keeps the length, which lets it run in place. The "\r\n" is put
// in front afterwards and stays in plain form.
std::string enciphered(const std::string& text, const CourseKey& key) {
  std::string out = text;
  Rc4State rc4;
  rc4Init(&rc4, key.data(), key.size());
  rc4Apply(&rc4, reinterpret_cast<uint8_t*>(out.data()), out.size());
  return "\r\n" + out;
}

std::string hexOf(const CourseKey& key) {
  std::string hex;
  // Room for two digits and the closing zero; with two bytes snprintf would drop the second digit.
  char two[3];
  for (uint8_t b : key) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

// The number is padded to two digits so that the order of names is the order of numbers below 100:
// "Course 02" comes before "Course 10". Even numbers have GPS data, odd ones have none.
CourseFile numbered(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Course %02d", i);
  return {name, "Town", "Ohio", "us", i % 2 == 0};
}

std::vector<std::string> namesOf(const std::vector<CourseRow>& rows) {
  std::vector<std::string> names;
  for (const CourseRow& row : rows) names.push_back(row.name);
  return names;
}

// --- Small servers that answer as a test says ---------------------------------------------

// Holds an answer back until the test is over.
struct Gate {
  // Returns at once when the gate is already open, so it does not matter whether the waiter or
  // release() comes first. The condition also keeps a chance wake-up from letting a waiter
  // through.
  void wait() {
    std::unique_lock<std::mutex> lock(mutex);
    opened.wait(lock, [this] { return open; });
  }
  // There is no way to close the gate again: whoever waits now or later passes, and a second
  // release changes nothing.
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    opened.notify_all();
  }
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
};

// An HTTP server on its own thread that keeps a copy of each POST request and then lets the test's
// function fill in the answer. The port is bound in the constructor, so url() is good as soon as
// the object exists.
class TinyServer {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;
  // gate: opened before the server stops, so that a stalled answer lets it.
  explicit TinyServer(Answer answer, std::shared_ptr<Gate> gate = nullptr)
      : answer_(std::move(answer)), gate_(std::move(gate)) {
    ::signal(SIGPIPE, SIG_IGN);  // a client that gives up mid-answer
    // The pattern takes any path, so a test sees the path exactly as the client sent it.
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The lock is dropped before answer_ runs. An answer that waits at a gate would otherwise
        // hold it, and requests() would block the test that is to open the gate. Noting the
        // request first also means that one never answered is still counted.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req);
      }
      answer_(req, res);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that has begun accepting.
    while (port_ > 0 && !server_.is_running()) std::this_thread::yield();
  }
  // The order matters: a handler still waiting at the gate would keep the server thread from
  // finishing, and join() would not return. So the gate opens first, then the server is told to
  // stop, then the thread is awaited.
  ~TinyServer() {
    if (gate_) gate_->release();
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Gives a copy, because a server thread may still be adding to the list while the test looks
  // through it.
  std::vector<httplib::Request> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  Answer answer_;
  std::shared_ptr<Gate> gate_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::vector<httplib::Request> requests_;
};

// A port on which nothing listens: bound, then closed.
int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The zeroed address asks for port 0, which has the system choose a free one; getsockname then
  // writes the chosen port into address, and it is returned in host byte order.
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A connection to 127.0.0.1:port; -1 when it cannot be made.
int connectTo(int port) {
  // SOCK_CLOEXEC keeps the connection out of server programs spawned later. An inherited copy
  // would hold it open after this process had closed its own.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends request in one piece and reads the answer until the server closes the connection.
std::string rawExchange(int port, const std::string& request) {
  const int fd = connectTo(port);
  // The ASSERT macros return without a value and so cannot stand in a function that returns a
  // string. The failure is noted here and the next line leaves by hand.
  EXPECT_GE(fd, 0);
  if (fd < 0) return {};
  // With MSG_NOSIGNAL, a server that has already closed the connection gives an error here, not a
  // SIGPIPE that would end the test program.
  EXPECT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(request.size()));
  std::string answer;
  char buffer[4096];
  // The loop ends only when the server closes or the connection fails. A request sent this way
  // must therefore ask for "Connection: close" or be one that the server closes on, or the call
  // waits for as long as the server keeps the connection.
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
  ::close(fd);
  return answer;
}

// --- The fixture: a store, a folder of course files and the course server on it --------------

class CourseServerTest : public test::TempStoreTest {
 protected:
  void TearDown() override {
    // The server goes first, since its log function writes to log_ under logMutex_. Both are
    // declared after server_ and so are destroyed before it. The variables are cleared next, so
    // that the following test starts from the program's defaults.
    server_.stop();
    unsetenv("CADDIEBRAIN_COURSE_SERVER");
    unsetenv(kCourseTimeoutVariable);
    unsetenv("CADDIEBRAIN_COURSE_KEY");
    test::TempStoreTest::TearDown();
  }
  // The key counts only when encipher is true. By default the file is plain text, which the server
  // reads whatever its own key is.
  void write(const std::string& file, const CourseFile& course, bool encipher = false,
             const CourseKey& key = defaultCourseTextKey()) {
    const std::string text = courseText(course);
    test::writeFile(courses_.file(file), encipher ? enciphered(text, key) : text);
  }
  void serve(const CourseKey& key = defaultCourseTextKey()) {
    // No time has to pass between two looks at the folder, so a test can write or remove a file
    // and expect the next search to show it.
    server_.setRefreshInterval(std::chrono::milliseconds(0));
    // The server may call this from its own threads, so the list is guarded here and copied out
    // under the same lock in log().
    server_.setLog([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex_);
      log_.push_back(line);
    });
    port_ = server_.start(courses_.path(), key);
    ASSERT_GT(port_, 0);
    pointAt("http://127.0.0.1:" + std::to_string(port_));
  }
  void pointAt(const std::string& url) { setenv("CADDIEBRAIN_COURSE_SERVER", url.c_str(), 1); }
  std::vector<std::string> log() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
  }
  SearchOutcome search(const CourseSearch& query = {}) { return searchCourses(query); }
  // A name search also finds names that merely contain the text, so the rows are compared for the
  // whole name. If none fits, the test is marked as failed but runs on with 0.
  uint32_t idOf(const std::string& name) {
    for (const CourseRow& row : search({name, "", "", ""}).rows)
      if (row.name == name) return row.id;
    ADD_FAILURE() << "no row for " << name;
    return 0;
  }

  test::TempDir courses_;
  CourseServer server_;
  int port_ = -1;
  std::mutex logMutex_;
  std::vector<std::string> log_;
};

TEST_F(CourseServerTest, SearchAnswersEveryCourseUpToAnyNumber) {
  // Each count gets a folder and a server of its own, so nothing carries over from the round
  // before. An empty folder is a valid case: the answer is then the count line alone, and the
  // search still counts as connected.
  for (int count : {0, 1, 25, 40}) {
    SCOPED_TRACE(count);
    test::TempDir folder;
    for (int i = 0; i < count; ++i) {
      CourseFile course = numbered(i);
      test::writeFile(folder.file(course.name + ".gdx"), courseText(course));
    }
    CourseServer server;
    server.setLog([](const std::string&) {});
    const int port = server.start(folder.path(), defaultCourseTextKey());
    ASSERT_GT(port, 0);
    pointAt("http://127.0.0.1:" + std::to_string(port));
    std::vector<int> progress;
    // The callback is given the number of lines read so far. For 25 courses it is called 26 times
    // and ends at 26, as the count line is a line too.
    SearchOutcome found = searchCourses({}, [&](int lines) { progress.push_back(lines); });
    EXPECT_TRUE(found.connected);
    ASSERT_EQ(found.rows.size(), static_cast<size_t>(count));
    // Every line moved the progress on, the count line first.
    ASSERT_EQ(progress.size(), static_cast<size_t>(count) + 1);
    EXPECT_EQ(progress.back(), count + 1);
    for (int i = 0; i < count; ++i) {
      // Rows come sorted by name, so with the padded numbers row i must be course i.
      EXPECT_EQ(found.rows[i].name, numbered(i).name);
      EXPECT_EQ(found.rows[i].gps, i % 2 == 0);
    }
  }
}

TEST_F(CourseServerTest, SearchMatchesNameCityStateAndCountry) {
  write("lakeside.gdx", {"Lakeside, North", "Springfield", "IL", "us", true});
  write("pine.gdx", {"Pine Valley", "Pine Valley", "New Jersey", "USA"});
  write("old.gdx", {"St Andrews Old", "St Andrews", "Fife", "gb"}, true);
  // The name is in Latin-1, one byte for the accented letter. A hex escape in C++ takes in every
  // hex digit that follows, so this spelling works only because the next letter is "v".
  write("geneve.gdx", {"Golf de Gen\xE8ve", "Gen\xE8ve", "", "ch"});
  serve();
  // Name and city match on any part and without regard to case, accented letters included. A state
  // must match as a whole, by name or postal code: "Illinois" finds "IL", but "Jersey" does not
  // find "New Jersey". For countries "us" also finds "USA" and "uk" finds "gb". Fields that are
  // filled in must all match.
  struct Case {
    CourseSearch search;
    std::vector<std::string> names;
  } cases[] = {
      {{}, {"Golf de Gen\xE8ve", "Lakeside, North", "Pine Valley", "St Andrews Old"}},
      {{"LAKESIDE, n", "", "", ""}, {"Lakeside, North"}},
      {{"", "spring", "", ""}, {"Lakeside, North"}},
      // The program sends the state's name; a course may hold its postal code.
      {{"", "", "Illinois", ""}, {"Lakeside, North"}},
      {{"", "", "new jersey", ""}, {"Pine Valley"}},
      {{"", "", "Jersey", ""}, {}},
      {{"", "", "", "us"}, {"Lakeside, North", "Pine Valley"}},
      {{"", "", "", "uk"}, {"St Andrews Old"}},
      {{"st andrews", "", "", "gb"}, {"St Andrews Old"}},
      {{"", "GEN\xC8VE", "", ""}, {"Golf de Gen\xE8ve"}},
      {{"Pine", "", "", "gb"}, {}},
      {{"a&b=c", "", "", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(searchForm(c.search));
    SearchOutcome found = search(c.search);
    EXPECT_TRUE(found.connected);
    EXPECT_EQ(namesOf(found.rows), c.names);
  }
  // GPS marks: what the course files carry.
  for (const CourseRow& row : search().rows) EXPECT_EQ(row.gps, row.name == "Lakeside, North");
}

// The name search looks through all names at once: a name is listed once however often it holds
// the query, and no match runs from one name into the next.
TEST(CourseIndexSearch, EachNameIsMatchedOnItsOwn) {
  test::TempDir folder;
  // Written out of order on purpose; the rows are expected sorted, as Aab, Abab, Bcc. The index is
  // built and asked directly here, with no socket between.
  for (const char* name : {"Bcc", "Aab", "Abab"})
    test::writeFile(folder.file(std::string(name) + ".gdx"),
                    courseText({name, "Town", "Ohio", "us"}));
  std::optional<std::vector<FolderFile>> files = listCourseFiles(folder.path());
  ASSERT_TRUE(files);
  const CourseIndex index = buildCourseIndex(folder.path(), *files, defaultCourseTextKey());
  ASSERT_EQ(index.courses.size(), 3u);
  // In sorted order "Abab" is followed by "Bcc", so "bb" would be found if the names were simply
  // strung together. The queries with a line feed try the same across a line end. "Abab" holds
  // "ab" twice and must still give one row.
  struct Case {
    const char* name;
    std::vector<std::string> found;
  } cases[] = {
      {"ab", {"Aab", "Abab"}},
      {"B", {"Aab", "Abab", "Bcc"}},
      {"bb", {}},
      {"b\na", {}},
      {"ab\n", {}},
      {"bcc", {"Bcc"}},
      {"aab\nabab", {}},
      {"abab", {"Abab"}},
      {"", {"Aab", "Abab", "Bcc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CourseQuery query;
    query.name = c.name;
    size_t rows = 0;
    // The number of rows is reported apart from the text. Both are checked, so the count cannot
    // drift from the rows that are really in the answer.
    const std::string answer = searchAnswer(index, query, &rows);
    SearchResponseParser parser;
    parser.feed(answer.data(), answer.size());
    parser.finish();
    EXPECT_EQ(rows, c.found.size());
    EXPECT_EQ(namesOf(parser.rows()), c.found);
  }
}

TEST_F(CourseServerTest, DownloadStoresTheCourseAndRenamesATakenName) {
  write("lakeside.gdx", {"Lakeside, North", "Springfield", "IL", "us", true});
  serve();
  const uint32_t id = idOf("Lakeside, North");
  std::vector<FetchOutcome> fetched;
  uint64_t lastProgress = 0;
  // The same course is fetched twice. The first keeps its name; the second finds it taken and is
  // stored beside it as "Lakeside, North[1]", not in its place.
  for (int i = 0; i < 2; ++i)
    fetched.push_back(fetchCourse(id, [&](uint64_t bytes) { lastProgress = bytes; }));
  // The body of a download is two bytes longer than the course text, and the last progress call
  // must report all of it.
  EXPECT_EQ(lastProgress,
            courseText({"Lakeside, North", "Springfield", "IL", "us", true}).size() + 2);

  ASSERT_EQ(fetched[0].result, CourseFetch::stored);
  EXPECT_EQ(fetched[0].courseName, "Lakeside, North");
  EXPECT_FALSE(fetched[0].renamed);
  ASSERT_EQ(fetched[1].result, CourseFetch::stored);
  EXPECT_EQ(fetched[1].courseName, "Lakeside, North[1]");
  EXPECT_TRUE(fetched[1].renamed);
  EXPECT_EQ(CbRecordCount(kCourseDb), 2u);
  EXPECT_EQ(CbRecordCount(kGpsDb), 2u);
  // Fetching hands nothing over by itself: the download screen gives the course list the new
  // course (CourseSearchScreens checks it through the screens).
  EXPECT_EQ(takeNewCourse(session().newCourse), 0u);

  CourseRecord course{};
  ASSERT_EQ(loadCourse(fetched[1].courseId, course), 1);
  EXPECT_STREQ(course.name, "Lakeside, North[1]");
  EXPECT_STREQ(course.city, "Springfield");
  // First tee, eighteenth hole: 300 + 18, as courseText wrote it. The check on the last hole shows
  // that the whole list was read.
  EXPECT_EQ(course.length[0][17], 318);
  GpsRecord gps{};
  ASSERT_EQ(loadGpsRecord(course, gps), 1);
  // The back-of-green minutes are the hole number, so 18 here proves that the GPS lines went to
  // the right holes.
  EXPECT_EQ(gps.holes[17].backOfGreen.latMinutes, 18);
}

TEST_F(CourseServerTest, PlainAndEncipheredFilesDownloadAlike) {
  CourseKey other = defaultCourseTextKey();
  // An exclusive-or with a value other than zero always changes the byte, so this key is sure to
  // differ from the default one.
  other[0] ^= 0x5A;
  write("plain.gdx", {"Plain Course", "Oakham", "", "gb", true});
  write("secret.gdx", {"Secret Course", "Oakham", "", "gb", true}, true, other);
  // A file enciphered with the program's key, where the server has another: not a course to it.
  write("stranger.gdx", {"Stranger", "Oakham", "", "gb"}, true);
  // The text is a sound course in plain form, so only the file's name can keep it out of the
  // search.
  test::writeFile(courses_.file("notes.txt"), courseText({"Not A Course File", "", "", ""}));
  serve(other);
  // The program is given the key the server was started with, as hex digits. With its default key
  // it could not make sense of what this server enciphers.
  setenv("CADDIEBRAIN_COURSE_KEY", hexOf(other).c_str(), 1);

  EXPECT_EQ(namesOf(search().rows), (std::vector<std::string>{"Plain Course", "Secret Course"}));
  for (const char* name : {"Plain Course", "Secret Course"}) {
    SCOPED_TRACE(name);
    FetchOutcome fetched = fetchCourse(idOf(name));
    ASSERT_EQ(fetched.result, CourseFetch::stored);
    CourseRecord course{};
    ASSERT_EQ(loadCourse(fetched.courseId, course), 1);
    EXPECT_STREQ(course.name, name);
    EXPECT_STREQ(course.teeName[0], "Blue");
    // Ratings are stored as whole tenths: "71.4" in the text becomes 714.
    EXPECT_EQ(course.rating[0][0], 714);
    EXPECT_NE(course.gpsId, 0u);
  }
  const std::vector<std::string> lines = log();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("skipped stranger.gdx") != std::string::npos;
  }));
}

TEST_F(CourseServerTest, FolderChangesReachTheIndexAndIdsStay) {
  write("a.gdx", {"Alpha", "", "", ""});
  serve();
  const uint32_t alpha = idOf("Alpha");
  // The id comes from the file name alone. That is why it stays the same when Bravo joins the
  // index below, and why tests can work it out without a search.
  EXPECT_EQ(alpha, courseIdOfFileName("a.gdx"));
  write("b.gdx", {"Bravo", "", "", ""});
  EXPECT_EQ(namesOf(search().rows), (std::vector<std::string>{"Alpha", "Bravo"}));
  EXPECT_EQ(idOf("Alpha"), alpha);
  // Once the file is gone its id leads nowhere, and the program reports the server's refusal the
  // same way as a server it cannot reach.
  std::filesystem::remove(courses_.file("a.gdx"));
  EXPECT_EQ(namesOf(search().rows), std::vector<std::string>{"Bravo"});
  // A course gone since the search cannot be fetched, and nothing is stored.
  EXPECT_EQ(fetchCourse(alpha).result, CourseFetch::noConnection);
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);
}

TEST_F(CourseServerTest, RequestsOtherThanTheTwoExchangesAreRefused) {
  write("a.gdx", {"Alpha", "", "", ""});
  serve();
  // A plain HTTP client is used because the program itself sends none of these requests.
  httplib::Client client("127.0.0.1", port_);
  const std::string search = std::string("/") + kSearchPath;
  const std::string download = std::string("/") + kDownloadPath;
  const std::string form = "application/x-www-form-urlencoded";
  // The requests go out one after another while this array is filled. The size limit is tried on
  // both sides: a body of exactly kMaxCourseRequestBytes is served, one byte more gives 413.
  // Course id 4294967297 is 2^32 + 1; cut to 32 bits it would become 1, so it has to be refused as
  // unknown.
  struct Case {
    httplib::Result result;
    int status;
  } cases[] = {
      {client.Get(search.c_str()), 405},
      {client.Post("/coursesDb/other.asp", "gps=y", form.c_str()), 404},
      {client.Post("/../../etc/passwd", "", form.c_str()), 404},
      {client.Post(search.c_str(), std::string(kMaxCourseRequestBytes + 1, 'a'), form.c_str()),
       413},
      {client.Post(download.c_str(), "version=9.20&courseId=../a.gdx", form.c_str()), 400},
      {client.Post(download.c_str(), "version=9.20&courseId=4294967297", form.c_str()), 404},
      {client.Post(search.c_str(), std::string(kMaxCourseRequestBytes, '&'), form.c_str()), 200},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(cases[i].result);
    EXPECT_EQ(cases[i].result->status, cases[i].status);
  }
  // A body of unstated length is not read at all.
  httplib::Headers chunked{{"Transfer-Encoding", "chunked"}};
  // The body is written in chunk form by hand: a chunk of 5 bytes, "gps=y", then the empty chunk
  // that ends it.
  auto refused = client.Post(search.c_str(), chunked, "5\r\ngps=y\r\n0\r\n\r\n", form.c_str());
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 411);
  // Two lengths: which one ends the body is left open, so neither is taken.
  EXPECT_EQ(rawExchange(port_, "POST " + search +
                                   " HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
                                   "Content-Length: 0\r\n\r\ngps=y")
                .substr(0, 12),
            "HTTP/1.1 400");

  // One log line per request, with the status (each written once its answer went: stopping the
  // server waits for them).
  server_.stop();
  const std::vector<std::string> lines = log();
  // Request lines are told from other log lines by the client's address followed by a colon. Seven
  // cases, the chunked request and the one with two lengths make nine.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find(" 127.0.0.1:") != l.npos; }),
            static_cast<long>(std::size(cases)) + 2);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find(" GET /coursesDb/findcoursesWinMob.asp 405 ") != l.npos;
  }));
}

TEST_F(CourseServerTest, PathWithoutItsLeadingSlashIsServed) {
  write("a.gdx", {"Alpha", "", "", ""});
  serve();
  // kSearchPath has no leading slash; the other tests add one. Here it goes out bare, over a raw
  // socket, as "POST coursesDb/...". "Connection: close" lets rawExchange see the end of the
  // answer.
  const std::string answer = rawExchange(port_, std::string("POST ") + kSearchPath +
                                                    " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                                    "Content-Length: 5\r\n\r\ngps=y");
  EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
  // The whole start of the body is compared: the count line, then id, name and the "n" of a course
  // without GPS data.
  EXPECT_NE(
      answer.find("\r\n\r\ncount=1\n" + std::to_string(courseIdOfFileName("a.gdx")) + ",Alpha,n\n"),
      std::string::npos);
}

// --- The requests as they go out, and servers that fail ------------------------------------

TEST_F(CourseServerTest, RequestsArePostFormsWithTheProgramsHeaders) {
  // One answer serves both exchanges. To a search it is a good reply with no rows; to a download
  // it is a body that holds no course, hence the invalid result.
  TinyServer tiny([](const httplib::Request&, httplib::Response& res) {
    res.set_content("count=0\n", "text/plain");
  });
  pointAt(tiny.url() + "/");  // a trailing "/" is not doubled
  EXPECT_TRUE(search({"Lake side", "", "", "us"}).connected);
  EXPECT_EQ(fetchCourse(17).result, CourseFetch::invalid);
  std::vector<httplib::Request> seen = tiny.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, std::string("/") + kSearchPath);
  EXPECT_EQ(seen[0].body, "CourseName=Lake+side&city=&state=&country=us&gps=y");
  EXPECT_EQ(seen[1].path, std::string("/") + kDownloadPath);
  EXPECT_EQ(seen[1].body, "version=9.20&courseId=17");
  for (const httplib::Request& req : seen) {
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.get_header_value("User-Agent"), "Caddiebrain 9.20");
    EXPECT_EQ(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.get_header_value("Accept"), "*/*");
    EXPECT_EQ(req.get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(req.get_header_value("Pragma"), "no-cache");
  }
}

TEST_F(CourseServerTest, FailingServersStoreNothing) {
  write("a.gdx", {"Alpha", "", "", ""});
  serve();  // the real server, which a redirect names
  // The address is copied into a string here because pointAt replaces the variable for each case
  // below, after which the pointer from getenv may no longer be good.
  const std::string real = std::getenv("CADDIEBRAIN_COURSE_SERVER");
  // 2 << 20 is 2097152 bytes, more than the program accepts for either exchange.
  const std::string big(2 << 20, 'x');
  struct Case {
    const char* what;
    TinyServer::Answer answer;
    bool searchConnects;
    CourseFetch fetch;
  } cases[] = {
      {"error status", [](auto&, auto& res) { res.status = 500; }, false,
       CourseFetch::noConnection},
      {"redirect", [&](auto& req, auto& res) { res.set_redirect(real + req.path, 307); }, false,
       CourseFetch::noConnection},
      {"2 MB said", [&](auto&, auto& res) { res.set_content(big, "text/plain"); }, false,
       CourseFetch::noConnection},
      {"2 MB unsaid",
       [&](auto&, auto& res) {
         // Without a Content-Length the client cannot turn the answer down from its head; it has
         // to notice the size while the bytes come in.
         res.set_chunked_content_provider("text/plain",
                                          [&](size_t offset, httplib::DataSink& sink) {
                                            if (offset >= big.size()) {
                                              sink.done();
                                              return true;
                                            }
                                            // The text is exactly 32 pieces of 65536 bytes, so the
                                            // last piece ends where the text does. Another size
                                            // for big would need a shorter last piece.
                                            return sink.write(big.data() + offset, 65536);
                                          });
       },
       false, CourseFetch::noConnection},
      {"one byte", [](auto&, auto& res) { res.set_content("\r", "text/plain"); }, true,
       CourseFetch::tooShort},
      {"not a course", [](auto&, auto& res) { res.set_content("\r\nHello", "text/plain"); }, true,
       CourseFetch::invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TinyServer tiny(c.answer);
    pointAt(tiny.url());
    SearchOutcome found = search();
    EXPECT_EQ(found.connected, c.searchConnects);
    EXPECT_TRUE(found.rows.empty());
    // This id belongs to a course that the real server has. A redirect that was followed would
    // therefore store Alpha, and the record counts below would show it.
    EXPECT_EQ(fetchCourse(courseIdOfFileName("a.gdx")).result, c.fetch);
  }
  EXPECT_EQ(CbRecordCount(kCourseDb), 0u);
  EXPECT_EQ(CbRecordCount(kGpsDb), 0u);
  // The redirect (one that keeps the method) was never followed to the real server.
  server_.stop();
  const std::vector<std::string> lines = log();
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find(" 127.0.0.1:") != l.npos; }));
}

TEST_F(CourseServerTest, ServerThatIsDownOrStallsIsNoConnection) {
  pointAt("http://127.0.0.1:" + std::to_string(closedPort()));
  EXPECT_FALSE(search().connected);
  EXPECT_EQ(fetchCourse(1).result, CourseFetch::noConnection);

  // A server that takes the request and never answers: the exchange's time-out ends it.
  setenv(kCourseTimeoutVariable, "0.3", 1);
  auto gate = std::make_shared<Gate>();
  // The gate is handed over twice: the answer waits at it, and the server opens it when it is
  // destroyed at the end of the test.
  TinyServer tiny([gate](auto&, auto&) { gate->wait(); }, gate);
  pointAt(tiny.url());
  EXPECT_FALSE(search().connected);
  EXPECT_EQ(fetchCourse(1).result, CourseFetch::noConnection);
  // Both requests did arrive, so the two failures come from the time-out and not from a connection
  // that was never made.
  EXPECT_EQ(tiny.requests().size(), 2u);
}

TEST_F(CourseServerTest, OnlyHttpAndHttpsServersAreAsked) {
  for (const char* url : {"ftp://127.0.0.1", "file:///etc/passwd", "gopher://x"}) {
    SCOPED_TRACE(url);
    pointAt(url);
    EXPECT_FALSE(search().connected);
  }
  pointAt("  example.org:8080/ ");
  EXPECT_EQ(courseServer(), "http://example.org:8080");
  unsetenv("CADDIEBRAIN_COURSE_SERVER");
  EXPECT_EQ(courseServer(), "http://localhost");
}

// --- The form and the rows ----------------------------------------------------------------------

TEST(CourseForms, FieldsAreFullyEncodedAndNeverCut) {
  // Each byte other than a letter or digit becomes "%" and two hex digits, a space becomes "+",
  // and Latin-1 letters go out as their single byte. Empty fields are still sent, in a fixed
  // order, with "gps=y" at the end.
  struct Case {
    CourseSearch search;
    std::string form;
  } cases[] = {
      {{}, "CourseName=&city=&state=&country=&gps=y"},
      {{"", "Palm Springs", "New York", "us"},
       "CourseName=&city=Palm+Springs&state=New+York&country=us&gps=y"},
      {{"A&B=C+D%", "", "", ""}, "CourseName=A%26B%3DC%2BD%25&city=&state=&country=&gps=y"},
      {{"Gen\xE8ve", "Z\xFCrich", "", "ch"},
       "CourseName=Gen%E8ve&city=Z%FCrich&state=&country=ch&gps=y"},
      {{"a.b-c_d*e~f/g", "", "", ""},
       "CourseName=a%2Eb%2Dc%5Fd%2Ae%7Ef%2Fg&city=&state=&country=&gps=y"},
  };
  for (const Case& c : cases) EXPECT_EQ(searchForm(c.search), c.form);
  const std::string longName(600, 'n');
  // "CourseName=" is 11 bytes, and "&city=&state=&country=&gps=y" is 28. A form of any other
  // length would mean that the long name was cut.
  EXPECT_EQ(searchForm({longName, "", "", ""}).size(), 11 + 600 + 28u);
  EXPECT_EQ(downloadForm(4294967295u), "version=9.20&courseId=4294967295");
  // What the server reads back.
  EXPECT_EQ(formField("CourseName=A%26B%3DC%2BD%25&city=", "coursename"), "A&B=C+D%");
  // When a field comes twice, the first one counts.
  EXPECT_EQ(formField("city=Palm+Springs&city=Other", "city"), "Palm Springs");
  // A "%" without two hex digits after it stands for itself and does not spoil the field.
  EXPECT_EQ(formField("city=100%&x=%zz", "city"), "100%");
}

TEST(CourseRows, RowLinesAndTheirMends) {
  // The id ends at the first comma and the GPS mark follows the last one; whatever lies between is
  // the name, commas included. So "0042,,,y" is course 42 with the name ",". An empty name, an id
  // that is not all digits or one past 4294967295 gives no row, and a capital "Y" does not count
  // as a mark.
  struct Case {
    const char* line;
    bool row;
    uint32_t id;
    const char* name;
    bool gps;
  } cases[] = {
      {"17,Lakeside, North,y", true, 17, "Lakeside, North", true},
      {"17,Pine Valley,n", true, 17, "Pine Valley", false},
      {"5,A,Y", true, 5, "A", false},
      {"0042,,,y", true, 42, ",", true},
      {"4294967295,Last,y", true, 4294967295u, "Last", true},
      {"4294967296,Too big,y", false, 0, "", false},
      {"5,y", false, 0, "", false},
      {"5,,y", false, 0, "", false},
      {"5,Name y", false, 0, "", false},
      {",Name,y", false, 0, "", false},
      {"x5,Name,y", false, 0, "", false},
      {" 5,Name,y", false, 0, "", false},
      {"No comma", false, 0, "", false},
      {"", false, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<CourseRow> row = parseCourseRow(c.line);
    ASSERT_EQ(row.has_value(), c.row);
    if (!row) continue;
    EXPECT_EQ(row->id, c.id);
    EXPECT_EQ(row->name, c.name);
    EXPECT_EQ(row->gps, c.gps);
  }
}

TEST(CourseRows, ResponseIsReadLineByLineInAnyPieces) {
  // The first line is skipped even when it looks like a row; carriage returns go; the last line
  // needs no line feed; a line is cut to 255 bytes before it is read.
  const std::string longRow = "9," + std::string(251, 'L') + ",y" + "tail,n";
  // "9," and 251 letters and ",y" make exactly 255 bytes, so the cut takes off "tail,n" and leaves
  // a row marked "y". Read in full, the line's last comma would be the one before "n", giving a
  // longer name and no GPS mark.
  const std::string response = "1,First,y\r\n2,Second,y\r\n\r\nnoise\n" + longRow + "\n3,Last,n";
  // Pieces of one and seven bytes split line ends, ids and names at different places; the result
  // must not depend on where a read happens to stop.
  for (size_t piece : {size_t{1}, size_t{7}, response.size()}) {
    SCOPED_TRACE(piece);
    SearchResponseParser parser;
    for (size_t at = 0; at < response.size(); at += piece)
      parser.feed(response.data() + at, std::min(piece, response.size() - at));
    // Five lines have ended with a line feed by now, the empty one and "noise" among them. The
    // sixth has none and is counted only by finish().
    EXPECT_EQ(parser.lines(), 5);
    parser.finish();
    EXPECT_EQ(parser.lines(), 6);
    ASSERT_EQ(parser.rows().size(), 3u);
    EXPECT_EQ(parser.rows()[0].name, "Second");
    EXPECT_EQ(parser.rows()[1].name, std::string(251, 'L'));
    EXPECT_TRUE(parser.rows()[1].gps);
    EXPECT_EQ(parser.rows()[2].name, "Last");
    EXPECT_FALSE(parser.rows()[2].gps);
  }
  SearchResponseParser many;
  std::string lines = "count\n";
  // Ids start at 1, so the last row kept has the id kMaxSearchRows. The five rows after it are
  // dropped and the earlier ones are not pushed out.
  for (size_t i = 1; i <= kMaxSearchRows + 5; ++i) lines += std::to_string(i) + ",C,n\n";
  many.feed(lines.data(), lines.size());
  ASSERT_EQ(many.rows().size(), kMaxSearchRows);
  EXPECT_EQ(many.rows().back().id, kMaxSearchRows);
}

// --- The program ------------------------------------------------------------------------------

std::string run(const std::string& arguments, int* status) {
  // Only the program's path is quoted. The arguments go to the shell as they are, so that a caller
  // can add a redirection such as "2>/dev/null".
  const test::ProgramRun r = test::runShell(
      test::shellQuoted(std::string(CB_BIN_DIR) + "/caddiebrain-courseserver") + " " + arguments);
  *status = r.status;
  return r.out;
}

TEST_F(CourseServerTest, TheProgramServesAFolder) {
  int status = 0;
  EXPECT_EQ(run("--version", &status), "caddiebrain-courseserver " CB_VERSION "\n");
  EXPECT_EQ(status, 0);
  const std::string help = run("--help", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(help.find("port 80"), std::string::npos);
  EXPECT_NE(help.find("CADDIEBRAIN_COURSE_SERVER"), std::string::npos);
  // Status 2 marks a wrong command line, as distinct from the 1 that a port already in use gives.
  run("--port 0 2>/dev/null", &status);
  EXPECT_EQ(status, 2);  // no folder
  run("--courses . --key 12 2>/dev/null", &status);
  EXPECT_EQ(status, 2);
  // A malformed key in the environment is refused too, never replaced by the program's own (a
  // server that started anyway is stopped by the time-out, and fails).
  const test::ProgramRun malformed =
      test::runShell("CADDIEBRAIN_COURSE_KEY=12 timeout 10 " +
                     test::shellQuoted(std::string(CB_BIN_DIR) + "/caddiebrain-courseserver") +
                     " --courses . --port 0");
  EXPECT_EQ(malformed.status, 2);
  EXPECT_NE(malformed.err.find("CADDIEBRAIN_COURSE_KEY takes 32 hex digits"), std::string::npos)
      << malformed.err;

  write("lakeside.gdx", {"Lakeside, North", "Springfield", "IL", "us", true}, true);
  // A failed ASSERT leaves the test early, so the clean-up sits in a destructor. The check on pid
  // matters: kill with 0 would signal the test's own process group.
  struct Child {
    pid_t pid = 0;
    ~Child() {
      if (pid > 0) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    }
  } child;
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error goes into the pipe, and the end that only the test reads is closed
  // in the child.
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  const std::string program = std::string(CB_BIN_DIR) + "/caddiebrain-courseserver";
  const std::string folder = courses_.path();
  const char* argv[] = {program.c_str(), "--courses", folder.c_str(), "--port", "0", nullptr};
  ASSERT_EQ(posix_spawn(&child.pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv),
                        environ),
            0);
  // The test's own copy of the write end is closed right after this. While it stayed open, reading
  // the log would never come to an end if the server died.
  posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);

  // Reads its log until it says where it listens (or ends).
  std::unique_ptr<FILE, int (*)(FILE*)> logFile(fdopen(err[0], "r"), std::fclose);
  FILE* log = logFile.get();
  char line[512];
  int port = 0;
  // Port 0 on the command line leaves the choice to the system, so the log is the only place to
  // learn the port. If the program ends first, fgets returns null, port stays 0 and the check
  // below fails.
  while (port == 0 && std::fgets(line, sizeof line, log) != nullptr) {
    const char* at = std::strstr(line, "listening on 127.0.0.1 port ");
    if (at != nullptr) port = std::atoi(at + std::strlen("listening on 127.0.0.1 port "));
  }
  ASSERT_GT(port, 0);
  pointAt("http://127.0.0.1:" + std::to_string(port));
  SearchOutcome found = search({"lakeside", "", "Illinois", "us"});
  EXPECT_TRUE(found.connected);
  ASSERT_EQ(found.rows.size(), 1u);
  EXPECT_EQ(found.rows[0].name, "Lakeside, North");
  EXPECT_TRUE(found.rows[0].gps);
  // Its request line comes next in the log.
  ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
  EXPECT_NE(std::strstr(line, " POST /coursesDb/findcoursesWinMob.asp 200 rows=1"), nullptr);

  ::kill(child.pid, SIGTERM);
  int ended = 0;
  ASSERT_EQ(::waitpid(child.pid, &ended, 0), child.pid);
  // The process has been waited for, and its number may be given to another one. Zero keeps the
  // destructor from sending a signal to it.
  child.pid = 0;
  EXPECT_TRUE(WIFEXITED(ended));
  EXPECT_EQ(WEXITSTATUS(ended), 0);
}

// --- Many, slow and kept connections ---------------------------------------------------------

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The built server program on a folder, its standard error kept; killed when it goes.
struct ServerProcess {
  // Returns once the server says where it listens, or has ended. A constructor cannot use the
  // ASSERT macros, so port stays 0 on failure and each test checks it before going on.
  explicit ServerProcess(const std::string& folder) {
    int err[2];
    // O_CLOEXEC keeps both ends out of other programs started while this server runs, such as a
    // second server. The copy made as descriptor 2 does not inherit the flag, so this child keeps
    // its standard error.
    EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const std::string program = std::string(CB_BIN_DIR) + "/caddiebrain-courseserver";
    const char* argv[] = {program.c_str(), "--courses", folder.c_str(), "--port", "0", nullptr};
    EXPECT_EQ(
        posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ),
        0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    log = fdopen(err[0], "r");
    char line[512];
    constexpr const char* kListening = "listening on 127.0.0.1 port ";
    while (port == 0 && std::fgets(line, sizeof line, log) != nullptr) {
      if (const char* at = std::strstr(line, kListening)) port = std::atoi(at + strlen(kListening));
    }
  }
  // Ends a server that is still running and collects it, so that no process is left behind. If
  // endsWithin has already collected it, pid is 0 and no signal is sent.
  ~ServerProcess() {
    if (pid > 0) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    if (log != nullptr) std::fclose(log);
  }
  // Whether it ended within the time; its wait status in *status.
  bool endsWithin(double seconds, int* status) {
    // Looks every 10 ms without blocking, so a server that does not end fails the test and does
    // not hang it. On success pid is set to 0, since the number is no longer ours to signal.
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < seconds) {
      if (::waitpid(pid, status, WNOHANG) == pid) {
        pid = 0;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  pid_t pid = 0;
  int port = 0;
  // Left open after the port is found: a test can read on from here, and the server still has
  // somewhere to write.
  FILE* log = nullptr;
};

// Connections that send a request's first line and then one header line every period, as an
// attacker that holds connections open would; each notices when the server closes it.
class Drippers {
 public:
  Drippers(int port, int count, std::chrono::milliseconds period) {
    for (int i = 0; i < count; ++i) {
      const int fd = connectTo(port);
      EXPECT_GE(fd, 0);
      fds_.push_back(fd);
      // The blank line that would end the head is never sent, so for the server these requests
      // stay incomplete however many lines follow.
      send(fd, std::string("POST /") + kSearchPath + " HTTP/1.1\r\n");
    }
    // Must be sized before the thread starts, because the thread looks into it by index.
    closed_.assign(fds_.size(), false);
    thread_ = std::thread([this, period] {
      std::unique_lock<std::mutex> lock(mutex_);
      for (int line = 0; !done_; ++line) {
        // The lock is given up only during this wait, which is when closedByServer() can get in.
        // The wait ends early once done_ is set, so the destructor need not sit out a whole
        // period.
        if (stopped_.wait_for(lock, period, [this] { return done_; })) break;
        for (size_t i = 0; i < fds_.size(); ++i)
          if (!closed_[i]) send(fds_[i], "X-Drip-" + std::to_string(line) + ": 1\r\n");
      }
    });
  }
  ~Drippers() {
    {
      // done_ changes under the lock; otherwise the thread could test it, miss the notice and wait
      // out one more period.
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    stopped_.notify_all();
    thread_.join();
    // Closed only after the thread has ended. Before that it could still write to a descriptor
    // number that had been given to something else.
    for (int fd : fds_) ::close(fd);
  }
  // How many the server has closed (or answered, which it does only to close) so far.
  size_t closedByServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < fds_.size(); ++i) {
      char byte;
      const ssize_t n = ::recv(fds_[i], &byte, 1, MSG_DONTWAIT);
      // Zero means that the server closed, a positive count that it answered, and an error other
      // than "nothing there yet" that the connection broke. A mark is never taken back, so the
      // count can only grow.
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed_[i] = true;
    }
    return static_cast<size_t>(std::count(closed_.begin(), closed_.end(), true));
  }

 private:
  // The result is ignored on purpose: sending on a closed connection just fails, and
  // closedByServer() is what finds that out. The "::" in the body is needed, as the plain name
  // would call this function again.
  static void send(int fd, const std::string& text) {
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  }
  std::vector<int> fds_;
  // Entries of a vector<bool> share bytes, so even different connections cannot be marked from two
  // threads without the lock.
  std::vector<bool> closed_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool done_ = false;
  std::thread thread_;
};

TEST_F(CourseServerTest, SlowClientsHoldNeitherTheSearchesNorTheEnd) {
  write("a.gdx", {"Alpha", "", "", ""});
  ServerProcess server(courses_.path());
  ASSERT_GT(server.port, 0);
  pointAt("http://127.0.0.1:" + std::to_string(server.port));
  {
    // More slow connections than the workers the server once had, each dripping a header line
    // a second: a search still takes a moment, and a request that has not arrived whole after
    // a few seconds is dropped.
    Drippers drippers(server.port, 12, std::chrono::milliseconds(1000));
    const Clock::time_point start = Clock::now();
    // Searches are repeated for six seconds while the slow connections are held, and each must
    // finish within one. Then there is time up to the ninth second for the server to drop all
    // twelve.
    while (secondsSince(start) < 6) {
      const Clock::time_point asked = Clock::now();
      SearchOutcome found = search();
      EXPECT_TRUE(found.connected);
      EXPECT_EQ(namesOf(found.rows), std::vector<std::string>{"Alpha"});
      EXPECT_LT(secondsSince(asked), 1.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    while (drippers.closedByServer() < 12 && secondsSince(start) < 9)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(drippers.closedByServer(), 12u);
  }
  // SIGTERM while connections drip ends it at once (within a generous bound; it takes a tenth
  // of a second).
  Drippers drippers(server.port, 12, std::chrono::milliseconds(200));
  // Gives the new connections time to be taken up and to drip once or twice, so that the signal
  // finds them in the middle of a request.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(::kill(server.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(server.endsWithin(2.0, &status));
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(CourseServerTest, BusyWorkersRefuseAtOnceAndFreeWorkersServe) {
  write("a.gdx", {"Alpha", "", "", ""});
  // Set before serve(), which starts the server.
  server_.setWorkers(2);
  serve();
  // Held by pointer so that the test can drop both connections half way through.
  auto drippers = std::make_unique<Drippers>(port_, 2, std::chrono::milliseconds(500));
  // Both workers hold a slow connection: the next one is refused at once, not left waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Clock::time_point asked = Clock::now();
  // The request does not ask for the connection to be closed, so rawExchange returns only because
  // the server closes it after refusing.
  const std::string refused = rawExchange(
      port_, "POST /" + std::string(kSearchPath) + " HTTP/1.1\r\nContent-Length: 5\r\n\r\ngps=y");
  EXPECT_LT(secondsSince(asked), 2.0);
  EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 503");
  // The program takes a 503 as no connection, like any other error status.
  EXPECT_FALSE(search().connected);
  // Once they go, the workers serve again.
  drippers.reset();
  const Clock::time_point start = Clock::now();
  SearchOutcome found;
  // The workers need a moment to notice that the slow connections have gone, so the search is
  // tried again for up to five seconds.
  while (!(found = search()).connected && secondsSince(start) < 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(namesOf(found.rows), std::vector<std::string>{"Alpha"});
  const std::vector<std::string> lines = log();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find(" 503 busy") != l.npos; }));
}

TEST_F(CourseServerTest, SecondServerOnATakenPortRefusesToStart) {
  ServerProcess first(courses_.path());
  ASSERT_GT(first.port, 0);
  const std::string port = std::to_string(first.port);
  // Bounded, in case it did start.
  const test::ProgramRun second = test::runShell(
      "timeout 10 " + test::shellQuoted(std::string(CB_BIN_DIR) + "/caddiebrain-courseserver") +
      " --courses " + test::shellQuoted(courses_.path()) + " --port " + port);
  // A server that started after all would be ended by timeout, which gives another status and
  // fails this check.
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("port " + port + " is already in use"), std::string::npos)
      << second.err;
}

// Reads one answer of a kept connection: its head, then a body of its Content-Length.
std::string readAnswer(int fd) {
  std::string answer;
  char buffer[4096];
  // Stays npos until the blank line after the head has been seen; from then on it is where that
  // line starts.
  size_t end = std::string::npos;
  size_t length = 0;
  for (;;) {
    if (end == std::string::npos && (end = answer.find("\r\n\r\n")) != std::string::npos) {
      // The name is looked for in just this spelling. One found beyond the head belongs to the
      // body and does not count; the answer is then returned as read so far.
      const size_t at = answer.find("Content-Length: ");
      if (at == std::string::npos || at > end) return answer;
      // 16 is the length of "Content-Length: ", so the number starts there.
      length = std::strtoul(answer.c_str() + at + 16, nullptr, 10);
    }
    // The 4 is the blank line's "\r\n\r\n". With a head of 80 bytes and a length of 20 the answer
    // is whole at 104 bytes. A connection that closes earlier returns what has come, and the
    // caller's checks fail on it.
    if (end != std::string::npos && answer.size() >= end + 4 + length) return answer;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return answer;
    answer.append(buffer, static_cast<size_t>(n));
  }
}

TEST_F(CourseServerTest, KeptConnectionAnswersWithoutDelay) {
  write("a.gdx", {"Alpha", "", "", ""});
  serve();
  const int fd = connectTo(port_);
  ASSERT_GE(fd, 0);
  const std::string request = "POST /" + std::string(kSearchPath) +
                              " HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\ngps=y";
  // The answers after the first on one connection: a delayed acknowledgement held each of them
  // back some 40 ms; without it they take a millisecond or two. 20 ms each is generous.
  constexpr int kRequests = 20;
  Clock::time_point start;
  for (int i = 0; i < kRequests; ++i) {
    // The clock starts with the second request, so that setting up the connection and the first
    // look at the folder are not timed. Nineteen answers at 20 ms allow 0.38 s in all.
    if (i == 1) start = Clock::now();
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    const std::string answer = readAnswer(fd);
    ASSERT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK") << i;
    EXPECT_NE(answer.find("\r\n\r\ncount=1\n"), std::string::npos);
  }
  EXPECT_LT(secondsSince(start), 0.020 * (kRequests - 1));
  ::close(fd);
}

TEST_F(CourseServerTest, SearchesUseTheOldIndexWhileTheNewOneIsBuilt) {
  write("a.gdx", {"Alpha", "", "", ""});
  // The log of the second index build waits for the test: the build is under way meanwhile.
  Gate gate;
  std::mutex mutex;
  std::condition_variable changed;
  int builds = 0;
  server_.setRefreshInterval(std::chrono::milliseconds(0));
  // Called by the server as it logs a build, so holding it back here holds back the build. All
  // other lines pass at once.
  server_.setLog([&](const std::string& line) {
    if (line.find(" index: ") == std::string::npos) return;
    int build = 0;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // The number is copied out so that the lock can be released before the wait at the gate. If
      // the lock were still held there, the test could never see that the second build had begun.
      build = ++builds;
    }
    changed.notify_all();
    if (build == 2) gate.wait();
  });
  port_ = server_.start(courses_.path(), defaultCourseTextKey());
  ASSERT_GT(port_, 0);
  pointAt("http://127.0.0.1:" + std::to_string(port_));
  // The first build happened in start(), without this file. The next request finds the folder
  // changed and sets off the second one.
  write("b.gdx", {"Bravo", "", "", ""});
  std::string rebuilt;
  // This request sets off the second build and waits for it, so its answer already counts two
  // courses. It needs a thread of its own because the test goes on meanwhile.
  std::thread builder([&] {
    httplib::Client client("127.0.0.1", port_);
    auto answer =
        client.Post("/" + std::string(kSearchPath), "gps=y", "application/x-www-form-urlencoded");
    if (answer) rebuilt = answer->body;
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return builds == 2; }));
  }
  // A bound for the failing case: if the search waited for the build, it would give up after three
  // seconds and not hang at a gate that only the next step opens.
  setenv(kCourseTimeoutVariable, "3", 1);
  SearchOutcome during = search();
  gate.release();
  builder.join();
  EXPECT_TRUE(during.connected);
  EXPECT_EQ(namesOf(during.rows), std::vector<std::string>{"Alpha"});
  // Read only after join(), since the other thread writes it.
  EXPECT_EQ(rebuilt.substr(0, 8), "count=2\n");
  EXPECT_EQ(namesOf(search().rows), (std::vector<std::string>{"Alpha", "Bravo"}));
}

TEST_F(CourseServerTest, SearchCutAtTheMostRowsSaysSo) {
  const size_t count = kMaxSearchRows + 3;
  for (size_t i = 0; i < count; ++i) {
    char name[32];
    // Four digits keep names in number order past 999. Numbers start at 0, so the thousandth and
    // last row sent is "Course 0999".
    std::snprintf(name, sizeof name, "Course %04zu", i);
    write(std::string(name) + ".gdx", {name, "", "", ""});
  }
  serve();
  httplib::Client client("127.0.0.1", port_);
  auto answer =
      client.Post("/" + std::string(kSearchPath), "gps=y", "application/x-www-form-urlencoded");
  ASSERT_TRUE(answer);
  const std::string head = "count=1000 of " + std::to_string(count) + "\n";
  EXPECT_EQ(answer->body.substr(0, head.size()), head);
  // One line feed ends the count line and one each of the 1000 rows.
  EXPECT_EQ(std::count(answer->body.begin(), answer->body.end(), '\n'), 1001);
  // The program reads the rows as ever.
  SearchOutcome found = search();
  EXPECT_TRUE(found.connected);
  ASSERT_EQ(found.rows.size(), kMaxSearchRows);
  EXPECT_EQ(found.rows.back().name, "Course 0999");
  // And the log says what was left out.
  server_.stop();
  const std::vector<std::string> lines = log();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(" 200 rows=1000 of " + std::to_string(count) + " matched, cut") != l.npos;
  }));
}

// --- Replicas over one folder, and reloads --------------------------------------------------

// One exchange on a connection of its own, as a load balancer passes a request on.
std::string exchangeOf(int port, std::string_view path, const std::string& body) {
  // "Connection: close" is needed because rawExchange reads until the server closes.
  return rawExchange(port, "POST /" + std::string(path) +
                               " HTTP/1.1\r\nHost: courses\r\nConnection: close\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\n"
                               "Content-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body);
}

TEST_F(CourseServerTest, TwoServersOverOneFolderAnswerAlike) {
  // Every third course is enciphered, so each server has both kinds of file to read.
  for (int i = 1; i <= 12; ++i) write(numbered(i).name + ".gdx", numbered(i), i % 3 == 0);
  write("lakeside.gdx", {"Lakeside, North", "Springfield", "Illinois", "us", true}, true);
  test::writeFile(courses_.file("broken.gdx"), "not a course");
  ServerProcess first(courses_.path());
  ServerProcess second(courses_.path());
  ASSERT_GT(first.port, 0);
  ASSERT_GT(second.port, 0);
  for (const std::string body : {"gps=y", "CourseName=course+0&gps=y",
                                 "city=spring&state=illinois&country=US", "CourseName=none"}) {
    const std::string answer = exchangeOf(first.port, kSearchPath, body);
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK") << body;
    // The answers are compared whole, headers included, so anything that differs from one process
    // to the other would show.
    EXPECT_EQ(answer, exchangeOf(second.port, kSearchPath, body)) << body;
  }
  // Twelve numbered courses and Lakeside; broken.gdx is left out and does not stop the rest from
  // being served.
  EXPECT_NE(exchangeOf(first.port, kSearchPath, "gps=y").find("\r\n\r\ncount=13\n"),
            std::string::npos);
  // A course found on one downloads the same from the other.
  const std::string course = "courseId=" + std::to_string(courseIdOfFileName("lakeside.gdx"));
  const std::string answer = exchangeOf(first.port, kDownloadPath, course);
  EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(answer, exchangeOf(second.port, kDownloadPath, course));
}

TEST_F(CourseServerTest, HangUpReadsTheFolderAgain) {
  write("a.gdx", {"Alpha", "", "", ""});
  const std::string file = courses_.file("a.gdx");
  // Noted before the server starts, to be put back on the rewritten file below.
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(file);
  ServerProcess server(courses_.path());
  ASSERT_GT(server.port, 0);
  pointAt("http://127.0.0.1:" + std::to_string(server.port));
  EXPECT_EQ(namesOf(search().rows), std::vector<std::string>{"Alpha"});

  // Of the same size and time, the new file looks like the old one to the server's own look.
  write("a.gdx", {"Aloha", "", "", ""});
  std::filesystem::last_write_time(file, written);
  ASSERT_EQ(::kill(server.pid, SIGHUP), 0);
  // The constructor has read the log as far as the listening line, so this loop carries on from
  // there to the line about the reload.
  char line[512];
  bool rebuilt = false;
  while (!rebuilt && std::fgets(line, sizeof line, server.log) != nullptr)
    rebuilt = std::strstr(line, " index: 1 courses from ") != nullptr;
  ASSERT_TRUE(rebuilt) << "the server ended";
  EXPECT_EQ(namesOf(search().rows), std::vector<std::string>{"Aloha"});

  ASSERT_EQ(::kill(server.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(server.endsWithin(10, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace cb
