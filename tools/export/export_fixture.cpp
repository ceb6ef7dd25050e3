// Pools on disk for what checks the exported files with other programs (a CSV reader, a
// browser) and for measuring the command; results stored by the module's own store.
//   scorvane_export_fixture [--finished] FOLDER
//     the pool HOSTILE: three results stored, one game left; names hostile on purpose (markup,
//     spreadsheet formulas, code page 437 letters); prizes of $100, $50 and $12.50. --finished
//     stores the last game too, after which two participants are equal on points.
//   scorvane_export_fixture --largest FOLDER
//     the pool LARGEST: 90 participants, 36 teams, 12 results stored, 6 games left; names as long
//     as a pool allows (21 characters, 15 for teams, short names of 4), prizes and a tiebreaker.
//   scorvane_export_fixture --store NAME RESULT... FOLDER
//     stores results into the pool NAME of the folder: a team number for a win, or T and the team
//     entered for a tie (T7).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "export/stored_pool.h"
#include "pool/posix_file_system.h"
#include "support/pool_builder.h"
#include "tiebreak/tiebreak_file.h"

namespace {

using namespace scorvane;

void WriteHostile(FileSystem& folder, bool finished) {
  testing::PoolBuilder pool;
  pool.name = "HOSTILE";
  pool.title = "HOSTILE <b>POOL</b> & CO";
  pool.date = "SEPT 7 2025";
  pool.sheetTexts = {"WEEK 1", "$100", "$50", "$12.50", "GOOD LUCK", "!"};
  pool.teams = 8;
  pool.participants = 5;
  pool.teamNames = {"Harbor Gulls", "Lakeside Otters", "Redrock Miners", "Pinecrest Elks",
                    "Ashford Owls", "Fish & Chips",    "Fairview Hawks", "Halverson Rams"};
  pool.shortNames = {"HARB", "LAKE", "REDR", "PINE", "ASHF", "F&C", "FAIR", "HALV"};
  pool.participantNames = {"Ann", "<img src=x onerror=alert(1)>", "=1+2", "Zo\x89 M\x81ller",
                           "-Minus"};
  pool.picks = {{{1, 4}, {3, 3}, {5, 2}, {7, 1}},
                {{2, 4}, {3, 1}, {6, 3}, {8, 2}},
                {{1, 1}, {4, 4}, {5, 3}, {8, 2}},
                {{2, 2}, {4, 1}, {6, 4}, {7, 3}},
                {{1, 3}, {3, 4}, {6, 1}, {8, 2}}};
  MemoryFileSystem built;
  pool.WriteTo(built);
  for (const auto& [name, bytes] : built.files()) {
    if (name != kTransferFile) folder.WriteFileDurably(name, bytes, 0);
  }
  exporting::testing::StoreGames(folder, pool.name, {{1}, {4, true}, {5}});
  if (finished) exporting::testing::StoreGames(folder, pool.name, {{8}});
  tiebreak::StoreTiebreaker(folder, pool.name, {{40, 41, 42, 43, 44}, std::nullopt});
}

void WriteLargest(FileSystem& folder) {
  testing::PoolBuilder pool;
  pool.name = "LARGEST";
  pool.teams = 36;
  pool.participants = 90;
  pool.sheetTexts = {"WEEK 1", "$120", "$60", "$20", "GOOD LUCK", "!"};
  std::vector<int> guesses;
  for (int p = 1; p <= pool.participants; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "PARTICIPANT NUMBER %02d", p);
    pool.participantNames.emplace_back(name);
    guesses.push_back(20 + p % 40);
  }
  for (int t = 1; t <= pool.teams; ++t) {
    char name[32];
    std::snprintf(name, sizeof name, "TEAM NUMBER %02d", t);
    pool.teamNames.emplace_back(name);
    std::snprintf(name, sizeof name, "TM%02d", t);
    pool.shortNames.emplace_back(name);
  }
  MemoryFileSystem built;
  pool.WriteTo(built);
  for (const auto& [name, bytes] : built.files()) {
    if (name != kTransferFile) folder.WriteFileDurably(name, bytes, 0);
  }
  exporting::testing::StoreGames(folder, pool.name, exporting::testing::TwelveOfEighteenGames());
  tiebreak::StoreTiebreaker(folder, pool.name, {guesses, std::nullopt});
}

int Usage() {
  std::fprintf(stderr,
               "usage: scorvane_export_fixture [--finished] FOLDER\n"
               "       scorvane_export_fixture --largest FOLDER\n"
               "       scorvane_export_fixture --store NAME RESULT... FOLDER\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty() || chdir(arguments.back().c_str()) != 0) return Usage();
  arguments.pop_back();
  PosixFileSystem folder;
  if (arguments.empty() || arguments == std::vector<std::string>{"--finished"}) {
    WriteHostile(folder, !arguments.empty());
  } else if (arguments == std::vector<std::string>{"--largest"}) {
    WriteLargest(folder);
  } else if (arguments.size() >= 3 && arguments[0] == "--store") {
    std::vector<exporting::testing::GameResult> games;
    for (size_t i = 2; i < arguments.size(); ++i) {
      bool tie = arguments[i][0] == 'T';
      games.push_back({std::stoi(arguments[i].substr(tie ? 1 : 0)), tie});
    }
    exporting::testing::StoreGames(folder, arguments[1], games);
  } else {
    return Usage();
  }
  return 0;
}
