#include "kit/session.h"

#include <cstdio>
#include <cstdlib>

namespace cb {
namespace {

// The shell's session (or a test's): the screens' one way to the open round.
RoundSession* gInstalled = nullptr;

}  // namespace

RoundSession& session() {
  if (gInstalled == nullptr) {
    std::fputs("caddiebrain: a screen asked for the round session before one was installed\n",
               stderr);
    std::abort();
  }
  return *gInstalled;
}

RoundSession* installSession(RoundSession* session) {
  RoundSession* previous = gInstalled;
  gInstalled = session;
  return previous;
}

}  // namespace cb
