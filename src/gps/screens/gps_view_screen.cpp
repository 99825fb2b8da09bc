// The GPS view (dialog 243): once a second the distances from where the golfer stands to the
// green, the markers, the hole's objects and the last shot's start; without a receiver the same
// layout filled from the hole's length. From it the golfer records points, hands a measured
// shot to shot entry, surveys and sets up the receiver. What it shows is worked out in
// gps/gps_view_state.h.
#include <algorithm>

#include "gps/gps_receiver.h"
#include "gps/gps_view_state.h"
#include "gps/screens/gps_screen_common.h"
#include "gps/screens/gps_screens.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/form.h"
#include "kit/registry.h"
#include "kit/sample.h"
#include "kit/session.h"
#include "kit/write_message.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "shots/shot_entry.h"
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGpsViewBar = 2033;
// These numbers tie the tables together: the "More" row names kGpsMoreMenu, the bar's menu key
// names kGpsMenu, and the screen definition names the bar. A number changed in one place only
// would break the link.
constexpr int kGpsMenu = 2000;
constexpr int kGpsMoreMenu = 92000;
// fitMenu inserts the record commands relative to cmd::survey, so that row has to stay in one of
// the menus.
constexpr MenuItem kGpsMoreItems[] = {{cmd::survey, u"Survey"},
                                      {cmd::deviceSetup, u"Device Setup"}};
// The last row runs no command of its own, hence the 0; it opens the submenu with the number given
// third.
constexpr MenuItem kGpsItems[] = {
    {cmd::startShotTracking, u"Start Shot Tracking"},
    {cmd::drive, u"Drive"},
    {cmd::fairway1, u"Fairway 1"},
    {cmd::fairway2, u"Fairway 2"},
    {cmd::approach, u"Approach"},
    {cmd::chip, u"Chip"},
    {cmd::distanceCalculator, u"Distance Calculator"},
    {0, u"More", kGpsMoreMenu},
};
constexpr MenuDef kMenus[] = {
    {kGpsMenu, u"GPS", kGpsItems},
    {kGpsMoreMenu, u"More", kGpsMoreItems},
};
constexpr BarDef kBars[] = {
    {kGpsViewBar, kDone, menuKey(kGpsMenu)},
};

// Pictured a few polls after opening: the simulator has 7 satellites and a differential fix
// from its sixth poll on.
constexpr ScreenSample kSample{.tickTimer = ids::gpsView::tick, .ticks = 5};

namespace id = ids::gpsView;

// The style shared by the distance fields: right-aligned, so that the digits of figures with
// different lengths line up.
constexpr uint32_t kDist = kBold | kRight;

