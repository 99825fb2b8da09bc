// Time from process start to the first screen shown: caddiebrain (its About screen, over an
// existing store) beside the minimal Qt Widgets program that opens one window, measured in the
// same run. Target: within 1.5x of the minimal program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_runs.h"

int main() {
  using namespace bench;
  if (!programsBuilt("startup_bench")) return 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("CADDIEBRAIN_EXIT_AT_FIRST_SCREEN", "1", 1);
  unsetenv("CADDIEBRAIN_PASS_FIRST_SCREEN");
  RunFolder folder;
  if (!folder.ok()) return 1;
  std::string data = folder.newFolder("data");
  // Creates the store: later starts find it, as a golfer's do. Also fills the font cache.
  timedRun({kProgram, "--data", data});
  timedRun({kMinimalWindow, "--exit-when-painted"});
  const int runs = 15;
  std::vector<double> program, minimal;
  for (int i = 0; i < runs; ++i) {
    minimal.push_back(timedRun({kMinimalWindow, "--exit-when-painted"}));
    program.push_back(timedRun({kProgram, "--data", data}));
  }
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
