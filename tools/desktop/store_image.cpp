#include "store_image.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "courses/course_record.h"
#include "platform/locale.h"
#include "players/player_record.h"
#include "rounds/round_record.h"
#include "text/times.h"
#include "store/store.h"
#include "sync/sync_protocol.h"

namespace cb::desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexName = "index.txt";
constexpr const char* kMagic = "caddiebrain-backup";

template <typename T>
T recordOf(const Bytes& bytes) {
  T record{};
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  return record;
}

// Ids in the order first seen, each once.
struct IdList {
  std::vector<uint32_t> ids;
  std::set<uint32_t> seen;
  void add(uint32_t id) {
    if (id != 0 && seen.insert(id).second) ids.push_back(id);
  }
};

bool recordsAreUsable(const std::vector<Bytes>& records, std::string* error, const char* kind) {
  std::set<uint32_t> ids;
  for (const Bytes& r : records) {
    uint32_t id = readLe32(r.data());
    if (id == 0 || id > kLargestRecordId || !ids.insert(id).second) {
      *error = std::string("a ") + kind + " record has a bad or repeated id " + std::to_string(id);
      return false;
    }
  }
  return true;
}

std::string hex(const Bytes& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

bool unhex(const std::string& s, Bytes& out) {
  if (s.size() != out.size() * 2) return false;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned v = 0;
    if (std::sscanf(s.substr(i * 2, 2).c_str(), "%2x", &v) != 1) return false;
    out[i] = static_cast<uint8_t>(v);
  }
  return true;
}

