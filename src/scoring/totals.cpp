#include "scoring/totals.h"

namespace scorvane {

std::int16_t MaxTotal(int) { return 0; }
void LoadStoredTotals(FileSystem&, const PoolData&, StandingsTable&) {}
void ApplyGameResult(const PoolData&, StandingsTable&, int, bool) {}

}  // namespace scorvane
