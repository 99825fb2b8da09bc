// Every test gets a fresh round session: no open round, no hole shown, nothing handed over and
// the run's choices as a new run of the program has them. It is installed for the screens
// (kit/session.h) while the test runs, so the logic a test calls with session() and the screens
// it opens work on the same round; the session before it comes back afterwards.
#pragma once

#include "kit/session.h"

namespace cb::test {

class SessionScope {
 public:
  RoundSession& get() { return scope_.get(); }

 private:
  ScopedSession scope_;
};

}  // namespace cb::test
