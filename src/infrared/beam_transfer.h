// What travels when a round, a course or a player is beamed to another handheld: a 12-byte
// header and whole records, and how the receiver takes them into its own store (reusing what it
// already has, remapping ids). The payload is checked whole before anything is stored, and
// stored in one transaction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/course_record.h"
#include "records/gps_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"

namespace cb {

enum BeamKind : uint32_t { kBeamRound = 0, kBeamCourse = 1, kBeamPlayer = 2 };

constexpr size_t kBeamHeaderSize = 12;
constexpr uint32_t kBeamPlayerPart = 48;  // the record and two zero bytes
// A beamed note: its id, at most this much text with the zero.
constexpr uint32_t kMaxBeamNoteText = 1u << 20;

// The largest payload a kind can have; 0 for a kind we do not know.
uint32_t maxBeamPayload(uint32_t kind);

struct BeamTransfer {
  uint8_t version = 1;
  uint32_t kind = kBeamRound;
  std::vector<uint8_t> payload;
};

// The 12 header bytes of a transfer.
std::array<uint8_t, kBeamHeaderSize> beamHeader(const BeamTransfer& transfer);
// Whether the first four header bytes are ours: magic 2 and 3 around a version of 1 to 3.
bool beamHeaderAccepted(const uint8_t* head);

// The transfers of the three kinds, built from the sender's store. Nothing when the round cannot
// be read. A record the round names that cannot be read travels as zeros.
std::optional<BeamTransfer> roundTransfer(uint32_t roundId, const HeldGameCount& held = {});
BeamTransfer courseTransfer(const CourseRecord& course);
BeamTransfer playerTransfer(const PlayerRecord& player);

// A round payload taken apart, every part checked.
struct RoundParts {
  RoundRecord round{};
  CourseRecord course{};
  std::optional<GpsRecord> gps;
  std::array<std::optional<PlayerRecord>, kSlotCount> players;  // by slot
  std::vector<uint8_t> gameSet;                                 // head and n entries
  std::array<std::optional<MoreShotsRecord>, kSlotCount> shots;
  std::vector<uint8_t> note;  // id, text, zero
};
std::optional<RoundParts> parseRoundPayload(const std::vector<uint8_t>& payload);

// What storing a transfer gave, for the message that follows.
struct BeamStored {
  uint32_t kind = kBeamRound;
  uint32_t id = 0;           // the course, player or round stored or reused
  std::string name;          // course or player name (Windows-1252); the course's for a round
  uint32_t roundStart = 0;   // the round's start time
  bool unknownKind = false;  // a kind we do not know: nothing stored, nothing to say
};

// Takes a course (with its GPS record when it names one) into the store: an identical course of
// the same name is reused; a different one of the same name gets a "[n]" suffix. 0 on failure.
uint32_t storeReceivedCourse(CourseRecord course, const GpsRecord* gps, std::string* storedName);
// Takes a player in, reusing a stored one of the same name and card name. 0 on failure.
uint32_t storeReceivedPlayer(PlayerRecord player);

// Checks the whole transfer, then stores it in one transaction: saved when stored (or reused);
// refused, nothing stored, when the payload is not a valid one of its kind (or of a kind we do
// not know: stored->unknownKind) or the store cannot take it as asked; failed when the store
// could not write.
WriteResult storeBeamTransfer(const BeamTransfer& transfer, BeamStored* stored);

}  // namespace cb
