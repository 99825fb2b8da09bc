#include "courses/course_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "courses/course_list.h"
#include "courses/course_text.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/gps_record.h"

namespace cb {
namespace {

constexpr size_t kRowLineLimit = 255;  // the line buffer held 256 bytes with its terminator

// Once per process; curl_global_init is not to be raced, and a function-local static is
// initialised once even when two threads get here together.
bool curlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool isAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Seconds as "12" or "0.25", into milliseconds; read by hand so that the locale's decimal
// separator cannot change it. Nothing when malformed.
std::optional<long> secondsToMs(const char* text) {
  long whole = 0;
  long fraction = 0;
  long scale = 1000;
  const char* p = text;
  if (*p < '0' || *p > '9') return std::nullopt;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (whole > 100000) return std::nullopt;
    whole = whole * 10 + (*p - '0');
  }
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p) {
      scale /= 10;
      fraction += (*p - '0') * scale;
    }
  }
  if (*p != '\0') return std::nullopt;
  return whole * 1000 + fraction;
}

struct Timeouts {
  long connectMs = kCourseConnectTimeoutS * 1000L;
  long transferMs = kCourseTransferTimeoutS * 1000L;
};

Timeouts timeouts() {
  Timeouts t;
  const char* text = std::getenv(kCourseTimeoutVariable);
  if (text == nullptr || *text == '\0') return t;
  std::optional<long> ms = secondsToMs(text);
  if (!ms || *ms <= 0 || *ms >= t.transferMs) return t;
  t.transferMs = *ms;
  t.connectMs = std::min(t.connectMs, *ms);
  return t;
}

// The request's URL; empty when the server is not an http or https URL.
std::string requestUrl(const char* path) {
  std::string server = courseServer();
  std::string scheme = server.substr(0, server.find("://"));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(c | 0x20); });
  if (scheme != "http" && scheme != "https") return {};
  return server + "/" + path;
}

// Everything an exchange needs, settled on the caller's thread: the transfer may run on another,
// which must not read settings from the store.
struct Request {
  std::string url;  // empty: not a server that can be asked
  std::string form;
  size_t limit = 0;
  Timeouts timeouts;
};

Request makeRequest(const char* path, std::string form, size_t limit) {
  return {requestUrl(path), std::move(form), limit, timeouts()};
}

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

Multi newMulti() { return Multi(curlReady() ? curl_multi_init() : nullptr); }

// How long the transfer sleeps at most between looks at its cancel flag. Cancel wakes it at
// once (curl_multi_wakeup); this only bounds a wake-up that was somehow missed.
constexpr int kPollMs = 200;

// Receives the body piece by piece; returning false ends the exchange as a failure.
using BodySink = std::function<bool(const char* data, size_t size)>;

struct Transfer {
  const BodySink* sink;
  CURL* curl;
  size_t limit;
  const std::atomic<bool>* cancelled;
  size_t received = 0;
};

size_t receive(char* data, size_t size, size_t count, void* context) {
  auto* transfer = static_cast<Transfer*>(context);
  const size_t n = size * count;
  if (transfer->cancelled->load()) return 0;
  // An error page or a redirect's body is nothing to read: the status is known by now.
  long status = 0;
  curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return 0;
  if (n > transfer->limit - transfer->received) return 0;
  transfer->received += n;
  if (n > 0 && !(*transfer->sink)(data, n)) return 0;
  return n;
}

// Keeps the easy handle in the multi handle for the length of one transfer.
class Attached {
 public:
  Attached(CURLM* multi, CURL* curl)
      : multi_(multi), curl_(curl), ok_(curl_multi_add_handle(multi, curl) == CURLM_OK) {}
  ~Attached() {
    if (ok_) curl_multi_remove_handle(multi_, curl_);
  }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
  bool ok() const { return ok_; }

 private:
  CURLM* multi_;
  CURL* curl_;
  bool ok_;
};

// Runs the transfer in multi until it ends or cancelled is set (curl_multi_wakeup on multi
// makes it look at once). The result of the transfer; CURLE_ABORTED_BY_CALLBACK when cancelled.
CURLcode run(CURLM* multi, CURL* curl, const std::atomic<bool>& cancelled) {
  Attached attached(multi, curl);
  if (!attached.ok()) return CURLE_FAILED_INIT;
  for (;;) {
    if (cancelled.load()) return CURLE_ABORTED_BY_CALLBACK;
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
          return message->data.result;
      return CURLE_FAILED_INIT;
    }
    // Waits for the socket, curl's own time-outs or a wake-up, whichever comes first.
    if (curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
  }
}

