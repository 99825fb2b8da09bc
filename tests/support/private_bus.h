// A D-Bus daemon of the test's own, on a socket in a folder of its own, with no services to start
// on demand: it stands for the session or the system bus, and fake desktop services join it.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/temp_store.h"

namespace cb::test {

class PrivateBus {
 public:
  PrivateBus();  // returns once the daemon listens; address() is empty when it cannot start
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  const std::string& address() const { return address_; }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string address_;
};

}  // namespace cb::test
