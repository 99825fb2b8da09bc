// A soak of the restore: 50 restores of a 5,000-record backup over a store of other records,
// the handheld (`caddiebrain -winsocksync`, started by caddiebrain-desktop) killed outright at a
// random point of each. After each the store must open, pass SQLite's integrity check and hold
// its old records or the backup's, whole: every kind's count and the hash of its records, and
// the store's identity and id counter, equal to one of the two. What the desktop said must be
// true of it: "complete" only of the backup's records, "unchanged" only of the old ones.
//
// Nothing else passes: the handheld empties its store and takes the backup's records in one
// transaction that ends with the exchange, so a kill before that leaves the old store. An empty
// store, or one holding part of the backup, is a failure: its records may refer to ones that
// never arrived, and its id counter may hand out ids they already have.
//
// Prints what each run left and the tally; exits non-zero on any failure.
//
//   bench_restore_soak [--runs N] [--seed N]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/database.h"
#include "program_runs.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/gps_record.h"
#include "records/note_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "store/store.h"

namespace {

using namespace cb;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kDesktop = std::string(CB_BIN_DIR) + "/caddiebrain-desktop";

// --- Stores

// Fills the open store with players, courses with GPS records, and rounds with a game set, a
// shot record and a note each; seed makes the contents differ between stores.
void fillStore(int players, int courses, int rounds, int seed) {
  CbBeginBatch();
  for (int p = 1; p < players; ++p) {  // the owner is the first
    PlayerRecord player{};
    std::snprintf(player.name, sizeof player.name, "Player %d-%d", seed, p);
    std::snprintf(player.cardName, sizeof player.cardName, "P%d", p);
    player.handicapValue = static_cast<int16_t>((p + seed) % 36);
    uint32_t id = 0;
    CbNewRecord(kPlayerDb, &player, sizeof player, &id, 1);
  }
  std::vector<uint32_t> courseIds;
  for (int c = 0; c < courses; ++c) {
    CourseRecord course{};
    std::snprintf(course.name, sizeof course.name, "Course %d-%d", seed, c);
    for (int h = 0; h < 18; ++h) course.par[0][h] = static_cast<uint8_t>(3 + (h + c + seed) % 3);
    GpsRecord gps{};
    gps.holes[c % 18].centerOfGreen.latHemisphere = kNorth;
    gps.holes[c % 18].centerOfGreen.latMinuteFraction = static_cast<uint16_t>(c + seed);
    CbNewRecord(kGpsDb, &gps, sizeof gps, &course.gpsId, 1);
    courseIds.push_back(isSaved(addCourse(course)) ? course.id : 0);
  }
  for (int r = 0; r < rounds; ++r) {
    RoundRecord round{};
    round.courseId = courseIds[static_cast<size_t>(r) % courseIds.size()];
    round.startTime = 3900000000u + static_cast<uint32_t>(r + seed) * 3600u;
    round.slots[0].playerId = kOwnerId;
    for (int h = 0; h < 18; ++h) round.slots[0].gross[h] = static_cast<uint8_t>(3 + (r + h) % 4);
    GameSet set;
    set.entries.resize(1 + static_cast<size_t>(r % 3));
    std::vector<uint8_t> bytes = gameSetBytes(set);
    CbNewRecord(kGameDb, bytes.data(), static_cast<uint32_t>(bytes.size()), &round.gameSetId, 1);
    round.gameCount = static_cast<uint8_t>(set.entries.size());
    MoreShotsRecord shots{};
    shots.fairway1[r % 18].length = static_cast<uint16_t>(100 + seed);
    CbNewRecord(kMoreShotsDb, &shots, sizeof shots, &round.slots[0].moreShotsId, 1);
    std::string note = noteBytes(0, "Round " + std::to_string(r) + " of store " +
                                        std::to_string(seed) + ": windy on the back nine");
    CbNewRecord(kNoteDb, note.data(), static_cast<uint32_t>(note.size()), &round.noteId, 1);
    uint32_t id = 0;
    CbNewRecord(kRoundDb, &round, sizeof round, &id, 1);
  }
  CbCommitBatch();
}

// What a store holds, kind by kind: the count and a hash of its records in id order (a restore
// need not keep their order), and the store's identity with its id counter.
struct StoreState {
  std::map<std::string, std::pair<size_t, uint64_t>> kinds;
  uint64_t settings = 0;
  bool operator==(const StoreState&) const = default;
  size_t records() const {
    size_t n = 0;
    for (const auto& [name, kind] : kinds) n += kind.first;
    return n;
  }
};

uint64_t fnv(uint64_t hash, const void* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  }
  return hash;
}

