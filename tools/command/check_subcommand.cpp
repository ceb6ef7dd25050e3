/*
 * Reports whether a pool's files agree with one another, and fails the command when they do not.
 * Check takes one snapshot of the files and gathers disagreements from up to three examinations of
 * it: the stored pool, the journal and the given names. It prints them all, then the picks still
 * waiting in the forms folder, and only then decides between a refusal with advice from WhatToDo
 * and a line saying that the files agree. Waiting picks are information only and do not change the
 * outcome.
 */
#include <algorithm>
#include <memory>

#include "base/refusal.h"
#include "command/damaged_pool.h"
#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "picks/forms_folder.h"
#include "picks/submission.h"
#include "pool/stored_pool.h"
#include "weekops/pick_change.h"
#include "weekops/pool_check.h"

namespace scorvane::command {

namespace {

// What the operator can do about the disagreements found: rebuild, or for the files it cannot
// mend, what to do about each.
std::string WhatToDo(const std::vector<weekops::Disagreement>& found, const std::string& name,
                     const std::string& folder) {
  // Names each file once, in the order found: one mendable disagreement in A and two others in B
  // leave just B here. A single entry is enough to replace the advice to rebuild.
  std::vector<std::string> unmended;
  for (const weekops::Disagreement& disagreement : found) {
    if (!disagreement.rebuildMends &&
        std::find(unmended.begin(), unmended.end(), disagreement.file) == unmended.end()) {
      unmended.push_back(disagreement.file);
    }
  }
  if (unmended.empty()) {
    // The command is spelled out ready to run: a folder `autumn` gives `scorvane-pool rebuild
    // --dir autumn`, while the current folder `.` needs no option.
    return "the files disagree (scorvane-pool rebuild" +
           std::string(folder == "." ? "" : " --dir " + folder) +
           " rewrites .STA and .CUR from .RES)";
  }
  std::string what = "the files disagree, and scorvane-pool rebuild cannot mend ";
  for (size_t i = 0; i < unmended.size(); ++i) {
    // The first file follows the opening words directly and later ones are joined by "; nor ", so
    // B and C read "cannot mend B: ...; nor C: ...".
    what += (i > 0 ? "; nor " : "") + unmended[i] + ": " + WhatToDoAbout(unmended[i], name, folder);
  }
  return what;
}

// The picks saved through serve that the pool does not hold: changes that wait for the pool to
// be free (or that cannot enter it), one line each.
std::vector<std::string> ServedWaiting(FileReader& files, const std::string& poolName,
                                       const std::string& forms) {
  std::vector<std::string> lines;
  for (const picks::ServedFile& served : picks::ServedFiles(forms)) {
    for (const picks::FoundBlock& block : picks::FindSubmissions(served.bytes)) {
      // A block found without a readable submission has no participant or picks to compare, so it
      // gives no line.
      if (!block.submission) continue;
      std::vector<weekops::GivenPick> given;
      for (const picks::SubmittedPick& pick : block.submission->picks) {
        given.push_back({pick.game, pick.team, pick.points});
      }
      // Each block is compared with the pool separately, so a participant with two saved blocks
      // that the pool does not hold gets two lines.
      if (!weekops::PoolHoldsPicks(files, poolName, block.submission->participant, given)) {
        lines.push_back(served.label + ": the picks of " + block.submission->participant +
                        " saved " + block.submission->saved + " wait to enter " + poolName +
                        " (serve enters them once the pool is free)");
      }
    }
  }
  return lines;
}

int Check(const PoolLocation& location, const std::string& forms, const PoolToRead& pool,
          CommandEnvironment& environment) {
  const std::string& name = pool.name;
  // Without --forms the list stays empty and no served files are looked for.
  const std::vector<std::string> waiting =
      forms.empty() ? std::vector<std::string>() : ServedWaiting(pool.files, name, forms);
  // The journal is checked against the same reading of the files.
  std::unique_ptr<PoolSnapshot> read = ReadPoolFiles(pool.files, name);
  weekops::CheckedPool checked = weekops::CheckAndLoadPool(*read);
  // Only the list is moved out of `checked`; its `pool` is still needed for the names below.
  std::vector<weekops::Disagreement> found = std::move(checked.disagreements);
  for (weekops::Disagreement& disagreement : weekops::JournalDisagreements(*read, name)) {
    found.push_back(std::move(disagreement));
  }
  // The names can be compared only with a pool that loaded. When it did not, this step is passed
  // over and the disagreements already gathered still stand.
  if (checked.pool) {
    for (weekops::Disagreement& disagreement :
         weekops::GivenNamesDisagreements(*read, *checked.pool)) {
      found.push_back(std::move(disagreement));
    }
  }
  // The list is written before the refusal is thrown, because the refusal carries only the advice
  // and not the individual disagreements.
  for (const weekops::Disagreement& disagreement : found) {
    WriteVisibleLines(environment.out,
                      FileInFolder(weekops::DisagreementLine(disagreement), location.folder));
  }
  for (const std::string& line : waiting) WriteVisibleLines(environment.out, line);
  // Throwing, not returning a number, is how the failing status is reached; the line below is
  // therefore printed only when nothing was found.
  if (!found.empty()) throw Refusal(name, WhatToDo(found, name, location.folder));
  WriteVisibleLines(environment.out, name + ": the files agree");
  return 0;
}

}  // namespace

void AddCheckSubcommand(Subcommands& subcommands) {
  // Both values are filled by the parser after this function returns. The action holds its own
  // shared pointers to them, so they still exist when Check reads them.
  auto location = std::make_shared<PoolLocation>();
  auto forms = std::make_shared<std::string>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& check =
      subcommands.AddReading("check", "Tells whether the pool's files agree with each other",
                             *location, [location, forms, &environment](const PoolToRead& pool) {
                               return Check(*location, *forms, pool, environment);
                             });
  // The action is already attached here; what this return skips is the help footer and the
  // options.
  if (!subcommands.DefinesWhole(check)) return;
  check.footer(
      "The count of games played in .CUR against the records of .RES; each record a game of\n"
      "the pool and no game twice; .STA record by record against the totals and the order that\n"
      "the stored results give, applied in their order. Each disagreement is listed with its\n"
      "file and record. The journal NAME.LOG (see history) must read, and the results its last\n"
      "change leaves must be those of .RES; a pool without a journal starts one at its next\n"
      "change. The status is 1 when there is any disagreement. Reads the pool's files; writes\n"
      "nothing.");
  AddPoolLocation(check, *location);
  check
      .add_option("--forms", *forms,
                  "the forms folder of a week that serve serves: tells of its picks that wait "
                  "to enter the pool")
      ->type_name("FOLDER");
}

}  // namespace scorvane::command
