// The survey screen (dialog 244): records where the golfer stands as one of the hole's nine
// points, with a label for the objects. Opened from the GPS view on its working record; Done
// saves it, Cancel takes it back from the store.
#include "gps/distance.h"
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
#include "text/strings.h"
#include "text/text_ids.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kGpsSurveyBar = 2034;
constexpr int kSurveyMenu = 2035;
constexpr MenuItem kSurveyItems[] = {
    {cmd::survey, u"Record"}, {cmd::surveyErase, u"Erase"}, {cmd::cancel, u"Cancel"}};
constexpr MenuDef kMenus[] = {
    {kSurveyMenu, u"GPS", kSurveyItems},
};
constexpr BarDef kBars[] = {
    {kGpsSurveyBar, kDone, menuKey(kSurveyMenu)},
};

// Pictured a few polls after opening: the simulator has 7 satellites and a differential fix
// from its sixth poll on.
constexpr ScreenSample kSample{.tickTimer = ids::gpsSurvey::tick, .ticks = 5};

namespace id = ids::gpsSurvey;

// Both layouts carry the same ids, because the code below addresses controls without knowing which
// layout is up. A control added to one belongs in the other too.
constexpr ControlTemplate kPortrait[] = {
    {id::title, Ctl::text, u"", kBold, 8, 2, 224, 20},
    {id::point, Ctl::spinner, nullptr, 0, 8, 26, 224, 24},
    {id::recordedLabel, Ctl::text, u"Recorded Location:", kBold, 8, 56, 224, 18},
    {id::recordedLatitude, Ctl::text, u"", 0, 16, 76, 104, 18},
    {id::recordedLongitude, Ctl::text, u"", 0, 124, 76, 108, 18},
    {id::labelLabel, Ctl::text, u"Label:", 0, 16, 98, 50, 18},
    {id::label, Ctl::edit, u"", 0, 70, 96, 162, 22},
    {id::currentLabel, Ctl::text, u"Current Location:", kBold, 8, 128, 224, 18},
    {id::currentLatitude, Ctl::text, u"", 0, 16, 148, 104, 18},
    {id::currentLongitude, Ctl::text, u"", 0, 124, 148, 108, 18},
    {id::distanceLabel, Ctl::text, u"Distance:", 0, 16, 172, 80, 18},
    {id::distance, Ctl::text, u"", kBold, 100, 172, 60, 18},
    {id::satellitesLabel, Ctl::text, u"Satellites:", 0, 16, 194, 80, 18},
    {id::satellites, Ctl::text, u"", 0, 100, 194, 30, 18},
    {id::differential, Ctl::painted, nullptr, kHidden, 150, 194, 36, 18, kGpsStatusClass},
    {id::activity, Ctl::painted, nullptr, kHidden, 196, 194, 20, 18, kGpsStatusClass},
};
constexpr ControlTemplate kLandscape[] = {
    {id::title, Ctl::text, u"", kBold, 8, 2, 150, 20},
    {id::point, Ctl::spinner, nullptr, 0, 162, 0, 150, 24},
    {id::recordedLabel, Ctl::text, u"Recorded Location:", kBold, 8, 28, 150, 18},
    {id::recordedLatitude, Ctl::text, u"", 0, 16, 48, 104, 18},
    {id::recordedLongitude, Ctl::text, u"", 0, 124, 48, 108, 18},
    {id::labelLabel, Ctl::text, u"Label:", 0, 16, 70, 50, 18},
    {id::label, Ctl::edit, u"", 0, 70, 68, 162, 22},
    {id::currentLabel, Ctl::text, u"Current Location:", kBold, 8, 98, 150, 18},
    {id::currentLatitude, Ctl::text, u"", 0, 16, 118, 104, 18},
    {id::currentLongitude, Ctl::text, u"", 0, 124, 118, 108, 18},
    {id::distanceLabel, Ctl::text, u"Distance:", 0, 16, 142, 80, 18},
    {id::distance, Ctl::text, u"", kBold, 100, 142, 60, 18},
    {id::satellitesLabel, Ctl::text, u"Satellites:", 0, 16, 164, 80, 18},
    {id::satellites, Ctl::text, u"", 0, 100, 164, 30, 18},
    {id::differential, Ctl::painted, nullptr, kHidden, 150, 164, 36, 18, kGpsStatusClass},
    {id::activity, Ctl::painted, nullptr, kHidden, 196, 164, 20, 18, kGpsStatusClass},
};
constexpr DialogTemplate kPortraitTemplate{dlg::gpsSurvey, kPortrait};
constexpr DialogTemplate kLandscapeTemplate{landscapeOf(dlg::gpsSurvey), kLandscape};

