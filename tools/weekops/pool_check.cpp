#include "weekops/pool_check.h"

#include <array>
#include <memory>
#include <optional>

#include "base/cp437.h"
#include "base/error.h"
#include "base/error_locations.h"
#include "pool/field_reader.h"
#include "pool/pool_files.h"
#include "pool/pool_journal.h"
#include "weekops/week_pool.h"

namespace scorvane::weekops {

namespace {

// The records of a file of integer records, as far as they read: the reader stops at the first
// field that is not an integer, or inside a record cut short by the end of the file.
template <size_t Fields>
struct IntegerRecords {
  std::vector<std::array<std::int16_t, Fields>> records;
  std::string problem;  // empty when the whole file read as records
};

template <size_t Fields>
IntegerRecords<Fields> ReadIntegerRecords(const std::string& bytes, int location) {
  IntegerRecords<Fields> read;
  FieldReader reader(bytes, location);
  while (!reader.AtEnd()) {
    std::array<std::int16_t, Fields> record{};
    for (size_t field = 0; field < Fields; ++field) {
      if (reader.AtEnd()) {
        read.problem = "ends inside record " + std::to_string(read.records.size() + 1) +
                       ", after " + std::to_string(field) + " of its " + std::to_string(Fields) +
                       " integers";
        return read;
      }
      try {
        record[field] = reader.ReadInteger();
      } catch (const NumberedError&) {
        read.problem = "record " + std::to_string(read.records.size() + 1) + ", field " +
                       std::to_string(field + 1) + " is not an integer";
        return read;
      }
    }
    read.records.push_back(record);
  }
  return read;
}

// The errors of a file that is there and reads, but does not hold what its layout asks for.
bool IsContentError(int number) {
  return number == error::kFileNotFound || number == error::kValueOutOfRange ||
         number == error::kOverflow || number == error::kPastEndOfFile ||
         number == error::kAccessRefused;
}

std::string StandingsRecordText(int participant, int scored, int lost, int best) {
  return "participant " + std::to_string(participant) + " with " + std::to_string(scored) +
         " scored, " + std::to_string(lost) + " lost, " + std::to_string(best) + " best possible";
}

class PoolCheck {
 public:
  PoolCheck(FileSystem& files, const std::string& poolName) : files_(files), name_(poolName) {}

  CheckedPool Run() {
    CheckedPool checked;
    auto pool = std::make_unique<PoolData>();
    pool_ = pool.get();
    pool_->poolName = name_;
    if (!Loads(".CUR", [&] { LoadCurrent(files_, *pool_); })) return Found(checked);
    // The module names every file after it reads .CUR by the name in the record.
    if (pool_->poolName != name_) {
      Report(
          ".CUR", 1,
          "names the pool " + Cp437TextToUtf8(pool_->poolName) + ", not " + Cp437TextToUtf8(name_));
      pool_->poolName = name_;
    }
    if (!Loads(".DAT", [&] { LoadDat(files_, *pool_); })) return Found(checked);
    if (CheckResults()) {
      checked.standings = ReplayStandings(*pool_, pool_->gamesPlayed);
      CheckStandings(*checked.standings);
    }
    checked.pool = std::move(pool);
    return Found(checked);
  }

 private:
  template <typename Load>
  bool Loads(const char* ending, Load load) {
    try {
      load();
      return true;
    } catch (const NumberedError& failure) {
      // What the file holds is reported; a failing disk is not the pool's disagreement.
      if (!IsContentError(failure.number())) throw;
      Report(ending, 0, std::string("does not load: ") + failure.what());
      found_.back().rebuildMends = false;
      return false;
    }
  }

  CheckedPool Found(CheckedPool& checked) {
    checked.disagreements = std::move(found_);
    return std::move(checked);
  }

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

    ResultRecords read = ReadResultRecords(files_, name_);
    if (!read.exists) {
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
    const int recordCount = static_cast<int>(read.records.size());
    if (recordCount != gamesPlayed) {
      Report(".RES", 0,
             "holds " + std::to_string(recordCount) + (recordCount == 1 ? " record" : " records") +
                 "; .CUR counts " + std::to_string(gamesPlayed) + " games played");
      if (recordCount < gamesPlayed) {
        // rebuild would count the missing games away only when told to (--drop-missing).
        found_.back().rebuildMends = false;
        whole = false;
      }
    }
    for (Disagreement& problem : ResultDisagreements(*pool_, read.records)) {
      found_.push_back(std::move(problem));
    }
    for (int k = 1; k <= recordCount && k <= kMaxGames; ++k) {
      pool_->results[static_cast<size_t>(k)] = read.records[static_cast<size_t>(k - 1)];
    }
    return whole && gamesPlayed <= kMaxGames;
  }

