/*
 * Feeds GGA sentences to the parser as raw port reads and checks the positions it publishes
 * through its callback. Feed keeps one parser and its published positions together, so that state
 * carries over from read to read as it does on a live port. The first tests fix what a sentence
 * means: talkers, split reads, fix quality, odd headers and malformed fields. The later ones run
 * parseGga beside parseGgaPlain on the same bytes and expect equal results and equal parser state,
 * so a change in behavior has to be made in both.
 */
#include "gps/nmea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace cb {
namespace {

// Quality 1, eight satellites and 545.4 m; expectMunich lists the values it must give. The final
// line feed completes the sentence, and the tests that cut or drop it depend on that.
const std::string kSentence =
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// A fresh Feed is a fresh parser. Tests that need independent cases make one for each case, and
// those about carried-over values keep using the same one.
struct Feed {
  GgaParser parser;
  std::vector<GpsPosition> published;

  // Each call is one read of the port.
  int read(const std::string& bytes) {
    // The callback has no captures, so it converts to a plain function pointer and gets the Feed
    // through the void pointer. The result is the fix quality of a sentence completed in this
    // read. It is 0 when none was completed but also for quality 0, so tests look at the published
    // list as well.
    return parseGga(
        &parser, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
        [](const GpsPosition& p, void* self) { static_cast<Feed*>(self)->published.push_back(p); },
        this);
  }
  // Needs at least one published position, since back() on an empty vector is undefined.
  const GpsPosition& last() const { return published.back(); }
};

// Fractions are ten-thousandths of a minute, so .038 is 380, and the altitude 545.4 loses its
// decimals. Quality 1 leaves the differential flag at 0.
void expectMunich(const GpsPosition& p) {
  EXPECT_EQ(p.latHemisphere, kNorth);
  EXPECT_EQ(p.latDegrees, 48);
  EXPECT_EQ(p.latMinutes, 7);
  EXPECT_EQ(p.latMinuteFraction, 380);
  EXPECT_EQ(p.lonHemisphere, kEast);
  EXPECT_EQ(p.lonDegrees, 11);
  EXPECT_EQ(p.lonMinutes, 31);
  EXPECT_EQ(p.lonMinuteFraction, 0);
  EXPECT_EQ(p.altitude, 545);
  EXPECT_EQ(p.satellites, 8);
  EXPECT_EQ(p.differential, 0);
}

TEST(GgaParser, ReadsTheSentenceFromEveryTalker) {
  for (const char* talker : {"GP", "GN", "GL", "GA", "GB"}) {
    std::string sentence = kSentence;
    // Replaces the two talker letters after the dollar sign and leaves the rest of the sentence
    // alone.
    sentence.replace(1, 2, talker);
    Feed f;
    EXPECT_EQ(f.read(sentence), 1) << talker;
    ASSERT_EQ(f.published.size(), 1u) << talker;
    expectMunich(f.last());
    EXPECT_TRUE(f.parser.ggaSeen);
  }
}

TEST(GgaParser, SentenceSplitAnywhereOverTwoReads) {
  // Both ends are included, so an empty first read and an empty second read are covered. Only a
  // first read that holds the line feed completes the sentence; with a cut just before it, the
  // second read is that single byte and still returns 1.
  for (size_t cut = 0; cut <= kSentence.size(); ++cut) {
    Feed f;
    int first = f.read(kSentence.substr(0, cut));
    int second = f.read(kSentence.substr(cut));
    ASSERT_EQ(f.published.size(), 1u) << cut;
    EXPECT_EQ(first, cut == kSentence.size() ? 1 : 0);
    EXPECT_EQ(second, cut == kSentence.size() ? 0 : 1);
    expectMunich(f.last());
  }
}

TEST(GgaParser, FixQualityDecidesTheHemispheresAndDifferential) {
  Feed f;
  // Quality 0 still publishes a position, but with both hemispheres 0 although the sentence says N
  // and E.
  EXPECT_EQ(f.read("$GPGGA,1,4807.038,N,01131.000,E,0,08,0.9,545.4,M,,M,,*00\n"), 0);
  EXPECT_EQ(f.last().latHemisphere, 0);
  EXPECT_EQ(f.last().lonHemisphere, 0);
  EXPECT_EQ(f.read("$GPGGA,1,4807.038,S,01131.000,W,2,08,0.9,545.4,M,,M,,*00\n"), 2);
  EXPECT_EQ(f.last().latHemisphere, kSouth);
  EXPECT_EQ(f.last().lonHemisphere, kWest);
  EXPECT_EQ(f.last().differential, 1);
  // Empty fields keep the previous sentence's values; fix 6 leaves the differential alone.
  EXPECT_EQ(f.read("$GPGGA,2,,,,,6,,,,M,,M,,*00\n"), 6);
  EXPECT_EQ(f.last().latHemisphere, kSouth);
  EXPECT_EQ(f.last().latMinuteFraction, 380);
  EXPECT_EQ(f.last().satellites, 8);
  EXPECT_EQ(f.last().differential, 1);
}

TEST(GgaParser, LostLineFeedRunsIntoTheNextSentence) {
  Feed f;
  std::string noLineFeed = kSentence.substr(0, kSentence.size() - 1);
  // Only the line feed is missing; the carriage return stays and does not end the sentence. The
  // result is 1, the first sentence's quality, and not the 2 of the one that ran into it.
  EXPECT_EQ(f.read(noLineFeed + "$GPGGA,2,1111.111,S,02222.222,W,2,11,0.9,99.0,M,,M,,*00\n"), 1);
  ASSERT_EQ(f.published.size(), 1u);
  expectMunich(f.last());  // the second sentence was only further fields
}

TEST(GgaParser, RecognitionQuirks) {
  // A header may start again partway through: in GPGPGGA the second P follows GPG and counts as a
  // new GP. In GGPGGA the second G falls back to the start, the P then finds no G before it, and
  // the header is missed. ggaSeen is set at the final A, but a sentence is published only if a
  // comma follows.
  struct Case {
    const char* input;
    size_t published;
    bool ggaSeen;
  } cases[] = {
      {"GPGPGGA,1,4807.038,N,01131.000,E,1,08,,545.4\n", 1, true},
      {"xxGPGGPGGA,,,,,,1,08\n", 1, true},  // a P in state 4 goes back to state 2
      {"GGPGGA,,,,,,1,08\n", 0, false},     // the second G restarts nothing
      {"$GPRMC,123519,A,4807.038,N\n", 0, false},
      {"GPGGAX,1,2\n", 0, true},  // seen, yet no sentence without the comma
      {"gpgga,1,2\n", 0, false},
      // Every constellation's talker gives the same fields; others are not GGA.
      {"$GNGGA,1,4807.038,N,01131.000,E,1,08,,545.4\n", 1, true},
      {"$GLGGA,1,4807.038,N,01131.000,E,1,08,,545.4\n", 1, true},
      {"$GAGGA,1,4807.038,N,01131.000,E,1,08,,545.4\n", 1, true},
      {"$GBGGA,1,4807.038,N,01131.000,E,1,08,,545.4\n", 1, true},
      {"GNGNGGA,,,,,,1,08\n", 1, true},
      {"GAGAGGA,,,,,,1,08\n", 1, true},
      {"$GNRMC,123519,A,4807.038,N\n", 0, false},
      {"$GXGGA,1,2\n", 0, false},
      {"$BDGGA,1,2\n", 0, false},
  };
  for (const Case& c : cases) {
    Feed f;
    f.read(c.input);
    EXPECT_EQ(f.published.size(), c.published) << c.input;
    EXPECT_EQ(f.parser.ggaSeen, c.ggaSeen) << c.input;
  }
}

TEST(GgaParser, FieldsAreReadByPlaceWithinTheBuffer) {
  // Digits are taken by position. "4807.03" has the decimals 0, 3 and two assumed zeros, hence
  // 300. In "4A07.0x8" the A counts as 0 and gives 40 degrees, and the decimals 0, x, 8 and a
  // missing one give 80. Altitude works differently: "54x" stops at the x and gives 54. An
  // oversized number reads 0 without harming its neighbor, so 999 degrees become 0 while the
  // minutes stay 31.
  struct Case {
    const char* what;
    std::string sentence;
    std::function<void(const GpsPosition&)> check;
  } cases[] = {
      {"fewer than four decimals read as zeros past the field",
       "GPGGA,1,4807.03,N,01131.5,E,1,08,,545,M\n",
       [](const GpsPosition& p) {
         EXPECT_EQ(p.latMinuteFraction, 300);
         EXPECT_EQ(p.lonMinuteFraction, 5000);
       }},
      {"a non-digit in a digit's place reads 0", "GPGGA,1,4A07.0x8,N,0113:.000,E,1,0x,,54x,M\n",
       [](const GpsPosition& p) {
         EXPECT_EQ(p.latDegrees, 40);
         EXPECT_EQ(p.latMinutes, 7);
         EXPECT_EQ(p.latMinuteFraction, 80);
         EXPECT_EQ(p.lonMinutes, 30);
         EXPECT_EQ(p.satellites, 0);
         EXPECT_EQ(p.altitude, 54);
       }},
      {"a field longer than 13 keeps its first 13",
       "GPGGA,1,4807.038,N,01131.000,E,1,0000000000000099,,545,M\n",
       [](const GpsPosition& p) { EXPECT_EQ(p.satellites, 0); }},
      {"numbers too large for their fields read 0",
       "GPGGA,1,4807.038,N,99931.000,E,1,300,,70000.5,M\n",
       [](const GpsPosition& p) {
         EXPECT_EQ(p.lonDegrees, 0);
         EXPECT_EQ(p.lonMinutes, 31);
         EXPECT_EQ(p.satellites, 0);
         EXPECT_EQ(p.altitude, 0);
       }},
      {"a negative altitude keeps its digits", "GPGGA,1,4807.038,N,01131.000,E,1,12,,-12.5,M\n",
       [](const GpsPosition& p) {
         EXPECT_EQ(p.altitude, 12);
         EXPECT_EQ(p.satellites, 12);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Feed f;
    f.read(c.sentence);
    ASSERT_EQ(f.published.size(), 1u);
    c.check(f.last());
  }
}

// The fast reader must take exactly the table's steps: compare it with the byte-by-byte form
// on random streams made of the characters that matter, read in random pieces.
TEST(GgaParser, FastFormMatchesTheTable) {
  // Header letters, commas and line feeds are repeated so that they turn up often; an even choice
  // would seldom get past the header.
  const std::string alphabet = "GGGPPANLBX,,,,\n\n0123456789.-NSEW$*xM";
  // A fixed seed gives the same streams on every run, so the round number in a failure is enough
  // to repeat it.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are
    // dropped.
    return seed >> 8;
  };
  for (int round = 0; round < 300; ++round) {
    std::string bytes = round % 3 == 0 ? kSentence : "";
    size_t length = next() % 600;
    for (size_t i = 0; i < length; ++i) {
      if (next() % 40 == 0) bytes += "GPGGA,";
      bytes += alphabet[next() % alphabet.size()];
    }
    Feed fast, plain;
    for (size_t at = 0; at < bytes.size();) {
      // Pieces of 1 to 150 bytes fall below and above the fast reader's block sizes. The last
      // piece may reach past the end; substr shortens it and the loop then stops.
      size_t piece = 1 + next() % 150;
      std::string chunk = bytes.substr(at, piece);
      at += piece;
      auto* data = reinterpret_cast<const uint8_t*>(chunk.data());
      auto keep = [](const GpsPosition& p, void* self) {
        static_cast<Feed*>(self)->published.push_back(p);
      };
      int a = parseGga(&fast.parser, data, chunk.size(), keep, &fast);
      int b = parseGgaPlain(&plain.parser, data, chunk.size(), keep, &plain);
      ASSERT_EQ(a, b) << round;
    }
    // The counts must agree before the loop, which indexes both lists by the length of one.
    ASSERT_EQ(fast.published.size(), plain.published.size()) << round;
    for (size_t i = 0; i < fast.published.size(); ++i)
      ASSERT_EQ(std::memcmp(&fast.published[i], &plain.published[i], sizeof(GpsPosition)), 0);
    // Equal positions do not prove equal progress: a stream can end inside a sentence, and a
    // difference there would show only in later reads.
    EXPECT_EQ(fast.parser.state, plain.parser.state);
    EXPECT_EQ(fast.parser.fieldIndex, plain.parser.fieldIndex);
    EXPECT_EQ(fast.parser.ggaSeen, plain.parser.ggaSeen);
    EXPECT_EQ(fast.parser.fixQuality, plain.parser.fixQuality);
  }
}

// Feeds the same reads to the fast reader and to the table and expects the same results, the
// same positions published and the same state after each read.
void expectSameAsTable(const std::vector<std::string>& reads, const std::string& what) {
  Feed fast, plain;
  auto keep = [](const GpsPosition& p, void* self) {
    static_cast<Feed*>(self)->published.push_back(p);
  };
  for (size_t i = 0; i < reads.size(); ++i) {
    auto* data = reinterpret_cast<const uint8_t*>(reads[i].data());
    int a = parseGga(&fast.parser, data, reads[i].size(), keep, &fast);
    int b = parseGgaPlain(&plain.parser, data, reads[i].size(), keep, &plain);
    ASSERT_EQ(a, b) << what << ", read " << i;
    ASSERT_EQ(fast.parser.state, plain.parser.state) << what << ", read " << i;
    ASSERT_EQ(fast.parser.fieldIndex, plain.parser.fieldIndex) << what << ", read " << i;
    ASSERT_EQ(fast.parser.fixQuality, plain.parser.fixQuality) << what << ", read " << i;
    // The unfinished position is compared after each read, so a wrong field is reported at the
    // read that caused it and not when the sentence is published.
    ASSERT_EQ(std::memcmp(&fast.parser.working, &plain.parser.working, sizeof(GpsPosition)), 0)
        << what << ", read " << i;
  }
  ASSERT_EQ(fast.published.size(), plain.published.size()) << what;
  for (size_t i = 0; i < fast.published.size(); ++i)
    ASSERT_EQ(std::memcmp(&fast.published[i], &plain.published[i], sizeof(GpsPosition)), 0)
        << what << ", sentence " << i;
}

// The fast reader looks at 16 and 64 bytes at a time and reads a field 16 bytes at once when the
// read holds them: sentences of every shape, at every place of a read and cut at every place.
TEST(GgaParser, FastFormMatchesTheTableAtEveryCut) {
  const std::string sentences[] = {
      kSentence,
      "$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n",  // LF alone
      "$GPGGA,1,4807.0381234,S,01131.0001234,W,2,12,0.9,-545.4,M,46.9,M,,*00\r\n",
      "$GPGGA,,,,,,0,,,,M,,M,,*00\r\n",
      "$GPGGA,123519,4807.038,N,01131.000,E,1,000000000000000000008,0.9,+00000000000099999,M\n",
      "$GPGGA,123519,48x7.0:8,N,0113/.000,E,9,8a,0.9,5.4\r\n",  // non-digits in digits' places
      "$GPGGA,1,4807.03,N,01131.5,E\n",                         // ends before the fix
      "$GPGGA,1,2,3,4,5,6,00000255,0.9,000065535,M\n",          // eight and nine digits
      "$GPGGA,1,2,3,4,5,6,000000000001234567890123456789012345678901234567890123456789012345"
      "67890,0.9,5,M\n",                                     // a field longer than 64
      "$GPGGA,1,4807.038,N," + std::string(70, '7') + "\n",  // ends inside one
      "$GPGGA,1,2,3,4,5,6,7,8,9,10\n",
      "$GPGGA,12345678901234567890123456789012345678901234567890123456789012\n",
  };
  const std::string other = "$GPGSV,2,1,08,04,40,000,42,05,40,030,42,09,40,060,42*7A\r\n";
  for (const std::string& sentence : sentences) {
    // The lead is the tail of another sentence, from nothing over "A\\r\\n" to all of it, and
    // shifts the sentence against the blocks. The sentence appended after it shows that both
    // readers recover from whatever came before.
    for (size_t lead : {size_t{0}, size_t{3}, size_t{17}, other.size()}) {
      const std::string bytes = other.substr(other.size() - lead) + sentence + kSentence;
      for (size_t cut = 0; cut <= bytes.size(); ++cut)
        expectSameAsTable(
            {bytes.substr(0, cut), bytes.substr(cut)},
            sentence + " after " + std::to_string(lead) + ", cut at " + std::to_string(cut));
      // Reads too short for a block, and one read for all.
      std::vector<std::string> small;
      // Seven bytes never fill a 16-byte block, so these reads exercise the path for short input.
      for (size_t at = 0; at < bytes.size(); at += 7) small.push_back(bytes.substr(at, 7));
      expectSameAsTable(small, sentence + " in reads of 7");
      expectSameAsTable({bytes + bytes}, sentence + " twice in one read");
    }
  }
}

TEST(GgaParser, EndlessLineStaysInsideTheParser) {
  Feed f;
  f.read("GPGGA,");
  // The commas push the field number up without end and the digits then make one field of 100000
  // characters. Neither may write outside the parser's buffers, and the line feed still has to
  // publish exactly one position.
  std::string junk(100000, ',');
  junk += std::string(100000, '9');
  f.read(junk);
  f.read("\n");
  EXPECT_EQ(f.published.size(), 1u);
  EXPECT_LE(f.parser.fieldLength, kGgaFieldCapacity);
}

}  // namespace
}  // namespace cb
