// The device setup (dialog 245): which receiver, on which serial port (or a device the golfer
// types: a Bluetooth receiver bound elsewhere, a port the list does not know), whether it stays
// open and keeps the machine awake, and a try of the chosen receiver before the golfer commits.
#include "gps/gps_receiver.h"
#include "gps/gps_setup.h"
#include "gps/gps_view_state.h"
#include "gps/screens/gps_screen_common.h"
#include "gps/screens/gps_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/message_box.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "platform/power.h"
#include "rounds/round_list.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGpsSetupBar = 2036;
constexpr BarDef kBars[] = {
    {kGpsSetupBar, kDone, kCancel},
};

namespace id = ids::gpsSetup;

constexpr ControlTemplate kPortrait[] = {
    {id::deviceLabel, Ctl::text, u"Device:", kBold, 8, 8, 224, 18},
    {id::device, Ctl::spinner, nullptr, 0, 8, 28, 224, 24},
    {id::portLabel, Ctl::text, u"Port:", kBold, 8, 60, 224, 18},
    {id::port, Ctl::spinner, nullptr, 0, 8, 80, 224, 24},
    {id::multiplexer, Ctl::text, u"", kOverlaps | kHidden, 8, 80, 224, 24},
    {id::path, Ctl::edit, nullptr, 0, 8, 108, 224, 22},
    {id::keepOpen, Ctl::check, u"Keep connection open", 0, 8, 138, 224, 22},
    {id::noSuspend, Ctl::check, u"Keep device powered on", 0, 8, 164, 224, 22},
    {id::test, Ctl::button, u"Test", 0, 8, 194, 80, 24},
    {id::testResult, Ctl::text, u"", kMultiLine, 8, 224, 224, 40},
};
constexpr ControlTemplate kLandscape[] = {
    {id::deviceLabel, Ctl::text, u"Device:", kBold, 8, 8, 60, 22},
    {id::device, Ctl::spinner, nullptr, 0, 72, 6, 240, 24},
    {id::portLabel, Ctl::text, u"Port:", kBold, 8, 38, 60, 22},
    {id::port, Ctl::spinner, nullptr, 0, 72, 36, 240, 24},
    {id::multiplexer, Ctl::text, u"", kOverlaps | kHidden, 72, 36, 240, 24},
    {id::path, Ctl::edit, nullptr, 0, 72, 64, 240, 22},
    {id::keepOpen, Ctl::check, u"Keep connection open", 0, 8, 94, 220, 22},
    {id::noSuspend, Ctl::check, u"Keep device powered on", 0, 8, 120, 220, 22},
    {id::test, Ctl::button, u"Test", 0, 8, 150, 80, 24},
    {id::testResult, Ctl::text, u"", kMultiLine, 96, 150, 216, 40},
};
constexpr DialogTemplate kPortraitTemplate{dlg::gpsSetup, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::gpsSetup), kLandscape};

struct SetupState {
  bool tried = false;    // a receiver of the golfer's choosing was opened here
  std::u16string typed;  // the device typed for "Other device", kept while another is shown
  bool typing = false;   // the path field holds what the golfer types
};

// No selection gives 0, which can't be told from a row whose data is 0. Where that matters, as in
// take, the caller tests listSelected first.
uint32_t selectedValue(Window* w, int list) {
  const int row = listSelected(w, list);
  return row >= 0 ? static_cast<uint32_t>(listData(w, list, row)) : 0;
}

// Under the port list the device it opens; for "Other device" the field takes what is typed.
void showPath(Window* w) {
  SetupState& state = *stateOf<SetupState>(w);
  if (state.typing) state.typed = itemText(w, id::path);
  const uint32_t port = selectedValue(w, id::port);
  state.typing = port == kGpsPathPort;
  setItemText(w, id::path, state.typing ? state.typed : utf8ToWide(gpsPortDevice(port)));
  enableItem(w, id::path, state.typing && selectedValue(w, id::device) == kGpsSerial);
}

// The port list only matters to a direct connection; the multiplexer and the location service
// say where they read.
void showDevice(Window* w) {
  const uint32_t device = selectedValue(w, id::device);
  setItemText(w, id::multiplexer,
              device == kGpsLocation ? gpsLocationText() : gpsMultiplexerText());
  if (device == kGpsMultiplexer || device == kGpsLocation) {
    hideItem(w, id::port);
    hideItem(w, id::path);
    showItem(w, id::multiplexer);
  } else {
    hideItem(w, id::multiplexer);
    showItem(w, id::port);
    showItem(w, id::path);
    enableItem(w, id::port, device == kGpsSerial);
  }
  showPath(w);
}