constexpr struct {
  int db;
  const char* name;
} kKinds[] = {{kPlayerDb, "players"},  {kCourseDb, "courses"},  {kRoundDb, "rounds"},
              {kGpsDb, "GPS records"}, {kMoreShotsDb, "shots"}, {kGameDb, "game sets"},
              {kNoteDb, "notes"}};

StoreState readState() {
  StoreState state;
  for (const auto& kind : kKinds) {
    std::map<uint32_t, std::vector<uint8_t>> records;
    for (uint32_t id : CbRecordIds(kind.db)) {
      auto body = CbReadRecordCopy(kind.db, id);
      records[id] = body ? *body : std::vector<uint8_t>();
    }
    uint64_t hash = 14695981039346656037ull;
    for (const auto& [id, body] : records) {
      hash = fnv(hash, &id, sizeof id);
      uint64_t size = body.size();
      hash = fnv(fnv(hash, &size, sizeof size), body.data(), body.size());
    }
    state.kinds[kind.name] = {records.size(), hash};
  }
  uint8_t identity[8] = {};
  uint32_t counter = 0;
  CbReadDatabaseId(identity);
  CbReadUniqueId(&counter);
  state.settings =
      fnv(fnv(14695981039346656037ull, identity, sizeof identity), &counter, sizeof counter);
  return state;
}

// Opens the store in folder as the program would after the kill: it must open and pass the
// integrity check; *why says what failed.
bool openAndRead(const std::string& folder, StoreState* state, std::string* why) {
  setDataFolder(folder);
  bool ok = false;
  if (sqlite3* conn = storeConnection(); conn == nullptr) {
    *why = "the store does not open";
  } else {
    Statement check(conn, "PRAGMA integrity_check");
    std::string verdict = check.step() == SQLITE_ROW ? check.columnText(0) : "no answer";
    if (verdict != "ok") {
      *why = "integrity check: " + verdict;
    } else if (!CbOpenGolfDatabases(nullptr)) {
      *why = "the databases do not open";
    } else {
      *state = readState();
      ok = true;
    }
  }
  CbCloseGolfDatabases();
  closeStoreConnection();
  return ok;
}

void copyFolder(const std::string& from, const std::string& to) {
  std::error_code ignored;
  fs::remove_all(to, ignored);
  fs::copy(from, to, fs::copy_options::recursive);
}

// --- Processes

// The child of parent, if it has one (the handheld the desktop started).
pid_t childOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  pid_t child = 0;
  if (children >> child) return child;
  return 0;
}

struct Run {
  int status = -1;         // the desktop's exit status
  std::string output;      // what it printed
  double handheldMs = -1;  // how long its handheld lived (until killed or ended)
  bool killed = false;     // the kill landed while the handheld was running
};