  // Compares .STA with the standings the stored results give, applied in their order.
  void CheckStandings(const StandingsTable& expected) {
    const int gamesPlayed = pool_->gamesPlayed;
    if (gamesPlayed == 0) return;
    const std::string standingsName = name_ + ".STA";
    if (!files_.Exists(standingsName)) {
      Report(".STA", 0, "is missing; .CUR counts " + std::to_string(gamesPlayed) + " games played");
      return;
    }
    IntegerRecords<4> read =
        ReadIntegerRecords<4>(files_.ReadFile(standingsName, location::kCheckReadStandings),
                              location::kCheckReadStandings);
    if (!read.problem.empty()) Report(".STA", 0, read.problem);
    const int participants = pool_->participantCount;
    const int recordCount = static_cast<int>(read.records.size());
    if (read.problem.empty() && recordCount != participants) {
      Report(".STA", 0,
             "holds " + std::to_string(recordCount) + (recordCount == 1 ? " record" : " records") +
                 "; the pool has " + std::to_string(participants) + " participants");
    }

    for (int k = 1; k <= participants && k <= recordCount; ++k) {
      const auto& fields = read.records[static_cast<size_t>(k - 1)];
      auto position = static_cast<size_t>(k);
      int p = expected.standingsOrder[position];
      auto row = static_cast<size_t>(p);
      std::array<std::int16_t, 4> wanted = {static_cast<std::int16_t>(p),
                                            expected.pointsScored[row], expected.pointsLost[row],
                                            expected.bestPossible[row]};
      if (fields == wanted) continue;
      Report(".STA", k,
             "reads " + StandingsRecordText(fields[0], fields[1], fields[2], fields[3]) +
                 "; the results give " +
                 StandingsRecordText(wanted[0], wanted[1], wanted[2], wanted[3]));
    }
  }

  FileSystem& files_;
  std::string name_;
  PoolData* pool_ = nullptr;
  std::vector<Disagreement> found_;
};

// "2 results (1>2 3=4)", "no result".
std::string ResultCount(const std::vector<ResultEntry>& results) {
  if (results.empty()) return "no result";
  return std::to_string(results.size()) + (results.size() == 1 ? " result (" : " results (") +
         ResultsText(results) + ")";
}

}  // namespace

ResultRecords ReadResultRecords(FileSystem& files, const std::string& poolName) {
  ResultRecords read;
  const std::string name = poolName + ".RES";
  read.exists = files.Exists(name);
  if (!read.exists) return read;
  IntegerRecords<3> records = ReadIntegerRecords<3>(
      files.ReadFile(name, location::kCheckReadResults), location::kCheckReadResults);
  for (const auto& fields : records.records)
    read.records.push_back({fields[0], fields[1], fields[2]});
  read.problem = std::move(records.problem);
  return read;
}

std::vector<Disagreement> ResultDisagreements(const PoolData& pool,
                                              const std::vector<ResultEntry>& records) {
  std::vector<Disagreement> found;
  for (ResultProblem& problem : ResultRecordProblems(pool, records)) {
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

std::vector<Disagreement> CheckPool(FileSystem& folder, const std::string& poolName) {
  return CheckPool(*ReadPoolFiles(folder, poolName));
}

std::vector<Disagreement> JournalDisagreements(FileSystem& files, const std::string& poolName) {
  const std::string name = JournalFileName(poolName);
  std::optional<Journal> journal;
  try {
    journal = LoadJournal(files, poolName);
  } catch (const PoolFileError& failure) {
    return {{name, 0, std::string("cannot be read: ") + failure.what()}};
  }
  if (!journal) return {};
  std::vector<Disagreement> found;
  for (const JournalProblem& problem : journal->problems) {
    found.push_back({name, 0, "line " + std::to_string(problem.line) + ": " + problem.what});
  }
  if (std::optional<size_t> last = LastEntryWithResults(*journal)) {
    const JournalEntry& entry = journal->entries[*last];
    const std::vector<ResultEntry> stored = ReadResultRecords(files, poolName).records;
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

}  // namespace scorvane::weekops
