#include "sample_store.h"

#include <cstring>

#include "courses/course_record.h"
#include "platform/locale.h"
#include "players/player_record.h"
#include "rounds/round_record.h"
#include "text/times.h"
#include "store/settings.h"
#include "store/store.h"

namespace cb {
namespace {

uint32_t addSampleCourse(const char* name, const char* city, int teeCount, int baseLength) {
  CourseRecord c = blankCourse();
  toNarrow(utf8ToWide(name), c.name, sizeof c.name);
  toNarrow(utf8ToWide(city), c.city, sizeof c.city);
  static const char* kTees[] = {"Blue", "White", "Yellow", "Red", "Gold"};
  static const uint8_t kPar[18] = {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 3, 4, 5, 4, 4, 3, 4, 5};
  static const uint8_t kIndex[18] = {7, 3, 15, 1, 11, 5, 17, 9, 13, 8, 16, 4, 2, 12, 6, 18, 10, 14};
  for (int t = 0; t < teeCount; ++t) {
    toNarrow(utf8ToWide(kTees[t]), c.teeName[t], sizeof c.teeName[t]);
    c.rating[t][0] = uint16_t(725 - 15 * t);
    c.rating[t][1] = uint16_t(740 - 15 * t);
    c.slope[t][0] = uint8_t(132 - 4 * t);
    c.slope[t][1] = uint8_t(136 - 4 * t);
    for (int h = 0; h < 18; ++h) {
      c.par[t][h] = kPar[h];
      c.holeHandicap[t][h] = kIndex[h];
      c.length[t][h] = uint16_t(baseLength * kPar[h] / 4 - 20 * t + 7 * h % 30);
    }
    c.teeTotalPar[t] = sumOfPars(c, t);
  }
  return addCourse(c);
}

uint32_t addSamplePlayer(const char* name, const char* card, int handicap) {
  PlayerRecord p{};
  toNarrow(utf8ToWide(name), p.name, sizeof p.name);
  toNarrow(utf8ToWide(card), p.cardName, sizeof p.cardName);
  p.handicapValue = int16_t(handicap);
  p.handicapType = usgaIndex;
  p.keepInList = 1;
  uint32_t id = 0;
  return CbNewRecord(kPlayerDb, &p, sizeof p, &id, 1) ? id : 0;
}

uint32_t addSampleRound(uint32_t course, uint32_t start, uint32_t finish, int holesPlayed,
                        uint32_t partner) {
  RoundRecord r = newRoundRecord(course, 0, 1, roundOptions());
  r.startTime = start;
  r.finishTime = finish;
  r.slots[1].playerId = partner;
  static const uint8_t kScores[18] = {5, 4, 3, 6, 4, 5, 3, 4, 5, 4, 4, 5, 6, 4, 4, 3, 5, 5};
  for (int h = 0; h < holesPlayed; ++h) {
    r.slots[0].gross[h] = kScores[h];
    r.slots[0].putts[h] = 2;
    r.slots[1].gross[h] = uint8_t(kScores[(h + 3) % 18]);
  }
  return addRound(r, roundOptions()) ? r.id : 0;
}

}  // namespace

int fillSampleStore() {
  uint32_t pebble = addSampleCourse("Pebble Creek Golf Club", "Monterey", 4, 400);
  uint32_t river = addSampleCourse("Riverside Links", "Perth", 3, 380);
  uint32_t quarry = addSampleCourse("Old Quarry Country Club", "Ottawa", 2, 360);
  uint32_t ann = addSamplePlayer("Ann Palmer", "Ann", 124);
  addSamplePlayer("Bob Hogan", "Bob", 56);
  addSamplePlayer("Carla Sorenstam", "Carla", -15);
  writeDwordSetting(kRoundOptionsValue, 0);
  loadRoundOptions();
  uint32_t day = secondsFromSystemTime({2024, 6, 1, 9, 30, 0});
  int ok = pebble && river && quarry && ann;
  ok &= addSampleRound(pebble, day, day + 4 * 3600 + 600, 18, ann) != 0;
  ok &= addSampleRound(river, day + 8 * 86400, 0, 11, 0) != 0;
  ok &= addSampleRound(quarry, 0, 0, 0, ann) != 0;
  ok &= addSampleRound(quarry + 1000, day - 30 * 86400, day - 30 * 86400 + 9000, 9, 0) != 0;
  return ok;
}

}  // namespace cb
