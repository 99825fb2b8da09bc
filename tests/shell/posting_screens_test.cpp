// Post Round and hole history as the golfer reaches them (the round list's "Post", the hole
// view's "Hole History"), and the command-line tool giving the same figures for the same round.
#include "stats/screens/posting_screens.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "records/course_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "rounds/round_list.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "stats/hole_history.h"
#include "stats/posting.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/run_program.h"
#include "support/sample_records.h"
#include "text/strings.h"
#include "text/times.h"

namespace cb {
namespace {

namespace post = ids::posting;
namespace history = ids::holeHistory;

// Par of the eighteen holes, indexed from 0 and shared by both tees. It adds up to 36 on each
// nine, and the fourth hole, index 3, is a par 5.
constexpr uint8_t kPar[18] = {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 3, 4, 5, 4, 4, 3, 4, 5};

using CliRun = test::ProgramRun;
using test::runCli;

// The raw text of a top-level JSON value: "key": VALUE up to the next comma, ] or }.
std::string jsonField(const std::string& json, const std::string& key) {
  // The marker includes the colon and one space, so this depends on the tool's exact spacing. The
  // first match in the text wins, whatever level it is on.
  const std::string marker = "\"" + key + "\": ";
  const size_t at = json.find(marker);
  // No real value looks like this, so a missing key fails the caller's comparison with a readable
  // message.
  if (at == std::string::npos) return "<missing>";
  const size_t start = at + marker.size();
  size_t end = start;
  if (json[start] == '[') {
    // The closing bracket is kept, and commas inside the array do not end it: "scores" comes back
    // as [5, 7, 8, 9]. A nested array would be cut at its first closing bracket.
    end = json.find(']', start) + 1;
  } else if (json[start] == '"') {
    end = json.find('"', start + 1) + 1;
  } else {
    while (end < json.size() && json[end] != ',' && json[end] != '}') ++end;
  }
  // Strings keep their quotation marks, which is why callers compare dates with escaped quotes
  // around them.
  return json.substr(start, end - start);
}

// Adds the quotes but escapes nothing, so it suits text without quotation marks or backslashes,
// such as the names and labels used here.
std::string quoted(const std::u16string& text) { return "\"" + wideToUtf8(text) + "\""; }

// Gives each test a store with one two-tee course, the owner renamed, and two more players. Tests
// add their own rounds, usually through storeRound, and then drive the screens or run the tool on
// the same data directory.
class PostingScreensTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writeRoundOptions(0);
    // Fixes the time at 8:00 on 20 June 2025, so rounds stamped with timeNow() and the later date
    // checks do not depend on the day the test runs.
    setClockOverride(secondsFromSystemTime({2025, 6, 20, 8, 0, 0}));
    CourseRecord course = blankCourse();
    toNarrow(u"Heron Bay", course.name, sizeof course.name);
    toNarrow(u"Blue", course.teeName[0], sizeof course.teeName[0]);
    toNarrow(u"Red", course.teeName[1], sizeof course.teeName[1]);
    for (int t = 0; t < 2; ++t) {
      for (int h = 0; h < 18; ++h) {
        course.par[t][h] = kPar[h];
        course.holeHandicap[t][h] = uint8_t(h + 1);
        // A par 4 is 400 long on tee 0 and 370 on tee 1, so the two tees differ in length as well
        // as rating.
        course.length[t][h] = uint16_t(100 * kPar[h] - 30 * t);
      }
      // Summed after the inner loop, once the tee's eighteen pars are in place.
      course.teeTotalPar[t] = sumOfPars(course, t);
    }
    // Ratings are held in tenths: 724 shows as "72.4". Each tee is rated under one second index, 0
    // for Blue and 1 for Red. Joan, added below with sex 1, plays tee 1 and is expected to show
    // 70.5 and 122.
    course.rating[0][0] = 724;
    course.slope[0][0] = 131;
    course.rating[1][1] = 705;
    course.slope[1][1] = 122;
    // A failed save leaves 0 here, and the assertion below stops the setup before any round refers
    // to a course that does not exist.
    courseId = isSaved(addCourse(course)) ? course.id : 0;
    ASSERT_NE(courseId, 0u);
    PlayerRecord owner{};
    ASSERT_EQ(loadPlayer(kOwnerId, owner), 1);
    toNarrow(u"Sam Carter", owner.name, sizeof owner.name);
    toNarrow(u"Sam", owner.cardName, sizeof owner.cardName);
    ASSERT_EQ(updatePlayer(owner), WriteResult::saved);
    tom = test::addPlayer({.card = u"Tom", .name = u"Tom Kite", .keepInList = true});
    joan = test::addPlayer({.card = u"Joan", .name = u"Joan Ellis", .sex = 1, .keepInList = true});
  }
  void TearDown() override {
    // The clock is shared state, so it is put back before the base fixture finishes and the fixed
    // date does not reach later tests.
    setClockOverride(0);
    UiTest::TearDown();
  }

