#include <memory>

#include "base/refusal.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/posix_file_system.h"
#include "pool/stored_pool.h"
#include "weekops/pool_check.h"

namespace scorvane::command {

namespace {

int Check(const PoolLocation& location, CommandEnvironment& environment) {
  std::string name = FindPool(location);
  InFolder folder(location.folder);
  PosixFileSystem files;
  // The journal is checked against the same reading of the files.
  std::unique_ptr<PoolSnapshot> read = ReadPoolFiles(files, name);
  std::vector<weekops::Disagreement> found = weekops::CheckPool(*read);
  for (weekops::Disagreement& disagreement : weekops::JournalDisagreements(*read, name)) {
    found.push_back(std::move(disagreement));
  }
  for (const weekops::Disagreement& disagreement : found) {
    environment.out << weekops::DisagreementLine(disagreement) << '\n';
  }
  if (!found.empty()) {
    throw Refusal(name,
                  "the files disagree (scorvane-pool rebuild rewrites .STA and .CUR from .RES)");
  }
  environment.out << name << ": the files agree\n";
  return 0;
}

}  // namespace

void AddCheckSubcommand(Subcommands& subcommands) {
  auto location = std::make_shared<PoolLocation>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& check =
      subcommands.Add("check", "Tells whether the pool's files agree with each other",
                      [location, &environment] { return Check(*location, environment); });
  check.footer(
      "The count of games played in .CUR against the records of .RES; each record a game of\n"
      "the pool and no game twice; .STA record by record against the totals and the order that\n"
      "the stored results give, applied in their order. Each disagreement is listed with its\n"
      "file and record. The journal NAME.LOG (see history) must read, and the results its last\n"
      "change leaves must be those of .RES; a pool without a journal starts one at its next\n"
      "change. The status is 1 when there is any disagreement. Reads the pool's files; writes\n"
      "nothing.");
  AddPoolLocation(check, *location);
}

}  // namespace scorvane::command
