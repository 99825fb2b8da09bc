/*
 * Turns local calendar times into a 32-bit count of seconds since 1900 and back, going through a
 * day number of the proleptic Gregorian calendar. Both directions count 86400 seconds to a day, so
 * a time within range comes back unchanged. A nonzero override stands in for the clock in timeNow;
 * the conversions themselves keep no state.
 */
#include "text/times.h"

#include <locale.h>

#include <chrono>

#include "platform/locale.h"

namespace cb {
namespace {

// The clock tests and the gallery pin; 0 = the real one. A hook, not program state.
uint32_t gClockOverride = 0;

// Days from 1900-01-01 to y-m-d (proleptic Gregorian).
int64_t daysFrom1900(int y, int m, int d) {
  using namespace std::chrono;
  return (sys_days(year(y) / month(unsigned(m)) / day(unsigned(d))) -
          sys_days(year(1900) / January / 1))
      .count();
}

}  // namespace

void setClockOverride(uint32_t seconds) { gClockOverride = seconds; }

uint32_t timeNow() {
  if (gClockOverride) return gClockOverride;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return secondsFromSystemTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec});
}

uint32_t secondsFromSystemTime(const SystemTime& t) {
  int64_t s =
      daysFrom1900(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  // Clamped, not wrapped: a date before 1900 gives 0, and one after 2036-02-07 06:28:15 gives the
  // largest value.
  return s < 0 ? 0 : s > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(s);
}

SystemTime systemTimeFromSeconds(uint32_t seconds) {
  using namespace std::chrono;
  sys_days day0 = sys_days(year(1900) / January / 1) + days(seconds / 86400);
  year_month_day ymd(day0);
  // For example, 45296 seconds into the day split into 12:34:56.
  uint32_t rest = seconds % 86400;
  return {int(ymd.year()),  int(unsigned(ymd.month())), int(unsigned(ymd.day())),
          int(rest / 3600), int(rest / 60 % 60),        int(rest % 60)};
}

uint64_t fileTimeFromSeconds(uint32_t seconds) { return uint64_t(seconds) * 10000000ull; }

std::u16string formatShortDate(uint32_t seconds) {
  SystemTime t = systemTimeFromSeconds(seconds);
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_wday = int((daysFrom1900(t.year, t.month, t.day) + 1) % 7);  // 1900-01-01 was a Monday
  char buffer[64] = {0};
  // A locale object of its own leaves the process's global locale alone; "C" steps in when the
  // environment names a locale that is not installed.
  locale_t loc = newlocale(LC_ALL_MASK, "", locale_t{nullptr});
  if (!loc) loc = newlocale(LC_ALL_MASK, "C", locale_t{nullptr});
  size_t n = loc ? strftime_l(buffer, sizeof buffer, "%x", &tm, loc) : 0;
  if (loc) freelocale(loc);
  return utf8ToWide(std::string_view(buffer, n));
}

}  // namespace cb
