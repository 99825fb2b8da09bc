// A save the store cannot write, met at the keyboard: the golfer is told what was not saved, the
// screen stays with the keyboard where it was and everything typed, and the next save stores it.
#include <gtest/gtest.h>

#include <string>

#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "players/screens/player_screens.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "store/store.h"
#include "support/keys.h"
#include "support/store_lock.h"
#include "text/text_ids.h"

namespace cb {
namespace {

namespace hole = ids::holeView;
namespace field = ids::playerFields;

class FailedSaveTest : public test::UiTest {
 protected:
  static int keyboardControl(Window* expectedDialog) {
    int control = 0;
    EXPECT_EQ(test::keyboardDialog(&control), expectedDialog) << test::describeFocus();
    return control;
  }
  int notSavedBoxes() const {
    int n = 0;
    for (const MessageBoxCall& box : boxes) {
      if (box.number != txt::notSaved) continue;
      ++n;
      EXPECT_EQ(box.flags & 0xF0u, MB_ICONEXCLAMATION);
    }
    return n;
  }
};

TEST_F(FailedSaveTest, TheHoleViewTellsAndKeepsTheScoreUntilItCanBeStored) {
  CourseRecord course = blankCourse();
  toNarrow(u"Heron Bay", course.name, sizeof course.name);
  toNarrow(u"Blue", course.teeName[0], sizeof course.teeName[0]);
  for (int h = 0; h < 18; ++h) course.par[0][h] = 4;
  ASSERT_EQ(addCourse(course), WriteResult::saved);
  RoundRecord round = newRoundRecord(course.id, 0, 0, 0);
  round.startTime = 1;  // in play: resuming opens the hole view
  ASSERT_EQ(addRound(round, 0), WriteResult::saved);
  ASSERT_TRUE(resumeRound(round.id));
  processEvents();  // as the golfer's first key finds the view: shown and active
  Window* view = mainView();
  ASSERT_EQ(keyboardControl(view), hole::strokes1);

  test::StoreLock lock;
  test::typeKeys(u"5");
  EXPECT_EQ(notSavedBoxes(), 1);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(mainView(), view);
  EXPECT_EQ(keyboardControl(view), hole::putts1);  // on to the putts, as after any score
  EXPECT_EQ(itemText(view, hole::strokes1), u"5");
  EXPECT_EQ(session().round.slots[0].gross[0], 5);
  RoundRecord stored{};
  ASSERT_EQ(loadRound(round.id, stored), 1);
  EXPECT_EQ(stored.slots[0].gross[0], 0);

  lock.release();
  test::typeKeys(u"2");
  EXPECT_EQ(notSavedBoxes(), 1);
  ASSERT_EQ(loadRound(round.id, stored), 1);
  EXPECT_EQ(stored.slots[0].gross[0], 5);
  EXPECT_EQ(stored.slots[0].putts[0], 2);
}

TEST_F(FailedSaveTest, ThePlayerEditorTellsAndStaysWithWhatWasTyped) {
  const uint32_t players = CbRecordCount(kPlayerDb);
  onNextDialog([&](Window* d) {
    processEvents();
    ASSERT_EQ(keyboardControl(d), field::name);
    test::typeKeys(u"Tess Ward");
    test::pressKey(Qt::Key_Tab, Qt::ShiftModifier);  // the card name comes before it
    ASSERT_EQ(keyboardControl(d), field::cardName);
    test::typeKeys(u"Tess");
    {
      test::StoreLock lock;
      test::leftSoftKey();  // Done
    }
    EXPECT_EQ(notSavedBoxes(), 1);
    EXPECT_EQ(beeps(), 0);
    EXPECT_FALSE(dialogEnded(d));
    EXPECT_EQ(keyboardControl(d), field::cardName);
    EXPECT_EQ(itemText(d, field::name), u"Tess Ward");
    EXPECT_EQ(itemText(d, field::cardName), u"Tess");
    EXPECT_EQ(CbRecordCount(kPlayerDb), players);
    test::leftSoftKey();  // Done again, the store free
  });
  EXPECT_EQ(open(dlg::playerEditor, nullptr, 0), 1);
  EXPECT_EQ(notSavedBoxes(), 1);
  ASSERT_EQ(CbRecordCount(kPlayerDb), players + 1);
  PlayerRecord tess{};
  ASSERT_EQ(loadPlayer(CbRecordIds(kPlayerDb).back(), tess), 1);
  EXPECT_STREQ(tess.cardName, "Tess");
}

}  // namespace
}  // namespace cb
