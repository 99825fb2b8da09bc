// One running copy per user. The running copy listens on a Unix socket that only its user can
// reach (mode 0600, the peer's uid checked both ways); second processes send it one line:
// "close" (WM_CLOSE), "front" (come to the front) or "course <id>" (WM_USER with a course id).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cb {

// $CADDIEBRAIN_INSTANCE_SOCKET, else $XDG_RUNTIME_DIR/caddiebrain.sock, else a private
// /tmp/caddiebrain-<uid>/caddiebrain.sock.
std::string instanceSocketPath();

enum class InstanceClaim { claimed, otherRunning, failed };
// Starts listening as the running copy. otherRunning when a live copy already listens (a stale
// socket left by a crash is replaced). *fd gets the listening socket.
InstanceClaim claimInstance(int* fd);
// Stops listening and removes the socket.
void releaseInstance(int fd);

// Sends one message to the running copy and waits (up to timeoutMs) for its answer.
// Returns nothing when no copy runs; else whether it acted on the message.
std::optional<bool> sendToRunningInstance(const std::string& message, int timeoutMs = 5000);
bool runningInstanceExists();

struct InstanceMessage {
  enum Kind { close, front, course } kind;
  uint32_t courseId = 0;
};
// Parses one line; nothing for anything else.
std::optional<InstanceMessage> parseInstanceMessage(const std::string& line);

// The running copy's side: accepts one connection on the listening socket, reads its line and
// returns it with the connection (to answer with answerInstance). Connections from other users
// are closed unanswered.
std::optional<InstanceMessage> acceptInstanceMessage(int listenFd, int* connection);
void answerInstance(int connection, bool ok);

}  // namespace cb
