// Outside input: the GGA reader beside a plain memchr scan of the same bytes for their line
// feeds, and the course text parser per course beside only reading the same file's bytes. The
// ratios printed at the end hold on a noisy machine; the GGA reader's target is half the scan's
// speed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "courses/course_text.h"
#include "gps/nmea.h"

namespace {

using namespace cb;

// With this step the reads cut sentences apart: the first sentence is 73 bytes and the GGA
// sentence after it 70, so the first read ends inside the GGA sentence.
constexpr size_t kRead = 128;  // what the reader asks the port for at a time

std::string nmeaStream() {
  static const char* const kLines[] = {
      "$GPRMC,123519.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n",
      "$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
      "$GPGSA,A,3,04,05,09,12,24,25,29,31,,,,,1.8,1.0,1.5*3D\r\n",
      "$GPGSV,2,1,08,04,40,000,42,05,40,030,42,09,40,060,42,12,40,090,42*7A\r\n",
      "$GPGSV,2,2,08,24,40,120,42,25,40,150,42,29,40,180,42,31,40,210,42*70\r\n",
  };
  std::string s;
  // The size is tested only between passes over the five sentences, so the stream ends on a
  // complete sentence, less than one group past 1 MiB.
  while (s.size() < (1 << 20))
    for (const char* line : kLines) s += line;
  return s;
}

// The stream in a buffer that starts a page, as a port's read buffer would: where a heap
// string happened to land moved the scan between builds (16 against 19 GB/s here).
struct Stream {
  const char* bytes;
  size_t length;
  const char* data() const { return bytes; }
  size_t size() const { return length; }
};

const Stream& stream() {
  static const Stream s = [] {
    const std::string text = nmeaStream();
    const size_t page = 4096;
    char* buffer = static_cast<char*>(std::aligned_alloc(page, (text.size() + page) / page * page));
    std::memcpy(buffer, text.data(), text.size());
    return Stream{buffer, text.size()};  // kept until the end
  }();
  return s;
}

void BM_GgaParse(benchmark::State& state) {
  const Stream& s = stream();
  const auto* data = reinterpret_cast<const uint8_t*>(s.data());
  GgaParser parser;
  GpsPosition latest{};
  auto publish = [](const GpsPosition& p, void* target) { *static_cast<GpsPosition*>(target) = p; };
  for (auto _ : state) {
    for (size_t at = 0; at < s.size(); at += kRead)
      benchmark::DoNotOptimize(
          parseGga(&parser, data + at, std::min(kRead, s.size() - at), publish, &latest));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_GgaParse);

void BM_LineFeedScan(benchmark::State& state) {
  const Stream& s = stream();
  for (auto _ : state) {
    size_t lines = 0;
    for (size_t at = 0; at < s.size(); at += kRead) {
      const char* p = s.data() + at;
      const char* end = p + std::min(kRead, s.size() - at);
      while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
        ++lines;
        ++p;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_LineFeedScan);

std::string fixture(const char* name) { return std::string(CB_SOURCE_DIR) + "/tests/data/" + name; }

long readFd(int fd, uint8_t* buffer, size_t size) {
  return static_cast<long>(::read(fd, buffer, size));
}

// Only reading the file's bytes in the parser's block size.
void BM_CourseFileRead(benchmark::State& state, const char* name) {
  const std::string path = fixture(name);
  uint8_t block[kCourseTextBlockSize];
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    long total = 0;
    // Stops at end of file (0) and on a read error (-1) alike.
    for (long n; (n = readFd(fd, block, sizeof block)) > 0;) total += n;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  // One iteration is one course, so items_per_second means courses per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_CourseFileRead, plain, "course_lakeside.gdx");

void BM_CourseFileParse(benchmark::State& state, const char* name, bool enciphered) {
  const std::string path = fixture(name);
  const CourseKey key = defaultCourseTextKey();
  CourseRecord course;
  GpsRecord gps;
  bool hasGps = false;
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    uint8_t marker[2];
    // The enciphered fixture has two bytes ahead of its text, consumed here so that the stream
    // starts after them. For a plain file the condition short-circuits and nothing is skipped.
    if (enciphered && ::read(fd, marker, 2) != 2) state.SkipWithError("short fixture");
    CourseTextStream text([fd](uint8_t* b, size_t n) { return readFd(fd, b, n); },
                          enciphered ? &key : nullptr);
    if (!parseCourseText(text, &course, &gps, &hasGps)) state.SkipWithError("not a course");
    ::close(fd);
    benchmark::DoNotOptimize(course);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_CourseFileParse, plain, "course_lakeside.gdx", false);
BENCHMARK_CAPTURE(BM_CourseFileParse, enciphered, "course_lakeside_enciphered.gdx", true);

// Keeps each run's rate to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Stores the rates, then hands the runs to the base class, which prints the usual table. A
  // repeated name keeps its latest value.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto bytes = run.counters.find("bytes_per_second");
      auto items = run.counters.find("items_per_second");
      if (bytes != run.counters.end()) rates[run.benchmark_name()] = bytes->second.value;
      if (items != run.counters.end()) rates[run.benchmark_name()] = items->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& r = reporter.rates;
  if (r.count("BM_GgaParse") && r.count("BM_LineFeedScan")) {
    double ratio = r["BM_GgaParse"] / r["BM_LineFeedScan"];
    std::printf("GGA reader: %.0f MB/s, memchr scan: %.0f MB/s, ratio %.2f (target >= 0.5)\n",
                r["BM_GgaParse"] / 1e6, r["BM_LineFeedScan"] / 1e6, ratio);
  }
  const char* read = "BM_CourseFileRead/plain";
  for (const char* parse : {"BM_CourseFileParse/plain", "BM_CourseFileParse/enciphered"}) {
    if (r.count(read) && r.count(parse))
      std::printf("%s: %.1f us per course, reading the file alone %.1f us (x%.1f)\n", parse,
                  1e6 / r[parse], 1e6 / r[read], r[read] / r[parse]);
  }
  benchmark::Shutdown();
  return 0;
}
