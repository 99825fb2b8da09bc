// The course list (dialog 215) driven offscreen: what it lists and selects, courses arriving while
// it is open, and deleting.
#include <gtest/gtest.h>

#include "courses/course_edit.h"
#include "courses/course_ui.h"
#include "kit/session.h"
#include "platform/database.h"
#include "records/gps_record.h"
#include "records/note_record.h"
#include "records/round_record.h"
#include "store/store.h"

namespace cb {
namespace {

namespace list = ids::courseList;
namespace editor = ids::courseEditor;

class CourseListScreen : public test::CourseUiTest {
 protected:
  // Opens the list with param, runs fn on it, and closes it.
  void withList(intptr_t param, const std::function<void(Window*)>& fn) {
    script.push_back([fn](Window* d) {
      fn(d);
      sendCommand(d, cmd::ok);
    });
    EXPECT_EQ(open(dlg::courseList, nullptr, param), 1);
  }
  static std::u16string selectedName(Window* d) {
    const int row = lvSelected(d, list::list);
    return row < 0 ? u"" : lvCell(d, list::list, row, 0);
  }
};

TEST_F(CourseListScreen, ListsByNameAndSelectsTheCourseAsked) {
  makeCourse("Dornoch");
  makeCourse("carnoustie");  // a lower-case name sorts among the others
  const uint32_t augusta = makeCourse("Augusta").id;
  const uint32_t birkdale = makeCourse("Birkdale").id;
  struct Case {
    intptr_t param;
    uint32_t remembered;  // a course handed over before the list opened
    std::u16string selected;
  };
  const Case cases[] = {
      {-1, 0, u"Augusta"},
      {static_cast<intptr_t>(birkdale), 0, u"Birkdale"},
      {-1, birkdale, u"Birkdale"},
      {static_cast<intptr_t>(augusta), birkdale, u"Birkdale"},  // the arrival wins
      {4242, 0, u"Augusta"},                                    // no such course
  };
  for (const Case& c : cases) {
    if (c.remembered) selectNewCourse(session().newCourse, c.remembered);
    withList(c.param, [&](Window* d) {
      ASSERT_EQ(lvRowCount(d, list::list), 4);
      EXPECT_EQ(lvCell(d, list::list, 0, 0), u"Augusta");
      EXPECT_EQ(lvCell(d, list::list, 2, 0), u"carnoustie");
      EXPECT_EQ(lvCell(d, list::list, 3, 0), u"Dornoch");
      EXPECT_EQ(selectedName(d), c.selected) << c.param;
    });
    EXPECT_EQ(takeNewCourse(session().newCourse), 0u) << "the list took the arrival";
  }
}

TEST_F(CourseListScreen, ACourseArrivingWhileOpenIsSelectedAtOnce) {
  makeCourse("Augusta");
  withList(-1, [&](Window* d) {
    const uint32_t arrived = makeCourse("Zandvoort").id;
    sendMessage(mainWindow(), WM_USER, 0, arrived);  // a second process imported it
    EXPECT_EQ(lvRowCount(d, list::list), 2);
    EXPECT_EQ(selectedName(d), u"Zandvoort");
    EXPECT_EQ(topDialog(), d);  // no second list over this one
    EXPECT_EQ(takeNewCourse(session().newCourse), 0u);
  });
  // Closed, the list no longer listens: the next arrival waits for it.
  const uint32_t later = makeCourse("Muirfield").id;
  selectNewCourse(session().newCourse, later);
  EXPECT_EQ(takeNewCourse(session().newCourse), later);
}

TEST_F(CourseListScreen, AddAndDetailsStoreWhatTheEditorConfirms) {
  withList(-1, [&](Window* d) {
    sendCommand(d, cmd::courseDetails);  // nothing to show yet
    EXPECT_EQ(beeps(), 1);
    script.push_back([](Window* e) {
      EXPECT_EQ(templateNumber(e), dlg::courseEditor);
      EXPECT_EQ(itemText(e, editor::name), u"");
      setItemText(e, editor::name, u"Troon");
      setItemText(e, editor::teeName(0), u"Blue");
      sendCommand(e, cmd::ok);
    });
    answers = {IDNO};  // no more tee details
    sendCommand(d, cmd::addCourse);
    ASSERT_EQ(lvRowCount(d, list::list), 1);
    EXPECT_EQ(selectedName(d), u"Troon");

    // Details: the stored course in the editor; Cancel changes nothing, Done stores.
    script.push_back([](Window* e) {
      EXPECT_EQ(itemText(e, editor::teeName(0)), u"Blue");
      setItemText(e, editor::name, u"Royal Troon");
      sendCommand(e, cmd::cancel);
    });
    sendCommand(d, cmd::courseDetails);
    EXPECT_EQ(selectedName(d), u"Troon");
    script.push_back([](Window* e) {
      setItemText(e, editor::city, u"Ayrshire");
      sendCommand(e, cmd::ok);
    });
    answers = {IDNO};
    sendCommand(d, cmd::courseDetails);
    EXPECT_EQ(selectedName(d), u"Troon");
  });
  const std::vector<CourseEntry> courses = coursesByName();
  ASSERT_EQ(courses.size(), 1u);
  const CourseRecord troon = stored(courses[0].id);
  EXPECT_EQ(text(troon.city, sizeof troon.city), "Ayrshire");
  EXPECT_EQ(text(troon.teeName[0], sizeof troon.teeName[0]), "Blue");
}

TEST_F(CourseListScreen, DeletingSelectsTheCourseInItsPlaceButNeverOneInUse) {
  makeCourse("Augusta");
  const CourseRecord birkdale = makeCourse("Birkdale");
  makeCourse("Carnoustie");
  RoundRecord round = newRoundRecord(birkdale.id, 0, 0, 0);
  ASSERT_EQ(addRound(round, 0), WriteResult::saved);
  withList(-1, [&](Window* d) {
    lvSelect(d, list::list, 1);
    sendCommand(d, cmd::deleteCourse);  // Birkdale has a round: 7186, nothing asked
    EXPECT_EQ(shown(), std::vector<int>{kMsgCourseHasRound});
    EXPECT_EQ(lvRowCount(d, list::list), 3);

    lvSelect(d, list::list, 0);
    answers = {IDNO};
    sendCommand(d, cmd::deleteCourse);
    EXPECT_EQ(lvRowCount(d, list::list), 3);

    lvSelect(d, list::list, 2);
    answers = {IDYES};
    sendCommand(d, cmd::deleteCourse);  // the last one: the new last is selected
    EXPECT_EQ(lvRowCount(d, list::list), 2);
    EXPECT_EQ(selectedName(d), u"Birkdale");

    lvSelect(d, list::list, 0);
    answers = {IDYES};
    sendCommand(d, cmd::deleteCourse);  // the one that moves up into its place
    EXPECT_EQ(selectedName(d), u"Birkdale");
  });
  EXPECT_EQ(CbRecordCount(kCourseDb), 1u);
}

// A course goes with its message, notes and GPS record, or stays with all of them.
TEST_F(CourseListScreen, DeletingIsAllOrNothing) {
  CourseRecord course = makeCourse("Doomed");
  const NoteHolders holders{&course, nullptr, 0};
  ASSERT_EQ(saveNote(NoteKind::course, 0, holders, u"windy"), WriteResult::saved);
  ASSERT_EQ(saveNote(NoteKind::hole, 4, holders, u"bunker left"), WriteResult::saved);
  GpsRecord gps{};
  ASSERT_EQ(saveGpsRecord(course, gps), WriteResult::saved);
  uint8_t ad[20] = {};
  uint32_t adId = 0;
  ASSERT_EQ(CbNewRecord(kAdDb, ad, sizeof ad, &adId, 1), 1);
  course.adId = adId;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);
  const std::pair<int, uint32_t> hanging[] = {{kCourseDb, course.id},
                                              {kNoteDb, course.courseNoteId},
                                              {kNoteDb, course.holeNoteId[4]},
                                              {kGpsDb, course.gpsId},
                                              {kAdDb, adId}};

