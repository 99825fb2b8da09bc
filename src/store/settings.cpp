/*
 * Reads and writes the program's named settings through the platform's readSetting and
 * writeSetting, giving a default when a value can't be read. A table holds the type, size and
 * defaults of the known settings, and the lookups by name take their defaults from it. Text is
 * stored as little-endian 16-bit characters and converted here both ways. The port functions let
 * an environment variable come before the stored value. The round options differ: loadRoundOptions
 * must first copy them into theStore(), after which reads come from that memory and writes go to
 * both.
 */
#include "store/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/byte_order.h"
#include "platform/locale.h"
#include "store/record_store.h"

namespace cb {
namespace {

// Takes two bytes at a time and stops at a zero character or at count, so 41 00 42 00 00 00 gives
// "AB" and an odd last byte is ignored. count must not exceed the size of bytes.
std::u16string wideFromBytes(const std::vector<uint8_t>& bytes, size_t count) {
  std::u16string text;
  for (size_t i = 0; i + 1 < count; i += 2) {
    char16_t c = readLe16(&bytes[i]);
    if (c == 0) break;
    text += c;
  }
  return text;
}

// Reads wide text of at most maxBytes bytes; nothing when missing, too long or unreadable.
std::optional<std::u16string> readWide(RegRoot root, const char* key, const char* name,
                                       uint32_t maxBytes) {
  // Starts as zeros, so a stored text without its closing zero still ends where its bytes do.
  std::vector<uint8_t> buffer(maxBytes + 2, 0);
  if (!readSetting(root, key, name, buffer.data(), maxBytes)) return std::nullopt;
  return wideFromBytes(buffer, maxBytes);
}

}  // namespace

// Each row gives name, type, largest size in bytes, number default and text default. Text rows
// need a non-null text default, because textSetting builds a string from it.
const SettingValue kSettingValues[] = {
    {kUniqueIdValue, kRegDword, 4, 1, nullptr},
    {kDatabaseIdValue, kRegBinary, 8, 0, nullptr},
    {kRoundOptionsValue, kRegDword, 4, 0, nullptr},
    {kStartupRoundValue, kRegDword, 4, 0, nullptr},
    {kCurrencyValue, kRegSz, 8, 0, u"$"},
    {kStepsPerValue, kRegDword, 4, 12, nullptr},
    {kGpsDeviceValue, kRegDword, 4, 0, nullptr},
    {kGpsPortValue, kRegDword, 4, 0, nullptr},
    {kGpsBaudValue, kRegDword, 4, 0, nullptr},
    {kGpsKeepOpenValue, kRegDword, 4, 1, nullptr},
    {kGpsNoSuspendValue, kRegDword, 4, 0, nullptr},
    {kMemberNumberValue, kRegSz, 64, 0, u""},
    {kEscMethodValue, kRegDword, 4, 0, nullptr},
    {kHandicapFormulaValue, kRegDword, 4, 0, nullptr},
};
const size_t kSettingValueCount = sizeof kSettingValues / sizeof kSettingValues[0];

// Null for a name not in the table; the match is exact, including case.
const SettingValue* findSettingValue(const char* name) {
  for (const SettingValue& value : kSettingValues) {
    if (std::strcmp(value.name, name) == 0) return &value;
  }
  return nullptr;
}

// An unknown name gives 0, the same as a setting that holds 0.
uint32_t dwordSetting(const char* name) {
  const SettingValue* value = findSettingValue(name);
  return value != nullptr ? readDwordSetting(name, value->dwordDefault) : 0;
}

std::u16string textSetting(const char* name) {
  const SettingValue* value = findSettingValue(name);
  // The type test also keeps the null text default of a number row from reaching the string
  // constructor, which must not be given null.
  if (value == nullptr || value->type != kRegSz) return {};
  return readTextSetting(name, value->textDefault, value->maxBytes);
}

uint32_t readDwordSetting(const char* name, uint32_t defaultValue) {
  uint32_t value = defaultValue;
  if (!readSetting(RegRoot::currentUser, kSettingsKey, name, &value, sizeof value)) {
    // Set again so that nothing a failed read left in value is returned.
    value = defaultValue;
  }
  return value;
}

int writeDwordSetting(const char* name, uint32_t value) {
  return writeSetting(RegRoot::currentUser, kSettingsKey, name, kRegDword, &value, sizeof value);
}

std::u16string readTextSetting(const char* name, const std::u16string& defaultValue,
                               uint32_t maxBytes) {
  // The default stands in for a failed read, not for an empty text: a stored empty string comes
  // back empty.
  return readWide(RegRoot::currentUser, kSettingsKey, name, maxBytes).value_or(defaultValue);
}

// The length is the caller's to keep within what the reader allows: a setting of 8 bytes holds
// three characters and the closing zero, 2 * (3 + 1).
int writeTextSetting(const char* name, const std::u16string& value) {
  std::vector<uint8_t> bytes(2 * (value.size() + 1), 0);  // ends with a zero character
  for (size_t i = 0; i < value.size(); ++i) writeLe16(&bytes[2 * i], value[i]);
  return writeSetting(RegRoot::currentUser, kSettingsKey, name, kRegSz, bytes.data(),
                      static_cast<uint32_t>(bytes.size()));
}

// The first non-empty source wins: environment, stored setting, then default. A null
// environmentVariable skips the first step.
std::string portSetting(const char* name, const char* environmentVariable,
                        const std::string& defaultValue) {
  if (environmentVariable != nullptr) {
    const char* env = std::getenv(environmentVariable);
    if (env != nullptr && *env != '\0') return env;
  }
  auto stored = readWide(RegRoot::currentUser, kSettingsKey, name, 2048);
  if (stored && !stored->empty()) return wideToUtf8(*stored);
  return defaultValue;
}

uint32_t portDwordSetting(const char* name, const char* environmentVariable,
                          uint32_t defaultValue) {
  if (environmentVariable != nullptr) {
    const char* env = std::getenv(environmentVariable);
    if (env != nullptr && *env != '\0') {
      char* end = nullptr;
      unsigned long value = std::strtoul(env, &end, 10);
      // The whole text must be a decimal number, so "9600x" falls through to the stored setting.
      // The upper bound matters where unsigned long has 64 bits, as the cast would otherwise drop
      // the high part.
      if (end != env && *end == '\0' && value <= 0xFFFFFFFFul) return static_cast<uint32_t>(value);
    }
  }
  return readDwordSetting(name, defaultValue);
}

std::u16string deviceOwnerName() {
  // A stored name is returned even when it is empty; the account is asked only if the read fails.
  if (auto stored = readWide(RegRoot::currentUser, kOwnerKey, kOwnerValue, 256)) return *stored;
  // The Linux user's full name: the first field of the account's comment.
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_gecos != nullptr) {
    std::string gecos = pw->pw_gecos;
    // "Full Name,Room 4" gives "Full Name"; without a comma, find returns npos and substr keeps
    // the whole text.
    std::string full = gecos.substr(0, gecos.find(','));
    if (!full.empty()) return utf8ToWide(full);
  }
  // makeOwnerRecord turns this empty name into "Owner".
  return {};
}

