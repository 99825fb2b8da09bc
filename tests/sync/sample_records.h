// Records filled in code for the sync and beaming tests: courses with GPS records and notes,
// players with notes, rounds with game sets, shot records and notes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "records/course_record.h"
#include "records/game_record.h"
#include "records/gps_record.h"
#include "records/note_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "store/store.h"

namespace cb::test {

// Fills records from a name and a seed, so the same arguments give the same field values in each
// run, and stores them linked by id. Parents hold the ids of their children, so a note, GPS
// record, shot record or game set is stored first and the id the store hands back is put into the
// course, player or round before that is stored in turn. Rounds take course and player ids from
// the caller, so those records come first. Records start zeroed, and an optional part that is left
// out keeps the link 0.
inline void setField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  // At most size - 1 bytes are copied, so the last byte stays 0 from the memset and longer text is
  // cut; size must be at least 1.
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

inline uint32_t addNote(const std::string& text) {
  std::string bytes = noteBytes(0, text);
  uint32_t id = 0;
  CbNewRecord(kNoteDb, bytes.data(), static_cast<uint32_t>(bytes.size()), &id, 1);
  return id;
}

inline CourseRecord sampleCourse(const std::string& name, int seed) {
  CourseRecord c{};
  setField(c.name, sizeof c.name, name);
  setField(c.city, sizeof c.city, "Town " + std::to_string(seed));
  setField(c.teeName[0], sizeof c.teeName[0], "White");
  for (int h = 0; h < 18; ++h) {
    // Pars cycle through 3 to 5: seed 1 gives 4, 5, 3, 4 and so on.
    c.par[0][h] = static_cast<uint8_t>(3 + (h + seed) % 3);
    c.holeHandicap[0][h] = static_cast<uint8_t>(h + 1);
    c.length[0][h] = static_cast<uint16_t>(150 + 13 * h + seed);
  }
  c.rating[0][0] = 712;
  c.slope[0][0] = 131;
  return c;
}

// A stored course; with gps, a GPS record with a point on every green.
inline uint32_t addSampleCourse(const std::string& name, int seed, bool gps, bool notes) {
  CourseRecord c = sampleCourse(name, seed);
  if (gps) {
    GpsRecord g{};
    for (int h = 0; h < 18; ++h) {
      g.holes[h].centerOfGreen.latHemisphere = kNorth;
      g.holes[h].centerOfGreen.latDegrees = 51;
      // Each seed has its own block of 18 values, so seed 2 gives 36 to 53 and courses with
      // different small seeds share no point.
      g.holes[h].centerOfGreen.latMinuteFraction = static_cast<uint16_t>(seed * 18 + h);
    }
    uint32_t gid = 0;
    CbNewRecord(kGpsDb, &g, sizeof g, &gid, 1);
    c.gpsId = gid;
  }
  if (notes) {
    c.courseNoteId = addNote("Course note " + std::to_string(seed));
    c.holeNoteId[4] = addNote("Water left on five");
  }
  // sampleCourse leaves the id 0, so it is read only after addCourse has run; 0 tells the caller
  // the course was not saved.
  return isSaved(addCourse(c)) ? c.id : 0;
}

inline uint32_t addSamplePlayer(const std::string& name, const std::string& card, bool note) {
  PlayerRecord p{};
  setField(p.name, sizeof p.name, name);
  setField(p.cardName, sizeof p.cardName, card);
  p.handicapValue = 12;
  p.keepInList = 1;
  if (note) p.noteId = addNote("Plays " + name);
  uint32_t id = 0;
  CbNewRecord(kPlayerDb, &p, sizeof p, &id, 1);
  return id;
}

// A round on course with players in the given slots, games, shot records and a note.
inline uint32_t addSampleRound(uint32_t courseId,
                               const std::vector<std::pair<int, uint32_t>>& slots, int games,
                               bool shots, bool note, int seed) {
  RoundRecord r{};
  r.courseId = courseId;
  // Rounds with consecutive seeds start exactly one day of 86400 seconds apart.
  r.startTime = 3900000000u + static_cast<uint32_t>(seed) * 86400u;
  r.puttsMask = kAllSlotsPutt;
  for (auto [slot, player] : slots) {
    r.slots[slot].playerId = player;
    // Scores run from 3 to 6 and shift with slot and seed: hole index 0, slot 1, seed 2 gives 6.
    for (int h = 0; h < 18; ++h)
      r.slots[slot].gross[h] = static_cast<uint8_t>(3 + (h + slot + seed) % 4);
    if (shots) {
      MoreShotsRecord m{};
      m.fairway1[2].length = static_cast<uint16_t>(140 + slot);
      m.secondPutt[7].length = 3;
      uint32_t mid = 0;
      CbNewRecord(kMoreShotsDb, &m, sizeof m, &mid, 1);
      r.slots[slot].moreShotsId = mid;
    }
  }
  if (games > 0) {
    GameSet set;
    set.entries.resize(static_cast<size_t>(games) + 1);  // one spare entry, as a press leaves
    for (int g = 0; g < games; ++g) {
      set.entries[g].type = static_cast<uint16_t>(g);
      set.entries[g].wager = static_cast<uint16_t>(5 + seed % 7);
      set.entries[g].lastHole = 17;
    }
    std::vector<uint8_t> bytes = gameSetBytes(set);
    uint32_t gid = 0;
    CbNewRecord(kGameDb, bytes.data(), static_cast<uint32_t>(bytes.size()), &gid, 1);
    r.gameSetId = gid;
    // The count leaves out the spare entry: 2 games store three entries but a count of 2.
    r.gameCount = static_cast<uint8_t>(games);
  }
  if (note) r.noteId = addNote("Windy, round " + std::to_string(seed));
  uint32_t id = 0;
  CbNewRecord(kRoundDb, &r, sizeof r, &id, 1);
  return id;
}

}  // namespace cb::test
