// Small rounds built in code for the game tests: a course of par 4s with stroke index = hole
// number on tee 0, and games made from a type and the players' bits.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "records/course_record.h"
#include "records/game_record.h"
#include "records/round_record.h"

namespace cb::test {

struct TestRound {
  RoundRecord round{};
  CourseRecord course{};

  explicit TestRound(int players, int startHole = 0) {
    round.startHole = static_cast<uint8_t>(startHole);
    round.puttsMask = kAllSlotsPutt;
    for (int s = 0; s < players; ++s) round.slots[s].playerId = static_cast<uint32_t>(100 + s);
    for (int h = 0; h < kHoleCount; ++h) {
      course.par[0][h] = 4;
      course.holeHandicap[0][h] = static_cast<uint8_t>(h + 1);
    }
  }
  // Gross scores of slots 0, 1, ... on a hole (0 = not entered).
  void score(int hole, std::initializer_list<int> gross) {
    int s = 0;
    for (int g : gross) round.slots[s++].gross[hole] = static_cast<uint8_t>(g);
  }
  // The same scores on every hole of a range, inclusive.
  void scoreHoles(int from, int to, std::initializer_list<int> gross) {
    for (int h = from; h <= to; ++h) score(h, gross);
  }
  void par(int hole, int value) { course.par[0][hole] = static_cast<uint8_t>(value); }
  void mark(int slot, int hole, uint16_t marks) {
    round.slots[slot].holeMarks[hole] =
        static_cast<uint16_t>(round.slots[slot].holeMarks[hole] | marks);
  }
};

// A game over the round's 18 holes with a stake of 1.00; players holds the players byte of slots
// 0, 1, ... (1 = plays; team games: 1 = team 1, 2 = team 2).
inline GameEntry makeGame(const RoundRecord& round, int type, std::initializer_list<int> players,
                          uint16_t options = 0) {
  GameEntry entry{};
  entry.type = static_cast<uint16_t>(type);
  int s = 0;
  for (int bits : players) entry.players[s++] = static_cast<uint8_t>(bits);
  entry.options = options;
  entry.wager = 1;
  entry.firstHole = round.startHole;
  entry.lastHole = static_cast<uint8_t>((round.startHole + 17) % 18);
  return entry;
}

// Stores the round (under a fresh id) and its games, as the games screens leave them.
inline void storeRound(RoundRecord& round, GameSet& set, const std::vector<GameEntry>& games) {
  ASSERT_EQ(addRound(round, 0), WriteResult::saved);
  for (const GameEntry& game : games) {
    GameEntry* entry = addEntry(round, set);
    ASSERT_NE(entry, nullptr);
    *entry = game;
    ++round.gameCount;
  }
  ASSERT_EQ(saveRound(round), WriteResult::saved);
  if (!games.empty()) {
    ASSERT_EQ(saveGameSet(set), WriteResult::saved);
  }
}

}  // namespace cb::test
