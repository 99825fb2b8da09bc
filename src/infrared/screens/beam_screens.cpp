// The beaming waiting screens: a text and Cancel. The episode runs once the screen is up; the
// screen keeps its events flowing between polls of the link, and Cancel stops the waiting. When
// something went wrong or arrived, Cancel becomes "Close" and the screen stays until pressed.
#include "infrared/screens/beam_screens.h"

#include <functional>

#include "infrared/beam_session.h"
#include "kit/bars.h"
#include "kit/commands.h"
#include "kit/dialogs.h"
#include "kit/registry.h"
#include "kit/screen_ask.h"
#include "kit/session.h"
#include "text/strings.h"

namespace cb {
namespace {

// The soft keys and menus of this screen, found by number through the registry.
constexpr int kBeamWaitBar = 2063;
constexpr BarDef kBars[] = {
    {kBeamWaitBar, kNone, kCancel},
};

namespace id = ids::beamWait;
// Posted by the procedure to its own window, so the episode starts from a later message and not
// from inside WM_INITDIALOG.
constexpr uint32_t WM_STARTEPISODE = WM_PRIVATE + 0;
constexpr int kMsgClose = 7017;

constexpr char16_t kReceiveText[] =
    u"Waiting for sending device...\n\nSend a round, course, or player from another copy of "
    u"Caddiebrain and then align the infrared ports.";
constexpr char16_t kSendText[] =
    u"Waiting for receiving device...\n\nUse the \"Receive\" command in another copy of "
    u"Caddiebrain and then align the infrared ports.";

// The portrait and landscape layouts give their text control the same id, so showProgress() finds
// it whichever one is up.
constexpr ControlTemplate kReceivePortrait[] = {
    {id::text, Ctl::text, kReceiveText, kLeft | kMultiLine, 12, 24, 216, 150},
};
constexpr ControlTemplate kReceiveLandscape[] = {
    {id::text, Ctl::text, kReceiveText, kLeft | kMultiLine, 12, 12, 296, 110},
};
constexpr ControlTemplate kSendPortrait[] = {
    {id::text, Ctl::text, kSendText, kLeft | kMultiLine, 12, 24, 216, 150},
};
constexpr ControlTemplate kSendLandscape[] = {
    {id::text, Ctl::text, kSendText, kLeft | kMultiLine, 12, 12, 296, 110},
};
constexpr DialogTemplate kReceivePortraitTemplate{dlg::receiveBeam, kReceivePortrait};
constexpr DialogTemplate kReceiveLandscapeTemplate{landscapeOf(dlg::receiveBeam),
                                                   kReceiveLandscape};
constexpr DialogTemplate kSendPortraitTemplate{dlg::sendBeam, kSendPortrait};
constexpr DialogTemplate kSendLandscapeTemplate{landscapeOf(dlg::sendBeam), kSendLandscape};

// Joins an episode to its window: the episode sees only the BeamUi side, the procedure calls
// attach(), run() and cancel(). The flags settle which of run() and cancel() ends the dialog,
// since Cancel can arrive while run() is still on the stack.
class BeamScreen : public BeamUi {
 public:
  BeamScreen(std::function<BeamOutcome(BeamUi&)> episode, std::function<void()> roundsChanged)
      : episode_(std::move(episode)), roundsChanged_(std::move(roundsChanged)) {}

  // Whoever ended the screen (Cancel, the program closing) ends the waiting too.
  bool waiting() override { return up_ && !closingDown() && isWindow(w_) && !dialogEnded(w_); }
  // Handles window messages from within the episode. This is how a press of Cancel reaches
  // cancel() before run() has returned.
  void pump() override { processEvents(); }
  void showProgress(const std::u16string& text) override { setItemText(w_, id::text, text); }
  // Returns at once in spite of its name: it relabels the key and sets a flag that run() reads
  // after the episode. Index 1 is the right key, the only one bar::beamWait fills. Only the label
  // is passed here, and the procedure goes on expecting cmd::cancel from the key.
  void waitForClose() override {
    setSoftKeyText(w_, 1, loadText(kMsgClose));
    closeShown_ = true;
  }
  Ask ask() override { return screenAsk(w_); }
  // Sending passes no callback and the registered receive screen passes nullptr. Both give an
  // empty std::function, which would throw if called, hence the test.
  void roundsChanged() override {
    if (roundsChanged_) roundsChanged_();
  }

