#include "course_server.h"

#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

constexpr size_t kDefaultWorkers = 64;
constexpr int kListenBacklog = 512;
// A request, its header and its body, arrives whole within this time of the connection being
// taken up (or of the answer before it on a kept connection), however slowly its bytes drip.
constexpr std::chrono::seconds kRequestTime{4};
constexpr std::chrono::seconds kWriteTime{5};
// How long a wait at most goes without looking whether the server stops.
constexpr std::chrono::milliseconds kStopLook{100};
constexpr size_t kKeptRequests = 1000;
constexpr size_t kLoggedPathBytes = 120;

using Clock = std::chrono::steady_clock;

// Set on the accepting thread while it hands over a connection that no worker is free for.
thread_local bool tRefuseBusy = false;
// Set by the log of an answer that closes its connection ("Connection: close").
thread_local bool tAnswerCloses = false;

// A connection goes to an idle worker or, when every worker is busy, is refused at once on the
// accepting thread (503): the accept loop never waits, and nothing queues in memory.
class WorkerPool : public httplib::TaskQueue {
 public:
  explicit WorkerPool(size_t workers) : idle_(workers) {
    for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }
  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!stopping_ && jobs_.size() < idle_) {
        jobs_.push_back(std::move(fn));
        ready_.notify_one();
        return;
      }
    }
    tRefuseBusy = true;
    fn();
    tRefuseBusy = false;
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
        --idle_;
      }
      job();
      std::lock_guard<std::mutex> lock(mutex_);
      ++idle_;
    }
  }

  std::vector<std::thread> threads_;
  std::deque<std::function<void()>> jobs_;
  std::mutex mutex_;
  std::condition_variable ready_;
  size_t idle_;  // workers not answering a connection; each queued job has one of them
  bool stopping_ = false;
};

// One connection's bytes for httplib, read against the deadline of the request being read (not
// a time-out that each byte starts again) and given up as soon as the server stops.
class ConnectionStream : public httplib::Stream {
 public:
  ConnectionStream(int sock, const std::atomic<bool>& stopping)
      : sock_(sock), stopping_(stopping) {}
  void setDeadline(Clock::time_point deadline) { deadline_ = deadline; }
  // Whether a byte of a request came before the deadline.
  bool waitForRequest() { return have_ > used_ || wait(POLLIN, deadline_); }

