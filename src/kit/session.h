// How screens reach the round session: the one the shell installed at start-up (tests install
// their own). Logic never calls this; it is handed the session or the record it needs.
#pragma once

#include "session/round_session.h"

namespace cb {

// The installed session. A screen opened with none installed is a fault of the program: it
// stops with a message rather than work on a round nobody owns.
RoundSession& session();
// Installs a session (null: none) and returns the one it replaces.
RoundSession* installSession(RoundSession* session);

// A session of its own for a scope (the shell's run, a test), installed while it lives; the one
// it replaced comes back after it.
class ScopedSession {
 public:
  ScopedSession() : previous_(installSession(&session_)) {}
  ~ScopedSession() { installSession(previous_); }
  ScopedSession(const ScopedSession&) = delete;
  ScopedSession& operator=(const ScopedSession&) = delete;
  RoundSession& get() { return session_; }

 private:
  RoundSession session_;
  RoundSession* previous_;
};

}  // namespace cb
