/*
 * Gathers what a GPS screen works on and draws the pictures the GPS dialogs share. loadGpsHole
 * fills a screen's working copy from the session's round and course, the settings and the stored
 * record. The painters are called with a control id and draw within that control's bounds. The
 * activity dot's phase travels through the dialog's item data: showGpsStatus stores it there and
 * paintGpsStatus reads it back, so nothing is kept here between ticks.
 */
#include "gps/screens/gps_screen_common.h"

#include <algorithm>

#include "gps/gps_receiver.h"
#include "gps/gps_view_state.h"
#include "gps/screens/gps_screens.h"
#include "kit/session.h"
#include "records/course_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"

namespace cb {

namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kDarkGreen = 0x008000;
constexpr Color kYellow = 0xFFFF00;
constexpr Color kBlack = 0x000000;

// The hole the screens start from when the hole view shows none (the gallery, a resumed round).
int holeToShow() {
  // With no open round, or no valid hole from it, the answer is 0, so callers get a usable index
  // rather than a failure mark.
  if (validHole(session().hole())) return session().hole();
  const RoundRecord& round = session().round;
  const int hole = round.id != 0 ? firstHoleToShow(round) : 0;
  return validHole(hole) ? hole : 0;
}

void paintGreen(Painter& p, Rect b) {
  p.fillRect(b, kWhite);
  p.ellipse(b, kDarkGreen, kDarkGreen);
  const int w = b.w;
  const int h = b.h;
  const int cx = b.x + w / 2;
  const int top = b.y;
  const int bottom = b.y + h;
  // In a 60 x 48 box at the origin the pole runs from (30, 32) up to (30, 16), the pennant's tip
  // is at (40, 19), and the last point (30, 22) is back on the pole.
  const Point flag[] = {{cx, bottom - h / 3},
                        {cx, top + h / 3},
                        {cx + w / 6, top + h / 3 + (h / 8) / 2},
                        {cx, top + h / 3 + h / 8}};
  p.polygon(flag, p.colourDisplay() ? kYellow : kWhite);
}

void paintBadge(Painter& p, Rect b, Color colour, std::u16string_view text) {
  p.fillRect(b, colour);
  p.text({b.x + 2, b.y, b.w - 2, b.h}, text, kWhite);
}

}  // namespace

void loadGpsHole(GpsHole& h, int tee) {
  const RoundRecord& round = session().round;
  const CourseRecord& course = session().course;
  h.kind = gpsViewKind(readGpsSettings().device);
  h.hole = holeToShow();
  // 0 is also what the registry's openers pass: the tee the hole view shows then.
  if (tee == 0 && validTee(session().shownTee())) tee = session().shownTee();
  // A tee still invalid after the fallback above becomes 0, and the length is then looked up for
  // that.
  h.tee = validTee(tee) ? tee : 0;
  h.inYards = !isMeters(round);
  const int length = holeLengthIn(course, h.tee, h.hole, !h.inYards);
  // Clamped before the cast, since a negative length would turn into a huge unsigned one.
  h.length = length > 0 ? static_cast<uint32_t>(length) : 0;
  loadGpsRecord(course, h.record);  // an unreadable record shows as none
}

void hideGpsStatus(Window* w, int differential, int activity) {
  hideItem(w, differential);
  hideItem(w, activity);
}

void showGpsStatus(Window* w, int differential, int activity, bool isDifferential, int phase) {
  // The mark is shown here but not hidden when the fix is no longer differential, so call
  // hideGpsStatus first on each tick.
  if (isDifferential) showItem(w, differential);
  // The phase has to be stored before the redraw, because the painter picks the dot's side from
  // it.
  setItemData(w, activity, phase);
  redrawItem(w, activity);
  showItem(w, activity);
}

void paintGpsGraphic(Window*, int id, Painter& p) {
  const Rect b = p.bounds();
  switch (id) {
    case ids::gpsView::green:
      paintGreen(p, b);
      break;
    case ids::gpsView::fairway:
      // The white stays visible in the corners outside the discs.
      p.fillRect(b, kWhite);
      // A rounded rectangle: the body, and a corner disc of 10 x 10 at each corner.
      p.fillRect({b.x + 5, b.y, b.w - 10, b.h}, kDarkGreen);
      p.fillRect({b.x, b.y + 5, b.w, b.h - 10}, kDarkGreen);
      for (Point c : {Point{b.x, b.y}, Point{b.x + b.w - 10, b.y}, Point{b.x, b.y + b.h - 10},
                      Point{b.x + b.w - 10, b.y + b.h - 10}})
        p.ellipse({c.x, c.y, 10, 10}, kDarkGreen, kDarkGreen);
      break;
    case ids::gpsView::badge100:
      paintBadge(p, b, 0xFF0000, u"100");
      break;
    case ids::gpsView::badge150:
      paintBadge(p, b, 0x808080, u"150");
      break;
    case ids::gpsView::badge200:
      paintBadge(p, b, 0x0000FF, u"200");
      break;
    default:
      break;
  }
}

void paintGpsStatus(Window* dialog, int id, Painter& p) {
  const Rect b = p.bounds();
  p.fillRect(b, kWhite);
  // Both dialogs use this painter, so both mark ids are tested; any other id gets the dot.
  if (id == ids::gpsView::differential || id == ids::gpsSurvey::differential) {
    p.fillRect(b, kBlack);
    p.text(b, u"DGPS", kWhite, kCenter, false, 0);
    return;
  }
  // The activity dot moves a pixel on each tick: the golfer sees the receiver is alive.
  const int shift = itemData(dialog, id) != 0 ? 1 : -1;
  // For bounds of 20 x 18 the dot is 12 wide and its left edge alternates between 3 and 5, so the
  // shift stays inside the control.
  const int s = std::min(b.w, b.h) - 6;
  p.ellipse({b.x + (b.w - s) / 2 + shift, b.y + (b.h - s) / 2, s, s}, 0x1E88E5, 0x0D47A1);
}

}  // namespace cb
