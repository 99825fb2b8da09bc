#include "stats/screens/posting_screens.h"

#include "courses/screens/course_screens.h"
#include "kit/commands.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "records/course_record.h"
#include "records/round_record.h"

namespace cb {

extern const ScreenDef kPostingScreen;
extern const ScreenDef kHoleHistoryScreen;
void registerHoleHistoryPainters();

namespace {

// Both screens show a loaded round: without one there is nothing to post or look back on.
bool roundLoaded() { return session().round.id != 0; }

intptr_t openPosting(Window* owner, intptr_t param) {
  if (!roundLoaded()) {
    beep();
    return 0;
  }
  return runScreen(owner, kPostingScreen, param);
}

// Over the hole view, which steps aside while it runs, as for the hole's other screens.
intptr_t openHoleHistory(Window* owner, intptr_t hole) {
  if (!roundLoaded() || !validHole(static_cast<int>(hole))) {
    beep();
    return 0;
  }
  return runOverRound(owner, kHoleHistoryScreen, hole);
}

}  // namespace

void registerPostingScreens() {
  registerHoleHistoryPainters();
  registerScreen(kPostingScreen, openPosting);
  registerScreen(kHoleHistoryScreen, openHoleHistory);
  registerCommand(cmd::holeHistory, openHoleHistory);
}

}  // namespace cb
