// The program's settings: named values under HKEY_CURRENT_USER "Software\Caddiebrain", each
// with its type, size and default, plus the few platform keys the program only reads (which a
// user or a test may set here) and the "Round Options" bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/registry.h"

namespace cb {

inline constexpr const char* kSettingsKey = "Software\\Caddiebrain";

// Value names.
inline constexpr const char* kUniqueIdValue = "UniqueID";
inline constexpr const char* kDatabaseIdValue = "DatabaseID";
inline constexpr const char* kRoundOptionsValue = "Round Options";
inline constexpr const char* kStartupRoundValue = "StartupRound";
inline constexpr const char* kCurrencyValue = "Currency";
inline constexpr const char* kStepsPerValue = "StepsPer";
inline constexpr const char* kGpsDeviceValue = "GpsDevice";
inline constexpr const char* kGpsPortValue = "GpsPort";
inline constexpr const char* kGpsBaudValue = "GpsBaud";
inline constexpr const char* kGpsKeepOpenValue = "GpsKeepOpen";
inline constexpr const char* kGpsNoSuspendValue = "GpsNoSuspend";
inline constexpr const char* kMemberNumberValue = "Member Number";
inline constexpr const char* kEscMethodValue = "ESC Method";
// How an index becomes a course handicap: 0 the classic rule (the default, so rounds worked out
// before keep their figures), 1 the World Handicap System's.
inline constexpr const char* kHandicapFormulaValue = "HandicapFormula";

// Settings of this port (no counterpart on the handheld); each has an environment override.
inline constexpr const char* kSyncPeerValue = "SyncPeer";          // CADDIEBRAIN_SYNC_PEER
inline constexpr const char* kSyncPortValue = "SyncPort";          // CADDIEBRAIN_SYNC_PORT
inline constexpr const char* kSyncTraceValue = "SyncTrace";        // CADDIEBRAIN_SYNC_TRACE
inline constexpr const char* kSyncTimeoutValue = "SyncTimeoutMs";  // CADDIEBRAIN_SYNC_TIMEOUT_MS
inline constexpr const char* kCourseServerValue = "CourseServer";  // CADDIEBRAIN_COURSE_SERVER
inline constexpr const char* kBeamPortValue = "BeamPort";          // CADDIEBRAIN_BEAM_PORT
inline constexpr const char* kBeamPeerValue = "BeamPeer";          // CADDIEBRAIN_BEAM_PEER
inline constexpr const char* kCourseKeyValue = "CourseKey";        // CADDIEBRAIN_COURSE_KEY

// Read-only platform keys.
inline constexpr const char* kOwnerKey = "ControlPanel\\Owner";  // HKCU, value "Owner"
inline constexpr const char* kOwnerValue = "Owner";
inline constexpr const char* kGpsMultiplexerKey =
    "System\\CurrentControlSet\\GPS Intermediate Driver\\Multiplexer";  // HKLM
inline constexpr const char* kGpsMultiplexerValue = "DriverInterface";
inline constexpr const char* kActiveDriversKey = "Drivers\\Active";  // HKLM
inline constexpr const char* kPhoneDigitsKey =
    "Software\\Microsoft\\Shell\\PhoneKeyMatch\\PhoneDigits";  // HKLM

// Every value under kSettingsKey that the program reads, with its type, the most it reads and
// its default (for wide text, maxBytes counts the terminator).
struct SettingValue {
  const char* name;
  RegType type;
  uint32_t maxBytes;
  uint32_t dwordDefault;
  const char16_t* textDefault;
};
extern const SettingValue kSettingValues[];
extern const size_t kSettingValueCount;
// The row of a value; null for a name that is not in the table.
const SettingValue* findSettingValue(const char* name);

// A value of the table, or its default when it is missing or cannot be read.
uint32_t dwordSetting(const char* name);
std::u16string textSetting(const char* name);

// Typed access to values under kSettingsKey. Reads return the default on any failure.
uint32_t readDwordSetting(const char* name, uint32_t defaultValue);
int writeDwordSetting(const char* name, uint32_t value);
// Wide text, stored as UTF-16LE with its terminator; maxBytes bounds the read including it.
std::u16string readTextSetting(const char* name, const std::u16string& defaultValue,
                               uint32_t maxBytes);
int writeTextSetting(const char* name, const std::u16string& value);

// A port setting: the environment variable when set and not empty, else the stored value, else
// the default.
std::string portSetting(const char* name, const char* environmentVariable,
                        const std::string& defaultValue);
uint32_t portDwordSetting(const char* name, const char* environmentVariable, uint32_t defaultValue);

// The device owner's name: the "Owner" value when set, else the Linux user's full name; empty
// when neither is known.
std::u16string deviceOwnerName();

// "Round Options".
enum RoundOption : uint32_t {
  kOptionMeters = 0x01,
  kOptionHideTotals = 0x02,
  kOptionStableford = 0x04,
  kOptionRingedBogey = 0x10,
  kOptionRingedDouble = 0x20,
};
// Reads the value into memory (once, at start-up); false when it does not exist yet, which is
// what the first-run unit question asks.
bool loadRoundOptions();
uint32_t roundOptions();
bool roundOptionsExist();
// Sets or clears the bits of mask in memory and writes the whole value back.
int setRoundOptions(uint32_t mask, bool on);
// Replaces the whole value and writes it.
int writeRoundOptions(uint32_t value);

// Number of ringed strokes over par plus handicap strokes: 1 for net bogey, else 2.
int ringedOverPar();

}  // namespace cb
