// Named settings under keys, in the manner of the handheld's registry, kept in a table of the
// store file. A read fills a caller's buffer that already holds the default and leaves it
// untouched on any failure; a write replaces the value whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cb {

enum class RegRoot { currentUser, localMachine };

// Value types, numbered as the handheld numbers them.
enum RegType : uint32_t { kRegSz = 1, kRegBinary = 3, kRegDword = 4 };

// Copies the stored value into buffer when it exists and fits in size bytes. Returns 1 when read.
int readSetting(RegRoot root, const std::string& key, const std::string& valueName, void* buffer,
                uint32_t size);
// Returns 1 when the whole value is on disk.
int writeSetting(RegRoot root, const std::string& key, const std::string& valueName, uint32_t type,
                 const void* data, uint32_t size);
int deleteSetting(RegRoot root, const std::string& key, const std::string& valueName);
bool settingExists(RegRoot root, const std::string& key, const std::string& valueName);

// The value names directly under key, and the names of its direct subkeys, in name order.
std::vector<std::string> settingValueNames(RegRoot root, const std::string& key);
std::vector<std::string> settingSubkeys(RegRoot root, const std::string& key);

}  // namespace cb
