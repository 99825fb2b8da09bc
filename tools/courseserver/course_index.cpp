/*
 * Turns a folder of .gdx course files into a searchable index in memory, and builds the search and
 * download answers of a course server. The folder is listed first; buildCourseIndex then reads,
 * deciphers and parses each file, keeping folded copies of the searched fields and two ways in: by
 * id and by name order. A form body becomes a CourseQuery, which searchAnswer matches against the
 * index, while downloadAnswer enciphers a plain text for sending. Index and query must be folded
 * alike, or matches are lost. A file that fails is noted in the skipped list and does not stop the
 * rest.
 */
#include "course_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "courses/course_download.h"
#include "courses/rc4.h"
#include "platform/locale.h"
#include "records/gps_record.h"

namespace cb {
namespace {

// Windows-1252 letters folded to lower case: ASCII, the accented capitals of 0xC0-0xDE (but the
// multiplication sign) and the four capitals of 0x8A-0x9F.
char fold(char c) {
  // The cast matters: where char is signed, 0xC0 would be negative and miss the ranges below. The
  // small letter lies a fixed step up, 32 in the large block (0xC9 to 0xE9) and 16 for three of
  // the others (0x8A to 0x9A); 0x9F alone goes to 0xFF.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

std::string folded(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), fold);
  return out;
}

bool endsWithGdx(const std::string& name) {
  return name.size() > 4 && folded(name.substr(name.size() - 4)) == ".gdx";
}

// The postal codes of the states the program's list names, for courses whose text gives the
// code ("S: IL") where the program sends the name ("Illinois").
struct StateCode {
  const char* name;
  const char* code;
};
constexpr StateCode kStateCodes[] = {
    {"alabama", "al"},        {"alaska", "ak"},        {"arizona", "az"},
    {"arkansas", "ar"},       {"california", "ca"},    {"colorado", "co"},
    {"connecticut", "ct"},    {"delaware", "de"},      {"florida", "fl"},
    {"georgia", "ga"},        {"hawaii", "hi"},        {"idaho", "id"},
    {"illinois", "il"},       {"indiana", "in"},       {"iowa", "ia"},
    {"kansas", "ks"},         {"kentucky", "ky"},      {"louisiana", "la"},
    {"maine", "me"},          {"maryland", "md"},      {"massachusetts", "ma"},
    {"michigan", "mi"},       {"minnesota", "mn"},     {"mississippi", "ms"},
    {"missouri", "mo"},       {"montana", "mt"},       {"nebraska", "ne"},
    {"nevada", "nv"},         {"new hampshire", "nh"}, {"new jersey", "nj"},
    {"new mexico", "nm"},     {"new york", "ny"},      {"north carolina", "nc"},
    {"north dakota", "nd"},   {"ohio", "oh"},          {"oklahoma", "ok"},
    {"oregon", "or"},         {"pennsylvania", "pa"},  {"rhode island", "ri"},
    {"south carolina", "sc"}, {"south dakota", "sd"},  {"tennessee", "tn"},
    {"texas", "tx"},          {"utah", "ut"},          {"vermont", "vt"},
    {"virginia", "va"},       {"washington", "wa"},    {"west virginia", "wv"},
    {"wisconsin", "wi"},      {"wyoming", "wy"},
};

// Both folded already.
bool stateMatches(const std::string& have, const std::string& want) {
  if (have == want) return true;
  // The table is used one way: a wanted illinois also finds a course stored as il, while a wanted
  // il finds those stored as il.
  for (const StateCode& state : kStateCodes)
    if (want == state.name && have == state.code) return true;
  return false;
}

// The country field holds at most three characters: the two-letter code of the program's list
// as a rule. "USA" and "GBR" are read as their two-letter codes, and "uk" and "gb", which the
// list both offers for the one country, as the same.
std::string countryCode(const std::string& text) {
  std::string code = folded(text);
  if (code == "usa") return "us";
  if (code == "gbr" || code == "uk") return "gb";
  return code;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = fold(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes form encoding: + is a space and % with two hex digits is one byte, so St+A%26B gives St
// A&B. A % without two hex digits after it, as in 50% or %zz, is kept as it stands instead of
// failing.
std::string decodeFormValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
               hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Closes the descriptor on every way out of readCourseFile. Copying is barred, since two owners
// would close the same number twice; the -1 of a failed open is held but not closed.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::vector<FolderFile>> listCourseFiles(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return std::nullopt;
  std::vector<FolderFile> files;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || !endsWithGdx(name)) continue;
    struct stat info {};
    // Flags of 0 follow symbolic links, so a link to a regular file is listed. A name that has
    // vanished since readdir, or a folder called x.gdx, is left out.
    if (::fstatat(::dirfd(dir.get()), name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode))
      continue;
    files.push_back({std::move(name),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     static_cast<uint64_t>(info.st_size)});
  }
  // readdir promises no order. Sorting makes the list the same for the same files, and with it the
  // ids that buildCourseIndex hands out when two names clash.
  std::sort(files.begin(), files.end(),
            [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
  return files;
}

std::optional<std::string> readCourseFile(const std::string& path, const CourseKey& key) {
  // Non-blocking so that a fifo put there cannot hold the server; only regular files are read.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const size_t limit = kMaxCourseDownloadBytes;  // the file's own marker stands for the answer's
  std::string bytes;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    // Checked before the bytes are added, so no more than limit is held even if the file grows
    // while it is read.
    if (bytes.size() + static_cast<size_t>(n) > limit) return std::nullopt;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  // The marker says that the rest is RC4 under key. RC4 deciphers with the same operation that
  // enciphers, so this undoes what downloadAnswer does. A plain file lacks the two marker bytes
  // its download will gain, hence the + 2 in its test: the largest plain text accepted is limit -
  // 2 bytes.
  if (bytes.size() >= 2 && bytes[0] == '\r' && bytes[1] == '\n') {
    bytes.erase(0, 2);
    Rc4State rc4;
    rc4Init(&rc4, key.data(), key.size());
    rc4Apply(&rc4, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  } else if (bytes.size() + 2 > limit) {
    return std::nullopt;
  }
  return bytes;
}

bool parsePlainCourseText(const std::string& text, CourseRecord* course, bool* hasGps) {
  size_t offset = 0;
  // The stream pulls the text through this callback, at most size bytes at a time, and gets 0 once
  // offset has reached the end. The callback refers to text and offset, so the stream must not
  // outlive this call.
  CourseTextStream stream(
      [&](uint8_t* buffer, size_t size) -> long {
        const size_t n = std::min(size, text.size() - offset);
        std::memcpy(buffer, text.data() + offset, n);
        offset += n;
        return static_cast<long>(n);
      },
      nullptr);
  auto gps = std::make_unique<GpsRecord>();
  return parseCourseText(stream, course, gps.get(), hasGps) != 0;
}

uint32_t courseIdOfFileName(std::string_view fileName) {
  // 32-bit FNV-1a over the bytes of the name. The result depends on the file name alone, letter
  // case included, so it stays the same when the course's content changes. The top bit is cleared
  // and 0 becomes 1, which leaves 1 to 0x7FFFFFFF.
  uint32_t hash = 2166136261u;
  for (char c : fileName) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  hash &= 0x7FFFFFFFu;
  return hash == 0 ? 1 : hash;
}

const IndexedCourse* CourseIndex::find(uint32_t id) const {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : &courses[it->second];
}

CourseIndex buildCourseIndex(const std::string& folder, const std::vector<FolderFile>& files,
                             const CourseKey& key) {
  CourseIndex index;
  for (const FolderFile& file : files) {
    std::optional<std::string> text = readCourseFile(folder + "/" + file.name, key);
    if (!text) {
      index.skipped.push_back(file.name + ": cannot be read, or larger than a download");
      continue;
    }
    CourseRecord course{};
    bool hasGps = false;
    if (!parsePlainCourseText(*text, &course, &hasGps)) {
      index.skipped.push_back(file.name + ": not a course text (or enciphered with another key)");
      continue;
    }
    IndexedCourse entry;
    entry.fileName = file.name;
    entry.name = std::string(fieldText(course.name, sizeof course.name));
    entry.city = std::string(fieldText(course.city, sizeof course.city));
    entry.state = std::string(fieldText(course.state, sizeof course.state));
    entry.country = std::string(fieldText(course.country, sizeof course.country));
    entry.gps = hasGps;
    entry.foldedName = folded(entry.name);
    entry.foldedCity = folded(entry.city);
    entry.foldedState = folded(entry.state);
    entry.countryCode = countryCode(entry.country);
    if (entry.name.empty()) {
      index.skipped.push_back(file.name + ": the course has no name");
      continue;
    }
    // Two file names may hash alike, so a taken id moves on to the next free one; at 0x7FFFFFFF
    // the remainder is 0 and the search goes on at 1. The file that comes first in the list keeps
    // the id.
    uint32_t id = courseIdOfFileName(file.name);
    while (index.find(id) != nullptr) id = id % 0x7FFFFFFFu + 1;
    entry.id = id;
    index.byId.emplace(id, index.courses.size());
    index.courses.push_back(std::move(entry));
  }
  // Sorted once here rather than on every search.
  index.byName.resize(index.courses.size());
  for (size_t i = 0; i < index.byName.size(); ++i) index.byName[i] = i;
  // Equal names are ordered by id, which is unique, so the order of the rows is fixed.
  std::sort(index.byName.begin(), index.byName.end(), [&index](size_t a, size_t b) {
    const IndexedCourse& ca = index.courses[a];
    const IndexedCourse& cb = index.courses[b];
    return ca.foldedName != cb.foldedName ? ca.foldedName < cb.foldedName : ca.id < cb.id;
  });
  // Joins the folded names, each ended by a line feed, and notes where each begins. The names
  // augusta and pebble give starts 0 and 8, and the one added after the loop is 15, the whole
  // length, so that entry order + 1 exists for the last name too.
  for (size_t at : index.byName) {
    index.nameStarts.push_back(index.foldedNames.size());
    index.foldedNames += index.courses[at].foldedName;
    index.foldedNames += '\n';
  }
  index.nameStarts.push_back(index.foldedNames.size());
  return index;
}

// The body is split at & and = before decoding, so an encoded %26 or %3D stays inside its value.
// Field names ignore case and the first match wins. A field that is missing and one that is empty
// both give an empty string.
std::string formField(std::string_view body, std::string_view name) {
  const std::string wanted = folded(name);
  while (!body.empty()) {
    const size_t amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    const size_t equals = pair.find('=');
    std::string_view key = pair.substr(0, equals);
    if (folded(decodeFormValue(key)) != wanted) continue;
    return equals == std::string_view::npos ? std::string()
                                            : decodeFormValue(pair.substr(equals + 1));
  }
  return {};
}

CourseQuery queryOfForm(std::string_view body) {
  CourseQuery query;
  query.name = formField(body, "CourseName");
  query.city = formField(body, "city");
  query.state = formField(body, "state");
  query.country = formField(body, "country");
  query.gps = folded(formField(body, "gps")) == "y";
  return query;
}

namespace {

// A query with its fields folded once for all the courses it is matched against.
struct FoldedQuery {
  explicit FoldedQuery(const CourseQuery& query)
      : name(folded(query.name)),
        city(folded(query.city)),
        state(folded(query.state)),
        country(query.country.empty() ? std::string() : countryCode(query.country)),
        hasCountry(!query.country.empty()) {}
  std::string name;
  std::string city;
  std::string state;
  std::string country;
  bool hasCountry;
};

bool matchesFolded(const IndexedCourse& course, const FoldedQuery& query) {
  // An empty field of the query sets no condition. Name and city match anywhere in the text, so
  // spring finds palm springs; state and country must match whole.
  if (!query.name.empty() && course.foldedName.find(query.name) == std::string::npos) return false;
  if (!query.city.empty() && course.foldedCity.find(query.city) == std::string::npos) return false;
  if (!query.state.empty() && !stateMatches(course.foldedState, query.state)) return false;
  if (query.hasCountry && course.countryCode != query.country) return false;
  return true;
}

}  // namespace

bool courseMatches(const IndexedCourse& course, const CourseQuery& query) {
  return matchesFolded(course, FoldedQuery(query));
}

std::string searchAnswer(const CourseIndex& index, const CourseQuery& query, size_t* rows) {
  const FoldedQuery wanted(query);
  std::string lines;
  size_t matched = 0;
  auto consider = [&](size_t order) {
    const IndexedCourse& course = index.courses[index.byName[order]];
    if (!matchesFolded(course, wanted)) return;
    if (++matched > kMaxSearchRows) return;  // counted for the first line, not listed
    lines += std::to_string(course.id);
    lines += ',';
    lines += course.name;
    lines += query.gps && course.gps ? ",y\n" : ",n\n";
  };
  const std::string& needle = wanted.name;
  // The joined names serve a needle that cannot cross from one name into the next. An empty one
  // matches everywhere and one with a line feed could span two names, so these go through the
  // plain loop over all courses.
  if (needle.empty() || needle.find('\n') != std::string::npos ||
      index.nameStarts.size() != index.byName.size() + 1) {
    for (size_t order = 0; order < index.byName.size(); ++order) consider(order);
  } else {
    // The names that hold the query's, found in one pass over all of them rather than one
    // search per course; each is then checked in full. A name is looked at once however often
    // it holds the query.
    const std::string& names = index.foldedNames;
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    for (auto from = names.begin(); from != names.end();) {
      const auto found = std::search(from, names.end(), searcher);
      if (found == names.end()) break;
      const size_t offset = static_cast<size_t>(found - names.begin());
      // upper_bound finds the first start beyond the hit, and the name before it holds the hit.
      // With starts 0, 8 and 15, a hit at 10 gives position 2, and less 1 that is name 1. from
      // then jumps to 15, past the rest of that name.
      const size_t order = static_cast<size_t>(
          std::upper_bound(index.nameStarts.begin(), index.nameStarts.end(), offset) -
          index.nameStarts.begin() - 1);
      consider(order);
      from = names.begin() + static_cast<ptrdiff_t>(index.nameStarts[order + 1]);
    }
  }
  const size_t listed = std::min(matched, kMaxSearchRows);
  // The first line is the server's own: a cut answer says there how many matched.
  std::string answer = "count=" + std::to_string(listed);
  if (matched > listed) answer += " of " + std::to_string(matched);
  answer += "\n";
  answer += lines;
  if (rows != nullptr) *rows = listed;
  return answer;
}

std::string downloadAnswer(const std::string& plainText, const CourseKey& key) {
  std::string answer = "\r\n" + plainText;
  // The key stream starts afresh with each answer, and at the third byte, since the carriage
  // return and line feed stay readable as the marker.
  Rc4State rc4;
  rc4Init(&rc4, key.data(), key.size());
  rc4Apply(&rc4, reinterpret_cast<uint8_t*>(answer.data()) + 2, answer.size() - 2);
  return answer;
}

std::optional<CourseKey> parseCourseKey(std::string_view hex) {
  CourseKey key{};
  // Exactly two digits per key byte, in either case; 3F becomes 3 * 16 + 15 = 63. One bad digit
  // refuses the whole key, so the caller gets a complete key or none.
  if (hex.size() != 2 * key.size()) return std::nullopt;
  for (size_t i = 0; i < key.size(); ++i) {
    const int high = hexDigit(hex[2 * i]);
    const int low = hexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return key;
}

}  // namespace cb
