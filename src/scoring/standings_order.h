#pragma once

#include <vector>

#include "pool/pool_data.h"

namespace scorvane {

// Sorts standingsKey entries 1 to participantCount into descending order (a diminishing-gap
// insertion sort, keys compared as unsigned bytes). Allocates nothing.
void SortStandings(StandingsTable& standings, int participantCount);

// The gaps SortStandings passes through for n keys: 90 gives 67, 33, 16, 8, 4, 2, 1.
std::vector<int> SortGaps(int participantCount);

// The participant in standings position r: the last three characters of key r, minus 100.
int ParticipantAtPosition(const StandingsTable& standings, int position);

// Writes standingsOrder 1 to participantCount from the sorted keys, each position getting the
// participant its key names. Returns whether every key named a participant from 1 to
// participantCount.
bool SetStandingsOrderFromKeys(StandingsTable& standings, int participantCount);

}  // namespace scorvane
