#include "weekops/result_change.h"

#include <algorithm>
#include <map>
#include <memory>

#include "base/cp437.h"
#include "base/error_locations.h"
#include "common/team_named.h"
#include "common/text.h"
#include "common/utf8.h"
#include "pool/given_names.h"
#include "pool/pool_files.h"
#include "pool/stored_pool.h"
#include "pool/tiebreak_file.h"
#include "weekops/pool_check.h"
#include "weekops/result_lines.h"
#include "weekops/tiebreak_total.h"

namespace scorvane::weekops {

namespace {

std::string GameText(const PoolData& pool, int game) {
  int first = FirstTeamOf(game);
  return "game " + std::to_string(game) + " (" + std::to_string(first) + " " +
         TeamLabel(pool, first) + ", " + std::to_string(SecondTeamOf(game)) + " " +
         TeamLabel(pool, SecondTeamOf(game)) + ")";
}

// Opens the pool to change and refuses it unless its files agree: only then are they what the
// module wrote and can be written again as it would write them. The pool is the one the check
// loaded, its totals the standings the check replayed (those .STA holds).
StoredPool OpenAgreeingPool(FileSystem& files, const std::string& poolName,
                            const PoolReading& reading = {}) {
  std::unique_ptr<PoolSnapshot> locked = LockPoolFiles(files, poolName, location::kChangeLock);
  CheckedPool checked = CheckAndLoadPool(*locked);
  if (checked.unloaded) throw *checked.unloaded;
  if (!checked.disagreements.empty()) {
    std::string message = "the pool's files disagree; nothing was changed:";
    for (const Disagreement& disagreement : checked.disagreements)
      message += "\n  " + DisagreementLine(disagreement);
    throw Refusal(poolName, message);
  }
  StoredPool opened;
  opened.pool = std::move(checked.pool);
  opened.totals = std::move(checked.standings);
  opened.recordedName = poolName;  // a .CUR naming another pool disagrees
  if (reading.tiebreaker) {
    opened.tiebreaker = LoadTiebreaker(*locked, poolName, opened.pool->participantCount);
  }
  // The names as given only tell the change: a names file that does not load stops no change
  // (check tells it), and the change is told by the module's names.
  try {
    opened.givenNames =
        LoadGivenNames(*locked, poolName, opened.pool->teamCount, opened.pool->participantCount);
  } catch (const PoolFileError&) {
  }
  opened.files = std::move(locked);
  return opened;
}

// What a refusal of what the operator gave tells, its teams by the names to show ("did you mean
// Jacksonville Jaguars?").
template <typename Give>
auto WithNamesShown(const common::ShownNames& names, const Give& give) {
  try {
    return give();
  } catch (const Refusal& refusal) {
    if (!refusal.listing().empty()) throw;
    throw Refusal(refusal.subject(), names.InText(refusal.what()));
  }
}

// Whether two results of one game say the same: the same winner, or both a tie whichever team
// was entered first.
bool SameOutcome(const ResultEntry& one, const ResultEntry& other) {
  return one.resultKind == other.resultKind &&
         (one.resultKind == kResultTied || one.winningTeam == other.winningTeam);
}

// The RESULT word of `correct` for the result, safe for any team's name.
std::string CorrectWord(const ResultEntry& result) {
  return result.resultKind == kResultTied ? "tie" : "'#" + std::to_string(result.winningTeam) + "'";
}

// "scores.csv, row 4: " for a result from a scores file; nothing for one from the command line.
std::string Where(const GivenResult& result) {
  if (result.row == 0) return {};
  return result.fileName + ", row " + std::to_string(result.row) + ": ";
}

std::vector<std::string> PlaceLines(const std::vector<PlaceChange>& places) {
  if (places.empty()) return {"no place changed"};
  auto place = [](int position) {
    return position == 0 ? std::string("-") : std::to_string(position);
  };
  std::vector<std::string> lines{"places changed:"};
  for (const PlaceChange& moved : places) {
    lines.push_back("  " + moved.name + ": " + place(moved.before) + " -> " + place(moved.after));
  }
  return lines;
}

// A change of the stored results from the pool as opened to `after`, worked out once: the files
// the module leaves for the results, as it stores the last of them, the journal's line and the
// places that moved (from the standings the check replayed to those of `after`).
struct StoredResultsChange {
  PoolChange change;
  std::vector<PlaceChange> places;
};

StoredResultsChange ResultsChangeOf(const StoredPool& opened, const PoolData& after,
                                    const char* command, const std::string& reason) {
  std::unique_ptr<StandingsTable> standings = ReplayStandings(after, after.gamesPlayed);
  std::vector<PlaceChange> places = PlaceChanges(after, *opened.totals, *standings);
  JournalNote note = ResultsChangeNote(command, *opened.pool, after, places);
  note.reason = reason;
  return {
      {after.poolName, StoredResultFiles(after, *standings), std::move(note), StoredResults(after)},
      std::move(places)};
}

}  // namespace

std::vector<std::string> ChangeLines(const ResultChange& change) {
  const std::string game = "game " + std::to_string(change.game) + ": ";
  if (!change.changed)
    return {change.names.InText(game + "already " + change.after + "; nothing changed")};
  std::vector<std::string> lines;
  if (change.after.empty()) {
    lines.push_back(game + "removed " + change.before);
  } else {
    lines.push_back(game + "was " + change.before + ", now " + change.after);
  }
  std::vector<std::string> places = PlaceLines(change.places);
  lines.insert(lines.end(), places.begin(), places.end());
  for (std::string& line : lines) line = change.names.InText(line);
  return lines;
}

ResultEntry ResultForGame(const PoolData& pool, int game, const std::string& given) {
  const int gameCount = GameCount(pool.teamCount);
  if (game < 1 || game > gameCount) {
    throw Refusal(pool.poolName, "the pool has games 1 to " + std::to_string(gameCount) +
                                     ", not game " + std::to_string(game));
  }
  const int first = FirstTeamOf(game);
  const int second = SecondTeamOf(game);
  if (common::SameIgnoringCase(given, "tie")) {
    return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(second), kResultTied};
  }
  const common::TeamLookup found = common::TeamNamed(pool, given, game);
  if (found.team != 0) {
    return {static_cast<std::int16_t>(found.team), static_cast<std::int16_t>(Opponent(found.team)),
            kResultWon};
  }
  if (found.ambiguous) throw Refusal(pool.poolName, common::AmbiguityText(pool, given, found));
  if (found.elsewhere.size() == 1) {
    const int team = found.elsewhere.front();
    throw Refusal(pool.poolName, common::QuotedInput(given) + " is team " + std::to_string(team) +
                                     " (" + TeamLabel(pool, team) + ") of game " +
                                     std::to_string(GameOfTeam(team)) + ", not a team of " +
                                     GameText(pool, game));
  }
  throw Refusal(pool.poolName,
                common::QuotedInput(given) + " is neither team of " + GameText(pool, game) +
                    " nor \"tie\"" +
                    common::SuggestionText(pool, common::NearestTeams(pool, given, game)));
}

