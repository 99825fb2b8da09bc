// The program from its command line to its end: the hand-over forms as second processes, and the
// normal start with its fixed order of start-up and shutdown.
#include "shell/screens/application.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "courses/course_import.h"
#include "gps/gps_receiver.h"
#include "platform/database.h"
#include "platform/locale.h"
#include "platform/window.h"
#include "program_version.h"
#include "shell/command_line.h"
#include "shell/instance.h"
#include "text/message_box.h"
#include "kit/screen_ask.h"
#include "rounds/screens/round_views.h"
#include "shell/screens/main_window.h"
#include "shell/screens/shell_screens.h"
#include "shell/screens/ui_start.h"
#include "store/settings.h"
#include "store/store.h"
#include "sync/desktop_sync.h"

namespace cb {
namespace {

Instance gInstance;

// Said when a copy holds the data folder but does not answer, rather than claiming success.
constexpr char16_t kCopyNotAnswering[] =
    u"Caddiebrain is already running on this data folder but does not answer.";

void reportCopyNotAnswering() {
  std::fprintf(stderr, "caddiebrain: %s\n", wideToUtf8(kCopyNotAnswering).c_str());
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

int desktopSync() {
  // A copy that keeps the store open must not see it replaced under it.
  if (sendToRunningInstance("close") == InstanceAnswer::unreachable) {
    reportCopyNotAnswering();
    return 1;
  }
  return runDesktopSync(screenAsk(nullptr));
}

int courseFile(int& argc, char** argv, const std::string& path) {
  initWindowing(argc, argv);  // the import's messages show when there is a display
  startUserInterface();
  uint32_t id = 0;
  if (!importCourseFileFromCommandLine(path, screenAsk(nullptr), &id)) return 1;
  InstanceAnswer answer = sendToRunningInstance("front");
  if (answer == InstanceAnswer::unreachable) {
    reportCopyNotAnswering();
    return 1;
  }
  if (answer != InstanceAnswer::none) sendToRunningInstance("course " + std::to_string(id));
  return 0;
}

// The first screen is up: timing runs (bench/) stop here.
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

int normalStart(int& argc, char** argv) {
  InstanceClaim claim = claimInstance(&gInstance);
  if (claim == InstanceClaim::otherRunning &&
      sendToRunningInstance("front") != InstanceAnswer::unreachable)
    return 0;
  initWindowing(argc, argv);
  startUserInterface();
  if (claim == InstanceClaim::otherRunning) {  // never a second copy on one store
    messageBoxText(nullptr, MB_ICONSTOP, kCopyNotAnswering, u"Caddiebrain");
    return 1;
  }
  int created = 0;
  if (claim == InstanceClaim::failed || !CbOpenGolfDatabases(&created)) {
    messageBox(nullptr, MB_ICONSTOP, 7044);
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
  if (std::getenv("CADDIEBRAIN_EXIT_AT_FIRST_SCREEN"))
    setDialogHook(exitAtFirstScreen);
  else if (std::getenv("CADDIEBRAIN_PASS_FIRST_SCREEN"))
    setDialogHook(passFirstScreen);
  runScreen(nullptr, kAboutScreen, 1);
  uint32_t startup = dwordSetting(kStartupRoundValue);
  if (!closingDown() && (startup == 0 || !resumeRound(startup))) showRoundList();
  int status = 0;
  if (mainView()) status = runMessageLoop();
  // Shutdown, in order: the receiver, the window, then the store.
  closeGps();
  destroyMainWindow();
  if (gInstance.listenFd >= 0) unwatchFd(gInstance.listenFd);
  releaseInstance(&gInstance);
  CbCloseGolfDatabases();
  closeStoreConnection();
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
      return exitRunningCopy();
    case CommandLine::desktopSync:
      return desktopSync();
    case CommandLine::courseFile:
      return courseFile(argc, argv, line.argument);
    default:
      return normalStart(argc, argv);
  }
}

}  // namespace cb
