// caddiebrain-gallery [DIR]: writes a PNG of every screen in portrait and landscape, shown over a
// small sample store, into DIR (build/gallery by default).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "course_server.h"
#include "courses/course_text.h"
#include "courses/course_text_writer.h"
#include "demo/demo_store.h"
#include "gps/gps_receiver.h"
#include "kit/message_box.h"
#include "kit/registry.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "kit/views.h"
#include "platform/database.h"
#include "platform/window.h"
#include "program_version.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "shell/screens/main_window.h"
#include "shell/screens/ui_start.h"
#include "store/settings.h"
#include "store/store.h"
#include "text/times.h"

namespace fs = std::filesystem;
using namespace cb;

namespace {

// Opens the screen's sample round as resuming it would (round, course and game set), with the
// clock at a moment of its play: thirteen minutes a hole played, so the elapsed time and the
// greyed times are those of a golfer looking during the round (or, when it is over, at its end).
// The screen's sample (kit/sample.h) says which round; the round of five in play otherwise.
void openSampleRound(const ScreenDef& s, const SampleRounds& rounds) {
  const uint32_t id = rounds.*(s.sample ? s.sample->round : ScreenSample{}.round);
  if (openRound(session(), id) != 1) return;
  const RoundRecord& round = session().round;
  if (round.finishTime != 0) {
    setClockOverride(round.finishTime);
    return;
  }
  int played = 0;
  for (int h = 0; h < kHoleCount; ++h) played += isHoleScored(round, 0, h) ? 1 : 0;
  setClockOverride(round.startTime + uint32_t(played) * 13 * 60);
}

// A screen that waits for an answer as it opens is pictured once its busy control has gone (a
// few seconds at most).
void waitUntilIdle(const ScreenDef& s, Window* w) {
  if (!s.sample || s.sample->busyControl == 0) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (isWindow(w) && isItemVisible(w, s.sample->busyControl) &&
         std::chrono::steady_clock::now() < end) {
    processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The picture of what is shown now, then its other faces.
bool shootFaces(const ScreenDef& s, Window* w, const std::string& file) {
  const ScreenSample sample = s.sample ? *s.sample : ScreenSample{};
  for (int i = 0; i < sample.ticks; ++i) sendMessage(w, WM_TIMER, uintptr_t(sample.tickTimer));
  waitUntilIdle(s, w);
  processEvents();
  bool ok = saveScreenshot(file) == 1;
  const std::string stem = file.substr(0, file.size() - 4);  // without ".png"
  if (sample.monochrome) {
    setColourDisplay(false);
    processEvents();
    ok = saveScreenshot(stem + "_mono.png") == 1 && ok;
    setColourDisplay(true);
  }
  for (const SampleFace& face : sample.faces) {
    for (int command : face.commands) sendCommand(w, command);
    processEvents();
    ok = saveScreenshot(stem + face.suffix + ".png") == 1 && ok;
  }
  return ok;
}

bool shoot(const ScreenDef& s, const std::string& file) {
  bool ok = false;
  if (s.kind == ScreenKind::view) {
    if (!switchToView(s, s.sampleParam)) return false;
    return shootFaces(s, mainView(), file);
  }
  setDialogHook([&](Window* d) {
    ok = shootFaces(s, d, file);
    endDialog(d, 0);
  });
  runScreen(mainView(), s, s.sampleParam);
  setDialogHook(nullptr);
  return ok;
}

// The courses of the sample store published on a course server of our own, as a club would
// publish its library: the course download screen lists them.
int publishSampleCourses(const fs::path& folder, CourseServer& server) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  int n = 0;
  for (uint32_t id : CbRecordIds(kCourseDb)) {
    CourseRecord course{};
    GpsRecord gps{};
    if (loadCourse(id, course) != 1) continue;
    const bool hasGps = course.gpsId != 0 && loadGpsRecord(course, gps) == 1;
    std::FILE* out = std::fopen((folder / ("course" + std::to_string(++n) + ".gdx")).c_str(), "wb");
    if (out == nullptr) return -1;
    const std::string text = courseText(course, hasGps ? &gps : nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  server.setLog([](const std::string&) {});
  return server.start(folder.string(), courseTextKey().value_or(defaultCourseTextKey()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--version") {
    std::puts("caddiebrain-gallery " CB_VERSION);
    return 0;
  }
  if (argc > 2 || (argc > 1 && std::string(argv[1]).rfind('-', 0) == 0)) {
    const bool asked = std::string(argv[1]) == "--help";
    std::fputs(
        "usage: caddiebrain-gallery [DIR]\n"
        "       caddiebrain-gallery --help | --version\n"
        "  writes a PNG of every screen in portrait and landscape into DIR\n"
        "  (build/gallery by default)\n",
        asked ? stdout : stderr);
    return asked ? 0 : 2;
  }
  std::string out = argc > 1 ? argv[1] : "build/gallery";
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("CADDIEBRAIN_SCALE", "2", 0);
  std::error_code ec;
  fs::create_directories(out, ec);
  fs::path data = fs::temp_directory_path() / ("cbgallery." + std::to_string(getpid()));
  fs::remove_all(data, ec);
  fs::create_directories(data, ec);
  setDataFolder(data.string());
  int created = 0;
  ShellSession program;  // the gallery runs the screens as the program does
  if (!CbOpenGolfDatabases(&created) || !isSaved(fillSampleStore(program.get()))) {
    std::fprintf(stderr, "gallery: cannot make the sample store in %s\n", data.c_str());
    return 1;
  }
  CourseServer courses;
  const int coursePort = publishSampleCourses(data / "published", courses);
  if (coursePort > 0)
    setenv("CADDIEBRAIN_COURSE_SERVER", ("http://127.0.0.1:" + std::to_string(coursePort)).c_str(),
           1);
  initWindowing(argc, argv);
  startUserInterface();
  createMainWindow(mainWindowProc);
  setMenuHook([](Window*, const std::vector<MenuEntry>&) { return 0; });
  setMessageBoxHook([](const MessageBoxCall& c) { return messageBoxDefault(c.flags); });
  const SampleRounds rounds = sampleRounds();
  int failures = 0;
  const std::vector<const ScreenDef*> screens = registeredScreens();
  for (const ScreenDef* s : screens) {
    for (bool landscape : {false, true}) {
      setScreenSize(landscape ? 320 : 240, landscape ? 240 : 320);
      openSampleRound(*s, rounds);
      if (s->sample && s->sample->ticks > 0) openGps(kGpsSimulator, 0, 0);
      std::string file = out + "/" + s->name + (landscape ? "_landscape.png" : "_portrait.png");
      if (!shoot(*s, file)) {
        std::fprintf(stderr, "gallery: %s failed\n", file.c_str());
        ++failures;
      }
    }
  }
  courses.stop();
  forgetOpenRound(session());
  setClockOverride(0);
  destroyMainWindow();
  CbCloseGolfDatabases();
  closeStoreConnection();
  fs::remove_all(data, ec);
  std::printf("gallery: %zu screens written to %s\n", screens.size(), out.c_str());
  return failures ? 1 : 0;
}
