#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pool/file_system.h"

namespace scorvane {

// The names as the spreadsheets gave them: the teams' names and short names and the participants'
// names in UTF-8, of any length and in any letters. The module's files hold each in code page 437
// within the module's widths (the closest spelling, cut); the front end keeps them as given beside
// the pool in NAME.NAM, which the module never reads, to show them wherever people read them.
// Written in the one step that sets up the pool. Record syntax of the pool's files
// (pool/field_reader.h), the texts UTF-8 without double quotes or control characters:
//   teamCount, participantCount; then teamCount records of teamName, teamShortName; then
//   participantCount records of participantName
//     2,1
//     "Jacksonville Jaguars","JAX"
//     "Tennessee Titans","TEN"
//     "Kim Sørensen"
// A pool set up before the file existed has none: its names are the module's.
struct GivenNames {
  struct Team {
    std::string name;
    std::string shortName;
    bool operator==(const Team&) const = default;
  };
  std::vector<Team> teams;                // entry t - 1: team t
  std::vector<std::string> participants;  // entry p - 1: participant p
  bool operator==(const GivenNames&) const = default;
};

// The longest name kept as given, in characters: what a page's row and a message show whole.
inline constexpr size_t kMostGivenNameCharacters = 60;

std::string GivenNamesFileName(const std::string& poolName);

// The bytes of NAME.NAM. A text holding a double quote or a control character, one that is not
// UTF-8 or one longer than kMostGivenNameCharacters is error 5: no file that would read back
// otherwise.
std::string GivenNamesFileBytes(const GivenNames& names);

// NAME.NAM read back, or nothing when the pool has none. A file that does not follow the layout,
// whose counts differ from the pool's, or whose texts are not UTF-8 or too long, throws
// PoolFileError (error 62 or 5).
std::optional<GivenNames> LoadGivenNames(FileReader& files, const std::string& poolName,
                                         int teamCount, int participantCount);

}  // namespace scorvane
