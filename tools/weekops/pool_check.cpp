/*
 * Compares a pool's stored files with one another and gives back each mismatch as a Disagreement,
 * so one run can tell of several. PoolCheck goes by steps that build on each other: .CUR and .DAT
 * load into a PoolData, .RES is checked against it and fills its results, and these are replayed
 * into the standings that .STA should hold. A step that cannot be relied on ends the chain, and
 * what was found so far is returned. The journal and the names as given have checks of their own
 * below; the journal's shares ReadResultsFile with PoolCheck.
 */
#include "weekops/pool_check.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "base/cp437.h"
#include "base/error.h"
#include "base/error_locations.h"
#include "common/shown_names.h"
#include "common/utf8.h"
#include "pool/field_reader.h"
#include "pool/given_names.h"
#include "pool/pool_files.h"
#include "pool/pool_journal.h"
#include "weekops/result_lines.h"

namespace scorvane::weekops {

namespace {

// The errors of a file that is there and reads, but does not hold what its layout asks for.
bool IsContentError(int number) {
  // A missing file is in this list too, so a pool without its .DAT gets a reported line; for a
  // number outside the list Loads passes the exception on.
  return number == error::kFileNotFound || number == error::kValueOutOfRange ||
         number == error::kOverflow || number == error::kPastEndOfFile ||
         number == error::kAccessRefused;
}

// Both sides of a .STA mismatch go through here, so the two halves of a message differ in numbers
// alone: 1,3,1,5 reads "participant 1 with 3 scored, 1 lost, 5 best possible".
std::string StandingsRecordText(const StandingsRecord& record) {
  return "participant " + std::to_string(record.participant) + " with " +
         std::to_string(record.pointsScored) + " scored, " + std::to_string(record.pointsLost) +
         " lost, " + std::to_string(record.bestPossible) + " best possible";
}

// Good for one Run: Found moves the findings out of the members at its end. The reader is held by
// reference and must outlive the object.
class PoolCheck {
 public:
  PoolCheck(FileReader& files, const std::string& poolName) : files_(files), name_(poolName) {}

  CheckedPool Run() {
    CheckedPool checked;
    auto pool = std::make_unique<PoolData>();
    // pool_ stays good after the pool is moved into checked.pool, since only the ownership changes
    // hands and not the object's place.
    pool_ = pool.get();
    pool_->poolName = name_;
    if (!Loads(".CUR", [&] { LoadCurrent(files_, *pool_); })) return Found(checked);
    // The module names every file after it reads .CUR by the name in the record.
    if (pool_->poolName != name_) {
      Report(
          ".CUR", 1,
          "names the pool " + Cp437TextToUtf8(pool_->poolName) + ", not " + Cp437TextToUtf8(name_));
      // The asked name is put back before .DAT is loaded: with OTHER in OFFICE's record, the later
      // steps would otherwise look for and report on OTHER's files.
      pool_->poolName = name_;
    }
    if (!Loads(".DAT", [&] { LoadDat(files_, *pool_); })) return Found(checked);
    // CheckResults comes first because it fills the results that the replay applies. The replay
    // takes gamesPlayed of them, so with 3 records and 2 games counted the third has no part in
    // the expected standings.
    if (CheckResults()) {
      checked.standings = ReplayStandings(*pool_, pool_->gamesPlayed);
      CheckStandings(*checked.standings);
    }
    // Handed over only here, so a caller sees a null pool when .CUR or .DAT did not load, but gets
    // the pool without standings when only the results are not whole.
    checked.pool = std::move(pool);
    return Found(checked);
  }

 private:
  // Runs one loading step and turns a content failure into a disagreement; false tells Run to
  // stop, as the later steps need what this one should have filled.
  template <typename Load>
  bool Loads(const char* ending, Load load) {
    try {
      load();
      return true;
    } catch (const PoolFileError& failure) {
      // What the file holds is reported; a failing disk is not the pool's disagreement.
      if (!IsContentError(failure.number())) throw;
      Report(ending, 0, std::string("does not load: ") + failure.what());
      found_.back().rebuildMends = false;
      // Kept as the exception itself besides the reported text, so that a writer can refuse the
      // pool with the same error.
      unloaded_ = failure;
      return false;
    }
  }

