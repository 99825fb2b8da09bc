// The handheld side of the desktop sync: it connects to the desktop companion and answers its
// commands one at a time until the desktop says it is done. The desktop drives; this side only
// answers, and never waits longer than the session's time-out for the desktop.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ask.h"

namespace cb {

struct SyncSession {
  int fd = -1;
  // How long the desktop may stay silent, neither sending nor taking a byte, before the
  // exchange is given up: one limit for the whole silence, whatever the handheld is doing
  // (waiting for a command, or for room to send a reply). Any byte either way restarts it.
  // 0: never wait (only what is there already); negative: no limit. Set from SyncOptions.
  int timeoutMs = 0;
  int created = 0;  // whether opening the store for this exchange had to create it
  bool trace = false;
  bool batchOpen = false;  // received records not committed yet
  // The store was emptied in this exchange: everything since then is one transaction, which
  // lands at DONE. A link lost before that leaves the old store whole.
  bool replacing = false;
  Ask ask;  // the trace's notes and the final failure message go here
  // Bytes read from the link ahead of the handlers (one read call takes what is there).
  std::vector<uint8_t> inBuffer = std::vector<uint8_t>(64 * 1024);
  size_t inStart = 0, inEnd = 0;
  // When the desktop's silence runs out, and whether it has (then nothing waits any more).
  std::chrono::steady_clock::time_point quietUntil{};
  bool linkDead = false;
  // What became of the records the desktop sent: read whole, refused for their id (0 or above
  // 65535), or not written (the store failed, or a commit that held them did).
  uint32_t received = 0;
  uint32_t refused = 0;
  uint32_t unstored = 0;
  uint32_t pending = 0;          // records stored inside the open batch, not committed yet
  bool pendingValue = false;     // the identity or the id counter written inside it
  bool valueUnstored = false;    // the store's identity or id counter could not be written
  bool replacementLost = false;  // an emptied store's transaction did not land
  bool doneReceived = false;     // the desktop ended the exchange with DONE
};

struct SyncOptions {
  std::string host;    // empty: the sync-peer setting
  int port = -1;       // -1: the sync-port setting
  int trace = -1;      // -1: the sync-trace setting
  int timeoutMs = -1;  // -1: the sync time-out setting (two minutes unless set)
  int connectAttempts = 10;
  int retryPauseMs = 1000;
  Ask ask;  // the user: the trace, a failed connection, a failed exchange
};

// How an exchange ended. For the "-winsocksync" form it is the exit status, which the desktop
// reads after DONE (DONE's reply is 99 whatever happened to the records).
enum class SyncEnd : int {
  completed = 0,         // DONE, and every record and value received was stored
  failed = 1,            // no exchange, or it broke off: link lost, time-out, asked to stop
  notAllStored = 3,      // DONE, but received records were refused (their id) or not written
  storeNotReplaced = 4,  // DONE, but the emptied store did not land: the old one is whole
};
SyncEnd syncEndOf(const SyncSession& session);

// The whole exchange: opens the store, connects, serves the commands, closes the store. 1 when
// the desktop ended it with DONE and every record it sent was stored; *end (optional) says how
// it ended.
int socketsSync(const SyncOptions& options = {}, SyncEnd* end = nullptr);
// Ends a running socketsSync as if the desktop had hung up: the exchange fails, a store being
// replaced stays as it was, and the store is closed in order. Safe to call from a signal handler.
void interruptDesktopSync();
// How long the desktop may stay silent: the sync time-out setting ("SyncTimeoutMs",
// CADDIEBRAIN_SYNC_TIMEOUT_MS), two minutes when unset or 0.
int syncTimeoutMs();
// The "-winsocksync" form: socketsSync with the settings, telling the user through ask; the exit
// status is the SyncEnd.
int runDesktopSync(const Ask& ask);

// The command loop on a connected session (the store open). 1 when it ended with DONE and every
// record received was stored; 0 when the link failed (after the failure reply and message) or
// when any received record was not stored (after a message that says how many).
int socketsServe(SyncSession& session);

// Reads exactly size bytes; 1 when all arrived before the desktop's silence ran out.
int socketsRecv(SyncSession& session, void* buffer, size_t size);
// Writes the whole buffer; 0 when the desktop stopped taking bytes for the time-out, or left.
int socketsSend(SyncSession& session, const void* buffer, size_t size);
// The next command code, -1 when it cannot be read.
int32_t socketsRecvCommand(SyncSession& session);

// The handlers, after their command code has been read. Each returns 0 when reading its request
// failed, the request is out of bounds or its reply could not be sent (the exchange then ends),
// else 1.
int socketsSendDbId(SyncSession& session);
int socketsSendNewDb(SyncSession& session);
int socketsSendAllPlayers(SyncSession& session);
int socketsSendAllCourses(SyncSession& session);
int socketsSendAllRounds(SyncSession& session);
int socketsRecvOnePlayer(SyncSession& session);
int socketsRecvOneCourse(SyncSession& session);
int socketsRecvOneRound(SyncSession& session);
int socketsDeleteDatabase(SyncSession& session);
int socketsRecvDbId(SyncSession& session);
int socketsDeleteRecords(SyncSession& session, int db);
int socketsSendOneNote(SyncSession& session);
int socketsRecvOneNote(SyncSession& session);
int socketsSendOneMoreShots(SyncSession& session);
int socketsRecvOneMoreShots(SyncSession& session);
int socketsRecvOneGps(SyncSession& session);
int socketsSendOneGps(SyncSession& session);
int socketsSendOneGame(SyncSession& session);
int socketsRecvOneGame(SyncSession& session);
int socketsRecvHighestId(SyncSession& session);

// The debug trace: each text a note titled "Caddiebrain Debug" through the session's Ask while
// tracing is on.
void syncTrace(const SyncSession& session, const char* format, long value = 0);

}  // namespace cb
