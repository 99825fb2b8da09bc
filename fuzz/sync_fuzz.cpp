// The handheld's command loop on an arbitrary stream from the desktop, against a real store in a
// temporary folder. Everything one input stores is rolled back before the next.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/database.h"
#include "platform/sockets.h"
#include "shell/message_box.h"
#include "store/store.h"
#include "sync/desktop_sync.h"

namespace {

bool setUp() {
  std::string folder = (std::filesystem::temp_directory_path() / "cb-sync-fuzz.XXXXXX").string();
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
  cb::Socket desktop(fds[0]), handheld(fds[1]);
  if (!cb::sendAll(desktop.fd(), data, size, 0)) return 0;
  shutdown(desktop.fd(), SHUT_WR);  // the stream ends where the input does

  if (!cb::CbStoreIsOpen()) cb::CbOpenGolfDatabases(nullptr);
  cb::CbBeginBatch();
  cb::SyncSession session;
  session.fd = handheld.fd();
  session.timeoutMs = 0;  // replies nobody reads are dropped, never waited for
  session.trace = (size & 1) != 0;
  cb::socketsServe(session);
  cb::CbAbortBatch();
  return 0;
}
