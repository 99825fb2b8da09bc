/*
 * Turns a store image into a folder of files and back. writeBackup builds the whole folder under a
 * temporary name beside the target, syncs it and then moves it into place, so a failure before
 * that step leaves an older backup as it was. readBackup goes the other way: the head of the index
 * gives the counts, each data file's size is held against them before its records are read, and
 * checkImage judges the finished image last. Fixed-size records lie back to back, while game sets
 * and notes carry a frame with their length.
 */
#include "backup_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/locale.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "sync/sync_protocol.h"
#include "text/times.h"

namespace cb::desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexName = "index.txt";
// First word of the index, followed by the format version. It marks a folder as a backup for
// isBackupFolder, and it is also the key under which readIndexHead files the version.
constexpr const char* kMagic = "caddiebrain-backup";
// The head of the index is a dozen short lines; restore reads no further.
constexpr size_t kIndexHeadLimit = 4096;
// What precedes each record in games.bin (its size) and notes.bin (its id and length).
constexpr uint64_t kGameFrame = 4;
constexpr uint64_t kNoteFrame = 8;

// Two lowercase digits per byte, high half first: 0x3f becomes "3f". unhex reads the same order
// back.
std::string hex(const Bytes& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

// The caller sizes out beforehand, and that size decides how many digits are accepted: four bytes
// take exactly eight. On false, out may already be partly overwritten.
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
    // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would
    // compare as negative and turn into spaces. A line feed let through here would break the
    // index's one line per record.
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

// A time of zero counts as not set and shows as "-". Seconds are dropped, since the text is there
// to be read and is not parsed back.
std::string dateText(uint32_t seconds) {
  if (seconds == 0) return "-";
  SystemTime t = systemTimeFromSeconds(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

// Builds the head that readIndexHead parses, then an empty line, then one line per record for
// people to read. A new head line must go above the empty line, be "key value" with a single-word
// key, and leave the head within kIndexHeadLimit.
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
  // Filled by the course loop before the rounds are listed, so that each round can show its
  // course's name. A round whose course is not in the image gets an empty name, because operator[]
  // adds one.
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
    // The entry count is worked out from the set's length. The subtraction is unsigned, so it
    // relies on each set being at least a head long, which is one reason the image must be checked
    // before it is written.
    s << "games " << readLe32(b.data()) << " entries "
      << (b.size() - kGameSetHeadSize) / kGameEntrySize << '\n';
  }
  for (const NoteImage& n : image.notes) s << "note " << n.id << " bytes " << n.text.size() << '\n';
  return s.str();
}

// Returns true only once the data has been written in full and synced, and the file closed without
// an error. writeBackup relies on that before it moves the folder into place.
bool writeFileSynced(const fs::path& path, const Bytes& data, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  // A write may take fewer bytes than offered, so the loop goes on from where the last one ended.
  // An interrupted call is simply repeated; any other failure leaves done short, which the check
  // below turns into an error.
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == data.size() && ::fsync(fd) == 0;
  // Some file systems report a failed write only on close, so its result counts too.
  if (::close(fd) != 0) ok = false;
  if (!ok) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
  return ok;
}

// Syncing a file does not by itself make its name in the folder durable; that takes a sync of the
// folder. This is best effort: a folder that cannot be opened or synced is not reported.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// No frames are needed between these records, because readFixed knows their size and cuts the file
// at its multiples.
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

// Only the magic word is compared, not the version, so a backup in another format also counts as
// one that may be replaced. The buffer holds 31 characters of the first line, enough for the 18 of
// the magic.
bool isBackupFolder(const fs::path& folder) {
  FILE* f = std::fopen((folder / kIndexName).c_str(), "r");
  if (f == nullptr) return false;
  char head[32] = {};
  bool yes = std::fgets(head, sizeof head, f) != nullptr &&
             std::strncmp(head, kMagic, std::strlen(kMagic)) == 0;
  std::fclose(f);
  return yes;
}

// One file of a backup folder. Its size is taken when it is opened, so it can be checked against
// the index before anything is read; reads come in the caller's pieces and never go past it.
class BackupFile {
 public:
  explicit BackupFile(const fs::path& path) : name_(path.filename().string()) {
    // Without O_NONBLOCK a FIFO in a file's place would hang the open; only regular files count.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    // The check is made on the open descriptor, not on the path, so it applies to the very file
    // that will be read, even if the name is pointed elsewhere in between.
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ >= 0) size_ = static_cast<uint64_t>(st.st_size);
  }
  ~BackupFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The destructor closes the descriptor, so a copy would close it a second time.
  BackupFile(const BackupFile&) = delete;
  BackupFile& operator=(const BackupFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  uint64_t size() const { return size_; }
  // Cannot wrap below zero: read refuses anything larger than this before it moves at_.
  uint64_t left() const { return size_ - at_; }

  // Exactly size bytes; false when the file does not hold them.
  bool read(void* data, size_t size) {
    if (size > left()) return false;
    auto* out = static_cast<uint8_t*>(data);
    while (size > 0) {
      ssize_t n = ::read(fd_, out, size);
      if (n < 0 && errno == EINTR) continue;
      // A return of 0 means the file has become shorter since its size was taken; without this
      // test the loop would never end.
      if (n <= 0) return false;
      out += n;
      size -= static_cast<size_t>(n);
      at_ += static_cast<uint64_t>(n);
    }
    return true;
  }
  bool readU32(uint32_t* value) {
    uint8_t b[4];
    if (!read(b, sizeof b)) return false;
    *value = readLe32(b);
    return true;
  }

 private:
  std::string name_;
  int fd_ = -1;
  uint64_t size_ = 0, at_ = 0;
};

bool openBackupFile(BackupFile& file, std::string* error) {
  if (!file.ok()) *error = "cannot read " + file.name() + " (missing, or not a plain file)";
  return file.ok();
}

// A file the index says holds count records of size bytes each: exactly that long.
bool readFixed(const fs::path& folder, const char* name, const char* kind, size_t count,
               uint32_t size, std::vector<Bytes>& out, std::string* error) {
  BackupFile file(folder / name);
  if (!openBackupFile(file, error)) return false;
  // Widened to 64 bits before multiplying, so that a large count cannot overflow and happen to
  // match a small file.
  const uint64_t expected = static_cast<uint64_t>(count) * size;
  if (file.size() != expected) {
    *error = std::string(name) + " is " + std::to_string(file.size()) + " bytes, but the index's " +
             std::to_string(count) + " " + kind + " take " + std::to_string(expected);
    return false;
  }
  // Reserved only after the size check, so a count from a damaged index cannot claim more memory
  // than the file really backs. Records are appended, so out should come in empty.
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Bytes record(size);
    if (!file.read(record.data(), size)) {
      *error = std::string("cannot read ") + name;
      return false;
    }
    out.push_back(std::move(record));
  }
  return true;
}

