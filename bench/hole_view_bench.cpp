// One keystroke in the hole view: a score typed into a strokes field until the view has
// been painted again (the entry stored, the running totals, marks and game status worked out
// afresh). Five players, 20 games with presses among them. Measured beside painting the same view
// again with nothing worked out, in the same run; the keystroke should cost at most twice that.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "games/game_scoring.h"
#include "kit/dialogs.h"
#include "kit/message_box.h"
#include "kit/registry.h"
#include "platform/database.h"
#include "platform/window.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"
#include "round_in_play.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/screens/main_window.h"
#include "shell/screens/ui_start.h"
#include "store/settings.h"
#include "store/store.h"

namespace {

using namespace cb;
using Clock = std::chrono::steady_clock;
namespace id = ids::holeView;

// The best of several runs of `count` calls, in microseconds per call.
template <typename F>
double microsPerCall(int count, F&& call) {
  double best = 1e300;
  for (int run = 0; run < 7; ++run) {
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) call();
    best = std::min(
        best, std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count);
  }
  return best;
}

// A round of five on hole 12, with 20 games: skins, strokes, a Nassau with its presses, wolves,
// greenies, Stableford and custom games.
uint32_t makeRound() {
  CourseRecord course = blankCourse();
  std::snprintf(course.name, sizeof course.name, "Bench Links");
  std::snprintf(course.teeName[0], sizeof course.teeName[0], "Blue");
  for (int h = 0; h < 18; ++h) {
    course.par[0][h] = uint8_t(h % 6 == 2 ? 3 : h % 6 == 5 ? 5 : 4);
    course.holeHandicap[0][h] = uint8_t((h * 7) % 18 + 1);
    course.length[0][h] = uint16_t(380 + h);
  }
  if (!isSaved(addCourse(course))) return 0;
  RoundRecord round = newRoundRecord(course.id, 0, 0, 0);
  round.startTime = 4000000000u;
  for (int s = 0; s < 5; ++s) {
    round.slots[s].playerId = uint32_t(s == 0 ? kOwnerId : 1000 + s);
    round.slots[s].courseHandicap = int8_t(s * 4);
    for (int h = 0; h < 11; ++h) {
      round.slots[s].gross[h] = uint8_t(course.par[0][h] + (h * 5 + s * 3) % 4 - 1);
      round.slots[s].putts[h] = 2;
    }
  }
  if (!isSaved(addRound(round, 0))) return 0;
  GameSet set;
  if (!bench::addTwentyGames(round, set)) return 0;
  if (!isSaved(saveGameSet(set)) || !isSaved(saveRound(round))) return 0;
  return round.id;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char pattern[] = "/tmp/cbbench.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) return 1;
  const std::string folder = made;
  setDataFolder(folder);
  int created = 0;
  if (CbOpenGolfDatabases(&created) != 1) return 1;
  writeRoundOptions(0);
  const uint32_t round = makeRound();
  initWindowing(argc, argv);
  startUserInterface();
  ShellSession session;  // the round in play, as the program's start-up holds it
  createMainWindow(mainWindowProc);
  setMessageBoxHook([](const MessageBoxCall& c) { return messageBoxDefault(c.flags); });
  if (round == 0 || !resumeRound(round)) {
    std::fprintf(stderr, "bench_hole_view: the round did not open\n");
    return 1;
  }
  Window* view = mainView();
  processEvents();
  const int count = 200;
  int typed = 0;
  // A score typed into the fifth row's field on the hole in play, then the view painted.
  const double keystroke = microsPerCall(count, [&] {
    focusItem(view, id::strokes1 + 4);
    typeText(view, id::strokes1 + 4, (++typed % 2) ? u"5" : u"4");
    processEvents();
  });
  // The same controls painted again with nothing worked out.
  const std::vector<int> controls = [] {
    std::vector<int> out{id::holeList, id::teeList, id::elapsed, id::info, id::gameList};
    for (int r = 0; r < 5; ++r)
      for (int first : {id::name1, id::total1, id::strokes1, id::putts1, id::marks1, id::shots1,
                        id::points1, id::status1})
        out.push_back(first + r);
    return out;
  }();
  const double repaint = microsPerCall(count, [&] {
    for (int c : controls) redrawItem(view, c);
    processEvents();
  });
  // The keystroke's own work: the entry stored and every text worked out, nothing painted.
  const double work = microsPerCall(count, [&] {
    focusItem(view, id::strokes1 + 4);
    typeText(view, id::strokes1 + 4, (++typed % 2) ? u"5" : u"4");
  });
  processEvents();
  const double ratio = keystroke / repaint;
  std::printf("%-44s %10s\n", "hole view, 5 players, 20 games", "us");
  std::printf("%-44s %10.1f\n", "one keystroke, view refreshed and painted", keystroke);
  std::printf("%-44s %10.1f\n", "  of which stored and worked out", work);
  std::printf("%-44s %10.1f\n", "the same view painted, nothing worked out", repaint);
  std::printf("%-44s %10.2f  (target at most 2)\n", "ratio", ratio);
  destroyMainWindow();
  CbCloseGolfDatabases();
  closeStoreConnection();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return ratio <= 2.0 ? 0 : 1;
}
