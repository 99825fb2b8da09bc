// A whole handheld store as the desktop keeps it: the store's identity and every record, and
// the backup folder that holds them (format described in README.md beside this file).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desktop_link.h"

namespace cb::desktop {

constexpr int kBackupFormatVersion = 1;

struct NoteImage {
  uint32_t id;
  Bytes text;  // with its terminating zero
};

struct StoreImage {
  Bytes databaseId = Bytes(8, 0);
  std::vector<Bytes> players, courses, rounds;  // store order
  std::vector<Bytes> gps, moreShots, gameSets;  // in the order first referenced
  std::vector<NoteImage> notes;
};

// The highest record id in the image (0 when empty).
uint32_t highestId(const StoreImage& image);

using Progress = std::function<void(const std::string& line)>;

// Reads the whole store over the link: gives the store an identity when it has none, then every
// player, course and round and every record they reference. False with link.error() on failure.
bool fetchImage(DesktopLink& link, StoreImage& image, const Progress& progress);
// Replaces the handheld's store with the image: ids kept, the id counter above the highest id.
// Checks afterwards that the players, courses and rounds arrived. False with *error set.
bool pushImage(DesktopLink& link, const StoreImage& image, const Progress& progress,
               std::string* error);

// Writes the backup folder completely or not at all: into a new folder beside it, then renamed
// into place. An existing folder is replaced only when it is a backup itself.
bool writeBackup(const std::string& folder, const StoreImage& image, std::string* error);
// Reads and checks a backup folder.
bool readBackup(const std::string& folder, StoreImage& image, std::string* error);

}  // namespace cb::desktop
