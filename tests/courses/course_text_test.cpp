/*
 * Checks how course texts are turned into fixed-size course and GPS records, from raw bytes
 * through optional RC4 deciphering and line splitting to field parsing. Most parser cases go
 * through one helper that wraps a string as an in-memory source, builds a stream over it and
 * returns the parser's result with both records. Fixture files cover a complete course, its
 * enciphered twin and a truncated one, while short texts built in place cover limits and malformed
 * values. The last test changes the process environment, so it must start with the key variable
 * unset and clears it again at its end.
 */
#include "courses/course_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "courses/rc4.h"
#include "support/temp_store.h"

namespace cb {
namespace {

std::string dataFile(const std::string& name) {
  return test::readFile(std::string(CB_TEST_DATA_DIR) + "/" + name);
}

// A source over bytes in memory, handing out at most `piece` bytes per read.
ByteSource memorySource(const std::string& bytes, size_t piece = 512) {
  // The offset lives on the heap and is captured by shared pointer, so copies of the returned
  // source advance one common position. It also lets the lambda change the position without being
  // declared mutable.
  auto offset = std::make_shared<size_t>(0);
  return [bytes, offset, piece](uint8_t* buffer, size_t size) -> long {
    // The smallest of the three limits wins. Once every byte is handed out the last one is 0, so
    // the source returns 0, which the stream takes as the end and not as a failure.
    size_t n = std::min({size, piece, bytes.size() - *offset});
    std::memcpy(buffer, bytes.data() + *offset, n);
    *offset += n;
    return static_cast<long>(n);
  };
}

// Starts zeroed, so a field that the parser never sets reads as 0 or an empty string in the
// checks.
struct Parsed {
  int ok = 0;
  CourseRecord course{};
  GpsRecord gps{};
  bool hasGps = false;
};

// A null key reads the text as plain. The stream lives only for this call, and a key passed in
// must outlive it. Small pieces make fields and lines straddle reads, which must not change the
// result.
Parsed parse(const std::string& text, const CourseKey* key = nullptr, size_t piece = 512) {
  Parsed p;
  CourseTextStream stream(memorySource(text, piece), key);
  p.ok = parseCourseText(stream, &p.course, &p.gps, &p.hasGps);
  return p;
}

// Puts the high four bits first and uses capital letters, because the expected ciphers are
// compared as strings.
std::string hex(const uint8_t* data, size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

TEST(Rc4, PublishedVectorsAndBlockwiseKeystream) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {{"Key", "Plaintext", "BBF316E8D940AF0AD3"},
               {"Wiki", "pedia", "1021BF0420"},
               {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"}};
  for (const Case& c : cases) {
    // A copy is needed because the cipher overwrites its buffer in place.
    std::string data = c.plain;
    Rc4State state;
    rc4Init(&state, reinterpret_cast<const uint8_t*>(c.key), std::strlen(c.key));
    // In two pieces: the keystream runs on across calls.
    rc4Apply(&state, reinterpret_cast<uint8_t*>(data.data()), 3);
    // The shortest plaintext has 5 bytes, so the second piece is never empty. Restarting the
    // keystream here would spoil everything from the fourth byte on.
    rc4Apply(&state, reinterpret_cast<uint8_t*>(data.data()) + 3, data.size() - 3);
    EXPECT_EQ(hex(reinterpret_cast<const uint8_t*>(data.data()), data.size()), c.cipher) << c.key;
  }
}

TEST(CourseTextStream, LinesDropCarriageReturnsAndCutLongLines) {
  std::string longLine(1500, 'x');
  // With pieces of 7 bytes the first read ends exactly after the second newline, and the long line
  // is spread over many reads. The last line has no newline and must still be returned.
  std::string text = "a\r\nb\rc\n" + longLine + "\nnext\nlast";
  CourseTextStream stream(memorySource(text, 7), nullptr);
  std::string line;
  std::vector<std::string> lines;
  while (stream.readLine(&line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "bc");
  EXPECT_EQ(lines[2], std::string(1023, 'x'));
  EXPECT_EQ(lines[3], "next");  // the rest of the long line did not spill over
  EXPECT_EQ(lines[4], "last");
  // Past the end every line is empty.
  EXPECT_FALSE(stream.readLine(&line));
  EXPECT_EQ(line, "");
  // The count covers bytes taken from the source, including dropped carriage returns and the 477
  // characters cut from the long line.
  EXPECT_EQ(stream.bytesRead(), text.size());
}

TEST(CourseTextStream, TellsAFailedSourceFromItsEnd) {
  CourseTextStream ended(memorySource("a\nb"), nullptr);
  std::string line;
  while (ended.readLine(&line)) {
  }
  EXPECT_FALSE(ended.failed());

  int calls = 0;
  CourseTextStream broken(
      [&](uint8_t* buffer, size_t size) -> long {
        if (calls++ > 0) return -1;  // the second block cannot be read
        std::memset(buffer, 'x', size);
        return static_cast<long>(size);
      },
      nullptr);
  // A negative result from nextByte covers both the end and a failure; only failed() tells them
  // apart.
  while (broken.nextByte() >= 0) {
  }
  // The first block was filled completely, so 512 is also the size the stream asked for. The
  // failed read adds nothing.
  EXPECT_EQ(broken.bytesRead(), 512u);
  EXPECT_TRUE(broken.failed());
}

TEST(CourseTextStream, ReportsProgressPerBlock) {
  std::vector<uint64_t> seen;
  CourseTextStream stream(memorySource(std::string(1200, 'a')), nullptr,
                          [&](uint64_t total) { seen.push_back(total); });
  while (stream.nextByte() >= 0) {
  }
  // Totals are cumulative: 512, then 1024, then the remaining 176 bytes make 1200. The read that
  // finds the end reports nothing.
  EXPECT_EQ(seen, (std::vector<uint64_t>{512, 1024, 1200}));
}

TEST(ParseCourseText, LakesideFixture) {
  Parsed p = parse(dataFile("course_lakeside.gdx"), nullptr, 100);
  ASSERT_EQ(p.ok, 1);
  const CourseRecord& c = p.course;
  EXPECT_STREQ(c.name, "Lakeside Golf Club");
  EXPECT_STREQ(c.city, "Springfield");
  EXPECT_STREQ(c.state, "Illinois");
  EXPECT_STREQ(c.country, "us");
  EXPECT_STREQ(c.phone, "217-555-0100");
  EXPECT_EQ(c.courseFlags, 1);
  EXPECT_STREQ(c.teeName[0], "Blue");
  EXPECT_STREQ(c.teeName[1], "White");
  EXPECT_STREQ(c.teeName[2], "");
  // Ratings are kept as whole numbers of tenths, so 71.4 is stored as 714. The first index is the
  // tee; the second is 0 for the RM line and 1 for the RW line.
  EXPECT_EQ(c.rating[0][0], 714);
  EXPECT_EQ(c.slope[0][0], 128);
  EXPECT_EQ(c.rating[0][1], 739);
  EXPECT_EQ(c.slope[0][1], 131);
  EXPECT_EQ(c.rating[1][0], 698);  // no space before the rating
  EXPECT_EQ(c.slope[1][0], 124);
  EXPECT_EQ(c.par[0][0], 4);
  EXPECT_EQ(c.par[0][2], 3);
  EXPECT_EQ(c.holeHandicap[0][0], 1);  // "01"
  EXPECT_EQ(c.holeHandicap[0][1], 8);  // " 8"
  EXPECT_EQ(c.holeHandicap[0][2], 15);
  EXPECT_EQ(c.length[0][0], 280);
  EXPECT_EQ(c.length[1][17], 430);
  EXPECT_EQ(c.teeTotalPar[0], 72);
  EXPECT_EQ(c.teeTotalPar[1], 72);
  EXPECT_EQ(c.teeTotalPar[2], 0);
  EXPECT_EQ(c.gpsId, 0u);  // parsing stores nothing

  ASSERT_TRUE(p.hasGps);
  const GpsHoleBlock& h1 = p.gps.holes[0];
  EXPECT_EQ(h1.backOfGreen.differential, 1);
  EXPECT_EQ(h1.backOfGreen.satellites, 8);
  EXPECT_EQ(h1.backOfGreen.altitude, 545);
  EXPECT_EQ(h1.backOfGreen.latHemisphere, kNorth);
  EXPECT_EQ(h1.backOfGreen.latDegrees, 48);
  EXPECT_EQ(h1.backOfGreen.latMinutes, 7);
  EXPECT_EQ(h1.backOfGreen.latMinuteFraction, 380);
  EXPECT_EQ(h1.backOfGreen.lonHemisphere, kEast);
  EXPECT_EQ(h1.backOfGreen.lonDegrees, 11);
  EXPECT_EQ(h1.backOfGreen.lonMinutes, 31);
  EXPECT_EQ(h1.centerOfGreen.latMinuteFraction, 390);
  EXPECT_EQ(h1.frontOfGreen.latHemisphere, kSouth);
  EXPECT_EQ(h1.frontOfGreen.lonHemisphere, kWest);
  EXPECT_EQ(h1.frontOfGreen.lonDegrees, 151);
  EXPECT_EQ(h1.frontOfGreen.lonMinuteFraction, 9999);
  EXPECT_EQ(h1.marker100.latMinuteFraction, 1001);
  // A hemisphere of 0 marks a point that holds no position.
  EXPECT_EQ(h1.marker150.latHemisphere, 0);
  EXPECT_EQ(h1.extraPoint[5].lonMinuteFraction, 5);
  EXPECT_STREQ(h1.object1Label, "Pond");
  EXPECT_EQ(h1.object1.latMinuteFraction, 500);
  // A label longer than the field keeps 15 characters, and the next point is found after it.
  EXPECT_STREQ(h1.object2Label, "Fairway bunker ");
  EXPECT_EQ(h1.object2.latMinuteFraction, 600);
  EXPECT_EQ(h1.object2.lonMinuteFraction, 200);
  EXPECT_STREQ(h1.object3Label, "");
  EXPECT_EQ(h1.object3.latHemisphere, 0);
  // The fixture carries the hole number in this fraction, 1001 for the first hole and 1018 for the
  // last, so a parser that slipped by a hole would be noticed.
  EXPECT_EQ(p.gps.holes[17].marker100.latMinuteFraction, 1018);
  EXPECT_STREQ(p.gps.holes[17].object1Label, "Pond");
}

TEST(ParseCourseText, EncipheredFixtureMatchesPlain) {
  std::string enciphered = dataFile("course_lakeside_enciphered.gdx");
  ASSERT_GT(enciphered.size(), 2u);
  CourseKey key = defaultCourseTextKey();
  // The first two bytes are not part of the enciphered text and must be dropped, or the keystream
  // would be out of step. Pieces of 333 bytes check that it runs on across uneven reads.
  Parsed a = parse(enciphered.substr(2), &key, 333);
  Parsed b = parse(dataFile("course_lakeside.gdx"));
  ASSERT_EQ(a.ok, 1);
  // Comparing whole records also catches differences in fields that the fixture test doesn't look
  // at.
  EXPECT_EQ(std::memcmp(&a.course, &b.course, sizeof a.course), 0);
  EXPECT_EQ(std::memcmp(&a.gps, &b.gps, sizeof a.gps), 0);
  // Deciphered with another key it is not a course.
  CourseKey other = key;
  // Flipping one bit of the last key byte is enough: the first line no longer deciphers to the
  // expected marker, so parsing returns 0.
  other[15] ^= 1;
  EXPECT_EQ(parse(enciphered.substr(2), &other).ok, 0);
}

std::string holeLines(const std::string& line) {
  std::string out;
  for (int i = 0; i < 18; ++i) out += line + "\n";
  return out;
}

// Each case pairs a text with its own checks, parsed without a key. The nul case gives its length
// of 13 explicitly, since a string built from the bare literal would stop at the nul.
TEST(ParseCourseText, NumbersAndFieldLimits) {
  const std::string begin = "***BEGIN COURSE***\n";
  struct Case {
    const char* what;
    std::string text;
    std::function<void(const Parsed&)> check;
  } cases[] = {
      {"wrong first line", "***BEGIN COURSE ***\nN: X\n",
       [](const Parsed& p) { EXPECT_EQ(p.ok, 0); }},
      {"empty text", "", [](const Parsed& p) { EXPECT_EQ(p.ok, 0); }},
      {"header values cut to their fields",
       begin + "N: " + std::string(60, 'n') + "\nW: USA of America\nP: " + std::string(30, '5') +
           "\nC: " + std::string(25, 'c') + "\n",
       [](const Parsed& p) {
         EXPECT_EQ(std::string(p.course.name), std::string(39, 'n'));
         EXPECT_STREQ(p.course.country, "USA");
         EXPECT_EQ(std::string(p.course.phone), std::string(17, '5'));
         EXPECT_EQ(std::string(p.course.city), std::string(19, 'c'));
       }},
      {"rating without a decimal, slope too large",
       begin + "***T1\nTN:" + std::string(20, 't') + "\nRM: 71 300\nRW:\n" +
           holeLines("H014  5 70000"),
       [](const Parsed& p) {
         EXPECT_EQ(std::string(p.course.teeName[0]), std::string(12, 't'));
         // Without a decimal point the digits are stored as they stand, so 71 gives 71 and not
         // 710.
         EXPECT_EQ(p.course.rating[0][0], 71);
         // 300 modulo 256 is 44 and 70000 modulo 65536 is 4464. A value too large for its field
         // becomes 0 instead of wrapping to a believable number.
         EXPECT_EQ(p.course.slope[0][0], 0);  // 300 does not fit: not 44
         EXPECT_EQ(p.course.rating[0][1], 0);
         EXPECT_EQ(p.course.holeHandicap[0][0], 5);
         EXPECT_EQ(p.course.length[0][0], 0);  // 70000 does not fit: not 4464
         // All 18 lines are identical and each adds its par of 4, giving 72.
         EXPECT_EQ(p.course.teeTotalPar[0], 72);
       }},
      {"course flags overflow and long numbers",
       begin + "E: 99999999999999999999\n***T1\nTN:A\nRM: 9999999.9 1\n",
       [](const Parsed& p) {
         EXPECT_EQ(p.course.courseFlags, 0);
         EXPECT_EQ(p.course.rating[0][0], 0);
         // The oversized rating is still consumed whole, so the slope after it is read from the
         // right place.
         EXPECT_EQ(p.course.slope[0][0], 1);
       }},
      {"tee out of range is read and dropped",
       begin + "***T7\nTN:Gold\nRM: 70.0 120\nRW:\n" + holeLines("H015 01 500") +
           "***T2\nTN:Red\nRM: 68.1 115\nRW:\n" + holeLines("H013 02 150"),
       [](const Parsed& p) {
         // The 18 hole lines of the dropped tee must be consumed as well, or the next tee would
         // not be found. T2 then fills index 1, with a total of 18 times 3, or 54.
         EXPECT_STREQ(p.course.teeName[0], "");
         EXPECT_STREQ(p.course.teeName[1], "Red");
         EXPECT_EQ(p.course.rating[1][0], 681);
         EXPECT_EQ(p.course.teeTotalPar[1], 54);
         for (int t = 2; t < 5; ++t) EXPECT_STREQ(p.course.teeName[t], "");
       }},
      {"empty line ends the header and the text", begin + "N: Short\n\n***T1\nTN:Blue\n",
       [](const Parsed& p) {
         EXPECT_EQ(p.ok, 1);
         EXPECT_STREQ(p.course.name, "Short");
         EXPECT_STREQ(p.course.teeName[0], "");
       }},
      {"GPS codes that name no hemisphere read as empty",
       begin + "***BEGIN GPS V1***\nskip\n" + "1" + "08" + "00545" + "9" + "048" + "07" + "0380" +
           "3" + "011" + "31" + "0000" + "\n0\n",
       [](const Parsed& p) {
         EXPECT_TRUE(p.hasGps);
         // The code 9 empties only the latitude's hemisphere; the longitude in the same 28-digit
         // point is still read. The next hole's line is just "0", too short for a point, and
         // leaves zeros.
         EXPECT_EQ(p.gps.holes[0].backOfGreen.latHemisphere, 0);
         EXPECT_EQ(p.gps.holes[0].backOfGreen.lonHemisphere, kEast);
         EXPECT_EQ(p.gps.holes[1].backOfGreen.satellites, 0);
       }},
      {"GPS section must be exact", begin + "***BEGIN GPS V2***\n" + std::string(28, '1') + "\n",
       [](const Parsed& p) { EXPECT_FALSE(p.hasGps); }},
      {"nul bytes end a text field", begin + std::string("N: Lake\0side\n", 13),
       [](const Parsed& p) { EXPECT_STREQ(p.course.name, "Lake"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parsed p = parse(c.text);
    if (c.check) c.check(p);
  }
}

TEST(ParseCourseText, TruncatedTextKeepsWhatCame) {
  std::string enciphered = dataFile("course_truncated.gdx");
  CourseKey key = defaultCourseTextKey();
  Parsed p = parse(enciphered.substr(2), &key);
  // Text that breaks off still counts as a course, because the opening line was valid.
  ASSERT_EQ(p.ok, 1);
  EXPECT_STREQ(p.course.name, "Lakeside Golf Club");
  EXPECT_STREQ(p.course.teeName[1], "White");
  EXPECT_EQ(p.course.length[1][5], 310);
  EXPECT_EQ(p.course.par[1][6], 0);  // "H0": the par is missing
  EXPECT_EQ(p.course.length[1][7], 0);
  // Only the six holes that arrived with a par add to this total.
  EXPECT_EQ(p.course.teeTotalPar[1], 23);
  EXPECT_FALSE(p.hasGps);
}

// A key given but malformed is no key at all, never the program's own in its place: texts
// enciphered with the key asked for would be read as garbage.
TEST(CourseTextKey, SettingOverridesTheProgramKeyAndAMalformedOneIsNone) {
  // Holds only while the variable is unset. The later calls see each new value, so the setting
  // must be read afresh every time.
  EXPECT_EQ(courseTextKey(), defaultCourseTextKey());
  setenv("CADDIEBRAIN_COURSE_KEY", "000102030405060708090a0b0c0d0e0f", 1);
  std::optional<CourseKey> key = courseTextKey();
  ASSERT_TRUE(key);
  for (int i = 0; i < 16; ++i) EXPECT_EQ((*key)[i], i);
  // Sixteen characters are taken as the key bytes themselves, even when all are hex digits; 32 hex
  // digits are decoded in pairs.
  setenv("CADDIEBRAIN_COURSE_KEY", "0123456789abcdef", 1);
  key = courseTextKey();
  ASSERT_TRUE(key);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key->data()), 16), "0123456789abcdef");
  // These cover a wrong length, 32 characters with one that is not hex, and 31 hex digits, one
  // short of a key.
  for (const char* malformed :
       {"not a key", "0123456789abcdef0123456789abcdeX", "12", "000102030405060708090a0b0c0d0e0"}) {
    setenv("CADDIEBRAIN_COURSE_KEY", malformed, 1);
    EXPECT_FALSE(courseTextKey()) << malformed;
  }
  unsetenv("CADDIEBRAIN_COURSE_KEY");
}

}  // namespace
}  // namespace cb
