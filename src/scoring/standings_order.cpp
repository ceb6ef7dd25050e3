#include "scoring/standings_order.h"

namespace scorvane {

void SortStandings(StandingsTable&, int) {}
std::vector<int> SortGaps(int) { return {}; }
int ParticipantAtPosition(const StandingsTable&, int) { return 0; }

}  // namespace scorvane