// A file of count variable records, each with a frame of frame bytes and a body of smallest to
// largest bytes: its size must lie within what they can take together.
bool sizeFits(const BackupFile& file, size_t count, const char* kind, uint64_t frame,
              uint64_t smallest, uint64_t largest, std::string* error) {
  // Three notes, for example, have a frame of 8 and at least 1 byte of text each, so the file must
  // be at least 3 * (8 + 1) = 27 bytes long. This is only a first bound; the readers still check
  // each record's own length.
  const uint64_t low = count * (frame + smallest), high = count * (frame + largest);
  if (file.size() >= low && file.size() <= high) return true;
  *error = file.name() + " is " + std::to_string(file.size()) + " bytes, which " +
           std::to_string(count) + " " + kind + " cannot take (" + std::to_string(low) + " to " +
           std::to_string(high) + ")";
  return false;
}

bool readGameSets(const fs::path& folder, size_t count, std::vector<Bytes>& out,
                  std::string* error) {
  BackupFile file(folder / "games.bin");
  if (!openBackupFile(file, error) ||
      !sizeFits(file, count, "game sets", kGameFrame, kGameSetHeadSize, kMaxGameSetBytes, error)) {
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    // The size is tested against both the valid sizes and what is left of the file before the
    // buffer is allocated, so a damaged size cannot ask for a huge one.
    if (!file.readU32(&size) || !validGameSetSize(size) || size > file.left()) {
      *error = "games.bin is damaged: game set " + std::to_string(i + 1) + " has no valid size";
      return false;
    }
    Bytes set(size);
    if (!file.read(set.data(), size)) {
      *error = "cannot read games.bin";
      return false;
    }
    out.push_back(std::move(set));
  }
  // Bytes left over mean that the file and the index disagree, so the backup is refused, not cut
  // short.
  if (file.left() != 0) {
    *error = "games.bin holds more than the index's " + std::to_string(count) + " game sets";
    return false;
  }
  return true;
}

