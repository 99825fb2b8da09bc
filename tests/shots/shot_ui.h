// The shot screens' tests: a stored course and a round of three players in play on it, the
// hole view's hole set, and the modal screens driven through the dialog hook.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "players/screens/player_screens.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/hole_play.h"
#include "shell/ui_fixture.h"
#include "shots/screens/shot_screens.h"
#include "store/store.h"
#include "support/sample_records.h"

namespace cb::test {

class ShotUiTest : public UiTest {
 protected:
  // Holes: 1 a par 3 of 180, 2 a par 5 of 520, the rest par 4s of 400 (hole 4: 380).
  void SetUp() override {
    UiTest::SetUp();
    CourseRecord c = blankCourse();
    std::strncpy(c.name, "Lakes", sizeof c.name - 1);
    std::strncpy(c.teeName[0], "Blue", sizeof c.teeName[0] - 1);
    for (int h = 0; h < kCourseHoleCount; ++h) {
      c.par[0][h] = 4;
      c.length[0][h] = 400;
      c.holeHandicap[0][h] = uint8_t(h + 1);
    }
    c.par[0][0] = 3;
    c.length[0][0] = 180;
    c.par[0][1] = 5;
    c.length[0][1] = 520;
    c.length[0][3] = 380;
    ASSERT_EQ(addCourse(c), WriteResult::saved);
    session().course = c;
    RoundRecord round = newRoundRecord(c.id, 0, 0, 0);
    round.slots[1].playerId = test::addPlayer({.card = u"Ann"});
    // Bob carries a driver, a 7 iron and the putter.
    round.slots[2].playerId =
        test::addPlayer({.card = u"Bob", .clubsInBag = 1u << 1 | 1u << 14 | kPutterBit});
    round.startTime = 1000;
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    session().round = round;
    session().setHole(2);
  }
  static RoundRecord stored() { return test::storedRound(session().round.id); }
  // Runs shot entry with param, fn acting on it; its result.
  intptr_t shots(intptr_t param, std::function<void(Window*)> fn) {
    onNextDialog(std::move(fn));
    return open(dlg::shotEntry, mainView(), param);
  }

 public:
  // Chooses an entry of a list as the golfer would (the screen hears of it).
  static void choose(Window* d, int list, int line) {
    listSelect(d, list, line);
    sendCommand(d, list, CBN_SELCHANGE);
  }
  // Chooses the line whose item data is data.
  static void chooseData(Window* d, int list, intptr_t data) {
    for (int l = 0; l < listCount(d, list); ++l)
      if (listData(d, list, l) == data) return choose(d, list, l);
    ADD_FAILURE() << "no line with data " << data << " in list " << list;
  }
  static int selectedData(Window* d, int list) {
    const int line = listSelected(d, list);
    return line >= 0 ? int(listData(d, list, line)) : -1;
  }
};

}  // namespace cb::test