  // Has to come before run(), because the methods that touch the screen go through w_.
  void attach(Window* w) { w_ = w; }
  void run() {
    running_ = true;
    outcome_ = episode_(*this);
    // Cleared before the decision below, so that a later press of "Close" finds no episode running
    // and cancel() ends the dialog itself.
    running_ = false;
    // Sent, or cancelled: the screen goes at once; otherwise it waits for "Close".
    if (!closeShown_ || !up_) endDialog(w_, outcome_ == BeamOutcome::done);
  }
  // During an episode this only lowers up_. waiting() then turns false, and run() ends the dialog
  // once the episode has returned, so the episode never goes on with a dialog closed from here.
  // With no episode running, it ends the dialog with the stored outcome: 1 for done, 0 for
  // anything else.
  void cancel() {
    up_ = false;
    if (!running_) endDialog(w_, outcome_ == BeamOutcome::done);
  }

 private:
  std::function<BeamOutcome(BeamUi&)> episode_;
  std::function<void()> roundsChanged_;
  Window* w_ = nullptr;
  bool up_ = true, running_ = false, closeShown_ = false;
  // Starts as cancelled, so a Cancel pressed before the episode has begun gives 0.
  BeamOutcome outcome_ = BeamOutcome::cancelled;
};

// Opened without a transfer (the gallery, the screen tests) it shows the screen idle.
void cancel(Window* w) {
  if (BeamScreen* screen = stateOf<BeamScreen>(w))
    screen->cancel();
  else
    endDialog(w, 0);
}

constexpr CommandRow kCommands[] = {{cmd::cancel, cancel}};

intptr_t beamWaitProc(Window* w, uint32_t msg, uintptr_t, intptr_t lParam) {
  BeamScreen* screen = stateOf<BeamScreen>(w);
  switch (msg) {
    case WM_INITDIALOG:
      if (lParam == 0) return 1;
      screen = requestOf<BeamScreen>(w, lParam);
      if (screen == nullptr) return 1;
      lendState(w, screen);
      screen->attach(w);
      postMessage(w, WM_STARTEPISODE);  // the episode starts once the screen shows
      return 1;
    case WM_STARTEPISODE:
      if (screen != nullptr) screen->run();
      return 1;
    default:
      return 0;
  }
}

}  // namespace

extern const ScreenDef kReceiveBeamScreen{
    .name = "beam_receive",
    .templates = {&kReceivePortraitTemplate, nullptr, &kReceiveLandscapeTemplate},
    .proc = beamWaitProc,
    .commands = kCommands,
    .bar = kBeamWaitBar,
    .bars = kBars,
    .help = "beam",
    .request = &typeid(BeamScreen),
};
extern const ScreenDef kSendBeamScreen{
    .name = "beam_send",
    .templates = {&kSendPortraitTemplate, nullptr, &kSendLandscapeTemplate},
    .proc = beamWaitProc,
    .commands = kCommands,
    .bar = kBeamWaitBar,
    .bars = kBars,
    .help = "beam",
    .request = &typeid(BeamScreen),
};

namespace {

int runEpisode(Window* owner, const ScreenDef& def, std::function<BeamOutcome(BeamUi&)> episode,
               std::function<void()> roundsChanged = {}) {
  BeamScreen screen(std::move(episode), std::move(roundsChanged));
  return runScreen(owner, def, &screen) == 1;
}

}  // namespace

int sendRoundScreen(Window* owner, uint32_t roundId) {
  std::optional<BeamTransfer> transfer = roundTransfer(roundId, session().games.held);
  if (!transfer) return 0;  // nothing to send
  BeamConfig config = beamConfigFromSettings();
  return runEpisode(owner, kSendBeamScreen,
                    [&](BeamUi& ui) { return sendBeam(*transfer, ui, config); });
}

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

// The callback is copied into the BeamScreen; a nullptr from the caller becomes an empty function.
int receiveScreen(Window* owner, const std::function<void()>& roundsChanged) {
  BeamConfig config = beamConfigFromSettings();
  return runEpisode(
      owner, kReceiveBeamScreen, [&](BeamUi& ui) { return receiveBeam(ui, config); },
      roundsChanged);
}

// Both entries go through the functions above and not straight to the dialog. The procedure reads
// lParam as a BeamScreen pointer, so a round id must never reach it there.
void registerBeamScreens() {
  registerScreen(kReceiveBeamScreen, [](Window* owner, intptr_t) -> intptr_t {
    return receiveScreen(owner, nullptr);  // the round list reads its rounds again afterwards
  });
  registerScreen(kSendBeamScreen, [](Window* owner, intptr_t round) -> intptr_t {
    return sendRoundScreen(owner, static_cast<uint32_t>(round));
  });
}

}  // namespace cb
