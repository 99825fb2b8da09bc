// The beaming waiting screens: a text and Cancel. The episode runs once the screen is up; the
// screen keeps its events flowing between polls of the link, and Cancel stops the waiting. When
// something went wrong or arrived, Cancel becomes "Close" and the screen stays until pressed.
#include <functional>

#include "infrared/beam_session.h"
#include "infrared/screens/beam_screens.h"
#include "shell/views.h"
#include "text/strings.h"

namespace cb {
namespace {

// The same number as ids::beamWait::text in the header, used by all four layouts below so that
// showProgress() works in either orientation.
constexpr int kText = 1501;
constexpr int kStart = WM_USER + 1;
constexpr int kMsgClose = 7017;
// Equal to bar::beamWait, the bar with "Cancel" on the right and nothing on the left.
constexpr int kCancelBar = 2063;

constexpr char16_t kReceiveText[] =
    u"Waiting for sending device...\n\nSend a round, course, or player from another copy of "
    u"Caddiebrain and then align the infrared ports.";
constexpr char16_t kSendText[] =
    u"Waiting for receiving device...\n\nUse the \"Receive\" command in another copy of "
    u"Caddiebrain and then align the infrared ports.";

constexpr ControlTemplate k233[] = {
    {kText, Ctl::text, kReceiveText, kLeft | kMultiLine, 12, 24, 216, 150},
};
constexpr ControlTemplate k433[] = {
    {kText, Ctl::text, kReceiveText, kLeft | kMultiLine, 12, 12, 296, 110},
};
constexpr ControlTemplate k234[] = {
    {kText, Ctl::text, kSendText, kLeft | kMultiLine, 12, 24, 216, 150},
};
constexpr ControlTemplate k434[] = {
    {kText, Ctl::text, kSendText, kLeft | kMultiLine, 12, 12, 296, 110},
};
// A landscape template has its portrait number plus 200: 233 pairs with 433, and 234 with 434.
constexpr DialogTemplate kT233{233, k233};
constexpr DialogTemplate kT433{433, k433};
constexpr DialogTemplate kT234{234, k234};
constexpr DialogTemplate kT434{434, k434};

// Carries the episode's calls to the window and the window's Cancel back to the episode. Both run
// on one stack, with cancel() reached through pump() inside run(), so up_, running_ and
// closeShown_ need no lock.
class BeamScreen : public BeamUi {
 public:
  BeamScreen(std::function<BeamOutcome(BeamUi&)> episode, std::function<void()> roundsChanged)
      : episode_(std::move(episode)), roundsChanged_(std::move(roundsChanged)) {}

  // Turns false once Cancel was pressed, the program is closing or the window is gone. The episode
  // has to ask again after pumping, since pump() is where the first of these can happen.
  bool waiting() override { return up_ && !closingDown() && isWindow(w_); }
  void pump() override { processEvents(); }
  void showProgress(const std::u16string& text) override { setItemText(w_, kText, text); }
  // Key 1 is the right one, where this bar has its "Cancel". The call does not block; closeShown_
  // merely tells run() to leave the screen open.
  void waitForClose() override {
    setSoftKeyText(w_, 1, loadText(kMsgClose));
    closeShown_ = true;
  }
  Ask ask() override { return screenAsk(w_); }
  // An empty callback is normal here, as the send functions give none.
  void roundsChanged() override {
    if (roundsChanged_) roundsChanged_();
  }

  void attach(Window* w) { w_ = w; }
  void run() {
    running_ = true;
    // Blocks until the episode is over. Messages handled meanwhile come in through pump().
    outcome_ = episode_(*this);
    running_ = false;
    // Sent, or cancelled: the screen goes at once; otherwise it waits for "Close".
    if (!closeShown_ || !up_) endDialog(w_, outcome_ == BeamOutcome::done);
  }
  // Leaves the closing to run() while an episode is active. Otherwise it closes the dialog with
  // the result kept in outcome_, so "Close" after a finished transfer still reports 1.
  void cancel() {
    up_ = false;
    if (!running_) endDialog(w_, outcome_ == BeamOutcome::done);
  }

