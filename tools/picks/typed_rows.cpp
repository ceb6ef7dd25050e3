// Rows the operator typed in the picks file's own columns, read as create reads a picks file.
#include "common/csv_reader.h"
#include "common/text.h"
#include "picks/gather.h"

namespace scorvane::picks {

namespace {

constexpr char kTypedPoolName[] = "TYPED";

// The rows of the file that are not blank, after the header: the participants, in create's order.
std::vector<int> ParticipantRows(const std::string& bytes) {
  std::vector<int> numbers;
  std::vector<common::CsvRow> rows = common::ReadCsv(bytes);
  for (size_t i = 1; i < rows.size(); ++i) {
    if (!common::IsBlankRow(rows[i])) numbers.push_back(rows[i].number);
  }
  return numbers;
}

}  // namespace

std::vector<TypedRow> ReadTypedRows(const Week& week, const NamedText& typed) {
  setup::SetupInput input;
  input.teamsLabel = "the week's teams";
  input.teamsCsv = TeamsFileOfWeek(week);
  input.picksLabel = typed.label;
  input.picksCsv = typed.bytes;
  input.options.poolName = kTypedPoolName;
  LoadedPlan loaded = PlanAndLoad(input);
  if (!loaded.plan.problems.empty()) {
    std::vector<std::string> problems;
    for (const setup::SetupProblem& problem : loaded.plan.problems) {
      problems.push_back(problem.Text());
    }
    throw Refusal::Listing(problems);
  }
  const PoolData& pool = *loaded.pool;
  std::vector<int> rowNumbers = ParticipantRows(typed.bytes);
  std::vector<TypedRow> rows;
  for (int p = 1; p <= pool.participantCount; ++p) {
    TypedRow row;
    size_t index = static_cast<size_t>(p - 1);
    row.where = typed.label + ", row " +
                std::to_string(index < rowNumbers.size() ? rowNumbers[index] : p + 1);
    row.name = loaded.shown.Participant(p);
    for (int game = 1; game <= week.games(); ++game) {
      int first = FirstTeamOf(game);
      size_t pp = static_cast<size_t>(p);
      bool firstPicked = pool.pickValue[static_cast<size_t>(first)][pp] > 0;
      int team = firstPicked ? first : SecondTeamOf(game);
      row.picks.push_back({game, pool.pickValue[static_cast<size_t>(team)][pp], team});
    }
    if (index < loaded.plan.tiebreakers.size()) row.tiebreaker = loaded.plan.tiebreakers[index];
    rows.push_back(std::move(row));
  }
  // Two rows of one name would leave one of them unused.
  std::vector<std::string> twice;
  for (size_t a = 0; a < rows.size(); ++a) {
    for (size_t b = 0; b < a; ++b) {
      if (common::SameIgnoringCase(rows[a].name, rows[b].name)) {
        twice.push_back(rows[a].where + ": " + rows[a].name + " is typed in " + rows[b].where +
                        " too; keep one row per participant");
        break;
      }
    }
  }
  if (!twice.empty()) throw Refusal::Listing(twice);
  return rows;
}

}  // namespace scorvane::picks
