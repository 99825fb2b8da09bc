// The handicap record and the handicap kind "WHS Handicap Index (from rounds)", with keys only
// over the sample store: Grace keeps her index from her rounds; the golfer list's menu and the
// player editor's open her record, which turns with the device and gives the keyboard back; a
// golfer switched to the index from rounds keeps her typed index to start from, and her course
// handicap follows the index her rounds give, by the WHS formula.
#include <gtest/gtest.h>

#include <string>

#include "demo/demo_store.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "players/handicap.h"
#include "players/handicap_index.h"
#include "players/screens/player_screens.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "store/store.h"
#include "support/keys.h"

namespace cb {
namespace {

namespace field = ids::playerFields;
namespace record = ids::handicapRecord;

class HandicapRecordScreen : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
    setMenuHook(nullptr);
    showRoundList();
    processEvents();
  }
  static uint32_t playerNamed(const char16_t* name) {
    for (uint32_t id : CbRecordIds(kPlayerDb)) {
      PlayerRecord p{};
      if (loadPlayer(id, p) == 1 && listName(p) == name) return id;
    }
    return 0;
  }
  static std::string keyboardScreen(int* control = nullptr) {
    Window* d = test::keyboardDialog(control);
    return d && screenOf(d) ? screenOf(d)->name : "none";
  }
  // What the record screen shows, read when it opens and after a turn.
  struct Seen {
    std::u16string index;
    int rows = 0, marked = 0;
    int portrait = 0, landscape = 0;
  };
  static void readRecord(Window* d, Seen& seen) {
    seen.index = itemText(d, record::index);
    seen.rows = lvRowCount(d, record::list);
    for (int r = 0; r < seen.rows; ++r) seen.marked += lvCell(d, record::list, r, 2) == u"*";
    seen.portrait = templateNumber(d);
    test::rotateKey();
    seen.landscape = templateNumber(d);
    test::rotateKey();
  }
};

TEST_F(HandicapRecordScreen, FromTheGolferListAndTheEditorWithKeys) {
  const uint32_t grace = playerNamed(u"Grace Lin");
  ASSERT_NE(grace, 0u);
  PlayerRecord p{};
  ASSERT_EQ(loadPlayer(grace, p), 1);
  const HandicapRecord expected = handicapRecord(p);
  ASSERT_EQ(expected.index, 112);

  Seen fromList, fromEditor;
  std::string afterRecord, afterEditorRecord, editorType;
  std::u16string fromRoundsLine;
  int focusAfter = 0;
  onNextDialog([&](Window*) {
    // The owner first, then by name: Ann, Bob, Carla, Dave, Eve, Frank, Grace.
    for (int i = 0; i < 7; ++i) test::pressKey(Qt::Key_Down);
    onNextDialog([&](Window* d) {
      readRecord(d, fromList);
      test::backKey();
    });
    EXPECT_TRUE(test::chooseMenu(u"Handicap Record"));
    afterRecord = keyboardScreen(&focusAfter);
    onNextDialog([&](Window* editor) {
      editorType = wideToUtf8(listText(editor, field::type, listSelected(editor, field::type)));
      fromRoundsLine = isItemVisible(editor, field::fromRounds)
                           ? itemText(editor, field::fromRounds)
                           : u"(hidden)";
      onNextDialog([&](Window* d) {
        readRecord(d, fromEditor);
        test::backKey();
      });
      EXPECT_TRUE(test::chooseMenu(u"Handicap Record"));
      afterEditorRecord = keyboardScreen();
      // Back edits the text there: the editor is left with its menu's Cancel.
      EXPECT_TRUE(test::chooseMenu(u"Cancel"));
    });
    test::actionKey();  // Details of Grace
    test::leftSoftKey();
  });
  ASSERT_TRUE(test::chooseMenu(u"More/Players"));

  for (const Seen* seen : {&fromList, &fromEditor}) {
    EXPECT_EQ(seen->index, u"11.2");
    EXPECT_EQ(seen->rows, 20);   // the last 20 of her 25
    EXPECT_EQ(seen->marked, 8);  // the lowest 8 of them make the index
    EXPECT_EQ(seen->portrait, dlg::handicapRecord);
    EXPECT_EQ(seen->landscape, landscapeOf(dlg::handicapRecord));
  }
  EXPECT_EQ(afterRecord, "golfer_list");
  EXPECT_EQ(focusAfter, ids::golferList::list);
  EXPECT_EQ(editorType, "WHS Handicap Index (from rounds)");
  EXPECT_EQ(fromRoundsLine, u"Index from rounds: 11.2");
  EXPECT_EQ(afterEditorRecord, "player_editor");
  EXPECT_EQ(keyboardScreen(), "round_list") << test::describeFocus();
}

TEST_F(HandicapRecordScreen, AGolferSwitchedToTheIndexFromRounds) {
  // Hana types in 22.1; she has three finished rounds of the season.
  const uint32_t hana = playerNamed(u"Hana Kim");
  ASSERT_NE(hana, 0u);
  bool lineShown = true;
  onNextDialog([&](Window* editor) {
    EXPECT_FALSE(isItemVisible(editor, field::fromRounds));
    test::pressKey(Qt::Key_Tab);  // from the name to the sex
    test::pressKey(Qt::Key_Tab);  // to the kind of handicap
    int control = 0;
    test::keyboardDialog(&control);
    EXPECT_EQ(control, field::type) << test::describeFocus();
    for (int i = 0; i < 3; ++i) test::pressKey(Qt::Key_Down);  // USGA ... the last entry
    lineShown = isItemVisible(editor, field::fromRounds);
    test::leftSoftKey();  // "Done"
  });
  EXPECT_EQ(open(dlg::playerEditor, nullptr, hana), 1);
  EXPECT_TRUE(lineShown);
  PlayerRecord p{};
  ASSERT_EQ(loadPlayer(hana, p), 1);
  EXPECT_EQ(p.handicapType, whsFromRounds);
  EXPECT_EQ(p.handicapValue, 221);  // what she typed stays, the index to start from
  // A reader that shows the low four bits sees an index in tenths; the byte is no kind it knows.
  EXPECT_EQ(formatHandicap(p.handicapType & 0x0F, p.handicapValue), u"22.1");

  // Her course handicap now follows the index of her rounds, by the WHS formula, whatever the
  // formula the preferences hold.
  const HandicapRecord r = handicapRecord(p);
  ASSERT_EQ(r.rounds.size(), 3u);
  ASSERT_TRUE(r.index.has_value());
  EXPECT_NE(*r.index, 221);
  CourseRecord course{};
  ASSERT_EQ(loadCourse(r.rounds.front().courseId, course), 1);
  const int tee = 2;
  const int expected = whsCourseHandicap(*r.index, courseSlope(course, tee, 1),
                                         courseRating(course, tee, 1), totalPar(course, tee));
  for (HandicapFormula formula : {HandicapFormula::classic, HandicapFormula::whs})
    EXPECT_EQ(courseHandicapWith(p, course, tee, formula).value, expected);
  EXPECT_EQ(indexInForce(p), r.index);

  // With no rounds yet the typed index stands; with none typed either, no handicap.
  PlayerRecord fresh = p;
  fresh.id = 64000;  // no round names it
  EXPECT_EQ(indexInForce(fresh), 221);
  fresh.handicapValue = 0;
  EXPECT_FALSE(indexInForce(fresh).has_value());
  EXPECT_EQ(courseHandicapWith(fresh, course, tee, HandicapFormula::whs).value, 0);
}

}  // namespace
}  // namespace cb
