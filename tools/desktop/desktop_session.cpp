/*
 * Turns a command line into one backup or restore run and reports it as exit status 0 or 1.
 * Parsing fills the options. The run then opens the listening socket, starts the handheld program
 * or waits for one, and moves a whole store image over the accepted link. A restore reads its
 * folder before anything is started, while a backup writes its folder only after the link has
 * closed properly and a handheld started here has exited with status 0. The child process is owned
 * by a local object, so an early return also stops and reaps it.
 */
#include "desktop_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "backup_folder.h"
#include "desktop_link.h"
#include "platform/sockets.h"
#include "store_image.h"
#include "sync/sync_protocol.h"

// POSIX leaves this declaration to the program; start() copies the child's environment from it.
extern char** environ;

namespace cb::desktop {

// Exit statuses of `caddiebrain -winsocksync` after DONE.
constexpr int kHandheldRecordsNotStored = 3;  // some records refused or not written
constexpr int kHandheldNotCommitted = 4;      // a restore that could not be committed

namespace {

// The handheld program this session started, if any; waited for on every way out.
class Handheld {
 public:
  // Sends SIGTERM and blocks until the child exits. Once finish() or ended() has reaped the child,
  // pid_ is -1 and this does nothing.
  ~Handheld() { finish(true); }
  bool start(const DesktopOptions& options, uint16_t port, std::string* error) {
    std::string program = options.handheld;
    if (program.empty()) {
      std::error_code ec;
      // The link names the running executable, so the default does not depend on the current
      // directory. If it cannot be read, the path is empty and the program becomes plain
      // "caddiebrain".
      program = (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "caddiebrain")
                    .string();
    }
    std::vector<std::string> args = {program};
    if (!options.dataFolder.empty()) args.insert(args.end(), {"--data", options.dataFolder});
    args.push_back("-winsocksync");
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      // Both prefixes are 22 characters long, '=' included. Inherited values are dropped so that
      // the child sees one entry of each name, the one added below.
      if (std::strncmp(*e, "CADDIEBRAIN_SYNC_PEER=", 22) != 0 &&
          std::strncmp(*e, "CADDIEBRAIN_SYNC_PORT=", 22) != 0) {
        env.emplace_back(*e);
      }
    }
    std::string peer =
        options.listen.empty() || options.listen == "0.0.0.0" ? "127.0.0.1" : options.listen;
    env.push_back("CADDIEBRAIN_SYNC_PEER=" + peer);
    env.push_back("CADDIEBRAIN_SYNC_PORT=" + std::to_string(port));
    // These pointers reach into the strings of args and env, so both vectors must be complete by
    // now: a later push_back could move the strings. posix_spawn needs a null pointer at the end
    // of each array.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // posix_spawn does not search PATH, and it returns the error number itself, which is why rc
    // and not errno goes to strerror.
    int rc = ::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (rc != 0) {
      pid_ = -1;
      *error = "cannot start " + program + ": " + std::strerror(rc);
      return false;
    }
    return true;
  }
  bool running() const { return pid_ > 0; }
  // Whether it has ended already (its status is kept).
  bool ended() {
    if (pid_ <= 0) return true;
    // WNOHANG makes waitpid return 0 while the child still runs. Once the child is reaped its pid
    // may be reused, so pid_ is cleared and finish() can no longer signal it.
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    return false;
  }
  // Waits for it; stop asks it to end first. Returns its exit status (0 when none was started).
  int finish(bool stop) {
    if (pid_ > 0) {
      if (stop) ::kill(pid_, SIGTERM);
      // A signal caught by this process can interrupt the wait; only that case is retried.
      while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
    }
    // A child killed by a signal gives 128 plus the signal number, so SIGTERM (15) gives 143. The
    // initial status_ of 0 decodes as a normal exit with 0.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
};

// Polls for a connection so that a child that dies early is noticed before the deadline. Returns
// an invalid socket with *error set on failure.
Socket waitForHandheld(const Socket& listener, Handheld& handheld, int timeoutMs,
                       std::string* error) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Socket link = acceptTcp(listener.fd(), 200);
    if (link.valid()) return link;
    // running() has to be asked first: with --wait there is no child, and ended() answers true for
    // that. After ended() has reaped the child, finish(false) just decodes the kept status.
    if (handheld.running() && handheld.ended()) {
      *error = "the handheld program ended (status " + std::to_string(handheld.finish(false)) +
               ") before it connected";
      return {};
    }
    if (std::chrono::steady_clock::now() > deadline) {
      *error = "no handheld connected in time";
      return {};
    }
  }
}

}  // namespace

const char* desktopUsage() {
  return "usage: caddiebrain-desktop [options] backup DIR\n"
         "       caddiebrain-desktop [options] restore DIR\n"
         "       caddiebrain-desktop --help | --version\n"
         "  backup   copies the handheld's whole store into the folder DIR\n"
         "  restore  replaces the handheld's whole store with the backup in DIR\n"
         "options:\n"
         "  --handheld PATH  the handheld program to start (default: caddiebrain beside this)\n"
         "  --data DIR       the handheld's data folder, passed on to it\n"
         "  --wait           wait for a handheld to connect instead of starting one\n"
         "  --port N         the sync port (default $CADDIEBRAIN_SYNC_PORT or 2048)\n"
         "  --listen ADDR    the address to listen on (default 127.0.0.1)\n"
         "  --timeout SECS   how long to wait for the handheld (default 120)\n";
}