// Indexed by point number. The spinner is filled in this order and its row is used directly as the
// point, so the order here must follow the numbering of the user points.
constexpr int kPointNames[kGpsUserPointCount] = {
    txt::marker200,   txt::marker150, txt::marker100, txt::frontOfGreen, txt::centerOfGreen,
    txt::backOfGreen, txt::object1,   txt::object2,   txt::object3};
constexpr int kLabelChars = 15;

// What the dialog keeps while open. The hole pointer leads either to the record of the screen that
// opened this one or to the state's own copy, so edits land directly in the opener's record.
struct SurveyState {
  GpsHole* hole = nullptr;
  GpsHole own;  // opened alone: a working record of its own
  int point = kPointMarker150;
  // Set when an empty marker or green point is recorded, and not cleared again; on Done it moves
  // the remembered selection one point on.
  bool advance = false;
  GpsPosition current{};
  int activity = 0;
};

SurveyState& state(Window* w) { return *stateOf<SurveyState>(w); }
// Looked up on each call, so it follows whichever record the hole pointer leads to.
GpsHoleBlock& block(SurveyState& s) { return *holeBlock(s.hole->record, s.hole->hole); }

// Relies on the objects being numbered after the markers and the green points.
bool isObject(int point) { return point >= kPointObject1; }

// The label being edited goes into the object it belongs to.
void storeLabel(Window* w) {
  // Goes by the current point, so it must run before that changes. For markers and green points it
  // writes nothing.
  SurveyState& s = state(w);
  if (isObject(s.point)) setPointLabel(block(s), s.point, itemText(w, id::label));
}

// Fills the controls from the record, overwriting the label field: text that is to survive must go
// through storeLabel first. A point that is not there is shown as a zeroed position with no label.
void showPoint(Window* w) {
  SurveyState& s = state(w);
  const std::optional<GpsPoint> point = pointOf(block(s), s.point);
  const GpsPosition position = point ? point->position : GpsPosition{};
  setItemText(w, id::recordedLatitude, latitudeText(position));
  setItemText(w, id::recordedLongitude, longitudeText(position));
  for (int c : {id::labelLabel, id::label}) isObject(s.point) ? showItem(w, c) : hideItem(w, c);
  setItemText(w, id::label, point && isObject(s.point) ? toWide(point->label) : u"");
  setItemText(w, id::distance, distanceText(position, s.current, s.hole->inYards));
}

// Runs once from fill and then on each timer tick. The icons and satellite count are cleared
// first, so a failed poll leaves them blank while the last coordinates stay on screen.
void tick(Window* w) {
  SurveyState& s = state(w);
  hideGpsStatus(w, id::differential, id::activity);
  setItemText(w, id::satellites, u"");
  if (!pollGps(&s.current)) return;
  setItemText(w, id::currentLatitude, latitudeText(s.current));
  setItemText(w, id::currentLongitude, longitudeText(s.current));
  const std::optional<GpsPoint> point = pointOf(block(s), s.point);
  // Only the distance is refreshed, not the whole point as showPoint would do, so a label being
  // typed is not overwritten every second.
  setItemText(w, id::distance,
              distanceText(point ? point->position : GpsPosition{}, s.current, s.hole->inYards));
  if (s.current.satellites != 0) setItemInt(w, id::satellites, s.current.satellites);
  // Flips between 0 and 1 on successful polls, which makes the dot change sides.
  s.activity ^= 1;
  showGpsStatus(w, id::differential, id::activity, s.current.differential == 1, s.activity);
}

