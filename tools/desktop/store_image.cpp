#include "store_image.h"

#include <sys/random.h>

#include <map>
#include <set>

#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "sync/sync_protocol.h"

namespace cb::desktop {

namespace {

// Ids in the order first seen, each once.
struct IdList {
  std::vector<uint32_t> ids;
  std::set<uint32_t> seen;
  void add(uint32_t id) {
    if (id != 0 && seen.insert(id).second) ids.push_back(id);
  }
};

bool allZero(const Bytes& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// A note's text as the handheld keeps it: up to its first zero.
Bytes noteText(const Bytes& text) {
  return Bytes(text.begin(), std::find(text.begin(), text.end(), uint8_t{0}));
}

// What the restore sends of each kind, named as the progress lines and messages name it.
struct Kind {
  const char* name;    // plural, for counts
  const char* single;  // with its article, for one record
};
constexpr Kind kPlayers{"players", "a player"};
constexpr Kind kCourses{"courses", "a course"};
constexpr Kind kRounds{"rounds", "a round"};
constexpr Kind kGps{"GPS records", "a GPS record"};
constexpr Kind kShots{"shot records", "a shot record"};
constexpr Kind kGameSets{"game sets", "a game set"};
constexpr Kind kNotes{"notes", "a note"};

// How many of a kind's records came back from the handheld exactly as sent, and how many it
// holds that were not sent at all.
struct Tally {
  const Kind* kind;
  size_t sent = 0, back = 0, extra = 0;
};

// A list the handheld sends whole (players, courses, rounds): every sent record must be in it.
bool tallyList(DesktopLink& link, int32_t command, uint32_t size, const std::vector<Bytes>& sent,
               Tally& tally) {
  auto back = link.allRecords(command, size);
  if (!back) return false;
  std::map<uint32_t, const Bytes*> byId;
  for (const Bytes& b : *back) byId.emplace(readLe32(b.data()), &b);
  std::set<uint32_t> sentIds;
  tally.sent = sent.size();
  for (const Bytes& b : sent) {
    uint32_t id = readLe32(b.data());
    sentIds.insert(id);
    auto found = byId.find(id);
    if (found != byId.end() && *found->second == b) ++tally.back;
  }
  for (const Bytes& b : *back) tally.extra += sentIds.count(readLe32(b.data())) ? 0 : 1;
  return true;
}

// A kind the handheld sends one record at a time, by id.
template <typename Fetch>
bool tallyById(const std::vector<Bytes>& sent, Tally& tally, Fetch fetch) {
  tally.sent = sent.size();
  for (const Bytes& b : sent) {
    auto record = fetch(readLe32(b.data()));
    if (!record) return false;
    if (*record && **record == b) ++tally.back;
  }
  return true;
}

// Reads every kind back from the handheld; *shortfall names each kind that did not come back
// whole (empty when all did). False when the link failed.
bool readBack(DesktopLink& link, const StoreImage& image, std::string* shortfall) {
  Tally tallies[] = {{&kPlayers}, {&kCourses},  {&kRounds}, {&kGps},
                     {&kShots},   {&kGameSets}, {&kNotes}};
  if (!tallyList(link, kSendAllPlayers, kSyncPlayerSize, image.players, tallies[0]) ||
      !tallyList(link, kSendAllCourses, kSyncCourseSize, image.courses, tallies[1]) ||
      !tallyList(link, kSendAllRounds, kSyncRoundSize, image.rounds, tallies[2]) ||
      !tallyById(image.gps, tallies[3], [&](uint32_t id) { return link.gps(id); }) ||
      !tallyById(image.moreShots, tallies[4], [&](uint32_t id) { return link.moreShots(id); }) ||
      !tallyById(image.gameSets, tallies[5], [&](uint32_t id) { return link.gameSet(id); })) {
    return false;
  }
  Tally& notes = tallies[6];
  notes.sent = image.notes.size();
  for (const NoteImage& n : image.notes) {
    auto text = link.note(n.id);
    if (!text) return false;
    if (*text && noteText(**text) == noteText(n.text)) ++notes.back;
  }
  auto id = link.databaseId();
  if (!id) return false;

  shortfall->clear();
  auto add = [&](const std::string& part) {
    *shortfall += (shortfall->empty() ? "" : ", ") + part;
  };
  for (const Tally& t : tallies) {
    if (t.back != t.sent) {
      add(std::string(t.kind->name) + " " + std::to_string(t.back) + " of " +
          std::to_string(t.sent));
    }
    if (t.extra != 0) {
      add(std::to_string(t.extra) + " " + t.kind->name + " that are not in the backup");
    }
  }
  if (*id != image.databaseId) add("the store's identity");
  return true;
}

}  // namespace

uint32_t highestId(const StoreImage& image) {
  uint32_t high = 0;
  for (const auto* list : {&image.players, &image.courses, &image.rounds, &image.gps,
                           &image.moreShots, &image.gameSets}) {
    for (const Bytes& r : *list) high = std::max(high, readLe32(r.data()));
  }
  for (const NoteImage& n : image.notes) high = std::max(high, n.id);
  return high;
}

bool checkImage(const StoreImage& image, std::string* error) {
  if (image.databaseId.size() != kSyncDbIdSize) {
    *error = "the store's identity is not 8 bytes";
    return false;
  }
  std::map<uint32_t, const Kind*> owners;
  // Each id once in the whole store, whatever its kind.
  auto claim = [&](uint32_t id, const Kind& kind) {
    if (id == 0 || id > kLargestRecordId) {
      *error = std::string(kind.single) + " has the id " + std::to_string(id) + ", outside 1 to " +
               std::to_string(kLargestRecordId);
      return false;
    }
    auto [at, fresh] = owners.emplace(id, &kind);
    if (!fresh) {
      *error = "the id " + std::to_string(id) + " belongs to two records: " + at->second->single +
               " and " + kind.single;
      return false;
    }
    return true;
  };
  const struct {
    const std::vector<Bytes>* list;
    const Kind* kind;
    uint32_t size;  // 0: a game set, whose size varies
  } lists[] = {
      {&image.players, &kPlayers, kSyncPlayerSize},    {&image.courses, &kCourses, kSyncCourseSize},
      {&image.rounds, &kRounds, kSyncRoundSize},       {&image.gps, &kGps, kSyncGpsSize},
      {&image.moreShots, &kShots, kSyncMoreShotsSize}, {&image.gameSets, &kGameSets, 0}};
  for (const auto& l : lists) {
    for (const Bytes& r : *l.list) {
      bool sized = l.size != 0 ? r.size() == l.size
                               : r.size() <= UINT32_MAX && validGameSetSize(uint32_t(r.size()));
      if (!sized) {
        *error = std::string(l.kind->single) + " has the wrong size (" + std::to_string(r.size()) +
                 " bytes)";
        return false;
      }
      if (!claim(readLe32(r.data()), *l.kind)) return false;
    }
  }
  for (const NoteImage& n : image.notes) {
    if (n.text.empty() || n.text.size() > kMaxNoteTextBytes || n.text.back() != 0) {
      *error = "the note " + std::to_string(n.id) + " has no valid text";
      return false;
    }
    if (!claim(n.id, kNotes)) return false;
  }
  return true;
}

bool fetchImage(DesktopLink& link, StoreImage& image, const Progress& progress) {
  auto id = link.databaseId();
  if (!id) return false;
  if (allZero(*id)) {
    // The store has no identity yet: give it one so later backups can tell stores apart.
    while (allZero(*id)) {
      if (getrandom(id->data(), id->size(), 0) != static_cast<ssize_t>(id->size())) break;
    }
    link.putDatabaseId(*id);
  }
  image.databaseId = *id;

  auto players = link.allRecords(kSendAllPlayers, kSyncPlayerSize);
  if (!players) return false;
  image.players = std::move(*players);
  progress("players: " + std::to_string(image.players.size()));
  auto courses = link.allRecords(kSendAllCourses, kSyncCourseSize);
  if (!courses) return false;
  image.courses = std::move(*courses);
  progress("courses: " + std::to_string(image.courses.size()));
  auto rounds = link.allRecords(kSendAllRounds, kSyncRoundSize);
  if (!rounds) return false;
  image.rounds = std::move(*rounds);
  progress("rounds: " + std::to_string(image.rounds.size()));

  IdList gps, notes, shots, games;
  for (const Bytes& b : image.players) notes.add(recordOf<PlayerRecord>(b).noteId);
  for (const Bytes& b : image.courses) {
    auto c = recordOf<CourseRecord>(b);
    gps.add(c.gpsId);
    for (uint32_t n : c.holeNoteId) notes.add(n);
    notes.add(c.courseNoteId);
  }
  for (const Bytes& b : image.rounds) {
    auto r = recordOf<RoundRecord>(b);
    notes.add(r.noteId);
    games.add(r.gameSetId);
    for (const PlayerSlot& s : r.slots) shots.add(s.moreShotsId);
  }

  for (uint32_t g : gps.ids) {
    auto record = link.gps(g);
    if (!record) return false;
    if (*record) image.gps.push_back(std::move(**record));
  }
  progress("gps records: " + std::to_string(image.gps.size()));
  for (uint32_t g : games.ids) {
    auto record = link.gameSet(g);
    if (!record) return false;
    if (*record) image.gameSets.push_back(std::move(**record));
  }
  progress("game sets: " + std::to_string(image.gameSets.size()));
  for (uint32_t s : shots.ids) {
    auto record = link.moreShots(s);
    if (!record) return false;
    if (*record) image.moreShots.push_back(std::move(**record));
  }
  progress("shot records: " + std::to_string(image.moreShots.size()));
  for (uint32_t n : notes.ids) {
    uint32_t tooLong = 0;
    auto text = link.note(n, &tooLong);
    if (!text) return false;
    if (*text) image.notes.push_back({n, std::move(**text)});
    if (tooLong)
      image.leftOut.push_back("note " + std::to_string(n) + " (" + std::to_string(tooLong - 1) +
                              " characters; a note can carry at most " +
                              std::to_string(kMaxNoteTextBytes - 1) + ")");
  }
  progress("notes: " + std::to_string(image.notes.size()));
  return link.ok();
}

bool pushImage(DesktopLink& link, const StoreImage& image, const Progress& progress,
               std::string* error) {
  auto deleted = link.deleteDatabase();
  if (!deleted) {
    *error = link.error() +
             "; the handheld did not say whether it emptied its store, so the state of its "
             "store is not known: run the restore again";
    return false;
  }
  if (*deleted != 1) {
    *error = "the handheld could not empty its store; its records are unchanged";
    return false;
  }
  auto partial = [&](const std::string& what) {
    // The handheld empties its store and takes the records in one transaction that only the end
    // of the exchange commits: broken off before it, the old store stays.
    *error = what +
             "; the restore did not complete and the handheld keeps its old store as it was: "
             "run the restore again";
    return false;
  };
  // The emptied store has a fresh owner; the backup brings its own players, owner included.
  if (!link.deleteRecords(kSendDeletePlayers)) return partial(link.error());
  // The identity and the id counter go first: the counter then lands with the records that
  // follow it, never after them, so a store cut off after its records never hands out an id
  // that one of them already has.
  link.putDatabaseId(image.databaseId);
  link.putHighestId(std::max(highestId(image) + 1, kFirstUniqueId));

  for (const Bytes& b : image.players) link.putRecord(kRecvOnePlayer, b);
  progress("players: " + std::to_string(image.players.size()));
  for (const Bytes& b : image.courses) link.putRecord(kRecvOneCourse, b);
  progress("courses: " + std::to_string(image.courses.size()));
  for (const Bytes& b : image.gps) link.putRecord(kRecvOneGps, b);
  progress("gps records: " + std::to_string(image.gps.size()));
  for (const Bytes& b : image.gameSets) link.putGameSet(b);
  progress("game sets: " + std::to_string(image.gameSets.size()));
  for (const Bytes& b : image.moreShots) link.putRecord(kRecvOneMoreShots, b);
  progress("shot records: " + std::to_string(image.moreShots.size()));
  for (const NoteImage& n : image.notes) link.putNote(n.id, n.text);
  progress("notes: " + std::to_string(image.notes.size()));
  for (const Bytes& b : image.rounds) link.putRecord(kRecvOneRound, b);
  progress("rounds: " + std::to_string(image.rounds.size()));
  if (!link.flush()) return partial(link.error());

  // Nothing above has a reply: read every kind back to know it landed.
  std::string shortfall;
  if (!readBack(link, image, &shortfall)) return partial(link.error());
  if (!shortfall.empty()) {
    return partial("the handheld did not store the whole backup: " + shortfall);
  }
  progress("checked: every record is on the handheld");
  return true;
}

}  // namespace cb::desktop
