// Times as records keep them: seconds since 1900-01-01 00:00:00 of the local clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace cb {

// A broken-down local date and time (as the platform's SYSTEMTIME).
struct SystemTime {
  int year, month, day;  // month 1..12
  int hour, minute, second;
  int milliseconds = 0;
};

// Now, in local time. Tests pin the clock with setClockOverride (0: the real clock).
uint32_t timeNow();
void setClockOverride(uint32_t seconds);
// The seconds since 1900 of a local date and time; fractions dropped.
uint32_t secondsFromSystemTime(const SystemTime& t);
// The date and time of seconds since 1900 (64-bit arithmetic, no wrap).
SystemTime systemTimeFromSeconds(uint32_t seconds);
// 100-nanosecond units since 1900-01-01 plus seconds.
uint64_t fileTimeFromSeconds(uint32_t seconds);
// The date in the user's short date format.
std::u16string formatShortDate(uint32_t seconds);

}  // namespace cb
