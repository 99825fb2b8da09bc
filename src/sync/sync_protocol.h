// The desktop sync on the wire: command codes, the sizes of the records that travel whole, and
// the bounds on the variable-size ones. Shared by the handheld side and the desktop companion.
#pragma once

#include <cstdint>

#include "platform/byte_order.h"
#include "records/note_record.h"

namespace cb {

enum SyncCommand : int32_t {
  kSendDbId = 1,
  kSendNewDb = 2,
  kSendAllPlayers = 3,
  kSendAllCourses = 4,
  kSendAllRounds = 5,
  kRecvOnePlayer = 6,
  kRecvOneCourse = 7,
  kRecvOneRound = 8,
  kSendDeleteDb = 9,
  kRecvDbId = 10,
  kSendDeletePlayers = 11,
  kSendDeleteCourses = 12,
  kSendDeleteRounds = 13,
  kSendOneNotes = 14,
  kRecvOneNote = 15,
  kSendOneMoreShots = 16,
  kRecvOneMoreShots = 17,
  kRecvOneGps = 18,
  kSendOneGps = 19,
  kSendOneGame = 20,
  kRecvOneGame = 21,
  kRecvHighestId = 22,
  kSyncDone = 99,
};

// What the handheld sends after a failed command read, before it gives up.
constexpr uint32_t kSyncFailedReply = 11;

constexpr uint32_t kSyncPlayerSize = 46;
constexpr uint32_t kSyncCourseSize = 652;
constexpr uint32_t kSyncRoundSize = 1820;
constexpr uint32_t kSyncGpsSize = 5208;
constexpr uint32_t kSyncMoreShotsSize = 440;
constexpr uint32_t kSyncDbIdSize = 8;

// A note's text travels with its length (terminating zero included); longer ones are refused.
constexpr uint32_t kMaxNoteTextBytes = uint32_t(kMaxNoteBytes);
// A game set is a 6-byte head and 64 bytes per entry, at most 255 entries.
constexpr uint32_t kGameSetHeadSize = 6;
constexpr uint32_t kGameEntrySize = 64;
constexpr uint32_t kMaxGameSetEntries = 255;
constexpr uint32_t kMaxGameSetBytes = kGameSetHeadSize + kGameEntrySize * kMaxGameSetEntries;
inline bool validGameSetSize(uint32_t size) {
  return size >= kGameSetHeadSize && size <= kMaxGameSetBytes &&
         (size - kGameSetHeadSize) % kGameEntrySize == 0;
}

constexpr uint16_t kDefaultSyncPort = 2048;
constexpr const char* kDefaultSyncPeer = "ppp_peer";
// How long either side waits for the other before it gives the exchange up.
constexpr int kSyncTimeoutMs = 2 * 60 * 1000;

}  // namespace cb
