/*
 * Supplies the table of screens for a gallery, each entry tying a name to a screen definition and
 * a proc constant, some with further values.
 */
#include "infrared/screens/beam_screens.h"
#include "rounds/screens/round_screens.h"
#include "shell/gallery.h"
#include "shell/screens/shell_screens.h"

namespace cb {

const std::vector<GalleryScreen>& galleryScreens() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<GalleryScreen> screens = {
      {"about", &kAboutScreen, kAboutProc, 1},
      {"round_list", &kRoundListScreen, kRoundListProc, 0, true},
      {"unit_question", &kUnitQuestionScreen, kUnitQuestionProc},
      {"new_round", &kNewRoundScreen, kNewRoundProc, 0, true},
      {"preferences", &kPreferencesScreen, kPreferencesProc},
      {"round_timer", &kRoundTimerScreen, kRoundTimerProc},
      {"beam_receive", &kReceiveBeamScreen, kBeamWaitProc},
      {"beam_send", &kSendBeamScreen, kBeamWaitProc},
  };
  return screens;
}

}  // namespace cb
