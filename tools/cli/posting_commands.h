// caddiebrain-cli's post and hole history commands: the figures of the Post Round and hole
// history screens for a stored round, as text or JSON.
//
//   post ROUND_ID SLOT [--esc usga|rcga|whs] [--json]   SLOT 0..4; the stored method by default
//   history ROUND_ID HOLE [--json]                       HOLE 1..18, for the round's slot-0 player
#pragma once

#include <string>
#include <vector>

namespace cb {

// Whether the words (the command line less --data, --json, --help and --version) are one of
// these commands, well formed.
bool isPostingCommand(const std::vector<std::string>& words);
// Runs it over the open store: 0 when printed; 1, with one line on standard error, for a round
// that is not there or is damaged, an empty slot, a hole outside 1..18, or records left out.
int runPostingCommand(const std::vector<std::string>& words, bool json);

}  // namespace cb
