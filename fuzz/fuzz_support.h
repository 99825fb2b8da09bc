// What the network fuzz targets share: a real store in a temporary folder, and an input handed
// over as the stream a peer would send.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/database.h"
#include "platform/sockets.h"
#include "store/store.h"

namespace cb::fuzz {

// Opens a store in a new temporary folder named after the target.
inline bool openFuzzStore(const char* name) {
  std::string folder =
      (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  setDataFolder(folder);
  return CbOpenGolfDatabases(nullptr) == 1;
}

// A connected pair whose first end has sent data and then closed its sending side, so that the
// second end reads exactly the input and then the end of the stream.
inline std::optional<std::pair<Socket, Socket>> streamOf(const uint8_t* data, size_t size) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return std::nullopt;
  int big = 1 << 20;
  setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  std::pair<Socket, Socket> pair{Socket(fds[0]), Socket(fds[1])};
  if (!sendAll(pair.first.fd(), data, size, 0)) return std::nullopt;
  shutdown(pair.first.fd(), SHUT_WR);
  return pair;
}

}  // namespace cb::fuzz
