// One beaming episode, sending or receiving, as the waiting screens run it: poll the link, let
// the screen breathe between polls, tell the user how it ended.
#pragma once

#include <cstdint>
#include <string>

#include "infrared/beam_transfer.h"
#include "platform/ask.h"
#include "platform/beam.h"

namespace cb {

// The waiting screen as the episode sees it.
class BeamUi {
 public:
  virtual ~BeamUi() = default;
  // The screen is still up (the user has not cancelled).
  virtual bool waiting() = 0;
  // Handles the screen's pending messages.
  virtual void pump() = 0;
  // Replaces the screen's text.
  virtual void showProgress(const std::u16string& text) = 0;
  // Something went wrong or arrived: Cancel now reads "Close"; returns when the user closed it.
  virtual void waitForClose() = 0;
  // How the episode tells the user what arrived or went wrong (over the screen).
  virtual Ask ask() = 0;
  // A round was stored: the round list shows it.
  virtual void roundsChanged() {}
};

enum class BeamOutcome { done, cancelled, failed };

// The beam port and peer settings (kBeamPortValue, kBeamPeerValue and their environment
// overrides). Needs the store open.
BeamConfig beamConfigFromSettings();

// How long one poll waits for the link before the screen gets its turn.
constexpr int kBeamPollMs = 50;

// Finds the first device in range and sends the transfer to it.
BeamOutcome sendBeam(const BeamTransfer& transfer, BeamUi& ui, const BeamConfig& config);
BeamOutcome beamRound(uint32_t roundId, BeamUi& ui, const BeamConfig& config);
BeamOutcome beamCourse(const CourseRecord& course, BeamUi& ui, const BeamConfig& config);
BeamOutcome beamPlayer(const PlayerRecord& player, BeamUi& ui, const BeamConfig& config);

// Reads one transfer from a connected link. 1 whole, 0 short or oversized (7047), -1 a header
// that is not ours (7050); -2 a kind we do not know (nothing more read).
int readBeamTransfer(int fd, BeamUi& ui, BeamTransfer* transfer);

// Waits for one transfer and stores it, then waits for the user to close the screen.
BeamOutcome receiveBeam(BeamUi& ui, const BeamConfig& config);

}  // namespace cb