ResultChange CorrectResult(FileSystem& files, const std::string& poolName, int game,
                           const std::string& given, const std::string& reason) {
  StoredPool opened = OpenAgreeingPool(files, poolName);
  const std::unique_ptr<PoolData>& before = opened.pool;
  common::ShownNames names(*before, opened.givenNames);
  ResultEntry corrected = WithNamesShown(
      names, [&] { return ResultForGame(*before, game, names.ModuleSpelling(given)); });
  const int slot = StoredSlotOfGame(*before, game);
  if (slot == 0) {
    throw Refusal(poolName, GameText(*before, game) +
                                " has no stored result; results are entered in the module");
  }

  ResultChange change;
  change.names = std::move(names);
  change.game = game;
  change.before = DescribeResult(*before, before->results[static_cast<size_t>(slot)]);
  change.after = DescribeResult(*before, corrected);
  if (before->results[static_cast<size_t>(slot)] == corrected) {
    change.changed = false;
    return change;
  }
  auto after = std::make_unique<PoolData>(*before);
  after->results[static_cast<size_t>(slot)] = corrected;
  StoredResultsChange corrections = ResultsChangeOf(opened, *after, "correct", reason);
  change.places = std::move(corrections.places);
  CommitPoolChange(files, *opened.files, corrections.change, location::kChangeReplace);
  return change;
}

