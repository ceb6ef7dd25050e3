#include "scoring/totals.h"

#include <cstdlib>

namespace scorvane {

namespace {

// Writes the number text of value (a minus sign or one blank, then the digits) at out and
// returns the end. Built by hand so that the scoring path never touches the heap.
char* PutNumberText(char* out, int value) {
  *out++ = value < 0 ? '-' : ' ';
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

std::int16_t Total(int value) { return static_cast<std::int16_t>(value); }

// The confidence value of participant p on a team; a team number outside the tables (which no
// loader lets through) counts as not picked rather than reading past them.
int PickValue(const PoolData& pool, size_t participant, int team) {
  if (team < 1 || team > kMaxTeams) return 0;
  return ConfidenceValue(pool.picks[participant][static_cast<size_t>(team)]);
}

}  // namespace

std::int16_t MaxTotal(int teamCount) {
  int total = 0;
  for (int i = 1; i <= GameCount(teamCount); ++i) total += i;
  return Total(total);
}

void ApplyGameResult(const PoolData& pool, StandingsTable& standings, int game, bool tie) {
  const ResultEntry& result = pool.results[static_cast<size_t>(game)];
  // Pick texts are whole numbers, so the rounding of the confidence values to the nearest integer
  // never changes one; the sums are plain integer additions.
  for (int p = 1; p <= pool.participantCount; ++p) {
    const auto row = static_cast<size_t>(p);
    int onWinner = PickValue(pool, row, result.winningTeam);
    int onLoser = PickValue(pool, row, result.losingTeam);
    if (tie) {
      standings.pointsLost[row] = Total(standings.pointsLost[row] + onWinner + onLoser);
    } else {
      standings.pointsScored[row] = Total(standings.pointsScored[row] + onWinner);
      standings.pointsLost[row] = Total(standings.pointsLost[row] + onLoser);
    }
    standings.bestPossible[row] = Total(standings.maxTotal - standings.pointsLost[row]);

    // Best possible, points scored, participant: compared as text, the key orders by all three.
    char key[3 * 11];
    char* end = PutNumberText(key, standings.bestPossible[row] + 1000);
    end = PutNumberText(end, standings.pointsScored[row] + 1000);
    end = PutNumberText(end, p + 100);
    standings.standingsKey[row].assign(key, static_cast<size_t>(end - key));
  }
}

}  // namespace scorvane