  // Tom in slot 0 (tee 0), the owner in slot 1 (tee 0), Joan in slot 3 (tee 1, a plus handicap),
  // fourteen holes played with a few blow-ups.
  RoundRecord storeRound(uint32_t start) {
    // Both nines and the round's defaults come from newRoundRecord; the loops below replace
    // players, handicaps and scores.
    RoundRecord r = newRoundRecord(courseId, 0, 0, 0);
    r.startTime = start;
    // A player id of 0 marks an empty slot, so slots 2 and 4 are unused. The gap at slot 2 makes
    // list positions differ from slot numbers.
    const uint32_t players[kSlotCount] = {tom, kOwnerId, 0, joan, 0};
    const int handicaps[kSlotCount] = {24, 11, 0, -2, 0};
    for (int s = 0; s < kSlotCount; ++s) {
      r.slots[s].playerId = players[s];
      r.slots[s].courseHandicap = int8_t(handicaps[s]);
    }
    r.slots[3].tee = 1;
    for (int h = 0; h < 14; ++h) {
      // A bogey on each hole, except the fourth, where 5 + 1 + 6 gives 12: a score high enough for
      // a limit to bite.
      r.slots[0].gross[h] = uint8_t(kPar[h] + 1 + (h == 3 ? 6 : 0));
      // Par, with four over on holes 1, 5, 9 and 13, giving 8, 8, 9 and 9. These are the scores
      // the adjusted figure has to cut.
      r.slots[1].gross[h] = uint8_t(kPar[h] + (h % 4 == 0 ? 4 : 0));
      // Hole 3 is tested first and gets 6 on a par 3. Holes 1, 4, 7, 10 and 13 are birdies and the
      // rest pars.
      r.slots[3].gross[h] = uint8_t(kPar[h] + (h == 2 ? 3 : h % 3 == 0 ? -1 : 0));
    }
    // An ASSERT cannot be used in a function that returns a value, so a failed save is reported
    // and the test goes on. Callers use the id in the returned record.
    EXPECT_EQ(addRound(r, 0), WriteResult::saved);
    return r;
  }

  // Chooses an entry of a spinner list as the golfer does.
  static void choose(Window* d, int list, int index) {
    // Selecting and notifying are two steps. As with a Win32 combo box, a selection made from code
    // is followed by an explicit CBN_SELCHANGE so that the dialog recalculates.
    listSelect(d, list, index);
    sendMessage(d, WM_COMMAND, makeCommand(list, CBN_SELCHANGE));
  }
  // Finds the entry by the slot number stored with it. For the usual round slot 3 is entry 2,
  // because slot 2 is empty; a slot that is not listed gives -1.
  static int itemOfSlot(Window* d, int slot) {
    for (int i = 0; i < listCount(d, post::players); ++i)
      if (listData(d, post::players, i) == slot) return i;
    return -1;
  }

