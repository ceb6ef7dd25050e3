#include "export/week.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "base/refusal.h"
#include "chances/chances_pool.h"
#include "export/web_text.h"
#include "pool/stored_pool.h"
#include "scoring/result_changes.h"
#include "scoring/totals.h"

namespace scorvane::exporting {

namespace {

size_t Index(int number) { return static_cast<size_t>(number); }

Pick PickOf(const Week& week, int participant, int game) {
  const auto& picks = week.pool.picks[Index(participant)];
  Pick pick;
  for (int team : {FirstTeamOf(game), SecondTeamOf(game)}) {
    if (team > kMaxTeams) continue;
    int confidence = ConfidenceValue(picks[Index(team)]);
    if (confidence != 0 && pick.team == 0) {
      pick.team = team;
      pick.confidence = confidence;
    }
  }
  if (pick.team == 0) return pick;
  const ResultEntry* result = StoredResultOfGame(week.pool, game);
  if (result == nullptr) {
    pick.outcome = PickOutcome::kOpen;
  } else if (result->resultKind == kResultTied) {
    pick.outcome = PickOutcome::kLostInTie;
  } else {
    pick.outcome = result->winningTeam == pick.team ? PickOutcome::kWon : PickOutcome::kLost;
  }
  return pick;
}

// Points scored after each stored result, by the module's own rule, applied game by game from 0.
void ReplayScores(Week& week) {
  const PoolData& pool = week.pool;
  StandingsTable replay;
  replay.maxTotal = MaxTotal(pool.teamCount);
  week.scoredAfter.assign(Index(pool.participantCount), std::vector<int>(1, 0));
  for (int game = 1; game <= pool.gamesPlayed; ++game) {
    ApplyGameResult(pool, replay, game, pool.results[Index(game)].resultKind == kResultTied);
    for (int p = 1; p <= pool.participantCount; ++p) {
      week.scoredAfter[Index(p - 1)].push_back(replay.pointsScored[Index(p)]);
    }
  }
}

// Over the games without a result, as the chances command counts them.
chances::ChancesResult WeekChances(Week& week, const std::string& shownAs) {
  try {
    chances::OpenGames open = chances::OpenGamesOf(week.pool, week.standings);
    week.openGames = open.games;
    return chances::ComputeChances(open.input, week.withTies);
  } catch (const Refusal& refusal) {
    throw Refusal(shownAs, refusal.what());
  }
}

FirstPlace FirstPlaceOf(const Week& week, int participant,
                        const chances::ParticipantChances& chances) {
  if (!week.finished()) {
    if (chances.eliminated()) return FirstPlace::kOut;
    return chances.alone[0] == week.chances.outcomes ? FirstPlace::kClinched : FirstPlace::kOpen;
  }
  const Winners& winners = week.winners;
  if (winners.rule == WinnerRule::kAwaitingTotal) {
    return winners.Has(participant) ? FirstPlace::kAwaitingTotal : FirstPlace::kOut;
  }
  if (!winners.Has(participant)) return FirstPlace::kOut;
  return winners.decided() ? FirstPlace::kClinched : FirstPlace::kShared;
}

// Ranks by points scored, the module's order among equals; a decided winner goes before those
// equal on points. Equal points share the place, except where the tiebreaker told them apart.
void RankForThePage(Week& week) {
  auto ahead = [&](const Place& a, const Place& b) {
    if (a.pointsScored != b.pointsScored) return a.pointsScored > b.pointsScored;
    return week.decided() && week.winners.Has(a.participant) && !week.winners.Has(b.participant);
  };
  std::vector<Place>& places = week.places;
  std::stable_sort(places.begin(), places.end(), ahead);
  for (size_t i = 0; i < places.size(); ++i) {
    places[i].place =
        i > 0 && !ahead(places[i - 1], places[i]) ? places[i - 1].place : static_cast<int>(i + 1);
  }
  for (size_t i = 0; i < places.size(); ++i) {
    places[i].shared = (i > 0 && places[i - 1].place == places[i].place) ||
                       (i + 1 < places.size() && places[i + 1].place == places[i].place);
  }
  if (!week.prizes || !week.decided()) return;
  std::vector<int> ranks;
  for (const Place& place : places) ranks.push_back(place.place);
  std::vector<std::int64_t> won = PrizesByPlace(*week.prizes, ranks);
  for (size_t i = 0; i < places.size(); ++i) places[i].prizeCents = won[i];
}

}  // namespace

const Place& Week::PlaceOf(int participant) const {
  for (const Place& place : places) {
    if (place.participant == participant) return place;
  }
  throw std::out_of_range("no participant " + std::to_string(participant));
}

namespace {

// The pool's files as the stored pool's one path reads them, and what the page takes from them
// as they are: the names to show, the standings, the tiebreaker, the prizes, the kickoffs.
std::unique_ptr<Week> ReadWeekFiles(FileReader& files, const std::string& poolName,
                                    const WeekReading& reading) {
  auto week = std::make_unique<Week>();
  StoredPool stored = OpenPoolToRead(files, poolName,
                                     {.totals = true,
                                      .order = StandingsOrder::kFromFile,
                                      .tiebreaker = true,
                                      .givenNames = true,
                                      .kickoffs = true});
  week->pool = *stored.pool;
  const PoolData& pool = week->pool;
  week->names = common::ShownNames(pool, stored.givenNames);
  week->standings = *stored.totals;
  week->tiebreaker = std::move(stored.tiebreaker);
  week->tiebreakRule = reading.rule;
  week->withTies = reading.withTies;
  week->gameCount = GameCount(pool.teamCount);
  week->prizes = ReadPrizes({Utf8FromPoolText(pool.placeText1), Utf8FromPoolText(pool.placeText2),
                             Utf8FromPoolText(pool.placeText3)});
  if (reading.locks) {
    week->locks = reading.locks;
  } else if (stored.kickoffs) {
    week->locks = common::PickLocks{.atDeadline = false, .times = std::move(*stored.kickoffs)};
  }
  if (week->locks && week->locks->times.size() != Index(week->gameCount)) {
    throw Refusal(reading.shownAs, "the week's forms have " +
                                       std::to_string(week->locks->times.size()) +
                                       " games and the pool " + std::to_string(week->gameCount));
  }
  // Before the first result the pool has no .STA: the standings are those every pool starts from.
  if (pool.gamesPlayed == 0) week->standings = *StandingsBeforeFirstGame(pool);
  return week;
}

void ReadPicks(Week& week) {
  week.picks.resize(Index(week.pool.participantCount));
  for (int p = 1; p <= week.pool.participantCount; ++p) {
    for (int game = 1; game <= week.gameCount; ++game) {
      week.picks[Index(p - 1)].push_back(PickOf(week, p, game));
    }
  }
}

// Per game left, in the order of the week's openGames, the team the participant needs to win (0
// when no one result is needed, kTieNeeded when a tie is).
std::vector<int> NeedsOf(const Week& week, const chances::ParticipantChances& chances) {
  std::vector<int> needs;
  for (size_t g = 0; g < week.openGames.size(); ++g) {
    const int game = week.openGames[g];
    switch (chances.needs[g]) {
      case chances::Needed::kFirstTeamWins:
        needs.push_back(FirstTeamOf(game));
        break;
      case chances::Needed::kSecondTeamWins:
        needs.push_back(SecondTeamOf(game));
        break;
      case chances::Needed::kTie:
        needs.push_back(kTieNeeded);
        break;
      default:
        needs.push_back(0);
    }
  }
  return needs;
}

// The standings' rows in the module's order, each with its totals, chances and needs.
void PlaceEveryone(Week& week, const std::string& shownAs) {
  const PoolData& pool = week.pool;
  const FinalTotals totals = common::FinalTotalsOf(pool, week.standings);
  week.winners = DecideWinners(totals, week.finished(), week.tiebreaker, week.tiebreakRule);
  const int leader =
      totals.scored.empty() ? 0 : *std::max_element(totals.scored.begin(), totals.scored.end());
  for (int moduleRank = 1; moduleRank <= pool.participantCount; ++moduleRank) {
    Place row;
    row.moduleRank = moduleRank;
    row.participant = week.standings.standingsOrder[Index(moduleRank)];
    if (row.participant < 1 || row.participant > pool.participantCount) {
      throw Refusal(shownAs, "the standings file names no participant at place " +
                                 std::to_string(moduleRank));
    }
    auto p = Index(row.participant);
    row.pointsScored = week.standings.pointsScored[p];
    row.pointsLost = week.standings.pointsLost[p];
    row.bestPossible = week.standings.bestPossible[p];
    row.behindLeader = leader - row.pointsScored;
    row.correctPicks = totals.correctPicks[p - 1];
    const chances::ParticipantChances& chances = week.chances.participants[p - 1];
    row.firstOutcomes = chances.first();
    row.first = FirstPlaceOf(week, row.participant, chances);
    if (row.first == FirstPlace::kOpen) row.needs = NeedsOf(week, chances);
    week.places.push_back(row);
  }
}

// Hides the picks of the games without a result not locked at `now`, once everything the page
// and the files show has been worked out from them, and with them what would tell them.
void HideUnlockedPicks(Week& week, std::int64_t now) {
  week.hidden.assign(Index(week.gameCount), false);
  if (!week.locks) return;
  for (int game = 1; game <= week.gameCount; ++game) {
    const Kickoff& lock = week.locks->times[Index(game - 1)];
    if (StoredResultOfGame(week.pool, game) != nullptr || lock.utcSeconds <= now) continue;
    week.hidden[Index(game - 1)] = true;
    for (std::vector<Pick>& picks : week.picks)
      picks[Index(game - 1)] = {0, 0, PickOutcome::kHidden};
    if (!week.chancesShownFrom || week.chancesShownFrom->utcSeconds < lock.utcSeconds) {
      week.chancesShownFrom = lock;
    }
  }
  if (week.guessesHidden() && week.tiebreaker) {
    for (std::optional<int>& guess : week.tiebreaker->guesses) guess.reset();
  }
  if (!week.chancesShownFrom) return;
  week.chances = chances::ChancesResult();
  week.chances.withTies = week.withTies;
  for (Place& place : week.places) {
    place.firstOutcomes = 0;
    place.first = FirstPlace::kNotShown;
    place.needs.clear();
  }
}

}  // namespace

std::unique_ptr<Week> LoadWeek(FileReader& files, const std::string& poolName,
                               const WeekReading& reading) {
  std::unique_ptr<Week> week = ReadWeekFiles(files, poolName, reading);
  ReadPicks(*week);
  ReplayScores(*week);
  week->chances = WeekChances(*week, reading.shownAs);
  PlaceEveryone(*week, reading.shownAs);
  RankForThePage(*week);
  HideUnlockedPicks(*week, reading.now.value_or(static_cast<std::int64_t>(std::time(nullptr))));
  return week;
}

}  // namespace scorvane::exporting
