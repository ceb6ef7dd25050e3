#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pool/pool_data.h"
#include "pool/pool_journal.h"

namespace scorvane {

// What a change of the stored results does to the standings, in the words every program that
// changes them tells it with (on the terminal, and in the pool's journal).

// The totals and the order after ResultLog entries 1 to `games`, reached as the results update
// reaches them: from zero totals, each game applied and the standings sorted after it.
// standingsOrder is filled from the sorted keys, as storing fills it.
std::unique_ptr<StandingsTable> ReplayStandings(const PoolData& pool, int games);
// The standings before the first game, ordered as the module orders equal totals (the higher
// participant number first): the totals of SetTotalsBeforeFirstGame, their keys sorted and
// standingsOrder filled from them. (ReplayStandings of no game leaves the order empty: no one has
// a place before a result is stored.)
std::unique_ptr<StandingsTable> StandingsBeforeFirstGame(const PoolData& pool);

// Team t's name in UTF-8, or "team t" when the pool has no such team.
std::string TeamLabel(const PoolData& pool, int team);

// A stored result in words: "BEARS defeated LIONS", or "BEARS tied with LIONS" (the first team
// being the one entered), as the results list shows it.
std::string DescribeResult(const PoolData& pool, const ResultEntry& result);

// A participant whose place in the standings moved; place 0 is no place at all (no result
// stored).
struct PlaceChange {
  int participant = 0;
  std::string name;  // UTF-8
  int before = 0;
  int after = 0;
  int scoredBefore = 0;  // points scored
  int scoredAfter = 0;
  bool operator==(const PlaceChange&) const = default;
};

// The participants whose place differs between the two pools' stored results, replayed, by
// their new place (without one, by the old).
std::vector<PlaceChange> PlaceChanges(const PoolData& before, const PoolData& after);
// The same between two standings tables of the pool (their standingsOrder and points scored; an
// order of zeros places no one).
std::vector<PlaceChange> PlaceChanges(const PoolData& pool, const StandingsTable& before,
                                      const StandingsTable& after);

// "ANN TREMAINE: 2 -> 1, 40 -> 45 points" ("-" for no place), one text for each change.
std::string PlaceChangeText(const PlaceChange& moved);
std::vector<std::string> PlaceChangeTexts(const std::vector<PlaceChange>& changes);

// The journal's note of a change from the stored results of `before` to those of `after`: games
// stored after the others ("game 3: BEARS defeated LIONS; game 4: ..."), the last removed ("game
// 3: removed ..."), or one corrected ("game 3: was ..., now ..."), and every place that moved with
// its points (`places`, the change's PlaceChanges).
JournalNote ResultsChangeNote(std::string command, const PoolData& before, const PoolData& after,
                              const std::vector<PlaceChange>& places);

}  // namespace scorvane