  uint32_t courseId = 0, tom = 0, joan = 0;
};

TEST_F(PostingScreensTest, PostFromTheRoundListShowsTheOwnerAndKeepsTheMethodAndTheNumber) {
  const RoundRecord r = storeRound(secondsFromSystemTime({2025, 5, 17, 9, 0, 0}));
  showRoundList();
  Window* list = mainView();
  ASSERT_EQ(lvRowCount(list, ids::roundList::list), 1);
  bool shown = false;
  // Installed before the command is sent, because the dialog runs inside sendCommand. The flag is
  // set first, so the check afterwards can tell a dialog that never opened from one whose checks
  // failed.
  onNextDialog([&](Window* d) {
    shown = true;
    ASSERT_EQ(templateNumber(d), dlg::posting);
    // The players of the round in slot order, the owner's entry chosen.
    ASSERT_EQ(listCount(d, post::players), 3);
    EXPECT_EQ(listText(d, post::players, 0), u"Tom Kite");
    EXPECT_EQ(listText(d, post::players, 1), u"Sam Carter");
    // Entry 1 is the owner, in slot 1, so the default follows the owner and not the first entry.
    EXPECT_EQ(listSelected(d, post::players), 1);
    EXPECT_EQ(listCount(d, post::escMethod), 3);
    EXPECT_EQ(listText(d, post::escMethod, 2), u"WHS");
    EXPECT_EQ(listSelected(d, post::escMethod), 0);
    EXPECT_EQ(itemText(d, post::date), formatShortDate(r.startTime));
    EXPECT_EQ(itemText(d, post::course), u"Heron Bay");
    EXPECT_EQ(itemText(d, post::rating), u"72.4");
    EXPECT_EQ(itemText(d, post::slope), u"131");
    EXPECT_EQ(itemText(d, post::handicap), u"11");
    // Slot 0 is Tom's, so the number may be anyone's: it stays in sight.
    EXPECT_TRUE(isItemVisible(d, post::memberNumber));
    // The expected figures come from postingFigures itself. These checks show that the screen
    // passes the right slot and method and displays the result; they do not prove the calculation.
    const auto sam = postingFigures(r, session().course, 1, EscMethod::usga);
    EXPECT_EQ(itemInt(d, post::gross), sam->gross);
    EXPECT_EQ(itemInt(d, post::adjusted), sam->adjusted);
    // Guards against a method that changes nothing: the four blow-up holes must bring the adjusted
    // score below the gross.
    EXPECT_LT(sam->adjusted, sam->gross);

    // Joan, a plus player on the red tee: her rating and slope, and bogey at most under RCGA.
    choose(d, post::players, itemOfSlot(d, 3));
    choose(d, post::escMethod, 1);
    // The record holds -2 for a plus handicap, and the screen turns the sign round.
    EXPECT_EQ(itemText(d, post::handicap), u"+2");
    EXPECT_EQ(itemText(d, post::rating), u"70.5");
    EXPECT_EQ(itemText(d, post::slope), u"122");
    EXPECT_EQ(itemInt(d, post::adjusted),
              postingFigures(r, session().course, 3, EscMethod::rcga)->adjusted);
    // Tom under net double bogey.
    choose(d, post::players, itemOfSlot(d, 0));
    choose(d, post::escMethod, 2);
    EXPECT_EQ(itemInt(d, post::adjusted),
              postingFigures(r, session().course, 0, EscMethod::whs)->adjusted);
    // Thirteen characters are typed; the first ten, CA-1234567, are what the store must hold after
    // OK.
    typeText(d, post::memberNumber, u"CA-1234567890");  // held to ten characters
    sendCommand(d, cmd::ok);
  });
  // Returns after the hook has pressed OK and the dialog has closed, so the settings read below
  // are the saved ones.
  sendCommand(list, cmd::postRound);
  EXPECT_TRUE(shown);
  EXPECT_EQ(beeps(), 0);
  // The last method chosen in the dialog, entry 2, is the one kept.
  EXPECT_EQ(storedEscMethod(), EscMethod::whs);
  EXPECT_EQ(storedMemberNumber(), u"CA-1234567");
}

