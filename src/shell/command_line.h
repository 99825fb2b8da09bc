// The program's command line: our own options first (--data DIR, --show-help, --help,
// --version), then the
// forms the desktop companion and the file manager use, tried in this order.
#pragma once

#include <string>
#include <vector>

namespace cb {

struct CommandLine {
  enum Form { normal, exitRunning, desktopSync, courseFile, help, version, bad } form = normal;
  std::string dataFolder;  // --data, empty when not given
  std::string argument;    // the rest of the line, as one string
  std::string error;       // for bad
  bool showHelp = false;   // --show-help: start with the help shown
};

CommandLine parseCommandLine(const std::vector<std::string>& args);  // args without argv[0]
const char* commandLineUsage();

// Whether a second process should run (no window, one job) for this form.
bool isHandOverForm(CommandLine::Form form);

}  // namespace cb