 private:
  std::function<BeamOutcome(BeamUi&)> episode_;
  std::function<void()> roundsChanged_;
  Window* w_ = nullptr;
  bool up_ = true, running_ = false, closeShown_ = false;
  BeamOutcome outcome_ = BeamOutcome::cancelled;
};

intptr_t beamWaitProc(Window* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  auto* screen = reinterpret_cast<BeamScreen*>(windowData(w));
  switch (msg) {
    case WM_INITDIALOG:
      // The bar and the help topic are set before the test for a null screen, so the idle screen
      // has them too.
      setUpScreen(w, kCancelBar, 0);
      setHelpTopic(w, "beam");
      screen = reinterpret_cast<BeamScreen*>(lParam);
      if (screen == nullptr) return 1;  // shown without a transfer (the gallery)
      // Needed before kStart is handled: that case takes the screen from the window data and does
      // nothing if it is null.
      setWindowData(w, lParam);
      screen->attach(w);
      postMessage(w, kStart);  // the episode starts once the screen shows
      return 1;
    case kStart:
      if (screen != nullptr) screen->run();
      return 1;
    case WM_SETTINGCHANGE:
      // A rotation can arrive in the middle of an episode, through pump(). Only the layout is
      // redone; the BeamScreen and its flags stay as they are.
      if (wParam == kRotationCode) relayout(w);
      return 1;
    case WM_COMMAND:
      if (commandId(wParam) != IDCANCEL) return 0;
      if (screen != nullptr)
        screen->cancel();
      else
        endDialog(w, 0);
      return 1;
    default:
      return 0;
  }
}

// Owns the BeamScreen for the whole life of the dialog, which holds just a pointer to it. The
// result is 1 only when the dialog ended with 1, as it does for BeamOutcome::done.
int runEpisode(Window* owner, const TemplateSet& set, std::function<BeamOutcome(BeamUi&)> episode,
               std::function<void()> roundsChanged = {}) {
  BeamScreen screen(std::move(episode), std::move(roundsChanged));
  return runDialog(owner, beamWaitProc, reinterpret_cast<intptr_t>(&screen), set) == 1;
}

}  // namespace

DialogProc const kBeamWaitProc = beamWaitProc;
// The first slot holds the portrait template and the third the landscape one, as in the set for
// sending.
const TemplateSet kReceiveBeamScreen{&kT233, nullptr, &kT433};
const TemplateSet kSendBeamScreen{&kT234, nullptr, &kT434};

// A round that gives no transfer returns 0 before any screen opens.
int sendRoundScreen(Window* owner, uint32_t roundId) {
  std::optional<BeamTransfer> transfer = roundTransfer(roundId);
  if (!transfer) return 0;  // nothing to send
  BeamConfig config = beamConfigFromSettings();
  return runEpisode(owner, kSendBeamScreen,
                    [&](BeamUi& ui) { return sendBeam(*transfer, ui, config); });
}

// The record is captured by reference and read while the screen is up, so the caller must keep it
// alive until this returns.
int sendCourseScreen(Window* owner, const CourseRecord& course) {
  BeamConfig config = beamConfigFromSettings();
  return runEpisode(owner, kSendBeamScreen,
                    [&](BeamUi& ui) { return beamCourse(course, ui, config); });
}

int sendPlayerScreen(Window* owner, const PlayerRecord& player) {
  BeamConfig config = beamConfigFromSettings();
  return runEpisode(owner, kSendBeamScreen,
                    [&](BeamUi& ui) { return beamPlayer(player, ui, config); });
}

// The settings are read once, before the screen opens, and the episode works on that local config
// throughout.
int receiveScreen(Window* owner, const std::function<void()>& roundsChanged) {
  BeamConfig config = beamConfigFromSettings();
  return runEpisode(
      owner, kReceiveBeamScreen, [&](BeamUi& ui) { return receiveBeam(ui, config); },
      roundsChanged);
}

}  // namespace cb
