// A whole handheld store as the desktop keeps it: the store's identity and every record, how it
// is fetched over the link and put back, and what makes it fit to restore.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "desktop_link.h"

namespace cb::desktop {

struct NoteImage {
  uint32_t id;
  Bytes text;  // with its terminating zero
};

struct StoreImage {
  Bytes databaseId = Bytes(8, 0);
  std::vector<Bytes> players, courses, rounds;  // store order
  std::vector<Bytes> gps, moreShots, gameSets;  // in the order first referenced
  std::vector<NoteImage> notes;
  std::vector<std::string> leftOut;  // what could not be carried, named for the golfer
};

// A record's byte image as its packed struct (zero-filled when the image is short).
template <typename T>
T recordOf(const Bytes& bytes) {
  T record{};
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
  return record;
}

// The highest record id in the image (0 when empty).
uint32_t highestId(const StoreImage& image);

// Whether the image can be restored as it is: every record the size of its kind, every note's
// text ended by its zero, and every id within 1..65535 and used once in the whole image (ids
// come from one counter for the whole store; a second record with an id would replace the
// first, or leave what refers to it pointing at the wrong record). False with *error naming the
// first fault.
bool checkImage(const StoreImage& image, std::string* error);

using Progress = std::function<void(const std::string& line)>;

// Reads the whole store over the link: gives the store an identity when it has none, then every
// player, course and round and every record they reference. False with link.error() on failure.
// What it fetched is not checked here: see checkImage.
bool fetchImage(DesktopLink& link, StoreImage& image, const Progress& progress);

// Replaces the handheld's store with a checked image: ids kept, the id counter above the highest
// id. Then reads every kind back (players, courses, rounds, GPS records, shot records, game sets,
// notes, and the store's identity) and compares it with the image. False with *error set, which
// says what the handheld's store holds: its old records (it could not empty it, or the exchange
// broke off before its end, which alone commits the emptied store), or nobody knows (the link was
// lost before it answered).
bool pushImage(DesktopLink& link, const StoreImage& image, const Progress& progress,
               std::string* error);

}  // namespace cb::desktop
