// Running the programs of this build as a golfer or a script would, from a shell command line.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace cb::test {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs a shell command line and waits for it, standard output and error kept apart. A
// redirection of standard error in the command line itself wins.
ProgramRun runShell(const std::string& commandLine);
// text as one word of a shell command line.
std::string shellQuoted(const std::string& text);
// caddiebrain-cli of this build, with arguments already written as shell words or given one
// word each.
ProgramRun runCli(const std::string& arguments);
ProgramRun runCli(const std::vector<std::string>& arguments);
ProgramRun runCli(std::initializer_list<std::string> arguments);  // runCli({"--help"})
// What the command-line tool wrote to standard output, its exit status in *status.
std::string cliOutput(const std::string& arguments, int* status);

}  // namespace cb::test