TEST_F(PostingScreensTest, TheOwnersNumberHidesForOthersAndCancelKeepsEverything) {
  RoundRecord r = storeRound(0);
  // Only the player ids change places. Scores and handicaps stay with their slots, so the owner
  // now has the 24 handicap and the 12 on the fourth hole.
  std::swap(r.slots[0].playerId, r.slots[1].playerId);  // the owner in slot 0
  ASSERT_EQ(saveRound(r), WriteResult::saved);
  ASSERT_EQ(storeMemberNumber(u"77"), WriteResult::saved);
  ASSERT_EQ(writeDwordSetting(kEscMethodValue, 1), 1);  // a store from before WHS
  // The round is loaded into the session after the edits are saved, because this test opens the
  // dialog directly instead of going through the round list.
  ASSERT_EQ(loadSelectedRound(session(), r.id, true), 1);
  onNextDialog([&](Window* d) {
    EXPECT_EQ(listSelected(d, post::players), 0);
    EXPECT_EQ(listSelected(d, post::escMethod), 1);  // RCGA, as stored
    EXPECT_EQ(itemText(d, post::date), u"");         // never started
    EXPECT_EQ(itemText(d, post::memberNumber), u"77");
    EXPECT_TRUE(isItemVisible(d, post::memberNumber));
    choose(d, post::players, 1);
    // With the owner in slot 0 the stored number is known to be the owner's, so it is hidden for
    // another player. In the previous test slot 0 was Tom's and the field stayed visible.
    EXPECT_FALSE(isItemVisible(d, post::memberNumber));
    EXPECT_FALSE(isItemVisible(d, post::memberLabel));
    // The text is kept so that it can be compared after the next selection fails to load its
    // player.
    const std::u16string tomsGross = itemText(d, post::gross);
    // A player that cannot be read leaves the figures as they were.
    ASSERT_EQ(CbDeleteRecord(kPlayerDb, joan), 1);
    choose(d, post::players, 2);
    EXPECT_EQ(itemText(d, post::gross), tomsGross);
    // Method and number are both altered before Cancel, so the checks after the dialog would catch
    // either one being saved.
    choose(d, post::escMethod, 2);
    setItemText(d, post::memberNumber, u"99");
    sendCommand(d, cmd::cancel);
  });
  // Cancel ends the dialog with 0.
  EXPECT_EQ(open(dlg::posting, mainView()), 0);
  EXPECT_EQ(storedMemberNumber(), u"77");
  // The fallback of 9 differs from the stored 1, so a setting that had been lost would not pass as
  // unchanged.
  EXPECT_EQ(readDwordSetting(kEscMethodValue, 9), 1u);
}

