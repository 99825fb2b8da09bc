// The round list and the three transitions that open a round or put it away, without the
// screens: what the list shows, creating a round, opening a stored one, closing the open one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ask.h"
#include "session/round_session.h"
#include "store/write_result.h"

namespace cb {

struct RoundLine {
  uint32_t id;
  uint32_t sortKey;       // startTime, or now for a round never started
  std::u16string date;    // short date of the sort key
  std::u16string total;   // slot 0's gross over 18 holes, empty when 0
  std::u16string course;  // the course's name, or "Unknown course"
};
// Every stored round, newest first.
std::vector<RoundLine> roundListLines(uint32_t now);
// Newest first: a larger key before a smaller one.
int compareRoundKeys(uint32_t a, uint32_t b);

// The session's inPlay: 1 once the hole view has been opened for the open round, or when a
// resumed round has started; 0 again once the round is put away. Setting it applies the keep-awake
// below.
void setRoundInPlay(RoundSession& session, bool on);
// While a round is in play and "Keep device powered on" (GpsNoSuspend) is ticked, the machine is
// kept awake through the service the program hands over at start-up (platform/power.h's
// keepAwake; the tools have none). updateKeepAwake applies a changed setting at once.
void setKeepAwakeService(bool (*keepAwake)(bool on));
void updateKeepAwake(const RoundSession& session);

// Stores a new round on course courseId from hole startHole (0..17) with tee (0..4) as the
// session's round (with its course, and no games), remembers the tee in the course and the round
// in "StartupRound". Refused when the course cannot be read.
WriteResult createRound(RoundSession& session, uint32_t courseId, int startHole, int tee,
                        const Ask& ask);

// A round that cannot be opened because a record it needs is damaged is told, never shown with
// figures made up from zeros.
constexpr int kMsgCourseDamaged = 7295;  // "The course of this round (course %d) is damaged..."
constexpr int kMsgRoundDamaged = 7296;   // "This round (round %d) is damaged..."

// Where an opened round continues.
enum class RoundView { players, holeView, summary };
RoundView viewForRound(const RoundRecord& round);
// Reads the round, its course and its game set into the session and remembers it in
// "StartupRound".
// 0 when the round or its course cannot be read (nothing is remembered then); a damaged one is
// told through ask (kMsgRoundDamaged, kMsgCourseDamaged with its id).
int openRound(RoundSession& session, uint32_t id, const Ask& ask = {});
// Forgets the open round ("StartupRound" = 0); it is no longer in play.
void forgetOpenRound(RoundSession& session);
// Reads a round (and its course when withCourse) into the session without opening it; 0, and a
// damaged record told as openRound does, when it cannot.
int loadSelectedRound(RoundSession& session, uint32_t id, bool withCourse, const Ask& ask = {});

// The start hole index of the "Start on:" list's entries: Front 9, Back 9, Hole 2 .. Hole 18.
int startHoleOfChoice(int choice);

}  // namespace cb
