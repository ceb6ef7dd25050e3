/*
 * Works out how a change in the stored results moved the participants and words it for the
 * journal. ReplayStandings rebuilds a standings table from the games of a pool, PlaceChanges
 * compares two such tables by participant, and ResultsChangeNote joins the resulting lines with a
 * sentence on the games themselves. Names are converted from code page 437 to UTF-8 on the way
 * into the texts. The tables are handed out as unique_ptr, so the caller owns them.
 */
#include "scoring/result_changes.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "pool/stored_pool.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"

namespace scorvane {

namespace {

// One participant's line in a table; place 0 means the table's order does not list the
// participant, and scored then stays 0 too.
struct Standing {
  int place = 0;
  int scored = 0;
};

// Place and points by participant as the table holds them; places 0 where its order names no one
// (no game stored).
std::array<Standing, kMaxParticipants + 1> Standings(const PoolData& pool,
                                                     const StandingsTable& table) {
  std::array<Standing, kMaxParticipants + 1> standings{};
  for (int position = 1; position <= pool.participantCount; ++position) {
    int p = table.standingsOrder[static_cast<size_t>(position)];
    // Turns the order around: 5, 3, 1 gives participant 5 place 1, participant 3 place 2 and
    // participant 1 place 3. The check keeps an unfilled or odd entry from indexing outside the
    // array.
    if (p >= 1 && p <= kMaxParticipants) {
      standings[static_cast<size_t>(p)] = {position, table.pointsScored[static_cast<size_t>(p)]};
    }
  }
  return standings;
}

// Takes the game's number from the teams in the result and not from the slot, since games can be
// stored in any order; "?" stands in when no game is found.
std::string GameLabel(const PoolData& pool, const ResultEntry& result) {
  int game = GameOfResult(pool, result);
  return "game " + (game > 0 ? std::to_string(game) : std::string("?")) + ": ";
}

}  // namespace

std::unique_ptr<StandingsTable> ReplayStandings(const PoolData& pool, int games) {
  auto standings = std::make_unique<StandingsTable>();
  standings->maxTotal = MaxTotal(pool.teamCount);
  for (int game = 1; game <= games; ++game) {
    bool tie = pool.results[static_cast<size_t>(game)].resultKind == kResultTied;
    // Takes the same steps per game as CalculateAndStore, apply and then sort, starting from a new
    // table.
    ApplyGameResult(pool, *standings, game, tie);
    SortStandings(*standings, pool.participantCount);
  }
  // Keys built from the pool's own participants always name one of them.
  if (games > 0) SetStandingsOrderFromKeys(*standings, pool.participantCount);
  return standings;
}

// Differs from ReplayStandings with 0 games, which leaves the order unset: here the order is
// filled in, so participants have places before any game is stored.
std::unique_ptr<StandingsTable> StandingsBeforeFirstGame(const PoolData& pool) {
  auto standings = std::make_unique<StandingsTable>();
  standings->maxTotal = MaxTotal(pool.teamCount);
  SetTotalsBeforeFirstGame(pool, *standings);
  SortStandings(*standings, pool.participantCount);
  SetStandingsOrderFromKeys(*standings, pool.participantCount);
  return standings;
}

std::string TeamLabel(const PoolData& pool, int team) {
  // A number outside the pool gets a plain label and never reaches TeamName.
  if (team < 1 || team > pool.teamCount) return "team " + std::to_string(team);
  return Cp437TextToUtf8(TeamName(pool, team));
}

std::string DescribeResult(const PoolData& pool, const ResultEntry& result) {
  // For a tie the winning and losing fields merely say which team is named first.
  const char* verb = result.resultKind == kResultTied ? " tied with " : " defeated ";
  return TeamLabel(pool, result.winningTeam) + verb + TeamLabel(pool, result.losingTeam);
}

std::vector<PlaceChange> PlaceChanges(const PoolData& pool, const StandingsTable& before,
                                      const StandingsTable& after) {
  auto standingsBefore = Standings(pool, before);
  auto standingsAfter = Standings(pool, after);
  std::vector<PlaceChange> changes;
  for (int p = 1; p <= pool.participantCount; ++p) {
    const Standing& was = standingsBefore[static_cast<size_t>(p)];
    const Standing& now = standingsAfter[static_cast<size_t>(p)];
    // Changed points alone are not reported. When the places go from 1, 3, 5, 2, 4 to 1, 3, 2, 5,
    // 4, just participants 2 and 5 are listed, even if 4 has scored as well.
    if (was.place == now.place) continue;
    changes.push_back({p, Cp437TextToUtf8(pool.participantName[static_cast<size_t>(p)]), was.place,
                       now.place, was.scored, now.scored});
  }
  // Sorted by new place, or by old place for those without a new one, as when the sole stored game
  // is removed. In the example above participant 2 (4 to 3) comes before 5 (3 to 4).
  std::stable_sort(changes.begin(), changes.end(), [](const PlaceChange& a, const PlaceChange& b) {
    return (a.after != 0 ? a.after : a.before) < (b.after != 0 ? b.after : b.before);
  });
  return changes;
}

// Compares two pools by replaying each from its own results; the names come from the later one.
std::vector<PlaceChange> PlaceChanges(const PoolData& before, const PoolData& after) {
  return PlaceChanges(after, *ReplayStandings(before, before.gamesPlayed),
                      *ReplayStandings(after, after.gamesPlayed));
}

std::vector<std::string> PlaceChangeTexts(const std::vector<PlaceChange>& changes) {
  std::vector<std::string> texts;
  for (const PlaceChange& moved : changes) texts.push_back(PlaceChangeText(moved));
  return texts;
}

// A missing place is shown as "-", and the new score decides between "point" and "points": "4 ->
// 3, 0 -> 5 points".
std::string PlaceChangeText(const PlaceChange& moved) {
  auto place = [](int position) {
    return position == 0 ? std::string("-") : std::to_string(position);
  };
  return moved.name + ": " + place(moved.before) + " -> " + place(moved.after) + ", " +
         std::to_string(moved.scoredBefore) + " -> " + std::to_string(moved.scoredAfter) +
         (moved.scoredAfter == 1 ? " point" : " points");
}

JournalNote ResultsChangeNote(std::string command, const PoolData& before, const PoolData& after,
                              const std::vector<PlaceChange>& places) {
  JournalNote note;
  note.command = std::move(command);
  const int was = before.gamesPlayed;
  const int now = after.gamesPlayed;
  const auto result = [](const PoolData& pool, int slot) -> const ResultEntry& {
    return pool.results[static_cast<size_t>(slot)];
  };
  // Finds the first slot where the two pools differ. If the shared slots are all equal it ends one
  // past the shorter list, which the branches below use to recognise games added or removed at the
  // end.
  int firstDifferent = 1;
  while (firstDifferent <= std::min(was, now) &&
         result(before, firstDifferent) == result(after, firstDifferent)) {
    ++firstDifferent;
  }
  const int slot = firstDifferent;
  if (now > was && slot == was + 1) {
    // Games stored after the others: "game 3: BEARS defeated LIONS; game 5: ...".
    for (int g = slot; g <= now; ++g) {
      if (g > slot) note.change += "; ";
      note.change += GameLabel(after, result(after, g)) + DescribeResult(after, result(after, g));
    }
  } else if (now == was - 1 && slot == was) {
    // The removed result has to be read from before, as after no longer counts it.
    note.change = GameLabel(before, result(before, slot)) + "removed " +
                  DescribeResult(before, result(before, slot));
  } else if (now == was && slot <= now) {
    // Same number of games with a changed result: the first slot that differs is described, and
    // later differences are not mentioned.
    note.change = GameLabel(after, result(after, slot)) + "was " +
                  DescribeResult(before, result(before, slot)) + ", now " +
                  DescribeResult(after, result(after, slot));
  } else {
    // Covers what is left, such as several games removed or one taken from the middle: slots A, B,
    // C becoming A, C differ at slot 2, not 3, and give "2 games played, was 3".
    note.change = std::to_string(now) + (now == 1 ? " game" : " games") + " played, was " +
                  std::to_string(was);
  }
  note.places = PlaceChangeTexts(places);
  return note;
}

}  // namespace scorvane
