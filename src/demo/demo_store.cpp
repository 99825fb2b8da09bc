#include "demo/demo_store.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "games/game_money.h"
#include "games/game_scoring.h"
#include "games/game_standing.h"
#include "gps/gps_view_state.h"
#include "platform/locale.h"
#include "players/handicap.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/gps_record.h"
#include "records/note_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "rounds/hole_play.h"
#include "store/settings.h"
#include "store/store.h"
#include "text/times.h"

namespace cb {
namespace {

struct SampleCourse {
  const char* name;
  const char* city;
  const char* state;
  const char* country;
  const char* phone;
  int teeCount;
  int baseLength;  // yards of a par 4 from the back tee
};

// Every tee has ratings and slopes for men and women, and every hole its par, stroke index and
// length: the tee lists, course handicaps and stroke marks all have something to show.
uint32_t addSampleCourse(const SampleCourse& s) {
  CourseRecord c = blankCourse();
  toNarrow(utf8ToWide(s.name), c.name, sizeof c.name);
  toNarrow(utf8ToWide(s.city), c.city, sizeof c.city);
  toNarrow(utf8ToWide(s.state), c.state, sizeof c.state);
  toNarrow(utf8ToWide(s.country), c.country, sizeof c.country);
  toNarrow(utf8ToWide(s.phone), c.phone, sizeof c.phone);
  static const char* kTees[] = {"Gold", "Blue", "White", "Yellow", "Red"};
  static const uint8_t kPar[18] = {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 3, 4, 5, 4, 4, 3, 4, 5};
  static const uint8_t kIndex[18] = {7, 3, 15, 1, 11, 5, 17, 9, 13, 8, 16, 4, 2, 12, 6, 18, 10, 14};
  for (int t = 0; t < s.teeCount; ++t) {
    toNarrow(utf8ToWide(kTees[t]), c.teeName[t], sizeof c.teeName[t]);
    c.rating[t][0] = uint16_t(741 - 14 * t);
    c.rating[t][1] = uint16_t(772 - 14 * t);
    c.slope[t][0] = uint8_t(136 - 4 * t);
    c.slope[t][1] = uint8_t(140 - 4 * t);
    for (int h = 0; h < 18; ++h) {
      c.par[t][h] = kPar[h];
      c.holeHandicap[t][h] = kIndex[h];
      c.length[t][h] = uint16_t(s.baseLength * kPar[h] / 4 - 22 * t + 7 * h % 30);
    }
    c.teeTotalPar[t] = sumOfPars(c, t);
  }
  return isSaved(addCourse(c)) ? c.id : 0;
}

struct SamplePlayer {
  const char* name;
  const char* card;
  int type;  // HandicapType
  int value;
  int sex;
};

uint32_t addSamplePlayer(const SamplePlayer& s) {
  PlayerRecord p{};
  toNarrow(utf8ToWide(s.name), p.name, sizeof p.name);
  toNarrow(utf8ToWide(s.card), p.cardName, sizeof p.cardName);
  p.handicapValue = int16_t(s.value);
  p.handicapType = uint8_t(s.type);
  p.sex = uint8_t(s.sex);
  p.keepInList = 1;
  uint32_t id = 0;
  return CbNewRecord(kPlayerDb, &p, sizeof p, &id, 1) ? id : 0;
}

// The owner as a golfer who has set himself up: a name, a card name and a handicap index.
bool setUpOwner() {
  PlayerRecord owner{};
  if (loadPlayer(kOwnerId, owner) != 1) return false;
  toNarrow(u"Sam Carter", owner.name, sizeof owner.name);
  toNarrow(u"Sam", owner.cardName, sizeof owner.cardName);
  owner.handicapType = usgaIndex;
  owner.handicapValue = 82;
  return isSaved(updatePlayer(owner));
}

struct SampleSlot {
  uint32_t player;
  int tee;
};

// A round on course with the given players, each with the course handicap of their tee.
RoundRecord sampleRoundRecord(uint32_t course, uint32_t start, uint32_t finish,
                              const std::vector<SampleSlot>& slots) {
  RoundRecord r = newRoundRecord(course, 0, 1, roundOptions());
  r.startTime = start;
  r.finishTime = finish;
  CourseRecord c{};
  const bool courseRead = loadCourse(course, c) == 1;
  for (size_t s = 0; s < slots.size() && s < kSlotCount; ++s) {
    PlayerSlot& slot = r.slots[s];
    slot.playerId = slots[s].player;
    slot.tee = uint8_t(slots[s].tee);
    PlayerRecord p{};
    if (courseRead && loadPlayer(slot.playerId, p) == 1)
      slot.courseHandicap =
          courseHandicapByte(courseHandicapWith(p, c, slots[s].tee, storedHandicapFormula()).value);
  }
  return r;
}

// A round over, or never started, with the same made-up scores for the holes played.
uint32_t addSampleRound(uint32_t course, uint32_t start, uint32_t finish, int holesPlayed,
                        const std::vector<SampleSlot>& slots) {
  RoundRecord r = sampleRoundRecord(course, start, finish, slots);
  static const uint8_t kScores[18] = {5, 4, 3, 6, 4, 5, 3, 4, 5, 4, 4, 5, 6, 4, 4, 3, 5, 5};
  for (size_t s = 0; s < slots.size() && s < kSlotCount; ++s) {
    for (int h = 0; h < holesPlayed; ++h) {
      r.slots[s].gross[h] = uint8_t(kScores[(h + 3 * s) % 18] + (s == 3 ? 1 : 0));
      r.slots[s].putts[h] = uint8_t(1 + (h + s) % 3 / 2 + (h % 5 == 0));
    }
  }
  return isSaved(addRound(r, roundOptions())) ? r.id : 0;
}

// --- Rounds in play ------------------------------------------------------------------------------

// Game types by number (the game type table).
constexpr int kSkins = 0;
constexpr int kStrokeDifferential = 4;
constexpr int kNassau = kFirstNassauType;
constexpr int kNassauLowBall = 7;
constexpr int kGreenies = 11;

// A side game as the game setup leaves it. The handicaps follow the mode in options: the course
// handicaps ("Full handicaps"), the course handicaps less the lowest among the players ("Handicap
// difference"), or none.
struct SampleGame {
  int type;
  std::vector<int> players;  // the players byte of slots 0, 1, ...: 1 plays (side1), 2 side2
  uint16_t options;
  int wager;
};

// What a golfer noted on one hole: the drive (the tee shot of a par 3), the approach and the chip.
struct SampleShots {
  int slot;
  int hole;  // 0..17
  ShotSummary drive, approach, chip;
};

struct SampleMark {
  int slot;
  int hole;
  uint16_t mark;  // HoleMark
};

struct RoundInPlay {
  uint32_t course;
  uint32_t start;
  uint32_t finish;  // 0 while in play; else play ends on the last hole at this time
  uint8_t flags;    // RoundFlag
  std::vector<SampleSlot> slots;
  std::vector<std::vector<int>> gross;  // per slot, from hole 1; slot 0's length = holes played
  std::vector<std::vector<int>> putts;
  std::vector<SampleShots> shots;
  std::vector<SampleMark> marks;
  std::vector<SampleGame> games;
  int firstWolf;              // slot of the wolf on hole 1 (Wolf games)
  std::vector<int> partners;  // per hole played: the partner the wolf took, or kLoneWolf
};

// length in yards; flags: club code and ShotFlags.
constexpr ShotSummary shot(int length, int flags) { return {uint16_t(length), uint16_t(flags)}; }

// Club codes of the club table.
constexpr int kDriver = 1, k5Wood = 5, k4Hybrid = 25, k5Hybrid = 26, k5Iron = 12, k6Iron = 13,
              k7Iron = 14, k8Iron = 15, k9Iron = 16, kPitching = 17, kSand = 19, kLob = 20;

void setUpGame(const RoundRecord& round, const SampleGame& g, GameEntry& entry, int firstWolf) {
  entry.type = uint16_t(g.type);
  entry.options = g.options;
  entry.wager = uint16_t(g.wager);
  int lowest = 127;
  for (size_t s = 0; s < g.players.size() && s < kSlotCount; ++s) {
    entry.players[s] = uint8_t(g.players[s]);
    if (g.players[s] != 0) lowest = std::min<int>(lowest, round.slots[s].courseHandicap);
  }
  if ((g.options & kUseHandicaps) != 0) {
    for (int s = 0; s < kSlotCount; ++s) {
      if (entry.players[s] == 0) continue;
      int handicap = round.slots[s].courseHandicap;
      if ((g.options & kHandicapDifference) != 0) handicap -= lowest;
      entry.handicaps[s] = int8_t(handicap);
    }
  }
  if (isWolfType(g.type)) startWolfRotation(round, entry, firstWolf);
}

// Stores the round with its games, then plays its holes as the hole view does: arriving at each
// hole runs the games' checks and offers the presses that are due (the golfers take them), then
// the hole's scores, putts, shots, marks and wolf partner go in, and the games' checks run on
// leaving it.
uint32_t addRoundInPlay(const RoundInPlay& p) {
  RoundRecord r = sampleRoundRecord(p.course, p.start, 0, p.slots);
  r.roundFlags = uint8_t(r.roundFlags | p.flags);
  CourseRecord course{};
  if (loadCourse(p.course, course) != 1 || !isSaved(addRound(r, roundOptions()))) return 0;
  GameSet set;
  for (const SampleGame& g : p.games) {
    GameEntry* entry = addEntry(r, set);
    if (entry == nullptr) return 0;
    setUpGame(r, g, *entry, p.firstWolf);
    ++r.gameCount;
  }
  if (!isSaved(saveRound(r)) || !isSaved(saveGameSet(set))) return 0;
  const int holes = int(p.gross.front().size());
  for (int h = 0; h < holes; ++h) {
    arriveAtHole(r, course, set, h);
    if (std::optional<int> called = checkPresses(r, course, set, h)) {
      Stake stake = pressStake(r, set.entries[size_t(*called)], h);
      if (makePress(r, set, *called, h, stake.whole, stake.cents) != 1) return 0;
    }
    for (size_t s = 0; s < p.gross.size(); ++s) {
      r.slots[s].gross[h] = uint8_t(p.gross[s][size_t(h)]);
      r.slots[s].putts[h] = uint8_t(p.putts[s][size_t(h)]);
    }
    for (const SampleShots& shots : p.shots) {
      if (shots.hole != h) continue;
      PlayerSlot& slot = r.slots[shots.slot];
      slot.drive[h] = shots.drive;
      slot.approach[h] = shots.approach;
      slot.chip[h] = shots.chip;
    }
    for (const SampleMark& m : p.marks) {
      if (m.hole == h)
        r.slots[m.slot].holeMarks[h] = uint16_t(r.slots[m.slot].holeMarks[h] | m.mark);
    }
    for (int i = 0; i < gamesInUse(r, set); ++i) {
      GameEntry& entry = set.entries[size_t(i)];
      std::optional<int> wolf = wolfSlot(entry, h);
      if (isWolfType(entry.type) && wolf && h < int(p.partners.size()))
        setWolf(entry, h, *wolf, p.partners[size_t(h)]);
    }
    leaveHole(r, course, set, h, Ask{});
  }
  if (p.finish != 0 && endPlay(r, holes - 1, p.finish, set.held) != EndOfPlay::summary) return 0;
  return isSaved(saveRound(r)) && isSaved(saveGameSet(set)) ? r.id : 0;
}

// Four golfers on three tees of Pebble Creek, scoring Stableford, seven holes played: Sam (10),
// Carla (plus 2, she gives a stroke on the 7th), Frank (22) and Hana (24, she picked up on the
// 4th). Skins with full handicaps; a Nassau, Sam against Frank, that Sam pressed two down on the
// 5th; a Wolf with Sam the first wolf.
RoundInPlay fourPlayerRound(uint32_t course, uint32_t start, uint32_t carla, uint32_t frank,
                            uint32_t hana) {
  RoundInPlay p{};
  p.course = course;
  p.start = start;
  p.flags = kStablefordFlag;
  p.slots = {{kOwnerId, 1}, {carla, 1}, {frank, 2}, {hana, 4}};
  p.gross = {
      {5, 4, 4, 6, 5, 4, 3}, {4, 4, 3, 5, 4, 5, 2}, {5, 5, 4, 6, 5, 6, 4}, {6, 6, 4, 8, 6, 6, 4}};
  p.putts = {
      {2, 2, 2, 2, 2, 1, 1}, {2, 2, 2, 1, 2, 2, 1}, {2, 2, 2, 2, 2, 3, 2}, {2, 3, 2, 0, 2, 2, 2}};
  p.shots = {
      {0, 0, shot(235, kDriver | kShotMissLeft), shot(160, k7Iron | kShotMissShort),
       shot(18, kSand)},
      {0, 1, shot(250, kDriver | kShotResultFairway), shot(145, k8Iron | kShotResultGreen), {}},
      {0, 2, shot(170, k6Iron | kShotMissLong), {}, shot(20, kPitching)},
      {0, 3, shot(260, kDriver | kShotResultFairway), shot(120, k9Iron | kShotMissRight),
       shot(15, kSand)},
      {0, 4, shot(230, kDriver | kShotMissRight), shot(150, k7Iron | kShotResultGreen), {}},
      {0, 5, shot(245, kDriver | kShotResultFairway), shot(140, k9Iron | kShotMissShort),
       shot(12, kSand | kShotResultSave)},
      {0, 6, shot(165, k6Iron | kShotMissRight), {}, shot(10, kLob | kShotResultSave)},
      {1, 1, shot(265, kDriver | kShotResultFairway), shot(135, k9Iron | kShotResultGreen), {}},
      {1, 6, shot(160, k7Iron | kShotResultGreen), {}, {}},
      {2, 6, shot(150, k5Hybrid | kShotMissShort), {}, shot(12, kPitching)},
      {3, 6, shot(130, k4Hybrid | kShotMissLeft), {}, shot(9, kSand)},
  };
  // Hana's pick-up: par + her two strokes + 1, the bogey the round options ring.
  p.marks = {{3, 3, kMarkRinged}};
  p.games = {
      {kSkins, {1, 1, 1, 1}, kUseHandicaps | kCarryovers, 2},
      {kNassau, {1, 0, 1, 0}, kUseHandicaps | kHandicapDifference | kPresses, 5},
      {kWolfType, {1, 1, 1, 1}, kUseHandicaps | kHandicapDifference | kCarryovers, 1},
  };
  p.firstWolf = 0;
  p.partners = {2, kLoneWolf, 3, 2, 1, 0, 1};
  return p;
}

// Five golfers on four tees of Riverside Links, eleven holes played: skins on handicap
// differences; a low-ball Nassau, Sam and Carla against Bob and Ann, pressed two down on the 3rd;
// greenies on the par 3s, won at par or better.
RoundInPlay fivePlayerRound(uint32_t course, uint32_t start, uint32_t ann, uint32_t bob,
                            uint32_t carla, uint32_t dave) {
  RoundInPlay p{};
  p.course = course;
  p.start = start;
  p.slots = {{kOwnerId, 1}, {ann, 3}, {bob, 0}, {carla, 1}, {dave, 2}};
  p.gross = {{5, 5, 3, 6, 4, 5, 4, 5, 5, 4, 3},
             {5, 6, 4, 6, 5, 5, 4, 5, 6, 5, 4},
             {4, 4, 3, 5, 5, 4, 3, 5, 5, 4, 4},
             {4, 4, 3, 4, 4, 4, 3, 4, 5, 4, 3},
             {5, 5, 4, 6, 5, 5, 3, 5, 6, 5, 4}};
  p.putts = {{2, 2, 2, 2, 1, 2, 2, 2, 2, 1, 2},
             {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
             {1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2},
             {2, 1, 2, 1, 2, 2, 2, 2, 2, 2, 2},
             {2, 2, 2, 2, 2, 2, 1, 2, 3, 2, 2}};
  p.shots = {
      {0, 0, shot(255, kDriver | kShotResultFairway), shot(150, k8Iron | kShotMissShort),
       shot(18, kSand)},
      {0, 4, shot(240, kDriver | kShotResultFairway), shot(140, k9Iron | kShotMissRight),
       shot(12, kSand | kShotResultSave)},
      {0, 9, shot(230, kDriver | kShotMissLeft), shot(130, k9Iron | kShotMissLong),
       shot(14, kSand | kShotResultSave)},
      {0, 10, shot(155, k7Iron | kShotResultGreen), {}, {}},
      {1, 10, shot(120, k5Wood | kShotMissShort), {}, shot(10, kPitching)},
      {2, 10, shot(160, k6Iron | kShotMissRight), {}, shot(15, kSand)},
      {3, 10, shot(150, k8Iron | kShotResultGreen), {}, {}},
      {4, 10, shot(140, k5Iron | kShotMissLeft), {}, shot(12, kSand | kShotLieBunker)},
  };
  p.marks = {{3, 2, kMarkClosestToPin}, {2, 6, kMarkClosestToPin}, {0, 10, kMarkClosestToPin}};
  p.games = {
      {kSkins, {1, 1, 1, 1, 1}, kUseHandicaps | kHandicapDifference | kCarryovers, 1},
      {kNassauLowBall,
       {kSide1, kSide2, kSide2, kSide1, 0},
       kUseHandicaps | kHandicapDifference | kPresses,
       2},
      {kGreenies, {1, 1, 1, 1, 1}, kCarryovers | kParToWin, 1},
  };
  return p;
}

// The finished round: four golfers over all 18 holes of Pebble Creek, three tees, net scores.
// Skins with full handicaps; a Nassau, Sam against Bob on their handicap difference, that Bob
// pressed two down on the 3rd and Sam on the 17th; stroke differential among all four. Money goes
// both ways.
RoundInPlay finishedRound(uint32_t course, uint32_t start, uint32_t ann, uint32_t bob,
                          uint32_t dave) {
  RoundInPlay p{};
  p.course = course;
  p.start = start;
  p.finish = start + 4 * 3600 + 600;
  p.slots = {{kOwnerId, 1}, {ann, 4}, {bob, 0}, {dave, 2}};
  p.gross = {{5, 4, 3, 5, 5, 4, 3, 5, 5, 4, 3, 5, 5, 4, 5, 3, 4, 6},
             {6, 5, 4, 6, 5, 5, 4, 5, 6, 5, 4, 5, 6, 5, 5, 4, 5, 6},
             {6, 5, 3, 5, 4, 4, 3, 4, 5, 4, 3, 4, 5, 4, 4, 2, 4, 5},
             {6, 6, 4, 7, 5, 6, 3, 5, 6, 5, 4, 5, 7, 5, 5, 3, 5, 6}};
  p.putts = {{2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 3},
             {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
             {3, 2, 2, 2, 1, 2, 2, 1, 2, 2, 2, 1, 2, 2, 2, 1, 2, 2},
             {2, 3, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2}};
  p.games = {
      {kSkins, {1, 1, 1, 1}, kUseHandicaps | kCarryovers, 2},
      {kNassau, {1, 0, 1, 0}, kUseHandicaps | kHandicapDifference | kPresses, 5},
      {kStrokeDifferential, {1, 1, 1, 1}, kUseHandicaps, 1},
  };
  return p;
}

// Near the simulator's fixed spot (N 56°20.51, W 2°48.2), minutes north of it in
// ten-thousandths: the GPS view has a green, markers, a bunker and a shot start to measure to.
GpsPosition nearSimulator(int north) {
  GpsPosition p{};
  p.latHemisphere = kNorth;
  p.latDegrees = 56;
  p.latMinutes = 20;
  p.latMinuteFraction = static_cast<uint16_t>(5100 + north);
  p.lonHemisphere = kWest;
  p.lonDegrees = 2;
  p.lonMinutes = 48;
  p.lonMinuteFraction = 2000;
  p.satellites = 7;
  return p;
}

// A surveyed course played with the simulator as the receiver.
int addSampleGps(uint32_t courseId, GpsShotStart& shotStart) {
  CourseRecord course{};
  if (loadCourse(courseId, course) != 1) return 0;
  GpsRecord record{};
  for (int h = 0; h < 18; ++h) {
    GpsHoleBlock& b = *holeBlock(record, h);
    b.frontOfGreen = nearSimulator(900);
    b.centerOfGreen = nearSimulator(1000);
    b.backOfGreen = nearSimulator(1100);
    b.marker100 = nearSimulator(500);
    b.marker150 = nearSimulator(250);
    b.marker200 = nearSimulator(10);
    b.object1 = nearSimulator(300);
    setPointLabel(b, kPointObject1, u"Bunker");
    b.object2 = nearSimulator(760);
    setPointLabel(b, kPointObject2, u"Pond");
  }
  shotStart.start = nearSimulator(-700);  // the GPS view shows a shot under way
  writeDwordSetting(kGpsDeviceValue, 3);
  return isSaved(saveGpsRecord(course, record));
}

// A surveyed course somewhere else: each green with its front and back, the three markers on
// the line from the tee and a bunker, the holes laid out in three rows of six. north and east
// place the first green, in minutes of latitude and longitude.
GpsPosition at(uint8_t latHemisphere, int latDegrees, double latMinutes, uint8_t lonHemisphere,
               int lonDegrees, double lonMinutes) {
  GpsPosition p{};
  p.latHemisphere = latHemisphere;
  p.latDegrees = uint8_t(latDegrees);
  p.latMinutes = uint8_t(latMinutes);
  p.latMinuteFraction = uint16_t(std::lround((latMinutes - int(latMinutes)) * 10000));
  p.lonHemisphere = lonHemisphere;
  p.lonDegrees = uint8_t(lonDegrees);
  p.lonMinutes = uint8_t(lonMinutes);
  p.lonMinuteFraction = uint16_t(std::lround((lonMinutes - int(lonMinutes)) * 10000));
  p.satellites = 8;
  p.differential = 1;
  return p;
}

int addSurveyedCourse(uint32_t courseId, uint8_t ns, int latDegrees, double latMinutes, uint8_t ew,
                      int lonDegrees, double lonMinutes) {
  CourseRecord course{};
  if (loadCourse(courseId, course) != 1) return 0;
  GpsRecord record{};
  constexpr double kYard = 0.9144 / 1852.0;  // in minutes of latitude
  for (int h = 0; h < 18; ++h) {
    GpsHoleBlock& b = *holeBlock(record, h);
    const double lat = latMinutes + 0.35 * (h % 6);
    const int row = h / 6;  // three rows of six holes
    const double lon = lonMinutes + 0.5 * row;
    auto point = [&](double yardsSouth, double lonOffset = 0) {
      return at(ns, latDegrees, lat - yardsSouth * kYard, ew, lonDegrees, lon + lonOffset);
    };
    b.centerOfGreen = point(0);
    b.frontOfGreen = point(14);
    b.backOfGreen = point(-13);
    if (course.par[0][h] != 3) {
      b.marker100 = point(100);
      b.marker150 = point(150);
      b.marker200 = point(200);
    }
    b.object1 = point(30, 0.0003);
    setPointLabel(b, kPointObject1, h % 4 == 1 ? u"Water" : u"Bunker");
  }
  return isSaved(saveGpsRecord(course, record));
}

// A golfer's usual game: strokes over par in a round, and a start for the draws.
struct Golfer {
  uint32_t id;
  int overPar;
  int tee;
};

// A small, fixed sequence of draws, so that every demo store is the same.
struct Draws {
  uint32_t state;
  int next(int below) {
    state = state * 1103515245u + 12345u;
    return int((state >> 16) & 0x7FFF) % below;
  }
};

// One Saturday of the season: the golfers on a course, 18 holes, skins and a Nassau or a stroke
// differential, scores drawn around each golfer's usual game, the owner noting his shots.
RoundInPlay seasonRound(int k, uint32_t course, uint32_t start, const std::vector<Golfer>& group) {
  static const uint8_t kPar[18] = {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 3, 4, 5, 4, 4, 3, 4, 5};
  RoundInPlay p{};
  p.course = course;
  p.start = start;
  p.finish = start + 4 * 3600 + 300 * uint32_t(group.size());
  Draws draws{uint32_t(7919 * (k + 1))};
  CourseRecord c{};
  loadCourse(course, c);
  for (size_t s = 0; s < group.size(); ++s) {
    int tee = group[s].tee;  // or the shortest the course has
    while (tee > 0 && c.teeName[tee][0] == 0) --tee;
    p.slots.push_back({group[s].id, tee});
    std::vector<int> gross, putts;
    // Strokes still to drop over the remaining holes: some weeks better, some worse.
    int owed = group[s].overPar + draws.next(7) - 3;
    for (int h = 0; h < 18; ++h) {
      const int left = 18 - h;
      int over = owed / left + (draws.next(left) < owed % left ? 1 : 0);
      const int luck = draws.next(10);
      if (luck == 0 && over > -1)
        --over;  // a birdie, or a par saved
      else if (luck == 9)
        ++over;  // a blow-up
      over = std::max(over, -1);
      gross.push_back(kPar[h] + over);
      owed -= over;
      const int roll = draws.next(10);
      putts.push_back(roll < 2 ? 1 : roll < 8 ? 2 : 3);
      if (putts.back() >= gross.back()) putts.back() = gross.back() - 1;
    }
    p.gross.push_back(gross);
    p.putts.push_back(putts);
  }
  for (int h = 0; h < 18; h += 3) {
    const int club = kPar[h] == 3 ? k7Iron : kDriver;
    const int result = draws.next(3) == 0 ? kShotMissRight : kShotResultFairway;
    const int length = kPar[h] == 3 ? 150 + draws.next(30) : 220 + draws.next(50);
    const ShotSummary approach =
        kPar[h] == 3 ? ShotSummary{} : shot(120 + draws.next(60), k8Iron | kShotResultGreen);
    p.shots.push_back({0, h, shot(length, club | result), approach, {}});
  }
  std::vector<int> everyone(group.size(), 1);
  p.games.push_back({kSkins, everyone, kUseHandicaps | kCarryovers, 1});
  if (k % 2 == 0)
    p.games.push_back({kNassau, {1, 1}, kUseHandicaps | kHandicapDifference | kPresses, 2});
  else
    p.games.push_back({kStrokeDifferential, everyone, kUseHandicaps, 1});
  return p;
}

// What golfers jot down: a note on the round of five and one on its course.
int addSampleNotes(uint32_t roundId, uint32_t courseId) {
  RoundRecord round{};
  CourseRecord course{};
  if (loadRound(roundId, round) != 1 || loadCourse(courseId, course) != 1) return 0;
  return isSaved(saveNote(NoteKind::round, 0, {nullptr, &round, 0},
                          u"Windy from the river all morning.\nBob owes the drinks after the 9th.\n"
                          u"Greens were sanded on the back nine.")) &&
         isSaved(saveNote(NoteKind::course, 0, {&course, nullptr, 0},
                          u"Pro shop closes at 6.\nBook the early tee: the back nine gets busy."));
}

// Grace's year of rounds, a fortnight apart, for her index from rounds: each a day before the
// season's, on a course (0 Pebble Creek, 1 Riverside, 2 Old Quarry) and tee, with a double bogey
// on the `doubles` hardest holes by stroke index, a bogey on the next `bogeys`, a birdie on the
// `birdies` easiest and par elsewhere; a blow-up hole (0..17, -1 none) with its score; the holes
// played from the first.
struct HandicapRoundPlan {
  int daysBefore;
  int course, tee;
  int doubles, bogeys, birdies;
  int blowUpHole, blowUpScore;
  int holes;
};
constexpr HandicapRoundPlan kGracesRounds[] = {
    {406, 0, 3, 6, 12, 0, 0, 10, 18},  // no index yet: the 10 counts par + 5
    {392, 1, 3, 5, 12, 0, -1, 0, 18}, {378, 2, 2, 4, 13, 0, 3, 11, 18},
    {364, 0, 3, 4, 12, 0, -1, 0, 18}, {350, 1, 3, 3, 13, 1, -1, 0, 18},
    {336, 2, 2, 4, 12, 0, 1, 9, 18},                                     // held to net double bogey
    {322, 0, 3, 3, 12, 1, -1, 0, 18}, {308, 1, 3, 2, 14, 1, -1, 0, 16},  // two holes at net par
    {294, 2, 2, 3, 12, 0, -1, 0, 18}, {280, 0, 3, 3, 11, 1, -1, 0, 18},
    {266, 1, 3, 0, 8, 1, -1, 0, 18},  // an exceptional 79
    {252, 2, 2, 3, 12, 0, -1, 0, 18}, {238, 0, 4, 3, 12, 0, -1, 0, 18},
    {224, 1, 3, 3, 12, 0, -1, 0, 9},  // nine holes: not counted
    {210, 2, 2, 3, 11, 0, -1, 0, 18}, {196, 0, 3, 2, 13, 1, -1, 0, 18},
    {182, 1, 3, 4, 11, 0, -1, 0, 18}, {168, 2, 2, 3, 12, 1, -1, 0, 18},
    {154, 0, 3, 2, 12, 0, -1, 0, 18}, {140, 1, 3, 3, 13, 0, -1, 0, 18},
    {126, 2, 2, 4, 12, 0, -1, 0, 18}, {112, 0, 3, 2, 11, 1, -1, 0, 18},
    {98, 1, 3, 3, 12, 0, -1, 0, 18},  {84, 2, 2, 2, 12, 1, -1, 0, 18},
    {70, 0, 3, 3, 11, 0, -1, 0, 18},  {56, 1, 3, 4, 13, 0, -1, 0, 18},
};

// Each round is set up as the players screen does, with the course handicap of the index her
// rounds so far give, and stored finished before the next is set up.
int addGracesRounds(uint32_t grace, const uint32_t courses[3], uint32_t day) {
  static const uint8_t kIndex[18] = {7, 3, 15, 1, 11, 5, 17, 9, 13, 8, 16, 4, 2, 12, 6, 18, 10, 14};
  int ok = 1;
  for (const HandicapRoundPlan& plan : kGracesRounds) {
    const uint32_t start = day - uint32_t(plan.daysBefore) * 86400 - 5400;
    RoundRecord r =
        sampleRoundRecord(courses[plan.course], start, start + 4 * 3600 + 900, {{grace, plan.tee}});
    CourseRecord c{};
    ok &= loadCourse(courses[plan.course], c);
    for (int h = 0; h < plan.holes; ++h) {
      const int index = kIndex[h];
      int over = index <= plan.doubles ? 2 : index <= plan.doubles + plan.bogeys ? 1 : 0;
      if (index > kHoleCount - plan.birdies) --over;
      const int score = h == plan.blowUpHole ? plan.blowUpScore : c.par[plan.tee][h] + over;
      r.slots[0].gross[h] = uint8_t(score);
      r.slots[0].putts[h] = uint8_t(over < 0 ? 1 : 2);
    }
    ok &= isSaved(addRound(r, roundOptions()));
  }
  return ok;
}

bool inPlay(const RoundRecord& r) { return r.startTime != 0 && r.finishTime == 0; }

// What the demo and the gallery share; the gallery adds its own rounds to it.
struct DemoIds {
  uint32_t pebble = 0, river = 0, quarry = 0;
  uint32_t ann = 0, bob = 0, carla = 0, dave = 0, eve = 0, frank = 0, hana = 0, grace = 0;
  uint32_t day = 0;  // the finished round's start
};

// The demo's round in play started today, an eleven-hole morning's play ago but never before
// midnight, so the golfer's first look at the hole view shows the time a round takes. The
// gallery and the screen tests keep it on the fixed day after the season.
uint32_t startedToday() {
  constexpr uint32_t kPlayed = 11 * 13 * 60;  // eleven holes at thirteen minutes
  const uint32_t now = timeNow();
  const uint32_t midnight = now - now % 86400;
  return now - midnight > kPlayed ? now - kPlayed : midnight;
}

// inPlayStart: when the round of five in play started; 0 for the fixed day after the season.
WriteResult fillDemo(DemoIds& d, uint32_t inPlayStart, RoundSession& session) {
  // The first step that did not land says why: the last call of the store was its write.
  WriteResult result = WriteResult::saved;
  const auto step = [&result](bool landed) {
    if (!landed && isSaved(result)) result = cbWrite(0);
  };
  d.pebble = addSampleCourse(
      {"Pebble Creek Golf Club", "Monterey", "California", "USA", "831-555-0142", 5, 410});
  d.river =
      addSampleCourse({"Riverside Links", "Perth", "Perthshire", "GBR", "01738 555 210", 4, 390});
  d.quarry = addSampleCourse(
      {"Old Quarry Country Club", "Ottawa", "Ontario", "CAN", "613-555-0199", 3, 370});
  // Eight golfers, the owner first, with every kind of handicap among them.
  step(setUpOwner());
  d.ann = addSamplePlayer({"Ann Palmer", "Ann", usgaIndex, 124, 1});
  d.bob = addSamplePlayer({"Bob Hogan", "Bob", usgaIndex, 56, 0});
  d.carla = addSamplePlayer({"Carla Sorenstam", "Carla", usgaIndex, -15, 1});
  d.dave = addSamplePlayer({"Dave Norman", "Dave", fixedHandicap, 18, 0});
  d.eve = addSamplePlayer({"Eve Webb", "Eve", averageScore, 95, 1});
  d.frank = addSamplePlayer({"Frank van Dijk", "Frank", egaIndex, 200, 0});
  d.hana = addSamplePlayer({"Hana Kim", "Hana", usgaIndex, 221, 1});
  step(d.ann && d.bob && d.carla && d.dave && d.eve && d.frank && d.hana);
  writeDwordSetting(kRoundOptionsValue, kOptionRingedBogey);
  loadRoundOptions();
  d.day = secondsFromSystemTime({2024, 6, 1, 9, 30, 0});
  step(d.pebble && d.river && d.quarry);
  step(addSurveyedCourse(d.pebble, kNorth, 36, 34.2, kWest, 121, 55.3));
  step(addSurveyedCourse(d.quarry, kNorth, 45, 21.4, kWest, 75, 44.8));
  // The finished round with the press comes first: the screen tests open the store's first round
  // for screens of no round in particular.
  step(addRoundInPlay(finishedRound(d.pebble, d.day, d.ann, d.bob, d.dave)) != 0);
  // The spring: eleven Saturdays before it, each week another group.
  const std::vector<std::vector<Golfer>> groups = {
      {{kOwnerId, 8, 1}, {d.ann, 13, 3}, {d.bob, 5, 0}},
      {{kOwnerId, 9, 1}, {d.carla, 0, 1}, {d.dave, 18, 2}, {d.eve, 21, 2}},
      {{kOwnerId, 7, 1}, {d.frank, 20, 2}, {d.hana, 23, 2}},
      {{kOwnerId, 10, 1}, {d.bob, 6, 0}, {d.dave, 17, 2}, {d.ann, 12, 3}},
  };
  const uint32_t courses[3] = {d.pebble, d.river, d.quarry};
  for (int k = 0; k < 11; ++k) {
    const uint32_t start = d.day - uint32_t(7 * (11 - k)) * 86400 + uint32_t(k % 3) * 1800;
    step(addRoundInPlay(seasonRound(k, courses[k % 3], start, groups[size_t(k) % groups.size()])) !=
         0);
  }
  const uint32_t five = addRoundInPlay(fivePlayerRound(
      d.river, inPlayStart != 0 ? inPlayStart : d.day + 8 * 86400, d.ann, d.bob, d.carla, d.dave));
  step(five != 0 && addSampleNotes(five, d.river));
  step(addSampleGps(d.river, session.gps));
  // A golfer who lets the program keep her handicap: a year of rounds of her own, last, so the
  // round list and the season above are as they were.
  d.grace = addSamplePlayer({"Grace Lin", "Grace", whsFromRounds, 0, 1});
  step(d.grace != 0 && addGracesRounds(d.grace, courses, d.day));
  return result;
}

}  // namespace

WriteResult fillDemoStore(RoundSession& session) {
  DemoIds d;
  return fillDemo(d, startedToday(), session);
}

WriteResult fillSampleStore(RoundSession& session) {
  DemoIds d;
  WriteResult result = fillDemo(d, 0, session);
  const auto step = [&result](bool landed) {
    if (!landed && isSaved(result)) result = cbWrite(0);
  };
  // What the round list and the screens also have to show: a round never started, a round whose
  // course is gone, and a second round in play with four golfers.
  step(addSampleRound(d.quarry, 0, 0, 0, {{kOwnerId, 1}, {d.eve, 2}, {d.frank, 1}}) != 0);
  step(addSampleRound(d.quarry + 1000, d.day - 30 * 86400, d.day - 30 * 86400 + 9000, 9,
                      {{kOwnerId, 1}, {d.hana, 2}}) != 0);
  step(addRoundInPlay(
           fourPlayerRound(d.pebble, d.day + 14 * 86400 - 4800, d.carla, d.frank, d.hana)) != 0);
  return result;
}

SampleRounds sampleRounds() {
  SampleRounds rounds;
  uint32_t latestFinished = 0;
  for (uint32_t id : CbRecordIds(kRoundDb)) {
    RoundRecord r{};
    if (loadRound(id, r) != 1) continue;
    // The last finished round with games: the one with the press, after the spring's.
    if (r.finishTime != 0 && r.gameCount != 0 && r.startTime >= latestFinished) {
      rounds.finished = id;
      latestFinished = r.startTime;
    }
    if (!inPlay(r)) continue;
    if (playerCount(r) == 4 && rounds.fourPlayers == 0) rounds.fourPlayers = id;
    if (playerCount(r) == 5 && rounds.fivePlayers == 0) rounds.fivePlayers = id;
  }
  return rounds;
}

}  // namespace cb
