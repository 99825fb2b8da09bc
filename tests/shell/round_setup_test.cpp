// From an empty store to a round in the list, only through the screens, as a golfer does it on
// the first day: a course with two tees typed in, two golfers, a new round with both; then the
// round is read back by the command-line tool.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include "courses/screens/course_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/session.h"
#include "platform/locale.h"
#include "players/screens/player_screens.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "rounds/screens/round_screens.h"
#include "rounds/screens/round_views.h"
#include "shell/ui_fixture.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/run_program.h"

namespace cb {
namespace {

namespace editor = ids::courseEditor;
namespace tee = ids::teeEditor;
namespace field = ids::playerFields;
namespace golfers = ids::golferList;
namespace view = ids::roundPlayers;
namespace choose = ids::choosePlayer;

class RoundSetup : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    writeRoundOptions(0);  // yards; the first start's question was answered
    // Each modal screen that opens runs the next step of the script.
    setDialogHook([this](Window* d) {
      if (script.empty()) {
        ADD_FAILURE() << "an unexpected screen " << templateNumber(d);
        endDialog(d, 0);
        return;
      }
      auto step = std::move(script.front());
      script.pop_front();
      step(d);
    });
  }
  void then(std::function<void(Window*)> step) { script.push_back(std::move(step)); }

  // One tee typed in full: ratings, slopes, and every hole's length, par and stroke index.
  void typeTee(Window* t, int baseLength, int slope) {
    typeText(t, tee::rating(0), u"71");
    typeText(t, tee::tenth(0), u"4");
    typeText(t, tee::slope(0),
             std::u16string(u"1") + char16_t(u'0' + slope / 10 % 10) + char16_t(u'0' + slope % 10));
    for (int h = 0; h < 18; ++h) {
      const int par = h % 9 == 2 || h % 9 == 6 ? 3 : h % 9 == 4 ? 5 : 4;
      setItemText(t, tee::length(h), utf8ToWide(std::to_string(baseLength + 10 * h)));
      setItemText(t, tee::par(h), utf8ToWide(std::to_string(par)));
      setItemText(t, tee::strokeIndex(h), utf8ToWide(std::to_string((h * 7) % 18 + 1)));
    }
    sendCommand(t, cmd::ok);
  }

  std::deque<std::function<void(Window*)>> script;
};

TEST_F(RoundSetup, ACourseTwoGolfersAndARoundFromAnEmptyStore) {
  showRoundList();
  Window* list = mainView();
  ASSERT_NE(list, nullptr);

  // The course library: Add, the editor with two tees, each tee typed in.
  then([&](Window* courses) {
    then([&](Window* e) {
      typeText(e, editor::name, u"Lakeside Links");
      typeText(e, editor::city, u"Lakeside");
      typeText(e, editor::teeName(0), u"Blue");
      typeText(e, editor::teeName(1), u"White");
      then([&](Window* t) { typeTee(t, 300, 31); });
      sendCommand(e, cmd::tees1);
      then([&](Window* t) { typeTee(t, 280, 25); });
      sendCommand(e, cmd::tees1 + 1);
      answers = {IDNO, IDNO};  // nothing more to enter
      sendCommand(e, cmd::ok);
    });
    sendCommand(courses, cmd::addCourse);
    sendCommand(courses, cmd::ok);
  });
  sendCommand(list, cmd::courses);
  ASSERT_EQ(CbRecordCount(kCourseDb), 1u);

  // Two golfers.
  then([&](Window* g) {
    for (const char16_t* name : {u"Ann Lee", u"Bob Ray"}) {
      then([name](Window* p) {
        setItemText(p, field::name, name);
        setItemText(p, field::cardName, std::u16string(name).substr(0, 3));
        listSelect(p, field::type, fixedHandicap);
        sendCommand(p, field::type, CBN_SELCHANGE);
        setItemText(p, field::value, name[0] == u'A' ? u"12" : u"+2");
        sendCommand(p, cmd::ok);
      });
      sendCommand(g, cmd::addGolfer);
    }
    EXPECT_EQ(lvRowCount(g, golfers::list), 3);  // the owner and the two
    sendCommand(g, cmd::ok);
  });
  sendCommand(list, cmd::golfers);

  // New Round: the course, its White tees, then the players: Ann and Bob in slots 1 and 2.
  sendCommand(list, cmd::newRound);
  Window* newRound = mainView();
  ASSERT_EQ(templateNumber(newRound), dlg::newRound);
  listSelect(newRound, ids::newRound::tees, 1);
  sendCommand(newRound, cmd::ok);
  Window* players = mainView();
  ASSERT_EQ(templateNumber(players), dlg::roundPlayers);
  for (int slot : {1, 2}) {
    then([slot](Window* d) {
      for (int row = 0; row < lvRowCount(d, choose::list); ++row)
        if (lvCell(d, choose::list, row, 0) == (slot == 1 ? u"Ann Lee" : u"Bob Ray"))
          lvSelect(d, choose::list, row);
      sendCommand(d, cmd::ok);
    });
    sendCommand(players, view::name1 + slot);
  }
  const uint32_t round = session().round.id;
  sendCommand(players, cmd::done);
  // A round with company goes on to its games, and from there to the hole view.
  ASSERT_EQ(templateNumber(mainView()), dlg::games);
  sendCommand(mainView(), cmd::ok);
  EXPECT_EQ(templateNumber(mainView()), dlg::holeView);
  EXPECT_TRUE(script.empty());
  std::string shown;
  for (const MessageBoxCall& box : boxes) shown += std::to_string(box.number) + " ";
  EXPECT_LE(boxes.size(), 2u) << "only the editor's questions: " << shown;

  // What the command-line tool reads from the store.
  int status = -1;
  const std::string json = test::cliOutput(
      "--data " + dir().path() + " results " + std::to_string(round) + " --json", &status);
  ASSERT_EQ(status, 0) << json;
  EXPECT_NE(json.find("\"course\": \"Lakeside Links\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"slot\": 1, \"name\": \"Ann\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"slot\": 2, \"name\": \"Bob\""), std::string::npos) << json;
  RoundRecord stored{};
  ASSERT_EQ(loadRound(round, stored), 1);
  EXPECT_EQ(int{stored.slots[1].tee}, 1);
  const int ann = stored.slots[1].courseHandicap, bob = stored.slots[2].courseHandicap;
  EXPECT_NE(json.find("\"name\": \"Ann\", \"courseHandicap\": " + std::to_string(ann)),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"name\": \"Bob\", \"courseHandicap\": " + std::to_string(bob)),
            std::string::npos)
      << json;
  EXPECT_EQ(ann, 12);  // a fixed handicap is the course handicap as it stands
  EXPECT_EQ(bob, -2);  // a plus handicap is stored negative
}

}  // namespace
}  // namespace cb
