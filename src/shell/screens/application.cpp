// The program from its command line to its end: the hand-over forms as second processes, and the
// normal start with its fixed order of start-up and shutdown.
#include "shell/screens/application.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "courses/course_import.h"
#include "gps/gps_receiver.h"
#include "kit/message_box.h"
#include "kit/screen_ask.h"
#include "platform/database.h"
#include "platform/help.h"
#include "platform/locale.h"
#include "platform/power.h"
#include "platform/window.h"
#include "program_version.h"
#include "rounds/screens/round_views.h"
#include "shell/command_line.h"
#include "shell/instance.h"
#include "shell/screens/main_window.h"
#include "shell/screens/shell_screens.h"
#include "shell/screens/ui_start.h"
#include "store/settings.h"
#include "store/store.h"
#include "sync/desktop_sync.h"
#include "text/text_ids.h"

namespace cb {
namespace {

Instance gInstance;

// Said when a copy holds the data folder but does not answer, rather than claiming success.
constexpr char16_t kCopyNotAnswering[] =
    u"Caddiebrain is already running on this data folder but does not answer.";

void reportCopyNotAnswering() {
  std::fprintf(stderr, "caddiebrain: %s\n", wideToUtf8(kCopyNotAnswering).c_str());
}

// Every form ends here, whichever way it went: the store is closed and its log merged into
// caddiebrain.db, so that the file alone holds everything (a copy of it is a whole copy).
int closeStoreAndExit(int status) {
  CbCloseGolfDatabases();
  if (!closeStoreConnection()) {
    std::fprintf(stderr,
                 "caddiebrain: the latest changes are still in %s-wal (is the disk full?); "
                 "keep that file beside the store: the next start takes them in\n",
                 storeFilePath().c_str());
  }
  return status;
}

// A message from a second process reaches the running copy here.
void instanceReadable() {
  int connection = -1;
  auto message = acceptInstanceMessage(gInstance.listenFd, &connection);
  if (!message) return;
  if (std::getenv("CADDIEBRAIN_TRACE_INSTANCE")) {
    static const char* kNames[] = {"close", "front", "course"};
    std::fprintf(stderr, "instance: %s\n", kNames[message->kind]);
  }
  switch (message->kind) {
    case InstanceMessage::close:
      answerInstance(connection, true);
      postMessage(mainWindow(), WM_CLOSE);  // from any screen, a modal one included
      break;
    case InstanceMessage::front:
      bringToFront();
      answerInstance(connection, true);
      break;
    case InstanceMessage::course: {
      bool stored = CbFindRecord(kCourseDb, message->courseId).has_value();
      answerInstance(connection, stored);
      if (stored) {
        bringToFront();
        postMessage(mainWindow(), WM_USER, 0, static_cast<intptr_t>(message->courseId));
      }
      break;
    }
  }
}

int exitRunningCopy() {
  InstanceAnswer answer = sendToRunningInstance("close");
  if (answer == InstanceAnswer::unreachable) reportCopyNotAnswering();
  // No copy running: nothing to do, and that is fine.
  return answer == InstanceAnswer::none || answer == InstanceAnswer::done ? 0 : 1;
}

void onStopSignal(int) { interruptDesktopSync(); }

int desktopSync() {
  // A copy that keeps the store open must not see it replaced under it.
  if (sendToRunningInstance("close") == InstanceAnswer::unreachable) {
    reportCopyNotAnswering();
    return 1;
  }
  // Asked to stop (the desktop giving up, a logout, Ctrl+C): the exchange ends as if the desktop
  // had hung up, so that the store is left whole and closed rather than cut off mid-way.
  struct sigaction stop {};
  stop.sa_handler = onStopSignal;
  sigemptyset(&stop.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &stop, nullptr);
  return runDesktopSync(screenAsk(nullptr));
}

int courseFile(int& argc, char** argv, const std::string& path) {
  initWindowing(argc, argv);  // the import's messages show when there is a display
  startUserInterface();
  uint32_t id = 0;
  if (!isSaved(importCourseFileFromCommandLine(path, screenAsk(nullptr), &id))) return 1;
  InstanceAnswer answer = sendToRunningInstance("front");
  if (answer == InstanceAnswer::unreachable) {
    reportCopyNotAnswering();
    return 1;
  }
  if (answer != InstanceAnswer::none) sendToRunningInstance("course " + std::to_string(id));
  return 0;
}

// The first screen (or the main view) is up: timing runs (bench/) stop here.
void exitAtFirstScreen(Window*) {
  processEvents();
  destroyMainWindow();
}

// Memory runs (bench/) pass the start-up About screen as Done would, to settle on the round list.
void passFirstScreen(Window* about) {
  setDialogHook(nullptr);
  processEvents();
  endDialog(about, 1);
}

// A stop asked from outside (a logout, the service manager, kill) ends the program as closing
// its window does: what the view holds is saved and the store closed whole, its write-ahead log
// merged. The handler only writes a byte; the window's loop does the rest.
int gStopPipe[2] = {-1, -1};

void onWindowStopSignal(int) {
  const int saved = errno;
  if (gStopPipe[1] >= 0) (void)!write(gStopPipe[1], "s", 1);
  errno = saved;
}

void stopOnSignals() {
  if (gStopPipe[0] < 0 && pipe2(gStopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  watchFd(gStopPipe[0], [] {
    char drained[16];
    while (read(gStopPipe[0], drained, sizeof drained) > 0) {
    }
    if (!closingDown()) destroyMainWindow();
  });
  struct sigaction stop {};
  stop.sa_handler = onWindowStopSignal;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &stop, nullptr);
}

// Without a display the window layer runs offscreen; chosen here, before the start-up's second
// thread runs, since the environment must not change under a thread that reads it.
void chooseWindowPlatform() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!platform || !*platform) && (!display || !*display) && (!wayland || !*wayland))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

int normalStart(int& argc, char** argv, bool withHelp) {
  ShellSession programSession;  // the open round and the run's choices, until the program ends
  chooseWindowPlatform();
  // The running copy is claimed and the store opened on a second core, and the font
  // configuration read on a third, while the window system starts; the store is free again when
  // its thread ends, and taken up by this one. A copy already running is told only then, which
  // costs a second start the window system's start. Started by a launcher that asked for a
  // startup notice, the window system takes the notice out of the environment as it starts, and
  // no other thread may read the environment during that write: the helpers then start after it.
  InstanceClaim claim = InstanceClaim::failed;
  bool opened = false;
  std::thread storeOpening;
  auto startHelpers = [&] {
    storeOpening = std::thread([&claim, &opened] {
      claim = claimInstance(&gInstance);
      int created = 0;
      opened = claim == InstanceClaim::claimed && CbOpenGolfDatabases(&created);
    });
    primeFonts();
  };
  const bool besideWindowStart = !startWritesEnvironment();
  if (besideWindowStart) startHelpers();
  initWindowing(argc, argv);
  if (!besideWindowStart) startHelpers();
  storeOpening.join();
  if (claim == InstanceClaim::otherRunning &&
      sendToRunningInstance("front") != InstanceAnswer::unreachable)
    return 0;
  startUserInterface();
  if (claim == InstanceClaim::otherRunning) {  // never a second copy on one store
    messageBoxText(nullptr, MB_ICONSTOP, kCopyNotAnswering, u"Caddiebrain");
    return 1;
  }
  if (claim == InstanceClaim::failed || !opened) {
    // A file that is not ours, or is too new, is named; anything else is the usual message.
    StoreProblem problem = storeProblem();
    if (problem == StoreProblem::notOurs || problem == StoreProblem::newerVersion ||
        problem == StoreProblem::busy) {
      messageBoxText(nullptr, MB_ICONSTOP, utf8ToWide(storeProblemText()), u"Caddiebrain");
    } else {
      messageBox(nullptr, MB_ICONSTOP, txt::cannotOpenStore);
    }
    releaseInstance(&gInstance);
    return 1;
  }
  if (!createMainWindow(mainWindowProc)) {
    CbCloseGolfDatabases();
    releaseInstance(&gInstance);
    return 1;
  }
  loadRoundOptions();
  lowerInputPanel();
  if (gInstance.listenFd >= 0) watchFd(gInstance.listenFd, instanceReadable);
  stopOnSignals();
  // Timing runs that measure the start up to the golfer's own view (the round list, or the hole
  // view of the round left open) pass the About screen as memory runs do.
  const bool exitAtMainView = std::getenv("CADDIEBRAIN_EXIT_AT_MAIN_VIEW") != nullptr;
  if (std::getenv("CADDIEBRAIN_EXIT_AT_FIRST_SCREEN"))
    setDialogHook(exitAtFirstScreen);
  else if (exitAtMainView || std::getenv("CADDIEBRAIN_PASS_FIRST_SCREEN"))
    setDialogHook(passFirstScreen);
  runScreen(nullptr, kAboutScreen, 1);
  uint32_t startup = dwordSetting(kStartupRoundValue);
  if (!closingDown() && (startup == 0 || !resumeRound(startup))) showRoundList();
  // Runs that pass the first screen (memory runs, tests) hear which screen the golfer got.
  if (std::getenv("CADDIEBRAIN_PASS_FIRST_SCREEN") && screenOf(mainView()))
    std::fprintf(stderr, "start: %s\n", screenOf(mainView())->name);
  if (exitAtMainView && mainView()) exitAtFirstScreen(mainView());
  if (withHelp && mainView()) {
    const bool found = openHelp(nullptr);
    if (std::getenv("CADDIEBRAIN_PASS_FIRST_SCREEN"))
      std::fprintf(stderr, "help: %s%s\n", helpFilePath().c_str(), found ? "" : " (not found)");
  }
  int status = 0;
  if (mainView()) status = runMessageLoop();
  // Shutdown, in order: the receiver, the window, then the store; the desktop may sleep again.
  keepAwake(false);
  closeGps();
  destroyMainWindow();
  if (gInstance.listenFd >= 0) unwatchFd(gInstance.listenFd);
  releaseInstance(&gInstance);
  CbCloseGolfDatabases();
  return status;
}

}  // namespace

int runApplication(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine line = parseCommandLine(args);
  switch (line.form) {
    case CommandLine::help:
      std::fputs(commandLineUsage(), stdout);
      return 0;
    case CommandLine::version:
      std::puts("caddiebrain " CB_VERSION);
      return 0;
    case CommandLine::bad:
      std::fprintf(stderr, "caddiebrain: %s\n%s", line.error.c_str(), commandLineUsage());
      return 2;
    default:
      break;
  }
  if (!line.dataFolder.empty()) setDataFolder(line.dataFolder);
  switch (line.form) {
    case CommandLine::exitRunning:
      return closeStoreAndExit(exitRunningCopy());
    case CommandLine::desktopSync:
      return closeStoreAndExit(desktopSync());
    case CommandLine::courseFile:
      return closeStoreAndExit(courseFile(argc, argv, line.argument));
    default:
      return closeStoreAndExit(normalStart(argc, argv, line.showHelp));
  }
}

}  // namespace cb