// Stops at the first bad argument, so *o may be partly filled when this returns false. Options and
// the two plain words may come in any order, and a repeated option overrides the earlier one.
bool parseDesktopArguments(int argc, char** argv, DesktopOptions* o, std::string* error) {
  std::vector<std::string> rest;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    // The whole text must be a number within low to high: "12x" is refused because parsing stops
    // at the x.
    auto number = [&](int* out, long low, long high) {
      std::string text;
      if (!value(&text)) return false;
      char* end = nullptr;
      long v = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end != 0 || v < low || v > high) {
        *error = a;
        *error += ": not a valid number: ";
        *error += text;
        return false;
      }
      *out = static_cast<int>(v);
      return true;
    };
    int seconds = 0;
    if (a == "--handheld") {
      if (!value(&o->handheld)) return false;
    } else if (a == "--data") {
      if (!value(&o->dataFolder)) return false;
    } else if (a == "--listen") {
      if (!value(&o->listen)) return false;
    } else if (a == "--port") {
      if (!number(&o->port, 0, 65535)) return false;
    } else if (a == "--timeout") {
      // The upper bound is 2147483 seconds, which keeps the product with 1000 within an int.
      if (!number(&seconds, 1, INT_MAX / 1000)) return false;
      o->timeoutMs = seconds * 1000;
    } else if (a == "--wait") {
      o->wait = true;
    } else if (a.size() > 1 && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 2 || (rest[0] != "backup" && rest[0] != "restore")) {
    *error = "expected backup DIR or restore DIR";
    return false;
  }
  o->command = rest[0];
  o->folder = rest[1];
  // Still negative means that --port was not given; an explicit 0 is kept and asks for any free
  // port. A variable that is unset, not numeric or out of range, such as 70000, gives the default
  // port.
  if (o->port < 0) {
    const char* env = std::getenv("CADDIEBRAIN_SYNC_PORT");
    long v = env != nullptr ? std::strtol(env, nullptr, 10) : 0;
    o->port = v > 0 && v <= 65535 ? static_cast<int>(v) : kDefaultSyncPort;
  }
  if (o->wait && o->port == 0) {
    *error = "--wait needs a fixed --port for the handheld to find";
    return false;
  }
  return true;
}

int runDesktop(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
  auto failed = [&](const std::string& what) {
    err << "caddiebrain-desktop: " << options.command << " failed: " << what << std::endl;
    return 1;
  };
  StoreImage image;
  std::string error;
  const bool backup = options.command == "backup";
  // A backup that cannot be restored whole is refused before the handheld is even started.
  if (!backup && !readBackup(options.folder, image, &error)) {
    return failed(error + "; nothing was sent to the handheld");
  }

  uint16_t port = 0;
  // Listening comes before the start of the child, because port receives the number actually bound
  // and the child is told it through its environment.
  Socket listener = listenTcp(options.listen, static_cast<uint16_t>(options.port), 1, &port);
  if (!listener.valid()) {
    return failed("cannot listen on " + options.listen + " port " + std::to_string(options.port) +
                  ": " + std::strerror(lastSocketError()));
  }
  // Declared before the link, so on an early return the link is destroyed first and the child is
  // stopped after it.
  Handheld handheld;
  if (!options.wait && !handheld.start(options, port, &error)) return failed(error);
  if (options.wait) out << "waiting for a handheld on port " << port << std::endl;
  Socket socket = waitForHandheld(listener, handheld, options.timeoutMs, &error);
  if (!socket.valid()) return failed(error);
  listener.close();  // exactly one handheld per session

  DesktopLink link(std::move(socket), options.timeoutMs);
  auto progress = [&](const std::string& line) { out << line << std::endl; };
  if (backup) {
    // fetchImage leaves its reason in the link, while pushImage composes its own, which also tells
    // what became of the handheld's store.
    if (!fetchImage(link, image, progress)) return failed(link.error());
  } else if (!pushImage(link, image, progress, &error)) {
    return failed(error);
  }
  // After a restore every record was read back; without the handheld's confirmation of the end
  // nobody can say whether it kept them. With it, it had them all.
  const std::string notKnown =
      backup ? "" : "; the state of the handheld's store is not known: run the restore again";
  const std::string confirmed =
      backup ? "" : " after it confirmed the restore and every record was read back from it";
  if (!link.done()) return failed(link.error() + notKnown);
  if (handheld.running()) {
    // No signal is sent here, because ending the child early would replace the status examined
    // below. With --wait there is no status, and the reply to done() is the last word.
    int status = handheld.finish(false);
    // The handheld's exit status tells how the exchange ended for its store.
    if (status == kHandheldNotCommitted && !backup) {
      return failed(
          "the handheld could not store the backup (is its disk full?); its store was left as "
          "it was");
    }
    if (status == kHandheldRecordsNotStored) {
      return failed("the handheld did not store every record it was sent" + confirmed);
    }
    // Status 4 after a backup also ends up here, as does a child killed by a signal.
    if (status != 0) {
      return failed("the handheld program ended with status " + std::to_string(status) + confirmed);
    }
  }
  if (backup) {
    // The same checks a restore makes: a folder that could not be put back is not written.
    if (!checkImage(image, &error)) {
      return failed("the handheld's store cannot be backed up whole: " + error +
                    "; no backup was written");
    }
    if (!writeBackup(options.folder, image, &error)) return failed(error);
    // Items left out are only listed; the backup still counts as complete and the exit status
    // stays 0.
    for (const std::string& what : image.leftOut)
      out << "left out of the backup: " << what << std::endl;
  }
  out << options.command << " complete: " << options.folder << std::endl;
  return 0;
}

}  // namespace cb::desktop