bool readNotes(const fs::path& folder, size_t count, std::vector<NoteImage>& out,
               std::string* error) {
  BackupFile file(folder / "notes.bin");
  if (!openBackupFile(file, error) ||
      !sizeFits(file, count, "notes", kNoteFrame, 1, kMaxNoteTextBytes, error)) {
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    uint32_t id = 0, length = 0;
    // The order counts: id and length are read one after the other, and the length is judged only
    // when both reads succeeded. A length of zero is refused, as an empty note is not stored at
    // all.
    if (!file.readU32(&id) || !file.readU32(&length) || length == 0 || length > kMaxNoteTextBytes ||
        length > file.left()) {
      *error = "notes.bin is damaged: note " + std::to_string(i + 1) + " has no valid length";
      return false;
    }
    Bytes text(length);
    if (!file.read(text.data(), length)) {
      *error = "cannot read notes.bin";
      return false;
    }
    out.push_back({id, std::move(text)});
  }
  if (file.left() != 0) {
    *error = "notes.bin holds more than the index's " + std::to_string(count) + " notes";
    return false;
  }
  return true;
}

// The key-value lines of the index before its first empty line.
bool readIndexHead(const fs::path& folder, std::map<std::string, std::string>& head) {
  BackupFile file(folder / kIndexName);
  if (!file.ok()) return false;
  // A long index is cut at the limit, which may fall in the middle of a record line; that does no
  // harm as long as the empty line comes before it.
  std::string text(static_cast<size_t>(std::min<uint64_t>(file.size(), kIndexHeadLimit)), '\0');
  if (!file.read(text.data(), text.size())) return false;
  auto end = text.find("\n\n");
  if (end == std::string::npos) return false;
  // The one extra character keeps the line feed of the last head line.
  std::istringstream lines(text.substr(0, end + 1));
  std::string line;
  while (std::getline(lines, line)) {
    auto space = line.find(' ');
    // The key ends at the first space and the rest is the value: "players 12" gives "players" and
    // "12". A line without a space is skipped, and of two lines with the same key the later one
    // wins.
    if (space != std::string::npos) head[line.substr(0, space)] = line.substr(space + 1);
  }
  return true;
}

}  // namespace