TEST_F(PostingScreensTest, ThePostingToolGivesTheScreensFigures) {
  const RoundRecord r = storeRound(secondsFromSystemTime({2025, 5, 17, 9, 0, 0}));
  ASSERT_EQ(loadSelectedRound(session(), r.id, true), 1);
  // The three occupied slots under each method. For every pair the dialog's fields are assembled
  // into the JSON line that the tool must print.
  for (int slot : {0, 1, 3}) {
    for (int method = 0; method < kEscMethodCount; ++method) {
      // Lives outside the hook because the dialog is gone when the tool runs. If no dialog opened
      // it would stay empty and the comparison would fail.
      std::string screen;
      onNextDialog([&](Window* d) {
        choose(d, post::players, itemOfSlot(d, slot));
        choose(d, post::escMethod, method);
        // Read from the record, since the signed number and the displayed text differ: Joan has -2
        // here and "+2" on the screen.
        const int handicap = r.slots[slot].courseHandicap;
        const std::u16string rating = itemText(d, post::rating);
        const std::u16string slope = itemText(d, post::slope);
        // The whole output is compared, so field order, spacing and the final newline matter. The
        // rating is a quoted string, the slope a bare number, and an empty field of either becomes
        // null.
        screen = "{\"round\": " + std::to_string(r.id) + ", \"slot\": " + std::to_string(slot) +
                 ", \"date\": \"2025-05-17\", \"course\": " + quoted(itemText(d, post::course)) +
                 ", \"rating\": " + (rating.empty() ? "null" : quoted(rating)) +
                 ", \"slope\": " + (slope.empty() ? "null" : wideToUtf8(slope)) +
                 ", \"handicap\": " + quoted(itemText(d, post::handicap)) +
                 ", \"courseHandicap\": " + std::to_string(handicap) +
                 ", \"method\": " + quoted(listText(d, post::escMethod, method)) +
                 ", \"gross\": " + wideToUtf8(itemText(d, post::gross)) +
                 ", \"adjusted\": " + wideToUtf8(itemText(d, post::adjusted)) + "}\n";
        // Leaving with Cancel keeps the chosen method out of the settings, so each tool run below
        // depends on its own --esc argument.
        sendCommand(d, cmd::cancel);
      });
      open(dlg::posting, mainView());
      // Indexed by the same number as the dialog's method list, so the names must stay in that
      // order.
      static const char* kNames[] = {"usga", "rcga", "whs"};
      const CliRun run = runCli("--data " + dir().path() + " post " + std::to_string(r.id) + " " +
                                std::to_string(slot) + " --esc " + kNames[method] + " --json");
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, screen) << "slot " << slot << " method " << method;
    }
  }
  // Without --esc the tool takes the stored method; the text form names it.
  ASSERT_EQ(storeEscMethod(EscMethod::rcga), WriteResult::saved);
  // Slot 1 is the owner's. With no method on the command line, the RCGA stored just above must
  // appear.
  CliRun text = runCli("--data " + dir().path() + " post " + std::to_string(r.id) + " 1");
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("ESC method:      RCGA"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Sam Carter"), std::string::npos) << text.out;
  // What it refuses: an empty slot, a slot beyond the five, a round that is not there, a method
  // it does not know.
  for (const std::string& args :
       {std::to_string(r.id) + " 2", std::to_string(r.id) + " 5", std::string("999 0")})
    EXPECT_EQ(runCli("--data " + dir().path() + " post " + args).status, 1) << args;
  // An unknown method is a usage error with status 2, while a bad slot or round above gives status
  // 1.
  EXPECT_EQ(
      runCli("--data " + dir().path() + " post " + std::to_string(r.id) + " 0 --esc ega").status,
      2);
}