ResultChange UndoLastResult(FileSystem& files, const std::string& poolName,
                            const std::string& reason) {
  StoredPool opened = OpenAgreeingPool(files, poolName);
  const std::unique_ptr<PoolData>& before = opened.pool;
  if (before->gamesPlayed == 0) throw Refusal(poolName, "no result is stored");
  const ResultEntry& last = before->results[static_cast<size_t>(before->gamesPlayed)];

  ResultChange change;
  change.names = common::ShownNames(*before, opened.givenNames);
  change.game = GameOfResult(*before, last);
  change.before = DescribeResult(*before, last);
  auto after = std::make_unique<PoolData>(*before);
  after->results[static_cast<size_t>(after->gamesPlayed)] = {};
  --after->gamesPlayed;
  StoredResultsChange undone = ResultsChangeOf(opened, *after, "undo", reason);
  change.places = std::move(undone.places);
  CommitPoolChange(files, *opened.files, undone.change, location::kChangeReplace);
  return change;
}

namespace {

// The .RES records a rebuild replays: each a game of the pool, the file read whole, and (unless
// dropMissing) at least as many as .CUR counts. Refusal otherwise, nothing changed.
std::vector<ResultEntry> ReplayableResults(FileReader& read, const PoolData& pool,
                                           bool dropMissing) {
  const std::string& poolName = pool.poolName;
  ResultsFileRead stored = ReadResultsFile(read, poolName);
  std::vector<Disagreement> problems = ResultDisagreements(pool, stored.records);
  if (!stored.problem.empty())
    problems.insert(problems.begin(), {poolName + ".RES", 0, stored.problem});
  if (!problems.empty()) {
    std::string message = "the stored results cannot be replayed; nothing was changed:";
    for (const Disagreement& problem : problems) message += "\n  " + DisagreementLine(problem);
    throw Refusal(poolName, message);
  }
  const int held = static_cast<int>(stored.records.size());
  if (held < pool.gamesPlayed && !dropMissing) {
    const std::string resName = poolName + ".RES";
    std::string holds = !stored.exists ? resName + " is missing"
                        : held == 0    ? resName + " holds no result"
                                       : resName + " holds only " + std::to_string(held);
    throw Refusal(poolName, poolName + ".CUR counts " + std::to_string(pool.gamesPlayed) +
                                " games played, but " + holds + "; nothing was changed. Put back " +
                                resName +
                                " from a copy, or run rebuild --drop-missing to count only the "
                                "results it holds");
  }
  return std::move(stored.records);
}

// The places as .STA holds them, as far as it loads (no one placed otherwise), for the journal's
// places that move.
std::unique_ptr<StandingsTable> StandingsAsStored(FileReader& read, const PoolData& pool) {
  auto standings = std::make_unique<StandingsTable>();
  if (pool.gamesPlayed == 0) return standings;
  try {
    LoadStandingsFile(read, pool, *standings, StandingsOrder::kFromFile);
  } catch (const PoolFileError&) {
    return std::make_unique<StandingsTable>();
  }
  return standings;
}

// Whether the journal's last results are not `records`: files changed without it (by hand, or by a
// program that keeps none). A journal that cannot be read is check's to tell; appending cannot
// mend it.
bool JournalBehind(FileReader& read, const std::string& poolName,
                   const std::vector<ResultEntry>& records) {
  std::optional<Journal> journal;
  try {
    journal = LoadJournal(read, poolName);
  } catch (const PoolFileError&) {
    return false;
  }
  std::optional<size_t> last = journal ? LastEntryWithResults(*journal) : std::nullopt;
  // An emptied journal, beside stored results, is behind them too.
  return last ? journal->entries[*last].results != records : journal && !records.empty();
}

}  // namespace

