// The player screens offscreen: a course with two tees, two golfers besides the owner, and a new
// round on it whose players view is the main view.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/messages.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/views.h"
#include "platform/locale.h"
#include "players/screens/player_screens.h"
#include "records/course_record.h"
#include "records/game_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/round_list.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/sample_records.h"

namespace cb::test {

class PlayersUi : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writeRoundOptions(0);  // the unit question is answered
    CourseRecord course = blankCourse();
    std::strcpy(course.name, "Lakeside");
    std::strcpy(course.teeName[0], "Blue");
    std::strcpy(course.teeName[1], "Red");
    course.slope[0][0] = 113;
    course.slope[1][0] = 130;
    courseId = isSaved(addCourse(course)) ? course.id : 0;
    ASSERT_NE(courseId, 0u);
    kim = test::addPlayer({.card = u"Kim",
                           .name = u"Kim Park",
                           .handicapType = usgaIndex,
                           .handicapValue = 124,
                           .keepInList = true});  // 12 from Blue, 14 from Red
    lee = test::addPlayer({.card = u"Lee",
                           .name = u"Lee Ross",
                           .handicapType = fixedHandicap,
                           .handicapValue = 10,
                           .keepInList = true});
  }

  // A new round as the new round screen makes it, its players view shown.
  Window* startRound() {
    EXPECT_EQ(createRound(session(), courseId, 0, 0, Ask{}), WriteResult::saved);
    EXPECT_TRUE(switchToView(dlg::roundPlayers));
    return mainView();
  }

  // Puts players into slots as if they had been chosen, and stores the round.
  static void seat(int slot, uint32_t player, int handicap) {
    session().round.slots[slot].playerId = player;
    session().round.slots[slot].courseHandicap = static_cast<int8_t>(handicap);
    EXPECT_EQ(saveRound(session().round), WriteResult::saved);
  }

  // A game with handicaps of the given slots, stored with the round.
  static void addGame(std::initializer_list<int> slots, uint16_t options = kUseHandicaps) {
    GameEntry* e = addEntry(session().round, session().games);
    ASSERT_NE(e, nullptr);
    for (int s : slots) {
      e->players[s] = kSide1;
      e->handicaps[s] = session().round.slots[s].courseHandicap;
    }
    e->options = options;
    ++session().round.gameCount;
    EXPECT_EQ(saveRound(session().round), WriteResult::saved);
    EXPECT_EQ(saveGameSet(session().games), WriteResult::saved);
  }

  static RoundRecord storedRound() { return test::storedRound(session().round.id); }

  // The texts of a list view's lines.
  static std::vector<std::u16string> lines(Window* d, int list) {
    std::vector<std::u16string> out;
    for (int row = 0; row < lvRowCount(d, list); ++row) out.push_back(lvCell(d, list, row, 0));
    return out;
  }
  static int rowOf(Window* d, int list, std::u16string_view text) {
    for (int row = 0; row < lvRowCount(d, list); ++row)
      if (lvCell(d, list, row, 0) == text) return row;
    return -1;
  }

  // The string numbers of the message boxes shown so far.
  std::vector<int> boxNumbers() const {
    std::vector<int> out;
    for (const MessageBoxCall& call : boxes) out.push_back(call.number);
    return out;
  }

  uint32_t courseId = 0, kim = 0, lee = 0;
};

// A view standing in for one another part brings (the games list, the hole view).
struct StubView {
  static intptr_t proc(Window*, uint32_t, uintptr_t, intptr_t) { return 0; }
  explicit StubView(int dialog)
      : controls{{1, Ctl::text, u"stub", 0, 0, 0, 100, 20}},
        portrait{dialog, controls},
        def{.name = "stub",
            .templates = {&portrait},
            .proc = proc,
            .bar = 0,
            .help = "help",
            .kind = ScreenKind::view} {}
  ControlTemplate controls[1];
  DialogTemplate portrait;
  ScreenDef def;
};

}  // namespace cb::test
