/*
 * Checks course records from their raw bytes up to their life in the store. The layout and field
 * tests work on records in memory, while the store tests run against a temporary database and
 * cover adding, saving, unique naming, the remembered tee and deletion with everything a course
 * refers to. The course message tests store an ad record, point a course at it through adId, and
 * follow how checkCourseAd uses it up. Many store tests compare the caller's record with the
 * stored one, since an operation may have to update both.
 */
#include "records/course_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "records/gps_record.h"
#include "records/note_record.h"
#include "records/round_record.h"
#include "store/store.h"
#include "support/temp_store.h"

namespace cb {
namespace {

// Copies at most one byte less than the field, so the last byte stays as blankCourse left it.
// Longer names are cut silently.
CourseRecord namedCourse(const std::string& name) {
  CourseRecord course = blankCourse();
  std::strncpy(course.name, name.c_str(), sizeof course.name - 1);
  std::strcpy(course.teeName[0], "Blue");
  return course;
}

std::string nameOf(const CourseRecord& course) {
  return std::string(fieldText(course.name, sizeof course.name));
}

// Records every message and question; questions get `answer`.
struct ScriptedAsk {
  std::vector<int> told;
  std::vector<int> asked;
  bool answer = true;
  // The callbacks capture this, so the ScriptedAsk must outlive the Ask it hands out. answer is
  // read when the question comes, not when the Ask is made.
  Ask ask() {
    Ask a;
    a.tell = [this](int id, const AskArgs&, AskIcon) { told.push_back(id); };
    a.yesNo = [this](int id, const AskArgs&, AskIcon) {
      asked.push_back(id);
      return answer;
    };
    return a;
  }
};

// Pins the byte offsets, because stored records depend on them. Holes run fastest: for tee 2, hole
// 7, par is at 206 + 36 + 7 = 249 and the two length bytes are at 386 + 2 * 43 = 472 and 473, low
// byte first.
TEST(CourseLayout, PerTeeArraysAreTeeMajor) {
  CourseRecord course{};
  const auto* b = reinterpret_cast<const uint8_t*>(&course);
  for (int t : {0, 2, 4}) {
    for (int h : {0, 7, 17}) {
      // Cleared for each pair, so that a value left by an earlier pair can't satisfy a check at
      // the wrong offset. The assignment is in place, so b stays valid.
      course = CourseRecord{};
      course.par[t][h] = 5;
      course.holeHandicap[t][h] = 11;
      course.length[t][h] = 0x0190;
      EXPECT_EQ(b[206 + 18 * t + h], 5);
      EXPECT_EQ(b[296 + 18 * t + h], 11);
      EXPECT_EQ(b[386 + 2 * (18 * t + h)], 0x90);
      EXPECT_EQ(b[386 + 2 * (18 * t + h) + 1], 0x01);
    }
    for (int s : {0, 1}) {
      course = CourseRecord{};
      // Ratings are kept in tenths: 0x02CB is 715.
      course.rating[t][s] = 0x02CB;  // 71.5
      course.slope[t][s] = 131;
      EXPECT_EQ(b[176 + 4 * t + 2 * s], 0xCB);
      EXPECT_EQ(b[176 + 4 * t + 2 * s + 1], 0x02);
      EXPECT_EQ(b[196 + 2 * t + s], 131);
    }
  }
  course = CourseRecord{};
  course.holeNoteId[17] = 0x11223344;
  EXPECT_EQ(0, std::memcmp(b + 568 + 68, "\x44\x33\x22\x11", 4));
}

// Tees run from 0 to 4, holes from 0 to 17 and the second slope index from 0 to 1. The last valid
// entry is set in each array, so an index one too high must give 0 and not a neighbouring value.
TEST(CourseFields, OutOfRangeReadsZero) {
  CourseRecord course{};
  course.par[4][17] = 4;
  course.slope[4][1] = 120;
  EXPECT_EQ(coursePar(course, 4, 17), 4);
  EXPECT_EQ(coursePar(course, 5, 17), 0);
  EXPECT_EQ(coursePar(course, 4, 18), 0);
  EXPECT_EQ(courseSlope(course, 4, 1), 120);
  EXPECT_EQ(courseSlope(course, 4, 2), 0);
  // The tee takes three bits above bit 0, so the flags can hold 5 to 7 although no such tee
  // exists. These read as tee 0.
  course.courseFlags = 7 << 1;  // a tee of 7 from outside
  EXPECT_EQ(rememberedTee(course), 0);
}

TEST(CourseFields, TeeCountStopsAtTheFirstGap) {
  CourseRecord course{};
  EXPECT_EQ(teeCount(course), 0);
  std::strcpy(course.teeName[0], "Blue");
  // Index 1 stays empty, so the count ends at 1 and "White" is not reached.
  std::strcpy(course.teeName[2], "White");
  EXPECT_EQ(teeCount(course), 1);
  for (auto& name : course.teeName) std::strcpy(name, "Tee");
  EXPECT_EQ(teeCount(course), 5);
}

TEST(CourseFields, LengthsInTheRoundsUnit) {
  struct Case {
    bool courseMeters;
    int stored;
    bool wantMeters;
    int expected;
  };
  // Results are rounded to the nearest whole unit, not cut: 400 yd is 365.76 m and gives 366,
  // while 150 yd is 137.16 m and gives 137. Equal units pass the value through, and 65535 checks
  // the top of the 16-bit field.
  const Case cases[] = {
      {true, 100, false, 109},  {false, 150, true, 137}, {false, 400, true, 366},
      {false, 400, false, 400}, {true, 137, true, 137},  {true, 0, false, 0},
      {false, 0, true, 0},      {true, 1, false, 1},     {false, 65535, true, 59925},
  };
  for (const Case& c : cases) {
    CourseRecord course{};
    course.courseFlags = c.courseMeters ? kCourseMetersFlag : 0;
    course.length[3][9] = static_cast<uint16_t>(c.stored);
    EXPECT_EQ(holeLengthIn(course, 3, 9, c.wantMeters), c.expected)
        << c.stored << (c.courseMeters ? " m" : " yd");
  }
}

class CourseStore : public test::TempStoreTest {};

TEST_F(CourseStore, AddLoadSave) {
  CourseRecord course = namedCourse("Lakeside");
  // addCourse writes the new id into the record passed to it, and the later saveCourse finds the
  // stored course by that id.
  uint32_t id = isSaved(addCourse(course)) ? course.id : 0;
  ASSERT_NE(id, 0u);
  EXPECT_EQ(course.id, id);
  course.par[0][0] = 4;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);
  CourseRecord loaded{};
  ASSERT_EQ(loadCourse(id, loaded), 1);
  EXPECT_EQ(0, std::memcmp(&loaded, &course, sizeof course));
  // A failed load must leave the caller's record as it was.
  CourseRecord untouched = namedCourse("Untouched");
  EXPECT_EQ(loadCourse(id + 100, untouched), 0);
  EXPECT_EQ(nameOf(untouched), "Untouched");
  // Saving only replaces an existing record; a course that was never added is refused, not
  // created.
  EXPECT_EQ(saveCourse(namedCourse("never stored")), WriteResult::refused);
}

TEST_F(CourseStore, UniqueNames) {
  for (const char* name : {"Lakeside", "Lakeside", "Lakeside"}) {
    CourseRecord course = namedCourse(name);
    bool changed = true;
    // The name is compared with those already stored, so it has to be made unique before the
    // course is added.
    ASSERT_EQ(makeUniqueCourseName(course, &changed), 1);
    ASSERT_EQ(addCourse(course), WriteResult::saved);
  }
  std::vector<std::string> names;
  CourseRecord stored{};
  uint32_t key = 0;
  for (int more = CbFirstRecord(kCourseDb, &stored, sizeof stored, &key); more == 1;
       more = CbNextRecord(kCourseDb, &stored, sizeof stored, &key)) {
    names.push_back(nameOf(stored));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Lakeside", "Lakeside[1]", "Lakeside[2]"}));

  CourseRecord fresh = namedCourse("Pinehurst");
  // Starts as true to prove that the call itself sets it to false when the name is free.
  bool changed = true;
  ASSERT_EQ(makeUniqueCourseName(fresh, &changed), 1);
  EXPECT_FALSE(changed);
  EXPECT_EQ(nameOf(fresh), "Pinehurst");
}

TEST_F(CourseStore, LongNamesAreCutBeforeTheSuffix) {
  const std::string forty(39, 'x');  // the longest name the field holds
  CourseRecord first = namedCourse(forty);
  ASSERT_EQ(addCourse(first), WriteResult::saved);
  CourseRecord second = namedCourse(forty);
  bool changed = false;
  ASSERT_EQ(makeUniqueCourseName(second, &changed), 1);
  EXPECT_TRUE(changed);
  // The suffix needs 3 of the 39 usable characters, so the name is cut to 36 and the final byte
  // stays zero.
  EXPECT_EQ(nameOf(second), std::string(36, 'x') + "[1]");
  EXPECT_EQ(second.name[39], 0);
}

TEST_F(CourseStore, UniqueNameGivesUpInsteadOfMakingControlCharacters) {
  // "Oak", then "Oak[1]" .. "Oak[9]", "Oak[:]" .. "Oak[~]": every printable counter taken.
  std::vector<std::string> taken{"Oak"};
  // The counter is a single character that runs on past '9' in ASCII order, from '1' to '~'. With
  // "Oak" at index 0 and "Oak[1]" at 1, "Oak[:]" is at 10 and "Oak[;]" at 11, the one deleted
  // below.
  for (char c = '1'; c <= '~'; ++c) taken.push_back(std::string("Oak[") + c + "]");
  for (const std::string& name : taken) {
    CourseRecord course = namedCourse(name);
    ASSERT_EQ(addCourse(course), WriteResult::saved);
  }
  CourseRecord course = namedCourse("Oak");
  bool changed = true;
  EXPECT_EQ(makeUniqueCourseName(course, &changed), 0);
  // On failure both outputs are settled: changed is false and the name is untouched.
  EXPECT_FALSE(changed);
  EXPECT_EQ(nameOf(course), "Oak");

  // With one counter free the walk finds it, past the digits.
  CbDeleteRecord(kCourseDb, CbRecordIds(kCourseDb)[11]);  // "Oak[;]"
  ASSERT_EQ(makeUniqueCourseName(course, &changed), 1);
  EXPECT_TRUE(changed);
  EXPECT_EQ(nameOf(course), "Oak[;]");
}

TEST_F(CourseStore, RememberTeeKeepsTheOtherFlags) {
  CourseRecord course = namedCourse("Links");
  // Bits outside the tee field are set on purpose. The old tee must be cleared before the new one
  // goes in, since 3 | 4 would leave 7; the flags go from 0x8007 to 0x8009.
  course.courseFlags = 0x8001 | (3 << 1);
  ASSERT_EQ(addCourse(course), WriteResult::saved);
  ASSERT_EQ(rememberTee(course, 4), WriteResult::saved);
  CourseRecord stored{};
  ASSERT_EQ(loadCourse(course.id, stored), 1);
  EXPECT_EQ(stored.courseFlags, 0x8001 | (4 << 1));
  EXPECT_EQ(rememberedTee(stored), 4);
  // Tee 5 would fit in the three bits but is outside 0 to 4, so it is refused.
  EXPECT_EQ(rememberTee(course, 5), WriteResult::refused);
}

TEST_F(CourseStore, DeletingACourse) {
  CourseRecord course = namedCourse("Doomed");
  ASSERT_EQ(addCourse(course), WriteResult::saved);
  // Saving notes and GPS data through this course fills in the matching ids in the record, which
  // is how the list below can read them.
  const NoteHolders holders{&course, nullptr, 0};
  ASSERT_EQ(saveNote(NoteKind::course, 0, holders, u"course"), WriteResult::saved);
  ASSERT_EQ(saveNote(NoteKind::hole, 0, holders, u"hole 1"), WriteResult::saved);
  ASSERT_EQ(saveNote(NoteKind::hole, 17, holders, u"hole 18"), WriteResult::saved);
  GpsRecord gps{};
  ASSERT_EQ(saveGpsRecord(course, gps), WriteResult::saved);
  uint8_t ad[20] = {};
  uint32_t adId = 0;
  ASSERT_EQ(CbNewRecord(kAdDb, ad, sizeof ad, &adId, 1), 1);
  course.adId = adId;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);
  // The ids are copied while the course still exists, because they are needed to look for
  // leftovers after its deletion.
  const std::vector<std::pair<int, uint32_t>> hanging = {{kNoteDb, course.courseNoteId},
                                                         {kNoteDb, course.holeNoteId[0]},
                                                         {kNoteDb, course.holeNoteId[17]},
                                                         {kGpsDb, course.gpsId},
                                                         {kAdDb, adId}};

  // In use: message 7186 and nothing at all is deleted, not even the notes.
  RoundRecord round = newRoundRecord(course.id, 0, 0, 0);
  ASSERT_EQ(addRound(round, 0), WriteResult::saved);
  EXPECT_TRUE(courseInUse(course.id));
  ScriptedAsk user;
  EXPECT_EQ(deleteCourse(course.id, user.ask()), WriteResult::refused);
  EXPECT_EQ(user.told, std::vector<int>{kMsgCourseHasRound});
  // The check for rounds comes before the question, so the user is never asked to confirm a
  // deletion that can't happen.
  EXPECT_TRUE(user.asked.empty());
  EXPECT_TRUE(CbFindRecord(kCourseDb, course.id));
  for (auto [db, id] : hanging) EXPECT_TRUE(CbFindRecord(db, id)) << db;

  // Free again: "No" keeps it, "Yes" deletes it and all that hangs on it.
  ASSERT_EQ(CbDeleteRecord(kRoundDb, round.id), 1);
  EXPECT_FALSE(courseInUse(course.id));
  user.answer = false;
  EXPECT_EQ(deleteCourse(course.id, user.ask()), WriteResult::refused);
  EXPECT_EQ(user.asked, std::vector<int>{kMsgReallyDeleteCourse});
  EXPECT_TRUE(CbFindRecord(kCourseDb, course.id));
  user.answer = true;
  EXPECT_EQ(deleteCourse(course.id, user.ask()), WriteResult::saved);
  EXPECT_FALSE(CbFindRecord(kCourseDb, course.id));
  for (auto [db, id] : hanging) EXPECT_FALSE(CbFindRecord(db, id)) << db;
}

// A course message: head, then the two texts.
std::vector<uint8_t> adBytes(uint16_t showings, uint32_t expires, const std::string& headline,
                             const std::string& body) {
  AdRecord head{};
  head.showingsLeft = showings;
  head.expiresAt = expires;
  head.headlineOffset = sizeof head;
  head.bodyOffset = static_cast<uint16_t>(sizeof head + headline.size() + 1);
  // The buffer starts as zeros and has one spare byte after each text, which supplies both
  // terminators.
  std::vector<uint8_t> bytes(sizeof head + headline.size() + 1 + body.size() + 1, 0);
  std::memcpy(bytes.data(), &head, sizeof head);
  std::memcpy(bytes.data() + sizeof head, headline.data(), headline.size());
  std::memcpy(bytes.data() + head.bodyOffset, body.data(), body.size());
  return bytes;
}

class CourseAd : public CourseStore {
 protected:
  // A failed ASSERT here returns from this helper only; the test that called it carries on.
  void give(uint16_t showings, uint32_t expires) {
    course = namedCourse("Sponsored");
    ASSERT_EQ(addCourse(course), WriteResult::saved);
    // The accented letters are single bytes in the record and must come out as U+00E9 in the
    // parsed text.
    auto bytes = adBytes(showings, expires, "Pro shop", "Balls half price \xE9t\xE9");
    uint32_t id = 0;
    ASSERT_EQ(CbNewRecord(kAdDb, bytes.data(), static_cast<uint32_t>(bytes.size()), &id, 1), 1);
    course.adId = id;
    ASSERT_EQ(saveCourse(course), WriteResult::saved);
  }
  // Reads the reference back from the store, so a test can tell it apart from the one in the
  // course member.
  uint32_t storedAdId() {
    CourseRecord stored{};
    EXPECT_EQ(loadCourse(course.id, stored), 1);
    return stored.adId;
  }
  CourseRecord course{};
};

TEST_F(CourseAd, ShownOnceWhenOneShowingIsLeft) {
  // An expiry of 0 means no expiry, so the message still shows at time 5000. Its last showing
  // removes the ad record and clears the reference in both the caller's course and the stored one.
  give(1, 0);
  uint32_t adId = course.adId;
  auto shown = checkCourseAd(course, 5000);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->headline, u"Pro shop");
  EXPECT_EQ(shown->body, u"Balls half price \u00e9t\u00e9");
  EXPECT_EQ(course.adId, 0u);
  EXPECT_EQ(storedAdId(), 0u);
  EXPECT_FALSE(CbFindRecord(kAdDb, adId));
  EXPECT_FALSE(checkCourseAd(course, 5000));
}

