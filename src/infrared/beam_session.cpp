/*
 * Runs a whole beaming episode over TCP. Sending looks for a device, connects and writes a header
 * followed by the payload; receiving accepts one connection, reads and checks the same layout,
 * stores the result and reports it. Both wait in short polls and pump the screen in between, which
 * is how a cancel gets noticed through waiting(). Failures met on the way are mostly told through
 * ui.ask(), after which the screen stays until the user closes it.
 */
#include "infrared/beam_session.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/byte_order.h"
#include "platform/locale.h"
#include "platform/sockets.h"
#include "store/settings.h"
#include "text/strings.h"
#include "text/times.h"

namespace cb {

namespace {

// Text ids. kMsgConnected replaces the screen's own text; the others appear as messages over it.
constexpr int kMsgRefused = 7045;
constexpr int kMsgReceiveError = 7046;
constexpr int kMsgInterrupted = 7047;
constexpr int kMsgSendError = 7048;
constexpr int kMsgNoSocket = 7049;
constexpr int kMsgNewerVersion = 7050;
constexpr int kMsgConnected = 7096;
constexpr int kMsgCourseReceived = 7098;
constexpr int kMsgPlayerReceived = 7099;
constexpr int kMsgRoundReceived = 7100;
constexpr int kConnectTimeoutMs = 10000;
// Applies to each sendAll call, so header and payload have their own 30 seconds.
constexpr int kSendTimeoutMs = 30000;

// Reads size bytes while the screen is up, giving it its turn whenever nothing is waiting.
bool readWhile(int fd, BeamUi& ui, uint8_t* out, size_t size) {
  size_t got = 0;
  // A cancel ends the loop with got short of size, so it returns false like a broken link. A size
  // of 0 succeeds at once.
  while (got < size && ui.waiting()) {
    int ready = waitReadable(fd, kBeamPollMs);
    if (ready < 0) return false;
    if (ready == 0) {
      ui.pump();
      continue;
    }
    // Pieces of at most 64 KB let waiting() be asked during a long transfer: 150000 bytes take at
    // least three reads, 65536, 65536 and 18928.
    size_t n = recvAll(fd, out + got, std::min<size_t>(size - got, 64 * 1024), 0);
    if (n == 0) return false;  // closed or failed
    got += n;
  }
  return got == size;
}

void reportStored(BeamUi& ui, const BeamStored& stored) {
  switch (stored.kind) {
    case kBeamCourse:
      ui.ask().message(kMsgCourseReceived, {toWide(stored.name)}, AskIcon::information);
      break;
    case kBeamPlayer:
      ui.ask().message(kMsgPlayerReceived, {toWide(stored.name)}, AskIcon::information);
      break;
    case kBeamRound: {
      // A round without a start time is reported with the present date.
      uint32_t start = stored.roundStart != 0 ? stored.roundStart : timeNow();
      ui.ask().message(kMsgRoundReceived, {formatShortDate(start), toWide(stored.name)},
                       AskIcon::information);
      ui.roundsChanged();
      break;
    }
  }
}

}  // namespace

BeamConfig beamConfigFromSettings() {
  BeamConfig config;
  uint32_t port = portDwordSetting(kBeamPortValue, "CADDIEBRAIN_BEAM_PORT", kDefaultBeamPort);
  // Tested before narrowing to 16 bits: 70000 would otherwise turn into port 4464. Zero gives the
  // default as well.
  config.port = port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : kDefaultBeamPort;
  config.peer = portSetting(kBeamPeerValue, "CADDIEBRAIN_BEAM_PEER", "");
  return config;
}

BeamOutcome sendBeam(const BeamTransfer& transfer, BeamUi& ui, const BeamConfig& config) {
  BeamSender sender;
  if (!sender.open(config)) {
    ui.ask().message(kMsgNoSocket, {}, AskIcon::stop);
    return BeamOutcome::failed;
  }
  int error = 0;
  bool sent = false;
  // Leaves after the first device found, whether or not sending worked; there is no second try.
  while (ui.waiting()) {
    BeamDevice device;
    int found = sender.discover(kBeamPollMs, &device);
    if (found < 0) {
      error = lastSocketError() != 0 ? lastSocketError() : errno;
      break;
    }
    if (found == 0) {
      ui.pump();
      continue;
    }
    ui.showProgress(loadText(kMsgConnected));
    Socket link = connectTcp(device.address, device.port, kConnectTimeoutMs);
    std::array<uint8_t, kBeamHeaderSize> head = beamHeader(transfer);
    // The order matters: the receiver needs the header to know the payload's kind and length. Any
    // step that fails skips the rest.
    if (!link.valid() || !sendAll(link.fd(), head.data(), head.size(), kSendTimeoutMs) ||
        !sendAll(link.fd(), transfer.payload.data(), transfer.payload.size(), kSendTimeoutMs)) {
      error = lastSocketError();
      // A failure without a socket code still needs a nonzero error, or the end of the function
      // would take it for a cancel.
      if (error == 0) error = EIO;
    } else {
      sent = true;
    }
    break;
  }
  if (error != 0) {
    if (error == ECONNREFUSED) {
      ui.ask().message(kMsgRefused, {}, AskIcon::stop);
    } else {
      ui.ask().message(kMsgSendError, {int64_t{error}}, AskIcon::stop);
    }
    ui.waitForClose();
    return BeamOutcome::failed;
  }
  // Not sent and no error means the user left while no device had been found.
  return sent ? BeamOutcome::done : BeamOutcome::cancelled;
}

BeamOutcome beamRound(uint32_t roundId, BeamUi& ui, const BeamConfig& config) {
  std::optional<BeamTransfer> transfer = roundTransfer(roundId);
  // No transfer could be made for this round; returns without a message or a wait.
  if (!transfer) return BeamOutcome::failed;
  return sendBeam(*transfer, ui, config);
}

BeamOutcome beamCourse(const CourseRecord& course, BeamUi& ui, const BeamConfig& config) {
  return sendBeam(courseTransfer(course), ui, config);
}

BeamOutcome beamPlayer(const PlayerRecord& player, BeamUi& ui, const BeamConfig& config) {
  return sendBeam(playerTransfer(player), ui, config);
}

int readBeamTransfer(int fd, BeamUi& ui, BeamTransfer* transfer) {
  uint8_t head[kBeamHeaderSize];
  // The header is 12 bytes, but the first four are judged alone, so an unaccepted one is refused
  // without waiting for the other eight. Byte 1 is the version, bytes 4 to 7 the kind and 8 to 11
  // the length, both little-endian.
  if (!readWhile(fd, ui, head, 4)) return 0;
  if (!beamHeaderAccepted(head)) return -1;
  if (!readWhile(fd, ui, head + 4, 8)) return 0;
  transfer->version = head[1];
  transfer->kind = readLe32(head + 4);
  const uint32_t length = readLe32(head + 8);
  const uint32_t largest = maxBeamPayload(transfer->kind);
  // No size limit is known for such a kind, so its payload is not read.
  if (largest == 0) return -2;
  // Checked before anything is allocated: a length no sender can produce is damage.
  if (length > largest) return 0;
  transfer->payload.assign(length, 0);
  return readWhile(fd, ui, transfer->payload.data(), length) ? 1 : 0;
}

BeamOutcome receiveBeam(BeamUi& ui, const BeamConfig& config) {
  BeamReceiver receiver;
  const int opened = receiver.open(config);
  if (opened == kBeamNoSocket) {
    ui.ask().message(kMsgNoSocket, {}, AskIcon::stop);
    return BeamOutcome::failed;
  }
  // An address or port we cannot have (typically another copy already waiting): nothing to say.
  if (opened == kBeamNotBound) return BeamOutcome::failed;
  // cancelled doubles as "still waiting": the loop runs only while it stands, so a failure to
  // listen skips the loop yet still reaches the closing steps.
  BeamOutcome outcome = BeamOutcome::cancelled;
  if (opened == kBeamNotListening) {
    ui.ask().message(kMsgReceiveError, {int64_t{lastSocketError()}}, AskIcon::stop);
    outcome = BeamOutcome::failed;
  }
  while (outcome == BeamOutcome::cancelled && ui.waiting()) {
    Socket link;
    int polled = receiver.poll(kBeamPollMs, &link);
    if (polled == -2) {  // a connection that could not be accepted: nothing more to say
      outcome = BeamOutcome::failed;
      break;
    }
    if (polled < 0) {
      ui.ask().message(kMsgReceiveError, {int64_t{lastSocketError()}}, AskIcon::stop);
      outcome = BeamOutcome::failed;
      break;
    }
    if (polled == 0) {
      ui.pump();
      continue;
    }
    receiver.close();  // one transfer per episode
    ui.showProgress(loadText(kMsgConnected));
    BeamTransfer transfer;
    int read = readBeamTransfer(link.fd(), ui, &transfer);
    BeamStored stored;
    // Failure is assumed until the transfer has been stored. A read result of -2 matches no branch
    // below and ends as failed without a message, as does an unknown kind found while storing.
    outcome = BeamOutcome::failed;
    if (read == -1) {
      ui.ask().message(kMsgNewerVersion, {}, AskIcon::stop);
    } else if (read == 0) {
      ui.ask().message(kMsgInterrupted, {}, AskIcon::stop);
    } else if (read == 1) {
      const WriteResult result = storeBeamTransfer(transfer, &stored);
      if (isSaved(result)) {
        reportStored(ui, stored);
        outcome = BeamOutcome::done;
      } else if (!stored.unknownKind) {
        ui.ask().message(kMsgInterrupted, {}, AskIcon::stop);
      }
    }
    break;
  }
  receiver.close();
  // After a cancel the user is already done with the screen; after any other end that gets here it
  // stays up to be closed.
  if (outcome != BeamOutcome::cancelled) ui.waitForClose();
  return outcome;
}

}  // namespace cb
