#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/refusal.h"
#include "common/pick_locks.h"
#include "common/shown_names.h"
#include "pool/kickoff_file.h"
#include "pool/pool_data.h"
#include "setup/pool_setup.h"

namespace scorvane::picks {

// A week of picks: its games, as the teams file names them, and its participants. Names are UTF-8,
// exactly as the pool that create makes from the same files will show them (as given; the
// module's own files hold them in code page 437 within its widths).
struct WeekTeam {
  std::string name;
  std::string shortName;
};

struct WeekParticipant {
  int row = 0;  // in the participants file, from 1 (0 when not from one)
  std::string name;
  std::string address;
  std::string token;  // 32 hex digits
  std::string form;   // the form's file name in the forms folder
};

struct Week {
  std::string id;  // 16 hex digits
  std::string title;
  std::string deadline;
  std::string replyTo;  // the operator's mail address the forms send their picks to; may be empty
  bool tiebreaker = false;
  std::vector<WeekTeam> teams;  // team t at index t - 1; a game's teams as pool_data.h says
  Kickoffs kickoffs;            // game g at index g - 1; empty without a Kickoff column
  std::vector<WeekParticipant> participants;
  int games() const { return static_cast<int>(teams.size() / 2); }
  // Team t (from 1).
  const WeekTeam& Team(int team) const { return teams[static_cast<size_t>(team - 1)]; }
  // When game `game` locks: its kickoff, else the deadline when it is a time (as a kickoff is
  // written), else never.
  std::optional<Kickoff> LockOf(int game) const;
  // When every game locks (LockOf), or nothing when the week never does.
  std::optional<common::PickLocks> Locks() const;
};

// Whether the text is a mail address a form may send its picks to: local@domain, the local part
// of letters, digits and . _ + -, the domain of letters, digits, dots and dashes. (Nothing else,
// so that it stands in a mailto: link as it is.)
bool IsMailAddress(std::string_view text);

// A name as it stands in a file name: its closest Latin spelling in lower case, each run of other
// characters one dash ("Isabel Núñez" is "isabel-nunez"); empty when nothing of it is left.
std::string FileNamePart(std::string_view name);

// A file to read: how messages name it, and its bytes.
struct NamedText {
  std::string label;
  std::string bytes;
};

// The participants file: a header row, then one row per participant: the name and, optionally, a
// mail address.
//   Participant,Address
//   Ann Tremaine,ann@example.org
std::vector<WeekParticipant> ReadParticipants(const NamedText& file);

// The week's teams and participants as create will take them: the teams checked as create checks
// the teams file, and each participant's name as create checks a name in the picks file (a name
// a spreadsheet would take for a formula, or used twice, is refused too: it would not come back
// unchanged, or could not be told apart). Every problem found is in the refusal (a Listing), one a
// line, with the file and the row. The id, tokens and forms are left empty. Warnings go to
// `warnings`.
Week CheckedWeek(const NamedText& teams, const std::string& participantsLabel,
                 const std::vector<WeekParticipant>& participants,
                 std::vector<std::string>& warnings);

// The week's teams as a teams file (name, short name), as create reads it.
std::string TeamsFileOfWeek(const Week& week);

// What create plans of the input, and the pool it plans read back through the pool's own
// loaders (the picks by team, and the names as the pool will show them); no pool when the plan
// has problems.
struct LoadedPlan {
  setup::SetupPlan plan;
  std::unique_ptr<PoolData> pool;
  common::ShownNames shown;
};
LoadedPlan PlanAndLoad(const setup::SetupInput& input);

}  // namespace scorvane::picks