// The value in memory is the store's, for the thread using it: on another thread these read
// nothing and write nothing.
bool loadRoundOptions() {
  StoreUse use;
  if (!use) return false;
  Store::RoundOptions& options = theStore().roundOptions;
  uint32_t value = 0;
  // exist tells a stored 0 from no stored value, which value alone can't.
  options.exist = readSetting(RegRoot::currentUser, kSettingsKey, kRoundOptionsValue, &value,
                              sizeof value) == 1;
  options.value = options.exist ? value : 0;
  return options.exist;
}

uint32_t roundOptions() {
  StoreUse use;
  return use ? theStore().roundOptions.value : 0;
}

bool roundOptionsExist() {
  StoreUse use;
  return use && theStore().roundOptions.exist;
}

int setRoundOptions(uint32_t mask, bool on) {
  StoreUse use;
  if (!use) return 0;
  const uint32_t value = theStore().roundOptions.value;
  // With 5 stored, mask 2 on gives 7 and mask 4 off gives 1; other bits stay. writeRoundOptions
  // takes its own StoreUse inside this one.
  return writeRoundOptions(on ? (value | mask) : (value & ~mask));
}

int writeRoundOptions(uint32_t value) {
  StoreUse use;
  if (!use) return 0;
  Store::RoundOptions& options = theStore().roundOptions;
  // Memory changes before the write and keeps the new value if the write fails, while exist turns
  // true only on success.
  options.value = value;
  int ok = writeDwordSetting(kRoundOptionsValue, value);
  if (ok) options.exist = true;
  return ok;
}

// Where roundOptions can't use the store it gives 0, so the answer there is 2.
int ringedOverPar() { return (roundOptions() & kOptionRingedBogey) != 0 ? 1 : 2; }

}  // namespace cb
