// The handheld side of the desktop sync: it connects to the desktop companion and answers its
// commands one at a time until the desktop says it is done. The desktop drives; this side only
// answers, and never waits longer than the session's time-out for the desktop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ask.h"

namespace cb {

struct SyncSession {
  int fd = -1;
  int timeoutMs = 0;  // set from SyncOptions
  int created = 0;    // whether opening the store for this exchange had to create it
  bool trace = false;
  bool batchOpen = false;  // received records not committed yet
  Ask ask;                 // the trace's notes and the final failure message go here
  // Bytes read from the link ahead of the handlers (one read call takes what is there).
  std::vector<uint8_t> inBuffer = std::vector<uint8_t>(64 * 1024);
  size_t inStart = 0, inEnd = 0;
};

struct SyncOptions {
  std::string host;  // empty: the sync-peer setting
  int port = -1;     // -1: the sync-port setting
  int trace = -1;    // -1: the sync-trace setting
  int timeoutMs = 2 * 60 * 1000;
  int connectAttempts = 10;
  int retryPauseMs = 1000;
  Ask ask;  // the user: the trace, a failed connection, a failed exchange
};

// The whole exchange: opens the store, connects, serves the commands, closes the store. 1 when
// the desktop ended it with DONE.
int socketsSync(const SyncOptions& options = {});
// The "-winsocksync" form: socketsSync with the settings, telling the user through ask; the exit
// status (0 on success).
int runDesktopSync(const Ask& ask);

// The command loop on a connected session (the store open). 1 when it ended with DONE; 0 when
// the link failed, after the failure reply and message.
int socketsServe(SyncSession& session);

// Reads exactly size bytes; 1 when all arrived in time.
int socketsRecv(SyncSession& session, void* buffer, size_t size);
int socketsSend(SyncSession& session, const void* buffer, size_t size);
// The next command code, -1 when it cannot be read.
int32_t socketsRecvCommand(SyncSession& session);

// The handlers, after their command code has been read. Each returns 0 when reading its request
// failed or the request is out of bounds (the exchange then ends), else 1.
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