// The noData text lies over the object and shot rows: it starts at y 178 and is 80 high, ending at
// 258, just where the shot row ends (240 + 18). showLines shows one or the other, so a row moved
// here needs noData moved with it. Each badge sits inside the fairway drawing at the same y as its
// marker's distance, such as 106 for badge100 and marker100.
constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, u"", kBold, 8, 2, 224, 20},
    {id::green, Ctl::painted, nullptr, 0, 8, 26, 88, 68, kGpsGraphicClass},
    {id::backLabel, Ctl::text, u"Back", 0, 104, 26, 56, 18},
    {id::back, Ctl::text, u"", kDist, 164, 26, 68, 18},
    {id::centerLabel, Ctl::text, u"Center", 0, 104, 48, 56, 24},
    {id::center, Ctl::text, u"", kDist, 164, 46, 68, 28},
    {id::frontLabel, Ctl::text, u"Front", 0, 104, 76, 56, 18},
    {id::front, Ctl::text, u"", kDist, 164, 76, 68, 18},
    {id::fairway, Ctl::painted, nullptr, 0, 8, 100, 88, 70, kGpsGraphicClass},
    {id::badge100, Ctl::painted, nullptr, kOverlaps, 30, 106, 44, 16, kGpsGraphicClass},
    {id::badge150, Ctl::painted, nullptr, kOverlaps, 30, 128, 44, 16, kGpsGraphicClass},
    {id::badge200, Ctl::painted, nullptr, kOverlaps, 30, 150, 44, 16, kGpsGraphicClass},
    {id::marker100, Ctl::text, u"", kDist, 104, 106, 128, 18},
    {id::marker150, Ctl::text, u"", kDist, 104, 128, 128, 18},
    {id::marker200, Ctl::text, u"", kDist, 104, 150, 128, 18},
    {id::objectLabel(0), Ctl::text, u"", 0, 8, 178, 150, 18},
    {id::object(0), Ctl::text, u"", kDist, 164, 178, 68, 18},
    {id::objectLabel(1), Ctl::text, u"", 0, 8, 198, 150, 18},
    {id::object(1), Ctl::text, u"", kDist, 164, 198, 68, 18},
    {id::objectLabel(2), Ctl::text, u"", 0, 8, 218, 150, 18},
    {id::object(2), Ctl::text, u"", kDist, 164, 218, 68, 18},
    {id::shotLabel, Ctl::text, u"Shot:", 0, 8, 240, 150, 18},
    {id::shot, Ctl::text, u"", kDist, 164, 240, 68, 18},
    {id::noData, Ctl::text, u"", kMultiLine | kHidden | kOverlaps, 8, 178, 224, 80},
    {id::satellitesLabel, Ctl::text, u"Satellites:", 0, 8, 266, 80, 18},
    {id::satellites, Ctl::text, u"", 0, 92, 266, 30, 18},
    {id::differential, Ctl::painted, nullptr, kHidden, 170, 266, 36, 18, kGpsStatusClass},
    {id::activity, Ctl::painted, nullptr, kHidden, 212, 266, 20, 18, kGpsStatusClass},
};
// The same ids as in portrait, since the code addresses controls by id and doesn't know which
// layout is up. Here the object rows stand in a right-hand column, label above distance, and
// noData covers that column from y 24 to 160.
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, u"", kBold, 8, 2, 304, 20},
    {id::green, Ctl::painted, nullptr, 0, 8, 24, 72, 60, kGpsGraphicClass},
    {id::backLabel, Ctl::text, u"Back", 0, 86, 24, 54, 18},
    {id::back, Ctl::text, u"", kDist, 142, 24, 56, 18},
    {id::centerLabel, Ctl::text, u"Center", 0, 86, 44, 54, 24},
    {id::center, Ctl::text, u"", kDist, 142, 42, 56, 28},
    {id::frontLabel, Ctl::text, u"Front", 0, 86, 72, 54, 18},
    {id::front, Ctl::text, u"", kDist, 142, 72, 56, 18},
    {id::fairway, Ctl::painted, nullptr, 0, 8, 94, 72, 70, kGpsGraphicClass},
    {id::badge100, Ctl::painted, nullptr, kOverlaps, 22, 100, 44, 16, kGpsGraphicClass},
    {id::badge150, Ctl::painted, nullptr, kOverlaps, 22, 122, 44, 16, kGpsGraphicClass},
    {id::badge200, Ctl::painted, nullptr, kOverlaps, 22, 144, 44, 16, kGpsGraphicClass},
    {id::marker100, Ctl::text, u"", kDist, 86, 100, 112, 18},
    {id::marker150, Ctl::text, u"", kDist, 86, 122, 112, 18},
    {id::marker200, Ctl::text, u"", kDist, 86, 144, 112, 18},
    {id::objectLabel(0), Ctl::text, u"", 0, 206, 24, 106, 18},
    {id::object(0), Ctl::text, u"", kDist, 256, 42, 56, 18},
    {id::objectLabel(1), Ctl::text, u"", 0, 206, 62, 106, 18},
    {id::object(1), Ctl::text, u"", kDist, 256, 80, 56, 18},
    {id::objectLabel(2), Ctl::text, u"", 0, 206, 100, 106, 18},
    {id::object(2), Ctl::text, u"", kDist, 256, 118, 56, 18},
    {id::shotLabel, Ctl::text, u"Shot:", 0, 206, 140, 48, 18},
    {id::shot, Ctl::text, u"", kDist, 256, 140, 56, 18},
    {id::noData, Ctl::text, u"", kMultiLine | kHidden | kOverlaps, 206, 24, 106, 136},
    {id::satellitesLabel, Ctl::text, u"Satellites:", 0, 8, 178, 80, 18},
    {id::satellites, Ctl::text, u"", 0, 92, 178, 30, 18},
    {id::differential, Ctl::painted, nullptr, kHidden, 206, 178, 36, 18, kGpsStatusClass},
    {id::activity, Ctl::painted, nullptr, kHidden, 250, 178, 20, 18, kGpsStatusClass},
};
constexpr DialogTemplate kPortraitTemplate{dlg::gpsView, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::gpsView), kLandscape};

