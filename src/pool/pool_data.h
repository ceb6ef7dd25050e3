#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace scorvane {

// Table sizes of the loaded pool. Every list is indexed from 1, as the operator counts; index 0
// is unused.
inline constexpr int kMaxParticipants = 90;
inline constexpr int kMaxTeams = 36;
inline constexpr int kMaxGames = 18;
// The what-if game takes the ResultLog slot after the stored games, so one slot more than games.
inline constexpr int kResultLogSlots = kMaxGames + 1;

inline constexpr int kResultWon = 4;
inline constexpr int kResultTied = 7;

struct ResultEntry {
  std::int16_t winningTeam = 0;
  std::int16_t losingTeam = 0;
  std::int16_t resultKind = 0;  // kResultWon or kResultTied
  bool operator==(const ResultEntry&) const = default;
};

// Per participant and team, the pick text: the number text of the confidence value (" 7"), or
// the empty text for a team not picked.
using PickTable = std::array<std::array<std::string, kMaxTeams + 1>, kMaxParticipants + 1>;
// Per team and participant, the confidence value of the pick text, team by team so that one
// game's two teams are two rows of numbers.
using PickValueTable = std::array<std::array<std::int16_t, kMaxParticipants + 1>, kMaxTeams + 1>;
// Per team, a name (or a short name).
using TeamNameTable = std::array<std::string, kMaxTeams + 1>;
// Entries 1 to gamesPlayed are the stored results, in the order stored.
using ResultLog = std::array<ResultEntry, kResultLogSlots + 1>;

// The loaded pool.
struct PoolData {
  std::string poolName;
  float screenForeground = 7;
  float screenBackground = 0;
  float screenBorder = 0;

  // The .CUR record.
  std::int16_t participantCount = 0;
  std::int16_t teamCount = 0;
  std::int16_t gamesPlayed = 0;
  std::int16_t carriedNumber = 0;
  std::string poolTitle;
  std::string poolDate;
  std::string carriedText;

  // The six texts at the end of .DAT.
  std::string sheetSubtitle;
  std::string placeText1, placeText2, placeText3;
  std::string closingText1, closingText2;

  TeamNameTable teamName;
  TeamNameTable teamShortName;
  std::array<std::string, kMaxParticipants + 1> participantName;
  PickTable picks;
  // The confidence values of `picks`, read once when the picks are loaded (ReadPickValues), so
  // that scoring a game adds numbers instead of reading texts.
  PickValueTable pickValue{};
  ResultLog results;
};

// The name of team t, or the empty text for a number outside the tables (the partner of the last
// team of an odd team count, or a number no file should hold).
const std::string& TeamName(const PoolData& pool, int team);
// teamCount / 2 in single precision, rounded to the nearest integer, halves to even.
int GameCount(int teamCount);
// A game's two teams: game g is teams 2g - 1 and 2g, the odd-numbered team first (the one the
// module enters first).
int FirstTeamOf(int game);
int SecondTeamOf(int game);
// The game (from 1) that team t plays in.
int GameOfTeam(int team);
// The other team of team t's game: t + 1 when t is odd, t - 1 when t is even.
int Opponent(int team);
// Whether teamCount / 2, in single precision, equals gamesPlayed: every game has its result.
bool AllGamesStored(int teamCount, int gamesPlayed);
// The pick text read as a decimal number; the empty text reads as 0.
int ConfidenceValue(const std::string& pickText);
// Sets pickValue from the pick texts of participants 1 to participantCount; every other entry
// becomes 0. Whoever fills `picks` calls it once afterwards.
void ReadPickValues(PoolData& pool);
// Rounds a single-precision value to the nearest integer, halves to even.
int RoundHalfEven(float value);

// The game (1 to gameCount) whose two teams the result names, or 0 when they are not the two teams
// of one game of the pool.
int GameOfResult(const PoolData& pool, const ResultEntry& result);
// The ResultLog slot (1 to gamesPlayed) that holds game `game`'s stored result; 0 when it has none.
int StoredSlotOfGame(const PoolData& pool, int game);
// Game `game`'s stored result, or nullptr when it has none.
const ResultEntry* StoredResultOfGame(const PoolData& pool, int game);

// The totals of every participant, the standings keys and their order.
struct StandingsTable {
  std::array<std::int16_t, kMaxParticipants + 1> pointsScored{};
  std::array<std::int16_t, kMaxParticipants + 1> pointsLost{};
  std::array<std::int16_t, kMaxParticipants + 1> bestPossible{};
  // Entries 1 to participantCount, 14 characters each; sorted descending by SortStandings.
  std::array<std::string, kMaxParticipants + 1> standingsKey;
  // Entry r: the participant number at standings position r.
  std::array<std::int16_t, kMaxParticipants + 1> standingsOrder{};
  std::int16_t maxTotal = 0;
};

}  // namespace scorvane
