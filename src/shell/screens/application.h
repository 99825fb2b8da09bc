// The program's entry: every command-line form, the single running copy, start-up, the message
// loop and shutdown. Returns the exit status.
#pragma once

namespace cb {

int runApplication(int argc, char** argv);

}  // namespace cb