// Runs the desktop's command (backup or restore) on folder with the handheld's store in store;
// killAfterMs >= 0 kills the handheld that long after the desktop started it.
Run desktop(const bench::RunFolder& run, const char* command, const std::string& store,
            const std::string& folder, double killAfterMs) {
  std::string log = run.path() + "/desktop.log";
  std::fflush(stdout);  // or the child would write it again
  pid_t desktop = fork();
  if (desktop == 0) {
    FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (out == nullptr || dup2(fileno(stdout), 2) < 0) _exit(127);
    execl(kDesktop.c_str(), kDesktop.c_str(), "--handheld", bench::kProgram.c_str(), "--data",
          store.c_str(), "--port", "0", "--timeout", "60", command, folder.c_str(), nullptr);
    _exit(127);
  }
  Run result;
  pid_t handheld = 0;
  Clock::time_point born{};
  int status = 0;
  for (;;) {
    pid_t done = waitpid(desktop, &status, WNOHANG);
    if (done == desktop) {
      // The desktop collected its handheld before its end was seen here: it lived at most this.
      if (handheld != 0 && result.handheldMs < 0) {
        result.handheldMs = std::chrono::duration<double, std::milli>(Clock::now() - born).count();
      }
      break;
    }
    if (handheld == 0) {
      handheld = childOf(desktop);
      if (handheld != 0) born = Clock::now();
    } else if (result.handheldMs < 0) {
      double age = std::chrono::duration<double, std::milli>(Clock::now() - born).count();
      // A zombie is the desktop's to collect; it has ended by itself.
      std::ifstream stat("/proc/" + std::to_string(handheld) + "/stat");
      std::string pid, name, state;
      stat >> pid >> name >> state;
      if (!stat || state == "Z") {
        result.handheldMs = age;
      } else if (killAfterMs >= 0 && age >= killAfterMs) {
        result.killed = kill(handheld, SIGKILL) == 0;
        result.handheldMs = age;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  result.output = text.str();
  return result;
}

std::string lastLine(const std::string& text) {
  std::string line, last;
  std::istringstream lines(text);
  while (std::getline(lines, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 50;
  unsigned seed = std::random_device{}();
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
  }
  for (const std::string& path : {bench::kProgram, kDesktop}) {
    if (access(path.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "restore_soak: %s is not built\n", path.c_str());
      return 1;
    }
  }
  bench::RunFolder run;
  if (!run.ok()) return 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  // The store the backup comes from (5,000 records) and the one it is restored over.
  std::string source = run.newFolder("source"), old = run.newFolder("old");
  std::string backup = run.path() + "/backup";
  setDataFolder(source);
  CbOpenGolfDatabases(nullptr);
  fillStore(200, 400, 1000, 1);
  CbCloseGolfDatabases();
  closeStoreConnection();
  setDataFolder(old);
  CbOpenGolfDatabases(nullptr);
  fillStore(30, 60, 150, 2);
  CbCloseGolfDatabases();
  closeStoreConnection();
  if (Run made = desktop(run, "backup", source, backup, -1); made.status != 0) {
    std::fprintf(stderr, "restore_soak: the backup failed: %s\n", made.output.c_str());
    return 1;
  }
  StoreState oldState, newState;
  std::string why;
  if (!openAndRead(source, &newState, &why) || !openAndRead(old, &oldState, &why)) {
    std::fprintf(stderr, "restore_soak: %s\n", why.c_str());
    return 1;
  }

  // Restores left alone must give the new state; the shortest life of their handheld bounds
  // the kills, so that each lands inside an exchange.
  std::string target = run.path() + "/target";
  double lifeMs = 1e9, longestMs = 0;
  for (int i = 0; i < 3; ++i) {
    copyFolder(old, target);
    Run clean = desktop(run, "restore", target, backup, -1);
    StoreState cleanState;
    if (clean.status != 0 || clean.handheldMs < 0 || !openAndRead(target, &cleanState, &why) ||
        cleanState != newState) {
      std::fprintf(stderr,
                   "restore_soak: a restore without a kill does not give the backup: %s%s\n",
                   why.c_str(), clean.output.c_str());
      return 1;
    }
    lifeMs = std::min(lifeMs, clean.handheldMs);
    longestMs = std::max(longestMs, clean.handheldMs);
  }
  std::printf("backup: %zu records; the store restored over: %zu records\n", newState.records(),
              oldState.records());
  std::printf("restores without a kill: the handheld lived %.0f to %.0f ms; seed %u\n", lifeMs,
              longestMs, seed);

  std::mt19937 random(seed);
  std::uniform_real_distribution<double> when(0, lifeMs);
  std::map<std::string, int> tally;
  int failures = 0;
  for (int i = 1; i <= runs; ++i) {
    copyFolder(old, target);
    double at = when(random);
    Run r = desktop(run, "restore", target, backup, at);
    StoreState state;
    std::string verdict;
    bool bad = true;
    // What the desktop told the golfer must be true of the store.
    std::string said = lastLine(r.output);
    const bool saidComplete = r.status == 0;
    const bool saidUnchanged = said.find("its records are unchanged") != std::string::npos;
    if (!openAndRead(target, &state, &why)) {
      verdict = "damaged (" + why + ")";
    } else if (state == oldState) {
      verdict = "old whole";
      bad = saidComplete;
    } else if (state == newState) {
      verdict = "new whole";
      bad = saidUnchanged;
    } else if (state.records() <= 1) {  // at most the owner a new store starts with
      verdict = "empty";
    } else {
      verdict = "in between (";
      for (const auto& [name, kind] : state.kinds) {
        verdict += name + " " + std::to_string(kind.first) + ", ";
      }
      verdict += state.settings == newState.settings   ? "new identity)"
                 : state.settings == oldState.settings ? "old identity)"
                                                       : "other identity)";
    }
    if (bad && verdict.find(" (") == std::string::npos) {
      verdict += " (but the desktop said otherwise)";
    }
    tally[(bad ? "FAILED " : "") + verdict.substr(0, verdict.find(" ("))]++;
    failures += bad ? 1 : 0;
    std::printf("run %2d: kill at %4.0f ms%s: %s%s\n        desktop: %s\n", i, at,
                r.killed ? "" : " (missed: the handheld had ended)", bad ? "FAILED, " : "",
                verdict.c_str(), said.c_str());
    std::fflush(stdout);
  }
  std::printf("\ntally of %d runs:", runs);
  for (const auto& [verdict, count] : tally) std::printf("  %s %d", verdict.c_str(), count);
  std::printf("\n%s\n",
              failures == 0
                  ? "every store was old or new whole, as the desktop said"
                  : "FAILED: a store was in between, damaged, or not what the desktop said");
  return failures == 0 ? 0 : 1;
}
