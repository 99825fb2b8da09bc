// caddiebrain-gallery [DIR]: writes a PNG of every screen in portrait and landscape, shown over a
// small sample store, into DIR (build/gallery by default).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/database.h"
#include "platform/window.h"
#include "program_version.h"
#include "rounds/round_list.h"
#include "rounds/round_record.h"
#include "sample_store.h"
#include "kit/registry.h"
#include "kit/views.h"
#include "shell/screens/main_window.h"
#include "shell/screens/ui_start.h"
#include "text/message_box.h"
#include "store/settings.h"
#include "store/store.h"
#include "text/message_box.h"

namespace fs = std::filesystem;
using namespace cb;

namespace {

// The round in play of the sample store becomes the open round (timer, preferences).
void openSampleRound() {
  for (uint32_t id : CbRecordIds(kRoundDb)) {
    RoundRecord r{};
    if (CbReadRecord(kRoundDb, &r, sizeof r, id) && r.startTime && !r.finishTime) {
      loadSelectedRound(id, true);
      return;
    }
  }
}

bool shoot(const ScreenDef& s, const std::string& file) {
  bool ok = false;
  if (s.kind == ScreenKind::view) {
    if (!switchToView(s, s.sampleParam)) return false;
    processEvents();
    return saveScreenshot(file) == 1;
  }
  setDialogHook([&](Window* d) {
    processEvents();
    ok = saveScreenshot(file) == 1;
    endDialog(d, 0);
  });
  runScreen(mainView(), s, s.sampleParam);
  setDialogHook(nullptr);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--version") {
    std::puts("caddiebrain-gallery " CB_VERSION);
    return 0;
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
  if (!CbOpenGolfDatabases(&created) || !fillSampleStore()) {
    std::fprintf(stderr, "gallery: cannot make the sample store in %s\n", data.c_str());
    return 1;
  }
  initWindowing(argc, argv);
  startUserInterface();
  createMainWindow(mainWindowProc);
  setMenuHook([](Window*, const std::vector<MenuEntry>&) { return 0; });
  setMessageBoxHook([](const MessageBoxCall& c) { return messageBoxDefault(c.flags); });
  openSampleRound();
  int failures = 0;
  const std::vector<const ScreenDef*> screens = registeredScreens();
  for (const ScreenDef* s : screens) {
    for (bool landscape : {false, true}) {
      setScreenSize(landscape ? 320 : 240, landscape ? 240 : 320);
      std::string file = out + "/" + s->name + (landscape ? "_landscape.png" : "_portrait.png");
      if (!shoot(*s, file)) {
        std::fprintf(stderr, "gallery: %s failed\n", file.c_str());
        ++failures;
      }
    }
  }
  destroyMainWindow();
  CbCloseGolfDatabases();
  closeStoreConnection();
  fs::remove_all(data, ec);
  std::printf("gallery: %zu screens written to %s\n", screens.size(), out.c_str());
  return failures ? 1 : 0;
}