Rebuilt RebuildStandings(FileSystem& files, const std::string& poolName, bool dropMissing,
                         const std::string& reason) {
  // .RES is read as far as it reads, whatever .CUR counts: the count is what is rebuilt.
  StoredPool opened = OpenPoolToChange(files, poolName, {.results = false}, location::kChangeLock);
  PoolData& pool = *opened.pool;
  PoolSnapshot& read = *opened.files;
  const std::vector<ResultEntry> records = ReplayableResults(read, pool, dropMissing);
  const int counted = pool.gamesPlayed;
  std::unique_ptr<StandingsTable> storedStandings = StandingsAsStored(read, pool);
  // Each record a different game of the pool, so there are at most gameCount of them.
  pool.gamesPlayed = static_cast<std::int16_t>(records.size());
  for (size_t i = 0; i < records.size(); ++i) pool.results[i + 1] = records[i];

  std::unique_ptr<StandingsTable> standings = ReplayStandings(pool, pool.gamesPlayed);
  PoolChange rewrite{poolName,
                     {},
                     {"rebuild",
                      ".STA and .CUR rewritten from .RES: " + std::to_string(pool.gamesPlayed) +
                          (pool.gamesPlayed == 1 ? " game" : " games") + " played, .CUR counted " +
                          std::to_string(counted),
                      PlaceChangeTexts(PlaceChanges(pool, *storedStandings, *standings)), reason}};
  for (FileReplacement& file : StoredResultFiles(pool, *standings)) {
    if (file.name == poolName + ".RES") continue;
    bool same = file.goes ? !read.Exists(file.name)
                          : read.Exists(file.name) &&
                                read.ReadFile(file.name, location::kChangeReplace) == file.bytes;
    if (!same) rewrite.files.push_back(std::move(file));
  }
  rewrite.results = records;
  Rebuilt rebuilt{pool.gamesPlayed, !rewrite.files.empty()};
  // Files that agree under a journal behind them: the journal alone records the results.
  rebuilt.journalBehind = !rebuilt.changed && JournalBehind(read, poolName, records);
  if (rebuilt.journalBehind) {
    rewrite.journal.change = ".RES holds " + std::to_string(records.size()) +
                             (records.size() == 1 ? " result" : " results") +
                             " that the journal did not tell; recorded, .STA and .CUR agreeing";
  }
  if (rebuilt.changed || rebuilt.journalBehind) {
    CommitPoolChange(files, read, rewrite, location::kChangeReplace);
  }
  return rebuilt;
}

namespace {

// The given results added after those stored, into `after` and `entered`; returns the points of
// the week's last game when given. Refusal for a game given twice or stored with another result.
std::optional<int> AddGivenResults(const PoolData& before, const std::vector<GivenResult>& given,
                                   PoolData& after, ResultsEntered& entered) {
  const int lastGame = GameCount(before.teamCount);
  std::optional<int> lastGamePoints;
  std::map<int, const GivenResult*> givenAt;  // game -> the row that gave it
  for (const GivenResult& result : given) {
    if (!result.notPlayed.empty()) {
      entered.games.push_back({result.game, result.row, {}, false, result.notPlayed});
      continue;
    }
    auto [at, first] = givenAt.emplace(result.game, &result);
    if (!first) {
      // A sheet of each team's games lists a game once for each of its teams.
      const GivenResult& earlier = *at->second;
      if (SameOutcome(earlier.result, result.result) &&
          (!earlier.points || !result.points || earlier.points == result.points)) {
        if (result.game == lastGame && result.points) lastGamePoints = result.points;
        entered.games.push_back({result.game,
                                 result.row,
                                 {},
                                 false,
                                 "the same result as row " + std::to_string(earlier.row)});
        continue;
      }
      throw Refusal(before.poolName, Where(result) + GameText(before, result.game) +
                                         " is given twice (also in row " +
                                         std::to_string(earlier.row) +
                                         ", with another result); nothing was stored");
    }
    if (result.game == lastGame) lastGamePoints = result.points;
    const std::string words = DescribeResult(before, result.result);
    const int slot = StoredSlotOfGame(before, result.game);
    if (slot != 0) {
      const ResultEntry& stored = before.results[static_cast<size_t>(slot)];
      if (!SameOutcome(stored, result.result)) {
        throw Refusal(before.poolName,
                      Where(result) + GameText(before, result.game) + " has " +
                          DescribeResult(before, stored) + " stored, not " + words +
                          "; nothing was stored (a stored result is changed with "
                          "scorvane-pool correct " +
                          std::to_string(result.game) + " " + CorrectWord(result.result) + ")");
      }
      entered.games.push_back({result.game, result.row, words, false, {}});
      continue;
    }
    ++after.gamesPlayed;
    after.results[static_cast<size_t>(after.gamesPlayed)] = result.result;
    entered.games.push_back({result.game, result.row, words, true, {}});
  }
  return lastGamePoints;
}

// The last game's total recorded in NAME.TIE with the entry: its file and journal words join
// `change` unless the total is recorded already. Refusal when the results gave no total.
void AddTiebreakTotal(const StoredPool& opened, std::optional<int> lastGamePoints, bool gamesStored,
                      PoolChange& change, ResultsEntered& entered) {
  const PoolData& pool = *opened.pool;
  if (!lastGamePoints) {
    throw Refusal(pool.poolName, "no points are given for the week's last game, " +
                                     GameText(pool, GameCount(pool.teamCount)) +
                                     ", so its total cannot be recorded; nothing was stored");
  }
  // Made first: it refuses a pool without a tiebreaker.
  FileReplacement tiebreakFile = TiebreakTotalFile(opened, *lastGamePoints);
  entered.tiebreakTotal = lastGamePoints;
  entered.tiebreakAlready = opened.tiebreaker->actualTotal == lastGamePoints;
  if (entered.tiebreakAlready) return;
  change.files.push_back(std::move(tiebreakFile));
  // With the games stored, or alone.
  const std::string total = TiebreakTotalChange(opened, *lastGamePoints);
  change.journal.change = gamesStored ? change.journal.change + "; " + total : total;
}

}  // namespace

