// The beam receiver on an arbitrary stream: the header and payload read from a socket, then the
// whole check and store of the transfer, against a real store rolled back after each input.
#include "fuzz_support.h"
#include "infrared/beam_session.h"

namespace {

class Screen : public cb::BeamUi {
 public:
  bool waiting() override { return true; }
  void pump() override {}
  void showProgress(const std::u16string&) override {}
  void waitForClose() override {}
  cb::Ask ask() override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = cb::fuzz::openFuzzStore("cb-beam-fuzz");
  if (!ready || size > 100 * 1024) return 0;
  auto stream = cb::fuzz::streamOf(data, size);
  if (!stream) return 0;
  const cb::Socket& receiver = stream->second;

  Screen screen;
  cb::BeamTransfer transfer;
  if (cb::readBeamTransfer(receiver.fd(), screen, &transfer) != 1) return 0;
  cb::CbBeginBatch();
  cb::BeamStored stored;
  cb::storeBeamTransfer(transfer, &stored);
  cb::CbAbortBatch();
  return 0;
}
