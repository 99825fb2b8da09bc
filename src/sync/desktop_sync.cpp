#include "sync/desktop_sync.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/database.h"
#include "platform/locale.h"
#include "platform/sockets.h"
#include "records/course_record.h"
#include "records/gps_record.h"
#include "records/player_record.h"
#include "records/round_record.h"
#include "records/shot_record.h"
#include "store/settings.h"
#include "store/store.h"
#include "sync/sync_protocol.h"

namespace cb {

static_assert(kSyncPlayerSize == kPlayerRecordSize);
static_assert(kSyncCourseSize == kCourseRecordSize);
static_assert(kSyncRoundSize == kRoundRecordSize);
static_assert(kSyncGpsSize == kGpsRecordSize);
static_assert(kSyncMoreShotsSize == kMoreShotsRecordSize);

namespace {

constexpr const char16_t* kDebugTitle = u"Caddiebrain Debug";
constexpr int kCommitGraceMs = 5;

// The link being served, for interruptDesktopSync (a signal handler), and whether it was called.
volatile sig_atomic_t gServedFd = -1;
volatile sig_atomic_t gInterrupted = 0;

// Debug notes are plain ASCII.
void debugNote(const SyncSession& session, const char* text) {
  session.ask.note(kDebugTitle, toWide(text));
}

void traceRead(void* context, long bytes) {
  syncTrace(*static_cast<const SyncSession*>(context), "RECV nBytes=%d", bytes);
}

using Clock = std::chrono::steady_clock;

// The desktop was heard from (a byte went either way): its silence starts again.
void heardFrom(SyncSession& session) {
  if (session.timeoutMs >= 0) {
    session.quietUntil = Clock::now() + std::chrono::milliseconds(session.timeoutMs);
  }
}

// How long a wait may last before the desktop's silence runs out; -1 without limit.
int remainingMs(const SyncSession& session) {
  if (session.timeoutMs < 0) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(session.quietUntil - Clock::now());
  return static_cast<int>(std::clamp<int64_t>(left.count(), 0, session.timeoutMs));
}

// After an emptied store's transaction was lost, the databases are found again where the old
// store has them.
void reopenStore() {
  CbCloseGolfDatabases();
  CbOpenGolfDatabases(nullptr);
}

// A write that landed inside the open batch: it is stored only once the batch commits.
void stored(SyncSession& session, bool value = false) {
  if (!session.batchOpen) return;
  if (value) {
    session.pendingValue = true;
  } else {
    ++session.pending;
  }
}

// The batch that held the pending writes did not land.
void pendingLost(SyncSession& session) {
  session.unstored += session.pending;
  if (session.pendingValue) session.valueUnstored = true;
}

void pendingLanded(SyncSession& session) {
  session.pending = 0;
  session.pendingValue = false;
}

// Received records are committed in groups: whenever the desktop has nothing more queued, and
// before anything is answered, so a reply never reports on uncommitted records. A link lost in
// the middle of a record leaves that record out and keeps every complete one. Once the store
// was emptied, everything up to DONE is one transaction instead (see SyncSession::replacing).
void openBatch(SyncSession& session) {
  if (!session.batchOpen && CbBeginBatch()) session.batchOpen = true;
}

// Commits the open batch; what it held counts as not stored when the commit fails. A store
// being replaced waits for DONE (final).
void commitBatch(SyncSession& session, bool final = false) {
  if (!session.batchOpen || (session.replacing && !final)) return;
  const bool replacing = session.replacing;
  session.batchOpen = false;
  session.replacing = false;
  if (!CbCommitBatch()) {
    pendingLost(session);
    if (replacing) {
      session.replacementLost = true;
      reopenStore();
    }
  }
  pendingLanded(session);
}

// Rolls the open batch back: the link was lost while the store was being replaced.
void abandonBatch(SyncSession& session) {
  if (!session.batchOpen) return;
  session.batchOpen = false;
  CbAbortBatch();
  pendingLost(session);
  pendingLanded(session);
  if (session.replacing) {
    session.replacing = false;
    session.replacementLost = true;
    reopenStore();
  }
}

// What the user is told at the end when anything the desktop sent was not stored.
void reportUnstored(const SyncSession& session) {
  if (session.replacementLost) {
    session.ask.note(u"Caddiebrain",
                     u"The store was not replaced: it is as it was before the desktop emptied "
                     u"it, and the records sent after that were not stored.",
                     AskIcon::stop);
  }
  const uint32_t lost = session.refused + session.unstored;
  if (lost != 0) {
    char text[256];
    int n = std::snprintf(text, sizeof text,
                          "%u of the %u records received from the desktop were not stored", lost,
                          session.received);
    if (session.refused != 0 && n > 0 && static_cast<size_t>(n) < sizeof text) {
      n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n),
                         "; %u had an id outside 1 to 65535", session.refused);
    }
    if (session.unstored != 0 && n > 0 && static_cast<size_t>(n) < sizeof text) {
      std::snprintf(text + n, sizeof text - static_cast<size_t>(n),
                    "; %u could not be written (is the disk full?)", session.unstored);
    }
    session.ask.note(u"Caddiebrain", toWide(std::string(text) + "."), AskIcon::stop);
  }
  if (session.valueUnstored) {
    session.ask.note(u"Caddiebrain",
                     u"The store's identity or id counter sent by the desktop could not be "
                     u"written.",
                     AskIcon::stop);
  }
}

