/*
 * Runs dbus-daemon as a child process on a configuration written to a temporary folder, learns its
 * address through a pipe, and ends it with the object.
 */
#include "support/private_bus.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cb::test {

PrivateBus::PrivateBus() {
  const std::string config = dir_.file("bus.conf");
  writeFile(config,
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
            "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" +
                dir_.path() +
                "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                "<allow own=\"*\"/></policy></busconfig>\n");
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // The copy on stdout stays open across exec; the pipe's own ends close by O_CLOEXEC.
    dup2(out[1], STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);  // its complaints about fd limits and such
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    execlp("dbus-daemon", "dbus-daemon", ("--config-file=" + config).c_str(), "--print-address",
           "--nofork", static_cast<char*>(nullptr));
    // Reached only when exec fails; the pipe then closes and the address stays empty.
    _exit(127);
  }
  // While the parent held this end, the read below would never see the end of a failed daemon's
  // output.
  close(out[1]);
  // The daemon prints its address once it listens.
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
  close(out[0]);
}

PrivateBus::~PrivateBus() {
  // Without a child pid_ is -1, and kill(-1) would signal every process it may.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace cb::test