// Lives as long as the window and is created by fill. The hole's record in it is a working copy of
// what the screen shows and edits; recordPoint and the survey both work on it.
struct ViewState {
  GpsHole hole;
  GpsPosition current{};
  // True while the message stands in place of the object and shot rows; lets tick bring the rows
  // back only on the first good poll after a gap.
  bool noData = false;
  int shortcuts[2] = {-1, -1};  // the points whose "Record" commands the menu holds
  // Flips between 0 and 1 with each good poll, so the activity sign changes only while data keeps
  // arriving.
  int activity = 0;
};

// Valid only once fill has made the state, because the pointer is dereferenced untested.
ViewState& state(Window* w) { return *stateOf<ViewState>(w); }

void setDistances(Window* w, const std::u16string& back, const std::u16string& center,
                  const std::u16string& front, const std::u16string& m100,
                  const std::u16string& m150, const std::u16string& m200) {
  setItemText(w, id::back, back);
  setItemText(w, id::center, center);
  setItemText(w, id::front, front);
  setItemText(w, id::marker100, m100);
  setItemText(w, id::marker150, m150);
  setItemText(w, id::marker200, m200);
}

// Fills the six distances without a position, from the hole's length and the green's front, center
// and back values. The object and shot rows are not touched: they have no meaning without a place
// to measure from.
void fillTeeBox(Window* w) {
  const GpsHole& h = state(w).hole;
  const GpsHoleBlock& b = *holeBlock(h.record, h.hole);
  const TeeBoxDistances t =
      teeBoxDistances(h.length, b.frontOfGreen, b.centerOfGreen, b.backOfGreen, h.inYards);
  setDistances(w, t.back, t.center, t.front, t.marker100, t.marker150, t.marker200);
}

// Switches the lower rows and the message as one, so that they never show on top of each other: on
// hides the message and shows the eight row controls, off does the reverse.
void showLines(Window* w, bool on) {
  for (int n = 0; n < 3; ++n) {
    for (int c : {id::objectLabel(n), id::object(n)}) on ? showItem(w, c) : hideItem(w, c);
  }
  for (int c : {id::shotLabel, id::shot}) on ? showItem(w, c) : hideItem(w, c);
  on ? hideItem(w, id::noData) : showItem(w, id::noData);
}

// Nothing from the receiver: say why. A receiver that went away (unplugged) leaves the view
// working on the hole's length.
void showNoData(Window* w) {
  // The flag is set here and cleared in tick. With a real receiver that is open but has nothing to
  // give, only the lower rows are swapped for the message and the green and marker fields are left
  // alone.
  ViewState& s = state(w);
  s.noData = true;
  setItemText(w, id::noData, loadText(noDataText(s.hole.kind)));
  showLines(w, false);
  if (s.hole.kind == kGpsNone || (s.hole.kind != kGpsSimulator && !gpsIsOpen())) fillTeeBox(w);
}

// Labels come from the record rather than from a poll, so they are set on opening and again after
// a survey, which is handed the same hole.
void showLabels(Window* w) {
  const GpsHole& h = state(w).hole;
  const GpsHoleBlock& b = *holeBlock(h.record, h.hole);
  const char* labels[3] = {b.object1Label, b.object2Label, b.object3Label};
  for (int n = 0; n < 3; ++n) setItemText(w, id::objectLabel(n), toWide(labels[n], 16));
}

// One round of poll and display. Besides the timer, the commands call it directly so that their
// effect shows at once instead of up to a second later.
void tick(Window* w) {
  ViewState& s = state(w);
  // Cleared before the poll, so that a failed one leaves no satellite count or status sign from
  // the last good one.
  hideGpsStatus(w, id::differential, id::activity);
  setItemText(w, id::satellites, u"");
  // Without a receiver there is nothing to poll; callers that change the hole in this case call
  // fillTeeBox themselves.
  if (s.hole.kind == kGpsNone) return;
  if (!pollGps(&s.current)) {
    showNoData(w);
    return;
  }
  if (s.noData) showLines(w, true);
  s.noData = false;
  // The shot distance is measured from the session's start point, not from this window's state, so
  // it carries on when the view is closed and opened again.
  const GpsViewDistances d = gpsViewDistances(*holeBlock(s.hole.record, s.hole.hole), s.current,
                                              session().gps.start, s.hole.inYards);
  setDistances(w, d.back, d.center, d.front, d.marker100, d.marker150, d.marker200);
  for (int n = 0; n < 3; ++n) setItemText(w, id::object(n), d.object[n]);
  setItemText(w, id::shot, d.shot);
  setItemText(w, id::satellites, d.satellites);
  s.activity ^= 1;
  showGpsStatus(w, id::differential, id::activity, d.differential, s.activity);
}

