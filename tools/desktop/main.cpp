/*
 * Answers --help, -h or --version only as the first argument; otherwise parses the command line
 * and returns the session's exit status.
 */
#include <iostream>
#include <string>

#include "desktop_session.h"
#include "program_version.h"

int main(int argc, char** argv) {
  cb::desktop::DesktopOptions options;
  std::string error;
  if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << cb::desktop::desktopUsage();
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--version") {
    std::cout << "caddiebrain-desktop " CB_VERSION "\n";
    return 0;
  }
  // A bad command line exits with 2 before any session starts, its usage on stderr rather than
  // stdout.
  if (!cb::desktop::parseDesktopArguments(argc - 1, argv + 1, &options, &error)) {
    std::cerr << "caddiebrain-desktop: " << error << "\n" << cb::desktop::desktopUsage();
    return 2;
  }
  return cb::desktop::runDesktop(options, std::cout, std::cerr);
}
