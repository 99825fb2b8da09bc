#include "course_server.h"

#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "course_index.h"
#include "courses/course_download.h"

namespace cb {
namespace {

constexpr size_t kWorkers = 8;
constexpr size_t kWaitingConnections = 32;
constexpr time_t kSocketTimeoutS = 5;
constexpr size_t kLoggedPathBytes = 120;

// httplib's own pool queues every accepted connection without bound. This one makes the accepting
// thread wait while kWaitingConnections are queued, so that a flood stays in the kernel's backlog
// instead of in memory.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool(size_t workers, size_t waiting) : waiting_(waiting) {
    for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }
  void enqueue(std::function<void()> fn) override {
    std::unique_lock<std::mutex> lock(mutex_);
    roomy_.wait(lock, [this] { return jobs_.size() < waiting_; });
    jobs_.push_back(std::move(fn));
    ready_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        roomy_.notify_one();
      }
      job();
    }
  }

  const size_t waiting_;
  std::vector<std::thread> threads_;
  std::deque<std::function<void()>> jobs_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable roomy_;
  bool stopping_ = false;
};

// The request's path as the two exchanges name theirs: without its leading "/".
std::string_view exchangePath(const std::string& path) {
  std::string_view p = path;
  if (!p.empty() && p.front() == '/') p.remove_prefix(1);
  return p;
}

bool isSearch(const httplib::Request& req) { return exchangePath(req.path) == kSearchPath; }
bool isDownload(const httplib::Request& req) { return exchangePath(req.path) == kDownloadPath; }

