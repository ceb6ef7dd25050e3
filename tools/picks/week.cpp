/*
 * Reads the participants' sheet and checks a week's teams and names by planning a pool of them and
 * loading it in memory. CheckedWeek collects the problems of NameProblems and
 * PlannedAsCreatePlans, throws them as one refusal, and only without problems lets WeekAsShown
 * read the loaded pool. Problems gather in one string, each ended by a line feed, which
 * RefusalOfLines takes apart. Beside this stand the lock times of a week's games, a check of mail
 * addresses and a spelling of names for file names.
 */
#include "picks/week.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "common/csv_reader.h"
#include "common/csv_writer.h"
#include "common/latin_spelling.h"
#include "common/shown_names.h"
#include "common/text.h"
#include "common/utf8.h"
#include "pool/given_names.h"
#include "pool/memory_file_system.h"
#include "pool/pool_data.h"
#include "pool/pool_files.h"
#include "setup/pool_setup.h"

namespace scorvane::picks {

namespace {

// PlanAndLoad names the planned pool's files after it, in its memory file system.
constexpr char kCheckedPoolName[] = "WEEK";

// Problems, one a line, as one refusal that tells each.
Refusal RefusalOfLines(const std::string& problems) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text closed by a line feed becomes a line, so each problem added must end with one or it
  // is lost.
  for (size_t end; (end = problems.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(problems.substr(start, end - start));
  }
  return Refusal::Listing(lines);
}

// A syntax error becomes a refusal that names the file and the cell, so callers need not catch the
// reader's own error.
std::vector<common::CsvRow> Rows(const NamedText& file) {
  try {
    return common::ReadCsv(file.bytes);
  } catch (const common::CsvSyntaxError& error) {
    throw Refusal(file.label + ", row " + std::to_string(error.row()) + ", column " +
                  common::ColumnLetters(error.column()) + ": " + error.what());
  }
}

// The games the teams file holds, counted as create counts its teams; create itself says what is
// wrong with a file that makes no games.
int GamesOfTeamsFile(const std::string& bytes) {
  try {
    std::vector<common::CsvRow> rows = common::ReadCsv(bytes);
    // The header row is not counted. An empty file has none, and stepping past begin() would then
    // leave the vector.
    long teams = std::count_if(rows.begin() + (rows.empty() ? 0 : 1), rows.end(),
                               [](const common::CsvRow& row) { return !common::IsBlankRow(row); });
    // Two teams make a game, and an odd one is left out: 5 teams give 2 games. The cap keeps an
    // overlong file from asking for more games than a pool can have.
    return static_cast<int>(std::min<long>(teams, kMaxTeams) / 2);
  } catch (const common::CsvSyntaxError&) {
    return 0;
  }
}

// A picks file with a valid pick of every game for each participant: what create is given to check
// the teams and the names.
std::string PicksFileOfNames(const std::vector<WeekParticipant>& participants, int games) {
  // For two games the header is Participant, Game 1, Points 1, Game 2, Points 2, and each row
  // picks the first team of each game. The points are the game's number, so each value from 1 to
  // `games` is used once.
  common::CsvWriter csv;
  csv.Text("Participant");
  for (int game = 1; game <= games; ++game) {
    csv.Text("Game " + std::to_string(game)).Text("Points " + std::to_string(game));
  }
  csv.EndRow();
  for (const WeekParticipant& participant : participants) {
    csv.Text(participant.name);
    // "#1": the number, even where a team's name is digits.
    for (int game = 1; game <= games; ++game) {
      csv.Text("#" + std::to_string(FirstTeamOf(game))).Number(game);
    }
    csv.EndRow();
  }
  return csv.bytes();
}

// What a spreadsheet or the standings would make of the names, one problem a line: a name that
// begins as a formula does, two names alike but for their letter case.
std::string NameProblems(const std::string& participantsLabel,
                         const std::vector<WeekParticipant>& participants) {
  std::string problems;
  std::map<std::string, const WeekParticipant*> byName;
  for (const WeekParticipant& participant : participants) {
    std::string where =
        participantsLabel + ", row " + std::to_string(participant.row) + ", column A";
    const std::string& name = participant.name;
    // The check for an empty name must come first, since front() needs a character.
    if (!name.empty() && std::string_view("=+-@").find(name.front()) != std::string_view::npos) {
      problems += where + ": the name " + common::QuotedInput(name) + " begins with \"" +
                  name.front() +
                  "\", which a spreadsheet takes for a formula; it would not come back from the "
                  "picks file unchanged\n";
    }
    // The map keeps the first row of a name: with "Ann" in row 2, "ANN" in row 3 and "ann" in row
    // 5, both later rows are told against row 2. Its pointers stay good because the participants
    // do not change meanwhile.
    auto [earlier, isNew] = byName.emplace(common::LowerCase(name), &participant);
    if (!isNew) {
      problems += where + ": " + common::QuotedInput(name) +
                  " is also the name of the participant in row " +
                  std::to_string(earlier->second->row) +
                  "; each needs a name of their own, so that the standings tell them apart\n";
    }
  }
  return problems;
}

// The teams and the names as create plans a pool of them: its problems added to `problems` and
// its warnings to `warnings`, each at the participant's own row of the participants file.
LoadedPlan PlannedAsCreatePlans(const NamedText& teams, const std::string& participantsLabel,
                                const std::vector<WeekParticipant>& participants,
                                std::string& problems, std::vector<std::string>& warnings) {
  // A sheet without participants is checked with one, since create needs one.
  std::vector<WeekParticipant> named = participants;
  if (named.empty()) named.push_back({0, "Participant", "", "", ""});
  setup::SetupInput input;
  input.teamsLabel = teams.label;
  input.teamsCsv = teams.bytes;
  input.picksLabel = participantsLabel;
  input.picksCsv = PicksFileOfNames(named, GamesOfTeamsFile(teams.bytes));
  input.options.poolName = kCheckedPoolName;
  LoadedPlan loaded = PlanAndLoad(input);
  // A row of the picks file made above is the participant's row.
  auto participantRow = [&](setup::SetupProblem problem) {
    if (problem.where == participantsLabel && problem.row > 0) {
      // Row 1 of the made file is its header, so row 2 is index 0 and row 5 is index 3. The
      // participant's own row can be a later one, as blank rows of the sheet were skipped.
      size_t index = static_cast<size_t>(problem.row - 2);
      problem.row = index < named.size() ? named[index].row : 0;
    }
    return problem;
  };
  for (const setup::SetupProblem& problem : loaded.plan.problems) {
    problems += participantRow(problem).Text() + "\n";
  }
  for (const setup::SetupProblem& warning : loaded.plan.warnings) {
    warnings.push_back(participantRow(warning).Text());
  }
  return loaded;
}

// The week with the teams and the names the pool will show.
Week WeekAsShown(const LoadedPlan& loaded, const std::vector<WeekParticipant>& participants) {
  // The pool is there only when the plan had no problems; CheckedWeek throws before this call
  // otherwise.
  const PoolData* pool = loaded.pool.get();
  const common::ShownNames& shown = loaded.shown;
  Week week;
  for (int t = 1; t <= pool->teamCount; ++t)
    week.teams.push_back({shown.Team(t), shown.ShortName(t)});
  week.kickoffs = loaded.plan.kickoffs;
  week.participants = participants;
  // Counts by the week's own participants, since the pool holds one even when the list is empty.
  // Participant p + 1 of the pool is the one at index p, as the picks file was written in this
  // order.
  for (size_t p = 0; p < week.participants.size(); ++p) {
    week.participants[p].name = shown.Participant(static_cast<int>(p + 1));
  }
  return week;
}

}  // namespace

bool IsMailAddress(std::string_view text) {
  const size_t at = text.find('@');
  // Exactly one "@", with something on both sides, and at most 254 characters. The domain is
  // therefore not empty when its first and last characters are looked at below.
  if (at == std::string_view::npos || at == 0 || at + 1 == text.size() ||
      text.find('@', at + 1) != std::string_view::npos || text.size() > 254) {
    return false;
  }
  auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const std::string_view local = text.substr(0, at);
  const std::string_view domain = text.substr(at + 1);
  return std::all_of(
             local.begin(), local.end(),
             [&](char c) { return plain(c) || c == '.' || c == '_' || c == '+' || c == '-'; }) &&
         std::all_of(domain.begin(), domain.end(),
                     [&](char c) { return plain(c) || c == '.' || c == '-'; }) &&
         domain.front() != '.' && domain.back() != '.' && domain.front() != '-';
}

// Each run of other characters becomes one hyphen, with none at either end: "Ann B. Lee" gives
// "ann-b-lee". A name with no letter or digit left after the spelling gives an empty part, and
// different names can give the same one.
std::string FileNamePart(std::string_view name) {
  std::string part;
  for (char c : common::LatinSpelled(name)) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 128 && std::isalnum(byte)) {
      part += static_cast<char>(std::tolower(byte));
    } else if (!part.empty() && part.back() != '-') {
      part += '-';
    }
  }
  while (!part.empty() && part.back() == '-') part.pop_back();
  return part;
}