// One exchange: posts the form and hands the body of a 200 answer to sink. False when anything
// failed (no connection, another status, a time-out, more than the limit) or it was cancelled.
bool post(const Request& request, const BodySink& sink, CURLM* multi,
          const std::atomic<bool>& cancelled) {
  if (!curlReady() || multi == nullptr || request.url.empty()) return false;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return false;
  curl_slist* list = nullptr;
  for (const char* header : {"Content-Type: application/x-www-form-urlencoded", "Accept: */*",
                             "Cache-Control: no-cache", "Pragma: no-cache",
                             // No "100 continue" round trip for a long form.
                             "Expect:"}) {
    curl_slist* longer = curl_slist_append(list, header);
    if (longer == nullptr) {
      curl_slist_free_all(list);
      return false;
    }
    list = longer;
  }
  std::unique_ptr<curl_slist, HeaderListDeleter> headers(list);

  Transfer transfer{&sink, curl.get(), request.limit, &cancelled};
  const Timeouts& t = request.timeouts;
  const std::string& form = request.form;
  CURL* h = curl.get();
  bool set = curl_easy_setopt(h, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_USERAGENT, kCourseAgent) == CURLE_OK &&
             // Direct: a proxy from the environment is not the golfer's choice here.
             curl_easy_setopt(h, CURLOPT_PROXY, "") == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_POST, 1L) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                              static_cast<curl_off_t>(form.size())) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_POSTFIELDS, form.data()) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, t.connectMs) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, t.transferMs) == CURLE_OK &&
             // Refuses early a body announced as too long; receive() bounds the rest.
             curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                              static_cast<curl_off_t>(request.limit)) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receive) == CURLE_OK &&
             curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  if (!set || run(multi, h, cancelled) != CURLE_OK || cancelled.load()) return false;
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return status == 200;
}

// The blocking forms run the transfer on the caller's thread; nobody cancels them.
bool postHere(const char* path, std::string form, size_t limit, const BodySink& sink) {
  const Request request = makeRequest(path, std::move(form), limit);
  Multi multi = newMulti();
  const std::atomic<bool> never{false};
  return post(request, sink, multi.get(), never);
}

// A downloaded answer: two marker bytes, then the enciphered course text, parsed and stored.
FetchOutcome storeAnswer(const std::string& body, const CourseKey& key) {
  FetchOutcome outcome;
  if (body.size() < 2) {
    outcome.result = CourseFetch::tooShort;
    return outcome;
  }

  // The two marker bytes are dropped unread; the rest is enciphered.
  size_t offset = 2;
  CourseTextStream stream(
      [&](uint8_t* buffer, size_t size) -> long {
        const size_t n = std::min(size, body.size() - offset);
        std::memcpy(buffer, body.data() + offset, n);
        offset += n;
        return static_cast<long>(n);
      },
      &key);
  CourseRecord course;
  GpsRecord gps;
  bool hasGps = false;
  if (!parseCourseText(stream, &course, &gps, &hasGps)) {
    outcome.result = CourseFetch::invalid;
    return outcome;
  }

  const std::string incomingName(fieldText(course.name, sizeof course.name));
  IncomingCourse stored = storeIncomingCourse(&course, hasGps ? &gps : nullptr);
  if (!isSaved(stored.stored)) {
    outcome.result = CourseFetch::notSaved;
    outcome.stored = stored.stored;
    outcome.courseName = incomingName;
    return outcome;
  }
  outcome.result = CourseFetch::stored;
  outcome.courseId = stored.id;
  outcome.courseName = std::string(fieldText(course.name, sizeof course.name));
  outcome.renamed = stored.message == kMsgCourseRenamed;
  return outcome;
}

}  // namespace

std::string courseServer() {
  std::string url =
      portSetting(kCourseServerValue, "CADDIEBRAIN_COURSE_SERVER", kDefaultCourseServer);
  const char* space = " \t\r\n";
  url.erase(0, std::min(url.size(), url.find_first_not_of(space)));
  url.erase(url.find_last_not_of(space) + 1);
  if (url.empty()) url = kDefaultCourseServer;
  if (url.find("://") == std::string::npos) url = "http://" + url;
  while (url.size() > 1 && url.back() == '/') url.pop_back();
  return url;
}

std::string formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (isAsciiAlnum(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string searchForm(const CourseSearch& search) {
  return "CourseName=" + formEncode(search.name) + "&city=" + formEncode(search.city) +
         "&state=" + formEncode(search.state) + "&country=" + formEncode(search.country) + "&gps=y";
}

std::string downloadForm(uint32_t courseId) {
  return std::string("version=") + kDownloadVersion + "&courseId=" + std::to_string(courseId);
}

std::optional<CourseRow> parseCourseRow(std::string_view line) {
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos || comma == 0) return std::nullopt;
  // The comma before the flag must come after the id's comma, with a name between them.
  if (line.size() < 2) return std::nullopt;
  const size_t flagComma = line.size() - 2;
  if (line[flagComma] != ',' || flagComma <= comma + 1) return std::nullopt;
  uint64_t id = 0;
  for (char c : line.substr(0, comma)) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + static_cast<uint64_t>(c - '0');
    if (id > 0xFFFFFFFFu) return std::nullopt;
  }
  CourseRow row;
  row.id = static_cast<uint32_t>(id);
  row.name = std::string(line.substr(comma + 1, flagComma - comma - 1));
  row.gps = line.back() == 'y';
  return row;
}

void SearchResponseParser::feed(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\n') {
      endLine();
    } else if (c != '\r' && line_.size() < kRowLineLimit) {
      line_ += c;
    }
  }
}

void SearchResponseParser::finish() {
  if (!line_.empty()) endLine();
}