ResultsEntered EnterResults(FileSystem& files, const std::string& poolName,
                            const ResultsGiven& given, bool recordTiebreak,
                            const std::string& reason) {
  StoredPool opened = OpenAgreeingPool(files, poolName, {.tiebreaker = recordTiebreak});
  const PoolData& before = *opened.pool;
  ResultsEntered entered;
  entered.names = common::ShownNames(before, opened.givenNames);
  auto after = std::make_unique<PoolData>(before);
  const std::optional<int> lastGamePoints = AddGivenResults(
      before, WithNamesShown(entered.names, [&] { return given(before, entered.names); }), *after,
      entered);
  const bool gamesStored = after->gamesPlayed > before.gamesPlayed;

  StoredResultsChange stored = ResultsChangeOf(opened, *after, "enter", reason);
  PoolChange& change = stored.change;
  if (gamesStored) {
    entered.places = std::move(stored.places);
  } else {
    change.files.clear();
  }
  if (recordTiebreak) {
    AddTiebreakTotal(opened, lastGamePoints, gamesStored, change, entered);
  } else if (lastGamePoints && opened.files->Exists(TiebreakFileName(poolName))) {
    entered.unrecordedTotal = lastGamePoints;
  }
  entered.changed = !change.files.empty();
  if (entered.changed) CommitPoolChange(files, *opened.files, change, location::kChangeReplace);
  return entered;
}

std::vector<std::string> EntryLines(const ResultsEntered& entered, const std::string& poolName) {
  std::vector<std::string> lines;
  for (const EnteredResult& game : entered.games) {
    std::string where = game.row == 0 ? "" : "row " + std::to_string(game.row);
    if (game.game != 0) where += (where.empty() ? "game " : ", game ") + std::to_string(game.game);
    const std::string what = game.stored            ? "stored " + game.result
                             : game.skipped.empty() ? "already " + game.result + "; skipped"
                                                    : game.skipped + "; skipped";
    lines.push_back(where + ": " + what);
  }
  if (std::any_of(entered.games.begin(), entered.games.end(),
                  [](const EnteredResult& game) { return game.stored; })) {
    std::vector<std::string> places = PlaceLines(entered.places);
    lines.insert(lines.end(), places.begin(), places.end());
  }
  if (entered.tiebreakTotal) {
    lines.push_back(
        "the total points of the week's last game: " + std::to_string(*entered.tiebreakTotal) +
        (entered.tiebreakAlready ? ", recorded already"
                                 : " (in " + TiebreakFileName(poolName) + ")"));
  }
  if (!entered.changed) lines.push_back("nothing changed");
  for (std::string& line : lines) line = entered.names.InText(line);
  return lines;
}

}  // namespace scorvane::weekops
