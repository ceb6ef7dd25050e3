#pragma once

#include <string>
#include <vector>

#include "pool/memory_file_system.h"
#include "pool/pool_data.h"
#include "support/failing_file_system.h"

namespace scorvane::testing {

// Builds the files a companion set-up program would leave for the module (TRANSFER, .CUR, .DAT),
// in the record syntax of the pool's files, so tests start from a known pool.
struct PoolBuilder {
  std::string name = "OFFICE";
  int teams = 28;
  int participants = 20;
  int gamesPlayed = 0;
  std::string title = "OFFICE POOL";
  std::string date = "SEPT 1990";
  std::string foreground = "14", background = "1", border = "1";
  std::vector<std::string> teamNames;         // default "TEAM 1", "TEAM 2", ...
  std::vector<std::string> shortNames;        // default "T1", "T2", ...
  std::vector<std::string> participantNames;  // default "PLAYER 1", ...
  // picks[p][g] = {team, confidence} for participant p (0-based) and game g (0-based). Default:
  // participant p picks the odd team of game g when (p + g) is even, else the even one, with the
  // confidence ((g + p) mod gameCount) + 1, so each participant uses 1 to gameCount once.
  std::vector<std::vector<std::pair<int, int>>> picks;
  std::vector<std::string> sheetTexts = {"WEEK 1", "FIRST", "SECOND", "THIRD", "GOOD LUCK", "!"};

  int gameCount() const { return GameCount(teams); }
  std::string TeamName(int t) const;
  std::string ShortName(int t) const;
  std::string ParticipantName(int p) const;
  std::pair<int, int> Pick(int p, int g) const;

  std::string TransferBytes() const;
  std::string CurrentBytes() const;
  std::string DatBytes() const;
  // Puts TRANSFER, name.CUR and name.DAT into the files.
  void WriteTo(MemoryFileSystem& files) const;
  void WriteTo(FailingFileSystem& files) const { WriteTo(files.disk()); }
};

// Five participants on 28 teams. With the builder's picks, game 4 won by team 8 gives
// participants 1, 3, 5 their 6, 8, 10 points and costs 2 and 4 their 7 and 9.
inline PoolBuilder FiveParticipants() {
  PoolBuilder pool;
  pool.participants = 5;
  return pool;
}

// Six teams (three games) and four participants, with the builder's picks:
//   PLAYER 1 1:3 4:1 5:2   PLAYER 2 2:1 3:2 6:3   PLAYER 3 1:2 4:3 5:1   PLAYER 4 2:3 3:1 6:2
//   (team:confidence)
inline PoolBuilder SmallPool() {
  PoolBuilder pool;
  pool.teams = 6;
  pool.participants = 4;
  return pool;
}

}  // namespace scorvane::testing
