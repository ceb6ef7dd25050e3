#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pool/file_system.h"

namespace scorvane {

// The tiebreaker of a week: each participant's guess of the total points of the week's last game,
// and the actual total once the operator has recorded it. The front end keeps it beside the
// pool's files in a file of its own, NAME.TIE, which the module never reads. Record syntax of the
// pool's files (pool/field_reader.h):
//   participantCount, actualTotal (-1 while it is not recorded); then participantCount records of
//   participant number, guess (0 to kMaxTiebreakTotal; -1 for a guess left blank)
//     3,47
//     1,45
//     2,38
//     3,51
struct Tiebreaker {
  // Entry p - 1: the guess of participant p; nothing when left blank (who can then not win on
  // the tiebreaker).
  std::vector<std::optional<int>> guesses;
  std::optional<int> actualTotal;  // nothing until the operator records it
  bool operator==(const Tiebreaker&) const = default;
};

inline constexpr int kMaxTiebreakTotal = 999;

std::string TiebreakFileName(const std::string& poolName);

// The bytes of NAME.TIE.
std::string TiebreakFileBytes(const Tiebreaker& tiebreaker);

// NAME.TIE read back, or nothing when the pool has none. A file that does not follow the layout,
// whose participant count differs from the pool's, or whose numbers lie outside their ranges,
// throws PoolFileError (error 62 or 5).
std::optional<Tiebreaker> LoadTiebreaker(FileReader& files, const std::string& poolName,
                                         int participantCount);

}  // namespace scorvane
