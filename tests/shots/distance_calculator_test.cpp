// The distance calculator: steps to lengths and distances, and the screen (dialog 218) reached
// through the hole view's command, booking a paced drive or approach.
#include "shots/distance_calculator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kit/session.h"
#include "rounds/screens/round_views.h"
#include "shots/shot_ui.h"
#include "store/settings.h"
#include "support/keys.h"

namespace cb {
namespace {

namespace id = ids::distanceCalculator;

// Paced distance is steps times 10 divided by the steps per 10, so 24 steps at 12 give 20. Pacing
// away from the marker takes that off it, 150 - 20 = 130, and pacing up to it adds it, 100 + 20 =
// 120. The tee distance is the hole length less the distance to the green, 410 - 130 = 280.
TEST(PacedDistances, FromStepsToTheGreenAndTheTee) {
  struct Case {
    PaceInput in;
    bool courseMeters, roundMeters;
    int paced;
    int toGreen, fromTee;  // 0: shown empty
  };
  // With the course in meters and the round in yards the 150 marker counts as 164, and the other
  // way round as 137. The hole length of 410 is used as it stands in both.
  const Case cases[] = {
      {{24, 12, false, kMarker150, 0, 410}, false, false, 20, 130, 280},
      {{24, 12, true, kMarker100, 0, 410}, false, false, 20, 120, 290},
      {{24, 12, false, kMarker150, 0, 410}, true, false, 20, 164 - 20, 410 - 144},
      {{24, 12, false, kMarker150, 0, 410}, false, true, 20, 137 - 20, 410 - 117},
      {{0, 12, false, kMarkerCustom, 87, 300}, false, false, 0, 87, 213},
      {{240, 12, false, kMarker150, 0, 410}, false, false, 200, 0, 0},  // past the marker
      {{24, 12, false, kMarker250, 0, 200}, false, false, 20, 0, 0},    // beyond the tee
      {{24, 0, false, kMarker150, 0, 410}, false, false, 0, 150, 260},
      {{25, 12, true, kMarker200, 0, 410}, false, false, 20, 220, 190},  // whole units only
  };
  for (const Case& c : cases) {
    const PacedDistances d = pacedDistances(c.in, c.courseMeters, c.roundMeters);
    EXPECT_EQ(d.paced, c.paced) << c.in.steps;
    // A missing distance becomes the 0 that the table uses for an empty field.
    EXPECT_EQ(d.toGreen.value_or(0), c.toGreen) << c.in.steps << " " << c.in.marker;
    EXPECT_EQ(d.fromTee.value_or(0), c.fromTee) << c.in.steps << " " << c.in.marker;
  }
}

class DistanceCalculatorScreen : public test::ShotUiTest {
 protected:
  void SetUp() override {
    ShotUiTest::SetUp();
    ASSERT_EQ(writeDwordSetting(kStepsPerValue, 12), 1);
  }
  // Runs the calculator as the hole view does; its result.
  intptr_t calculator(std::function<void(Window*)> fn) {
    onNextDialog(std::move(fn));
    intptr_t result = -2;
    EXPECT_TRUE(runCommand(cmd::distanceCalculator, mainView(), 0, &result));
    return result;
  }
  // A field as the golfer types it: the screen hears of the change.
  static void type(Window* d, int item, const char16_t* text) {
    setItemText(d, item, text);
    sendCommand(d, item, EN_CHANGE);
  }
  static void tap(Window* d, int times) {
    for (int i = 0; i < times; ++i) sendCommand(d, id::tap);
  }
};

TEST_F(DistanceCalculatorScreen, StepsGiveTheDistancesAndClearAndRecallKeepThem) {
  // OK also returns -1: only booking a shot gives a slot number.
  EXPECT_EQ(calculator([](Window* d) {
              EXPECT_EQ(itemText(d, id::title), u"Hole 3 Distance");
              EXPECT_EQ(itemText(d, id::stepsPerLabel), u"Steps / 10 Yards:");
              EXPECT_EQ(itemText(d, id::total), u"400");
              EXPECT_EQ(itemText(d, id::stepsPer), u"12");
              tap(d, 23);
              sendKey(d, VK_RETURN);  // the action button counts too
              EXPECT_EQ(itemText(d, id::steps), u"24");
              EXPECT_EQ(itemText(d, id::paced), u"20");
              EXPECT_EQ(itemText(d, id::toGreen), u"130");
              // The card's 400 less 130; typing 410 further down moves it to 410 - 120 = 290.
              EXPECT_EQ(itemText(d, id::fromTee), u"270");
              sendCommand(d, id::to);
              sendCommand(d, id::marker100);
              EXPECT_EQ(itemText(d, id::toGreen), u"120");
              type(d, id::total, u"410");
              EXPECT_EQ(itemText(d, id::fromTee), u"290");
              sendCommand(d, id::clear);
              EXPECT_EQ(itemText(d, id::steps), u"0");
              // With no steps, the distance is the marker's own 100.
              EXPECT_EQ(itemText(d, id::toGreen), u"100");
              sendCommand(d, id::from);
              // The marker buttons have consecutive ids in the order of the marker values, so
              // adding a marker to the first id gives its button.
              sendCommand(d, id::marker100 + kMarkerCustom);
              type(d, id::custom, u"90");
              type(d, id::total, u"300");
              EXPECT_EQ(itemText(d, id::toGreen), u"90");
              // Recall undoes what was entered since Clear: steps, hole length, direction and
              // marker all return.
              sendCommand(d, id::recall);
              EXPECT_EQ(itemText(d, id::steps), u"24");
              EXPECT_EQ(itemText(d, id::total), u"410");
              EXPECT_TRUE(isChecked(d, id::to));
              EXPECT_TRUE(isChecked(d, id::marker100));
              EXPECT_EQ(itemText(d, id::toGreen), u"120");
              // 24 steps at 10 per 10 yards are 24 yards; OK then keeps the 10 as the setting.
              type(d, id::stepsPer, u"10");
              EXPECT_EQ(itemText(d, id::paced), u"24");
              sendCommand(d, id::ok);
            }),
            -1);
  EXPECT_EQ(readDwordSetting(kStepsPerValue, 0), 10u);
  // The next opening starts from the 150 marker again; Recall brings back the last one.
  calculator([](Window* d) {
    EXPECT_TRUE(isChecked(d, id::marker100 + kMarker150));
    EXPECT_TRUE(isChecked(d, id::from));
    EXPECT_EQ(itemText(d, id::custom), u"90");
    // A new opening shows no steps at all, whereas Clear shows 0.
    EXPECT_EQ(itemText(d, id::steps), u"");
    sendCommand(d, id::recall);
    EXPECT_EQ(itemText(d, id::steps), u"24");
    EXPECT_TRUE(isChecked(d, id::marker100));
    sendCommand(d, cmd::cancel);
  });
}

TEST_F(DistanceCalculatorScreen, BookingADriveOrAnApproach) {
  struct Case {
    int button, slot;
    uint16_t drive, approach;
    ShotKind shown;
  };
  const Case cases[] = {{id::drive, 1, 410 - 130, 0, kShotDrive},
                        {id::approach, 2, 0, 130, kShotApproach}};
  for (const Case& c : cases) {
    session().shots.setKind(kShotFairway2);
    EXPECT_EQ(calculator([&](Window* d) {
                tap(d, 24);
                type(d, id::total, u"410");  // the golfer knows better than the card
                chooseData(d, id::player, c.slot);
                sendCommand(d, c.button);
              }),
              c.slot);
    const RoundRecord round = stored();
    EXPECT_EQ(round.slots[c.slot].drive[2].length, c.drive);
    EXPECT_EQ(round.slots[c.slot].approach[2].length, c.approach);
    EXPECT_EQ(session().shots.kind(), c.shown);
  }
  // Nothing to book without a distance to the green.
  const int before = beeps();
  EXPECT_EQ(calculator([](Window* d) {
              tap(d, 240);
              sendCommand(d, id::drive);
              EXPECT_FALSE(dialogEnded(d));
              sendCommand(d, cmd::cancel);
            }),
            -1);
  EXPECT_EQ(beeps(), before + 1);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

TEST_F(DistanceCalculatorScreen, TheHoleViewFinishesABookedShotInShotEntryForThatRow) {
  Window* view = nullptr;
  ASSERT_TRUE(resumeRound(session().round.id));
  view = mainView();
  ASSERT_EQ(session().hole(), 0);  // a par 3 of 180
  std::u16string shownLength;
  int shownPlayer = -1, shownKind = -1;
  onNextDialog([&](Window* d) {
    ASSERT_EQ(templateNumber(d), dlg::distanceCalculator);
    tap(d, 24);
    chooseData(d, id::player, 2);
    onNextDialog([&](Window* entry) {
      ASSERT_EQ(templateNumber(entry), dlg::shotEntry);
      shownPlayer = selectedData(entry, ids::shotEntry::player);
      shownKind = listSelected(entry, ids::shotEntry::kind);
      shownLength = itemText(entry, ids::shotEntry::length);
      sendCommand(entry, cmd::ok);
    });
    sendCommand(d, id::drive);
  });
  sendCommand(view, cmd::distanceCalculator);
  EXPECT_EQ(shownPlayer, 2);
  EXPECT_EQ(shownKind, kShotDrive);
  EXPECT_EQ(shownLength, u"50");
  EXPECT_EQ(stored().slots[2].drive[0].length, 50);
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// Tab until the keyboard is on the control; false when it never gets there.
bool tabTo(Window* d, int control) {
  for (int i = 0; i < 40; ++i) {
    int at = 0;
    if (test::keyboardDialog(&at) == d && at == control) return true;
    test::pressKey(Qt::Key_Tab);
  }
  return false;
}

// Bob plays a forward tee of 120 yards on the third: standing 130 from the green he is behind
// it, so a paced drive for him books nothing and his noted drive stays. Ann's, from the back tee
// of 400, is booked as before. All with keys: the Action key for each step, Tab, Down, Space.
TEST_F(DistanceCalculatorScreen, APacedDriveFromBehindAShorterTeeBooksNothing) {
  CourseRecord& course = session().course;
  std::strncpy(course.teeName[1], "Red", sizeof course.teeName[1] - 1);
  course.par[1][2] = 4;
  course.length[1][2] = 120;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);
  RoundRecord& round = session().round;
  round.slots[2].tee = 1;
  round.slots[2].drive[2] = {95, 0};
  ASSERT_EQ(saveRound(round), WriteResult::saved);

  const int before = beeps();
  const intptr_t booked = calculator([&](Window* d) {
    for (int i = 0; i < 24; ++i) test::actionKey();
    ASSERT_EQ(itemText(d, id::toGreen), u"130");
    ASSERT_TRUE(tabTo(d, id::player)) << test::describeFocus();
    while (selectedData(d, id::player) != 2 &&
           listSelected(d, id::player) + 1 < listCount(d, id::player))
      test::pressKey(Qt::Key_Down);
    ASSERT_EQ(selectedData(d, id::player), 2);
    ASSERT_TRUE(tabTo(d, id::drive)) << test::describeFocus();
    test::pressKey(Qt::Key_Space);
    EXPECT_FALSE(dialogEnded(d));
    EXPECT_EQ(stored().slots[2].drive[2].length, 95);
    // Ann, on the back tee, is 270 from it.
    ASSERT_TRUE(tabTo(d, id::player)) << test::describeFocus();
    while (selectedData(d, id::player) != 1 && listSelected(d, id::player) > 0)
      test::pressKey(Qt::Key_Up);
    ASSERT_EQ(selectedData(d, id::player), 1);
    ASSERT_TRUE(tabTo(d, id::drive)) << test::describeFocus();
    test::pressKey(Qt::Key_Space);
  });
  EXPECT_EQ(booked, 1);  // booked for Ann
  EXPECT_EQ(beeps(), before + 1);
  const RoundRecord after = stored();
  EXPECT_EQ(after.slots[2].drive[2].length, 95);
  EXPECT_EQ(after.slots[1].drive[2].length, 270);

  // The same from exactly the tee: a drive of 0 is no drive either.
  course.length[1][2] = 130;
  ASSERT_EQ(saveCourse(course), WriteResult::saved);
  RoundSession shorter = session();
  shorter.course = course;
  EXPECT_EQ(bookPacedShot(shorter, 2, 2, false, 130, 400), WriteResult::refused);
  EXPECT_EQ(shorter.round.slots[2].drive[2].length, 95);
}

}  // namespace
}  // namespace cb