// Outside text as it may go into the log: bytes that are not printable ASCII as "\xNN", cut, so
// that a path cannot forge a log line or flood it. Spaces are kept only where no field follows.
std::string loggable(std::string_view text, bool spaces = false) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text.substr(0, kLoggedPathBytes)) {
    const auto u = static_cast<unsigned char>(c);
    if ((u > 0x20 || (spaces && u == 0x20)) && u < 0x7F && u != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  if (text.size() > kLoggedPathBytes) out += "...";
  return out;
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

void refuse(httplib::Response& res, int status, const char* why) {
  res.status = status;
  // What the peer sent after the head is not read: the connection cannot carry another request.
  res.set_header("Connection", "close");
  res.set_content(std::string(why) + "\n", "text/plain");
}

std::optional<uint64_t> decimal(std::string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

struct CourseServer::State {
  httplib::Server http;
  std::thread thread;
  bool started = false;  // once: httplib's server does not listen again after stop()
  std::mutex runMutex;
  std::condition_variable runChanged;
  bool listenEnded = false;
  std::string folder;
  CourseKey key{};
  std::chrono::milliseconds refreshInterval{1000};
  Log log;
  std::mutex logMutex;

  std::mutex indexMutex;
  std::shared_ptr<const CourseIndex> index;
  std::vector<FolderFile> files;
  std::chrono::steady_clock::time_point lastLook;

  void write(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (log) {
      log(line);
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
      std::fflush(stderr);
    }
  }

  // Builds the index from the listing; with indexMutex held.
  void rebuild(std::vector<FolderFile> listing) {
    auto built = std::make_shared<CourseIndex>(buildCourseIndex(folder, listing, key));
    for (const std::string& why : built->skipped)
      write(utcNow() + " skipped " + loggable(why, true));
    write(utcNow() + " index: " + std::to_string(built->courses.size()) + " courses from " +
          folder);
    files = std::move(listing);
    index = std::move(built);
  }

  // The index, built again first when the folder changed since it was last looked at (at most
  // once per refreshInterval). A folder that can no longer be read has no courses.
  std::shared_ptr<const CourseIndex> currentIndex() {
    std::lock_guard<std::mutex> lock(indexMutex);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook >= refreshInterval) {
      lastLook = now;
      std::vector<FolderFile> listing = listCourseFiles(folder).value_or(std::vector<FolderFile>{});
      if (listing != files) rebuild(std::move(listing));
    }
    return index;
  }

  void search(const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<const CourseIndex> now = currentIndex();
    res.set_content(searchAnswer(*now, queryOfForm(req.body), nullptr),
                    "text/plain; charset=windows-1252");
  }

  void download(const httplib::Request& req, httplib::Response& res) {
    std::optional<uint64_t> id = decimal(formField(req.body, "courseId"));
    if (!id) return refuse(res, 400, "courseId is not a course number");
    std::shared_ptr<const CourseIndex> now = currentIndex();
    const IndexedCourse* course =
        *id <= 0xFFFFFFFFu ? now->find(static_cast<uint32_t>(*id)) : nullptr;
    if (course == nullptr) return refuse(res, 404, "no such course");
    // Read again: the answer is the file as it is now, checked as it was when indexed.
    std::optional<std::string> text = readCourseFile(folder + "/" + course->fileName, key);
    CourseRecord record{};
    bool hasGps = false;
    if (!text || !parsePlainCourseText(*text, &record, &hasGps))
      return refuse(res, 404, "the course's file is gone or no longer a course");
    res.set_content(downloadAnswer(*text, key), "application/octet-stream");
  }

  // Everything refused is refused here, before httplib reads a body: only the two exchanges,
  // only POST, only a body of a stated, small length, as it is (not compressed).
  httplib::Server::HandlerResponse screen(const httplib::Request& req, httplib::Response& res) {
    using R = httplib::Server::HandlerResponse;
    if (!isSearch(req) && !isDownload(req)) return refuse(res, 404, "not found"), R::Handled;
    if (req.method != "POST") {
      refuse(res, 405, "POST only");
      res.set_header("Allow", "POST");
      return R::Handled;
    }
    if (req.has_header("Transfer-Encoding") || !req.has_header("Content-Length"))
      return refuse(res, 411, "a body of a stated length only"), R::Handled;
    const std::string encoding = req.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity")
      return refuse(res, 415, "an encoded body is not taken"), R::Handled;
    std::optional<uint64_t> length = decimal(req.get_header_value("Content-Length"));
    if (!length || *length > kMaxCourseRequestBytes)
      return refuse(res, 413, "the body is too long"), R::Handled;
    return R::Unhandled;
  }

  void logRequest(const httplib::Request& req, const httplib::Response& res) {
    std::string what;
    if (res.status == 200 && isSearch(req)) {
      what = "rows=" + std::to_string(std::count(res.body.begin(), res.body.end(), '\n') - 1);
    } else {
      what = "bytes=" + std::to_string(res.body.size());
    }
    write(utcNow() + " " + loggable(req.remote_addr) + ":" + std::to_string(req.remote_port) + " " +
          loggable(req.method) + " " + loggable(req.path) + " " + std::to_string(res.status) + " " +
          what);
  }
};

CourseServer::CourseServer() : state_(std::make_unique<State>()) {}

CourseServer::~CourseServer() { stop(); }

void CourseServer::setLog(Log log) { state_->log = std::move(log); }

void CourseServer::setRefreshInterval(std::chrono::milliseconds interval) {
  state_->refreshInterval = interval;
}

int CourseServer::start(const std::string& folder, const CourseKey& key,
                        const std::string& listenAddress, int port) {
  State& s = *state_;
  if (s.started) return -1;
  s.folder = folder;
  s.key = key;
  std::optional<std::vector<FolderFile>> listing = listCourseFiles(folder);
  if (!listing) {
    s.write(utcNow() + " cannot read the folder " + folder);
    return -1;
  }
  {
    std::lock_guard<std::mutex> lock(s.indexMutex);
    s.rebuild(std::move(*listing));
    s.lastLook = std::chrono::steady_clock::now();
  }

  struct sigaction pipe {};
  if (::sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL)
    ::signal(SIGPIPE, SIG_IGN);

  httplib::Server& http = s.http;
  http.new_task_queue = [] { return new BoundedPool(kWorkers, kWaitingConnections); };
  http.set_read_timeout(kSocketTimeoutS, 0);
  http.set_write_timeout(kSocketTimeoutS, 0);
  http.set_keep_alive_timeout(kSocketTimeoutS);
  http.set_keep_alive_max_count(20);
  http.set_payload_max_length(kMaxCourseRequestBytes);
  http.set_pre_routing_handler(
      [&s](const httplib::Request& req, httplib::Response& res) { return s.screen(req, res); });
  http.Post(std::string("/?") + "coursesDb/findcoursesWinMob\\.asp",
            [&s](const httplib::Request& req, httplib::Response& res) { s.search(req, res); });
  http.Post(std::string("/?") + "coursesDb/dlcourse_WinMob\\.asp",
            [&s](const httplib::Request& req, httplib::Response& res) { s.download(req, res); });
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content("refused\n", "text/plain");
  });
  http.set_logger(
      [&s](const httplib::Request& req, const httplib::Response& res) { s.logRequest(req, res); });

  const int bound = port == 0 ? http.bind_to_any_port(listenAddress)
                              : (http.bind_to_port(listenAddress, port) ? port : -1);
  if (bound <= 0) {
    s.write(utcNow() + " cannot listen on " + listenAddress + " port " + std::to_string(port));
    return -1;
  }
  s.thread = std::thread([&s] {
    s.http.listen_after_bind();
    std::lock_guard<std::mutex> lock(s.runMutex);
    s.listenEnded = true;
    s.runChanged.notify_all();
  });
  // stop() only reaches a server that is already accepting: wait until it is (or has failed).
  {
    std::unique_lock<std::mutex> lock(s.runMutex);
    while (!s.listenEnded && !s.http.is_running())
      s.runChanged.wait_for(lock, std::chrono::milliseconds(1));
  }
  s.started = true;
  return bound;
}

void CourseServer::stop() {
  State& s = *state_;
  if (!s.thread.joinable()) return;
  s.http.stop();
  s.thread.join();
}

bool CourseServer::running() const {
  return state_->thread.joinable() && state_->http.is_running();
}

size_t CourseServer::courseCount() {
  std::shared_ptr<const CourseIndex> index = state_->currentIndex();
  return index ? index->courses.size() : 0;
}

}  // namespace cb