bool everythingStored(const SyncSession& session) {
  return session.refused == 0 && session.unstored == 0 && !session.valueUnstored &&
         !session.replacementLost;
}

int sendU32(SyncSession& session, uint32_t value) {
  uint8_t bytes[4];
  writeLe32(bytes, value);
  return socketsSend(session, bytes, sizeof bytes);
}

int recvU32(SyncSession& session, uint32_t* value) {
  uint8_t bytes[4];
  if (!socketsRecv(session, bytes, sizeof bytes)) return 0;
  *value = readLe32(bytes);
  return 1;
}

// Every record of db at its full size (zero-padded), then one zero record that ends the list.
// A desktop that stops taking them ends the exchange.
int sendAllRecords(SyncSession& session, int db, uint32_t size) {
  std::vector<uint8_t> out;
  out.reserve(64 * 1024);
  std::vector<uint8_t> record(size);
  uint32_t id = 0;
  for (int more = CbFirstRecord(db, record.data(), size, &id); more == 1;
       more = CbNextRecord(db, record.data(), size, &id)) {
    out.insert(out.end(), record.begin(), record.end());
    std::fill(record.begin(), record.end(), 0);
    if (out.size() >= 60 * 1024) {
      if (!socketsSend(session, out.data(), out.size())) return 0;
      out.clear();
    }
  }
  out.insert(out.end(), size, 0);
  return socketsSend(session, out.data(), out.size());
}

// Update by the id the record carries, else add it under that same id. A record whose id is 0
// or does not fit the store's 16-bit key is refused whole: stored under its low 16 bits it
// would take another record's place.
int storeReceived(SyncSession& session, int db, std::vector<uint8_t>& body, const char* name) {
  uint32_t id = readLe32(body.data());
  ++session.received;
  char text[96];
  if (id == 0 || id > kLargestRecordId) {
    ++session.refused;
    std::snprintf(text, sizeof text, "%s - CbNewRecord() - FAILED!!!", name);
    syncTrace(session, text);
    return 0;
  }
  openBatch(session);
  // Looked up first: a failed update inside the open batch costs more than the lookup.
  const bool exists = CbFindRecord(db, id).has_value();
  if (exists && CbUpdateRecord(db, body.data(), static_cast<uint32_t>(body.size()), id)) {
    stored(session);
    std::snprintf(text, sizeof text, "%s - CbUpdateRecord() - OK", name);
    syncTrace(session, text);
    return 1;
  }
  if (!exists && CbNewRecord(db, body.data(), static_cast<uint32_t>(body.size()), &id, 0)) {
    stored(session);
    std::snprintf(text, sizeof text, "%s - CbNewRecord() - OK", name);
    syncTrace(session, text);
    return 1;
  }
  ++session.unstored;
  std::snprintf(text, sizeof text, "%s - CbNewRecord() - FAILED!!!", name);
  syncTrace(session, text);
  return 0;
}