bool writeBackup(const std::string& folderName, const StoreImage& image, std::string* error) {
  fs::path folder = fs::absolute(fs::path(folderName)).lexically_normal();
  // A name with a trailing slash, such as "/a/b/", has an empty last part. Dropping it gives
  // "/a/b", so that the temporary folder is made beside the backup and not inside it.
  if (folder.filename().empty()) folder = folder.parent_path();
  std::error_code ec;
  const bool exists = fs::exists(folder, ec);
  if (exists &&
      !(fs::is_directory(folder, ec) && (fs::is_empty(folder, ec) || isBackupFolder(folder)))) {
    *error = folder.string() + " exists and is not a backup; choose another folder";
    return false;
  }
  // The same parent folder keeps both names on one file system in the usual case, which rename and
  // renameat2 need.
  std::string pattern = (folder.parent_path() / ("." + folder.filename().string() + ".tmp-XXXXXX"));
  // mkdtemp writes the name it chose over the X's, so it needs a changeable buffer that ends in a
  // zero.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  if (::mkdtemp(name.data()) == nullptr) {
    *error = "cannot create a folder beside " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  fs::path temp(name.data());
  // Removes whatever stands under the temporary name at the time of the call: the unfinished
  // backup after a failure, the old backup after a swap.
  auto cleanUp = [&] { fs::remove_all(temp, ec); };

  Bytes games, notes;
  for (const Bytes& g : image.gameSets) {
    // Each set is preceded by its size and each note by its id and length, in the order in which
    // readGameSets and readNotes take them.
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
  // The names inside the new folder are synced before it is moved, so that a crash afterwards does
  // not leave the final name on a half-filled folder.
  syncFolder(temp);
  // A plain rename can replace an empty folder but not a filled one, so an existing backup is
  // exchanged with the new one in a single step. At no moment is the final name missing.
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
  // After an exchange the temporary name holds the old backup, which goes now. After a plain
  // rename nothing is left there, and the call does nothing.
  cleanUp();
  syncFolder(folder.parent_path());
  return true;
}

// The records are appended to image as they are read, so its lists should come in empty, and after
// a false return it may hold part of a backup and must not be used.
bool readBackup(const std::string& folderName, StoreImage& image, std::string* error) {
  const fs::path folder(folderName);
  std::map<std::string, std::string> head;
  if (!readIndexHead(folder, head) || !head.count(kMagic)) {
    *error = folderName + " is not a backup (no readable " + kIndexName + ")";
    return false;
  }
  if (head[kMagic] != std::to_string(kBackupFormatVersion)) {
    *error = folderName + " was written in backup format " + head[kMagic] +
             ", which this version cannot read";
    return false;
  }
  auto count = [&](const char* key, size_t* n) {
    // A key missing from the head reads as an empty string here and is refused below.
    const std::string& v = head[key];
    char* end = nullptr;
    unsigned long value = std::strtoul(v.c_str(), &end, 10);
    // strtoul accepts a minus sign and wraps the value round, so the sign is refused by itself.
    // *end must be the closing zero, which turns down "12x".
    if (v.empty() || v[0] == '-' || *end != 0 || value > kLargestRecordId) {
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
  // The size of image.databaseId on entry decides how many digits the index must have.
  if (!unhex(head["database-id"], image.databaseId)) {
    *error = "the index has no valid database-id";
    return false;
  }
  // Each row ties a file to its count, its record size and the list it fills. A new kind of
  // fixed-size record needs a row here, an entry in writeBackup's list and a count in the index
  // head.
  const struct {
    const char* file;
    const char* kind;
    size_t count;
    uint32_t size;
    std::vector<Bytes>* out;
  } fixed[] = {{"players.bin", "players", nPlayers, kSyncPlayerSize, &image.players},
               {"courses.bin", "courses", nCourses, kSyncCourseSize, &image.courses},
               {"rounds.bin", "rounds", nRounds, kSyncRoundSize, &image.rounds},
               {"gps.bin", "GPS records", nGps, kSyncGpsSize, &image.gps},
               {"moreshots.bin", "shot records", nShots, kSyncMoreShotsSize, &image.moreShots}};
  for (const auto& f : fixed) {
    if (!readFixed(folder, f.file, f.kind, f.count, f.size, *f.out, error)) return false;
  }
  if (!readGameSets(folder, nGames, image.gameSets, error) ||
      !readNotes(folder, nNotes, image.notes, error)) {
    return false;
  }
  // The readers above check sizes and frames only; what the records say is left to this last
  // check.
  return checkImage(image, error);
}

}  // namespace cb::desktop
