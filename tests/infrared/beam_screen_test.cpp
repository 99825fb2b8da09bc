// The waiting screens on the offscreen window layer, with a real transfer on loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "infrared/beam_session.h"
#include "infrared/screens/beam_screens.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "shell/ui_fixture.h"
#include "store/store.h"
#include "sync/sample_records.h"

namespace cb::test {
namespace {

class Sending : public BeamUi {
 public:
  bool waiting() override { return ++turns < 2000; }
  void pump() override {}
  void showProgress(const std::u16string&) override {}
  void waitForClose() override {}
  Ask ask() override { return {}; }  // a sender that gets through says nothing
  int turns = 0;
};

class BeamScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    uint16_t port = 0;
    { Socket probe = listenTcp("127.0.0.1", 0, 1, &port); }
    config.port = port;
    config.peer = "127.0.0.1";
    setenv("CADDIEBRAIN_BEAM_PORT", std::to_string(port).c_str(), 1);
    setenv("CADDIEBRAIN_BEAM_PEER", "127.0.0.1", 1);
  }
  void TearDown() override {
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
  std::thread sender([&] {
    Sending ui;
    sent = sendBeam(playerTransfer(zed), ui, config);
  });
  std::u16string progressText;
  std::vector<std::u16string> texts;
  setMessageBoxHook([&](const MessageBoxCall& call) {
    texts.push_back(call.text);
    Window* screen = topDialog();
    progressText = itemText(screen, ids::beamWait::text);
    postMessage(screen, WM_COMMAND, makeCommand(cmd::cancel, BN_CLICKED));  // then "Close"
    return IDOK;
  });
  EXPECT_EQ(receiveScreen(mainWindow(), {}), 1);
  sender.join();
  EXPECT_EQ(sent, BeamOutcome::done);
  EXPECT_EQ(texts, std::vector<std::u16string>{u"Zed Zimmer\n\nPlayer received."});
  EXPECT_EQ(progressText, u"Established infrared connection.");
  EXPECT_EQ(CbRecordCount(kPlayerDb), 2u);
}

TEST_F(BeamScreenTest, CancelledSendingClosesAtOnceWithoutAMessage) {
  setDialogHook([](Window* dialog) {
    EXPECT_EQ(templateNumber(dialog), dlg::sendBeam);
    EXPECT_EQ(softKeyText(dialog, 1), u"Cancel");  // the bar carries Cancel, the left key nothing
    EXPECT_EQ(softKeyText(dialog, 0), u"");
    postMessage(dialog, WM_COMMAND, makeCommand(cmd::cancel, BN_CLICKED));
  });
  PlayerRecord player{};
  EXPECT_EQ(sendPlayerScreen(mainWindow(), player), 0);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace cb::test
