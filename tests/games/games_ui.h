// The games setup screens offscreen: a course, a round of five players not yet in play with
// course handicaps 4, 10, 18, 7 and +2, and its games list as the main view.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "games/game_setup.h"
#include "games/screens/game_setup_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/messages.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "kit/views.h"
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

// The course handicaps of the five slots.
inline constexpr int kHandicaps[kSlotCount] = {4, 10, 18, 7, -2};

class GamesUi : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerGameSetupScreens();
    writeRoundOptions(0);
    CourseRecord course = blankCourse();
    std::strcpy(course.name, "Lakeside");
    std::strcpy(course.teeName[0], "Blue");
    const uint32_t courseId = isSaved(addCourse(course)) ? course.id : 0;
    ASSERT_NE(courseId, 0u);
    ASSERT_EQ(createRound(session(), courseId, 0, 0, Ask{}), WriteResult::saved);
    const char16_t* names[] = {u"Ann", u"Bob", u"Cy", u"Di"};
    for (int s = 0; s < kSlotCount; ++s) {
      if (s > 0)
        session().round.slots[s].playerId =
            test::addPlayer({.card = names[s - 1], .name = names[s - 1], .keepInList = true});
      session().round.slots[s].courseHandicap = static_cast<int8_t>(kHandicaps[s]);
    }
    ASSERT_EQ(saveRound(session().round), WriteResult::saved);
    ASSERT_TRUE(switchToView(dlg::games));
  }

  // A game put into the round as if set up before, shown in the list.
  static void addStoredGame(const GameEntry& game) {
    GameEntry* entry = addEntry(session().round, session().games);
    ASSERT_NE(entry, nullptr);
    *entry = game;
    ++session().round.gameCount;
    ASSERT_EQ(saveRound(session().round), WriteResult::saved);
    ASSERT_EQ(saveGameSet(session().games), WriteResult::saved);
    sendMessage(mainView(), WM_ROUNDCHANGED);
  }

  // The round and its games as the store holds them.
  static RoundRecord storedRound() { return test::storedRound(session().round.id); }
  static std::vector<GameEntry> storedGames() {
    RoundRecord r = storedRound();
    GameSet set;
    loadGameSet(r, set);
    std::vector<GameEntry> out;
    for (int i = 0; i < gamesInUse(r, set); ++i) out.push_back(set.entries[size_t(i)]);
    return out;
  }

  // Runs the setup dialog from the games list's command (Add, Details) with fn driving it; a
  // dialog fn leaves open is cancelled. False when no dialog opened.
  bool setUpGame(int command, std::function<void(Window*)> fn) {
    bool opened = false;
    onNextDialog([&](Window* d) {
      opened = true;
      EXPECT_EQ(templateNumber(d), dlg::gameSetup);
      fn(d);
      if (!dialogEnded(d)) sendCommand(d, cmd::cancel);
    });
    sendCommand(mainView(), command);
    setDialogHook(nullptr);
    return opened;
  }

  // The string numbers of the message boxes shown so far.
  std::vector<int> boxNumbers() const {
    std::vector<int> out;
    for (const MessageBoxCall& call : boxes) out.push_back(call.number);
    return out;
  }
};

// Driving the setup dialog by its controls, as the golfer would.
namespace setup {

namespace id = ids::gameSetup;

inline void choose(Window* d, int list, int entry) {
  listSelect(d, list, entry);
  sendCommand(d, list, CBN_SELCHANGE);
}

inline void chooseType(Window* d, int type) {
  for (int row = 0; row < listCount(d, id::type); ++row) {
    if (listData(d, id::type, row) == type) return choose(d, id::type, row);
  }
  ADD_FAILURE() << "type " << type << " is not offered";
}

// Per slot: '.' out, 'x' plays (the main column), '1' team 1, '2' team 2 (the main column).
inline void choosePlayers(Window* d, const char* players) {
  for (int s = 0; s < kSlotCount; ++s) {
    checkItem(d, id::player1 + s, players[s] == 'x' || players[s] == '2');
    sendCommand(d, id::player1 + s);
    checkItem(d, id::team1 + s, players[s] == '1');
    sendCommand(d, id::team1 + s);
  }
}

inline std::string shownPlayers(Window* d) {
  std::string out;
  for (int s = 0; s < kSlotCount; ++s) {
    const bool main = isChecked(d, id::player1 + s), team1 = isChecked(d, id::team1 + s);
    out += team1 ? '1' : !main ? '.' : isItemVisible(d, id::team1 + s) ? '2' : 'x';
  }
  return out;
}

inline void typeStake(Window* d, const char16_t* whole, const char16_t* cents) {
  setItemText(d, id::wagerWhole, u"");
  setItemText(d, id::wagerCents, u"");
  typeText(d, id::wagerWhole, whole);
  typeText(d, id::wagerCents, cents);
}

inline std::vector<std::u16string> handicapFields(Window* d) {
  std::vector<std::u16string> out;
  for (int s = 0; s < kSlotCount; ++s)
    out.push_back(isItemVisible(d, id::handicap1 + s) ? itemText(d, id::handicap1 + s) : u"-");
  return out;
}

}  // namespace setup

}  // namespace cb::test