void fill(Window* w, intptr_t) {
  makeState<SetupState>(w).typed = utf8ToWide(gpsPortPath());
  limitText(w, id::path, kGpsPortPathBytes / 2 - 1);
  const GpsSettings settings = readGpsSettings();
  const std::vector<GpsChoice> devices = gpsDeviceChoices();
  int shown = 0;  // a kind no entry has shows as "None"
  for (size_t i = 0; i < devices.size(); ++i) {
    listAdd(w, id::device, devices[i].text, devices[i].value);
    if (devices[i].value == settings.device) shown = static_cast<int>(i);
  }
  listSelect(w, id::device, shown);
  const std::vector<GpsChoice> ports = gpsPortChoices(settings.port);
  for (const GpsChoice& c : ports) listAdd(w, id::port, c.text, c.value);
  listSelect(w, id::port, gpsPortIndex(ports, settings.port));
  checkItem(w, id::keepOpen, settings.keepOpen != 0);
  checkItem(w, id::noSuspend, settings.noSuspend != 0);
  showDevice(w);
}

bool take(Window* w) {
  const uint32_t port =
      listSelected(w, id::port) >= 0 ? selectedValue(w, id::port) : readGpsSettings().port;
  const uint32_t device =
      listSelected(w, id::device) >= 0 ? selectedValue(w, id::device) : readGpsSettings().device;
  writeGpsSettings(device, port, isChecked(w, id::keepOpen), isChecked(w, id::noSuspend),
                   itemText(w, id::path));
  updateKeepAwake(session());  // a round in play is kept awake, or let sleep, from now on
  return true;
}

// A desktop with nothing to keep it awake is named once a run, when the golfer ticks the box.
void tellIfCannotKeepAwake(Window* w) {
  static bool told = false;
  if (told || !isChecked(w, id::noSuspend) || canKeepAwake()) return;
  told = true;
  messageBox(w, MB_OK | MB_ICONINFORMATION, txt::cannotKeepAwake);
}

// Opens the chosen receiver in place of whatever was open; the first poll comes a second later.
void test(Window* w) {
  stateOf<SetupState>(w)->tried = true;
  closeGps();
  const uint32_t device = selectedValue(w, id::device);
  const uint32_t port = selectedValue(w, id::port);
  const uint32_t baud = readGpsSettings().baudIndex;
  const int opened = device == kGpsSerial && port == kGpsPathPort
                         ? openGpsDevice(wideToUtf8(itemText(w, id::path)), baud)
                         : openGps(device, port, baud);
  if (device == kGpsNone || (!opened && device != kGpsSimulator)) {
    killTimer(w, id::tick);
    setItemText(w, id::testResult, loadText(noDataText(device)));
    return;
  }
  setItemText(w, id::testResult, u"...");
  setTimer(w, id::tick, 1000);
}

void tick(Window* w) {
  GpsPosition p{};
  if (pollGps(&p))
    setItemText(w, id::testResult, gpsTestText(p));
  else
    setItemText(w, id::testResult, loadText(noDataText(selectedValue(w, id::device))));
}

constexpr Form kForm{fill, take};

constexpr CommandRow kCommands[] = {{id::test, test}, {id::noSuspend, tellIfCannotKeepAwake}};

void timer(Window* w, int timer) {
  if (timer == id::tick) tick(w);
}

intptr_t gpsSetupProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  switch (msg) {
    case WM_DESTROY:
      killTimer(w, id::tick);
      // A receiver tried here is not the one set up: whoever needs one opens it again.
      if (SetupState* s = stateOf<SetupState>(w); s && s->tried) closeGps();
      return 0;
    case WM_COMMAND:
      switch (commandId(wParam)) {
        case id::device:
          if (commandCode(wParam) == CBN_SELCHANGE) showDevice(w);
          return 1;
        case id::port:
          if (commandCode(wParam) == CBN_SELCHANGE) showPath(w);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kGpsSetupScreen{
    .name = "gps_setup",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gpsSetupProc,
    .commands = kCommands,
    .onTimer = timer,
    .bar = kGpsSetupBar,
    .bars = kBars,
    .help = "gpsSetup",
};

}  // namespace cb
