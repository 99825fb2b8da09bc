// `cmake --install` into a temporary DESTDIR: the files land where the desktop entry, the MIME
// package and the program expect them, the desktop tools accept them, and the installed program
// finds its help relative to itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/systemd_unit.h"
#include "support/temp_store.h"

extern char** environ;

namespace cb {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ProgramRun;
using test::shellQuoted;

// The desktop tools complain on either stream: both are read as one.
Outcome run(const std::string& command) { return test::runShell(command + " 2>&1"); }

// The value of "Key=" in a desktop entry's main group.
std::string desktopValue(const std::string& entry, const std::string& key) {
  std::smatch m;
  const std::regex line("(^|\n)" + key + "=([^\n]*)");
  return std::regex_search(entry, m, line) ? m[2].str() : "";
}

// One installation shared by the tests of this file: installing takes a while.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new test::TempDir;
    const Outcome r = run("DESTDIR=" + shellQuoted(root_->path()) + " " + shellQuoted(CB_CMAKE) +
                          " --install " + shellQuoted(CB_BUILD_DIR) + " --prefix /usr");
    installStatus_ = r.status;
    installOutput_ = new std::string(r.out);
  }
  static void TearDownTestSuite() {
    delete root_;
    delete installOutput_;
  }
  void SetUp() override { ASSERT_EQ(installStatus_, 0) << *installOutput_; }
  static std::string usr(const std::string& path) { return root_->path() + "/usr/" + path; }

  static test::TempDir* root_;
  static int installStatus_;
  static std::string* installOutput_;
};
test::TempDir* Installed::root_ = nullptr;
int Installed::installStatus_ = -1;
std::string* Installed::installOutput_ = nullptr;

