/*
 * Builds the payload of a round, course or player from stored records, and takes a received
 * payload apart to store it again. On the sending side roundTransfer gathers the parts, adds up
 * their sizes and hands them to a PayloadWriter. On the receiving side storeBeamTransfer checks
 * the payload, then storeRound, storeReceivedCourse or storeReceivedPlayer writes it between the
 * begin and commit of one batch. A payload has no table of its parts: the ids and counts in the
 * round and course records say which follow, so roundTransfer and parseRoundPayload must keep the
 * same order and conditions.
 */
#include "infrared/beam_transfer.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/locale.h"
#include "records/game_record.h"
#include "records/note_record.h"
#include "store/store.h"

namespace cb {

namespace {

constexpr uint32_t kGameHead = 6;
constexpr uint32_t kGameEntry = 64;
// The part of a course that says which course it is: city to the last hole length.
constexpr size_t kCourseSameFrom = offsetof(CourseRecord, city);
constexpr size_t kCourseSameTo = offsetof(CourseRecord, length) + sizeof(CourseRecord::length);
// Pins the compared range at 566 - 44 = 522 bytes, so a change to the layout of CourseRecord stops
// the build instead of quietly changing which courses count as the same.
static_assert(kCourseSameFrom == 44 && kCourseSameTo == 566);
static_assert(sizeof(GameSetHead) == kGameHead && sizeof(GameEntry) == kGameEntry);

// A payload written in one allocation of its known size, each part at the next offset and
// zero-padded to its room. (Growing a vector part by part also makes GCC 12 at -O3 mistake the
// copies for writes out of bounds.)
class PayloadWriter {
 public:
  // The zero fill here is what makes the padding: put only steps over the unused room.
  explicit PayloadWriter(size_t size) : bytes_(size, 0) {}
  // Nothing is checked against the allocation: size must not exceed room, and the rooms of all
  // parts together must fit the size given to the constructor.
  void put(const void* data, size_t size, size_t room) {
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (size != 0) std::memcpy(bytes_.data() + at_, data, size);
    at_ += room;
  }
  template <typename T>
  void put(const T& record, size_t room = sizeof(T)) {
    put(&record, sizeof(T), room);
  }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

// Copies the bytes out rather than casting the pointer, since a part can start at an offset that
// is not aligned for T. The caller checks first that sizeof(T) bytes remain at that offset.
template <typename T>
T take(const std::vector<uint8_t>& in, size_t at) {
  T record{};
  std::memcpy(&record, in.data() + at, sizeof(T));
  return record;
}

std::string nameOf(const char* field, size_t size) { return std::string(fieldText(field, size)); }

void setName(char* field, size_t size, const std::string& name) {
  std::memset(field, 0, size);
  // Copies at most size - 1 bytes, so the zero fill above leaves a terminator even when the name
  // is cut.
  std::memcpy(field, name.data(), std::min(name.size(), size - 1));
}

// A course travels with its GPS record when it names one: the stored record, or zeros when it
// cannot be read.
size_t courseSize(const CourseRecord& course) {
  // Must agree with what putCourse writes, because the payload is allocated from this sum.
  return kCourseRecordSize + (course.gpsId != 0 ? kGpsRecordSize : 0);
}

void putCourse(PayloadWriter& out, const CourseRecord& course) {
  out.put(course);
  if (course.gpsId != 0) {
    GpsRecord gps{};
    // Clears whatever a failed load may have left; the receiver knows an unreadable GPS record by
    // its id of 0.
    if (!loadGpsRecord(course, gps)) gps = GpsRecord{};
    out.put(gps);
  }
}

// The same course as another when everything from the city to the last hole length matches.
bool sameCourse(const CourseRecord& a, const CourseRecord& b) {
  const auto* x = reinterpret_cast<const uint8_t*>(&a);
  const auto* y = reinterpret_cast<const uint8_t*>(&b);
  return std::memcmp(x + kCourseSameFrom, y + kCourseSameFrom, kCourseSameTo - kCourseSameFrom) ==
         0;
}

// The note must not be empty, as back() needs a byte to look at; storeRound tests for that before
// calling.
std::vector<uint8_t> noteRecordBytes(const std::vector<uint8_t>& note) {
  std::vector<uint8_t> bytes = note;
  if (bytes.back() != 0) bytes.push_back(0);  // a note always ends with its zero
  return bytes;
}

}  // namespace

// Adds up the fullest case of each kind. For a round that is a GPS record, a player and extra
// shots in every slot, kMaxGames games with their two trailing zeros, and the longest note.
uint32_t maxBeamPayload(uint32_t kind) {
  switch (kind) {
    case kBeamRound:
      return kRoundRecordSize + kCourseRecordSize + kGpsRecordSize + kSlotCount * kBeamPlayerPart +
             (kGameHead + kGameEntry * kMaxGames + 2) + kSlotCount * kMoreShotsRecordSize + 4 +
             kMaxBeamNoteText;
    case kBeamCourse:
      return kCourseRecordSize + kGpsRecordSize;
    case kBeamPlayer:
      return kPlayerRecordSize;
    default:
      return 0;
  }
}

// Kind and payload size are little-endian at offsets 4 and 8. A version 1 player transfer with a
// 46-byte payload gives 02 01 03 00, 02 00 00 00, 2E 00 00 00.
std::array<uint8_t, kBeamHeaderSize> beamHeader(const BeamTransfer& transfer) {
  std::array<uint8_t, kBeamHeaderSize> head{};
  head[0] = 2;
  head[1] = transfer.version;
  head[2] = 3;
  head[3] = 0;
  writeLe32(head.data() + 4, transfer.kind);
  writeLe32(head.data() + 8, static_cast<uint32_t>(transfer.payload.size()));
  return head;
}

// Reads three bytes and leaves the fourth, the kind and the size unexamined; storeBeamTransfer
// judges the kind and the payload's length.
bool beamHeaderAccepted(const uint8_t* head) {
  return head[0] == 2 && head[2] == 3 && head[1] >= 1 && head[1] <= 3;
}

BeamTransfer courseTransfer(const CourseRecord& course) {
  BeamTransfer t;
  t.kind = kBeamCourse;
  t.version = course.gpsId != 0 ? 3 : 1;
  PayloadWriter out(courseSize(course));
  putCourse(out, course);
  t.payload = out.take();
  return t;
}

BeamTransfer playerTransfer(const PlayerRecord& player) {
  BeamTransfer t;
  t.kind = kBeamPlayer;
  PayloadWriter out(kPlayerRecordSize);
  out.put(player);
  t.payload = out.take();
  return t;
}

std::optional<BeamTransfer> roundTransfer(uint32_t roundId, const HeldGameCount& held) {
  RoundRecord round{};
  HeldGameCount reading = held;  // the open round's games held unread go without them
  if (!loadRound(roundId, round, reading)) return std::nullopt;
  BeamTransfer t;
  t.kind = kBeamRound;
  CourseRecord course{};
  // A zeroed course still takes its place in the payload. Its gpsId of 0 means no GPS part
  // follows, and its id of 0 makes storeRound clear the round's courseId.
  if (!loadCourse(round.courseId, course)) course = CourseRecord{};
  bool moreShots = round.slots[4].playerId != 0;
  for (const PlayerSlot& s : round.slots) moreShots = moreShots || s.moreShotsId != 0;
  // The highest need wins: a GPS part gives 3 whatever else is present, otherwise a fifth player
  // or any extra shots give 2. Five players on a course without GPS make version 2.
  t.version = course.gpsId != 0 ? 3 : moreShots ? 2 : 1;

  // Everything is read first, so that the payload is written at its size.
  size_t size = kRoundRecordSize + courseSize(course);
  std::array<std::optional<PlayerRecord>, kSlotCount> players;
  for (int s = 0; s < kSlotCount; ++s) {
    if (round.slots[s].playerId == 0) continue;
    PlayerRecord player{};
    // An unreadable player still takes up a part, because the receiver expects one for each slot
    // whose playerId is not 0.
    if (!loadPlayer(round.slots[s].playerId, player)) player = PlayerRecord{};
    players[s] = player;
    size += kBeamPlayerPart;
  }
  std::vector<uint8_t> set;
  if (round.gameCount != 0) {
    const size_t used = kGameHead + kGameEntry * round.gameCount;
    // Two games use 6 + 2 * 64 = 134 bytes, so the set is 136 with its two trailing zeros. A
    // longer stored record is cut at 134 and a shorter one leaves zeros behind it.
    set.assign(used + 2, 0);
    if (auto stored = CbReadRecordCopy(kGameDb, round.gameSetId); stored && stored->size() >= 4) {
      std::memcpy(set.data(), stored->data(), std::min(used, stored->size()));
    }
    size += set.size();
  }
  std::array<std::optional<MoreShotsRecord>, kSlotCount> shots;
  for (int s = 0; s < kSlotCount; ++s) {
    if (round.slots[s].moreShotsId == 0) continue;
    MoreShotsRecord record{};
    if (CbReadWholeRecord(kMoreShotsDb, &record, sizeof record, round.slots[s].moreShotsId) !=
        RecordState::whole) {
      record = MoreShotsRecord{};
    }
    shots[s] = record;
    size += kMoreShotsRecordSize;
  }
  std::string note;
  if (round.noteId != 0) {
    // An unreadable note adds no bytes, and the receiver then finds nothing left after the shots
    // and stores none.
    if (auto text = readNote(round.noteId)) note = noteBytes(round.noteId, *text);
    size += note.size();
  }

  // The order of the puts below is the format itself; each has its counterpart in
  // parseRoundPayload.
  PayloadWriter out(size);
  out.put(round);
  putCourse(out, course);
  for (const auto& player : players) {
    if (player) out.put(*player, kBeamPlayerPart);
  }
  out.put(set.data(), set.size(), set.size());
  for (const auto& record : shots) {
    if (record) out.put(*record);
  }
  out.put(note.data(), note.size(), note.size());
  t.payload = out.take();
  return t;
}

std::optional<RoundParts> parseRoundPayload(const std::vector<uint8_t>& payload) {
  RoundParts parts;
  size_t at = 0;
  // The subtraction cannot wrap: at moves forward only by sizes already found to be there, so it
  // never passes the end.
  auto has = [&](size_t n) { return payload.size() - at >= n; };
  if (!has(kRoundRecordSize + kCourseRecordSize)) return std::nullopt;
  parts.round = take<RoundRecord>(payload, at);
  at += kRoundRecordSize;
  // Comes before the slots and gameCount are used, since they decide how the rest of the payload
  // is read.
  if (!roundRecordUsable(parts.round)) return std::nullopt;
  parts.course = take<CourseRecord>(payload, at);
  at += kCourseRecordSize;
  if (parts.course.gpsId != 0) {
    if (!has(kGpsRecordSize)) return std::nullopt;
    parts.gps = take<GpsRecord>(payload, at);
    at += kGpsRecordSize;
  }
  // Parts carry no slot number; the round's playerIds place them. With only slots 0 and 2 filled
  // there are two parts, 96 bytes, and the second goes to players[2].
  for (int s = 0; s < kSlotCount; ++s) {
    if (parts.round.slots[s].playerId == 0) continue;
    if (!has(kBeamPlayerPart)) return std::nullopt;
    parts.players[s] = take<PlayerRecord>(payload, at);
    at += kBeamPlayerPart;
  }
  if (parts.round.gameCount != 0) {
    const size_t size = kGameHead + kGameEntry * parts.round.gameCount;
    if (!has(size + 2)) return std::nullopt;
    // Keeps the head and entries and drops the two trailing zeros, so the vector has the size the
    // record is stored with.
    parts.gameSet.assign(payload.begin() + at, payload.begin() + at + size);
    at += size + 2;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (parts.round.slots[s].moreShotsId == 0) continue;
    if (!has(kMoreShotsRecordSize)) return std::nullopt;
    parts.shots[s] = take<MoreShotsRecord>(payload, at);
    at += kMoreShotsRecordSize;
  }
  // Whatever remains is the note: its id and at least the zero of its text.
  if (at < payload.size()) {
    if (!has(kNoteHeadSize + 1) || payload.size() - at > kNoteHeadSize + kMaxBeamNoteText) {
      return std::nullopt;
    }
    parts.note.assign(payload.begin() + at, payload.end());
  }
  return parts;
}

uint32_t storeReceivedCourse(CourseRecord course, const GpsRecord* gps, std::string* storedName) {
  // Notes and the course message stay on the sending device.
  std::memset(course.holeNoteId, 0, sizeof course.holeNoteId);
  course.courseNoteId = 0;
  course.adId = 0;
  // A course received again is reused; a different one of the same name is renamed.
  std::optional<CourseName> name = uniqueCourseName(
      course, [&](const CourseRecord& stored) { return sameCourse(stored, course); });
  if (!name) return 0;
  if (storedName != nullptr) *storedName = name->name;
  // Returns before the GPS record is written, so a reused course adds nothing to the store.
  if (name->sameId != 0) return name->sameId;
  uint32_t gpsId = 0;
  // A GPS part of zeros is one the sender could not read.
  if (course.gpsId != 0 && gps != nullptr && gps->id != 0) {
    GpsRecord copy = *gps;
    if (!CbNewRecord(kGpsDb, &copy, sizeof copy, &gpsId, 1)) return 0;
  }
  // The sender's id means nothing in this store. The course gets the id of the record just
  // written, or 0, and so the GPS record has to be stored before the course.
  course.gpsId = gpsId;
  setName(course.name, sizeof course.name, name->name);
  return isSaved(addCourse(course)) ? course.id : 0;
}

// Walks the stored players and returns the first whose name and card name both match. That record
// stays as it is: other fields that differ in the received player are not taken over.
uint32_t storeReceivedPlayer(PlayerRecord player) {
  player.noteId = 0;
  const std::string name = nameOf(player.name, sizeof player.name);
  const std::string card = nameOf(player.cardName, sizeof player.cardName);
  PlayerRecord stored{};
  uint32_t key = 0;
  for (int more = CbFirstRecord(kPlayerDb, &stored, sizeof stored, &key); more == 1;
       more = CbNextRecord(kPlayerDb, &stored, sizeof stored, &key)) {
    if (nameOf(stored.name, sizeof stored.name) == name &&
        nameOf(stored.cardName, sizeof stored.cardName) == card) {
      return key;
    }
    // Empties the buffer so that nothing of the previous player remains in it for the next read.
    stored = PlayerRecord{};
  }
  uint32_t id = 0;
  return CbNewRecord(kPlayerDb, &player, sizeof player, &id, 1) ? id : 0;
}

namespace {

// Stores the parts of a round; the caller holds the transaction. 0 when the store failed.
int storeRound(RoundParts& parts, BeamStored* stored) {
  // Works on the parsed round in place, replacing each of the sender's ids with the one given here
  // or with 0. The round is written last, when the records it names are in the store.
  RoundRecord& round = parts.round;
  if (parts.course.id != 0) {
    round.courseId =
        storeReceivedCourse(parts.course, parts.gps ? &*parts.gps : nullptr, &stored->name);
    if (round.courseId == 0) return 0;
  } else {
    round.courseId = 0;  // the sender had no course for it
  }
  for (int s = 0; s < kSlotCount; ++s) {
    if (!parts.players[s]) continue;
    if (parts.players[s]->id == 0) {
      // An id of 0 marks a player the sender could not read, so the slot is emptied rather than
      // pointed at a blank player.
      round.slots[s].playerId = 0;
      continue;
    }
    round.slots[s].playerId = storeReceivedPlayer(*parts.players[s]);
    if (round.slots[s].playerId == 0) return 0;
  }
  round.gameSetId = 0;
  if (!parts.gameSet.empty() && readLe32(parts.gameSet.data()) != 0) {
    // The set holds exactly the games in use.
    parts.gameSet[4] = round.gameCount;
    parts.gameSet[5] = 0;
    uint32_t id = 0;
    if (!CbNewRecord(kGameDb, parts.gameSet.data(), static_cast<uint32_t>(parts.gameSet.size()),
                     &id, 1)) {
      return 0;
    }
    round.gameSetId = id;
  } else {
    // Without a stored set the count must drop to 0 too, or the round would claim games it has no
    // record of.
    round.gameCount = 0;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    // Cleared before the test below, so a slot whose shots did not arrive does not keep the
    // sender's id.
    round.slots[s].moreShotsId = 0;
    if (!parts.shots[s] || parts.shots[s]->id == 0) continue;
    uint32_t id = 0;
    if (!CbNewRecord(kMoreShotsDb, &*parts.shots[s], kMoreShotsRecordSize, &id, 1)) return 0;
    round.slots[s].moreShotsId = id;
  }
  round.noteId = 0;
  if (!parts.note.empty()) {
    std::vector<uint8_t> note = noteRecordBytes(parts.note);
    uint32_t id = 0;
    if (!CbNewRecord(kNoteDb, note.data(), static_cast<uint32_t>(note.size()), &id, 1)) return 0;
    round.noteId = id;
  }
  uint32_t id = 0;
  if (!CbNewRecord(kRoundDb, &round, sizeof round, &id, 1)) return 0;
  stored->id = id;
  stored->roundStart = round.startTime;
  return 1;
}

}  // namespace

// The first switch only parses and checks, so a bad payload is refused before a batch is begun.
// The second does the writing, and a failure there aborts the whole batch, including parts already
// stored.
WriteResult storeBeamTransfer(const BeamTransfer& transfer, BeamStored* stored) {
  constexpr WriteResult kInvalid = WriteResult::refused;
  *stored = BeamStored{};
  stored->kind = transfer.kind;
  const std::vector<uint8_t>& p = transfer.payload;
  std::optional<RoundParts> round;
  CourseRecord course{};
  GpsRecord gps{};
  PlayerRecord player{};
  switch (transfer.kind) {
    case kBeamRound:
      round = parseRoundPayload(p);
      if (!round) return kInvalid;
      break;
    case kBeamCourse:
      if (p.size() < kCourseRecordSize) return kInvalid;
      course = take<CourseRecord>(p, 0);
      // The size must match exactly: a missing GPS part and stray bytes at the end are both
      // refused.
      if (p.size() != kCourseRecordSize + (course.gpsId != 0 ? kGpsRecordSize : 0)) return kInvalid;
      if (course.gpsId != 0) gps = take<GpsRecord>(p, kCourseRecordSize);
      break;
    case kBeamPlayer:
      if (p.size() != kPlayerRecordSize) return kInvalid;
      player = take<PlayerRecord>(p, 0);
      break;
    default:
      stored->unknownKind = true;
      return kInvalid;
  }
  const WriteResult begun = cbWrite(CbBeginBatch());
  if (!isSaved(begun)) return begun;
  int ok = 0;
  switch (transfer.kind) {
    case kBeamRound:
      ok = storeRound(*round, stored);
      break;
    case kBeamCourse:
      stored->id = storeReceivedCourse(course, &gps, &stored->name);
      ok = stored->id != 0;
      break;
    case kBeamPlayer:
      stored->id = storeReceivedPlayer(player);
      stored->name = nameOf(player.name, sizeof player.name);
      ok = stored->id != 0;
      break;
  }
  if (!ok) {
    // Whether the write that stopped it failed in the store, read before the abort starts anew.
    const WriteResult result = cbWrite(0);
    CbAbortBatch();
    return result;
  }
  // The fields of stored are filled in before this point, so its id counts only when the commit
  // reports the batch saved.
  return cbWrite(CbCommitBatch());
}

}  // namespace cb
