/*
 * Runs shell command lines and collects their exit status and both output streams. The runCli
 * overloads funnel into the string one, which prefixes the quoted program path and calls runShell,
 * where a pipe carries standard output and a scratch file standard error.
 */
#include "support/run_program.h"

#include <sys/wait.h>

#include <cstdio>

#include "support/temp_store.h"

namespace cb::test {

ProgramRun runShell(const std::string& commandLine) {
  TempDir scratch;
  const std::string errFile = scratch.file("stderr");
  ProgramRun run;
  // The file goes first: a later "2>..." of the command line itself takes over from it.
  FILE* pipe = popen(("exec 2>" + shellQuoted(errFile) + "; " + commandLine).c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  // The pipe is drained first, since a full one would block the command; pclose then waits for the
  // shell before errFile is read.
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = readFile(errFile);
  return run;
}

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A quote ends the word, adds an escaped quote and starts it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProgramRun runCli(const std::string& arguments) {
  return runShell(shellQuoted(std::string(CB_BIN_DIR) + "/caddiebrain-cli") + " " + arguments);
}

std::string cliOutput(const std::string& arguments, int* status) {
  const ProgramRun run = runCli(arguments);
  *status = run.status;
  return run.out;
}

ProgramRun runCli(const std::vector<std::string>& arguments) {
  std::string words;
  for (const std::string& a : arguments) words += " " + shellQuoted(a);
  return runCli(words);
}

ProgramRun runCli(std::initializer_list<std::string> arguments) {
  return runCli(std::vector<std::string>(arguments));
}

}  // namespace cb::test
