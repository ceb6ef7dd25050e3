/*
 * Turns moments counted in seconds into text. Both functions break the count into calendar fields
 * through CalendarOf, which knows only UTC; KickoffShown moves the count by the kickoff's own
 * offset first, so neither depends on the machine's time zone.
 */
#include "common/kickoff_text.h"

#include <cstdio>
#include <ctime>

namespace scorvane::common {

namespace {

// gmtime_r fills the caller's struct, where gmtime would use shared static storage.
std::tm CalendarOf(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm calendar{};
  gmtime_r(&time, &calendar);
  return calendar;
}

}  // namespace

std::string KickoffShown(const Kickoff& kickoff) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // After the shift the UTC fields read as local time: 18:00 UTC with an offset of -300 minutes
  // becomes 13:00, and the weekday and date move along when midnight is crossed.
  std::tm local = CalendarOf(kickoff.utcSeconds + kickoff.offsetMinutes * 60);
  char text[64];
  int length = std::snprintf(text, sizeof text, "%s %d %s %d, %02d:%02d", kDays[local.tm_wday],
                             local.tm_mday, kMonths[local.tm_mon], local.tm_year + 1900,
                             local.tm_hour, local.tm_min);
  // Seconds are shown only when there are some. length grows with them, so the zone text starts
  // right behind.
  if (local.tm_sec != 0) {
    length += std::snprintf(text + length, sizeof text - length, ":%02d", local.tm_sec);
  }
  // The sign is printed apart, since / and % of a negative number would both be negative: -210
  // gives 3 and 30 after the '-'.
  int offset = kickoff.offsetMinutes < 0 ? -kickoff.offsetMinutes : kickoff.offsetMinutes;
  if (offset == 0) {
    std::snprintf(text + length, sizeof text - length, " (UTC)");
  } else {
    std::snprintf(text + length, sizeof text - length, " (UTC%c%02d:%02d)",
                  kickoff.offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  }
  return text;
}

std::string UtcSecondText(std::int64_t utcSeconds) {
  std::tm calendar = CalendarOf(utcSeconds);
  char text[40];
  // tm_year counts from 1900 and tm_mon from 0.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", calendar.tm_year + 1900,
                calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour, calendar.tm_min,
                calendar.tm_sec);
  return text;
}

}  // namespace scorvane::common