TEST_F(PostingScreensTest, HoleHistoryFromTheHoleViewAgreesWithTheTool) {
  // Tom's rounds on the course, the open one last: the 4th hole (par 5) in 5, 7, 8 and 9, with
  // putts kept on the first two (the first a green in regulation) and the drive on three.
  const int scores[] = {5, 7, 8};
  // The rounds fall on 10, 17 and 24 April. The first date shown later must be the 10th.
  for (int i = 0; i < 3; ++i) {
    RoundRecord old = newRoundRecord(courseId, 0, 0, 0);
    old.startTime = secondsFromSystemTime({2025, 4, 10 + 7 * i, 9, 0, 0});
    old.slots[0].playerId = tom;
    old.slots[0].gross[3] = uint8_t(scores[i]);
    // The third round keeps no putts, yet the next line still stores 4 for it. If the mask were
    // ignored, the putting average would be 3.0 instead of 2.5.
    old.puttsMask = i == 2 ? 0 : kAllSlotsPutt;
    old.slots[0].putts[3] = uint8_t(2 + i);
    // One fairway hit and two misses to the left, which become "Fairways hit" 1 of 3 below.
    old.slots[0].drive[3].flags = uint16_t(i == 0 ? kShotResultFairway | 1 : kShotMissLeft | 1);
    ASSERT_EQ(addRound(old, 0), WriteResult::saved);
  }
  RoundRecord other = newRoundRecord(courseId, 0, 0, 0);  // the owner's: not Tom's history
  other.startTime = timeNow();
  // If this round were counted, the best score would be 4 and the number of rounds 5.
  other.slots[0].gross[3] = 4;
  ASSERT_EQ(addRound(other, 0), WriteResult::saved);
  RoundRecord open = storeRound(secondsFromSystemTime({2025, 6, 20, 7, 0, 0}));
  // Replaces the 12 that storeRound gives Tom on this hole, so the worst score must be 9.
  open.slots[0].gross[3] = 9;
  // Clears the bit of slot 0, Tom's, and leaves the other players' putts on.
  open.puttsMask = kAllSlotsPutt & ~1;  // Tom keeps no putts today
  ASSERT_EQ(saveRound(open), WriteResult::saved);
  ASSERT_TRUE(resumeRound(open.id));
  Window* view = mainView();
  ASSERT_EQ(templateNumber(view), dlg::holeView);
  // Entry 3 is the fourth hole. The notification after it makes the view move there, and the
  // history command then opens for that hole.
  listSelect(view, ids::holeView::holeList, 3);
  sendMessage(view, WM_COMMAND, makeCommand(ids::holeView::holeList, CBN_SELCHANGE));

  // Texts and figures are copied out while the dialog is open, because its fields and its state
  // cannot be read once it has closed.
  HoleHistory seen;
  std::u16string caption, rounds, par, best, worst, average, putts, girPutts, first, last;
  onNextDialog([&](Window* d) {
    EXPECT_EQ(templateNumber(d), dlg::holeHistory);
    caption = itemText(d, history::caption);
    rounds = itemText(d, history::rounds);
    par = itemText(d, history::par);
    best = itemText(d, history::best);
    worst = itemText(d, history::worst);
    average = itemText(d, history::average);
    putts = itemText(d, history::putts);
    girPutts = itemText(d, history::girPutts);
    first = itemText(d, history::firstDate);
    last = itemText(d, history::lastDate);
    if (const HoleHistory* h = stateOf<HoleHistory>(d)) seen = *h;
    rotateScreen();  // the figures stand; the drawings follow the other layout
    // The template number proves the layout really changed before the figures are compared again.
    EXPECT_EQ(templateNumber(d), landscapeOf(dlg::holeHistory));
    EXPECT_EQ(itemText(d, history::rounds), rounds);
    rotateScreen();
    sendCommand(d, cmd::ok);
  });
  sendCommand(view, cmd::holeHistory);
  EXPECT_EQ(caption, u"Hole 4");
  EXPECT_EQ(rounds, u"4");
  EXPECT_EQ(par, u"5");
  EXPECT_EQ(best, u"5");
  EXPECT_EQ(worst, u"9");
  EXPECT_EQ(average, u" 7.3");  // 7.25, rounded up
  EXPECT_EQ(putts, u" 2.5");    // the two rounds that kept putts: 2 and 3
  // Five strokes less two putts reach the green in three, which is regulation on a par 5. The
  // seven with three putts took four, so only the first round counts.
  EXPECT_EQ(girPutts, u" 2.0");
  EXPECT_EQ(first, formatShortDate(secondsFromSystemTime({2025, 4, 10, 9, 0, 0})));
  EXPECT_EQ(last, formatShortDate(open.startTime));

  // The tool takes the hole as the golfer counts it, 4, where the list selection above used index
  // 3.
  const CliRun run =
      runCli("--data " + dir().path() + " history " + std::to_string(open.id) + " 4 --json");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(jsonField(run.out, "hole"), "4");
  // Compared with the texts read from the screen, so the two must agree with each other and not
  // just with constants here.
  EXPECT_EQ(jsonField(run.out, "par"), wideToUtf8(par));
  EXPECT_EQ(jsonField(run.out, "rounds"), wideToUtf8(rounds));
  EXPECT_EQ(jsonField(run.out, "best"), wideToUtf8(best));
  EXPECT_EQ(jsonField(run.out, "worst"), wideToUtf8(worst));
  // The tool gives the exact mean, 29 / 4, where the screen rounds it to one decimal.
  EXPECT_EQ(jsonField(run.out, "average"), "7.25");
  EXPECT_EQ(jsonField(run.out, "avePutts"), "2.5");
  EXPECT_EQ(jsonField(run.out, "avePuttsGir"), "2");
  // Oldest round first, with the open round last.
  EXPECT_EQ(jsonField(run.out, "scores"), "[5, 7, 8, 9]");
  EXPECT_EQ(jsonField(run.out, "firstDate"), "\"2025-04-10\"");
  EXPECT_EQ(jsonField(run.out, "lastDate"), "\"2025-06-20\"");
  // The rows the screen paints, as the tool gives them.
  std::string rows = "\"rows\": [";
  for (const HoleHistoryRow& row : seen.rows()) {
    // The row labelled 7500 must come first: it is the one written without a separating comma.
    rows += (row.label == 7500 ? "" : ", ") + std::string("{\"label\": ") +
            quoted(loadText(row.label)) + ", \"count\": " + std::to_string(row.count) +
            ", \"outOf\": " + std::to_string(row.outOf) + "}";
  }
  // The added bracket closes the array, so extra rows in the tool's output fail as well as missing
  // ones.
  EXPECT_NE(run.out.find(rows + "]"), std::string::npos) << rows << "\n" << run.out;
  EXPECT_NE(run.out.find("{\"label\": \"Fairways hit\", \"count\": 1, \"outOf\": 3}"),
            std::string::npos)
      << run.out;
  // Holes outside 1..18 and unknown rounds are refused.
  for (const std::string& args :
       {std::to_string(open.id) + " 0", std::to_string(open.id) + " 19", std::string("999 4")})
    EXPECT_EQ(runCli("--data " + dir().path() + " history " + args).status, 1) << args;
  const CliRun text =
      runCli("--data " + dir().path() + " history " + std::to_string(open.id) + " 4");
  EXPECT_EQ(text.status, 0);
  // The text form uses the screen's rounded, padded average, hence the two spaces before 7.3.
  EXPECT_NE(text.out.find("Rounds: 4  Best: 5  Ave:  7.3  Worst: 9"), std::string::npos)
      << text.out;
}