int recvOneRecord(SyncSession& session, int db, uint32_t size, const char* name) {
  std::vector<uint8_t> body(size);
  if (!socketsRecv(session, body.data(), size)) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "%s - OK", name);
  syncTrace(session, text);
  storeReceived(session, db, body, name);  // one that cannot be stored is counted, not stored
  return 1;
}

// Reads a record id; sends the record whole when it exists, else nothing.
int sendOneById(SyncSession& session, int db, uint32_t size, const char* getText,
                const char* failText) {
  uint32_t id = 0;
  if (!recvU32(session, &id)) {
    syncTrace(session, failText);
    return 0;
  }
  syncTrace(session, getText, id);
  if (id == 0) return 1;
  std::vector<uint8_t> record(size, 0);
  if (!CbReadRecord(db, record.data(), size, id)) return 1;
  return socketsSend(session, record.data(), size);
}

// The commands the desktop can give, in code order: what the trace calls each, what answers it,
// and whether it streams records in (those keep the open batch; every other command answers, so
// what arrived before it is committed first).
struct SyncCommandEntry {
  int32_t code;
  const char* traceName;
  int (*handler)(SyncSession& session);
  bool receives;
};

constexpr SyncCommandEntry kCommands[] = {
    {kSendDbId, "Command - SEND_DB_ID", socketsSendDbId, false},
    {kSendNewDb, "Command - SEND_NEW_DB", socketsSendNewDb, false},
    {kSendAllPlayers, "Command - SEND_ALL_PLAYERS", socketsSendAllPlayers, false},
    {kSendAllCourses, "Command - SEND_ALL_COURSES", socketsSendAllCourses, false},
    {kSendAllRounds, "Command - SEND_ALL_ROUNDS", socketsSendAllRounds, false},
    {kRecvOnePlayer, "Command - RECV_ONE_PLAYER", socketsRecvOnePlayer, true},
    {kRecvOneCourse, "Command - RECV_ONE_COURSE", socketsRecvOneCourse, true},
    {kRecvOneRound, "Command - RECV_ONE_ROUND", socketsRecvOneRound, true},
    {kSendDeleteDb, "Command - SEND_DELETE_DB", socketsDeleteDatabase, false},
    {kRecvDbId, "Command - RECV_DB_ID", socketsRecvDbId, false},
    {kSendDeletePlayers, "Command - SEND_DELETE_PLAYERS",
     [](SyncSession& s) { return socketsDeleteRecords(s, kPlayerDb); }, false},
    {kSendDeleteCourses, "Command - SEND_DELETE_COURSES",
     [](SyncSession& s) { return socketsDeleteRecords(s, kCourseDb); }, false},
    {kSendDeleteRounds, "Command - SEND_DELETE_ROUNDS",
     [](SyncSession& s) { return socketsDeleteRecords(s, kRoundDb); }, false},
    {kSendOneNotes, "Command - SEND_ONE_NOTES", socketsSendOneNote, false},
    {kRecvOneNote, "Command - RECV_ONE_NOTE", socketsRecvOneNote, true},
    {kSendOneMoreShots, "Command - SEND_ONE_MORESHOTS", socketsSendOneMoreShots, false},
    {kRecvOneMoreShots, "Command - RECV_ONE_MORESHOTS", socketsRecvOneMoreShots, true},
    {kRecvOneGps, "Command - RECV_ONE_GPS", socketsRecvOneGps, true},
    {kSendOneGps, "Command - SEND_ONE_GPS", socketsSendOneGps, false},
    {kSendOneGame, "Command - SEND_ONE_GAME", socketsSendOneGame, false},
    {kRecvOneGame, "Command - RECV_ONE_GAME", socketsRecvOneGame, true},
    {kRecvHighestId, "Command - RECV_HIGHEST_ID", socketsRecvHighestId, false},
};

