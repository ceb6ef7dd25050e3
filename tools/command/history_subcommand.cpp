/*
 * Prints a pool's journal, the older file first, then refuses if some lines could not be read.
 * Both journal files and the pool come from one snapshot. The pool itself is needed just for the
 * names to show, so its failing to load does not stop the listing. Unreadable lines are collected
 * while the readable ones are printed and are thrown together at the end.
 */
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

int History(const PoolToRead& pool, CommandEnvironment& environment) {
  const std::string& name = pool.name;
  // Read as every reader reads the pool: through a store's whole marker, as it leaves the files.
  std::unique_ptr<PoolSnapshot> read = ReadPoolFiles(pool.files, name);
  // Both journals must be taken from the snapshot before LoadPool, which is handed the snapshot
  // itself.
  std::optional<Journal> earlier = LoadEarlierJournal(*read, name);
  std::optional<Journal> journal = LoadJournal(*read, name);
  // Either file is enough to go on. Having neither is a normal state and not a failure, so the
  // status is 0.
  if (!journal && !earlier) {
    WriteVisibleLines(environment.out,
                      name + " has no journal yet; it starts with the pool's next change");
    return 0;
  }
  // The names to show, when the pool loads; the journal is told all the same when it does not.
  std::optional<common::ShownNames> names;
  try {
    // The results are not asked for, because only the names are used. If this throws, names stays
    // empty and HistoryLines gets a null pointer in its place.
    StoredPool stored = LoadPool(std::move(read), {.results = false, .givenNames = true});
    names.emplace(*stored.pool, stored.givenNames);
  } catch (const NumberedError&) {
  } catch (const Refusal&) {
  }
  std::vector<std::string> problems;
  auto show = [&](const std::optional<Journal>& lines, const std::string& file) {
    if (!lines) return;
    for (const std::string& line : weekops::HistoryLines(*lines, names ? &*names : nullptr)) {
      WriteVisibleLines(environment.out, line);
    }
    for (const JournalProblem& problem : lines->problems) {
      problems.push_back(file + " line " + std::to_string(problem.line) + ": " + problem.what);
    }
  };
  // The earlier file goes first because it holds the oldest lines, which keeps the changes in the
  // order made.
  show(earlier, EarlierJournalFileName(name));
  // The shift by 20 divides by 1048576, so a limit of 4194304 bytes is shown as 4 MiB.
  if (earlier) {
    WriteVisibleLines(environment.out,
                      "(the changes above are in " + EarlierJournalFileName(name) + ", where " +
                          JournalFileName(name) + "'s oldest lines move once it holds " +
                          std::to_string(kMaxJournalBytes >> 20) + " MiB; the later ones in " +
                          JournalFileName(name) + ")");
  }
  show(journal, JournalFileName(name));
  if (!problems.empty()) {
    // Counted before the summary joins the list; two bad lines would otherwise be told as three.
    const size_t count = problems.size();
    problems.push_back(std::to_string(count) + (count == 1 ? " line" : " lines") +
                       " of the journal could not be read; the others are shown");
    // Thrown after both journals are printed, so the readable changes have been shown although the
    // command fails.
    throw Refusal::Listing(std::move(problems));
  }
  return 0;
}

}  // namespace

void AddHistorySubcommand(Subcommands& subcommands) {
  // The location is all this command takes, so it is shared directly, without a request around it.
  // The action's copy keeps it alive for the parser, which fills it through a reference.
  auto location = std::make_shared<PoolLocation>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& history = subcommands.AddReading(
      "history", "Lists every change of the pool's files, from its journal", *location,
      [location, &environment](const PoolToRead& pool) { return History(pool, environment); });
  if (!subcommands.DefinesWhole(history)) return;
  history.footer(
      "The journal NAME.LOG beside the pool holds a line for every change of its files, written\n"
      "in the same step as the change: the module's store of a game, create, enter, correct,\n"
      "undo, rebuild and tiebreak. Each change is shown in the order made: the time (UTC), the "
      "user,\n"
      "the command and what changed (a result before and after), then the reason given with\n"
      "--reason and each participant whose place moved, with the points before and after.\n"
      "A pool from before the journal starts one at its next change. Once NAME.LOG holds 4 MiB,\n"
      "its oldest lines move to NAME.LOG.1, shown first. A line that does not read\n"
      "is told on stderr and the status is 1. Reads the pool's files; writes nothing.");
  AddPoolLocation(history, *location);
}

}  // namespace scorvane::command
