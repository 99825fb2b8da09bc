#include "sample_store.h"

#include <cstring>
#include <vector>

#include "courses/course_record.h"
#include "platform/locale.h"
#include "players/handicap.h"
#include "players/player_record.h"
#include "rounds/round_record.h"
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
  return addCourse(c);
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
int setUpOwner() {
  PlayerRecord owner{};
  if (loadPlayer(kOwnerId, owner) != 1) return 0;
  toNarrow(u"Sam Carter", owner.name, sizeof owner.name);
  toNarrow(u"Sam", owner.cardName, sizeof owner.cardName);
  owner.handicapType = usgaIndex;
  owner.handicapValue = 82;
  return updatePlayer(owner);
}

struct SampleSlot {
  uint32_t player;
  int tee;
};

// A round on course with the given players, each with the course handicap of their tee, and
// scores for the holes played.
uint32_t addSampleRound(uint32_t course, uint32_t start, uint32_t finish, int holesPlayed,
                        const std::vector<SampleSlot>& slots) {
  RoundRecord r = newRoundRecord(course, 0, 1, roundOptions());
  r.startTime = start;
  r.finishTime = finish;
  CourseRecord c{};
  const bool courseRead = loadCourse(course, c) == 1;
  static const uint8_t kScores[18] = {5, 4, 3, 6, 4, 5, 3, 4, 5, 4, 4, 5, 6, 4, 4, 3, 5, 5};
  for (size_t s = 0; s < slots.size() && s < kSlotCount; ++s) {
    PlayerSlot& slot = r.slots[s];
    slot.playerId = slots[s].player;
    slot.tee = uint8_t(slots[s].tee);
    PlayerRecord p{};
    if (courseRead && loadPlayer(slot.playerId, p) == 1)
      slot.courseHandicap = courseHandicapByte(courseHandicapOf(p, c, slots[s].tee));
    for (int h = 0; h < holesPlayed; ++h) {
      slot.gross[h] = uint8_t(kScores[(h + 3 * s) % 18] + (s == 3 ? 1 : 0));
      slot.putts[h] = uint8_t(1 + (h + s) % 3 / 2 + (h % 5 == 0));
    }
  }
  return addRound(r, roundOptions()) ? r.id : 0;
}

}  // namespace

int fillSampleStore() {
  uint32_t pebble = addSampleCourse(
      {"Pebble Creek Golf Club", "Monterey", "California", "USA", "831-555-0142", 5, 410});
  uint32_t river =
      addSampleCourse({"Riverside Links", "Perth", "Perthshire", "GBR", "01738 555 210", 4, 390});
  uint32_t quarry = addSampleCourse(
      {"Old Quarry Country Club", "Ottawa", "Ontario", "CAN", "613-555-0199", 3, 370});
  // Eight golfers, the owner first, with every kind of handicap among them.
  int ok = setUpOwner();
  uint32_t ann = addSamplePlayer({"Ann Palmer", "Ann", usgaIndex, 124, 1});
  uint32_t bob = addSamplePlayer({"Bob Hogan", "Bob", usgaIndex, 56, 0});
  uint32_t carla = addSamplePlayer({"Carla Sorenstam", "Carla", usgaIndex, -15, 1});
  uint32_t dave = addSamplePlayer({"Dave Norman", "Dave", fixedHandicap, 18, 0});
  uint32_t eve = addSamplePlayer({"Eve Webb", "Eve", averageScore, 95, 1});
  uint32_t frank = addSamplePlayer({"Frank van Dijk", "Frank", egaIndex, 200, 0});
  uint32_t hana = addSamplePlayer({"Hana Kim", "Hana", usgaIndex, 221, 1});
  ok &= ann && bob && carla && dave && eve && frank && hana;
  writeDwordSetting(kRoundOptionsValue, kOptionRingedBogey);
  loadRoundOptions();
  uint32_t day = secondsFromSystemTime({2024, 6, 1, 9, 30, 0});
  ok &= pebble && river && quarry;
  ok &= addSampleRound(pebble, day, day + 4 * 3600 + 600, 18, {{kOwnerId, 1}, {ann, 4}}) != 0;
  // The round in play: five players on four tees.
  ok &= addSampleRound(river, day + 8 * 86400, 0, 11,
                       {{kOwnerId, 1}, {ann, 3}, {bob, 0}, {carla, 1}, {dave, 2}}) != 0;
  ok &= addSampleRound(quarry, 0, 0, 0, {{kOwnerId, 1}, {eve, 2}, {frank, 1}}) != 0;
  // A round whose course is gone.
  ok &= addSampleRound(quarry + 1000, day - 30 * 86400, day - 30 * 86400 + 9000, 9,
                       {{kOwnerId, 1}, {hana, 2}}) != 0;
  return ok;
}

}  // namespace cb
