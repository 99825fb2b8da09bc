/*
 * Speaks the desktop's side of the sync exchange with the handheld over a socket. Outgoing bytes
 * gather in one buffer, which is sent when a reply is needed or, for records being put, when it
 * has grown large. The first error is kept, and the methods check ok() before they queue anything
 * more. A caller that puts records must end with done(), which sends what is still queued and
 * waits for the handheld's confirmation.
 */
#include "desktop_link.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sync/sync_protocol.h"

namespace cb::desktop {

namespace {
// Puts wait for no reply, so many small ones can share a send; at 64 KB the buffer is emptied to
// keep it from growing with the store.
constexpr size_t kFlushAt = 64 * 1024;
// A note longer than this is no note an older store could hold: the peer is broken.
constexpr uint32_t kMaxOversizedNoteBytes = 256u << 20;
}  // namespace

bool DesktopLink::fail(const std::string& what) {
  // Later failures often follow from the first, so only the first is recorded. The result is false
  // in either case, so that callers can return the call itself.
  if (error_.empty()) {
    int e = lastSocketError();
    error_ = what;
    if (e == ETIMEDOUT) {
      error_ += " (the handheld did not answer in time)";
    } else if (e != 0) {
      error_ += std::string(" (") + std::strerror(e) + ")";
    }
  }
  return false;
}

void DesktopLink::queueU32(uint32_t value) {
  uint8_t bytes[4];
  writeLe32(bytes, value);
  queue(bytes, 4);
}

void DesktopLink::queue(const uint8_t* data, size_t size) {
  out_.insert(out_.end(), data, data + size);
}

bool DesktopLink::flush() {
  if (!ok()) return false;
  if (out_.empty()) return true;
  bool sent = sendAll(socket_.fd(), out_.data(), out_.size(), timeoutMs_) == 1;
  // Cleared even when sending failed: part of it may have gone out, and sending it again would put
  // the two sides out of step.
  out_.clear();
  return sent || fail("the link to the handheld was lost while sending");
}

bool DesktopLink::recvExact(uint8_t* data, size_t size) {
  // The handheld cannot answer a request that still sits in the buffer, so without this both sides
  // would wait for each other.
  if (!flush()) return false;
  if (recvAll(socket_.fd(), data, size, timeoutMs_) != size) {
    return fail("the link to the handheld was lost while reading its reply");
  }
  return true;
}

std::optional<uint32_t> DesktopLink::recvU32() {
  uint8_t bytes[4];
  if (!recvExact(bytes, 4)) return std::nullopt;
  return readLe32(bytes);
}

std::optional<uint32_t> DesktopLink::request(int32_t command) {
  if (!ok()) return std::nullopt;
  queueU32(static_cast<uint32_t>(command));
  return recvU32();
}

std::optional<Bytes> DesktopLink::databaseId() {
  if (!ok()) return std::nullopt;
  queueU32(kSendDbId);
  Bytes id(kSyncDbIdSize);
  if (!recvExact(id.data(), id.size())) return std::nullopt;
  return id;
}

std::optional<uint32_t> DesktopLink::newDatabase() { return request(kSendNewDb); }

// Records come back to back without a count, each of the given size, which must match what the
// command sends or the list is cut in the wrong places.
std::optional<std::vector<Bytes>> DesktopLink::allRecords(int32_t command, uint32_t size) {
  if (!ok()) return std::nullopt;
  queueU32(static_cast<uint32_t>(command));
  std::vector<Bytes> records;
  for (;;) {
    Bytes record(size);
    if (!recvExact(record.data(), size)) return std::nullopt;
    if (readLe32(record.data()) == 0) {
      // The list ends with a record of zeros; an id of 0 followed by data is not one.
      for (uint8_t b : record) {
        if (b != 0) {
          fail("the handheld sent a record without an id");
          return std::nullopt;
        }
      }
      return records;
    }
    records.push_back(std::move(record));
    // Tested after the record is added, so 65535 records pass and one more fails. It also bounds
    // the memory a peer can use up by never ending its list.
    if (records.size() > 65535) {
      fail("the handheld sent more records than a store can hold");
      return std::nullopt;
    }
  }
}

// The outer optional is empty when the exchange failed, the inner one when there is no note to
// return. With tooLong given, an oversized note also comes back as an empty inner one, with its
// length in tooLong; without it, such a note is a failure.
std::optional<std::optional<Bytes>> DesktopLink::note(uint32_t id, uint32_t* tooLong) {
  if (tooLong) *tooLong = 0;
  if (!ok()) return std::nullopt;
  queueU32(kSendOneNotes);
  queueU32(id);
  auto length = recvU32();
  if (!length) return std::nullopt;
  if (*length == 0) return std::optional<Bytes>();
  if (*length > kMaxNoteTextBytes) {
    if (!tooLong || *length > kMaxOversizedNoteBytes) {
      fail("the handheld sent a note longer than 1 MB");
      return std::nullopt;
    }
    // Read past it in pieces: the exchange goes on with the next record.
    Bytes piece(64 * 1024);
    // The bytes must be taken off the link even though they are not kept, or the next reply would
    // start in the middle of the note. A length of 1,100,000 takes 16 full pieces and a last one
    // of 51,424 bytes.
    for (uint32_t left = *length; left > 0;) {
      const uint32_t n = std::min<uint32_t>(left, uint32_t(piece.size()));
      if (!recvExact(piece.data(), n)) return std::nullopt;
      left -= n;
    }
    *tooLong = *length;
    return std::optional<Bytes>();
  }
  Bytes text(*length);
  if (!recvExact(text.data(), text.size())) return std::nullopt;
  // Makes sure the text ends in a zero whatever was sent. The length is not zero here, so there is
  // a last byte.
  text.back() = 0;
  return std::optional<Bytes>(std::move(text));
}

// The handheld answers nothing at all for a record it does not have, so the request is followed
// by a note request for id 0, whose reply is always four zero bytes. A record's first four bytes
// are its id, never 0; so the first four bytes back tell which of the two replies came.
std::optional<std::optional<Bytes>> DesktopLink::optionalRecord(int32_t command, uint32_t id,
                                                                uint32_t size) {
  if (!ok()) return std::nullopt;
  queueU32(static_cast<uint32_t>(command));
  queueU32(id);
  queueU32(kSendOneNotes);
  queueU32(0);
  auto first = recvU32();
  if (!first) return std::nullopt;
  // This zero is already the reply to the note request, so nothing more is waiting to be read.
  if (*first == 0) return std::optional<Bytes>();
  if (*first != id) {
    // A store can hold a record under the low bits of a larger id, or under another record's
    // key; what came back is then not the record asked for.
    fail("asked for record " + std::to_string(id) + ", the handheld sent one that carries the id " +
         std::to_string(*first));
    return std::nullopt;
  }
  Bytes record(size);
  // The id was taken off the link to tell the replies apart, so it is put back at the front and
  // only the other size - 4 bytes are read.
  writeLe32(record.data(), *first);
  if (!recvExact(record.data() + 4, size - 4)) return std::nullopt;
  // When the record exists, the reply to the note request still follows it. It has to be read
  // here, or the next request would take it for its own answer.
  auto fence = recvU32();
  if (!fence) return std::nullopt;
  if (*fence != 0) {
    fail("the handheld's replies are out of step");
    return std::nullopt;
  }
  return std::optional<Bytes>(std::move(record));
}

std::optional<std::optional<Bytes>> DesktopLink::moreShots(uint32_t id) {
  return optionalRecord(kSendOneMoreShots, id, kSyncMoreShotsSize);
}

std::optional<std::optional<Bytes>> DesktopLink::gps(uint32_t id) {
  return optionalRecord(kSendOneGps, id, kSyncGpsSize);
}

// Here the handheld sends a size first, and 0 for a set it does not have, so the extra note
// request of optionalRecord is not needed.
std::optional<std::optional<Bytes>> DesktopLink::gameSet(uint32_t id) {
  if (!ok()) return std::nullopt;
  queueU32(kSendOneGame);
  queueU32(id);
  auto size = recvU32();
  if (!size) return std::nullopt;
  if (*size == 0) return std::optional<Bytes>();
  if (!validGameSetSize(*size)) {
    fail("the handheld sent a game set of an impossible size");
    return std::nullopt;
  }
  Bytes set(*size);
  if (!recvExact(set.data(), set.size())) return std::nullopt;
  if (readLe32(set.data()) != id) {
    fail("asked for game set " + std::to_string(id) +
         ", the handheld sent one that carries the id " + std::to_string(readLe32(set.data())));
    return std::nullopt;
  }
  return std::optional<Bytes>(std::move(set));
}

// True may mean no more than queued: a lost link can show up only at a later send, at the latest
// in done().
bool DesktopLink::putRecord(int32_t command, const Bytes& record) {
  if (!ok()) return false;
  queueU32(static_cast<uint32_t>(command));
  queue(record.data(), record.size());
  return out_.size() < kFlushAt || flush();
}

bool DesktopLink::putNote(uint32_t id, const Bytes& text) {
  if (!ok()) return false;
  queueU32(kRecvOneNote);
  queueU32(id);
  queueU32(static_cast<uint32_t>(text.size()));
  queue(text.data(), text.size());
  return out_.size() < kFlushAt || flush();
}

bool DesktopLink::putGameSet(const Bytes& set) {
  if (!ok()) return false;
  queueU32(kRecvOneGame);
  queueU32(static_cast<uint32_t>(set.size()));
  queue(set.data(), set.size());
  return out_.size() < kFlushAt || flush();
}

// Left in the buffer whatever its size; it goes out with the next request or a put that fills the
// buffer.
bool DesktopLink::putDatabaseId(const Bytes& id) {
  if (!ok()) return false;
  queueU32(kRecvDbId);
  queue(id.data(), id.size());
  return true;
}

bool DesktopLink::putHighestId(uint32_t next) {
  if (!ok()) return false;
  queueU32(kRecvHighestId);
  queueU32(next);
  return true;
}

std::optional<uint32_t> DesktopLink::deleteDatabase() { return request(kSendDeleteDb); }
std::optional<uint32_t> DesktopLink::deleteRecords(int32_t command) { return request(command); }

// The request first sends the puts still queued, and the echo can only be read once the link has
// carried them. Any other answer counts as a failed exchange.
bool DesktopLink::done() {
  auto echo = request(kSyncDone);
  if (!echo) return false;
  if (*echo != kSyncDone) return fail("the handheld did not confirm the end of the exchange");
  return true;
}

}  // namespace cb::desktop
