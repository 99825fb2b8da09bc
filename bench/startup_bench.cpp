// Time from process start to the first screen shown: caddiebrain (its About screen, over an
// existing store) beside the minimal Qt Widgets program that opens one window, measured in the
// same run, the runs taken in turn. Also the start of a golfer who left a round open: over a
// demo store whose round of five with 20 side games is in play, past the About screen (as Done
// passes it) until the hole view is painted. Target: each within 1.2x of the minimal program.
// The minimal window showing two lines of text is printed beside it for reference (what putting
// any text on screen costs: fontconfig, FreeType, HarfBuzz and the font files).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_runs.h"
#include "round_in_play.h"

namespace {

using namespace bench;

// The program until the About screen is up.
double firstScreenRun(const std::string& data) {
  unsetenv("CADDIEBRAIN_EXIT_AT_MAIN_VIEW");
  setenv("CADDIEBRAIN_EXIT_AT_FIRST_SCREEN", "1", 1);
  return timedRun({kProgram, "--data", data});
}

// The program past the About screen until the view the golfer lands on is painted.
double mainViewRun(const std::string& data) {
  unsetenv("CADDIEBRAIN_EXIT_AT_FIRST_SCREEN");
  setenv("CADDIEBRAIN_EXIT_AT_MAIN_VIEW", "1", 1);
  return timedRun({kProgram, "--data", data});
}

}  // namespace

int main() {
  if (!programsBuilt("startup_bench")) return 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("CADDIEBRAIN_PASS_FIRST_SCREEN");
  RunFolder folder;
  if (!folder.ok()) return 1;
  std::string data = folder.newFolder("data");
  std::string inPlay = folder.newFolder("inplay");
  if (!prepareRoundInPlayFolder(inPlay)) {
    std::fprintf(stderr, "startup_bench: the store with a round in play was not made\n");
    return 1;
  }
  // That store starts in the hole view (checked once, not timed).
  const std::string landed = startScreen({kProgram, "--data", inPlay}, folder.path() + "/log");
  if (landed.rfind("hole_view", 0) != 0) {  // hole_view5: the five-row layout
    std::fprintf(stderr, "startup_bench: the round in play opened on \"%s\", not the hole view\n",
                 landed.c_str());
    return 1;
  }
  // Creates the store: later starts find it, as a golfer's do. Also fills the font cache.
  firstScreenRun(data);
  timedRun({kMinimalWindow, "--exit-when-painted"});
  const int runs = 15;
  std::vector<double> program, holeView, minimal, withText;
  for (int i = 0; i < runs; ++i) {
    minimal.push_back(timedRun({kMinimalWindow, "--exit-when-painted"}));
    program.push_back(firstScreenRun(data));
    withText.push_back(timedRun({kMinimalWindow, "--text", "--exit-when-painted"}));
    holeView.push_back(mainViewRun(inPlay));
  }
  for (const auto* v : {&program, &holeView, &minimal, &withText}) {
    if (std::count(v->begin(), v->end(), -1.0)) {
      std::fprintf(stderr, "startup_bench: a run failed\n");
      return 1;
    }
  }
  double p = median(program), h = median(holeView), m = median(minimal), t = median(withText);
  std::printf("startup to first screen (median of %d, %s):\n", runs,
              std::getenv("QT_QPA_PLATFORM"));
  std::printf("  minimal Qt window                    %8.1f ms\n", m);
  std::printf("  minimal Qt window with text          %8.1f ms   (ratio %.2f, for reference)\n", t,
              t / m);
  std::printf("  caddiebrain, About screen            %8.1f ms\n", p);
  std::printf("  caddiebrain, into the hole view      %8.1f ms   (5 players, 20 games)\n", h);
  std::printf("  ratio, About screen                  %8.2f (target <= 1.20)\n", p / m);
  std::printf("  ratio, hole view                     %8.2f (target <= 1.20)\n", h / m);
  return 0;
}
