// caddiebrain-courseserver: serves a folder of course files to the program's course search and
// download, for a club or a group that keeps its own courses. Runs until interrupted.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "course_index.h"
#include "course_server.h"
#include "program_version.h"

namespace {

using namespace cb;

constexpr const char* kUsage =
    "usage: caddiebrain-courseserver --courses DIR [--port N] [--listen ADDRESS] [--key HEX]\n"
    "       caddiebrain-courseserver --help | --version\n"
    "\n"
    "Answers the course search and download of Caddiebrain from the course files (*.gdx,\n"
    "plain or enciphered) in DIR, which it reads again when they change and on SIGHUP.\n"
    "\n"
    "  --courses DIR     the folder of course files (required)\n"
    "  --port N          the port to listen on (default 8080; 0 picks a free one)\n"
    "  --listen ADDRESS  the address to listen on (default 127.0.0.1; 0.0.0.0 for every one)\n"
    "  --key HEX         the course key as 32 hex digits; by default $CADDIEBRAIN_COURSE_KEY\n"
    "                    (refused when malformed), else the program's own key (the\n"
    "                    environment keeps it out of the process list)\n"
    "\n"
    "The program looks for its course server at http://localhost on port 80. Either run this\n"
    "on port 80, or point the program at it with the CourseServer setting or the environment\n"
    "variable CADDIEBRAIN_COURSE_SERVER, e.g. CADDIEBRAIN_COURSE_SERVER=http://host:8080.\n"
    "One line per request goes to standard error.\n";

// Returns the exit status so that main can end with it in one statement: 2 for a wrong command
// line, against 1 when the server cannot start.
int usageError(const std::string& why) {
  std::fprintf(stderr, "caddiebrain-courseserver: %s\n%s", why.c_str(), kUsage);
  return 2;
}

std::optional<int> portNumber(const std::string& text) {
  // Five digits reach 99999 at most, which fits an int, so the sum below cannot overflow; the
  // range test after the loop then turns down 65536 and above.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port > 65535) return std::nullopt;
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string folder;
  std::string address = "127.0.0.1";
  int port = 8080;
  // A malformed key in the environment is refused as a malformed --key is, unless --key is given.
  std::optional<CourseKey> key = courseTextKey();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("caddiebrain-courseserver " CB_VERSION);
      return 0;
    }
    const bool takesValue =
        arg == "--courses" || arg == "--port" || arg == "--listen" || arg == "--key";
    if (!takesValue) return usageError("unknown argument " + arg);
    if (i + 1 >= args.size()) return usageError(arg + " needs a value");
    const std::string& value = args[++i];
    if (arg == "--courses") {
      folder = value;
    } else if (arg == "--listen") {
      address = value;
    } else if (arg == "--port") {
      std::optional<int> number = portNumber(value);
      if (!number) return usageError("--port takes a number from 0 to 65535");
      port = *number;
    } else {
      std::optional<CourseKey> given = parseCourseKey(value);
      if (!given) return usageError("--key takes 32 hex digits");
      key = *given;
    }
  }
  if (folder.empty()) return usageError("--courses DIR is required");
  if (!key) return usageError("CADDIEBRAIN_COURSE_KEY takes 32 hex digits (or 16 characters)");

  // The signals it answers are taken by this thread alone: blocked before the server's threads
  // start, so that they inherit the mask.
  sigset_t taken;
  sigemptyset(&taken);
  sigaddset(&taken, SIGINT);
  sigaddset(&taken, SIGTERM);
  sigaddset(&taken, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &taken, nullptr);

  CourseServer server;
  const int bound = server.start(folder, *key, address, port);
  if (bound < 0) return 1;
  std::fprintf(stderr, "caddiebrain-courseserver %s: listening on %s port %d, %zu courses\n",
               CB_VERSION, address.c_str(), bound, server.courseCount());
  std::fflush(stderr);

  // SIGHUP reads the folder again (a service's reload); SIGINT or SIGTERM end it.
  for (int signal = 0; sigwait(&taken, &signal) == 0 && signal == SIGHUP;) server.rebuildIndex();
  server.stop();
  return 0;
}
