// The templates and procedures of the shell's screens, for the gallery and the layout test.
#pragma once

#include "platform/window.h"

namespace cb {

extern const TemplateSet kAboutScreen;
extern DialogProc const kAboutProc;
extern const TemplateSet kPreferencesScreen;
extern DialogProc const kPreferencesProc;
extern const TemplateSet kRoundTimerScreen;
extern DialogProc const kRoundTimerProc;

}  // namespace cb
