// The backup folder on disk (format described in README.md beside this file): written whole or
// not at all, read back in bounded pieces and checked before anything of it is used.
#pragma once

#include <string>

#include "store_image.h"

namespace cb::desktop {

constexpr int kBackupFormatVersion = 1;

// Writes the backup folder completely or not at all: into a new folder beside it, then renamed
// into place. An existing folder is replaced only when it is a backup itself. The image must
// have passed checkImage.
bool writeBackup(const std::string& folder, const StoreImage& image, std::string* error);

// Reads and checks a backup folder: every file's size against the counts of the index before
// any of it is read, then every record, then the whole image (checkImage). A damaged folder
// costs no more memory than its index says it may.
bool readBackup(const std::string& folder, StoreImage& image, std::string* error);

}  // namespace cb::desktop
