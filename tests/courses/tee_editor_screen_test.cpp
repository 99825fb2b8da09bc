// The tee screen (dialog 205) driven offscreen, opened as the hole view opens it for the open
// round's course: what it shows, what its Done takes and what it refuses.
#include <gtest/gtest.h>

#include "courses/course_edit.h"
#include "courses/course_ui.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "text/numbers.h"

namespace cb {
namespace {

namespace tee = ids::teeEditor;

// Drives the tee dialog through its command, with the user's part queued beforehand as a callback
// in the script. Running the command opens the dialog, the callback reads or types into its items
// and ends it, and the command's result then tells whether the entries were taken. The checks
// compare three copies of one course: the fixture's own, the open round's in the session and the
// one in the store. The script, the message boxes and the beep count are shared state, so a
// callback has to be queued before its command runs.
class TeeEditorScreen : public test::CourseUiTest {
 protected:
  void SetUp() override {
    CourseUiTest::SetUp();
    course = makeCourse("Lakes", {"Blue", "White"});
    // Ratings are held in tenths, so 724 shows as 72, the separator and 4. The second rating and
    // slope are not set here, and the first test expects their fields to be empty.
    course.rating[0][0] = 724;
    course.slope[0][0] = 131;
    ASSERT_EQ(saveCourse(course), WriteResult::saved);
    session().course = course;  // the open round's course
  }
  CourseRecord course{};
};

TEST_F(TeeEditorScreen, ShowsTheTeeWithEmptyFieldsForZeros) {
  setDecimalSeparator(u',');
  script.push_back([](Window* t) {
    EXPECT_EQ(itemText(t, tee::title), u"Blue");
    EXPECT_EQ(itemText(t, tee::rating(0)), u"72");
    EXPECT_EQ(itemText(t, tee::point(0)), u",");
    EXPECT_EQ(itemText(t, tee::tenth(0)), u"4");
    EXPECT_EQ(itemText(t, tee::slope(0)), u"131");
    EXPECT_EQ(itemText(t, tee::rating(1)), u"");  // not entered
    EXPECT_EQ(itemText(t, tee::tenth(1)), u"");
    EXPECT_EQ(itemText(t, tee::slope(1)), u"");
    EXPECT_EQ(itemText(t, tee::lengthHeader(1)), u"Yards");
    EXPECT_EQ(itemText(t, tee::length(17)), u"317");
    EXPECT_EQ(itemText(t, tee::strokeIndex(17)), u"18");
    EXPECT_EQ(focusedItem(t), tee::rating(0));
    sendCommand(t, cmd::cancel);
  });
  intptr_t result = -1;
  EXPECT_TRUE(runCommand(cmd::teeEditor, nullptr, 0, &result));
  EXPECT_EQ(result, 0);
  // The checks above are EXPECTs, which don't return early, so the separator is put back even when
  // one of them fails.
  setDecimalSeparator(u'.');
}

TEST_F(TeeEditorScreen, DoneTakesTheEntriesOrRefusesThem) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::u16string>> typed;
    bool taken;
    std::vector<int> shown;
    int focused;  // after a refusal, 0 when taken
    std::function<void(const CourseRecord&)> check;
  };
  const Case cases[] = {
      {"a rating and an empty tenth",
       {{tee::rating(0), u"71"},
        {tee::tenth(0), u""},
        {tee::rating(1), u"73"},
        {tee::tenth(1), u"8"}},
       true,
       {},
       0,
       [](const CourseRecord& c) {
         // An empty tenth counts as zero: 71 x 10 + 0 = 710, while 73 and 8 give 738.
         EXPECT_EQ(c.rating[0][0], 710);
         EXPECT_EQ(c.rating[0][1], 738);
       }},
      {"pars kept within 2 and 9, all 18 entered: a new total",
       {{tee::par(0), u"1"}, {tee::par(1), u"5"}},
       true,
       {},
       0,
       [](const CourseRecord& c) {
         EXPECT_EQ(c.par[0][0], 2);
         EXPECT_EQ(c.par[0][1], 5);
         // The 1 typed for the first hole is held to 2, and the total follows the held value: 72 -
         // 2 + 1 = 71.
         EXPECT_EQ(c.teeTotalPar[0], 72 - 2 + 1);
       }},
      {"a par left empty: the total stays",
       {{tee::par(0), u""}, {tee::par(1), u"5"}},
       true,
       {},
       0,
       [](const CourseRecord& c) {
         EXPECT_EQ(c.par[0][0], 0);
         // The second par did change to 5, but with one hole at 0 no new total is added up.
         EXPECT_EQ(c.teeTotalPar[0], 72);
       }},
      {"holes 3 and 12 with stroke index 7",
       {{tee::strokeIndex(2), u"7"},
        {tee::strokeIndex(6), u"3"},
        {tee::strokeIndex(11), u"7"},
        {tee::slope(0), u"120"}},
       false,
       {kMsgSameStrokeIndex},
       0,
       nullptr},
      {"a slope above what a byte holds",
       {{tee::slope(1), u"300"}},
       false,
       {},
       tee::slope(1),
       nullptr},
      {"a stroke index above 18",
       {{tee::strokeIndex(4), u"19"}, {tee::strokeIndex(3), u"5"}},
       false,
       {},
       tee::strokeIndex(4),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that is taken changes the store and the session, so both start again from the
    // fixture's course.
    ASSERT_EQ(saveCourse(course), WriteResult::saved);
    session().course = course;
    boxes.clear();
    // The beep count runs on through the cases, so each one measures its own difference.
    const int beepsBefore = beeps();
    script.push_back([&](Window* t) {
      for (const auto& [id, text] : c.typed) setItemText(t, id, text);
      sendCommand(t, cmd::ok);
      EXPECT_EQ(dialogEnded(t), c.taken);
      if (!c.taken) {
        if (c.focused) {
          EXPECT_EQ(focusedItem(t), c.focused);
        }
        // A refusal leaves the dialog open, so the callback has to end it itself.
        sendCommand(t, cmd::cancel);
      }
    });
    intptr_t result = -1;
    ASSERT_TRUE(runCommand(cmd::teeEditor, nullptr, 0, &result));
    EXPECT_EQ(result, c.taken ? 1 : 0);
    EXPECT_EQ(shown(), c.shown);
    // Only a refusal that points at a field beeps; the shared stroke index is reported by a
    // message instead.
    EXPECT_EQ(beeps() - beepsBefore, c.focused ? 1 : 0);
    const CourseRecord after = stored(course.id);
    if (c.taken) {
      c.check(after);
      EXPECT_EQ(0, std::memcmp(&after, &session().course, sizeof after));
    } else {
      // The stroke index case also types a valid slope of 120, which must not be stored either:
      // one bad entry refuses them all.
      EXPECT_EQ(0, std::memcmp(&after, &course, sizeof after)) << "nothing taken";
    }
  }
  // The message names the two holes and the tee.
  script.push_back([](Window* t) {
    setItemText(t, tee::strokeIndex(2), u"7");
    // Hole 7 takes 3, so it can't hold 7 as well and holes 3 and 12 are the pair to be named.
    setItemText(t, tee::strokeIndex(6), u"3");
    setItemText(t, tee::strokeIndex(11), u"7");
    sendCommand(t, cmd::ok);
    sendCommand(t, cmd::cancel);
  });
  runCommand(cmd::teeEditor, nullptr, 0);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, u"Holes 3 and 12 now have the same handicap value for Blue tees.");
}

TEST_F(TeeEditorScreen, WithoutAnOpenCourseOrATeeItBeeps) {
  // The course was made with two tees, so index 5 names none; the command still counts as handled.
  EXPECT_TRUE(runCommand(cmd::teeEditor, nullptr, 5));
  EXPECT_EQ(beeps(), 1);
  session().course = CourseRecord{};
  EXPECT_TRUE(runCommand(cmd::teeEditor, nullptr, 0));
  EXPECT_EQ(beeps(), 2);
  EXPECT_TRUE(script.empty());
}

}  // namespace
}  // namespace cb