void setTitle(Window* w) {
  // Holes count from 0 inside, so hole 0 is titled as 1.
  setItemText(w, id::title, formatString(txt::holeGps, {state(w).hole.hole + 1}));
}

// The kind comes from the loaded hole, but port and baud rate are read afresh, so after a change
// of setup the hole must be reloaded before this is called.
void openReceiver(Window* w) {
  const GpsHole& h = state(w).hole;
  const GpsSettings settings = readGpsSettings();
  // The simulator goes on to tick whatever openGps returns.
  if (openGps(h.kind, settings.port, settings.baudIndex) || h.kind == kGpsSimulator)
    tick(w);
  else
    showNoData(w);
}

void fill(Window* w, intptr_t tee) {
  // Must come first: every helper below reaches the hole through this state, and loadGpsHole has
  // to fill it before the kind is tested.
  ViewState& s = makeState<ViewState>(w);
  loadGpsHole(s.hole, static_cast<int>(tee));
  for (int c : {id::back, id::center, id::front, id::marker100, id::marker150, id::marker200})
    setItemBold(w, c, true);
  // The center distance is the main figure: 6 taller than the normal bold font, for which both
  // layouts give its field a height of 28 instead of 18.
  setItemFontHeight(w, id::center, fontHeight(true) + 6, true);
  if (s.hole.kind == kGpsNone) fillTeeBox(w);
  setTitle(w);
  showLabels(w);
  // Polls before opening, then openReceiver opens and polls or shows why there is no data. The
  // timer starts last, with the fields already filled.
  tick(w);
  openReceiver(w);
  setTimer(w, id::tick, 1000);
}

// The "Record ..." commands of the moment, just above "Survey".
void fitMenu(Window* w) {
  ViewState& s = state(w);
  // Takes out what the previous call put in, otherwise each opening of the menu would add the
  // commands again. The loop variable is a reference, so the -1 lands in the state.
  for (int& point : s.shortcuts) {
    if (point >= 0) removeMenuItem(w, id::recordCommand(point));
    point = -1;
  }
  const RecordShortcuts r =
      recordShortcuts(*holeBlock(s.hole.record, s.hole.hole), s.hole.length, s.current);
  // Either may be negative when no point of that sort fits. With marker -1 and green 4, for
  // instance, only recordCommand(4) is inserted, and only that one is removed next time.
  s.shortcuts[0] = r.marker;
  s.shortcuts[1] = r.green;
  for (int point : s.shortcuts)
    if (point >= 0)
      insertMenuItem(w, cmd::survey, id::recordCommand(point), loadText(recordShortcutText(point)));
}

// Runs for the commands fitMenu inserted, with the same point number. The current position goes
// into the hole's block in memory first, then the whole record is saved for the session's course.
void recordPoint(Window* w, int point) {
  ViewState& s = state(w);
  setPointOf(*holeBlock(s.hole.record, s.hole.hole), point, s.current);
  if (s.hole.kind != kGpsNone) tellWrite(w, saveGpsRecord(session().course, s.hole.record));
  // tick returns at once without a receiver, so the distances must be worked out from the length
  // here.
  if (s.hole.kind == kGpsNone)
    fillTeeBox(w);
  else
    tick(w);
}

