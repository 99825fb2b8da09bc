#include "rounds/screens/round_views.h"

#include "courses/course_record.h"
#include "kit/dialogs.h"
#include "kit/views.h"
#include "rounds/round_list.h"
#include "rounds/round_record.h"
#include "text/message_box.h"
#include "text/times.h"

namespace cb {

bool resumeRound(uint32_t id) {
  if (!openRound(id)) return false;
  static constexpr int kViewOf[] = {dlg::roundPlayers, dlg::holeView, dlg::summary};
  if (switchToView(kViewOf[static_cast<int>(viewForRound())])) return true;
  forgetOpenRound();  // its screen is not there: the round is not open after all
  return false;
}

void showRoundList() { switchToView(dlg::roundList); }

void closeRound() {
  forgetOpenRound();
  showRoundList();
  if (auto ad = checkCourseAd(currentCourse(), timeNow())) {
    std::u16string text = ad->headline;
    if (!ad->body.empty()) text += u"\n\n" + ad->body;
    messageBoxText(mainView(), MB_OK | MB_ICONINFORMATION, text, u"Caddiebrain");
  }
}

}  // namespace cb
