// The desktop's end of the sync link: sends the commands and reads the handheld's replies. Every
// size read from the handheld is bounded before it is used; any failure sets error() and makes
// every later call fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sockets.h"

namespace cb::desktop {

using Bytes = std::vector<uint8_t>;

class DesktopLink {
 public:
  DesktopLink(Socket socket, int timeoutMs) : socket_(std::move(socket)), timeoutMs_(timeoutMs) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // SEND_DB_ID, SEND_NEW_DB.
  std::optional<Bytes> databaseId();
  std::optional<uint32_t> newDatabase();
  // SEND_ALL_*: every record of the list, in store order.
  std::optional<std::vector<Bytes>> allRecords(int32_t command, uint32_t size);
  // SEND_ONE_*: nothing inside the optional when the handheld has no such record.
  // The text with its zero. A note longer than the sync carries (from an older store) is read
  // past and answered as none, with *length set to its length (0 otherwise).
  std::optional<std::optional<Bytes>> note(uint32_t id, uint32_t* tooLong = nullptr);
  std::optional<std::optional<Bytes>> moreShots(uint32_t id);
  std::optional<std::optional<Bytes>> gps(uint32_t id);
  std::optional<std::optional<Bytes>> gameSet(uint32_t id);

  // Commands without a reply; they are queued and leave with the next request or flush().
  bool putRecord(int32_t command, const Bytes& record);
  bool putNote(uint32_t id, const Bytes& text);
  bool putGameSet(const Bytes& set);
  bool putDatabaseId(const Bytes& id);
  bool putHighestId(uint32_t next);

  std::optional<uint32_t> deleteDatabase();
  std::optional<uint32_t> deleteRecords(int32_t command);
  // DONE, and its echo.
  bool done();
  bool flush();

 private:
  void queueU32(uint32_t value);
  void queue(const uint8_t* data, size_t size);
  bool recvExact(uint8_t* data, size_t size);
  std::optional<uint32_t> recvU32();
  std::optional<uint32_t> request(int32_t command);
  // A request whose reply is either a whole record or nothing at all.
  std::optional<std::optional<Bytes>> optionalRecord(int32_t command, uint32_t id, uint32_t size);
  bool fail(const std::string& what);

  Socket socket_;
  int timeoutMs_;
  Bytes out_;
  std::string error_;
};

}  // namespace cb::desktop
