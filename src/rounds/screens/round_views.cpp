/*
 * Opens a stored round into the shared session and shows the view that fits its state, or puts the
 * open round away and returns to the list. A round whose view fails to open is forgotten again.
 */
#include "rounds/screens/round_views.h"

#include "gps/gps_receiver.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "kit/views.h"
#include "platform/window.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "text/times.h"

namespace cb {

bool resumeRound(uint32_t id, Window* owner, bool* told) {
  bool explained = false;
  const bool opened = openRound(session(), id, screenAsk(owner, &explained)) == 1;
  if (told != nullptr) *told = explained;
  if (!opened) return false;
  // Indexed by viewForRound's result, so the order must match that enum's.
  static constexpr int kViewOf[] = {dlg::roundPlayers, dlg::holeView, dlg::summary};
  intptr_t shown = 0;
  if (openScreen(kViewOf[static_cast<int>(viewForRound(session().round))], mainView(), 0, &shown) &&
      shown == 1)
    return true;
  forgetOpenRound(session());  // its screen is not there: the round is not open after all
  return false;
}

void showRoundList() { switchToView(dlg::roundList); }

void closeRound() {
  closeGps();  // the receiver belongs to the round in play
  forgetOpenRound(session());
  showRoundList();
  // The course is read after forgetOpenRound, so that call has to leave it in the session.
  if (auto ad = checkCourseAd(session().course, timeNow()))
    openScreen(dlg::courseMessage, mainView(), &*ad);
}

}  // namespace cb
