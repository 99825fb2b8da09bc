// One running copy per data folder. The running copy holds a lock on caddiebrain.lock in the data
// folder for its whole life, so two copies never run on one store whatever their environment,
// and the lock file names the Unix socket it listens on, so second processes find it from the
// data folder alone. The socket is its user's only (mode 0600 in a private folder, the peer's
// uid checked both ways); second processes send it one line: "close" (WM_CLOSE), "front" (come
// to the front) or "course <id>" (WM_USER with a course id). The kernel drops the lock of a copy
// that dies, and the next copy replaces the socket it left behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cb {

// The running copy's hold on its data folder.
struct Instance {
  int lockFd = -1;    // the lock is held while this is open
  int listenFd = -1;  // -1 when no private folder could hold the socket
  std::string socketPath;
};

enum class InstanceClaim { claimed, otherRunning, failed };
// Becomes the running copy of dataFolder() (made when missing): takes the lock, then listens on
// <data>/caddiebrain.sock, else on caddiebrain-<hash>.sock in $XDG_RUNTIME_DIR, else in
// ${TMPDIR:-/tmp}/caddiebrain-<uid>: the first of these folders that is ours and that nobody
// else can write to (the runtime folders: mode 0700 exactly) and where the path fits a socket
// address. claimed with listenFd -1 when none serves: this copy runs alone but cannot be
// reached. otherRunning when a copy holds the lock; failed when the folder or its lock file
// cannot be made or the lock file is not ours. With $CADDIEBRAIN_TRACE_INSTANCE set, a claim
// writes "instance: listening on PATH" to standard error (tests wait for it).
InstanceClaim claimInstance(Instance* instance);
// Stops listening, removes the socket and drops the lock.
void releaseInstance(Instance* instance);

enum class InstanceAnswer {
  none,        // no copy runs on this data folder
  done,        // the running copy acted on the message
  refused,     // it answered that it could not
  unreachable  // a copy holds the data folder but did not answer
};
// Sends one message to the running copy of dataFolder() and waits (up to timeoutMs) for its
// answer. A copy that is still starting answers once its window is up.
InstanceAnswer sendToRunningInstance(const std::string& message, int timeoutMs = 10000);
// Whether a copy holds the data folder, reachable or not.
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