  // The explicit move on return is needed: checked is a reference, and a CheckedPool holds
  // unique_ptrs and cannot be copied.
  CheckedPool Found(CheckedPool& checked) {
    checked.disagreements = std::move(found_);
    checked.unloaded = std::move(unloaded_);
    return std::move(checked);
  }

  // Leaves rebuildMends at its default, true. A caller whose finding rebuild cannot mend clears it
  // on found_.back() directly after, before anything else is added.
  void Report(const char* ending, int record, std::string what) {
    found_.push_back({name_ + ending, record, std::move(what)});
  }

  // Checks .RES against .CUR and the pool's games; fills the ResultLog. Whether the stored
  // results are whole enough to recompute the standings from.
  bool CheckResults() {
    const int gamesPlayed = pool_->gamesPlayed;
    const int gameCount = GameCount(pool_->teamCount);
    if (gamesPlayed > gameCount) {
      Report(".CUR", 1,
             "counts " + std::to_string(gamesPlayed) + " games played; the pool has " +
                 std::to_string(gameCount) + " games");
    }

    ResultsFileRead read = ReadResultsFile(files_, name_);
    if (!read.exists) {
      // With no game counted a missing .RES is in order; true then leads to a replay of no
      // results.
      if (gamesPlayed == 0) return true;
      Report(".RES", 0, "is missing; .CUR counts " + std::to_string(gamesPlayed) + " games played");
      found_.back().rebuildMends = false;
      return false;
    }
    bool whole = true;
    if (!read.problem.empty()) {
      Report(".RES", 0, read.problem);
      found_.back().rebuildMends = false;
      whole = false;
    }
    // Counts whole records only, so a file cut inside record 2 is told twice: for the cut, and for
    // 1 record against 2 games.
    const int recordCount = static_cast<int>(read.records.size());
    if (recordCount != gamesPlayed) {
      Report(".RES", 0,
             "holds " + std::to_string(recordCount) + (recordCount == 1 ? " record" : " records") +
                 "; .CUR counts " + std::to_string(gamesPlayed) + " games played");
      if (recordCount < gamesPlayed) {
        // rebuild would count the missing games away only when told to (--drop-missing).
        found_.back().rebuildMends = false;
        // Too few records leave the replay without its results; too many do not, so whole stays
        // true for those.
        whole = false;
      }
    }
    // A record that is no game of the pool, or a game's second one, is reported but does not clear
    // whole: the standings are still compared with what such records give.
    for (Disagreement& problem : ResultDisagreements(*pool_, read.records)) {
      found_.push_back(std::move(problem));
    }
    // Results are counted from 1 and the records read from 0. The bound keeps a .RES with more
    // records than kMaxGames from writing past the results.
    for (int k = 1; k <= recordCount && k <= kMaxGames; ++k) {
      pool_->results[static_cast<size_t>(k)] = read.records[static_cast<size_t>(k - 1)];
    }
    // The second condition keeps the replay from going beyond the results filled above, even when
    // .RES has as many records as .CUR counts.
    return whole && gamesPlayed <= kMaxGames;
  }