TEST_F(PostingScreensTest, HoleHistoryNeedsARoundAndAHole) {
  // Neither opens: no round has been loaded, then a hole beyond the eighteen.
  setDialogHook([](Window* d) {
    ADD_FAILURE() << "dialog " << templateNumber(d) << " opened";
    // The unexpected dialog is ended at once, so the test records a failure instead of waiting in
    // it.
    endDialog(d, 0);
  });
  // An empty record stands for no round loaded; the command must answer with a beep and open
  // nothing.
  session().round = RoundRecord{};
  runCommand(cmd::holeHistory, mainWindow(), 3);
  EXPECT_EQ(beeps(), 1);
  const RoundRecord r = storeRound(timeNow());
  ASSERT_EQ(loadSelectedRound(session(), r.id, true), 1);
  // The hole parameter counts from 0, so 18 asks for a nineteenth hole. The beep count adds up,
  // hence 2 after this second refusal.
  runCommand(cmd::holeHistory, mainWindow(), 18);
  EXPECT_EQ(beeps(), 2);
  bool opened = false;
  // Takes the place of the failing hook for the one dialog that is expected.
  onNextDialog([&](Window* d) {
    opened = true;
    EXPECT_EQ(itemText(d, history::caption), u"Hole 18");
    sendCommand(d, cmd::ok);
  });
  // The highest valid index, 17, opens as "Hole 18".
  runCommand(cmd::holeHistory, mainWindow(), 17);
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace cb
