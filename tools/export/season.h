#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/prizes.h"
#include "export/week.h"

namespace scorvane::exporting {

// One participant over the season's weeks.
struct SeasonRow {
  std::string name;  // UTF-8, as the first week with this participant spells it
  std::vector<std::optional<int>> points;  // per week: points scored, nothing when not in it
  std::vector<bool> dropped;               // per week: left out of the total
  int place = 0;                           // 1 + the number with a higher total
  int total = 0;
  int weeksPlayed = 0;
  int weeksWon = 0;          // decided weeks in which the participant was (or shared) the winner
  bool sharedPlace = false;  // another participant has the same total
  std::int64_t winningsCents = 0;  // the prizes won in the decided weeks
};

struct Season {
  std::vector<const Week*> weeks;  // in week order; the weeks must outlive the season
  int dropped = 0;                 // worst weeks left out of each participant's total
  std::vector<SeasonRow> rows;     // highest total first
  // How the weeks' prizes are written, when the weeks have prizes, all in one currency.
  std::optional<MoneyStyle> money;
};

// The key by which a participant is found again in other weeks: the name with its letters in one
// case and its blanks trimmed and each run of them made one. A name seen twice in one week is two
// participants: its k-th appearance in a week matches its k-th appearance in another.
std::string SeasonNameKey(std::string_view cp437Name);

// Two spellings the operator says are one participant (UTF-8): `also` counts as `as`, the
// spelling the season shows.
struct SameParticipant {
  std::string as, also;
};

// Builds the season from its weeks. A week not yet finished counts with its current totals; the
// dropped weeks of a participant are their worst finished weeks (a week they missed counting 0),
// never a week still in play. Equal totals share the place, ordered by weeks won, then by name.
// `same` joins spellings; a spelling that no week has, or two that one week has (two
// participants), is refused (Refusal). Warns of names that differ only by accents (two
// participants unless joined) and of weeks whose titles or subtitles ("WEEK 3") number them out
// of the order given.
Season BuildSeason(const std::vector<const Week*>& weeks, int dropWorst,
                   const std::vector<SameParticipant>& same = {},
                   const std::function<void(const std::string& warning)>& warn = {});

}  // namespace scorvane::exporting
