// Time from process start to the first screen shown: caddiebrain (its About screen, over an
// existing store) beside a minimal Qt Widgets program that opens one window, measured in the
// same run. Target: within 1.5x of the minimal program.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kProgram = std::string(CB_BIN_DIR) + "/caddiebrain";

// The baseline: one window, shown and painted, then out.
int minimalProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal"));
  window.resize(240, 320);
  window.show();
  QApplication::processEvents();
  window.grab();  // painted, as the program's first screen is
  return 0;
}

double runOnce(const std::vector<std::string>& args) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--minimal") return minimalProgram(argc, argv);
  if (access(kProgram.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "startup_bench: %s is not built\n", kProgram.c_str());
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("CADDIEBRAIN_EXIT_AT_FIRST_SCREEN", "1", 1);
  char folder[] = "/tmp/cbbench.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::string data = std::string("--data=") + folder;
  setenv("XDG_RUNTIME_DIR", folder, 1);  // private (0700), so Qt does not complain
  setenv("CADDIEBRAIN_INSTANCE_SOCKET", (std::string(folder) + "/cb.sock").c_str(), 1);
  std::string self = std::filesystem::canonical("/proc/self/exe").string();
  runOnce({kProgram, data});  // creates the store: later starts find it, as a golfer's do
  const int runs = 15;
  std::vector<double> program, minimal;
  for (int i = 0; i < runs; ++i) {
    minimal.push_back(runOnce({self, "--minimal"}));
    program.push_back(runOnce({kProgram, data}));
  }
  std::filesystem::remove_all(folder);
  if (std::count(program.begin(), program.end(), -1.0) ||
      std::count(minimal.begin(), minimal.end(), -1.0)) {
    std::fprintf(stderr, "startup_bench: a run failed\n");
    return 1;
  }
  double p = median(program), m = median(minimal);
  std::printf("startup to first screen (median of %d, %s):\n", runs,
              std::getenv("QT_QPA_PLATFORM"));
  std::printf("  minimal Qt window   %8.1f ms\n", m);
  std::printf("  caddiebrain         %8.1f ms\n", p);
  std::printf("  ratio               %8.2f (target <= 1.50)\n", p / m);
  return 0;
}