TEST_F(Installed, FilesLandWhereTheyAreLookedFor) {
  for (const char* path :
       {"bin/caddiebrain", "bin/caddiebrain-cli", "bin/caddiebrain-desktop",
        "bin/caddiebrain-courseserver", "share/man/man1/caddiebrain-courseserver.1",
        "share/caddiebrain/cbrain.htm", "share/applications/caddiebrain.desktop",
        "share/mime/packages/caddiebrain.xml",
        "share/metainfo/org.caddiebrain.Caddiebrain.metainfo.xml",
        "share/icons/hicolor/scalable/apps/caddiebrain.svg",
        "share/icons/hicolor/48x48/apps/caddiebrain.png",
        "share/icons/hicolor/256x256/apps/caddiebrain.png", "share/man/man1/caddiebrain.1",
        "share/man/man1/caddiebrain-cli.1", "share/man/man1/caddiebrain-desktop.1"})
    EXPECT_TRUE(fs::is_regular_file(usr(path))) << path;
  EXPECT_FALSE(fs::exists(usr("bin/caddiebrain-gallery")));  // a developer's tool
  for (const char* program :
       {"caddiebrain", "caddiebrain-cli", "caddiebrain-desktop", "caddiebrain-courseserver"}) {
    const fs::perms p = fs::status(usr(std::string("bin/") + program)).permissions();
    EXPECT_NE(p & fs::perms::others_exec, fs::perms::none) << program;
  }
  // The location module is where the installed program opens it from, relative to itself.
  EXPECT_TRUE(
      fs::is_regular_file((fs::path(usr("bin")) / CB_LOCATION_FROM_BIN / "caddiebrain-location.so")
                              .lexically_normal()));

  // The desktop entry starts the installed program with the course hand-over form, shows the
  // installed icon and claims the MIME type the package defines.
  const std::string entry = test::readFile(usr("share/applications/caddiebrain.desktop"));
  EXPECT_EQ(desktopValue(entry, "Exec"), "caddiebrain %f");
  EXPECT_EQ(desktopValue(entry, "Icon"), "caddiebrain");
  EXPECT_EQ(desktopValue(entry, "MimeType"), "application/x-caddiebrain-course;");
  const std::string mime = test::readFile(usr("share/mime/packages/caddiebrain.xml"));
  EXPECT_NE(mime.find("<mime-type type=\"application/x-caddiebrain-course\">"), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.gdx\"/>"), std::string::npos);

  // The PNG sizes really are drawn from the SVG.
  const std::string png = test::readFile(usr("share/icons/hicolor/48x48/apps/caddiebrain.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&png](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 48u);  // IHDR width
  EXPECT_EQ(be32(20), 48u);  // and height
}

TEST_F(Installed, DesktopToolsAcceptWhatWasInstalled) {
  Outcome r =
      run("desktop-file-validate " + shellQuoted(usr("share/applications/caddiebrain.desktop")));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  r = run("appstreamcli validate --no-net " +
          shellQuoted(usr("share/metainfo/org.caddiebrain.Caddiebrain.metainfo.xml")));
  EXPECT_EQ(r.status, 0) << r.out;
  // The MIME database built from the package names course files by their extension.
  r = run("update-mime-database " + shellQuoted(usr("share/mime")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string globs = test::readFile(usr("share/mime/globs2"));
  EXPECT_NE(globs.find(":application/x-caddiebrain-course:*.gdx"), std::string::npos) << globs;
}

TEST_F(Installed, EveryProgramSaysItsUsageAndVersion) {
  for (const char* program :
       {"caddiebrain", "caddiebrain-cli", "caddiebrain-desktop", "caddiebrain-courseserver"}) {
    const std::string path = usr(std::string("bin/") + program);
    Outcome r = run(shellQuoted(path) + " --help");
    EXPECT_EQ(r.status, 0) << program;
    EXPECT_NE(r.out.find(std::string("caddiebrain")), std::string::npos) << program;
    EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;
    r = run(shellQuoted(path) + " --version");
    EXPECT_EQ(r.status, 0) << program;
    EXPECT_EQ(r.out, std::string(program) + " 9.20.00\n");
  }
}

// The course server's service: the installed program over the folder and settings of this
// prefix, its environment file (which may hold the course key) root's alone, and a unit that
// systemd loads without a complaint.
TEST_F(Installed, CourseServerServiceIsSoundForSystemd) {
  const std::string unit =
      test::readFile(usr("lib/systemd/system/caddiebrain-courseserver.service"));
  EXPECT_NE(
      unit.find("\nExecStart=/usr/bin/caddiebrain-courseserver --courses ${CADDIEBRAIN_COURSES}"
                " --listen ${CADDIEBRAIN_LISTEN} --port ${CADDIEBRAIN_PORT}\n"),
      std::string::npos)
      << unit;
  EXPECT_NE(unit.find("\nEnvironment=CADDIEBRAIN_COURSES=/var/lib/caddiebrain-courses\n"),
            std::string::npos);
  EXPECT_NE(unit.find("\nEnvironmentFile=-/etc/default/caddiebrain-courseserver\n"),
            std::string::npos);
  const std::string settings = root_->path() + "/etc/default/caddiebrain-courseserver";
  ASSERT_TRUE(fs::is_regular_file(settings));
  EXPECT_NE(test::readFile(settings).find("\n#CADDIEBRAIN_COURSES=/var/lib/caddiebrain-courses\n"),
            std::string::npos);
  EXPECT_EQ(fs::status(settings).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);

  if (!test::systemdAnalyzeAvailable())
    GTEST_SKIP() << "systemd-analyze is not installed (systemd; scripts/setup.sh installs it)";
  const Outcome r =
      test::verifyUnit(root_->path(), "/usr/lib/systemd/system/caddiebrain-courseserver.service");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

// Starts the installed program with its help shown and returns the line it says about it.
std::string helpLine(const std::string& program, const std::string& data) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen",
                               "CADDIEBRAIN_PASS_FIRST_SCREEN=1",
                               "CADDIEBRAIN_INSTANCE_SOCKET=" + data + "/instance.sock",
                               "HOME=" + data,
                               "TZ=UTC",
                               "LC_ALL=C.UTF-8"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_", 0) == 0 || std::string(*e).rfind("UBSAN_", 0) == 0 ||
        std::string(*e).rfind("PATH=", 0) == 0)
      env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string dataArg = data;
  char* argv[] = {const_cast<char*>("caddiebrain"), const_cast<char*>("--data"), dataArg.data(),
                  const_cast<char*>("--show-help"), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string said;
  if (spawned == 0) {
    FILE* in = fdopen(out[0], "r");
    char line[4096];
    while (fgets(line, sizeof line, in) != nullptr)
      if (std::string(line).rfind("help: ", 0) == 0) {
        said = line;
        break;
      }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    fclose(in);
  } else {
    close(out[0]);
  }
  return said;
}

TEST_F(Installed, TheInstalledProgramOpensItsHelp) {
  test::TempDir data;
  const std::string help = usr("share/caddiebrain/cbrain.htm");
  EXPECT_EQ(helpLine(usr("bin/caddiebrain"), data.path()),
            "help: " + fs::weakly_canonical(help).string() + "\n");
  // Without the file the viewer names where it should be.
  fs::rename(help, help + ".away");
  EXPECT_EQ(helpLine(usr("bin/caddiebrain"), data.path()),
            "help: " + fs::weakly_canonical(help).string() + " (not found)\n");
  fs::rename(help + ".away", help);
}

}  // namespace
}  // namespace cb
