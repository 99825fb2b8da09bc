// The beam receiver on an arbitrary stream: the header and payload read from a socket, then the
// whole check and store of the transfer, against a real store rolled back after each input.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "infrared/beam_session.h"
#include "platform/database.h"
#include "platform/sockets.h"
#include "shell/message_box.h"
#include "store/store.h"

namespace {

class Screen : public cb::BeamUi {
 public:
  bool waiting() override { return true; }
  void pump() override {}
  void showProgress(const std::u16string&) override {}
  void waitForClose() override {}
  cb::Window* owner() override { return nullptr; }
};

bool setUp() {
  std::string folder = (std::filesystem::temp_directory_path() / "cb-beam-fuzz.XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  cb::setDataFolder(folder);
  cb::setMessageBoxHook([](const cb::MessageBoxCall&) { return 1; });
  return cb::CbOpenGolfDatabases(nullptr) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  if (!ready || size > 100 * 1024) return 0;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  int big = 1 << 20;
  setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  cb::Socket sender(fds[0]), receiver(fds[1]);
  if (!cb::sendAll(sender.fd(), data, size, 0)) return 0;
  sender.close();

  Screen screen;
  cb::BeamTransfer transfer;
  if (cb::readBeamTransfer(receiver.fd(), screen, &transfer) != 1) return 0;
  cb::CbBeginBatch();
  cb::BeamStored stored;
  cb::storeBeamTransfer(transfer, &stored);
  cb::CbAbortBatch();
  return 0;
}