void SearchResponseParser::endLine() {
  ++lines_;
  // The first line is the server's own (a count, a title): never a row.
  if (lines_ > 1 && rows_.size() < kMaxSearchRows) {
    if (std::optional<CourseRow> row = parseCourseRow(line_)) rows_.push_back(std::move(*row));
  }
  line_.clear();
}

SearchOutcome searchCourses(const CourseSearch& search,
                            const std::function<void(int lines)>& progress) {
  SearchResponseParser parser;
  SearchOutcome outcome;
  // Fed a line at a time so that progress moves with every line, as the list fills.
  auto sink = [&](const char* data, size_t size) {
    while (size > 0) {
      const char* end = static_cast<const char*>(std::memchr(data, '\n', size));
      const size_t piece = end != nullptr ? static_cast<size_t>(end - data) + 1 : size;
      parser.feed(data, piece);
      if (end != nullptr && progress) progress(parser.lines());
      data += piece;
      size -= piece;
    }
    return true;
  };
  if (!postHere(kSearchPath, searchForm(search), kMaxSearchResponseBytes, sink)) return outcome;
  const int before = parser.lines();
  parser.finish();
  if (parser.lines() != before && progress) progress(parser.lines());
  outcome.connected = true;
  outcome.rows = parser.rows();
  return outcome;
}

FetchOutcome fetchCourse(uint32_t id, const std::function<void(uint64_t bytes)>& progress) {
  FetchOutcome outcome;
  // Asked before anything is sent: the answer could only be deciphered with another key.
  const std::optional<CourseKey> key = courseTextKey();
  if (!key) {
    outcome.result = CourseFetch::malformedKey;
    return outcome;
  }
  // The whole answer is taken before anything is parsed: a transfer that breaks off half-way
  // must store nothing, where a short text that did come whole stores what it holds.
  std::string body;
  auto sink = [&](const char* data, size_t size) {
    body.append(data, size);
    if (progress) progress(body.size());
    return true;
  };
  if (!postHere(kDownloadPath, downloadForm(id), kMaxCourseDownloadBytes, sink)) return {};
  return storeAnswer(body, *key);
}

// What the transfer's thread and its owner share. The thread writes body and succeeded until it
// says done; the owner reads them only after joining it.
struct CourseExchange::Shared {
  Request request;
  Multi multi = newMulti();
  std::atomic<bool> cancelled{false};
  mutable std::mutex mutex;
  Progress progress;  // under mutex
  bool succeeded = false;
  std::string body;
};

CourseExchange::CourseExchange(const char* path, std::string form, size_t limit)
    : shared_(std::make_unique<Shared>()) {
  Shared* shared = shared_.get();
  shared->request = makeRequest(path, std::move(form), limit);
  thread_ = std::thread([shared] {
    auto sink = [shared](const char* data, size_t size) {
      shared->body.append(data, size);
      const auto lines = std::count(data, data + size, '\n');
      std::lock_guard<std::mutex> lock(shared->mutex);
      shared->progress.bytes += size;
      shared->progress.lines += static_cast<int>(lines);
      return true;
    };
    shared->succeeded = post(shared->request, sink, shared->multi.get(), shared->cancelled);
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->progress.done = true;
  });
}

CourseExchange::~CourseExchange() {
  cancel();
  finish();
}

CourseExchange::Progress CourseExchange::progress() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->progress;
}

void CourseExchange::cancel() {
  shared_->cancelled.store(true);
  if (shared_->multi) curl_multi_wakeup(shared_->multi.get());
}

bool CourseExchange::cancelled() const { return shared_->cancelled.load(); }

void CourseExchange::finish() {
  if (thread_.joinable()) thread_.join();
}

bool CourseExchange::succeeded() {
  finish();
  return shared_->succeeded && !cancelled();
}

const std::string& CourseExchange::body() {
  finish();
  return shared_->body;
}

std::unique_ptr<CourseExchange> startCourseSearch(const CourseSearch& search) {
  return std::make_unique<CourseExchange>(kSearchPath, searchForm(search), kMaxSearchResponseBytes);
}

std::unique_ptr<CourseExchange> startCourseFetch(uint32_t id) {
  return std::make_unique<CourseExchange>(kDownloadPath, downloadForm(id), kMaxCourseDownloadBytes);
}

SearchOutcome finishCourseSearch(CourseExchange& exchange) {
  SearchOutcome outcome;
  if (!exchange.succeeded()) return outcome;
  SearchResponseParser parser;
  parser.feed(exchange.body().data(), exchange.body().size());
  parser.finish();
  outcome.connected = true;
  outcome.rows = parser.rows();
  return outcome;
}

FetchOutcome finishCourseFetch(CourseExchange& exchange) {
  if (!exchange.succeeded()) return {};
  // The screen asked before sending; a key spoilt in the meantime still reads nothing.
  const std::optional<CourseKey> key = courseTextKey();
  if (!key) {
    FetchOutcome refused;
    refused.result = CourseFetch::malformedKey;
    return refused;
  }
  return storeAnswer(exchange.body(), *key);
}

}  // namespace cb
