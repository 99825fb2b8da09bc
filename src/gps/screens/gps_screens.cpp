#include "gps/screens/gps_screens.h"

#include "courses/screens/course_screens.h"
#include "gps/screens/gps_screen_common.h"
#include "kit/commands.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "records/course_record.h"
#include "records/round_record.h"

namespace cb {

extern const ScreenDef kGpsViewScreen;
extern const ScreenDef kGpsSurveyScreen;
extern const ScreenDef kGpsSetupScreen;

namespace {

// The view of the open round's course for a tee; over the hole view it hides that view.
intptr_t openGpsView(Window* owner, intptr_t tee) {
  if (session().round.id == 0 || session().course.id == 0 || !validTee(static_cast<int>(tee))) {
    beep();
    return 0;
  }
  return runOverRound(owner, kGpsViewScreen, tee);
}

}  // namespace

void registerGpsScreens() {
  registerPaintedClass(kGpsGraphicClass, paintGpsGraphic);
  registerPaintedClass(kGpsStatusClass, paintGpsStatus);
  registerScreen(kGpsViewScreen, openGpsView);
  registerScreen(kGpsSurveyScreen);
  registerScreen(kGpsSetupScreen);
  registerCommand(cmd::gps, openGpsView);
}

}  // namespace cb