void fill(Window* w, intptr_t param) {
  SurveyState& s = makeState<SurveyState>(w);
  // Null when the screen was opened alone; the state then loads a record of its own, with tee 0
  // meaning the hole view's tee.
  s.hole = requestOf<GpsHole>(w, param);
  if (s.hole == nullptr) {
    loadGpsHole(s.own, 0);
    s.hole = &s.own;
  }
  // Replaces the default point with the one remembered in the session, and must come before the
  // spinner selection and showPoint, which both use it.
  s.point = session().gps.surveySelection;
  setItemText(w, id::title, formatString(txt::holeGps, {s.hole->hole + 1}));
  for (int n : kPointNames) listAdd(w, id::point, loadText(n));
  listSelect(w, id::point, s.point);
  limitText(w, id::label, kLabelChars);
  showPoint(w);
  // The first poll is made at once, so the screen need not wait a second for the timer.
  tick(w);
  setTimer(w, id::tick, 1000);
}

bool take(Window* w) {
  SurveyState& s = state(w);
  // Text still in the field reaches the record only here, so this comes before the save.
  storeLabel(w);
  // With no receiver kind set nothing is written and Done still succeeds. A failed write returns
  // before the selection moves on.
  if (s.hole->kind != kGpsNone && !tellWrite(w, saveGpsRecord(session().course, s.hole->record)))
    return false;
  // Counts from the point shown at Done: with the 150 marker on row 1, the next opening starts on
  // row 2, the 100 marker.
  if (s.advance) session().gps.setSurveySelection(s.point + 1);
  return true;
}

void record(Window* w) {
  SurveyState& s = state(w);
  const std::optional<GpsPoint> point = pointOf(block(s), s.point);
  // Tested before the position is overwritten, or the point would no longer look empty. Recording
  // over an existing position, the back of the green or an object does not ask for the advance.
  if (point && isEmptyPosition(point->position) && s.point <= kPointCenterOfGreen) s.advance = true;
  // showPoint below reloads the field from the record, so a label typed before recording has to be
  // stored first.
  storeLabel(w);
  setPointOf(block(s), s.point, s.current);
  showPoint(w);
}

// Goes the same way as recording, but with a zeroed position; the advance flag is left as it was.
void erase(Window* w) {
  SurveyState& s = state(w);
  setPointOf(block(s), s.point, GpsPosition{});
  showPoint(w);
}

constexpr Form kForm{fill, take};

constexpr CommandRow kCommands[] = {{cmd::survey, record}, {cmd::surveyErase, erase}};

void timer(Window* w, int timer) {
  if (timer == id::tick) tick(w);
}

intptr_t gpsSurveyProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  // Handled ahead of the form and without returning, so the form still receives the Cancel. The
  // record may belong to the GPS view, which would otherwise go on using the abandoned points.
  if (msg == WM_COMMAND && commandId(wParam) == cmd::cancel) {
    // Every change since the last save goes: the working record is read again.
    SurveyState& s = state(w);
    loadGpsRecord(session().course, s.hole->record);
  }
  if (intptr_t r = formMessage(w, msg, wParam, lParam, kForm)) return r;
  switch (msg) {
    case WM_DESTROY:
      killTimer(w, id::tick);
      return 0;
    case WM_COMMAND:
      switch (commandId(wParam)) {
        case id::point:
          // The guard keeps a negative row, meaning no selection, from becoming the point number.
          if (commandCode(wParam) == CBN_SELCHANGE && listSelected(w, id::point) >= 0) {
            // Stored while the state still names the old point: going from Object 1 to Object 2,
            // the typed text belongs to Object 1.
            storeLabel(w);
            state(w).point = listSelected(w, id::point);
            // Remembered at once rather than on Done, so the choice outlasts a Cancel.
            session().gps.setSurveySelection(state(w).point);
            showPoint(w);
          }
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

}  // namespace

// The request type has to match the one fill asks for with requestOf, which is how the GPS view
// hands over its hole.
extern const ScreenDef kGpsSurveyScreen{
    .name = "gps_survey",
    .templates = {&kPortraitTemplate, nullptr, &kLandscapeTemplate},
    .proc = gpsSurveyProc,
    .commands = kCommands,
    .onTimer = timer,
    .bar = kGpsSurveyBar,
    .bars = kBars,
    .menus = kMenus,
    .help = "gpsRecord",
    .request = &typeid(GpsHole),
    .sample = &kSample,
};

}  // namespace cb
