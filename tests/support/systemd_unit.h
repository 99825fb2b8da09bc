// Checking an installed systemd unit as systemd would load it, on a machine whose files are
// those under a scratch root (a DESTDIR install, an unpacked package).
#pragma once

#include <string>

#include "support/run_program.h"

namespace cb::test {

// Whether systemd-analyze is there to check with (the systemd package).
bool systemdAnalyzeAvailable();

// `systemd-analyze verify --root ROOT` on the unit at unitPath inside root, its manual pages
// looked up in root too. What every system has besides the package (the base targets a service
// starts after, kill) is copied in from this machine first. Both streams are in out.
ProgramRun verifyUnit(const std::string& root, const std::string& unitPath);

}  // namespace cb::test
