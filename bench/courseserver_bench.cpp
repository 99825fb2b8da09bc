// The course server under load on loopback: requests per second for the search and the
// download, with 1, 8 and 32 clients that keep their connections, next to the floor: the same
// HTTP library serving a fixed answer of the same size from memory, with as many workers. The
// figure is the ratio of the two; the server's work (the index, the folder, the deadlines) is
// what the ratio shows the cost of.
//
//   bench_courseserver [COURSES] [SECONDS]   (2000 courses and 2 s a run by default)
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "course_server.h"
#include "courses/course_download.h"
#include "courses/course_text.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

constexpr size_t kWorkers = 64;  // the server's own default

std::string courseText(int i) {
  char name[48];
  std::snprintf(name, sizeof name, "Bench Course %04d", i);
  std::string t = std::string("***BEGIN COURSE***\r\nN: ") + name +
                  "\r\nC: Town\r\nS: Ohio\r\nW: us\r\nE: 0\r\n***T1\r\nTN:Blue\r\n"
                  "RM: 71.4 128\r\nRW: 73.9 131\r\n";
  char line[32];
  for (int hole = 1; hole <= 18; ++hole) {
    std::snprintf(line, sizeof line, "H%02d4 %02d %d\r\n", hole, hole, 300 + hole);
    t += line;
  }
  return t + "***END COURSE***\r\n";
}

struct Load {
  std::string path;
  std::string body;
};

// Requests answered per second by `clients` threads, each on one kept connection, for `seconds`.
// Every answer must be 200; a failed one ends the run with the count so far and says so.
double requestsPerSecond(int port, const Load& load, int clients, double seconds) {
  std::atomic<bool> stop{false};
  std::atomic<long> answered{0};
  std::atomic<long> failed{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // else every request waits out the peer's delayed ACK
      long mine = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        auto r = client.Post(load.path, load.body, "application/x-www-form-urlencoded");
        if (!r || r->status != 200) {
          failed.fetch_add(1);
          break;
        }
        ++mine;
      }
      answered.fetch_add(mine);
    });
  const auto begin = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (std::thread& t : threads) t.join();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  if (failed.load() != 0) std::printf("  (%ld clients failed)\n", failed.load());
  return double(answered.load()) / elapsed;
}

// The floor: httplib answering every POST with the same bytes, from as many workers.
class StaticServer {
 public:
  StaticServer(std::string answer) : answer_(std::move(answer)) {
    server_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1 << 30);  // connections kept, as the course server keeps them
    server_.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(answer_, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~StaticServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  std::string answer_;
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
};

int run(int courses, double seconds) {
  const fs::path folder =
      fs::temp_directory_path() / ("cb_server_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (int i = 0; i < courses; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "course%04d.gdx", i);
    std::ofstream(folder / file, std::ios::binary) << courseText(i);
  }

  int status = 0;
  {
    CourseServer server;
    server.setLog([](const std::string&) {});
    const int port = server.start(folder.string(), defaultCourseTextKey());
    if (port < 0) {
      std::fprintf(stderr, "bench_courseserver: the server did not start\n");
      fs::remove_all(folder);
      return 1;
    }
    // A search that finds a tenth of the folder's courses, and one download of a course it found.
    CourseSearch search;
    search.name = "Bench Course 01";
    const Load searchLoad{std::string("/") + kSearchPath, searchForm(search)};
    httplib::Client probe("127.0.0.1", port);
    auto found = probe.Post(searchLoad.path, searchLoad.body, "application/x-www-form-urlencoded");
    SearchResponseParser parser;
    if (found) parser.feed(found->body.data(), found->body.size());
    parser.finish();
    if (!found || found->status != 200 || parser.rows().empty()) {
      std::fprintf(stderr, "bench_courseserver: the search found nothing\n");
      fs::remove_all(folder);
      return 1;
    }
    const Load downloadLoad{std::string("/") + kDownloadPath,
                            downloadForm(parser.rows().front().id)};
    auto course =
        probe.Post(downloadLoad.path, downloadLoad.body, "application/x-www-form-urlencoded");
    if (!course || course->status != 200) {
      std::fprintf(stderr, "bench_courseserver: the download failed\n");
      fs::remove_all(folder);
      return 1;
    }

    std::printf(
        "course server, %d courses, %.1f s a run; search answer %zu bytes (%zu rows), "
        "download %zu bytes\n",
        courses, seconds, found->body.size(), parser.rows().size(), course->body.size());
    std::printf("%-10s %8s %14s %14s %8s\n", "exchange", "clients", "server req/s", "floor req/s",
                "ratio");
    struct Exchange {
      const char* name;
      const Load& load;
      std::string answer;
    } exchanges[] = {{"search", searchLoad, found->body}, {"download", downloadLoad, course->body}};
    for (const Exchange& e : exchanges) {
      StaticServer floor(e.answer);
      for (int clients : {1, 8, 32}) {
        const double ours = requestsPerSecond(port, e.load, clients, seconds);
        const double base = requestsPerSecond(floor.port(), e.load, clients, seconds);
        std::printf("%-10s %8d %14.0f %14.0f %8.2f\n", e.name, clients, ours, base,
                    base > 0 ? ours / base : 0.0);
        if (ours <= 0 || base <= 0) status = 1;
      }
    }
    std::printf("target: at least 0.80 of the floor\n");
  }
  fs::remove_all(folder);
  return status;
}

}  // namespace
}  // namespace cb

int main(int argc, char** argv) {
  const int courses = argc > 1 ? std::atoi(argv[1]) : 2000;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
  if (courses < 10 || seconds <= 0) {
    std::fprintf(stderr, "usage: bench_courseserver [COURSES (10 or more)] [SECONDS]\n");
    return 2;
  }
  return cb::run(courses, seconds);
}
