// The templates and procedures of the round screens, for the gallery and the layout test.
#pragma once

#include "platform/window.h"

namespace cb {

extern const TemplateSet kRoundListScreen;
extern DialogProc const kRoundListProc;
extern const TemplateSet kNewRoundScreen;
extern DialogProc const kNewRoundProc;
extern const TemplateSet kUnitQuestionScreen;
extern DialogProc const kUnitQuestionProc;

Window* makeNewRoundView();
// Registers the round list and the new round screen as views.
void registerRoundScreens();

}  // namespace cb
