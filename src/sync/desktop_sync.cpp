#include "sync/desktop_sync.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "courses/course_record.h"
#include "gps/gps_record.h"
#include "platform/locale.h"
#include "platform/sockets.h"
#include "players/player_record.h"
#include "rounds/round_record.h"
#include "shots/shot_record.h"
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

// Debug notes are plain ASCII.
void debugNote(const SyncSession& session, const char* text) {
  session.ask.note(kDebugTitle, toWide(text));
}

void traceRead(void* context, long bytes) {
  syncTrace(*static_cast<const SyncSession*>(context), "RECV nBytes=%d", bytes);
}

// Received records are committed in groups: whenever the desktop has nothing more queued, and
// before anything is answered, so a reply never reports on uncommitted records. A link lost in
// the middle of a record leaves that record out and keeps every complete one.
void openBatch(SyncSession& session) {
  if (!session.batchOpen && CbBeginBatch()) session.batchOpen = true;
}

void commitBatch(SyncSession& session) {
  if (!session.batchOpen) return;
  session.batchOpen = false;
  CbCommitBatch();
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
int sendAll(SyncSession& session, int db, uint32_t size) {
  std::vector<uint8_t> out;
  out.reserve(64 * 1024);
  std::vector<uint8_t> record(size);
  uint32_t id = 0;
  for (int more = CbFirstRecord(db, record.data(), size, &id); more == 1;
       more = CbNextRecord(db, record.data(), size, &id)) {
    out.insert(out.end(), record.begin(), record.end());
    std::fill(record.begin(), record.end(), 0);
    if (out.size() >= 60 * 1024) {
      socketsSend(session, out.data(), out.size());
      out.clear();
    }
  }
  out.insert(out.end(), size, 0);
  socketsSend(session, out.data(), out.size());
  return 1;
}

// Update by the id the record carries, else add it under that same id.
int storeReceived(SyncSession& session, int db, std::vector<uint8_t>& body, const char* name) {
  uint32_t id = readLe32(body.data());
  openBatch(session);
  char text[96];
  // Looked up first: a failed update inside the open batch costs more than the lookup.
  const bool exists = CbFindRecord(db, id).has_value();
  if (exists && CbUpdateRecord(db, body.data(), static_cast<uint32_t>(body.size()), id)) {
    std::snprintf(text, sizeof text, "%s - CbUpdateRecord() - OK", name);
    syncTrace(session, text);
    return 1;
  }
  if (!exists && id != 0 &&
      CbNewRecord(db, body.data(), static_cast<uint32_t>(body.size()), &id, 0)) {
    std::snprintf(text, sizeof text, "%s - CbNewRecord() - OK", name);
    syncTrace(session, text);
    return 1;
  }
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
  storeReceived(session, db, body, name);  // a record that cannot be stored is dropped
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
  if (CbReadRecord(db, record.data(), size, id)) socketsSend(session, record.data(), size);
  return 1;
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
    if (waitReadable(session.fd, session.timeoutMs) != 1) return 0;
    ssize_t n = ::recv(session.fd, session.inBuffer.data(), session.inBuffer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (session.trace) traceRead(&session, static_cast<long>(n));
    if (n <= 0) return 0;
    session.inEnd = static_cast<size_t>(n);
  }
}

int socketsSend(SyncSession& session, const void* buffer, size_t size) {
  int ok = sendAll(session.fd, buffer, size, session.timeoutMs);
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
  socketsSend(session, id, sizeof id);
  return 1;
}

int socketsSendNewDb(SyncSession& session) {
  sendU32(session, session.created ? 1 : 0);
  return 1;
}

int socketsSendAllPlayers(SyncSession& session) {
  return sendAll(session, kPlayerDb, kSyncPlayerSize);
}
int socketsSendAllCourses(SyncSession& session) {
  return sendAll(session, kCourseDb, kSyncCourseSize);
}
int socketsSendAllRounds(SyncSession& session) {
  return sendAll(session, kRoundDb, kSyncRoundSize);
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

int socketsDeleteDatabase(SyncSession& session) {
  commitBatch(session);
  CbCloseGolfDatabases();
  uint32_t result = 0;
  if (CbDeleteGolfDatabase()) {
    syncTrace(session, "socketsDeleteDatabase() - CbDeleteGolfDatabase() - OK");
    int created = 0;  // SEND_NEW_DB keeps answering what the exchange found at its start
    if (CbOpenGolfDatabases(&created)) {
      syncTrace(session, "socketsDeleteDatabase() - CbOpenGolfDatabases() - OK");
      result = 1;
    }
  }
  if (!result) {
    syncTrace(session, "socketsDeleteDatabase() - FAILED");
    if (!CbStoreIsOpen()) CbOpenGolfDatabases(nullptr);
  }
  sendU32(session, result);
  return 1;
}

int socketsRecvDbId(SyncSession& session) {
  uint8_t id[kSyncDbIdSize];
  if (!socketsRecv(session, id, sizeof id)) return 0;
  if (CbWriteDatabaseId(id)) syncTrace(session, "socketsRecvDbId() - OK");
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
    if (!CbCommitBatch()) deleted = 0;
  }
  syncTrace(session, "socketsDeleteRecords()=%d", static_cast<long>(ids.size()));
  sendU32(session, deleted);
  return 1;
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
  if (!note || note->size() < 4) {
    sendU32(session, 0);
    return 1;
  }
  // The text up to its zero, and the zero itself even when the stored record lacks it.
  const char* text = reinterpret_cast<const char*>(note->data() + 4);
  size_t length = strnlen(text, note->size() - 4);
  std::vector<uint8_t> out(4 + length + 1, 0);
  writeLe32(out.data(), static_cast<uint32_t>(length + 1));
  std::memcpy(out.data() + 4, text, length);
  socketsSend(session, out.data(), out.size());
  return 1;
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
  if (!set) {
    sendU32(session, 0);
    return 1;
  }
  std::vector<uint8_t> out(4 + set->size());
  writeLe32(out.data(), static_cast<uint32_t>(set->size()));
  if (!set->empty()) std::memcpy(out.data() + 4, set->data(), set->size());
  socketsSend(session, out.data(), out.size());
  return 1;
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
  if (CbSetUniqueId(next)) syncTrace(session, "socketsRecvHighestId() - OK");
  return 1;
}

int socketsServe(SyncSession& session) {
  for (;;) {
    // Commit what arrived before blocking for more. A desktop streaming records keeps the link
    // busy; a short grace keeps a brief gap in its stream from costing a commit.
    if (session.batchOpen && session.inStart == session.inEnd && bytesWaiting(session.fd) <= 0 &&
        waitReadable(session.fd, kCommitGraceMs) != 1) {
      commitBatch(session);
    }
    int32_t command = socketsRecvCommand(session);
    if (command == -1) break;
    if (command == kSyncDone) {
      commitBatch(session);
      syncTrace(session, "Command - DONE");
      sendU32(session, kSyncDone);
      return 1;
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
  commitBatch(session);
  sendU32(session, kSyncFailedReply);
  session.ask.note(u"Caddiebrain", u"Caddiebrain sync did not complete successfully.",
                   AskIcon::stop);
  return 0;
}

int socketsSync(const SyncOptions& options) {
  SyncSession session;
  session.timeoutMs = options.timeoutMs;
  session.ask = options.ask;
  if (!CbOpenGolfDatabases(&session.created)) {
    std::fprintf(stderr, "caddiebrain: cannot open the store for the desktop sync\n");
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
    const int connectTimeout = std::min(options.timeoutMs, 10000);
    for (int attempt = 0; attempt < std::max(1, options.connectAttempts); ++attempt) {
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
      result = socketsServe(session);
    }
  }
  CbCloseGolfDatabases();
  return result;
}

int runDesktopSync(const Ask& ask) {
  SyncOptions options;
  options.ask = ask;
  return socketsSync(options) ? 0 : 1;
}

}  // namespace cb
