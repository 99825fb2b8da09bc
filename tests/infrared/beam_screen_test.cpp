// The waiting screens on the offscreen window layer, with a real transfer on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "courses/screens/course_screens.h"
#include "infrared/beam_session.h"
#include "infrared/screens/beam_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "players/screens/player_screens.h"
#include "shell/ui_fixture.h"
#include "store/store.h"
#include "support/recording_ask.h"
#include "sync/sample_records.h"

namespace cb::test {
namespace {

class Sending : public BeamUi {
 public:
  // Gives up after 1999 turns, so a sender that finds no receiver ends and the test can join its
  // thread.
  bool waiting() override { return ++turns < 2000; }
  void pump() override {}
  void showProgress(const std::u16string&) override {}
  void waitForClose() override {}
  Ask ask() override { return {}; }  // a sender that gets through says nothing
  int turns = 0;
};

// Gives the tests a loopback port twice over: in config for the side a test drives directly on a
// thread, and in the environment for the screens, which are not passed that config.
class BeamScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Port 0 lets the system choose a free one, and the braces end the probe before anyone else
    // listens there.
    uint16_t port = 0;
    { Socket probe = listenTcp("127.0.0.1", 0, 1, &port); }
    config.port = port;
    config.peer = "127.0.0.1";
    setenv("CADDIEBRAIN_BEAM_PORT", std::to_string(port).c_str(), 1);
    setenv("CADDIEBRAIN_BEAM_PEER", "127.0.0.1", 1);
  }
  void TearDown() override {
    // Hooks may capture a test's locals by reference, so none may stay installed once the test has
    // returned.
    setDialogHook(nullptr);
    unsetenv("CADDIEBRAIN_BEAM_PORT");
    unsetenv("CADDIEBRAIN_BEAM_PEER");
    UiTest::TearDown();
  }
  BeamConfig config;
};

TEST_F(BeamScreenTest, ReceivingShowsTheConnectionThenTheResultAndWaitsForClose) {
  PlayerRecord zed{};
  setField(zed.name, sizeof zed.name, "Zed Zimmer");
  setField(zed.cardName, sizeof zed.cardName, "ZED");
  BeamOutcome sent = BeamOutcome::failed;
  // The sender runs beside the test because receiveScreen blocks. The outcome is read after join,
  // which makes the write to it visible.
  std::thread sender([&] {
    Sending ui;
    sent = sendBeam(playerTransfer(zed), ui, config);
  });
  std::u16string progressText;
  std::vector<std::u16string> texts;
  // Runs while the result box is up, when the waiting screen behind it still shows its last
  // progress text.
  setMessageBoxHook([&](const MessageBoxCall& call) {
    texts.push_back(call.text);
    Window* screen = topDialog();
    progressText = itemText(screen, ids::beamWait::text);
    // Posted rather than sent, so the screen handles it after this hook has returned and the
    // result box is gone.
    postMessage(screen, WM_COMMAND, makeCommand(cmd::cancel, BN_CLICKED));  // then "Close"
    return IDOK;
  });
  EXPECT_EQ(receiveScreen(mainWindow(), {}), 1);
  sender.join();
  EXPECT_EQ(sent, BeamOutcome::done);
  EXPECT_EQ(texts, std::vector<std::u16string>{u"Zed Zimmer\n\nPlayer received."});
  EXPECT_EQ(progressText, u"Established infrared connection.");
  // The store already held one player before Zed arrived.
  EXPECT_EQ(CbRecordCount(kPlayerDb), 2u);
}

TEST_F(BeamScreenTest, CancelledSendingClosesAtOnceWithoutAMessage) {
  setDialogHook([](Window* dialog) {
    EXPECT_EQ(templateNumber(dialog), dlg::sendBeam);
    EXPECT_EQ(softKeyText(dialog, 1), u"Cancel");  // the bar carries Cancel, the left key nothing
    EXPECT_EQ(softKeyText(dialog, 0), u"");
    // Queued for the dialog's own message loop, so the cancel comes once the screen is running.
    postMessage(dialog, WM_COMMAND, makeCommand(cmd::cancel, BN_CLICKED));
  });
  PlayerRecord player{};
  // 0 means nothing was sent; no receiver is started in this test.
  EXPECT_EQ(sendPlayerScreen(mainWindow(), player), 0);
  EXPECT_TRUE(boxes.empty());
}

// A handheld waiting to receive, on a thread of its own, that keeps what it was told.
class Receiving : public BeamUi {
 public:
  bool waiting() override { return up; }
  void pump() override {}
  void showProgress(const std::u16string&) override {}
  // Stands in for the user pressing Close: the receiver ends as soon as it has shown its result.
  void waitForClose() override { up = false; }
  Ask ask() override { return user.ask(); }
  std::atomic<bool> up{true};
  RecordingAsk user;
};

TEST_F(BeamScreenTest, SendFromTheCourseListAndTheGolferListArrives) {
  addSampleCourse("Links", 1, true, false);
  addSampleCourse("Abbey", 1, false, false);
  addSamplePlayer("Zed Zimmer", "ZED", false);
  addSamplePlayer("Amy Alder", "AMY", true);
  config.listenHost = "127.0.0.1";
  // Each row names the list dialog, its list control, the send command, the row to pick by its
  // first column and the message the receiver should give.
  struct Case {
    int list, listId, send;
    std::u16string row, arrived;
  } cases[] = {
      {dlg::courseList, ids::courseList::list, cmd::sendCourse, u"Links",
       u"Links\n\nGolf course received."},
      {dlg::golferList, ids::golferList::list, cmd::sendGolfer, u"Zed Zimmer",
       u"Zed Zimmer\n\nPlayer received."},
  };
  for (const Case& c : cases) {
    // The receiver takes it into this same store: what it already holds is recognised.
    Receiving receiving;
    BeamOutcome received = BeamOutcome::failed;
    // Started before the list opens, so a receiver is on its way when the send command looks for
    // one.
    std::thread receiver([&] { received = receiveBeam(receiving, config); });
    setDialogHook([&](Window* list) {
      int row = -1;
      for (int r = 0; r < lvRowCount(list, c.listId); ++r)
        if (lvCell(list, c.listId, r, 0) == c.row) row = r;
      ASSERT_GE(row, 0);
      lvSelect(list, c.listId, row);
      // The send command opens another dialog, which would run this same hook again and search it
      // for a list; the replacement just checks which dialog it is.
      setDialogHook([](Window* beam) { EXPECT_EQ(templateNumber(beam), dlg::sendBeam); });
      sendCommand(list, c.send);  // the progress screen closes by itself once sent
      setDialogHook(nullptr);
      // Closes the list, which lets openScreen below return.
      sendCommand(list, cmd::ok);
    });
    intptr_t result = -1;
    EXPECT_TRUE(openScreen(c.list, nullptr, 0, &result));
    receiver.join();
    EXPECT_EQ(received, BeamOutcome::done);
    // Safe to read here because the receiver thread has been joined.
    EXPECT_EQ(receiving.user.texts(), std::vector<std::u16string>{c.arrived});
    EXPECT_TRUE(boxes.empty());  // the sender got through and says nothing
  }
  // Still the two sample courses: the beamed Links matched the stored one. The three players are
  // the two samples and the one the store began with.
  EXPECT_EQ(CbRecordCount(kCourseDb), 2u);
  EXPECT_EQ(CbRecordCount(kPlayerDb), 3u);
}

}  // namespace
}  // namespace cb::test
