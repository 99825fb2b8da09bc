// The tee details of a hole (dialog 247) driven offscreen, opened as the hole view's "Tee
// details" opens it for the open round's course.
#include <gtest/gtest.h>

#include "courses/course_edit.h"
#include "courses/course_ui.h"
#include "kit/registry.h"
#include "kit/session.h"

namespace cb {
namespace {

namespace rows = ids::holeTees;

class HoleTeesScreen : public test::CourseUiTest {
 protected:
  void SetUp() override {
    CourseUiTest::SetUp();
    // A course received with a gap between its tees: the third tee moves up into the second row.
    course = makeCourse("Lakes", {"Blue", "", "White"});
    session().course = course;
  }
  // Runs the tee details of hole index `hole`; its result.
  intptr_t details(int hole, std::function<void(Window*)> fn) {
    script.push_back(std::move(fn));
    intptr_t result = -1;
    EXPECT_TRUE(runCommand(cmd::teeDetails, nullptr, hole, &result));
    return result;
  }
  CourseRecord course{};
};

TEST_F(HoleTeesScreen, OneRowPerNamedTee) {
  details(4, [](Window* d) {
    EXPECT_EQ(itemText(d, rows::title), u"Hole 5");
    EXPECT_EQ(itemText(d, rows::teeName(0)), u"Blue");
    EXPECT_EQ(itemText(d, rows::teeName(1)), u"White");
    EXPECT_EQ(itemText(d, rows::length(1)), u"304");
    EXPECT_EQ(itemText(d, rows::strokeIndex(1)), u"5");
    EXPECT_TRUE(isItemVisible(d, rows::par(1)));
    for (int r = 2; r < kTeeCount; ++r) EXPECT_FALSE(isItemVisible(d, rows::par(r))) << r;
    // A full field moves on to the next, its text selected.
    typeText(d, rows::length(0), u"\b\b\b412");
    EXPECT_EQ(focusedItem(d), rows::par(0));
    sendCommand(d, cmd::cancel);
  });
  EXPECT_EQ(stored(course.id).length[0][4], 304);
}

TEST_F(HoleTeesScreen, DoneStoresParsAsTypedAndEveryTotal) {
  EXPECT_EQ(details(4,
                    [](Window* d) {
                      setItemText(d, rows::par(0), u"1");
                      setItemText(d, rows::length(0), u"95");
                      setItemText(d, rows::par(1), u"");
                      sendCommand(d, cmd::ok);
                    }),
            1);
  const CourseRecord after = stored(course.id);
  EXPECT_EQ(after.par[0][4], 1);  // no limits here
  EXPECT_EQ(after.length[0][4], 95);
  EXPECT_EQ(after.teeTotalPar[0], 72 - 4 + 1);
  EXPECT_EQ(after.par[2][4], 0);
  EXPECT_EQ(after.teeTotalPar[2], 72 - 4);  // always recomputed, a hole left open or not
  EXPECT_EQ(0, std::memcmp(&after, &session().course, sizeof after));
}

TEST_F(HoleTeesScreen, AStrokeIndexAnotherHoleHasIsRefusedAtItsField) {
  struct Case {
    std::u16string white;  // typed as White's stroke index on hole 5
    std::vector<int> shown;
    int beeps;
  };
  const Case cases[] = {{u"3", {kMsgSameStrokeIndex}, 0}, {u"19", {}, 1}};
  for (const Case& c : cases) {
    boxes.clear();
    const int before = beeps();
    details(4, [&](Window* d) {
      setItemText(d, rows::strokeIndex(1), c.white);
      sendCommand(d, cmd::ok);
      EXPECT_FALSE(dialogEnded(d));
      EXPECT_EQ(focusedItem(d), rows::strokeIndex(1));
      sendCommand(d, cmd::cancel);
    });
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(beeps() - before, c.beeps);
    EXPECT_EQ(stored(course.id).holeHandicap[2][4], 5);
  }
  // The other hole first, then this one, and the tee.
  boxes.clear();
  details(4, [](Window* d) {
    setItemText(d, rows::strokeIndex(1), u"3");
    sendCommand(d, cmd::ok);
    sendCommand(d, cmd::cancel);
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Holes 3 and 5 now have the same handicap value for White tees.");
}

TEST_F(HoleTeesScreen, WithoutAnOpenCourseOrAHoleItBeeps) {
  EXPECT_TRUE(runCommand(cmd::teeDetails, nullptr, 18));
  session().course = CourseRecord{};
  EXPECT_TRUE(runCommand(cmd::teeDetails, nullptr, 0));
  EXPECT_EQ(beeps(), 2);
  EXPECT_TRUE(script.empty());
}

}  // namespace
}  // namespace cb