  bool is_readable() const override { return have_ > used_ || readyNow(POLLIN); }
  bool is_writable() const override { return readyNow(POLLOUT); }
  ssize_t read(char* ptr, size_t size) override {
    if (used_ == have_) {
      used_ = have_ = 0;
      // Bytes already there are taken without a poll first: on a kept connection the next
      // request has mostly arrived by the time it is read.
      for (bool waited = false;; waited = true) {
        if (waited ? !wait(POLLIN, deadline_) : !inTime(deadline_)) return -1;
        const ssize_t n = ::recv(sock_, buffer_, sizeof buffer_, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return n;
        have_ = static_cast<size_t>(n);
        break;
      }
    }
    const size_t n = std::min(size, have_ - used_);
    std::memcpy(ptr, buffer_ + used_, n);
    used_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    const Clock::time_point deadline = Clock::now() + kWriteTime;
    size_t sent = 0;
    // As with reading, the poll comes only once the socket's buffer is full.
    for (bool full = false; sent < size;) {
      if (full ? !wait(POLLOUT, deadline) : !inTime(deadline)) return -1;
      const ssize_t n = ::send(sock_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      full = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
      if (n < 0 && (errno == EINTR || full)) continue;
      if (n < 0) return -1;
      sent += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    address(::getpeername, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    address(::getsockname, ip, port);
  }
  int socket() const override { return sock_; }

 private:
  bool readyNow(short events) const {
    pollfd p{sock_, events, 0};
    return ::poll(&p, 1, 0) > 0;
  }
  // What a wait checks before it polls: the server goes on and the deadline is not past.
  bool inTime(Clock::time_point deadline) const {
    return !stopping_.load() && Clock::now() < deadline;
  }
  // Waits for events in short steps until the deadline, or until the server stops.
  bool wait(short events, Clock::time_point deadline) const {
    for (;;) {
      if (stopping_.load()) return false;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{sock_, events, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, kStopLook).count()));
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
  }
  void address(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage where{};
    socklen_t size = sizeof where;
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    if (get(sock_, reinterpret_cast<sockaddr*>(&where), &size) != 0 ||
        ::getnameinfo(reinterpret_cast<sockaddr*>(&where), size, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
      return;
    ip = host;
    port = std::atoi(service);
  }

  const int sock_;
  const std::atomic<bool>& stopping_;
  Clock::time_point deadline_;
  char buffer_[4096];
  size_t used_ = 0;
  size_t have_ = 0;
};

// httplib's server with the connection handling of this one: whole-request deadlines, kept
// connections bounded the same way, answers sent without Nagle's delay, busy refusals, a
// listen backlog of its own, and a port never shared with another server.
class HttpServer : public httplib::Server {
 public:
  using BusyLog = std::function<void(const std::string& peer)>;
  HttpServer() {
    // Not SO_REUSEPORT, which httplib sets by default: a second server on a taken port must fail
    // to bind, not share the port's connections.
    set_socket_options([](socket_t sock) {
      int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
  }
  void setBusyLog(BusyLog log) { busyLog_ = std::move(log); }
  // A deeper backlog than httplib's, once bound.
  void deepenBacklog() { ::listen(svr_sock_, kListenBacklog); }
  // Ends every wait on a connection; then stop() ends the accepting.
  void stopConnections() { stopping_ = true; }

 private:
  bool process_and_close_socket(socket_t sock) override {
    int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (tRefuseBusy) {
      refuseBusy(sock);
    } else {
      ConnectionStream stream(sock, stopping_);
      for (size_t n = 1; n <= kKeptRequests && !stopping_.load(); ++n) {
        stream.setDeadline(Clock::now() + kRequestTime);
        if (!stream.waitForRequest()) break;
        bool closed = false;
        tAnswerCloses = false;
        if (!process_request(stream, n == kKeptRequests, closed, {}) || closed || tAnswerCloses)
          break;
      }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
  }

  void refuseBusy(int sock) {
    static constexpr char kBusy[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
        "Retry-After: 1\r\nConnection: close\r\n\r\nbusy\n";
    // Never waits: the accepting thread sends it.
    [[maybe_unused]] ssize_t n = ::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (busyLog_) {
      std::string ip;
      int port = 0;
      ConnectionStream(sock, stopping_).get_remote_ip_and_port(ip, port);
      busyLog_(ip + ":" + std::to_string(port));
    }
  }

  std::atomic<bool> stopping_{false};
  BusyLog busyLog_;
};

// Whether something else holds address:port, as a bind that does not share ports finds it.
bool portTaken(const std::string& address, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    return false;
  bool taken = false;
  for (addrinfo* a = found; a != nullptr && !taken; a = a->ai_next) {
    const int sock = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (sock < 0) continue;
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    taken = ::bind(sock, a->ai_addr, a->ai_addrlen) != 0 && errno == EADDRINUSE;
    ::close(sock);
  }
  ::freeaddrinfo(found);
  return taken;
}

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
  // Written out once a second per thread: every request's log line asks for it.
  thread_local std::time_t last = -1;
  thread_local char text[32];
  const std::time_t now = std::time(nullptr);
  if (now != last) {
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    last = now;
  }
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
  HttpServer http;
  std::thread thread;
  size_t workers = kDefaultWorkers;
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
  std::chrono::steady_clock::time_point lastLook;
  bool building = false;  // a request is building the index again: the others use the old one
  std::condition_variable buildEnded;  // building went back to false
  std::vector<FolderFile> files;       // what the index was built from; only its builder touches it

  void write(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (log) {
      log(line);
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
      std::fflush(stderr);
    }
  }

  // The index of the listing's files; logs what it skipped and what it holds.
  std::shared_ptr<const CourseIndex> build(const std::vector<FolderFile>& listing) {
    auto built = std::make_shared<CourseIndex>(buildCourseIndex(folder, listing, key));
    for (const std::string& why : built->skipped)
      write(utcNow() + " skipped " + loggable(why, true));
    write(utcNow() + " index: " + std::to_string(built->courses.size()) + " courses from " +
          folder);
    return built;
  }

  // The index, built again first when the folder changed since it was last looked at (at most
  // once per refreshInterval). The request that looks builds it, without the lock; every other
  // request meanwhile is answered from the index as it was. A folder that can no longer be read
  // has no courses.
  std::shared_ptr<const CourseIndex> currentIndex() {
    {
      std::lock_guard<std::mutex> lock(indexMutex);
      const auto now = std::chrono::steady_clock::now();
      if (building || now - lastLook < refreshInterval) return index;
      lastLook = now;
      building = true;
    }
    std::vector<FolderFile> listing = listCourseFiles(folder).value_or(std::vector<FolderFile>{});
    std::shared_ptr<const CourseIndex> built;
    if (listing != files) {
      built = build(listing);
      files = std::move(listing);
    }
    std::lock_guard<std::mutex> lock(indexMutex);
    if (built) index = std::move(built);
    building = false;
    buildEnded.notify_all();
    return index;
  }

  // The index built from the folder as it is now, whatever its listing. A build under way is
  // waited for first: it may have listed the folder before the change this one is for.
  void rebuild() {
    {
      std::unique_lock<std::mutex> lock(indexMutex);
      buildEnded.wait(lock, [this] { return !building; });
      lastLook = std::chrono::steady_clock::now();
      building = true;
    }
    std::vector<FolderFile> listing = listCourseFiles(folder).value_or(std::vector<FolderFile>{});
    std::shared_ptr<const CourseIndex> fresh = build(listing);
    files = std::move(listing);
    std::lock_guard<std::mutex> lock(indexMutex);
    index = std::move(fresh);
    building = false;
    buildEnded.notify_all();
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
    // Two lengths leave open where the body ends, and where a next request would begin.
    if (req.get_header_value_count("Content-Length") != 1)
      return refuse(res, 400, "one Content-Length only"), R::Handled;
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
      // A search cut at the most rows an answer carries says so on its first line.
      const std::string first = res.body.substr(0, res.body.find('\n'));
      if (const size_t of = first.find(" of "); of != std::string::npos)
        what += first.substr(of) + " matched, cut";
    } else {
      what = "bytes=" + std::to_string(res.body.size());
    }
    const std::string connection = res.get_header_value("Connection");
    tAnswerCloses = connection == "close" || connection == "Close";
    write(utcNow() + " " + loggable(req.remote_addr) + ":" + std::to_string(req.remote_port) + " " +
          loggable(req.method) + " " + loggable(req.path) + " " + std::to_string(res.status) + " " +
          what);
  }
};

CourseServer::CourseServer() : state_(std::make_unique<State>()) {}

CourseServer::~CourseServer() { stop(); }

void CourseServer::setLog(Log log) { state_->log = std::move(log); }

void CourseServer::setWorkers(size_t workers) { state_->workers = std::max<size_t>(workers, 1); }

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
  s.index = s.build(*listing);
  s.files = std::move(*listing);
  s.lastLook = std::chrono::steady_clock::now();

  struct sigaction pipe {};
  if (::sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL)
    ::signal(SIGPIPE, SIG_IGN);

  HttpServer& http = s.http;
  const size_t workers = s.workers;
  http.new_task_queue = [workers] { return new WorkerPool(workers); };
  // Said in the Keep-Alive header; a kept connection waits as long as a request may take.
  http.set_keep_alive_timeout(kRequestTime.count());
  http.set_keep_alive_max_count(kKeptRequests);
  http.set_payload_max_length(kMaxCourseRequestBytes);
  http.setBusyLog([&s](const std::string& peer) {
    s.write(utcNow() + " " + loggable(peer) + " 503 busy: every worker is taken");
  });
  http.set_pre_routing_handler(
      [&s](const httplib::Request& req, httplib::Response& res) { return s.screen(req, res); });
  // One route for both: the screen lets through only POSTs to the two exchanges, so the path is
  // told apart by comparing it rather than by a regular expression per route.
  http.Post(".*", [&s](const httplib::Request& req, httplib::Response& res) {
    if (isSearch(req)) {
      s.search(req, res);
    } else {
      s.download(req, res);
    }
  });
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content("refused\n", "text/plain");
  });
  http.set_logger(
      [&s](const httplib::Request& req, const httplib::Response& res) { s.logRequest(req, res); });

  const int bound = port == 0 ? http.bind_to_any_port(listenAddress)
                              : (http.bind_to_port(listenAddress, port) ? port : -1);
  if (bound <= 0) {
    const bool taken = port != 0 && portTaken(listenAddress, port);
    s.write(utcNow() + " cannot listen on " + listenAddress + ": port " + std::to_string(port) +
            (taken ? " is already in use" : " cannot be bound"));
    return -1;
  }
  http.deepenBacklog();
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
  s.http.stopConnections();
  s.http.stop();
  s.thread.join();
}

bool CourseServer::running() const {
  return state_->thread.joinable() && state_->http.is_running();
}

void CourseServer::rebuildIndex() {
  if (state_->started) state_->rebuild();
}

size_t CourseServer::courseCount() {
  std::shared_ptr<const CourseIndex> index = state_->currentIndex();
  return index ? index->courses.size() : 0;
}

}  // namespace cb
