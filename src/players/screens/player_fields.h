// The fields of one player, shared by the player editor and the lower half of the choose screen:
// card name, name, sex, the handicap with its type (an index with its tenth apart) and whether
// the player stays in the list.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "records/player_record.h"

namespace cb {

// Fills the fixed lists and limits the texts; once, when the screen opens.
void setUpPlayerFields(Window* w);
// Shows player id, or an empty new player (kept in the list) for 0.
void showPlayerFields(Window* w, uint32_t id);
PlayerFields readPlayerFields(Window* w);
// The fields' own commands (the type list, the name rules on focus); true when it was one.
bool playerFieldsCommand(Window* w, uintptr_t wParam);

}  // namespace cb