TEST_F(CourseAd, UnlimitedUntilItExpires) {
  // Zero showings means no limit, not none left. The expiry time itself is already too late: 9999
  // shows the message, 10000 deletes it.
  give(0, 10000);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(checkCourseAd(course, 9999));
  // Taken before the expiring check, which clears course.adId.
  uint32_t adId = course.adId;
  EXPECT_FALSE(checkCourseAd(course, 10000));
  EXPECT_EQ(storedAdId(), 0u);
  EXPECT_FALSE(CbFindRecord(kAdDb, adId));
}

TEST_F(CourseAd, LimitedShowingsCountDown) {
  give(3, 0);
  EXPECT_TRUE(checkCourseAd(course, 1));
  // The count is written back after each showing that leaves some over: 3 becomes 2 here. The
  // third showing uses up the last, so the fourth call finds nothing.
  auto bytes = CbReadRecordCopy(kAdDb, course.adId);
  ASSERT_TRUE(bytes);
  AdRecord head;
  std::memcpy(&head, bytes->data(), sizeof head);
  EXPECT_EQ(head.showingsLeft, 2);
  EXPECT_TRUE(checkCourseAd(course, 1));
  EXPECT_TRUE(checkCourseAd(course, 1));
  EXPECT_FALSE(checkCourseAd(course, 1));
}

TEST(CourseAdParse, MalformedMessagesStayInsideTheRecord) {
  auto good = adBytes(0, 0, "Head", "Body");
  EXPECT_FALSE(parseAdRecord(good.data(), 15));
  auto cut = good;
  // Cuts "dy" and the terminator, so the body has to end at the record's end and reads "Bo".
  cut.resize(cut.size() - 3);  // body loses its end and its zero
  auto parsed = parseAdRecord(cut.data(), cut.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->body, u"Bo");
  AdRecord head{};
  // One offset lies far outside the record and the other has no text behind it, as only the head
  // is stored. Both texts read as empty, and the record still parses.
  head.headlineOffset = 0xFFFF;
  head.bodyOffset = 16;
  std::vector<uint8_t> bytes(sizeof head);
  std::memcpy(bytes.data(), &head, sizeof head);
  parsed = parseAdRecord(bytes.data(), bytes.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->headline, u"");
  EXPECT_EQ(parsed->body, u"");
}

}  // namespace
}  // namespace cb
