// The course server: answers the program's course search and download (HTTP POST forms, see
// courses/course_download.h) from a folder of course files. Runs in a thread of its own, so that
// tests and the gallery can run it inside their process; main.cpp makes a program of it.
//
// Connections: each is taken up by a worker of its own, or refused at once with 503 when every
// worker is busy. A request arrives whole, header and body, within a few seconds, however slowly
// it drips; a kept connection waits as long for its next one. Answers go without Nagle's delay.
// The port is never shared: a second server on it fails to start.
//
// Requests: POST "/coursesDb/findcoursesWinMob.asp" and "/coursesDb/dlcourse_WinMob.asp" (the
// leading "/" may be missing). Another method on them is answered 405, any other path 404, a body
// over 8 KB 413, one without a length (chunked) 411, one with two lengths 400, an encoded one (gzip
// and such) 415. Nothing a request holds ever names a file: a course id only picks an entry of the
// index.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "courses/course_text.h"

namespace cb {

inline constexpr size_t kMaxCourseRequestBytes = 8 * 1024;

class CourseServer {
 public:
  using Log = std::function<void(const std::string& line)>;

  CourseServer();
  ~CourseServer();  // stops it
  CourseServer(const CourseServer&) = delete;
  CourseServer& operator=(const CourseServer&) = delete;

  // Where the log lines go (one per request, one per index build, each without its line feed);
  // standard error unless set. Set before start().
  void setLog(Log log);
  // How often at most the folder is looked at again for changed files: on a request, when this
  // much time has passed since the last look (a second unless set; zero looks on every request).
  void setRefreshInterval(std::chrono::milliseconds interval);
  // How many connections are served at once (64 unless set). Set before start().
  void setWorkers(size_t workers);

  // Indexes the folder and listens on address:port (port 0: any free port). Returns the port it
  // listens on, or -1 when the folder cannot be read or the address not bound (the log says
  // which, and whether the port is already in use). Ignores SIGPIPE
  // for the process when nobody handles it: a peer that goes away mid-answer must not end it.
  int start(const std::string& folder, const CourseKey& key,
            const std::string& listenAddress = "127.0.0.1", int port = 0);
  // Stops listening, gives up requests still arriving and waits for the answers being sent.
  // Harmless when not started.
  void stop();
  bool running() const;
  // Courses in the index now.
  size_t courseCount();
  // Builds the index from the folder again now, whatever the listing says: for a file replaced
  // by one of the same size and time, which the look on a request cannot tell from the old.
  // Requests meanwhile are answered from the index as it was.
  void rebuildIndex();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cb
