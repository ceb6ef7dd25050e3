// Writes a small pool with three results stored and one game left into a folder, for the tests
// that check the exported files with other programs (a CSV reader, a browser). Its names are
// hostile on purpose: markup, spreadsheet formulas, code page 437 letters. With --finished the
// last game is stored too, and two participants end equal on points.
//   scorvane_export_fixture [--finished] FOLDER
#include <unistd.h>

#include <cstdio>
#include <string>

#include "export/stored_pool.h"
#include "pool/posix_file_system.h"
#include "support/pool_builder.h"
#include "tiebreak/tiebreak_file.h"

int main(int argc, char** argv) {
  using namespace scorvane;
  bool finished = argc == 3 && std::string(argv[1]) == "--finished";
  if (argc != (finished ? 3 : 2) || chdir(argv[argc - 1]) != 0) {
    std::fprintf(stderr, "usage: scorvane_export_fixture [--finished] FOLDER (an existing one)\n");
    return 2;
  }
  testing::PoolBuilder pool;
  pool.name = "HOSTILE";
  pool.title = "HOSTILE <b>POOL</b> & CO";
  pool.date = "SEPT 7 2025";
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
  exporting::testing::StoreGames(built, pool.name, {{1}, {4, true}, {5}});
  if (finished) exporting::testing::StoreGames(built, pool.name, {{8}});
  tiebreak::StoreTiebreaker(built, pool.name, {{40, 41, 42, 43, 44}, std::nullopt});

  PosixFileSystem folder;
  for (const auto& [name, bytes] : built.files()) {
    if (name != "TRANSFER") folder.WriteFileDurably(name, bytes, 0);
  }
  return 0;
}
