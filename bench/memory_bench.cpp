// Resident memory of caddiebrain idle at the round list beside the minimal Qt Widgets program
// idle with its one window, measured in the same run on the same platform. Each is started,
// left until it has settled (its memory and CPU time unchanged and the process asleep for a full
// second) and read from /proc: VmRSS, and the proportional set size (PSS), which shares out the
// pages of libraries other processes also map (so it moves with whatever else runs Qt on the
// machine; PSS anon, the heap and stacks, does not).
//
// Target: within 1.2x of the minimal program showing two lines of text, as every screen of the
// program does: text alone brings in fontconfig, FreeType, HarfBuzz and the font files (about
// 4 MB), which a bare window never loads. The bare window is printed beside it for reference.
//
// The program starts on a fresh data folder holding only its "Round Options" setting, as after
// the unit question was answered, so nothing modal sits over the round list; the start-up About
// screen is passed as Done would pass it. The first start itself, question up, is shown apart.
// So is a golfer's start in the middle of a round, with the same target: a demo store whose round
// of five with 20 side games was left open, so the program settles in its hole view.
#include <stdlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/database.h"
#include "program_runs.h"
#include "round_in_play.h"
#include "store/settings.h"

namespace {

using namespace bench;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Kilobytes, as /proc gives them.
struct Memory {
  long rss = 0;
  long pss = 0;
  long pssAnon = 0;  // heap, stacks and other private memory
  long pssFile = 0;  // code and data of the executable and libraries, and mapped files
};

struct ProcessState {
  char state = '?';
  long cpuTicks = 0;
  long rss = 0;
};

// The "Name: value kB" line of a /proc file; -1 when absent.
long procField(const std::string& path, const char* name) {
  std::ifstream in(path);
  std::string line;
  size_t length = std::strlen(name);
  while (std::getline(in, line)) {
    if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
      return std::atol(line.c_str() + length + 1);
  }
  return -1;
}

std::optional<ProcessState> processState(pid_t pid) {
  std::string base = "/proc/" + std::to_string(pid);
  std::ifstream in(base + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t end = text.rfind(')');  // the command name in brackets may hold spaces
  if (end == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(end + 1));
  ProcessState s;
  std::string skip;
  long utime = 0, stime = 0;
  fields >> s.state;
  for (int i = 0; i < 10; ++i) fields >> skip;  // ppid .. cmajflt
  fields >> utime >> stime;
  if (!fields) return std::nullopt;
  s.cpuTicks = utime + stime;
  s.rss = procField(base + "/status", "VmRSS");
  if (s.rss < 0) return std::nullopt;
  return s;
}

// Waits until the process has settled: asleep, with the same resident size and CPU time over a
// full second of samples. *settledMs is when that quiet second began, counted from start. False
// when the process ends first or has not settled within a minute.
bool waitUntilIdle(pid_t pid, Clock::time_point start, double* settledMs) {
  const milliseconds interval(10);
  const milliseconds quietFor(1000);
  auto deadline = start + std::chrono::seconds(60);
  std::optional<ProcessState> last;
  Clock::time_point quietSince;
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != 0) return false;
    auto sampled = Clock::now();
    auto now = processState(pid);
    if (!now) return false;
    bool same =
        last && now->state == 'S' && now->rss == last->rss && now->cpuTicks == last->cpuTicks;
    if (!same) quietSince = sampled;
    last = now;
    if (sampled - quietSince >= quietFor) {
      *settledMs = std::chrono::duration<double, std::milli>(quietSince - start).count();
      return true;
    }
    std::this_thread::sleep_for(interval);
  }
  return false;
}

std::optional<Memory> readMemory(pid_t pid) {
  std::string base = "/proc/" + std::to_string(pid);
  Memory m;
  m.rss = procField(base + "/status", "VmRSS");
  std::string rollup = base + "/smaps_rollup";
  m.pss = procField(rollup, "Pss");
  m.pssAnon = procField(rollup, "Pss_Anon");
  m.pssFile = procField(rollup, "Pss_File");
  if (m.rss < 0 || m.pss < 0) return std::nullopt;
  return m;
}

struct Run {
  Memory memory;
  double settledMs = 0;
};

// The minimal window: started, measured once idle, then stopped.
std::optional<Run> minimalRun(bool text) {
  auto start = Clock::now();
  pid_t pid = text ? startProgram({kMinimalWindow, "--text"}) : startProgram({kMinimalWindow});
  if (pid < 0) return std::nullopt;
  Run run;
  bool idle = waitUntilIdle(pid, start, &run.settledMs);
  auto memory = idle ? readMemory(pid) : std::nullopt;
  kill(pid, SIGTERM);
  waitForEnd(pid, std::chrono::seconds(10));
  if (!memory) return std::nullopt;
  run.memory = *memory;
  return run;
}