std::optional<Kickoff> Week::LockOf(int game) const {
  // Kickoffs, when the week has them, go before the deadline, and game 1 is at index 0. Without
  // them the deadline is the lock of any game asked for, and a deadline that does not parse gives
  // none.
  if (!kickoffs.empty()) {
    if (game < 1 || game > games()) return std::nullopt;
    return kickoffs[static_cast<size_t>(game - 1)];
  }
  return ParseKickoff(common::Trimmed(deadline));
}

std::optional<common::PickLocks> Week::Locks() const {
  common::PickLocks locks{.atDeadline = kickoffs.empty()};
  for (int game = 1; game <= games(); ++game) {
    std::optional<Kickoff> lock = LockOf(game);
    // One game without a lock leaves the whole week without locks, so times[i] is always that of
    // game i + 1.
    if (!lock) return std::nullopt;
    locks.times.push_back(*lock);
  }
  return locks;
}

std::vector<WeekParticipant> ReadParticipants(const NamedText& file) {
  std::vector<common::CsvRow> rows = Rows(file);
  // An "@" in the second column of the first row means that the header is missing; the first
  // participant would otherwise be skipped as if they were the header.
  if (!rows.empty() && common::TrimmedCell(rows[0], 2).find('@') != std::string::npos) {
    throw Refusal(file.label +
                  ", row 1: the first row must be a header naming the columns (as "
                  "Participant,Address); this one looks like a participant and a mail address");
  }
  std::vector<WeekParticipant> participants;
  // Problems are collected over all rows and thrown together at the end, so one reading tells them
  // all.
  std::string problems;
  for (size_t i = 1; i < rows.size(); ++i) {
    const common::CsvRow& row = rows[i];
    if (common::IsBlankRow(row)) continue;
    WeekParticipant participant;
    participant.row = row.number;
    participant.name = common::TrimmedCell(row, 1);
    participant.address = common::TrimmedCell(row, 2);
    std::string where = file.label + ", row " + std::to_string(row.number);
    if (participant.name.empty()) problems += where + ", column A: the participant has no name\n";
    // One message a row is enough: the loop stops at the first filled column past the address.
    for (size_t column = 3; column <= row.cells.size(); ++column) {
      if (!common::TrimmedCell(row, static_cast<int>(column)).empty()) {
        problems += where + ", column " + common::ColumnLetters(static_cast<int>(column)) +
                    ": a row holds only a name and a mail address; this column is not empty\n";
        break;
      }
    }
    participants.push_back(std::move(participant));
  }
  if (participants.empty() && problems.empty()) {
    problems = file.label + ": the file names no participants (one row each, under a header row)\n";
  }
  if (!problems.empty()) throw RefusalOfLines(problems);
  return participants;
}

