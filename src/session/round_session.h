// The round session: everything the program keeps about the open round while it runs, and the
// golfer's choices that last for the run. Nothing in it is stored as such; the round, its course
// and games are the records as read, changed by the rounds logic and saved through it. The shell
// owns the program's one session; screens reach it through the kit (kit/session.h), logic is
// handed it (or the record it needs), and the tools and tests make their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "records/course_record.h"
#include "records/game_record.h"
#include "records/gps_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"

namespace cb {

// What the GPS view and the distance calculator hand over to shot entry: the kind of shot to show
// and a measured length per kind, each used once. The hole view clears it when it moves to
// another hole.
class ShotHandover {
 public:
  // The shot kind shot entry shows (drive .. chip); "Drive" until someone sets another.
  ShotKind kind() const { return kind_; }
  void setKind(ShotKind kind);
  // A length measured for a kind (drive .. chip); taking it clears it.
  void setPending(ShotKind kind, int length);
  std::optional<int> takePending(ShotKind kind);
  bool hasPending(ShotKind kind) const;
  // Another hole: the kind goes back to "Drive" and the measured lengths are dropped.
  void reset();

 private:
  static constexpr int kMeasuredKinds = kShotChip + 1;
  ShotKind kind_ = kShotDrive;
  std::optional<int> pending_[kMeasuredKinds];
};

// Where the GPS view's last shot started, the start before it (put back when shot entry is
// cancelled), and the survey screen's point.
struct GpsShotStart {
  GpsPosition start{};
  GpsPosition previous{};
  int surveySelection = kPointMarker150;  // 0..8 in the order of GpsUserPoint

  // A shot was handed to shot entry: the start becomes the previous one, current the new start.
  void advance(const GpsPosition& current);
  // Shot entry was cancelled: the start goes back to the previous one.
  void restore() { start = previous; }
  void setSurveySelection(int point);  // out of range is ignored
  // The hole view moved on: no shot has started on the new hole and surveying starts again at
  // the 150 marker.
  void resetForNextHole() { *this = GpsShotStart{}; }
};

// The distance calculator's markers in the order of its row; the last is the golfer's own.
enum PaceMarker : int { kMarker100, kMarker150, kMarker200, kMarker250, kMarkerCustom };

// What the distance calculator remembers between openings for "Recall".
struct PaceMemory {
  int steps = 0;
  int total = 0;
  bool toMarker = false;  // "to" the marker, else "from" it
  int marker = kMarker150;
  int custom = 0;
};

// The round scorecard's pages, and the player scorecard's views.
enum class ScorecardPage : int { front, back, games };
enum class PlayerScoreView : int { scorecard, averages, totals, putts };

// What the golfer last chose on some screens, kept for the next opening while the program runs.
struct RunChoices {
  int lastSavedGameType = 0;  // Skins until a game is saved
  ScorecardPage roundPage = ScorecardPage::front;
  PlayerScoreView playerView = PlayerScoreView::scorecard;
};

// A course added from outside (a course file handed over by a second process, a download): the
// open course list or picker selects it through its listener, or the next list preselects it.
using NewCourseListener = std::function<void(uint32_t id)>;
struct NewCourseHandover {
  uint32_t remembered = 0;
  NewCourseListener listener;
};

class RoundSession {
 public:
  // The open round (or the one last read for the round list's commands), its course and its
  // game set (with the count held while the set cannot be read: GameSet::held); zero-filled
  // until one is read.
  RoundRecord round{};
  CourseRecord course{};
  GameSet games;
  bool inPlay = false;  // the hole view has been opened, or a resumed round had started
  ShotHandover shots;
  GpsShotStart gps;
  PaceMemory pace;
  RunChoices choices;
  NewCourseHandover newCourse;
  // Told after the rounds logic changed the open round (the shell's: the main view shows it
  // again); null for none.
  void (*roundChanged)() = nullptr;

  // The hole the hole view shows (0..17), -1 while there is no hole view. Other screens of the
  // round (notes, shots, GPS) start from it.
  int hole() const { return hole_; }
  void setHole(int hole);  // anything but 0..17 is no hole
  // The hole view moves on to the next hole: what was measured belonged to the hole left.
  void leaveForNextHole();
  // The tee whose lengths, par and stroke index the hole view shows (the tee of the row that
  // last had the focus); the GPS view and the tee editor start from it.
  int shownTee() const { return shownTee_; }
  void setShownTee(int tee);  // a tee out of range shows tee 0

 private:
  int hole_ = -1;
  int shownTee_ = 0;
};

}  // namespace cb
