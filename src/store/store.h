// The record store: eight databases of records in one file. Every record is a body (a byte
// image whose layout its owner defines) found by a 16-bit key; the first four bytes of every
// body hold the record's 32-bit id again. Ids come from one store-wide counter, "UniqueID".
//
// Every operation returns 1 on success and 0 on failure unless said otherwise, and every change
// is committed to disk before the call returns.
//
// One thread at a time, and no lock. The store (these calls, the settings and the registry, over
// one connection) is used by the thread that opens it: in the program the window's thread; the
// desktop sync and a course file hand-over open it on their own process's main thread. While it
// is free (no call of the store running, no batch open) another thread may take it up, as the
// tests' stand-ins for a second device do. A call made while another thread is inside the store
// or holds a batch open fails at once with its failure value (0, nothing, an empty list,
// "absent") and leaves the store and the caller's buffers exactly as they were; nothing ever
// waits for the store. An open enumeration holds nothing: another thread's calls between two of
// its steps count as lookups of its own thread would. Only dataFolder() and storeFilePath()
// (platform/database.h) may be read from any thread at any time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cb {

// The storeIndex of each database.
enum StoreIndex : int {
  kCourseDb = 0,
  kPlayerDb = 1,
  kRoundDb = 2,
  kGameDb = 3,
  kNoteDb = 4,
  kAdDb = 5,
  kMoreShotsDb = 6,
  kGpsDb = 7,
};
constexpr int kStoreCount = 8;

// The name of each database, as stored; null for an index outside 0..7.
const char16_t* storeName(int db);

// The first id a new store hands out.
constexpr uint32_t kFirstUniqueId = 10002;
constexpr uint32_t kFirstUniqueIdSmartphone = 20002;
// Keys hold 16 bits: a larger id could be stored but never found again.
constexpr uint32_t kLargestRecordId = 65535;
constexpr uint32_t kOwnerId = 1;

// Opens (creating what is missing) the eight databases; *created is 1 when any had to be
// created, in which case the owner player and the counters are set up. On a read-only store
// (StoreAccess::readOnly) it creates nothing and returns 1 only when all eight are there.
int CbOpenGolfDatabases(int* created);
int CbCloseGolfDatabases();
// Deletes every record of every database; the caller closes the store first and reopens it.
int CbDeleteGolfDatabase();
// Replaces the whole store with a new empty one in one step: the eight databases are deleted
// and made again (the owner, "UniqueID" and "DatabaseID" as for a new store). 1 when the new
// store is in place and open; 0 when nothing changed (the old store is whole, and open). Inside
// a batch, the new store lands with the batch.
int CbEmptyGolfDatabases();
bool CbStoreIsOpen();

// fresh == 1: takes a new id (returned in *id); otherwise uses *id, which must be 1..65535 (a
// key holds 16 bits: a larger id would land on another). Writes the id into the first four
// bytes of body (which must be at least 4 bytes) and adds the record.
int CbNewRecord(int db, void* body, uint32_t size, uint32_t* id, int fresh);
int CbUpdateRecord(int db, const void* body, uint32_t size, uint32_t id);
// Copies at most size bytes; a shorter stored body leaves the rest of buffer as it was.
int CbReadRecord(int db, void* buffer, uint32_t size, uint32_t id);
std::optional<std::vector<uint8_t>> CbReadRecordCopy(int db, uint32_t id);
// How a record of a fixed layout was found: whole, not stored, or stored at another size than
// its layout's (cut short or grown by something else: its fields cannot be trusted).
enum class RecordState { whole, absent, damaged };
// The one size check of every loader of a fixed-layout record: copies the body into buffer only
// when it is exactly size bytes; a damaged or absent record leaves buffer as it was.
RecordState CbReadWholeRecord(int db, void* buffer, uint32_t size, uint32_t id);
int CbDeleteRecord(int db, uint32_t id);

// Enumeration in insertion order. Each database keeps its own position, untouched by lookups.
// *id gets the record's key; the body is copied up to capacity bytes; *storedSize (optional) the
// stored body's length; *position (optional) a non-zero position, 0 when there is no record.
int CbFirstRecord(int db, void* buffer, uint32_t capacity, uint32_t* id,
                  uint32_t* position = nullptr, uint32_t* storedSize = nullptr);
int CbNextRecord(int db, void* buffer, uint32_t capacity, uint32_t* id,
                 uint32_t* position = nullptr, uint32_t* storedSize = nullptr);
uint32_t CbRecordCount(int db);

// One pass over every record of db in insertion order, read by one statement, for callers that
// take the whole database at once (a statistic over every round): it costs what one streaming
// read of the table does, where an enumeration reads ahead page by page and copies each body
// twice. visit gets each record's key and stored body (valid during that call only) and returns
// false to stop. The pass is one call of the store: the visitor may read (lookups, even an
// enumeration), but nothing can be written until the pass ends; a change tried from the visitor
// fails and changes nothing. 1 when the pass ran to its end or the visitor stopped it; 0 when db
// is not open or the store could not be read (another thread in it, a read error part-way).
using RecordVisitor = std::function<bool(uint32_t id, const void* body, uint32_t size)>;
int forEachRecord(int db, const RecordVisitor& visit);

// The position of the first record with this id, or nothing.
std::optional<uint32_t> CbFindRecord(int db, uint32_t id);
// All ids of a database in insertion order (for callers that must not hold an enumeration open
// while they change records).
std::vector<uint32_t> CbRecordIds(int db);

// Reads "UniqueID" (1 when missing) and writes it back plus one, returning the value read; 0
// when the counter has passed 65535 (no usable id is left) or the store cannot be written.
uint32_t CbNextUniqueID();
int CbDeviceType();  // 0 on this platform
int CbVolumePath(std::string* path);

// Store-wide values, read and set by the desktop companion.
int CbReadDatabaseId(uint8_t id[8]);
int CbWriteDatabaseId(const uint8_t id[8]);
int CbReadUniqueId(uint32_t* value);
int CbSetUniqueId(uint32_t value);

// Runs several store calls as one transaction: every change made until the matching
// CbCommitBatch() lands together or not at all. CbAbortBatch() undoes them. Batches nest; only
// the outermost commits.
int CbBeginBatch();
int CbCommitBatch();
void CbAbortBatch();

}  // namespace cb