  // The GPS record cannot be deleted: the notes and the message, deleted before it, come back.
  ASSERT_TRUE(execSql(storeConnection(),
                      "CREATE TEMP TRIGGER keep_gps BEFORE DELETE ON main.cb_records "
                      "WHEN OLD.handle = (SELECT handle FROM main.cb_databases "
                      "WHERE name = 'Caddiebrain GPS V2') "
                      "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
  withList(-1, [&](Window* d) {
    answers = {IDYES};
    sendCommand(d, cmd::deleteCourse);
    EXPECT_EQ(lvRowCount(d, list::list), 1);
  });
  for (auto [db, id] : hanging) EXPECT_TRUE(CbFindRecord(db, id)) << db;

  ASSERT_TRUE(execSql(storeConnection(), "DROP TRIGGER temp.keep_gps"));
  withList(-1, [&](Window* d) {
    answers = {IDYES};
    sendCommand(d, cmd::deleteCourse);
    EXPECT_EQ(lvRowCount(d, list::list), 0);
    sendCommand(d, cmd::deleteCourse);  // nothing selected now
    EXPECT_EQ(beeps(), 1);
  });
  for (auto [db, id] : hanging) EXPECT_FALSE(CbFindRecord(db, id)) << db;
}

}  // namespace
}  // namespace cb