// The program on the data folder: started, measured once idle, then closed as a golfer's
// second start with -exit closes it. A copy that does not close counts as a failed run.
std::optional<Run> programRun(const std::string& data) {
  auto start = Clock::now();
  pid_t pid = startProgram({kProgram, "--data", data});
  if (pid < 0) return std::nullopt;
  Run run;
  bool idle = waitUntilIdle(pid, start, &run.settledMs);
  auto memory = idle ? readMemory(pid) : std::nullopt;
  bool closed = timedRun({kProgram, "--data", data, "-exit"}) >= 0;
  closed = waitForEnd(pid, std::chrono::seconds(10)) && closed;
  if (!memory || !closed) return std::nullopt;
  run.memory = *memory;
  return run;
}

// A data folder whose store holds the answer to the unit question (yards, its first choice).
bool prepareAnsweredFolder(const std::string& data) {
  cb::setDataFolder(data);
  bool ok = cb::writeRoundOptions(0) == 1;
  cb::closeStoreConnection();
  return ok;
}

struct Column {
  const char* name;
  long Memory::*field;
};
const Column kColumns[] = {
    {"VmRSS", &Memory::rss},
    {"PSS", &Memory::pss},
    {"PSS anon", &Memory::pssAnon},
    {"PSS file", &Memory::pssFile},
};

Memory medianMemory(const std::vector<Run>& runs) {
  Memory m;
  for (const Column& c : kColumns) {
    std::vector<long> values;
    for (const Run& r : runs) values.push_back(r.memory.*c.field);
    m.*c.field = median(values);
  }
  return m;
}

double medianSettled(const std::vector<Run>& runs) {
  std::vector<double> values;
  for (const Run& r : runs) values.push_back(r.settledMs);
  return median(values);
}

void printRow(const char* label, const Memory& m, double settledMs) {
  std::printf("  %-30s", label);
  for (const Column& c : kColumns) std::printf(" %9ld", m.*c.field);
  std::printf("   %6.0f ms\n", settledMs);
}

void printRatio(const char* label, const Memory& over, const Memory& base) {
  std::printf("  %-30s", label);
  for (const Column& c : kColumns)
    std::printf(" %9.2f", base.*c.field > 0 ? double(over.*c.field) / double(base.*c.field) : 0.0);
}

}  // namespace

int main() {
  if (!programsBuilt("memory_bench")) return 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("CADDIEBRAIN_EXIT_AT_FIRST_SCREEN");
  setenv("CADDIEBRAIN_PASS_FIRST_SCREEN", "1", 1);
  RunFolder folder;
  if (!folder.ok()) return 1;

  const int runs = 5;
  std::vector<Run> minimal, withText, program, firstStart, holeView;
  bool failed = false;
  auto keep = [&](std::optional<Run> run, std::vector<Run>& into) {
    if (run)
      into.push_back(*run);
    else
      failed = true;
  };
  // One of each first, not counted: the font cache is filled and the libraries read from disk.
  std::string warm = folder.newFolder("warm");
  failed = !prepareAnsweredFolder(warm) || !minimalRun(true) || !programRun(warm);
  // The store with the round in play starts in the hole view (checked once, not counted).
  std::string check = folder.newFolder("inplay");
  if (!failed &&
      (!prepareRoundInPlayFolder(check) ||
       startScreen({kProgram, "--data", check}, folder.path() + "/log").rfind("hole_view", 0) !=
           0)) {
    std::fprintf(stderr, "memory_bench: the round in play did not open in the hole view\n");
    return 1;
  }
  for (int i = 0; i < runs && !failed; ++i) {
    keep(minimalRun(false), minimal);
    keep(minimalRun(true), withText);
    std::string data = folder.newFolder("answered" + std::to_string(i));
    if (!prepareAnsweredFolder(data)) failed = true;
    keep(programRun(data), program);
    keep(programRun(folder.newFolder("fresh" + std::to_string(i))), firstStart);
    std::string inPlay = folder.newFolder("inplay" + std::to_string(i));
    if (!prepareRoundInPlayFolder(inPlay)) failed = true;
    keep(programRun(inPlay), holeView);
  }
  if (failed) {
    std::fprintf(stderr, "memory_bench: a run failed (did not start, settle or close)\n");
    return 1;
  }

  Memory m = medianMemory(minimal), t = medianMemory(withText), p = medianMemory(program);
  std::printf("resident memory when idle, kB (median of %d, %s):\n", runs,
              std::getenv("QT_QPA_PLATFORM"));
  std::printf("  %-30s", "");
  for (const Column& c : kColumns) std::printf(" %9s", c.name);
  std::printf("   settled after\n");
  printRow("minimal Qt window", m, medianSettled(minimal));
  printRow("minimal Qt window with text", t, medianSettled(withText));
  printRow("caddiebrain, round list", p, medianSettled(program));
  printRatio("ratio to the window with text", p, t);
  std::printf("   (target <= 1.20)\n");
  printRatio("ratio to the bare window", p, m);
  std::printf("   (for reference: no text drawn)\n");
  printRow("caddiebrain, first start", medianMemory(firstStart), medianSettled(firstStart));
  std::printf("  (first start: a fresh store, the unit question up over the round list)\n");
  Memory h = medianMemory(holeView);
  printRow("caddiebrain, hole view", h, medianSettled(holeView));
  printRatio("ratio to the window with text", h, t);
  std::printf("   (target <= 1.20)\n");
  std::printf("  (hole view: a demo store, its round of five with 20 games left open)\n");
  return 0;
}
