// The window and a round whose course record (or the round's own) has been cut short in the
// store file: resuming it, or opening its scorecard, posting or timer from the round list, says
// which record is damaged and leaves the golfer on the round list with nothing made up.
#include <gtest/gtest.h>

#include <string>

#include "demo/demo_store.h"
#include "kit/session.h"
#include "platform/help.h"
#include "platform/locale.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/damaged_record.h"
#include "support/keys.h"

namespace cb {
namespace {

class DamagedRoundTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(fillSampleStore(session()), WriteResult::saved);
    setMenuHook(nullptr);  // the real menu
    setHelpHook([](const std::string&) {});
    writeDwordSetting(kStartupRoundValue, 0);
    showRoundList();
    processEvents();
  }
  void TearDown() override {
    setHelpHook(nullptr);
    UiTest::TearDown();
  }

  // The round list's selection moved onto the round with the arrows, then the menu row chosen.
  void chooseForRound(uint32_t round, std::u16string_view row) {
    Window* list = mainView();
    for (int guard = 0; guard < 100; ++guard) {  // the sample store holds some 40 rounds
      const int at = lvSelected(list, ids::roundList::list);
      if (at >= 0 && uint32_t(lvRowData(list, ids::roundList::list, at)) == round) break;
      test::pressKey(Qt::Key_Down);
    }
    ASSERT_TRUE(test::chooseMenu(row)) << std::string(row.begin(), row.end());
    processEvents();
  }

  // The golfer is back on the round list, the keyboard on its list, and nothing was opened.
  void expectOnTheRoundList(uint32_t round) {
    int control = 0;
    Window* d = test::keyboardDialog(&control);
    ASSERT_NE(d, nullptr) << test::describeFocus();
    EXPECT_EQ(std::string(screenOf(d)->name), "round_list");
    EXPECT_EQ(control, ids::roundList::list);
    EXPECT_NE(dwordSetting(kStartupRoundValue), round);
    EXPECT_EQ(beeps(), 0);  // told, not beeped at
  }
};

TEST_F(DamagedRoundTest, ADamagedCourseIsToldAndTheRoundIsNotOpened) {
  const uint32_t round = sampleRounds().fourPlayers;
  RoundRecord stored{};
  ASSERT_EQ(loadRound(round, stored), 1);
  const uint32_t course = stored.courseId;
  test::cutRecordShort(kCourseDb, course, 400);
  const std::u16string named = u"(course " + utf8ToWide(std::to_string(course)) + u")";

  for (const char16_t* row : {u"Resume Round", u"Scorecard", u"Post", u"More/Round Timer"}) {
    boxes.clear();
    chooseForRound(round, row);
    ASSERT_EQ(boxes.size(), 1u) << wideToUtf8(row);
    EXPECT_EQ(boxes[0].number, kMsgCourseDamaged);
    EXPECT_NE(boxes[0].text.find(named), std::u16string::npos);
    expectOnTheRoundList(round);
  }
  EXPECT_EQ(CbReadRecordCopy(kCourseDb, course)->size(), 400u);  // nothing written over it
}

TEST_F(DamagedRoundTest, ADamagedRoundIsListedToldAndCanBeDeleted) {
  const uint32_t round = sampleRounds().fourPlayers;
  test::cutRecordShort(kRoundDb, round, 100);
  showRoundList();  // read again
  processEvents();
  chooseForRound(round, u"Resume Round");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].number, kMsgRoundDamaged);
  expectOnTheRoundList(round);

  answers = {IDYES};  // "Really delete round?"
  chooseForRound(round, u"Delete Round");
  EXPECT_FALSE(CbFindRecord(kRoundDb, round));
}

}  // namespace
}  // namespace cb
