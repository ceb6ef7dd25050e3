#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/csv_reader.h"
#include "common/pool_text.h"
#include "pool/pool_data.h"
#include "setup/pool_setup.h"

namespace scorvane::setup {

// The work of PlanPool, a file a part: the options and the whole plan (plan_pool.cpp), the teams
// file (read_teams.cpp) and the picks file (read_picks.cpp). Every problem is collected, with its
// file, row and column, rather than the first one thrown, so that the operator mends a file once.
class Planner {
 public:
  explicit Planner(const SetupInput& input) : input_(input) {}

  SetupPlan Run();

 private:
  struct Team {
    int row = 0;
    std::string name;  // as typed (UTF-8): for messages and the names file
    std::string shortName;
    std::string nameBytes;  // the module's spelling in code page 437 (ToModuleName)
    std::string shortNameBytes;
    std::string kickoffText;  // as typed; empty without a Kickoff column
  };

  struct Participant {
    int row = 0;
    std::string name;                        // as typed (UTF-8)
    std::string nameBytes;                   // the module's spelling
    std::vector<std::pair<int, int>> picks;  // per game: team number, confidence
    std::optional<int> tiebreaker;           // nothing when left blank
    std::string filledBy;                    // the rule that filled the row, when one did
  };

  // Where a row of the picks file is read: the file, the row, and the columns that follow from
  // the number of games.
  struct PicksRow {
    const std::string& file;
    const common::CsvRow& header;
    const common::CsvRow& row;
    int games = 0;
    int lastGameColumn = 0;  // the confidence column of the last game
  };

  // The options' texts in code page 437 (a problem for each that has none).
  struct OptionTexts {
    common::PoolText poolName;
    std::string title, date;
    std::array<std::string, 6> sheet;  // subtitle, the three place texts, the two closing texts
  };
  OptionTexts ReadOptions();
  void FillPool(const OptionTexts& texts);
  void PlanFiles();

  void Problem(const std::string& where, int row, int column, const std::string& message);
  void Warning(const std::string& where, int row, int column, const std::string& message);

  // The options' texts in code page 437, or a problem for the option.
  common::PoolText PoolNameText(const std::string& name);
  std::string OptionText(const std::string& option, const std::string& utf8);
  // The code page 437 form of a cell, or a problem at its place.
  std::string CellText(const std::string& file, int row, int column, const std::string& utf8);
  // What the module's files hold of a name given in a cell (ToModuleName), or a problem at its
  // place; a warning that shows both spellings when they differ.
  std::string NameText(const std::string& file, int row, int column, const std::string& utf8,
                       size_t width);
  // The rows of a file, or nothing after reporting where its CSV syntax goes wrong.
  std::optional<std::vector<common::CsvRow>> Rows(const std::string& file,
                                                  const std::string& bytes);

  // Whether the teams make a pool whose picks can be checked; then their names are in pool_.
  bool ReadTeams();
  // A team's row: its names and, in the column `kickoffColumn` (0: none), its kickoff as typed;
  // a problem for each cell that is wrong.
  Team ReadTeam(const std::string& file, const common::CsvRow& row, int kickoffColumn);
  void CheckTeamNames(const std::string& file, const Team& team);
  // Whether the teams read pair off into games (at least two, an even number), else a problem.
  bool TeamsPairIntoGames(const std::string& file);
  void ReadKickoffs(const std::string& file, int column);

  void ReadPicks();
  Participant ReadParticipant(const PicksRow& at, std::map<std::string, int>& rowOfParticipant);
  void ReadParticipantName(const PicksRow& at, Participant& participant,
                           std::map<std::string, int>& rowOfParticipant);
  void ReadGamePicks(const PicksRow& at, Participant& participant);
  void ReadTiebreaker(const PicksRow& at, Participant& participant);
  // The team number that a pick cell names within game `game`, or 0 after reporting why not.
  int PickedTeam(const std::string& file, int row, int column, int game, const std::string& cell);

  const SetupInput& input_;
  SetupPlan plan_;
  std::vector<Team> teams_;
  std::vector<Participant> participants_;
  bool hasTiebreaker_ = false;
  int filledByColumn_ = 0;  // the column "Filled by" after the picks (0: none)
  // Columns the header names beyond those read: per column, the rows with a value there, told
  // once at the header rather than row by row.
  std::map<int, int> valuesInHeadedExtraColumn_;
  // The teams once they are read, for matching the picks; the rest once everything is checked.
  std::unique_ptr<PoolData> pool_ = std::make_unique<PoolData>();
};

// A whole number typed in a cell: up to four digits.
std::optional<int> WholeNumber(const std::string& text);

}  // namespace scorvane::setup
