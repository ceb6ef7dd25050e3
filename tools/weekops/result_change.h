#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pool/file_system.h"
#include "pool/pool_data.h"

namespace scorvane::weekops {

// A participant whose place in the standings moved; place 0 is no place at all (no result
// stored).
struct PlaceChange {
  int participant = 0;
  std::string name;  // UTF-8
  int before = 0;
  int after = 0;
  bool operator==(const PlaceChange&) const = default;
};

// What a correction or an undo changed: the game, its result before and after in words (empty
// after an undo), and the participants whose place moved, by their new place.
struct ResultChange {
  int game = 0;
  std::string before;
  std::string after;
  std::vector<PlaceChange> places;
  bool changed = true;  // false: the game already had that result and nothing was written
};

// The change in lines for the operator:
//   game 1: was TEAM 1 defeated TEAM 2, now TEAM 2 defeated TEAM 1
//   places changed:
//     PLAYER 4: 4 -> 1
std::vector<std::string> ChangeLines(const ResultChange& change);

// The result to store for game `game` from what the operator gave: one of the game's two teams
// (its number, its name or its short name, letters in either case) as the winner, or "tie",
// stored with the game's odd-numbered team first as if that team had been typed. Refusal when the
// game is not one of the pool's or the text names neither team.
ResultEntry ResultForGame(const PoolData& pool, int game, const std::string& given);

// The operations below work on a pool whose files agree (see CheckPool; Refusal listing the
// disagreements otherwise) and write its files as the module would have written them, had the
// results been entered in their new order: .RES, .STA and .CUR, as one step that a crash cannot
// cut in half (ReplaceFiles). With no result left, .RES and .STA go. Each holds the pool's lock
// while it works (PoolInUse, a NumberedError, while another program has the pool open) and first
// completes a replacement that a crash cut short.

// Replaces the stored result of game `game` by the one `given` names (see ResultForGame),
// keeping its place in the order of the stored results. Refusal when the game has no result.
ResultChange CorrectResult(FileSystem& files, const std::string& poolName, int game,
                           const std::string& given);

// Removes the result stored last. Refusal when none is stored.
ResultChange UndoLastResult(FileSystem& files, const std::string& poolName);

// What a rebuild did: the games it found in .RES and whether .STA and .CUR had to change.
struct Rebuilt {
  int gamesPlayed = 0;
  bool changed = false;
};

// Rewrites .STA and .CUR from .DAT and .RES: gamesPlayed becomes the number of .RES records and
// the standings those results give in their order. .RES is left as it is; Refusal when it does
// not read whole or its records are not games of the pool, each once.
Rebuilt RebuildStandings(FileSystem& files, const std::string& poolName);

}  // namespace scorvane::weekops
