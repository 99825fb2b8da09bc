// What the course screens compute, without a window: tee names, ratings, stroke index clashes,
// and who hears of a course added from outside.
#include "courses/course_edit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "courses/course_list.h"
#include "platform/locale.h"

namespace cb {
namespace {

using Names = std::array<const char*, kTeeCount>;

// A gap is an empty name with a named tee somewhere after it. It is named by its position counted
// from 1, so index 2 becomes "Tee #3". Empty names after the last named tee stay empty, and a
// course without names gets none.
TEST(TeeNameGaps, EveryGapBeforeANamedTeeIsFilled) {
  const std::pair<Names, Names> cases[] = {
      {{"", "Blue", "", "Red", ""}, {"Tee #1", "Blue", "Tee #3", "Red", ""}},
      {{"", "", "", "", "Gold"}, {"Tee #1", "Tee #2", "Tee #3", "Tee #4", "Gold"}},
      {{"Blue", "White", "", "", ""}, {"Blue", "White", "", "", ""}},
      {{"", "", "", "", ""}, {"", "", "", "", ""}},
  };
  for (const auto& [in, out] : cases) {
    CourseRecord c{};
    for (int t = 0; t < kTeeCount; ++t) std::strcpy(c.teeName[t], in[t]);
    fillTeeNameGaps(c);
    for (int t = 0; t < kTeeCount; ++t)
      EXPECT_EQ(fieldText(c.teeName[t], sizeof c.teeName[t]), out[t]) << in[1] << " " << t;
  }
}

TEST(CourseNames, SortWithoutTheirCase) {
  // Comparing plain character codes would put "Zebra" before "augusta", since capitals have the
  // smaller codes.
  const struct {
    std::u16string a, b;
    bool less;
  } cases[] = {
      {u"augusta", u"Birkdale", true},
      {u"Zebra", u"augusta", false},
      {u"St Andrews", u"st andrews", false},  // the same name: neither goes first
      {u"st andrews", u"St Andrews", false},
      {u"\u00c9tretat", u"\u00e9tretat x", true},  // accented capitals of the code page
      {u"\u0160ibenik", u"\u0161ibenik", false},
      {u"Oak", u"Oaks", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(courseNameLess(c.a, c.b), c.less) << wideToUtf8(c.a) << " < " << wideToUtf8(c.b);
}

// The value is whole times ten plus tenth, with an empty field counting as 0: "72" and "4" give
// 724, and "" and "5" give 5. ratingParts splits 724 back into the same two texts.
TEST(RatingFields, TwoFieldsAreTenths) {
  struct Case {
    std::u16string whole, tenth;
    int tenths;
  };
  const Case cases[] = {
      {u"72", u"4", 724}, {u"72", u"", 720}, {u"7", u"0", 70}, {u"", u"", 0}, {u"", u"5", 5}};
  for (const Case& c : cases) EXPECT_EQ(ratingFromParts(c.whole, c.tenth), c.tenths);
  EXPECT_EQ(ratingParts(724).whole, u"72");
  EXPECT_EQ(ratingParts(724).tenth, u"4");
  EXPECT_EQ(ratingParts(0).whole, u"");  // not entered: both empty
  EXPECT_EQ(ratingParts(0).tenth, u"");
}

TEST(StrokeIndex, TheFirstSharedPairInHoleOrder) {
  std::array<int, kCourseHoleCount> index{};
  EXPECT_FALSE(firstSharedStrokeIndex(index));  // empty holes share nothing
  // Two pairs overlap: holes 0 and 3 share 5, holes 1 and 2 share 7. The pair whose first hole
  // comes earliest wins, although the other one is complete sooner.
  index[0] = 5, index[1] = 7, index[2] = 7, index[3] = 5;
  auto pair = firstSharedStrokeIndex(index);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, 0);
  EXPECT_EQ(pair->second, 3);
  index[0] = 1;
  pair = firstSharedStrokeIndex(index);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, 1);
  EXPECT_EQ(pair->second, 2);
}

TEST(StrokeIndex, HoleTeeRowsClashWithOtherHolesOnly) {
  CourseRecord c{};
  for (int h = 0; h < kCourseHoleCount; ++h) {
    // Tee 0 counts up from 1 to 18 and tee 2 counts down from 18 to 1, so the hole that has a
    // given index is easy to work out for each.
    c.holeHandicap[0][h] = static_cast<uint8_t>(h + 1);
    c.holeHandicap[2][h] = static_cast<uint8_t>(18 - h);
  }
  // Hole index 4: its own stroke index is no clash, nor is 0.
  std::vector<HoleTeeEntry> rows = {{0, 300, 4, 5}, {2, 280, 4, 0}};
  EXPECT_FALSE(firstHoleTeeClash(c, 4, rows));
  rows[1].strokeIndex = 18;  // hole index 0 of tee 2 has it
  auto clash = firstHoleTeeClash(c, 4, rows);
  // The result gives the place in rows, not the tee: row 1 is the entry for tee 2.
  ASSERT_TRUE(clash);
  EXPECT_EQ(clash->row, 1);
  EXPECT_EQ(clash->otherHole, 0);
  // Tee 0 has 9 at hole index 8. Row 1 still clashes, but the rows are checked in order and row 0
  // is reported.
  rows[0].strokeIndex = 9;  // an earlier row clashes first
  clash = firstHoleTeeClash(c, 4, rows);
  ASSERT_TRUE(clash);
  EXPECT_EQ(clash->row, 0);
  EXPECT_EQ(clash->otherHole, 8);
}

TEST(NewCourse, TheOpenListHearsOfItOtherwiseItIsRemembered) {
  NewCourseHandover handover;
  // Nobody listens yet, so the id is kept until takeNewCourse hands it out and forgets it.
  selectNewCourse(handover, 12);
  EXPECT_EQ(takeNewCourse(handover), 12u);
  EXPECT_EQ(takeNewCourse(handover), 0u);  // once

  std::vector<uint32_t> heard;
  // Setting a listener returns the one it replaces, here none, so that a caller can put it back.
  NewCourseListener before =
      setNewCourseListener(handover, [&](uint32_t id) { heard.push_back(id); });
  EXPECT_FALSE(before);
  selectNewCourse(handover, 13);
  EXPECT_EQ(heard, std::vector<uint32_t>{13});
  // A course that was announced to a listener is not remembered as well.
  EXPECT_EQ(takeNewCourse(handover), 0u);
  // Putting the empty listener back also drops the lambda, which refers to the local variable
  // heard. From here on ids are remembered again.
  setNewCourseListener(handover, std::move(before));
  selectNewCourse(handover, 14);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(takeNewCourse(handover), 14u);
}

}  // namespace
}  // namespace cb
