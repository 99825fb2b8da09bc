// The round transitions with their views: opening a stored round where it left off, and
// putting the open round away.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace cb {

// Opens the round and shows its view (players, hole view or summary); false when the round
// cannot be read or its view is not there, and the round is then not open. A damaged round or
// course is told in a message box over owner (*told then true).
bool resumeRound(uint32_t id, Window* owner = nullptr, bool* told = nullptr);
// Back to the round list; the course's message is shown once.
void closeRound();
void showRoundList();

}  // namespace cb
