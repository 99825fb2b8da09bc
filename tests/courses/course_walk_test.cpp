// The course screens as a golfer walks them, keys only: the course list, a course added with its
// tee's ratings and first hole, another's details changed, a third deleted; then what the store
// holds. Message boxes are answered by the test.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "courses/course_ui.h"
#include "records/course_record.h"
#include "store/store.h"
#include "support/keys.h"

namespace cb {
namespace {

namespace list = ids::courseList;
namespace editor = ids::courseEditor;
namespace tee = ids::teeEditor;

class CourseWalk : public test::CourseUiTest {
 protected:
  void SetUp() override {
    CourseUiTest::SetUp();
    setMenuHook(nullptr);  // the soft-key menu as the golfer sees it
    strictScript = true;   // every screen that opens is one the walk expects
  }
  // Where the keyboard is: the dialog and its control.
  static std::pair<Window*, int> keyboard() {
    processEvents();
    int control = -1;
    Window* w = test::keyboardDialog(&control);
    return {w, control};
  }
  static std::u16string selectedName(Window* d) {
    const int row = lvSelected(d, list::list);
    return row < 0 ? u"" : lvCell(d, list::list, row, 0);
  }
  // Tab until the keyboard is in control, at most a screenful of fields.
  static bool tabTo(int control) {
    for (int i = 0; i < 40 && keyboard().second != control; ++i) test::pressKey(Qt::Key_Tab);
    return keyboard().second == control;
  }
};

TEST_F(CourseWalk, AddEditAndDeleteCourses) {
  const uint32_t birkdale = makeCourse("birkdale").id;
  const uint32_t zandvoort = makeCourse("Zandvoort").id;
  script.push_back([&](Window* d) {
    EXPECT_EQ(keyboard(), std::make_pair(d, int(list::list))) << test::describeFocus();
    test::rightSoftKey();
    ASSERT_TRUE(test::menuOpen());
    test::backKey();
    EXPECT_FALSE(test::menuOpen());

    // Add: the address, the unit, a tee, and the tee's ratings and first hole.
    script.push_back([&](Window* e) {
      EXPECT_EQ(keyboard(), std::make_pair(e, int(editor::name))) << test::describeFocus();
      test::typeKeys(u"augusta national");
      test::pressKey(Qt::Key_Tab);
      test::typeKeys(u"Augusta");
      ASSERT_TRUE(tabTo(editor::unit)) << test::describeFocus();
      test::pressKey(Qt::Key_Down);  // Meters
      test::pressKey(Qt::Key_Tab);
      EXPECT_EQ(keyboard().second, editor::teeName(0)) << test::describeFocus();
      test::typeKeys(u"Blue");
      script.push_back([&](Window* t) {
        EXPECT_EQ(itemText(t, tee::title), u"Blue");
        EXPECT_EQ(keyboard(), std::make_pair(t, tee::rating(0))) << test::describeFocus();
        test::typeKeys(u"72");
        ASSERT_TRUE(tabTo(tee::tenth(0))) << test::describeFocus();
        test::typeKeys(u"4");
        ASSERT_TRUE(tabTo(tee::slope(0))) << test::describeFocus();
        test::typeKeys(u"131");
        ASSERT_TRUE(tabTo(tee::length(0))) << test::describeFocus();
        test::typeKeys(u"352");
        ASSERT_TRUE(tabTo(tee::par(0))) << test::describeFocus();
        test::typeKeys(u"4");
        ASSERT_TRUE(tabTo(tee::strokeIndex(0))) << test::describeFocus();
        test::typeKeys(u"7");
        test::leftSoftKey();  // Done
      });
      ASSERT_TRUE(test::chooseMenu(u"Tees 1"));
      EXPECT_TRUE(script.empty());
      // Back in the editor where the golfer left it.
      EXPECT_EQ(keyboard(), std::make_pair(e, editor::teeName(0))) << test::describeFocus();
      answers.push_back(IDNO);  // no more tee details
      test::leftSoftKey();      // Done
    });
    ASSERT_TRUE(test::chooseMenu(u"Add"));
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(keyboard(), std::make_pair(d, int(list::list))) << test::describeFocus();
    // Sorted without case: the new course first, the lower-case one among the rest.
    ASSERT_EQ(lvRowCount(d, list::list), 3);
    EXPECT_EQ(selectedName(d), u"augusta national");
    EXPECT_EQ(lvCell(d, list::list, 1, 0), u"birkdale");
    EXPECT_EQ(lvCell(d, list::list, 2, 0), u"Zandvoort");

    // Details of the next course: its city.
    test::pressKey(Qt::Key_Down);
    EXPECT_EQ(selectedName(d), u"birkdale");
    script.push_back([&](Window* e) {
      EXPECT_EQ(itemText(e, editor::name), u"birkdale");
      test::pressKey(Qt::Key_Tab);
      EXPECT_EQ(keyboard(), std::make_pair(e, int(editor::city))) << test::describeFocus();
      test::typeKeys(u"Southport");
      answers.push_back(IDNO);
      test::leftSoftKey();
    });
    ASSERT_TRUE(test::chooseMenu(u"Details"));
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(keyboard(), std::make_pair(d, int(list::list))) << test::describeFocus();
    EXPECT_EQ(selectedName(d), u"birkdale");

    // Delete the last: the new last one is selected.
    test::pressKey(Qt::Key_Down);
    EXPECT_EQ(selectedName(d), u"Zandvoort");
    answers.push_back(IDYES);  // really delete
    ASSERT_TRUE(test::chooseMenu(u"Delete"));
    EXPECT_EQ(lvRowCount(d, list::list), 2);
    EXPECT_EQ(selectedName(d), u"birkdale");
    EXPECT_EQ(keyboard(), std::make_pair(d, int(list::list))) << test::describeFocus();
    test::leftSoftKey();  // Done
  });
  EXPECT_EQ(open(dlg::courseList, nullptr, -1), 1);
  EXPECT_TRUE(script.empty());

  const std::vector<uint32_t> ids = CbRecordIds(kCourseDb);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], birkdale);
  EXPECT_EQ(text(stored(birkdale).city, sizeof CourseRecord::city), "Southport");
  CourseRecord added{};
  ASSERT_EQ(loadCourse(ids[1], added), 1);
  EXPECT_NE(ids[1], zandvoort);
  EXPECT_EQ(text(added.name, sizeof added.name), "augusta national");
  EXPECT_EQ(text(added.city, sizeof added.city), "Augusta");
  EXPECT_TRUE(lengthsInMeters(added));
  EXPECT_EQ(text(added.teeName[0], sizeof added.teeName[0]), "Blue");
  EXPECT_EQ(courseRating(added, 0, 0), 724);
  EXPECT_EQ(courseSlope(added, 0, 0), 131);
  EXPECT_EQ(storedLength(added, 0, 0), 352);
  EXPECT_EQ(coursePar(added, 0, 0), 4);
  EXPECT_EQ(strokeIndex(added, 0, 0), 7);
}

}  // namespace
}  // namespace cb
