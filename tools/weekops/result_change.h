#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/shown_names.h"
#include "pool/file_system.h"
#include "pool/pool_data.h"
#include "scoring/result_changes.h"

namespace scorvane::weekops {

// What a correction or an undo changed: the game, its result before and after in words (empty
// after an undo), and the participants whose place moved, by their new place.
struct ResultChange {
  int game = 0;
  std::string before;
  std::string after;
  std::vector<PlaceChange> places;
  bool changed = true;       // false: the game already had that result and nothing was written
  common::ShownNames names;  // the pool's names to show, for the lines that tell the change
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
// cut in half (ReplaceFiles), with its line in the pool's journal (the operator's reason on it,
// when given). With no result left, .RES and .STA go. Each holds the pool's lock while it works
// (PoolInUse, a NumberedError, while another program has the pool open) and first completes a
// replacement that a crash cut short.

// Replaces the stored result of game `game` by the one `given` names (see ResultForGame),
// keeping its place in the order of the stored results. Refusal when the game has no result.
ResultChange CorrectResult(FileSystem& files, const std::string& poolName, int game,
                           const std::string& given, const std::string& reason = {});

// Removes the result stored last. Refusal when none is stored.
ResultChange UndoLastResult(FileSystem& files, const std::string& poolName,
                            const std::string& reason = {});

// What a rebuild did: the games it found in .RES and whether .STA and .CUR had to change.
struct Rebuilt {
  int gamesPlayed = 0;
  bool changed = false;
  // .STA and .CUR agreed, but the journal's last results were not .RES's: it records them now.
  bool journalBehind = false;
};

// Rewrites .STA and .CUR from .DAT and .RES: gamesPlayed becomes the number of .RES records and
// the standings those results give in their order. .RES is left as it is; Refusal when it does
// not read whole or its records are not games of the pool, each once, and when .CUR counts more
// games than .RES holds (results lost, not miscounted), unless dropMissing says to count only
// those it holds.
Rebuilt RebuildStandings(FileSystem& files, const std::string& poolName, bool dropMissing = false,
                         const std::string& reason = {});

// A result to enter: its game, the result as the module stores it, the scores file's row that
// gave it (0 when given on the command line) with the file's name, and, when its points were
// given, their total. A row of a game not played yet gives no result, and says why.
struct GivenResult {
  int game = 0;  // 0 for a row that names no game
  ResultEntry result;
  int row = 0;
  std::string fileName;
  std::optional<int> points;
  std::string notPlayed;  // why the row gives no result ("no score yet"); empty when it gives one
};

// What an entry did with one given result: stored it, found it stored already, or skipped it.
struct EnteredResult {
  int game = 0;  // 0 for a row that names no game
  int row = 0;
  std::string result;   // in words
  bool stored = true;   // false: the game already had this result, or `skipped` says why not
  std::string skipped;  // "no score yet", "the same result as row 4"
};

// What an entry of results did, for the operator.
struct ResultsEntered {
  std::vector<EnteredResult> games;
  std::vector<PlaceChange> places;
  std::optional<int> tiebreakTotal;    // the last game's total recorded in NAME.TIE with the entry
  bool tiebreakAlready = false;        // that total was recorded already
  std::optional<int> unrecordedTotal;  // the last game's total, given but not asked to be recorded
  bool changed = false;                // whether any file was written
  common::ShownNames names;            // the pool's names to show, for the lines that tell it
};

// The results to enter, made from the pool as it is opened to change (so that names are read
// against the pool under its lock).
// `names` are the pool's names to show, which the operator may have typed (ModuleSpelling).
using ResultsGiven =
    std::function<std::vector<GivenResult>(const PoolData& pool, const common::ShownNames& names)>;

// Stores the given results after those stored, in their order, as the module stores them when
// they are entered one after another in its results update: .RES, .STA and .CUR, in one step.
// A game already stored with the same result is skipped, and so are a row without a result and
// a game given again with the same result and points; stored with another result, or given again
// with another, Refusal (nothing is written; a stored result is changed by CorrectResult). With
// recordTiebreak, the total points of the week's last game, which the results must give, are
// recorded in NAME.TIE in the same step (as RecordTiebreakTotal records them; its refusals). The
// pool's journal tells the games stored and the total, with the reason.
ResultsEntered EnterResults(FileSystem& files, const std::string& poolName,
                            const ResultsGiven& given, bool recordTiebreak,
                            const std::string& reason = {});

// The entry in lines for the operator:
//   row 2, game 3: stored TEAM 5 defeated TEAM 6
//   row 3, game 1: already TEAM 1 defeated TEAM 2; skipped
//   row 4, game 2: no score yet; skipped
//   places changed:
//     PLAYER 4: 4 -> 1
//   the total points of the week's last game: 41 (in OFFICE.TIE)
std::vector<std::string> EntryLines(const ResultsEntered& entered, const std::string& poolName);

}  // namespace scorvane::weekops
