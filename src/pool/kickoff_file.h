#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pool/file_system.h"

namespace scorvane {

// A game's kickoff: the moment it starts, as the teams file gives it (ISO 8601 with the offset
// from UTC of the place it is played in, "2027-01-10T13:00-05:00"). From its kickoff a game's
// picks are fixed and shown to everyone.
struct Kickoff {
  std::int64_t utcSeconds = 0;  // since 1970-01-01T00:00Z
  int offsetMinutes = 0;        // of the local time given, -05:00 is -300
  bool operator==(const Kickoff&) const = default;
  // "2027-01-10T13:00-05:00" (seconds when not 0; "Z" for no offset).
  std::string IsoText() const;
};

// "2027-01-10T13:00-05:00", "2027-01-10 13:00:30+01:00", "2027-01-10T18:00Z": a date, a time
// to the minute or the second, and its offset, which must be given (a time without one would be
// read differently by every machine). Nothing for any other text or an impossible date.
std::optional<Kickoff> ParseKickoff(std::string_view text);

// The kickoffs of a week's games, game g at index g - 1. The front end keeps them beside the
// pool's files in NAME.TIM, which the module never reads; a pool without it has no kickoffs. Record
// syntax of the pool's files (pool/field_reader.h): the game count, then a record per game of its
// number and its kickoff as IsoText:
//   2
//   1,"2027-01-10T13:00-05:00"
//   2,"2027-01-10T16:25-05:00"
using Kickoffs = std::vector<Kickoff>;

std::string KickoffFileName(const std::string& poolName);

std::string KickoffFileBytes(const Kickoffs& kickoffs);

// NAME.TIM read back, or nothing when the pool has none. A file that does not follow the layout,
// whose game count differs from the pool's or whose times do not read throws PoolFileError (error
// 62 or 5).
std::optional<Kickoffs> LoadKickoffs(FileReader& files, const std::string& poolName, int gameCount);

}  // namespace scorvane