  // Compares .STA with the standings the stored results give, applied in their order.
  void CheckStandings(const StandingsTable& expected) {
    const int gamesPlayed = pool_->gamesPlayed;
    // Without a game counted .STA is not looked at, whether it is there or not.
    if (gamesPlayed == 0) return;
    const std::string standingsName = name_ + ".STA";
    if (!files_.Exists(standingsName)) {
      Report(".STA", 0, "is missing; .CUR counts " + std::to_string(gamesPlayed) + " games played");
      return;
    }
    StandingsRecordsRead read = ReadStandingsRecordsAsFarAsTheyGo(
        files_.ReadFile(standingsName, location::kCheckReadStandings),
        location::kCheckReadStandings);
    if (!read.problem.empty()) Report(".STA", 0, read.problem);
    const int participants = pool_->participantCount;
    const int recordCount = static_cast<int>(read.records.size());
    // The count is compared only when the file read to its end; otherwise one cut would be told
    // twice.
    if (read.problem.empty() && recordCount != participants) {
      Report(".STA", 0,
             "holds " + std::to_string(recordCount) + (recordCount == 1 ? " record" : " records") +
                 "; the pool has " + std::to_string(participants) + " participants");
    }

    // Place k is compared only where both sides have one; a record too few or too many is told by
    // the count above.
    for (int k = 1; k <= participants && k <= recordCount; ++k) {
      const StandingsRecord& record = read.records[static_cast<size_t>(k - 1)];
      auto position = static_cast<size_t>(k);
      // The order gives the participant at place k, and the totals are then looked up by
      // participant. If participant 3 stands second with 2, 3 and 3, record 2 must be 3,2,3,3.
      int p = expected.standingsOrder[position];
      auto row = static_cast<size_t>(p);
      const StandingsRecord wanted = {static_cast<std::int16_t>(p), expected.pointsScored[row],
                                      expected.pointsLost[row], expected.bestPossible[row]};
      // The participant is part of the comparison, so two places exchanged give two lines even
      // when each one's totals are right.
      if (record == wanted) continue;
      Report(".STA", k,
             "reads " + StandingsRecordText(record) + "; the results give " +
                 StandingsRecordText(wanted));
    }
  }

