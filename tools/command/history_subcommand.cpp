#include <memory>

#include "base/refusal.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/pool_files.h"
#include "pool/pool_journal.h"
#include "pool/posix_file_system.h"
#include "pool/stored_pool.h"
#include "weekops/journal_history.h"

namespace scorvane::command {

namespace {

int History(const PoolLocation& location, CommandEnvironment& environment) {
  std::string name = FindPool(location);
  PosixFileSystem files = FolderFiles(location.folder);
  std::optional<Journal> journal;
  try {
    journal = LoadJournal(files, name);
  } catch (const PoolFileError& failure) {
    throw Refusal(name, failure.Describe());
  }
  if (!journal) {
    WriteVisibleLines(environment.out,
                      name + " has no journal yet; it starts with the pool's next change");
    return 0;
  }
  // The names to show, when the pool loads; the journal is told all the same when it does not.
  std::optional<common::ShownNames> names;
  try {
    StoredPool stored = OpenPoolToRead(files, name, {.results = false, .givenNames = true});
    names.emplace(*stored.pool, stored.givenNames);
  } catch (const NumberedError&) {
  } catch (const Refusal&) {
  }
  for (const std::string& line : weekops::HistoryLines(*journal, names ? &*names : nullptr)) {
    WriteVisibleLines(environment.out, line);
  }
  if (!journal->problems.empty()) {
    std::vector<std::string> lines;
    for (const JournalProblem& problem : journal->problems) {
      lines.push_back(JournalFileName(name) + " line " + std::to_string(problem.line) + ": " +
                      problem.what);
    }
    lines.push_back(std::to_string(journal->problems.size()) +
                    (journal->problems.size() == 1 ? " line" : " lines") +
                    " of the journal could not be read; the others are shown");
    throw Refusal::Listing(std::move(lines));
  }
  return 0;
}

}  // namespace

void AddHistorySubcommand(Subcommands& subcommands) {
  auto location = std::make_shared<PoolLocation>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& history =
      subcommands.Add("history", "Lists every change of the pool's files, from its journal",
                      [location, &environment] { return History(*location, environment); });
  if (!subcommands.DefinesWhole(history)) return;
  history.footer(
      "The journal NAME.LOG beside the pool holds a line for every change of its files, written\n"
      "in the same step as the change: the module's store of a game, create, enter, correct,\n"
      "undo, rebuild and tiebreak. Each change is shown in the order made: the time (UTC), the "
      "user,\n"
      "the command and what changed (a result before and after), then the reason given with\n"
      "--reason and each participant whose place moved, with the points before and after.\n"
      "A pool from before the journal starts one at its next change. A line that does not read\n"
      "is told on stderr and the status is 1. Reads the pool's files; writes nothing.");
  AddPoolLocation(history, *location);
}

}  // namespace scorvane::command
