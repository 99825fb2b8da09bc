// The honors screens driven offscreen over an open round, as the hole view opens them: the places
// on the first tee (dialog 238) and the order of play of a later hole (dialog 239).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/screens/round_screens.h"
#include "shell/ui_fixture.h"
#include "store/store.h"
#include "support/sample_records.h"
#include "text/strings.h"

namespace cb {
namespace {

namespace tee = ids::honors;
namespace order = ids::honorsOrder;

class HonorsScreens : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The owner, Ann, an empty slot, a player whose record is gone, and Bob with place 2.
    RoundRecord round = newRoundRecord(1, 0, 0, 0);
    round.slots[1].playerId = test::addPlayer({.card = u"Ann"});
    round.slots[3].playerId = 99999;
    round.slots[4].playerId = test::addPlayer({.card = u"Bob"});
    setTeeOrderPlace(round.slots[4], 2);
    ASSERT_EQ(addRound(round, 0), WriteResult::saved);
    session().round = round;
  }
  static RoundRecord stored() { return test::storedRound(session().round.id); }
};

TEST_F(HonorsScreens, PlacesTypedOnTheFirstTeeAreStored) {
  onNextDialog([](Window* d) {
    EXPECT_EQ(templateNumber(d), dlg::honors);
    EXPECT_EQ(itemText(d, tee::name1 + 0), scorecardName(kOwnerId, 0));
    EXPECT_EQ(itemText(d, tee::name1 + 1), u"Ann");
    EXPECT_FALSE(isItemVisible(d, tee::name1 + 2));
    EXPECT_FALSE(isItemVisible(d, tee::place1 + 2));
    EXPECT_EQ(itemText(d, tee::name1 + 3), formatString(7126, {4}));
    EXPECT_EQ(itemText(d, tee::place1 + 4), u"2");  // the place already stored
    EXPECT_EQ(itemText(d, tee::place1 + 0), u"");
    typeText(d, tee::place1 + 0, u"3");
    EXPECT_EQ(focusedItem(d), tee::place1 + 1);  // one digit moves on to the next player
    typeText(d, tee::place1 + 1, u"x1");         // a letter never lands in the field
    typeText(d, tee::place1 + 3, u"9");          // beyond the five places: no place
    EXPECT_EQ(itemText(d, tee::place1 + 1), u"1");
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(open(dlg::honors, mainView()), 1);
  const RoundRecord round = stored();
  EXPECT_EQ(teeOrderPlace(round.slots[0]), 3);
  EXPECT_EQ(teeOrderPlace(round.slots[1]), 1);
  EXPECT_EQ(teeOrderPlace(round.slots[3]), 0);
  EXPECT_EQ(teeOrderPlace(round.slots[4]), 2);
  EXPECT_EQ(teeOrderPlace(session().round.slots[0]), 3);
}

TEST_F(HonorsScreens, ALaterHoleListsThePlayersInOrderOfPlay) {
  // Places: Ann 1, Bob 2, the owner 3, the missing player none; Bob has the lowest score on the
  // first hole, Ann and the missing player tie behind him, the owner did not score.
  RoundRecord& round = session().round;
  setTeeOrderPlace(round.slots[0], 3);
  setTeeOrderPlace(round.slots[1], 1);
  const int gross[kSlotCount] = {0, 5, 0, 5, 4};
  for (int s = 0; s < kSlotCount; ++s) round.slots[s].gross[0] = static_cast<uint8_t>(gross[s]);
  onNextDialog([](Window* d) {
    EXPECT_EQ(templateNumber(d), dlg::honorsOrder);
    EXPECT_EQ(itemText(d, order::text), u"The honors for hole 2 are shown below.");
    EXPECT_EQ(itemText(d, order::line1 + 0), u"1. Bob");
    EXPECT_EQ(itemText(d, order::line1 + 1), u"2. Ann");
    EXPECT_EQ(itemText(d, order::line1 + 2), u"3. " + formatString(7126, {4}));
    EXPECT_EQ(itemText(d, order::line1 + 3), u"4. " + scorecardName(kOwnerId, 0));
    EXPECT_FALSE(isItemVisible(d, order::line1 + 4));
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(open(dlg::honorsOrder, mainView(), 1), 1);
}

}  // namespace
}  // namespace cb
