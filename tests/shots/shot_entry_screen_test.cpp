// Shot entry (dialog 220) driven offscreen over a round in play, opened as the hole view and the
// GPS view open it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/session.h"
#include "shots/shot_entry.h"
#include "shots/shot_ui.h"
#include "text/strings.h"

namespace cb {
namespace {

namespace id = ids::shotEntry;

// Opens shot entry over the fixture's stored round and checks three places against each other:
// what the dialog shows, the round held in the session, and the records in the store. The hole and
// shot kind are set on the session first, then shots() queues the code that acts as the golfer and
// opens the modal dialog with a slot number or the GPS parameter. It returns the dialog's result,
// 1 after OK and 0 after Cancel. Inside the dialog, shots move into memory when the kind or player
// changes; OK writes them to the store and Cancel drops them.
class ShotEntryScreen : public test::ShotUiTest {};

// What the golfer sets for one shot.
struct Typed {
  const char16_t* length;
  int club;
  bool hit;
  // List lines, where 0 means none is chosen. The same line is stored differently by kind:
  // direction 1 becomes 0x100 on a fairway shot but 1 on a putt, and reach 2 becomes 0x800 on an
  // approach but 8 on a putt.
  int direction, reach, puttBreak;
  bool bunker, save;
};

// Sets the lists without notifying the screen, except for the club, so the handler that makes
// result and miss exclude each other does not run in the middle of filling in.
void enter(Window* d, const Typed& t) {
  setItemText(d, id::length, t.length);
  // The club list is disabled for putts, so the typed putter code is not chosen there; expectShown
  // still expects the list to show it.
  if (isItemEnabled(d, id::club)) test::ShotUiTest::chooseData(d, id::club, t.club);
  listSelect(d, id::result, t.hit ? 1 : 0);
  listSelect(d, id::direction, t.direction);
  listSelect(d, id::reach, t.reach);
  listSelect(d, id::puttBreak, t.puttBreak);
  checkItem(d, id::bunker, t.bunker);
  checkItem(d, id::save, t.save);
}

// Counterpart of enter: reading the same fields back after a reopening proves that the stored
// flags decode to the choices they were made from.
void expectShown(Window* d, const Typed& t) {
  EXPECT_EQ(itemText(d, id::length), t.length);
  EXPECT_EQ(test::ShotUiTest::selectedData(d, id::club), t.club);
  EXPECT_EQ(listSelected(d, id::result), t.hit ? 1 : 0);
  EXPECT_EQ(listSelected(d, id::direction), t.direction);
  EXPECT_EQ(listSelected(d, id::reach), t.reach);
  EXPECT_EQ(listSelected(d, id::puttBreak), t.puttBreak);
  EXPECT_EQ(isChecked(d, id::bunker), t.bunker);
  EXPECT_EQ(isChecked(d, id::save), t.save);
}

// All cases use slot 1, Ann, whose bag of 0 offers the whole club table, so any club code in the
// cases can be chosen. Rounds of the loop build on each other: the first fairway shot creates her
// extra record and the later kinds must reuse it.
TEST_F(ShotEntryScreen, EveryKindIsStoredWhereItBelongsAndShownAgain) {
  struct Case {
    ShotKind kind;
    int hole;
    Typed typed;
    ShotSummary expected;  // first putt: length and flags byte
    const char16_t* unit;
    const char16_t* result;
  };
  // Flags hold the club code in the low bits with the outcome added: the approach with club 17,
  // bunker ticked, direction 2 and reach 2 gives 17 | 0xA0 | 0x200 | 0x800. Putts carry no club;
  // their break sits four bits up, so break 2 is 0x20 and break 3 is 0x30.
  const Case cases[] = {
      {kShotDrive,
       2,
       {u"250", 1, true, 0, 0, 0, false, false},
       {250, 1 | 0x1000},
       u"Yards",
       u"Fairway"},
      {kShotDrive,
       0,
       {u"175", 14, true, 0, 0, 0, false, false},
       {175, 14 | 0x2000},
       u"Yards",
       u"Green"},
      {kShotFairway1,
       1,
       {u"180", 12, false, 1, 1, 0, false, false},
       {180, 12 | 0x100 | 0x400},
       u"Yards",
       u"Fairway"},
      {kShotFairway2,
       1,
       {u"150", 16, true, 0, 0, 0, false, false},
       {150, 16 | 0x1000},
       u"Yards",
       u"Fairway"},
      {kShotApproach,
       2,
       {u"120", 17, false, 2, 2, 0, true, false},
       {120, 17 | 0xA0 | 0x200 | 0x800},
       u"Yards",
       u"Green"},
      {kShotChip,
       2,
       {u"20", 19, true, 0, 0, 0, false, true},
       {20, 19 | 0x3000},
       u"Yards",
       u"Green"},
      {kShotChip,
       2,
       {u"12", 20, false, 0, 1, 0, true, false},
       {12, 20 | 0xA0 | 0x400},
       u"Yards",
       u"Green"},
      {kShotFirstPutt,
       2,
       {u"12", kPutterCode, false, 1, 2, 2, false, false},
       {12, 1 | 8 | 0x20},
       u"Feet",
       u"Hole"},
      {kShotSecondPutt,
       2,
       {u"3", kPutterCode, true, 0, 0, 3, false, false},
       {3, 3 | 0x30},
       u"Feet",
       u"Hole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    session().setHole(c.hole);
    EXPECT_EQ(shots(1,
                    [&](Window* d) {
                      // Holes count from 0 in the session and from 1 in the title.
                      EXPECT_EQ(itemText(d, id::title), formatText(u"Hole %d Shots", {c.hole + 1}));
                      choose(d, id::kind, c.kind);
                      EXPECT_EQ(itemText(d, id::unit), c.unit);
                      EXPECT_EQ(listText(d, id::result, 1), c.result);
                      EXPECT_EQ(isItemEnabled(d, id::club), !isPutt(c.kind));
                      enter(d, c.typed);
                      sendCommand(d, cmd::ok);
                    }),
              1);
    // Read from the store, not the session, so a shot that OK left only in memory would fail here.
    const RoundRecord round = stored();
    const PlayerSlot& slot = round.slots[1];
    MoreShotsRecord more{};
    // The id is 0 until a shot that lives in the extra record is saved, as in the two drive cases
    // that run first; more then stays zeroed.
    if (slot.moreShotsId != 0) {
      EXPECT_EQ(CbReadRecord(kMoreShotsDb, &more, sizeof more, slot.moreShotsId), 1);
    }
    const ShotSummary got = [&]() -> ShotSummary {
      switch (c.kind) {
        case kShotDrive:
          return slot.drive[c.hole];
        case kShotFairway1:
          return more.fairway1[c.hole];
        case kShotFairway2:
          return more.fairway2[c.hole];
        case kShotApproach:
          return slot.approach[c.hole];
        case kShotChip:
          return slot.chip[c.hole];
        case kShotFirstPutt:
          // The round keeps first putts as separate length and flags arrays, so they are joined
          // here to compare like the other shots.
          return {slot.firstPuttLength[c.hole], slot.firstPuttFlags[c.hole]};
        default:
          return more.secondPutt[c.hole];
      }
    }();
    EXPECT_EQ(got.length, c.expected.length);
    EXPECT_EQ(got.flags, c.expected.flags);
    // The kind shown survives closing; the shot reads back as it was entered.
    shots(1, [&](Window* d) {
      EXPECT_EQ(listSelected(d, id::kind), c.kind);
      expectShown(d, c.typed);
      sendCommand(d, cmd::cancel);
    });
  }
  EXPECT_EQ(CbRecordCount(kMoreShotsDb), 1u);  // one record for the player, made once
}

// The limit of 50 is inclusive and is checked both when leaving the chip for another kind and on
// OK. A refusal shows a box, sets the length to 0, and keeps the dialog open with the other fields
// as typed.
TEST_F(ShotEntryScreen, ChipsOverFiftyAreRefused) {
  session().round.slots[0].chip[2].length = 30;
  ASSERT_EQ(saveRound(session().round), WriteResult::saved);
  session().shots.setKind(kShotChip);
  EXPECT_EQ(shots(0,
                  [&](Window* d) {
                    setItemText(d, id::length, u"51");
                    setItemText(d, id::penalties, u"2");
                    choose(d, id::kind, kShotApproach);  // refused: the chip stays shown
                    EXPECT_EQ(listSelected(d, id::kind), kShotChip);
                    EXPECT_EQ(itemText(d, id::length), u"0");
                    EXPECT_EQ(focusedItem(d), id::length);
                    // The refused 51 must not reach the round in memory either, where the 30 saved
                    // earlier still stands.
                    EXPECT_EQ(session().round.slots[0].chip[2].length, 30);
                    setItemText(d, id::length, u"51");
                    sendCommand(d, cmd::ok);
                    EXPECT_FALSE(dialogEnded(d));
                    setItemText(d, id::length, u"50");
                    sendCommand(d, cmd::ok);
                  }),
            1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].number, 7014);
  EXPECT_EQ(stored().slots[0].chip[2].length, 50);
  // The penalties typed before the two refusals are still stored by the OK that succeeds.
  EXPECT_EQ(stored().slots[0].penalties[2], 2);
}

TEST_F(ShotEntryScreen, AnOverLongChipFromGpsIsGivenBackWhenNotCorrected) {
  // Yes: the golfer corrects the length; No: the screen closes with 7 and nothing is stored.
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    boxes.clear();
    // Queued before the dialog opens, because the question comes up while the OK command is being
    // handled.
    answers = {answer};
    session().shots.setKind(kShotChip);
    session().shots.setPending(kShotChip, 64);
    const intptr_t result = shots(kShotEntryFromGps, [&](Window* d) {
      EXPECT_EQ(selectedData(d, id::player), 0);
      EXPECT_EQ(itemText(d, id::length), u"64");
      setItemText(d, id::penalties, u"1");
      sendCommand(d, cmd::ok);
      if (answer == IDYES) {
        EXPECT_FALSE(dialogEnded(d));
        EXPECT_EQ(itemText(d, id::length), u"0");
        sendCommand(d, cmd::cancel);
      }
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].number, 7015);
    // After Yes the dialog stays open and the 0 comes from the Cancel sent above; after No the
    // screen closes itself with its own code, which lets the caller tell the two apart.
    EXPECT_EQ(result, answer == IDYES ? 0 : kShotEntryChipDeclined);
    EXPECT_EQ(stored().slots[0].penalties[2], 0);
    EXPECT_EQ(session().round.slots[0].chip[2].length, 0);
    // The measured length is used up by either answer, so the next opening does not offer 64
    // again.
    EXPECT_FALSE(session().shots.hasPending(kShotChip));
  }
}

// On a par 4 a missing drive or approach is filled in as the hole's length less the other shot:
// 400 - 150 shows a drive of 250, and 400 - 230 an approach of 170. The par 5 shows nothing, since
// more shots may lie between the two.
TEST_F(ShotEntryScreen, LengthsComeFromGpsOrFromTheOtherShotOnPar4s) {
  RoundRecord& round = session().round;
  round.slots[0].approach[2].length = 150;  // par 4 of 400
  round.slots[0].approach[1].length = 150;  // par 5
  round.slots[0].drive[3].length = 340;     // par 4 of 380
  round.slots[1].drive[2].length = 230;
  ASSERT_EQ(saveRound(round), WriteResult::saved);
  struct Case {
    int hole, slot;
    ShotKind kind;
    const char16_t* shown;
  };
  const Case cases[] = {{2, 0, kShotDrive, u"250"},
                        {1, 0, kShotDrive, u""},
                        {3, 0, kShotApproach, u""},  // 40 left: a chip, not an approach
                        {2, 1, kShotApproach, u"170"}};
  for (const Case& c : cases) {
    session().setHole(c.hole);
    session().shots.setKind(c.kind);
    shots(c.slot, [&](Window* d) {
      EXPECT_EQ(itemText(d, id::length), c.shown) << c.hole << " " << c.kind;
      sendCommand(d, cmd::cancel);
    });
  }
  // A length measured by GPS replaces the stored one, once.
  session().setHole(2);
  session().shots.setKind(kShotFairway1);
  session().shots.setPending(kShotFairway1, 212);
  shots(kShotEntryFromGps, [](Window* d) {
    EXPECT_EQ(itemText(d, id::length), u"212");
    // Leaving the kind and coming back makes the screen load the shot anew, after the GPS length
    // has been taken.
    choose(d, id::kind, kShotDrive);
    choose(d, id::kind, kShotFairway1);
    EXPECT_EQ(itemText(d, id::length), u"212");  // now the shot's own, in memory
    sendCommand(d, cmd::ok);
  });
  EXPECT_FALSE(session().shots.hasPending(kShotFairway1));
  MoreShotsRecord more{};
  ASSERT_EQ(CbReadRecord(kMoreShotsDb, &more, sizeof more, stored().slots[0].moreShotsId), 1);
  EXPECT_EQ(more.fairway1[2].length, 212);
}

TEST_F(ShotEntryScreen, CancelDropsEveryChange) {
  const RoundRecord before = stored();
  session().shots.setKind(kShotSecondPutt);
  EXPECT_EQ(shots(1,
                  [](Window* d) {
                    setItemText(d, id::length, u"4");
                    choose(d, id::kind, kShotDrive);  // the putt goes into memory
                    setItemText(d, id::length, u"260");
                    chooseData(d, id::player, 2);  // the drive too
                    setItemText(d, id::penalties, u"3");
                    sendCommand(d, cmd::cancel);
                  }),
            0);
  // Compares the whole round byte for byte, so a change left in any slot, or a new extra record
  // id, would show. The session's round equals the stored one at the start, which makes the stored
  // copy a valid reference.
  EXPECT_EQ(0, std::memcmp(&before, &session().round, sizeof before));
  // The second putt belongs in an extra record, which must not be created before OK.
  EXPECT_EQ(CbRecordCount(kMoreShotsDb), 0u);
}

TEST_F(ShotEntryScreen, ResultAndMissRuleOutEachOther) {
  shots(0, [](Window* d) {
    // These two are set silently, giving a miss in both lists for the result's handler to clear.
    listSelect(d, id::direction, 1);
    listSelect(d, id::reach, 2);
    choose(d, id::result, 1);
    EXPECT_EQ(listSelected(d, id::direction), 0);
    EXPECT_EQ(listSelected(d, id::reach), 0);
    choose(d, id::direction, 1);
    EXPECT_EQ(listSelected(d, id::result), 0);
    sendCommand(d, cmd::cancel);
  });
}

TEST_F(ShotEntryScreen, AnotherPlayerBringsTheirBagAndKeepsTheShotShownBefore) {
  // Collected inside the dialog and compared after it closes: the entry for no club, then the
  // driver, 7 iron and putter of Bob's bag.
  std::vector<int> bobs;
  shots(1, [&](Window* d) {
    EXPECT_EQ(listCount(d, id::player), 3);
    EXPECT_EQ(listCount(d, id::club), kClubTableSize);  // Ann's bag of 0: every club
    setItemText(d, id::length, u"240");
    chooseData(d, id::player, 2);
    for (int l = 0; l < listCount(d, id::club); ++l) bobs.push_back(int(listData(d, id::club, l)));
    // Ann's 240 must not carry over to Bob, who has neither a drive nor an approach on this hole
    // to work a length out from.
    EXPECT_EQ(itemText(d, id::length), u"");
    sendCommand(d, cmd::ok);
  });
  EXPECT_EQ(bobs, (std::vector<int>{0, 1, 14, kPutterCode}));
  // OK is sent while Bob is shown, yet Ann's drive is saved too, under her own slot.
  EXPECT_EQ(stored().slots[1].drive[2].length, 240);
}

TEST_F(ShotEntryScreen, ClubsChangesTheBagAtOnce) {
  shots(2, [this](Window* d) {
    // The hook for the inner dialog has to be set before the clubs command, since that dialog runs
    // to its end within sendCommand.
    onNextDialog([](Window* clubs) {
      EXPECT_EQ(templateNumber(clubs), dlg::clubs);
      checkItem(clubs, ids::clubs::box(3), true);  // the 3-wood
      sendCommand(clubs, cmd::ok);
    });
    sendCommand(d, cmd::clubs);
    // Bob's four entries plus the 3-wood: the list is refilled as soon as the clubs dialog closes.
    EXPECT_EQ(listCount(d, id::club), 5);
    sendCommand(d, cmd::cancel);
  });
  // Read back from the store after shot entry was cancelled: the bag is saved by the clubs
  // dialog's own OK, and Cancel here does not undo it.
  PlayerRecord bob{};
  ASSERT_EQ(loadPlayer(session().round.slots[2].playerId, bob), 1);
  EXPECT_TRUE(clubInBag(bob.clubsInBag, 3));
}

}  // namespace
}  // namespace cb
