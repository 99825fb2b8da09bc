// The Debian packages that scripts/package builds (or keeps, when built from these very sources),
// unpacked into a scratch root with dpkg -x: each file in the package it belongs to, the
// programs running from there, the desktop entry and the service unit accepted by their
// checkers, and lintian finding no error and no warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_version.h"
#include "support/run_program.h"
#include "support/systemd_unit.h"
#include "support/temp_store.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::shellQuoted;

// Obtains the two packages once for the suite, unpacks both into one scratch root, and lets the
// tests examine the archives, the unpacked files and the changes file. The suite set-up leaves its
// outcome in static members, and SetUp turns that outcome into a skip, a failure or a go-ahead
// before a test body touches them. Commands mostly pass through run, which folds standard error
// into out, so a stray message breaks an exact comparison and appears in the failure text.
ProgramRun run(const std::string& command) { return test::runShell(command + " 2>&1"); }

// One build and one unpacked root for the tests of this file.
class Package : public ::testing::Test {
 protected:
  // An early return leaves root_ null and debs_ empty; SetUp must therefore stop the test before a
  // body uses either.
  static void SetUpTestSuite() {
    if (run("command -v dpkg-buildpackage && command -v lintian").status != 0) {
      skip_ = new std::string(
          "dpkg-buildpackage or lintian is not installed (dpkg-dev, lintian: scripts/setup.sh "
          "installs them)");
      return;
    }
    const std::string source = CB_PACKAGE_SOURCE_DIR;
    built_ = new ProgramRun(run(shellQuoted(source + "/scripts/package") + " --reuse"));
    // The output of the failed script stays in built_ for SetUp to print.
    if (built_->status != 0) return;
    // Its last two lines are the packages.
    std::istringstream lines(built_->out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    for (size_t i = all.size() >= 2 ? all.size() - 2 : 0; i < all.size(); ++i)
      debs_.push_back(source + "/" + all[i]);
    root_ = new test::TempDir;
    // Both go into the same root, so the programs of the two packages end up side by side in
    // usr/bin as on an installed system.
    for (const std::string& deb : debs_) {
      const ProgramRun x = run("dpkg -x " + shellQuoted(deb) + " " + shellQuoted(root_->path()));
      // A nonzero status makes SetUp fail each test with dpkg's message; a later package that
      // unpacks well does not reset it.
      if (x.status != 0) built_->status = 100, built_->out += "dpkg -x: " + x.out;
    }
  }
  static void TearDownTestSuite() {
    delete skip_;
    delete built_;
    delete root_;
  }
  // The order matters: built_ is null when the tools are missing, so skip_ is looked at first. The
  // status comes before the count so that a failed build is reported as such.
  void SetUp() override {
    if (skip_) GTEST_SKIP() << *skip_;
    ASSERT_EQ(built_->status, 0) << built_->out;
    ASSERT_EQ(debs_.size(), 2u) << built_->out;
  }
  // Relies on the script printing the program's package before the tools'; the first test checks
  // both names.
  static const std::string& program() { return debs_[0]; }
  static const std::string& tools() { return debs_[1]; }
  // The path is appended as it is, so it must begin with a slash.
  static std::string inRoot(const std::string& path) { return root_->path() + path; }
  // For a single field dpkg-deb prints the bare value and a newline, which is why exact
  // comparisons below end in "\n".
  static std::string field(const std::string& deb, const std::string& name) {
    return run("dpkg-deb -f " + shellQuoted(deb) + " " + name).out;
  }

  static std::string* skip_;
  static ProgramRun* built_;
  static test::TempDir* root_;
  static std::vector<std::string> debs_;
};
std::string* Package::skip_ = nullptr;
ProgramRun* Package::built_ = nullptr;
test::TempDir* Package::root_ = nullptr;
std::vector<std::string> Package::debs_;

TEST_F(Package, EachFileIsInItsPackage) {
  // The underscores on both sides of the version keep caddiebrain_ apart from caddiebrain-tools_
  // and a version from a longer one that starts alike.
  EXPECT_NE(program().find("/build-package/caddiebrain_" CB_PROJECT_VERSION "_"), std::string::npos)
      << program();
  EXPECT_NE(tools().find("/build-package/caddiebrain-tools_" CB_PROJECT_VERSION "_"),
            std::string::npos)
      << tools();
  const std::string programFiles = run("dpkg-deb -c " + shellQuoted(program())).out;
  const std::string toolFiles = run("dpkg-deb -c " + shellQuoted(tools())).out;
  struct Where {
    const char* path;
    bool inProgram;  // else in the tools
  };
  for (const Where& w : std::initializer_list<Where>{
           {"./usr/bin/caddiebrain", true},
           {"./usr/share/man/man1/caddiebrain.1.gz", true},
           {"./usr/share/caddiebrain/cbrain.htm", true},
           {"./usr/share/applications/caddiebrain.desktop", true},
           {"./usr/share/icons/hicolor/scalable/apps/caddiebrain.svg", true},
           {"./usr/share/icons/hicolor/48x48/apps/caddiebrain.png", true},
           {"./usr/share/mime/packages/caddiebrain.xml", true},
           {"./usr/share/metainfo/org.caddiebrain.Caddiebrain.metainfo.xml", true},
           {"./usr/bin/caddiebrain-cli", false},
           {"./usr/bin/caddiebrain-desktop", false},
           {"./usr/bin/caddiebrain-courseserver", false},
           {"./usr/share/man/man1/caddiebrain-cli.1.gz", false},
           {"./usr/share/man/man1/caddiebrain-desktop.1.gz", false},
           {"./usr/share/man/man1/caddiebrain-courseserver.1.gz", false},
           {"./lib/systemd/system/caddiebrain-courseserver.service", false},
           {"./etc/default/caddiebrain-courseserver", false},
           {"./var/lib/caddiebrain-courses/", false},
       }) {
    // The blank before and the newline after make the whole path match; otherwise
    // ./usr/bin/caddiebrain would also be found in ./usr/bin/caddiebrain-cli.
    const std::string line = " " + std::string(w.path) + "\n";
    EXPECT_NE((w.inProgram ? programFiles : toolFiles).find(line), std::string::npos) << w.path;
    // A path owned by both packages would make dpkg refuse to install them together.
    EXPECT_EQ((w.inProgram ? toolFiles : programFiles).find(line), std::string::npos) << w.path;
  }
  // The settings may hold the course key.
  EXPECT_EQ(fs::status(inRoot("/etc/default/caddiebrain-courseserver")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_EQ(field(program(), "Version"), CB_PROJECT_VERSION "\n");
  EXPECT_EQ(field(tools(), "Version"), CB_PROJECT_VERSION "\n");
  // Depends as the libraries linked say, the window's only where the window is.
  const std::string programNeeds = field(program(), "Depends");
  const std::string toolsNeed = field(tools(), "Depends");
  // Only the name is sought, because Depends usually adds a version bound in brackets after it.
  for (const char* library : {"libc6", "libsqlite3-0", "libqt6widgets6", "libcurl4"})
    EXPECT_NE(programNeeds.find(library), std::string::npos) << library << ": " << programNeeds;
  for (const char* library : {"libc6", "libsqlite3-0", "libcpp-httplib", "libcurl4"})
    EXPECT_NE(toolsNeed.find(library), std::string::npos) << library << ": " << toolsNeed;
  EXPECT_EQ(toolsNeed.find("libqt6"), std::string::npos) << toolsNeed;
  // The desktop companion starts the program beside it.
  EXPECT_EQ(field(tools(), "Recommends"), "caddiebrain (= " CB_PROJECT_VERSION ")\n");
}

TEST_F(Package, ProgramsRunFromTheUnpackedRoot) {
  for (const char* name :
       {"caddiebrain", "caddiebrain-cli", "caddiebrain-desktop", "caddiebrain-courseserver"}) {
    const ProgramRun r = run(shellQuoted(inRoot("/usr/bin/") + name) + " --version");
    EXPECT_EQ(r.status, 0) << name << ": " << r.out;
    EXPECT_EQ(r.out, std::string(name) + " " CB_VERSION "\n");
  }
  test::TempDir data;
  const std::string cli =
      shellQuoted(inRoot("/usr/bin/caddiebrain-cli")) + " --data " + shellQuoted(data.path()) + " ";
  ProgramRun r = run(cli + "demo");
  // Asserted rather than expected, as the listing below reads the rounds that demo stores in this
  // directory.
  ASSERT_EQ(r.status, 0) << r.out;
  // The leading blank keeps a number such as 139 from matching.
  EXPECT_NE(r.out.find(" 39 rounds stored in "), std::string::npos) << r.out;
  r = run(cli + "rounds");
  EXPECT_EQ(r.status, 0) << r.out;
  // A spring, one round now, and a year of one golfer's rounds for her handicap index.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 39) << r.out;

  r = run("desktop-file-validate " +
          shellQuoted(inRoot("/usr/share/applications/caddiebrain.desktop")));
  EXPECT_EQ(r.status, 0) << r.out;
  // Silence is required as well, which catches remarks that leave the exit status at zero.
  EXPECT_EQ(r.out, "");
}

TEST_F(Package, ServiceUnitLoadsInSystemd) {
  if (!test::systemdAnalyzeAvailable())
    GTEST_SKIP() << "systemd-analyze is not installed (systemd; scripts/setup.sh installs it)";
  // The unit is named by its path inside the root, not by its place on the host.
  const ProgramRun r =
      test::verifyUnit(root_->path(), "/lib/systemd/system/caddiebrain-courseserver.service");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

TEST_F(Package, LintianFindsNoErrorOrWarning) {
  // Swaps the four characters of ".deb", so a name ending in _amd64.deb becomes one ending in
  // _amd64.changes, the file beside it that lists the packages of the build.
  std::string changes = program();
  changes.replace(changes.size() - 4, 4, ".changes");
  // Calls runShell directly to keep standard error apart, so that the searches below see just
  // lintian's findings.
  const ProgramRun r = test::runShell("lintian --fail-on error,warning " + shellQuoted(changes));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("E: "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("W: "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace cb