constexpr bool inCodeOrder() {
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    if (kCommands[i].code != static_cast<int32_t>(i) + 1) return false;
  }
  return true;
}
static_assert(inCodeOrder(), "kCommands is indexed by code - 1");

const SyncCommandEntry* findCommand(int32_t code) {
  if (code < 1 || code > static_cast<int32_t>(std::size(kCommands))) return nullptr;
  return &kCommands[code - 1];
}

}  // namespace

void syncTrace(const SyncSession& session, const char* format, long value) {
  if (!session.trace) return;
  char text[128];
  std::snprintf(text, sizeof text, format, static_cast<int>(value));
  debugNote(session, text);
}

int socketsRecv(SyncSession& session, void* buffer, size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  for (;;) {
    size_t buffered = std::min(size, session.inEnd - session.inStart);
    if (buffered != 0) std::memcpy(out, session.inBuffer.data() + session.inStart, buffered);
    session.inStart += buffered;
    out += buffered;
    size -= buffered;
    if (size == 0) return 1;
    // One read call takes whatever has arrived, up to the buffer's size.
    session.inStart = session.inEnd = 0;
    if (session.linkDead) return 0;
    if (waitReadable(session.fd, remainingMs(session)) != 1) {
      session.linkDead = true;
      return 0;
    }
    ssize_t n = ::recv(session.fd, session.inBuffer.data(), session.inBuffer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (session.trace) traceRead(&session, static_cast<long>(n));
    if (n <= 0) {
      session.linkDead = true;
      return 0;
    }
    heardFrom(session);
    session.inEnd = static_cast<size_t>(n);
  }
}

namespace {

// Writes what the socket takes, waiting for room only until the desktop's silence runs out.
int sendWithinSilence(SyncSession& session, const uint8_t* data, size_t size) {
  while (size != 0) {
    if (session.linkDead) return 0;
    ssize_t n = ::send(session.fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{session.fd, POLLOUT, 0};
      int ready;
      do {
        ready = ::poll(&p, 1, remainingMs(session));
      } while (ready < 0 && errno == EINTR);
      if (ready != 1) session.linkDead = true;
      continue;
    }
    if (n <= 0) {
      session.linkDead = true;
      return 0;
    }
    heardFrom(session);
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 1;
}

}  // namespace

int socketsSend(SyncSession& session, const void* buffer, size_t size) {
  int ok = sendWithinSilence(session, static_cast<const uint8_t*>(buffer), size);
  syncTrace(session, "SEND nBytes=%d", ok ? static_cast<long>(size) : -1);
  return ok;
}

int32_t socketsRecvCommand(SyncSession& session) {
  uint32_t code = 0;
  if (!recvU32(session, &code)) return -1;
  return static_cast<int32_t>(code);
}

int socketsSendDbId(SyncSession& session) {
  uint8_t id[kSyncDbIdSize] = {};
  if (!CbReadDatabaseId(id)) std::memset(id, 0, sizeof id);
  return socketsSend(session, id, sizeof id);
}

int socketsSendNewDb(SyncSession& session) { return sendU32(session, session.created ? 1 : 0); }

int socketsSendAllPlayers(SyncSession& session) {
  return sendAllRecords(session, kPlayerDb, kSyncPlayerSize);
}
int socketsSendAllCourses(SyncSession& session) {
  return sendAllRecords(session, kCourseDb, kSyncCourseSize);
}
int socketsSendAllRounds(SyncSession& session) {
  return sendAllRecords(session, kRoundDb, kSyncRoundSize);
}

int socketsRecvOnePlayer(SyncSession& session) {
  return recvOneRecord(session, kPlayerDb, kSyncPlayerSize, "socketsRecvOnePlayer()");
}
int socketsRecvOneCourse(SyncSession& session) {
  return recvOneRecord(session, kCourseDb, kSyncCourseSize, "socketsRecvOneCourse()");
}
int socketsRecvOneRound(SyncSession& session) {
  return recvOneRecord(session, kRoundDb, kSyncRoundSize, "socketsRecvOneRound()");
}

// Empties the store in one transaction, which then stays open to DONE: the reply 1 means the
// store is new and empty for the rest of the exchange (and on disk once DONE lands); 0 means
// nothing was changed.
int socketsDeleteDatabase(SyncSession& session) {
  commitBatch(session);  // what arrived before stays, whatever happens to the old store
  const bool outer = !session.batchOpen;
  if (outer) openBatch(session);
  uint32_t result = session.batchOpen && CbEmptyGolfDatabases() ? 1 : 0;
  if (result) {
    syncTrace(session, "socketsDeleteDatabase() - CbDeleteGolfDatabase() - OK");
    syncTrace(session, "socketsDeleteDatabase() - CbOpenGolfDatabases() - OK");
    session.replacing = true;
  } else {
    syncTrace(session, "socketsDeleteDatabase() - FAILED");
    if (outer && session.batchOpen) {
      session.batchOpen = false;
      CbAbortBatch();
    }
    if (!CbStoreIsOpen()) CbOpenGolfDatabases(nullptr);
  }
  return sendU32(session, result);
}

int socketsRecvDbId(SyncSession& session) {
  uint8_t id[kSyncDbIdSize];
  if (!socketsRecv(session, id, sizeof id)) return 0;
  if (CbWriteDatabaseId(id)) {
    stored(session, true);
    syncTrace(session, "socketsRecvDbId() - OK");
  } else {
    session.valueUnstored = true;
  }
  return 1;
}

int socketsDeleteRecords(SyncSession& session, int db) {
  commitBatch(session);
  // Every record, however many: the desktop clears a database before it sends it back.
  // One transaction: all of them go, or (the store failing) none.
  std::vector<uint32_t> ids = CbRecordIds(db);
  uint32_t deleted = 0;
  if (CbBeginBatch()) {
    for (uint32_t id : ids) deleted += CbDeleteRecord(db, id) ? 1 : 0;
    if (deleted != ids.size()) {
      CbAbortBatch();
      deleted = 0;
    } else if (!CbCommitBatch()) {
      deleted = 0;
    }
  }
  syncTrace(session, "socketsDeleteRecords()=%d", static_cast<long>(ids.size()));
  return sendU32(session, deleted);
}

int socketsSendOneNote(SyncSession& session) {
  uint32_t id = 0;
  if (!recvU32(session, &id)) {
    syncTrace(session, "socketsSendOneNote() - get id FAILED");
    return 0;
  }
  syncTrace(session, "Get Note ID=%d", id);
  std::optional<std::vector<uint8_t>> note;
  if (id != 0) note = CbReadRecordCopy(kNoteDb, id);
  if (!note || note->size() < 4) return sendU32(session, 0);
  // The text up to its zero, and the zero itself even when the stored record lacks it.
  const char* text = reinterpret_cast<const char*>(note->data() + 4);
  size_t length = strnlen(text, note->size() - 4);
  std::vector<uint8_t> out(4 + length + 1, 0);
  writeLe32(out.data(), static_cast<uint32_t>(length + 1));
  std::memcpy(out.data() + 4, text, length);
  return socketsSend(session, out.data(), out.size());
}

int socketsRecvOneNote(SyncSession& session) {
  uint32_t id = 0;
  uint32_t length = 0;
  if (!recvU32(session, &id)) return 0;
  syncTrace(session, "Recv Note ID=%d", id);
  if (!recvU32(session, &length)) return 0;
  syncTrace(session, "Recv Len of Note=%d", length);
  if (length > kMaxNoteTextBytes) return 0;
  std::vector<uint8_t> text(length);
  if (!socketsRecv(session, text.data(), length)) return 0;
  size_t used = length == 0 ? 0 : strnlen(reinterpret_cast<const char*>(text.data()), length);
  std::vector<uint8_t> body(4 + used + 1, 0);  // always ends with its zero
  writeLe32(body.data(), id);
  if (used != 0) std::memcpy(body.data() + 4, text.data(), used);
  storeReceived(session, kNoteDb, body, "socketsRecvOneNote()");
  return 1;
}

int socketsSendOneMoreShots(SyncSession& session) {
  return sendOneById(session, kMoreShotsDb, kSyncMoreShotsSize, "Get MoreShots ID=%d",
                     "socketsSendOneMoreShots() - get id FAILED");
}

int socketsRecvOneMoreShots(SyncSession& session) {
  std::vector<uint8_t> body(kSyncMoreShotsSize);
  if (!socketsRecv(session, body.data(), body.size())) return 0;
  storeReceived(session, kMoreShotsDb, body, "socketsRecvOneMoreShots()");
  return 1;
}

int socketsRecvOneGps(SyncSession& session) {
  std::vector<uint8_t> body(kSyncGpsSize);
  if (!socketsRecv(session, body.data(), body.size())) return 0;
  syncTrace(session, "socketsRecvOneGps - ID=%d", readLe32(body.data()));
  storeReceived(session, kGpsDb, body, "socketsRecvOneGps()");
  return 1;
}

int socketsSendOneGps(SyncSession& session) {
  return sendOneById(session, kGpsDb, kSyncGpsSize, "Get gps ID=%d",
                     "socketsSendOneGps() - get id FAILED");
}

int socketsSendOneGame(SyncSession& session) {
  uint32_t id = 0;
  if (!recvU32(session, &id)) {
    syncTrace(session, "socketsSendOneGame() - get id FAILED");
    return 0;
  }
  syncTrace(session, "Get GAME ID=%d", id);
  std::optional<std::vector<uint8_t>> set;
  if (id != 0) set = CbReadRecordCopy(kGameDb, id);
  if (!set) return sendU32(session, 0);
  std::vector<uint8_t> out(4 + set->size());
  writeLe32(out.data(), static_cast<uint32_t>(set->size()));
  if (!set->empty()) std::memcpy(out.data() + 4, set->data(), set->size());
  return socketsSend(session, out.data(), out.size());
}

int socketsRecvOneGame(SyncSession& session) {
  uint32_t size = 0;
  if (!recvU32(session, &size)) return 0;
  syncTrace(session, "socketsRecvOneGame - recordSize=%d", size);
  if (!validGameSetSize(size)) return 0;
  std::vector<uint8_t> body(size);
  if (!socketsRecv(session, body.data(), size)) return 0;
  syncTrace(session, "socketsRecvOneGame - id=%d", readLe32(body.data()));
  storeReceived(session, kGameDb, body, "socketsRecvOneGame()");
  return 1;
}

int socketsRecvHighestId(SyncSession& session) {
  uint32_t next = 0;
  if (!recvU32(session, &next)) return 0;
  openBatch(session);
  if (CbSetUniqueId(next)) {
    stored(session, true);
    syncTrace(session, "socketsRecvHighestId() - OK");
  } else {
    session.valueUnstored = true;
  }
  return 1;
}

int socketsServe(SyncSession& session) {
  heardFrom(session);
  for (;;) {
    // Commit what arrived before blocking for more. A desktop streaming records keeps the link
    // busy; a short grace keeps a brief gap in its stream from costing a commit.
    if (session.batchOpen && !session.replacing && session.inStart == session.inEnd &&
        bytesWaiting(session.fd) <= 0 && waitReadable(session.fd, kCommitGraceMs) != 1) {
      commitBatch(session);
    }
    int32_t command = socketsRecvCommand(session);
    if (command == -1) break;
    if (command == kSyncDone) {
      session.doneReceived = true;
      commitBatch(session, true);
      syncTrace(session, "Command - DONE");
      sendU32(session, kSyncDone);
      reportUnstored(session);
      return everythingStored(session) ? 1 : 0;
    }
    const SyncCommandEntry* entry = findCommand(command);
    if (entry == nullptr) {  // unknown codes are skipped
      commitBatch(session);
      continue;
    }
    syncTrace(session, entry->traceName);
    if (!entry->receives) commitBatch(session);
    if (!entry->handler(session)) break;  // a request that cannot be read ends the link
  }
  // A store being replaced stays as it was; otherwise every complete record is kept.
  if (session.replacing) {
    abandonBatch(session);
  } else {
    commitBatch(session);
  }
  // The failure reply is sent only when the desktop still takes bytes: a silent one is not
  // waited for again.
  if (session.linkDead) {
    uint8_t bytes[4];
    writeLe32(bytes, kSyncFailedReply);
    ::send(session.fd, bytes, sizeof bytes, MSG_NOSIGNAL | MSG_DONTWAIT);
  } else {
    sendU32(session, kSyncFailedReply);
  }
  session.ask.note(u"Caddiebrain", u"Caddiebrain sync did not complete successfully.",
                   AskIcon::stop);
  reportUnstored(session);
  return 0;
}

SyncEnd syncEndOf(const SyncSession& session) {
  if (!session.doneReceived) return SyncEnd::failed;
  if (session.replacementLost) return SyncEnd::storeNotReplaced;
  return everythingStored(session) ? SyncEnd::completed : SyncEnd::notAllStored;
}

int socketsSync(const SyncOptions& options, SyncEnd* end) {
  if (end != nullptr) *end = SyncEnd::failed;
  SyncSession session;
  session.timeoutMs = options.timeoutMs >= 0 ? options.timeoutMs : syncTimeoutMs();
  session.ask = options.ask;
  if (!CbOpenGolfDatabases(&session.created)) {
    std::string why = storeProblemText();
    std::fprintf(stderr, "caddiebrain: cannot open the store for the desktop sync%s%s\n",
                 why.empty() ? "" : ": ", why.c_str());
    CbCloseGolfDatabases();
    return 0;
  }
  session.trace = options.trace >= 0
                      ? options.trace != 0
                      : portDwordSetting(kSyncTraceValue, "CADDIEBRAIN_SYNC_TRACE", 0) != 0;
  std::string host = !options.host.empty()
                         ? options.host
                         : portSetting(kSyncPeerValue, "CADDIEBRAIN_SYNC_PEER", kDefaultSyncPeer);
  uint32_t port = options.port >= 0
                      ? static_cast<uint32_t>(options.port)
                      : portDwordSetting(kSyncPortValue, "CADDIEBRAIN_SYNC_PORT", kDefaultSyncPort);
  int result = 0;
  uint32_t address = 0;
  if (port == 0 || port > 65535) {
    debugNote(session, "connect() - FAILED");
  } else if (!resolveIpv4(host, &address)) {
    debugNote(session, "gethostbyname() - FAILED!!!");
  } else {
    Socket link;
    const int connectTimeout = session.timeoutMs < 0 ? 10000 : std::min(session.timeoutMs, 10000);
    for (int attempt = 0; attempt < std::max(1, options.connectAttempts) && !gInterrupted;
         ++attempt) {
      link = connectTcp(address, static_cast<uint16_t>(port), connectTimeout);
      if (link.valid()) break;
      // Give a desktop that is still starting up a moment before the next attempt.
      if (attempt + 1 < options.connectAttempts && options.retryPauseMs > 0) {
        usleep(static_cast<useconds_t>(options.retryPauseMs) * 1000);
      }
    }
    if (!link.valid()) {
      debugNote(session, "connect() - FAILED");
    } else {
      session.fd = link.fd();
      gServedFd = link.fd();
      // Interrupted before the link was known: it is cut at once, as it would have been.
      if (gInterrupted) ::shutdown(link.fd(), SHUT_RDWR);
      result = socketsServe(session);
      gServedFd = -1;
      if (end != nullptr) *end = syncEndOf(session);
    }
  }
  CbCloseGolfDatabases();
  return result;
}

void interruptDesktopSync() {
  gInterrupted = 1;
  int fd = gServedFd;
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

int syncTimeoutMs() {
  uint32_t value = portDwordSetting(kSyncTimeoutValue, "CADDIEBRAIN_SYNC_TIMEOUT_MS", 0);
  return value == 0 || value > 24u * 3600 * 1000 ? kSyncTimeoutMs : static_cast<int>(value);
}

int runDesktopSync(const Ask& ask) {
  SyncOptions options;
  options.ask = ask;
  SyncEnd end = SyncEnd::failed;
  socketsSync(options, &end);
  return static_cast<int>(end);
}

}  // namespace cb
