/*
 * Writes a titled note to standard error.
 */
#include "platform/ask.h"

#include <cstdio>

#include "platform/locale.h"

namespace cb {

void writeNoteToStderr(std::u16string_view title, std::u16string_view text) {
  // The converted temporaries live until fprintf returns, so both c_str() pointers stay valid.
  std::fprintf(stderr, "%s: %s\n", wideToUtf8(title).c_str(), wideToUtf8(text).c_str());
}

}  // namespace cb
