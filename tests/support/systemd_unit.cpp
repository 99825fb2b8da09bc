/*
 * Checks a unit file by running systemd-analyze against a scratch root. verifyUnit first fills
 * that root with files from this machine, keeping those already there, then passes the quoted
 * paths to runShell.
 */
#include "support/systemd_unit.h"

#include <filesystem>

namespace cb::test {

namespace fs = std::filesystem;

namespace {

// The first of the places that exists; empty when none does.
std::string firstExisting(std::initializer_list<const char*> places) {
  for (const char* place : places)
    if (fs::exists(place)) return place;
  return "";
}

}  // namespace

bool systemdAnalyzeAvailable() {
  return runShell("command -v systemd-analyze >/dev/null").status == 0;
}

ProgramRun verifyUnit(const std::string& root, const std::string& unitPath) {
  const std::string units = firstExisting({"/lib/systemd/system", "/usr/lib/systemd/system"});
  std::error_code ec;
  fs::create_directories(root + "/usr/lib/systemd/system", ec);
  for (const char* target : {"sysinit.target", "basic.target", "shutdown.target"}) {
    const std::string copy = root + "/usr/lib/systemd/system/" + target;
    // With units empty the source would become /sysinit.target, hence the test. Copy errors go to
    // ec instead of throwing, so the verification still runs.
    if (!units.empty() && !fs::exists(copy)) fs::copy_file(units + "/" + target, copy, ec);
  }
  const std::string kill = firstExisting({"/bin/kill", "/usr/bin/kill"});
  // kill keeps its path inside the root: /bin/kill goes to root + "/bin/kill".
  if (!kill.empty() && !fs::exists(root + kill)) {
    fs::create_directories(fs::path(root + kill).parent_path(), ec);
    fs::copy_file(kill, root + kill, ec);
  }
  return runShell("MANPATH=" + shellQuoted(root + "/usr/share/man") +
                  " systemd-analyze verify --root=" + shellQuoted(root) + " " +
                  shellQuoted(root + unitPath) + " 2>&1");
}

}  // namespace cb::test
