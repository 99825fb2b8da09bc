// One desktop session: listen on the sync port, start the handheld program (or wait for one to
// connect), run a backup or a restore over the link, and see the handheld end cleanly.
#pragma once

#include <iosfwd>
#include <string>

namespace cb::desktop {

struct DesktopOptions {
  std::string command;     // "backup" or "restore"
  std::string folder;      // the backup folder
  std::string handheld;    // the program to start; empty: caddiebrain beside this one
  std::string dataFolder;  // passed on to the handheld as --data
  std::string listen = "127.0.0.1";
  int port = -1;  // -1: $CADDIEBRAIN_SYNC_PORT, else 2048; 0: any free port
  bool wait = false;
  int timeoutMs = 2 * 60 * 1000;
};

// Parses the command line (without argv[0]); false with *error on a bad one.
bool parseDesktopArguments(int argc, char** argv, DesktopOptions* options, std::string* error);
const char* desktopUsage();

// Runs the session; progress lines go to out, the failure to err. The exit status.
int runDesktop(const DesktopOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cb::desktop
