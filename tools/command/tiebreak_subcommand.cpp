#include <memory>

#include "base/error_locations.h"
#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/pool_files.h"
#include "pool/pool_lock.h"
#include "tiebreak/tiebreak_file.h"

namespace scorvane::command {

namespace {

struct TiebreakRequest {
  std::string folder = ".";
  std::string name;
  std::string total;
};

int Tiebreak(const TiebreakRequest& request, CommandEnvironment& environment) {
  // The positionals fill from the left, so a lone argument lands in NAME: it is the total.
  PoolLocation location{request.folder, request.total.empty() ? "" : request.name};
  const std::string& totalText = request.total.empty() ? request.name : request.total;
  if (totalText.empty()) throw CommandFailure("give the total points of the week's last game");
  if (totalText.size() > 3 || totalText.find_first_not_of("0123456789") != std::string::npos) {
    throw CommandFailure("the total " + totalText + " is not a whole number from 0 to " +
                         std::to_string(tiebreak::kMaxTiebreakTotal));
  }
  ChangePool(location, [&](FileSystem& files, const std::string& name) {
    // The guesses change only while no other program writes the pool.
    PoolLock lock = LockPool(files, name, location::kTiebreakLock);
    PoolData pool;
    pool.poolName = name;
    LoadCurrent(files, pool);
    std::optional<tiebreak::Tiebreaker> tiebreaker =
        tiebreak::LoadTiebreaker(files, name, pool.participantCount);
    if (!tiebreaker) {
      throw CommandFailure("the pool " + name +
                           " has no tiebreaker; its picks file had no last column \"Tiebreaker\" "
                           "when it was created");
    }
    tiebreaker->actualTotal = std::stoi(totalText);
    tiebreak::StoreTiebreaker(files, name, *tiebreaker);
    environment.out << "The total points of the last game of " << name << ": " << totalText
                    << " (in " << tiebreak::TiebreakFileName(name) << ").\n";
  });
  return 0;
}

}  // namespace

void AddTiebreakSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<TiebreakRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& command = subcommands.Add(
      "tiebreak", "Records the total points of the week's last game, which breaks a tie for first",
      [request, &environment] { return Tiebreak(*request, environment); });
  command.footer(
      "The pool's participants guessed the total in the picks file's last column\n"
      "\"Tiebreaker\". Among those with the most points scored at the end of the week, the\n"
      "closest guess wins; export and season name the winner. Recording again replaces it.");
  command.add_option("--dir", request->folder, "the folder of the pool's files")
      ->type_name("FOLDER")
      ->default_str(".");
  command.add_option("NAME", request->name,
                     "the pool's name (default: the one pool in the folder)");
  command.add_option("TOTAL", request->total, "the total points of the week's last game");
}

}  // namespace scorvane::command
