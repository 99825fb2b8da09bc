/*
 * Turns a course text into a course record and a GPS record, and stores both. CourseTextStream
 * pulls blocks from a byte source, deciphers them when it has a key and cuts them into lines,
 * which parseCourseText reads strictly forwards: heading, course fields, tees, GPS. Unusable
 * numbers become 0 and long texts are cut, so only the heading decides whether a text is accepted.
 * A read error does not show in the parser's result, so callers also ask the stream whether it
 * failed. storeIncomingCourse then writes everything in one batch.
 */
#include "courses/course_text.h"

#include <algorithm>
#include <cstring>

#include "store/settings.h"
#include "store/store.h"

namespace cb {

namespace {

constexpr CourseKey kProgramKey = {0x6E, 0x26, 0x31, 0xA6, 0xC6, 0x84, 0x84, 0x92,
                                   0x6B, 0x7F, 0xB5, 0x19, 0x4B, 0x44, 0xB0, 0xEE};

// Gives -1 for anything but a hex digit, which makes parseCourseTextKey refuse the key.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// --- Numbers ------------------------------------------------------------------------------------

// The decimal number in line[pos, pos + width) after leading spaces; absent reads 0, and so does
// a value above limit (it would not fit its field).
long numberAt(const std::string& line, size_t pos, size_t width, long limit) {
  // The width is compared first because pos + kRest would wrap round to pos - 1 and leave the
  // field empty. A pos behind the end of the line reads 0.
  size_t end = width > line.size() ? line.size() : std::min(line.size(), pos + width);
  while (pos < end && line[pos] == ' ') ++pos;
  long value = 0;
  bool tooLarge = false;
  for (; pos < end && line[pos] >= '0' && line[pos] <= '9'; ++pos) {
    // The value stops growing once it is above the limit, so a long run of digits cannot overflow.
    // With limit 255, "300" reads 0 and not the 44 a byte cast would give.
    if (!tooLarge) value = value * 10 + (line[pos] - '0');
    if (value > limit) tooLarge = true;
  }
  return tooLarge ? 0 : value;
}

constexpr size_t kRest = static_cast<size_t>(-1);

// Copies text into a zero-terminated field of size bytes, at most size - 1 characters.
void copyText(char* field, size_t size, const std::string& text, size_t from, size_t count) {
  // Zeroing the whole field first supplies the terminator, since at most size - 1 bytes are
  // written after it.
  std::memset(field, 0, size);
  if (from >= text.size()) return;
  count = std::min({count, text.size() - from, size - 1});
  for (size_t i = 0; i < count && text[from + i] != '\0'; ++i) field[i] = text[from + i];
}

void copyValue(char* field, size_t size, const std::string& line) {
  // The value begins at index 3, behind the line's letter and two more characters.
  copyText(field, size, line, 3, kRest);
}

// --- Tees ---------------------------------------------------------------------------------------

struct TeeSection {
  // storeTee copies all 13 bytes, so this must be no larger than the record's tee name field.
  char name[13];
  uint16_t rating[2];
  uint8_t slope[2];
  uint8_t par[18];
  uint8_t handicap[18];
  uint16_t length[18];
};

// " 71.4 128": an optional space, the rating with its point skipped, then the slope.
void readRatingLine(const std::string& line, uint16_t* rating, uint8_t* slope) {
  size_t pos = 3;
  if (pos < line.size() && line[pos] == ' ') ++pos;
  // Skipping the point yields tenths: "71.4" becomes 714. The loop stops at the space behind it,
  // and numberAt skips that space to read the slope.
  long value = 0;
  bool tooLarge = false;
  for (; pos < line.size() && ((line[pos] >= '0' && line[pos] <= '9') || line[pos] == '.'); ++pos) {
    if (line[pos] == '.' || tooLarge) continue;
    value = value * 10 + (line[pos] - '0');
    if (value > 65535) tooLarge = true;
  }
  *rating = tooLarge ? 0 : static_cast<uint16_t>(value);
  *slope = static_cast<uint8_t>(numberAt(line, pos, kRest, 255));
}

void readTeeSection(CourseTextStream& stream, TeeSection* tee) {
  std::string line;
  // Lines behind the end of the text come back empty, so the values they would have held stay 0.
  std::memset(tee, 0, sizeof *tee);
  stream.readLine(&line);
  copyValue(tee->name, sizeof tee->name, line);
  for (int sex = 0; sex < 2; ++sex) {
    stream.readLine(&line);
    readRatingLine(line, &tee->rating[sex], &tee->slope[sex]);
  }
  // Behind three leading characters, "4 12 385" gives par 4, stroke index 12 and length 385. The
  // columns are fixed: par at 3, stroke index at 5, length from 8.
  for (int hole = 0; hole < kCourseHoleCount; ++hole) {
    stream.readLine(&line);
    tee->par[hole] = static_cast<uint8_t>(numberAt(line, 3, 1, 255));
    tee->handicap[hole] = static_cast<uint8_t>(numberAt(line, 5, 2, 255));
    tee->length[hole] = static_cast<uint16_t>(numberAt(line, 8, kRest, 65535));
  }
}

void storeTee(CourseRecord* course, int t, const TeeSection& tee) {
  std::memcpy(course->teeName[t], tee.name, sizeof tee.name);
  unsigned total = 0;
  for (int s = 0; s < 2; ++s) {
    course->rating[t][s] = tee.rating[s];
    course->slope[t][s] = tee.slope[s];
  }
  for (int h = 0; h < kCourseHoleCount; ++h) {
    course->par[t][h] = tee.par[h];
    course->holeHandicap[t][h] = tee.handicap[h];
    course->length[t][h] = tee.length[h];
    total += tee.par[h];
  }
  // The total comes from the pars, not from the text. A par is one digit, so the sum is at most 18
  // * 9 = 162 and fits the byte.
  course->teeTotalPar[t] = static_cast<uint8_t>(total);
}

// --- GPS ----------------------------------------------------------------------------------------

constexpr size_t kPointWidth = 28;

// One 28-character point field. Codes and numbers that cannot be what they stand for read 0.
GpsPosition readPoint(const std::string& line, size_t at) {
  // The field widths 1, 2, 5, 1, 3, 2, 4, 1, 3, 2 and 4 add up to kPointWidth; changing one shifts
  // everything behind it. Parts beyond the end of a short line read 0.
  GpsPosition p{};
  p.differential = static_cast<uint8_t>(numberAt(line, at, 1, 9));
  p.satellites = static_cast<uint8_t>(numberAt(line, at + 1, 2, 99));
  p.altitude = static_cast<uint16_t>(numberAt(line, at + 3, 5, 65535));
  long lat = numberAt(line, at + 8, 1, 9);
  p.latHemisphere = static_cast<uint8_t>(lat == kNorth || lat == kSouth ? lat : 0);
  p.latDegrees = static_cast<uint8_t>(numberAt(line, at + 9, 3, 255));
  p.latMinutes = static_cast<uint8_t>(numberAt(line, at + 12, 2, 99));
  p.latMinuteFraction = static_cast<uint16_t>(numberAt(line, at + 14, 4, 9999));
  long lon = numberAt(line, at + 18, 1, 9);
  p.lonHemisphere = static_cast<uint8_t>(lon == kEast || lon == kWest ? lon : 0);
  p.lonDegrees = static_cast<uint8_t>(numberAt(line, at + 19, 3, 255));
  p.lonMinutes = static_cast<uint8_t>(numberAt(line, at + 22, 2, 99));
  p.lonMinuteFraction = static_cast<uint16_t>(numberAt(line, at + 24, 4, 9999));
  return p;
}

void readGpsLine(const std::string& line, GpsHoleBlock* block) {
  // The array order is the order of the points in the line. These twelve take 12 * 28 = 336
  // characters, so the first object starts at index 336.
  GpsPosition* points[12] = {&block->backOfGreen, &block->centerOfGreen, &block->frontOfGreen,
                             &block->marker100,   &block->marker150,     &block->marker200};
  for (int k = 0; k < 6; ++k) points[6 + k] = &block->extraPoint[k];
  size_t at = 0;
  for (GpsPosition* point : points) {
    *point = readPoint(line, at);
    at += kPointWidth;
  }
  struct Object {
    char* label;
    GpsPosition* position;
  } objects[3] = {{block->object1Label, &block->object1},
                  {block->object2Label, &block->object2},
                  {block->object3Label, &block->object3}};
  // An object has no fixed width: the point, a two-digit label length, then the label. A
  // 5-character label makes it 28 + 2 + 5 = 35 characters, and the next object starts right behind
  // it.
  for (const Object& object : objects) {
    GpsPosition p = readPoint(line, at);
    std::memcpy(object.position, &p, sizeof p);
    at += kPointWidth;
    size_t labelLength = static_cast<size_t>(numberAt(line, at, 2, 99));
    at += 2;
    // The whole label is skipped, however much of it fits the field.
    copyText(object.label, 16, line, at, labelLength);
    at += labelLength;
  }
}

}  // namespace

CourseKey defaultCourseTextKey() { return kProgramKey; }

std::optional<CourseKey> parseCourseTextKey(std::string_view text) {
  CourseKey key{};
  // The length alone tells the two forms apart: two hex digits for each byte, or the raw bytes
  // themselves. "2F" gives 2 * 16 + 15 = 47.
  if (text.size() == 2 * kCourseKeySize) {
    for (size_t i = 0; i < kCourseKeySize; ++i) {
      int high = hexValue(text[2 * i]);
      int low = hexValue(text[2 * i + 1]);
      // One wrong digit refuses the whole key.
      if (high < 0 || low < 0) return std::nullopt;
      key[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return key;
  }
  if (text.size() != kCourseKeySize) return std::nullopt;
  std::memcpy(key.data(), text.data(), kCourseKeySize);
  return key;
}

std::optional<CourseKey> courseTextKey() {
  const std::string text = portSetting(kCourseKeyValue, "CADDIEBRAIN_COURSE_KEY", "");
  if (text.empty()) return kProgramKey;
  // A malformed key gives nothing instead of falling back to the program's key, so the caller can
  // report it.
  return parseCourseTextKey(text);
}

// --- Stream -------------------------------------------------------------------------------------

CourseTextStream::CourseTextStream(ByteSource source, const CourseKey* key,
                                   std::function<void(uint64_t)> progress)
    : source_(std::move(source)), enciphered_(key != nullptr), progress_(std::move(progress)) {
  // The cipher state is set up once and runs on from block to block, so the source must start at
  // the first enciphered byte. importCourseFile has read the two marker bytes before that.
  if (key) rc4Init(&rc4_, key->data(), key->size());
}

bool CourseTextStream::fill() {
  // After an end or an error the source is not called again.
  if (ended_) return false;
  long n = source_ ? source_(block_, sizeof block_) : -1;
  if (n <= 0 || static_cast<size_t>(n) > sizeof block_) {
    ended_ = true;
    // Only 0 is a regular end. A negative count, a missing source or a count larger than the block
    // is a failure.
    failed_ = n != 0;
    return false;
  }
  length_ = static_cast<size_t>(n);
  position_ = 0;
  total_ += length_;
  // Each block must pass through here exactly once and in order, because RC4 advances its state
  // with every byte.
  if (enciphered_) rc4Apply(&rc4_, block_, length_);
  if (progress_) progress_(total_);
  return true;
}

int CourseTextStream::nextByte() {
  if (position_ >= length_ && !fill()) return -1;
  return block_[position_++];
}

bool CourseTextStream::readLine(std::string* line) {
  line->clear();
  int c = nextByte();
  // False means that no byte was left. An empty line, or a last line without a line feed, still
  // gives true.
  if (c < 0) return false;
  for (; c >= 0 && c != '\n'; c = nextByte()) {
    // Characters over the limit are read but dropped, so the next call still starts at the next
    // line.
    if (c != '\r' && line->size() < kCourseTextLineLimit) line->push_back(static_cast<char>(c));
  }
  return true;
}

// --- Parser -------------------------------------------------------------------------------------

int parseCourseText(CourseTextStream& stream, CourseRecord* course, GpsRecord* gps, bool* hasGps) {
  // Cleared first, so whatever the text does not mention stays 0 or empty.
  std::memset(course, 0, sizeof *course);
  std::memset(gps, 0, sizeof *gps);
  *hasGps = false;
  std::string line;
  stream.readLine(&line);
  if (line != "***BEGIN COURSE***") return 0;

  // An empty line ends the fields, and so does the end of the text, where readLine leaves the line
  // empty.
  for (stream.readLine(&line); !line.empty() && line[0] != '*'; stream.readLine(&line)) {
    switch (line[0]) {
      case 'N':
        copyValue(course->name, sizeof course->name, line);
        break;
      case 'C':
        copyValue(course->city, sizeof course->city, line);
        break;
      case 'S':
        copyValue(course->state, sizeof course->state, line);
        break;
      case 'W':
        copyValue(course->country, sizeof course->country, line);
        break;
      case 'P':
        copyValue(course->phone, sizeof course->phone, line);
        break;
      case 'E':
        course->courseFlags = static_cast<uint16_t>(numberAt(line, 3, kRest, 65535));
        break;
      default:
        break;
    }
  }

  // "***T2" names tee index 1: the T stands at index 3 and the number behind it.
  while (line.size() >= 4 && line[0] == '*' && line[3] == 'T') {
    int tee = line.size() >= 5 ? line[4] - '1' : -1;
    TeeSection section;
    // The section is read even when its tee number is out of range; otherwise its lines would be
    // taken for the next heading.
    readTeeSection(stream, &section);
    if (tee >= 0 && tee < kTeeCount) storeTee(course, tee, section);
    stream.readLine(&line);
  }

  if (line == "***BEGIN GPS V1***") {
    *hasGps = true;
    // Passes over one line between the GPS heading and the first hole.
    stream.readLine(&line);
    for (int hole = 0; hole < kCourseHoleCount; ++hole) {
      stream.readLine(&line);
      readGpsLine(line, &gps->holes[hole]);
    }
    stream.readLine(&line);
  }
  return 1;
}

// --- Storing ------------------------------------------------------------------------------------

IncomingCourse storeIncomingCourse(CourseRecord* course, const GpsRecord* gps) {
  IncomingCourse result;
  const uint32_t oldGpsId = course->gpsId;
  uint32_t gpsId = 0;
  bool renamed = false;
  // Each step below runs only while this is still a success, so the first failure is the result
  // returned.
  WriteResult stored = cbWrite(CbBeginBatch());
  const bool batch = isSaved(stored);
  // The GPS record is written first because the course must carry its id when addCourse stores it.
  if (batch && gps != nullptr) {
    GpsRecord copy;
    std::memcpy(&copy, gps, sizeof copy);
    stored = cbWrite(CbNewRecord(kGpsDb, &copy, sizeof copy, &gpsId, 1));
    course->gpsId = gpsId;
  }
  // Every name taken: the store cannot hold it as asked.
  if (isSaved(stored) && makeUniqueCourseName(*course, &renamed) == 0) {
    stored = WriteResult::refused;
  }
  if (isSaved(stored)) stored = addCourse(*course);
  if (isSaved(stored)) stored = cbWrite(CbCommitBatch());
  if (!isSaved(stored)) {
    // Only a batch that was begun here is aborted.
    if (batch) CbAbortBatch();
    // Whatever the batch could not take back must not stay behind without its course.
    if (gpsId != 0 && CbFindRecord(kGpsDb, gpsId)) CbDeleteRecord(kGpsDb, gpsId);
    // Puts the old id back, so the caller's course does not refer to a GPS record that is gone.
    course->gpsId = oldGpsId;
    result.stored = stored;
    return result;
  }
  result.stored = stored;
  result.id = course->id;
  result.message = renamed ? kMsgCourseRenamed : kMsgCourseStored;
  return result;
}

}  // namespace cb
