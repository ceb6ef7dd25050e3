#include "scoring/totals.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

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

// The usual key: three numbers of 4, 4 and 3 digits, each behind a blank, 14 characters in all.
constexpr size_t kUsualKeyLength = 14;

// "00" to "99", so that a key takes a division per pair of digits.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

void PutPair(char* out, unsigned value) { std::memcpy(out, &kDigitPairs[2 * value], 2); }

// value < 10000 as four digits, and value < 1000 as three.
void PutFourDigits(char* out, unsigned value) {
  PutPair(out, value / 100);
  PutPair(out + 2, value % 100);
}
void PutThreeDigits(char* out, unsigned value) {
  out[0] = static_cast<char>('0' + value / 100);
  PutPair(out + 1, value % 100);
}

// Best possible, points scored, participant, each raised by 1000, 1000 and 100 and written as
// number texts: compared as text, the key orders by all three.
void SetStandingsKey(std::string& key, int best, int scored, int participant) {
  best += 1000;
  scored += 1000;
  participant += 100;
  if (best >= 1000 && best <= 9999 && scored >= 1000 && scored <= 9999 && participant >= 100 &&
      participant <= 999) {
    char usual[kUsualKeyLength] = {' ', 0, 0, 0, 0, ' ', 0, 0, 0, 0, ' ', 0, 0, 0};
    PutFourDigits(usual + 1, static_cast<unsigned>(best));
    PutFourDigits(usual + 6, static_cast<unsigned>(scored));
    PutThreeDigits(usual + 11, static_cast<unsigned>(participant));
    // After the first game every key has this length, and it is rewritten where it stands.
    if (key.size() == kUsualKeyLength) {
      std::memcpy(key.data(), usual, kUsualKeyLength);
    } else {
      key.assign(usual, kUsualKeyLength);
    }
    return;
  }
  char text[3 * 11];
  char* end = PutNumberText(text, best);
  end = PutNumberText(end, scored);
  end = PutNumberText(end, participant);
  key.assign(text, static_cast<size_t>(end - text));
}

// The confidence values on a team, by participant; a team number outside the tables (which no
// loader lets through) counts as not picked rather than reading past them.
const std::array<std::int16_t, kMaxParticipants + 1>& ValuesOnTeam(const PoolData& pool, int team) {
  static constexpr std::array<std::int16_t, kMaxParticipants + 1> kNotPicked{};
  if (team < 1 || team > kMaxTeams) return kNotPicked;
  return pool.pickValue[static_cast<size_t>(team)];
}

}  // namespace

std::int16_t MaxTotal(int teamCount) {
  int total = 0;
  for (int i = 1; i <= GameCount(teamCount); ++i) total += i;
  return Total(total);
}

void ApplyGameResult(const PoolData& pool, StandingsTable& standings, int game, bool tie) {
  const ResultEntry& result = pool.results[static_cast<size_t>(game)];
  const auto& onWinner = ValuesOnTeam(pool, result.winningTeam);
  const auto& onLoser = ValuesOnTeam(pool, result.losingTeam);
  // Pick texts are whole numbers, so the rounding of the confidence values to the nearest integer
  // never changes one; the sums are plain integer additions.
  const int participants = std::min<int>(pool.participantCount, kMaxParticipants);
  for (int p = 1; p <= participants; ++p) {
    const auto row = static_cast<size_t>(p);
    if (tie) {
      standings.pointsLost[row] = Total(standings.pointsLost[row] + onWinner[row] + onLoser[row]);
    } else {
      standings.pointsScored[row] = Total(standings.pointsScored[row] + onWinner[row]);
      standings.pointsLost[row] = Total(standings.pointsLost[row] + onLoser[row]);
    }
    standings.bestPossible[row] = Total(standings.maxTotal - standings.pointsLost[row]);
    SetStandingsKey(standings.standingsKey[row], standings.bestPossible[row],
                    standings.pointsScored[row], p);
  }
}

void SetTotalsBeforeFirstGame(const PoolData& pool, StandingsTable& standings) {
  const int participants = std::min<int>(pool.participantCount, kMaxParticipants);
  for (int p = 1; p <= participants; ++p) {
    const auto row = static_cast<size_t>(p);
    standings.pointsScored[row] = 0;
    standings.pointsLost[row] = 0;
    standings.bestPossible[row] = standings.maxTotal;
    SetStandingsKey(standings.standingsKey[row], standings.bestPossible[row], 0, p);
  }
}

}  // namespace scorvane
