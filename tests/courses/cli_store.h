// The command-line tool as a process against the test's own store, which the test reopens
// afterwards to see what the tool wrote.
#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace cb::test {

class CliStoreTest : public TempStoreTest {
 protected:
  ProgramRun cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--data", dir().path()});
    ProgramRun run = runCli(arguments);
    reopen();
    return run;
  }
};

}  // namespace cb::test