// A record's text field for the index: UTF-8, control characters shown as spaces.
std::string readable(const char* field, size_t size) {
  std::string text = narrowToUtf8(fieldText(field, size));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

std::string dateText(uint32_t seconds) {
  if (seconds == 0) return "-";
  SystemTime t = systemTimeFromSeconds(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

std::string indexText(const StoreImage& image) {
  std::ostringstream s;
  s << kMagic << ' ' << kBackupFormatVersion << '\n'
    << "database-id " << hex(image.databaseId) << '\n'
    << "highest-id " << highestId(image) << '\n'
    << "players " << image.players.size() << '\n'
    << "courses " << image.courses.size() << '\n'
    << "rounds " << image.rounds.size() << '\n'
    << "gps " << image.gps.size() << '\n'
    << "moreshots " << image.moreShots.size() << '\n'
    << "games " << image.gameSets.size() << '\n'
    << "notes " << image.notes.size() << "\n\n";
  for (const Bytes& b : image.players) {
    auto p = recordOf<PlayerRecord>(b);
    s << "player " << p.id << " card \"" << readable(p.cardName, sizeof p.cardName) << "\" name \""
      << readable(p.name, sizeof p.name) << "\"\n";
  }
  std::map<uint32_t, std::string> courseNames;
  for (const Bytes& b : image.courses) {
    auto c = recordOf<CourseRecord>(b);
    courseNames[c.id] = readable(c.name, sizeof c.name);
    s << "course " << c.id << " gps " << c.gpsId << " name \"" << courseNames[c.id] << "\"\n";
  }
  for (const Bytes& b : image.rounds) {
    auto r = recordOf<RoundRecord>(b);
    s << "round " << r.id << " start " << dateText(r.startTime) << " players " << playerCount(r)
      << " games " << int(r.gameCount) << " course " << r.courseId << " \""
      << courseNames[r.courseId] << "\"\n";
  }
  for (const Bytes& b : image.gps) s << "gps " << readLe32(b.data()) << '\n';
  for (const Bytes& b : image.moreShots) s << "moreshots " << readLe32(b.data()) << '\n';
  for (const Bytes& b : image.gameSets) {
    s << "games " << readLe32(b.data()) << " entries " << (b.size() - kGameSetHeadSize) / 64
      << '\n';
  }
  for (const NoteImage& n : image.notes) s << "note " << n.id << " bytes " << n.text.size() << '\n';
  return s.str();
}

bool writeFileSynced(const fs::path& path, const Bytes& data, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == data.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
  return ok;
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

Bytes concat(const std::vector<Bytes>& records) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

void appendU32(Bytes& out, uint32_t v) {
  uint8_t b[4];
  writeLe32(b, v);
  out.insert(out.end(), b, b + 4);
}

bool readWhole(const fs::path& path, Bytes& out, std::string* error) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec || size > (1ull << 32)) {
    *error = "cannot read " + path.string();
    return false;
  }
  out.assign(size, 0);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *error = "cannot read " + path.string();
    return false;
  }
  bool ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  std::fclose(f);
  if (!ok) *error = "cannot read " + path.string();
  return ok;
}

bool splitFixed(const Bytes& data, size_t count, size_t size, std::vector<Bytes>& out,
                const char* file, std::string* error) {
  if (data.size() != count * size) {
    *error = std::string(file) + " does not hold the records the index names";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    out.emplace_back(data.begin() + i * size, data.begin() + (i + 1) * size);
  }
  return true;
}

bool isBackupFolder(const fs::path& folder) {
  FILE* f = std::fopen((folder / kIndexName).c_str(), "r");
  if (f == nullptr) return false;
  char head[32] = {};
  bool yes = std::fgets(head, sizeof head, f) != nullptr &&
             std::strncmp(head, kMagic, std::strlen(kMagic)) == 0;
  std::fclose(f);
  return yes;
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

bool fetchImage(DesktopLink& link, StoreImage& image, const Progress& progress) {
  auto id = link.databaseId();
  if (!id) return false;
  if (std::all_of(id->begin(), id->end(), [](uint8_t b) { return b == 0; })) {
    // The store has no identity yet: give it one so later backups can tell stores apart.
    while (std::all_of(id->begin(), id->end(), [](uint8_t b) { return b == 0; })) {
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
    auto text = link.note(n);
    if (!text) return false;
    if (*text) image.notes.push_back({n, std::move(**text)});
  }
  progress("notes: " + std::to_string(image.notes.size()));
  return link.ok();
}

bool pushImage(DesktopLink& link, const StoreImage& image, const Progress& progress,
               std::string* error) {
  auto linkError = [&] {
    *error = link.error();
    return false;
  };
  auto deleted = link.deleteDatabase();
  if (!deleted) return linkError();
  if (*deleted != 1) {
    *error = "the handheld could not empty its store";
    return false;
  }
  // The emptied store has a fresh owner; the backup brings its own players, owner included.
  if (!link.deleteRecords(kSendDeletePlayers)) return linkError();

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
  link.putDatabaseId(image.databaseId);
  link.putHighestId(std::max(highestId(image) + 1, kFirstUniqueId));
  if (!link.flush()) return linkError();

  // Nothing above has a reply: read the lists back to know they landed.
  const struct {
    int32_t command;
    uint32_t size;
    const std::vector<Bytes>* expected;
    const char* kind;
  } checks[] = {{kSendAllPlayers, kSyncPlayerSize, &image.players, "players"},
                {kSendAllCourses, kSyncCourseSize, &image.courses, "courses"},
                {kSendAllRounds, kSyncRoundSize, &image.rounds, "rounds"}};
  for (const auto& check : checks) {
    auto back = link.allRecords(check.command, check.size);
    if (!back) return linkError();
    if (*back != *check.expected) {
      *error = std::string("the handheld did not store all the ") + check.kind;
      return false;
    }
  }
  return true;
}

bool writeBackup(const std::string& folderName, const StoreImage& image, std::string* error) {
  fs::path folder = fs::absolute(fs::path(folderName)).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  std::error_code ec;
  const bool exists = fs::exists(folder, ec);
  if (exists &&
      !(fs::is_directory(folder, ec) && (fs::is_empty(folder, ec) || isBackupFolder(folder)))) {
    *error = folder.string() + " exists and is not a backup; choose another folder";
    return false;
  }
  std::string pattern = (folder.parent_path() / ("." + folder.filename().string() + ".tmp-XXXXXX"));
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  if (::mkdtemp(name.data()) == nullptr) {
    *error = "cannot create a folder beside " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  fs::path temp(name.data());
  auto cleanUp = [&] { fs::remove_all(temp, ec); };

  Bytes games, notes;
  for (const Bytes& g : image.gameSets) {
    appendU32(games, static_cast<uint32_t>(g.size()));
    games.insert(games.end(), g.begin(), g.end());
  }
  for (const NoteImage& n : image.notes) {
    appendU32(notes, n.id);
    appendU32(notes, static_cast<uint32_t>(n.text.size()));
    notes.insert(notes.end(), n.text.begin(), n.text.end());
  }
  std::string index = indexText(image);
  const std::pair<const char*, Bytes> files[] = {{"players.bin", concat(image.players)},
                                                 {"courses.bin", concat(image.courses)},
                                                 {"rounds.bin", concat(image.rounds)},
                                                 {"gps.bin", concat(image.gps)},
                                                 {"moreshots.bin", concat(image.moreShots)},
                                                 {"games.bin", games},
                                                 {"notes.bin", notes},
                                                 {kIndexName, Bytes(index.begin(), index.end())}};
  for (const auto& [file, data] : files) {
    if (!writeFileSynced(temp / file, data, error)) {
      cleanUp();
      return false;
    }
  }
  syncFolder(temp);
  if (exists && !fs::is_empty(folder, ec)) {
    // Swap the new backup in at once, then drop the old one.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0) {
      *error = "cannot replace " + folder.string() + ": " + std::strerror(errno);
      cleanUp();
      return false;
    }
  } else if (::rename(temp.c_str(), folder.c_str()) != 0) {
    *error = "cannot create " + folder.string() + ": " + std::strerror(errno);
    cleanUp();
    return false;
  }
  cleanUp();
  syncFolder(folder.parent_path());
  return true;
}

bool readBackup(const std::string& folderName, StoreImage& image, std::string* error) {
  fs::path folder(folderName);
  Bytes indexBytes;
  if (!readWhole(folder / kIndexName, indexBytes, error)) {
    *error = folderName + " is not a backup (no " + kIndexName + ")";
    return false;
  }
  std::istringstream index(std::string(indexBytes.begin(), indexBytes.end()));
  std::map<std::string, std::string> head;
  std::string line;
  while (std::getline(index, line) && !line.empty()) {
    auto space = line.find(' ');
    if (space != std::string::npos) head[line.substr(0, space)] = line.substr(space + 1);
  }
  if (!head.count(kMagic)) {
    *error = folderName + " is not a backup";
    return false;
  }
  if (head[kMagic] != std::to_string(kBackupFormatVersion)) {
    *error = folderName + " was written in backup format " + head[kMagic] +
             ", which this version cannot read";
    return false;
  }
  auto count = [&](const char* key, size_t* n) {
    const std::string& v = head[key];
    char* end = nullptr;
    unsigned long value = std::strtoul(v.c_str(), &end, 10);
    if (v.empty() || *end != 0 || value > 65535) {
      *error = std::string("the index has no valid count of ") + key;
      return false;
    }
    *n = value;
    return true;
  };
  size_t nPlayers, nCourses, nRounds, nGps, nShots, nGames, nNotes;
  if (!count("players", &nPlayers) || !count("courses", &nCourses) || !count("rounds", &nRounds) ||
      !count("gps", &nGps) || !count("moreshots", &nShots) || !count("games", &nGames) ||
      !count("notes", &nNotes)) {
    return false;
  }
  if (!unhex(head["database-id"], image.databaseId)) {
    *error = "the index has no valid database-id";
    return false;
  }
  Bytes data;
  const struct {
    const char* file;
    size_t count;
    uint32_t size;
    std::vector<Bytes>* out;
  } fixed[] = {{"players.bin", nPlayers, kSyncPlayerSize, &image.players},
               {"courses.bin", nCourses, kSyncCourseSize, &image.courses},
               {"rounds.bin", nRounds, kSyncRoundSize, &image.rounds},
               {"gps.bin", nGps, kSyncGpsSize, &image.gps},
               {"moreshots.bin", nShots, kSyncMoreShotsSize, &image.moreShots}};
  for (const auto& f : fixed) {
    if (!readWhole(folder / f.file, data, error) ||
        !splitFixed(data, f.count, f.size, *f.out, f.file, error) ||
        !recordsAreUsable(*f.out, error, f.file)) {
      return false;
    }
  }
  if (!readWhole(folder / "games.bin", data, error)) return false;
  size_t at = 0;
  while (at < data.size()) {
    uint32_t size = data.size() - at >= 4 ? readLe32(data.data() + at) : 0;
    if (!validGameSetSize(size) || data.size() - at - 4 < size) {
      *error = "games.bin is damaged";
      return false;
    }
    image.gameSets.emplace_back(data.begin() + at + 4, data.begin() + at + 4 + size);
    at += 4 + size;
  }
  if (image.gameSets.size() != nGames || !recordsAreUsable(image.gameSets, error, "game set")) {
    if (error->empty()) *error = "games.bin does not hold the game sets the index names";
    return false;
  }
  if (!readWhole(folder / "notes.bin", data, error)) return false;
  at = 0;
  while (at < data.size()) {
    if (data.size() - at < 8) break;
    uint32_t id = readLe32(data.data() + at);
    uint32_t size = readLe32(data.data() + at + 4);
    if (id == 0 || id > kLargestRecordId || size == 0 || size > kMaxNoteTextBytes ||
        data.size() - at - 8 < size || data[at + 8 + size - 1] != 0) {
      break;
    }
    image.notes.push_back({id, Bytes(data.begin() + at + 8, data.begin() + at + 8 + size)});
    at += 8 + size;
  }
  if (at != data.size() || image.notes.size() != nNotes) {
    *error = "notes.bin is damaged";
    return false;
  }
  return true;
}

}  // namespace cb::desktop