// Passes a shot to shot entry through the session: kind and length are left there before the
// dialog opens. If the dialog doesn't end with result 1, the changes to the start point and the
// pending length are undone.
void handOverShot(Window* w, ShotKind kind) {
  ViewState& s = state(w);
  // Has to be measured before advance below, since the length depends on the old start point. It
  // may come back empty; shot entry then opens with the kind but no pending length.
  const std::optional<int> length =
      measuredShotLength(kind, itemText(w, id::shot), session().gps.start, s.hole.length,
                         *holeBlock(s.hole.record, s.hole.hole), s.current, s.hole.inYards);
  session().shots.setKind(kind);
  if (length) session().shots.setPending(kind, *length);
  session().gps.advance(s.current);
  // Stays 0 if the dialog never sets it, which counts as not entered.
  intptr_t result = 0;
  if (!openScreen(dlg::shotEntry, w, kShotEntryFromGps, &result) || result != 1) {
    session().gps.restore();
    if (length) session().shots.takePending(kind);  // nobody took it
  }
  // The view may have been closed while the dialog ran, and tick needs its state.
  if (isWindow(w)) tick(w);
}

void deviceSetup(Window* w) {
  ViewState& s = state(w);
  intptr_t result = 0;
  openScreen(dlg::gpsSetup, w, 0, &result);
  // Only an accepted setup can change the kind, so only then is the hole reloaded, for the same
  // tee. The reload must precede openReceiver, which opens by the hole's kind.
  if (result == 1) {
    loadGpsHole(s.hole, s.hole.tee);
    if (s.hole.kind == kGpsNone) fillTeeBox(w);
  }
  // The setup may have tried another receiver: open the one set up now.
  closeGps();
  openReceiver(w);
  setTitle(w);
}

void survey(Window* w) {
  ViewState& s = state(w);
  // The survey gets the hole itself, not a copy, so labels and distances are rebuilt afterwards
  // from whatever it holds then.
  openScreen(dlg::gpsSurvey, w, &s.hole);
  showLabels(w);
  if (s.hole.kind == kGpsNone) fillTeeBox(w);
  tick(w);
}

// Pacing a shot from here: one booked for a player is finished in shot entry for their row.
void distanceCalculator(Window* w) {
  // The calculator writes a row here if a shot was booked. -1, or any value outside 0 to
  // kSlotCount - 1, opens no shot entry.
  intptr_t row = -1;
  runCommand(cmd::distanceCalculator, w, state(w).hole.tee, &row);
  if (isWindow(w) && row >= 0 && row < kSlotCount) openScreen(dlg::shotEntry, w, row);
  if (isWindow(w)) tick(w);
}

void startShotTracking(Window* w) {
  // From now on the shot row measures from this position, until a handed-over shot advances the
  // start or this command runs again.
  session().gps.start = state(w).current;
  tick(w);
}

constexpr Form kForm{fill, nullptr};

// The first row covers a whole range of commands, one for each user point, and passes recordPoint
// its place in the range. This must agree with the numbers fitMenu gets from recordCommand. The
// five shot kinds share handOverShot and differ only in the kind.
constexpr CommandRow kCommands[] = {
    {.command = id::recordCommand(0), .count = kGpsUserPointCount, .runAt = recordPoint},
    {cmd::startShotTracking, startShotTracking},
    {cmd::drive, [](Window* w) { handOverShot(w, kShotDrive); }},
    {cmd::fairway1, [](Window* w) { handOverShot(w, kShotFairway1); }},
    {cmd::fairway2, [](Window* w) { handOverShot(w, kShotFairway2); }},
    {cmd::approach, [](Window* w) { handOverShot(w, kShotApproach); }},
    {cmd::chip, [](Window* w) { handOverShot(w, kShotChip); }},
    {cmd::survey, survey},
    {cmd::deviceSetup, deviceSetup},
    {cmd::distanceCalculator, distanceCalculator},
};

void timer(Window* w, int timer) {
  if (timer == id::tick) tick(w);
}

intptr_t gpsViewProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  // The form sees each message first, and a nonzero answer ends the matter here; the cleanup below
  // relies on it returning 0 for WM_DESTROY.
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  if (msg == WM_DESTROY) {
    killTimer(w, id::tick);
    // With keepOpen set the receiver stays open after the view is gone, so the next opening can
    // poll it straight away.
    if (!readGpsSettings().keepOpen) closeGps();
  }
  return 0;
}

}  // namespace

// A const at namespace scope is private to its source by default; extern makes the definition
// visible to the rest of the program.
extern const ScreenDef kGpsViewScreen{
    .name = "gps_view",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gpsViewProc,
    .commands = kCommands,
    .onTimer = timer,
    .onMenu = fitMenu,
    .bar = kGpsViewBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "gps",
    .sample = &kSample,
};

}  // namespace cb