// Writes the teams in the form PlanAndLoad takes as its teams file, so a week already made can be
// planned again, as ReadTypedRows does.
std::string TeamsFileOfWeek(const Week& week) {
  common::CsvWriter csv;
  csv.TextRow({"Team", "Short"});
  for (const WeekTeam& team : week.teams) csv.TextRow({team.name, team.shortName});
  return csv.bytes();
}

LoadedPlan PlanAndLoad(const setup::SetupInput& input) {
  LoadedPlan loaded{setup::PlanPool(input), nullptr, {}};
  // With problems the pool stays null, so callers must look at plan.problems before they use it.
  if (!loaded.plan.problems.empty()) return loaded;
  MemoryFileSystem files;
  const std::string& name = input.options.poolName;
  files.Put(name + ".CUR", loaded.plan.files.current);
  files.Put(name + ".DAT", loaded.plan.files.dat);
  files.Put(GivenNamesFileName(name), loaded.plan.files.givenNames);
  // The pool is loaded before the names, because LoadGivenNames is told the counts of teams and
  // participants from it.
  loaded.pool = std::make_unique<PoolData>();
  LoadStoredPicks(files, name, PoolNaming::kAsAsked, *loaded.pool);
  loaded.shown = common::ShownNames(
      *loaded.pool,
      LoadGivenNames(files, name, loaded.pool->teamCount, loaded.pool->participantCount));
  return loaded;
}

Week CheckedWeek(const NamedText& teams, const std::string& participantsLabel,
                 const std::vector<WeekParticipant>& participants,
                 std::vector<std::string>& warnings) {
  // Both checks run before anything is thrown, so the refusal lists the problems of both. Warnings
  // are already added by then, even when the call ends in a refusal.
  std::string problems = NameProblems(participantsLabel, participants);
  LoadedPlan loaded =
      PlannedAsCreatePlans(teams, participantsLabel, participants, problems, warnings);
  if (!problems.empty()) throw RefusalOfLines(problems);
  return WeekAsShown(loaded, participants);
}

}  // namespace scorvane::picks
