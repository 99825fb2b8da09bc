// The waiting screens of beaming: 233 while receiving, 234 while sending. Each runs one episode
// and returns when the user has closed it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window.h"

namespace cb {

struct CourseRecord;
struct PlayerRecord;

namespace ids::beamWait {
inline constexpr int text = 1501;
}  // namespace ids::beamWait

// The lists' "Send" commands. 1 when the transfer went out.
int sendRoundScreen(Window* owner, uint32_t roundId);
int sendCourseScreen(Window* owner, const CourseRecord& course);
int sendPlayerScreen(Window* owner, const PlayerRecord& player);
// The round list's "Receive". roundsChanged runs when a round was stored (the list refreshes).
// 1 when something was stored.
int receiveScreen(Window* owner, const std::function<void()>& roundsChanged);

// Both screens: the receiving one opened with nothing, the sending one with a round's id.
void registerBeamScreens();

}  // namespace cb
