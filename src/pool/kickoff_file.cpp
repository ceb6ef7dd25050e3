/*
 * Converts kickoff times between ISO 8601 text and UTC seconds with the offset they were given in,
 * and stores one per game in a file named after the pool. ParseKickoff takes a text apart from
 * left to right with a single position that Digits and Expect move on, and yields nothing unless
 * the whole text fits. IsoText goes the other way. KickoffFileBytes and LoadKickoffs wrap the two
 * in numbered records after a leading count.
 */
#include "pool/kickoff_file.h"

#include <cctype>
#include <cstdio>

#include "base/error.h"
#include "base/error_locations.h"
#include "pool/field_reader.h"
#include "pool/pool_files.h"
#include "pool/record_writer.h"

namespace scorvane {

namespace {

// Days from 1970-01-01 to the date (proleptic Gregorian), after Howard Hinnant's days_from_civil.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February count to the year before, which puts the leap day at the end of a year.
  year -= month <= 2 ? 1 : 0;
  // Division rounds toward zero, so negative years are shifted first: year -1 gives -400 / 400 =
  // era -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01 the year becomes 1969: era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080,
  // and 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads `count` digits at `at` into `value`.
bool Digits(std::string_view text, size_t& at, size_t count, int& value) {
  // On failure `at` stays where it was, but `value` may already be overwritten.
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  return true;
}

bool Expect(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::string Kickoff::IsoText() const {
  const std::int64_t local = utcSeconds + offsetMinutes * 60;
  std::int64_t days = local / 86400;
  std::int64_t secondOfDay = local % 86400;
  // The remainder of a negative time is negative: -1 second gives day 0 and second -1, which
  // becomes day -1 and second 86399.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  // civil_from_days, the inverse of DaysFromCivil.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months counted from March as 0, so 9 is December and 10 is January, for which the year goes up
  // by one below.
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[48];
  int hour = static_cast<int>(secondOfDay / 3600);
  int minute = static_cast<int>(secondOfDay / 60 % 60);
  int second = static_cast<int>(secondOfDay % 60);
  int length = std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d",
                             static_cast<long long>(year), month, day, hour, minute);
  // Seconds are left out when zero; ParseKickoff reads both forms.
  if (second != 0) length += std::snprintf(text + length, sizeof text - length, ":%02d", second);
  if (offsetMinutes == 0) {
    std::snprintf(text + length, sizeof text - length, "Z");
  } else {
    int size = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(text + length, sizeof text - length, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+',
                  size / 60, size % 60);
  }
  return text;
}

std::optional<Kickoff> ParseKickoff(std::string_view text) {
  size_t at = 0;
  int year, month, day, hour, minute, second = 0;
  if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
      !Expect(text, at, '-') || !Digits(text, at, 2, day)) {
    return std::nullopt;
  }
  if (at >= text.size() || (text[at] != 'T' && text[at] != 't' && text[at] != ' ')) {
    return std::nullopt;
  }
  ++at;
  if (!Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute)) {
    return std::nullopt;
  }
  // The comma operator steps over the colon before the digits are read; without a colon the
  // seconds stay 0.
  if (at < text.size() && text[at] == ':' && !(++at, Digits(text, at, 2, second))) {
    return std::nullopt;
  }
  // The month's range is tested before DaysInMonth uses it as an index, so this order must stay.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }
  int offset = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int sign = text[at] == '-' ? -1 : 1;
    ++at;
    int offsetHours, offsetMinutes;
    if (!Digits(text, at, 2, offsetHours)) return std::nullopt;
    if (at < text.size() && text[at] == ':') ++at;
    // The colon is optional: "+05:30" and "+0530" both give 330 minutes.
    if (!Digits(text, at, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59) {
      return std::nullopt;
    }
    offset = sign * (offsetHours * 60 + offsetMinutes);
  } else {
    // A text without "Z" or an offset is refused, since its moment in UTC could not be told.
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  std::int64_t local = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  // Local time is UTC plus the offset, so the offset is taken off: 18:30-05:00 has offset -300 and
  // becomes 23:30 UTC.
  return Kickoff{local - offset * 60, offset};
}

std::string KickoffFileName(const std::string& poolName) { return poolName + ".TIM"; }

std::string KickoffFileBytes(const Kickoffs& kickoffs) {
  std::string bytes = RecordWriter().Integer(static_cast<long>(kickoffs.size())).Line();
  for (size_t i = 0; i < kickoffs.size(); ++i) {
    bytes += RecordWriter().Integer(static_cast<long>(i + 1)).Text(kickoffs[i].IsoText()).Line();
  }
  return bytes;
}

std::optional<Kickoffs> LoadKickoffs(FileReader& files, const std::string& poolName,
                                     int gameCount) {
  const std::string name = KickoffFileName(poolName);
  if (!files.Exists(name)) return std::nullopt;
  try {
    const std::string bytes = files.ReadFile(name, location::kKickoffRead);
    FieldReader reader(bytes, location::kKickoffRead);
    int count = reader.ReadInteger();
    // Checked before the records, so the loop below runs exactly once for each game of the pool.
    if (count != gameCount) {
      RaiseError(error::kValueOutOfRange, location::kKickoffCheck,
                 name + " holds " + std::to_string(count) + " kickoffs for a pool of " +
                     std::to_string(gameCount) + " games");
    }
    Kickoffs kickoffs;
    for (int record = 1; record <= count; ++record) {
      int game = reader.ReadInteger();
      std::optional<Kickoff> kickoff = ParseKickoff(reader.ReadText());
      // Each record must carry its own position as game number, which rules out swapped, repeated
      // and skipped games. The message adds 1 because the count is record 1.
      if (game != record || !kickoff) {
        RaiseError(error::kValueOutOfRange, location::kKickoffCheck,
                   name + ": record " + std::to_string(record + 1) + " is out of range");
      }
      kickoffs.push_back(*kickoff);
    }
    return kickoffs;
  } catch (const PoolFileError&) {
    throw;
  } catch (const NumberedError& failure) {
    throw PoolFileError(name, failure);
  }
}

}  // namespace scorvane
