// Changes to the open round made from screens over it. Each changes the session's round, saves
// it and tells the session's listener (roundChanged, the shell's: the main view shows the round
// again), so that no screen writes the record or tells the view by hand.
#pragma once

#include <cstdint>

#include "platform/ask.h"
#include "session/round_session.h"
#include "store/write_result.h"

namespace cb {

// The start time, and the finish time when the round has one: correcting the times never
// creates a finish time, only the end of play does.
WriteResult changeRoundTimes(RoundSession& session, uint32_t startTime, uint32_t finishTime);
// The unit of the round's lengths and its scoring method.
WriteResult changeRoundScoring(RoundSession& session, bool meters, bool stableford);

// The players of the round. These work on copies of the open round and its game set and take
// them into memory only once everything is stored, so a failed write changes nothing; questions
// are asked before anything is written.
//
// Puts a player into a slot (the owner only into slot 0) and works its course handicap out again
// (telling 7121 of a missing slope, asking 7019 when games are concerned).
WriteResult changeSlotPlayer(RoundSession& session, int slot, uint32_t playerId, const Ask& ask);
// Takes the player out of a slot (player and course handicap 0); refused for slot 0, an empty
// slot and a player in a game (see eraseRefusal).
WriteResult eraseSlotPlayer(RoundSession& session, int slot);
// The slot's tee; a slot that holds a player has its course handicap worked out again.
WriteResult changeSlotTee(RoundSession& session, int slot, int tee, const Ask& ask);
// A course handicap set by hand, carried into the games when adjustGames.
WriteResult changeSlotHandicap(RoundSession& session, int slot, int8_t handicap, bool adjustGames);
// What the players screen takes when it is done: who tracks putts, Stableford scoring, and each
// slot's tee (a tee outside 0..4 keeps the slot's own) and course handicap.
struct RoundPlayersEntry {
  uint8_t puttsMask = 0;
  bool stableford = false;
  int tees[5] = {-1, -1, -1, -1, -1};
  int8_t handicaps[5] = {};
};
WriteResult changeRoundPlayers(RoundSession& session, const RoundPlayersEntry& entry);

}  // namespace cb