  FileReader& files_;
  std::string name_;
  // Not owned; null until Run sets it, and the checks rely on it being set.
  PoolData* pool_ = nullptr;
  std::vector<Disagreement> found_;
  std::optional<PoolFileError> unloaded_;
};

// "2 results (1>2 3=4)", "no result".
std::string ResultCount(const std::vector<ResultEntry>& results) {
  if (results.empty()) return "no result";
  return std::to_string(results.size()) + (results.size() == 1 ? " result (" : " results (") +
         ResultsText(results) + ")";
}

}  // namespace

ResultsFileRead ReadResultsFile(FileReader& files, const std::string& poolName) {
  ResultsFileRead read;
  const std::string name = poolName + ".RES";
  // Asked first, so that a missing file comes back as exists being false; a failure of the read
  // itself goes on to the caller.
  read.exists = files.Exists(name);
  if (!read.exists) return read;
  ResultRecordsRead records = ReadResultRecordsAsFarAsTheyGo(
      files.ReadFile(name, location::kCheckReadResults), location::kCheckReadResults);
  read.records = std::move(records.records);
  read.problem = std::move(records.problem);
  return read;
}

std::vector<Disagreement> ResultDisagreements(const PoolData& pool,
                                              const std::vector<ResultEntry>& records) {
  std::vector<Disagreement> found;
  for (ResultProblem& problem : ResultRecordProblems(pool, records)) {
    // rebuildMends is false for each, since rebuild works from whole records of the pool's games.
    found.push_back({pool.poolName + ".RES", problem.record, std::move(problem.what), false});
  }
  return found;
}

std::string DisagreementLine(const Disagreement& disagreement) {
  std::string line = disagreement.file;
  if (disagreement.record > 0) line += " record " + std::to_string(disagreement.record);
  return line + ": " + disagreement.what;
}

CheckedPool CheckAndLoadPool(PoolSnapshot& files) {
  return PoolCheck(files, files.poolName()).Run();
}

std::vector<Disagreement> CheckPool(PoolSnapshot& files) {
  return CheckAndLoadPool(files).disagreements;
}

std::vector<Disagreement> CheckPool(FileReader& folder, const std::string& poolName) {
  // The snapshot lives until the return statement ends, which is enough: the list holds its own
  // strings.
  return CheckPool(*ReadPoolFiles(folder, poolName));
}

std::vector<Disagreement> JournalDisagreements(FileReader& files, const std::string& poolName) {
  const std::string name = JournalFileName(poolName);
  std::optional<Journal> journal;
  // Unlike Loads, this reports a PoolFileError of any number, and as the only finding, for there
  // are no entries to go on with.
  try {
    journal = LoadJournal(files, poolName);
  } catch (const PoolFileError& failure) {
    return {{name, 0, std::string("cannot be read: ") + failure.what(), false}};
  }
  if (!journal) return {};
  std::vector<Disagreement> found;
  // What rebuild cannot mend: lines that are not as the programs write them.
  const std::string bytes = files.ReadFile(name, location::kJournalRead);
  if (const size_t nul = bytes.find('\0'); nul != std::string::npos) {
    const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(nul), '\n');
    found.push_back({name, 0, "line " + std::to_string(line) + " holds a NUL byte", false});
  }
  for (const JournalProblem& problem : journal->problems) {
    found.push_back({name, 0, "line " + std::to_string(problem.line) + ": " + problem.what, false});
  }
  // Each entry is compared with the one directly before it, and equal times pass. Times of 10:00,
  // 12:00, 11:00 and 11:30 on one day give one finding, for 11:00.
  for (size_t i = 1; i < journal->entries.size(); ++i) {
    const JournalEntry& before = journal->entries[i - 1];
    const JournalEntry& entry = journal->entries[i];
    if (entry.time < before.time) {
      found.push_back({name, 0,
                       "line " + std::to_string(journal->lines[i]) + " is out of time order (" +
                           VisibleJournalText(entry.time) + ", after " +
                           VisibleJournalText(before.time) + " on line " +
                           std::to_string(journal->lines[i - 1]) + ")",
                       false});
    }
  }
  std::optional<size_t> last = LastEntryWithResults(*journal);
  if (!last) {
    // No entry tells any results, which agrees with a .RES that is missing or has no records; only
    // stored records make it a finding.
    const std::vector<ResultEntry> stored = ReadResultsFile(files, poolName).records;
    if (!stored.empty()) {
      found.push_back({name, 0,
                       std::string(bytes.empty() ? "is empty" : "tells no stored results") +
                           ", but " + poolName + ".RES holds " + ResultCount(stored) +
                           ": the journal was emptied or changed by hand (rebuild records them)"});
    }
  }
  if (last) {
    const JournalEntry& entry = journal->entries[*last];
    const std::vector<ResultEntry> stored = ReadResultsFile(files, poolName).records;
    // Compares the lists in order: the same results stored in another order disagree too.
    if (*entry.results != stored) {
      found.push_back({name, 0,
                       "line " + std::to_string(journal->lines[*last]) + ", its last change (" +
                           VisibleJournalText(entry.command) + " at " + entry.time + "), leaves " +
                           ResultCount(*entry.results) + ", " + poolName + ".RES holds " +
                           ResultCount(stored) +
                           ": the pool was changed without its journal (rebuild records it)"});
    }
  }
  return found;
}

std::vector<Disagreement> GivenNamesDisagreements(FileReader& files, const PoolData& pool) {
  const std::string name = GivenNamesFileName(pool.poolName);
  std::optional<GivenNames> given;
  try {
    // The pool's team and participant counts go in because the file must fit this pool; one that
    // does not load is reported and no name is compared.
    given = LoadGivenNames(files, pool.poolName, pool.teamCount, pool.participantCount);
  } catch (const PoolFileError& failure) {
    return {{name, 0, failure.problem() + " (" + failure.what() + ")", false}};
  }
  std::vector<Disagreement> found;
  const common::ShownNames shown(pool, given);
  for (const auto& names : shown.notAsGiven()) {
    found.push_back({name, 0,
                     names.whose + " is " + common::QuotedInput(names.given) + " as given, but " +
                         pool.poolName + ".DAT holds " + common::QuotedInput(names.stored) +
                         ", which pages and forms show instead",
                     false});
  }
  return found;
}

}  // namespace scorvane::weekops
