#include "picks/gather.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <numeric>
#include <set>

#include "base/cp437.h"
#include "common/csv_reader.h"
#include "common/csv_writer.h"
#include "common/text.h"
#include "common/utf8.h"
#include "picks/secrets.h"
#include "picks/submission.h"
#include "pool/tiebreak_file.h"

namespace scorvane::picks {

namespace {

// How far ahead of the operator's clock a participant's may be before a time saved is taken for
// one in the future: a few minutes, as clocks that are not set by the network drift.
constexpr std::int64_t kClockAllowance = 5 * 60;

// A name compared as people write it: letter case and runs of blanks do not matter.
std::string NameKey(const std::string& name) {
  std::string key;
  for (char c : common::LowerCase(common::Trimmed(name))) {
    if (c == '\t') c = ' ';
    if (c != ' ' || (!key.empty() && key.back() != ' ')) key += c;
  }
  return key;
}

// A submission that passed every check.
struct Accepted {
  size_t participant = 0;
  Submission submission;
  std::string where;
  size_t order = 0;  // of the blocks read, for picks saved at the same moment
};

// What one participant's row holds, wherever it came from.
struct Row {
  std::string name;
  std::vector<SubmittedPick> picks;  // in game order
  std::optional<int> tiebreaker;
  std::string filledBy;
};

// The picks of a submission by game, or the first problem with them: a game of the week each
// once, and every game.
std::string PicksByGame(const Week& week, const Submission& submission,
                        std::map<int, SubmittedPick>& byGame) {
  const int games = week.games();
  for (const SubmittedPick& pick : submission.picks) {
    if (pick.game < 1 || pick.game > games) {
      return "game " + std::to_string(pick.game) + " is not a game of the week, which has " +
             std::to_string(games);
    }
    if (!byGame.emplace(pick.game, pick).second) {
      return "game " + std::to_string(pick.game) + " is there twice";
    }
  }
  std::vector<int> noPick;
  for (int game = 1; game <= games; ++game) {
    if (byGame.count(game) == 0) noPick.push_back(game);
  }
  if (noPick.empty()) return {};
  return (noPick.size() == 1 ? "no pick for game " : "no pick for games ") + common::Listed(noPick);
}

// The first problem with the teams and points picked: a team of each game, and the points 1 to
// the number of games, each once.
std::string TeamsAndPoints(const Week& week, const std::map<int, SubmittedPick>& byGame) {
  const int games = week.games();
  std::map<int, std::vector<int>> gamesOfPoints;
  for (const auto& [game, pick] : byGame) {
    const int first = FirstTeamOf(game);
    const int second = SecondTeamOf(game);
    if (pick.team != first && pick.team != second) {
      return "game " + std::to_string(game) + ": team " + std::to_string(pick.team) +
             " does not play in it (team " + std::to_string(first) + " " + week.Team(first).name +
             " v team " + std::to_string(second) + " " + week.Team(second).name + ")";
    }
    if (pick.points < 1 || pick.points > games) {
      return "game " + std::to_string(game) + ": " + std::to_string(pick.points) +
             " points, not 1 to " + std::to_string(games);
    }
    gamesOfPoints[pick.points].push_back(game);
  }
  std::string twice;
  std::vector<int> unused;
  for (int points = 1; points <= games; ++points) {
    const std::vector<int>& holders = gamesOfPoints[points];
    if (holders.empty()) unused.push_back(points);
    if (holders.size() > 1) {
      twice += (twice.empty() ? "" : "; ") + std::to_string(points) +
               " points are given to games " + common::Listed(holders);
    }
  }
  if (twice.empty()) return {};
  return twice + " (" + common::Listed(unused) + (unused.size() == 1 ? " is" : " are") +
         " not used; each of 1 to " + std::to_string(games) + " is used once)";
}

std::string TiebreakerProblem(const Week& week, const Submission& submission) {
  if (week.tiebreaker && !submission.tiebreaker) return "the tiebreaker is missing";
  if (!week.tiebreaker && submission.tiebreaker) {
    return "it holds a tiebreaker, which this week's forms do not ask for";
  }
  if (submission.tiebreaker && *submission.tiebreaker > kMaxTiebreakTotal) {
    return "the tiebreaker " + std::to_string(*submission.tiebreaker) +
           " is not a whole number from 0 to " + std::to_string(kMaxTiebreakTotal);
  }
  return {};
}

// What is wrong with the picks of a submission for the week, or the empty text. The picks are put
// in game order on success.
std::string PicksProblem(const Week& week, Submission& submission) {
  std::map<int, SubmittedPick> byGame;
  std::string problem = PicksByGame(week, submission, byGame);
  if (problem.empty()) problem = TeamsAndPoints(week, byGame);
  if (problem.empty()) problem = TiebreakerProblem(week, submission);
  if (!problem.empty()) return problem;
  submission.picks.clear();
  for (const auto& [game, pick] : byGame) submission.picks.push_back(pick);
  return {};
}

// The participant whose token the submission holds, or the reason it is refused.
std::optional<size_t> Owner(const Week& week, const Submission& submission, std::string& problem) {
  if (submission.week != week.id) {
    problem = "the picks are from the forms of another week (week " + submission.week +
              "; this week's forms are week " + week.id + ")";
    return std::nullopt;
  }
  std::optional<size_t> owner;
  // Every token is compared, each in constant time, so that the time taken tells nothing.
  for (size_t p = 0; p < week.participants.size(); ++p) {
    if (SameToken(week.participants[p].token, submission.token)) owner = p;
  }
  if (!owner) {
    problem =
        "the token is not the one of any form of this week (a form not made for this "
        "week, or a token changed by hand)";
    return std::nullopt;
  }
  const std::string& name = week.participants[*owner].name;
  if (NameKey(name) != NameKey(submission.participant)) {
    problem = "the picks are in the name of " + common::QuotedInput(submission.participant) +
              ", but the token is the one of " + name + "'s form";
    return std::nullopt;
  }
  return owner;
}

// The times of a submission against the rules: a time saved in the future is refused; one after
// the deadline (saved, or mailed) is refused or told. Returns the refusal, or the empty text.
std::string TimeProblem(const Received& received, const Submission& submission,
                        const GatherRules& rules, std::vector<std::string>& notes) {
  std::int64_t saved = SavedSeconds(submission.saved);
  if (saved > rules.now + kClockAllowance) {
    return "the picks were saved " + ShownTime(saved) + ", which is later than now (" +
           ShownTime(rules.now) +
           "): a clock set wrong, or a time changed by hand; ask for the picks again";
  }
  if (!rules.deadline) return {};
  bool savedLate = saved > *rules.deadline;
  bool mailedLate = received.sent && *received.sent > *rules.deadline;
  if (!savedLate && !mailedLate) return {};
  std::string when = "saved " + ShownTime(saved);
  if (received.sent) when += ", mailed " + ShownTime(*received.sent);
  std::string late =
      "the picks are late: " + when + ", after the deadline " + ShownTime(*rules.deadline);
  if (rules.late == LatePicks::kRefuse) return late + " (--late keep counts them)";
  notes.push_back(received.where + ": " + late + "; kept, as --late keep asks");
  return {};
}

// Every submission received that passes the checks; the others refused, with their reasons.
std::vector<Accepted> CheckReceived(const Week& week, const std::vector<Received>& received,
                                    const GatherRules& rules, Gathered& gathered) {
  std::vector<Accepted> accepted;
  for (const Received& item : received) {
    if (!item.submission) {
      (item.refused ? gathered.refused : gathered.passedOver).push_back(item.Told());
      continue;
    }
    Submission submission = *item.submission;
    std::string problem;
    std::optional<size_t> owner = Owner(week, submission, problem);
    if (owner) {
      problem = PicksProblem(week, submission);
      if (!problem.empty()) {
        problem = "the picks are not as the form saves them (changed by hand?): " + problem;
      }
    }
    if (problem.empty()) problem = TimeProblem(item, submission, rules, gathered.notes);
    if (!problem.empty()) {
      gathered.refused.push_back(item.where + ": " + problem);
      continue;
    }
    accepted.push_back({*owner, std::move(submission), item.where, accepted.size()});
  }
  return accepted;
}

bool SamePicks(const Submission& a, const Submission& b) {
  auto key = [](const Submission& s) {
    std::vector<std::tuple<int, int, int>> picks;
    for (const SubmittedPick& pick : s.picks) picks.emplace_back(pick.game, pick.team, pick.points);
    return std::make_tuple(s.saved, picks, s.tiebreaker);
  };
  return key(a) == key(b);
}

// "18:22:05 UTC", with the milliseconds when two times shown would otherwise look alike.
std::string SavedText(const Submission& shown, const std::vector<const Accepted*>& all) {
  std::string text = ShownTime(SavedSeconds(shown.saved));
  for (const Accepted* other : all) {
    if (other->submission.saved != shown.saved &&
        other->submission.saved.substr(0, 19) == shown.saved.substr(0, 19)) {
      return text.substr(0, text.size() - 4) + shown.saved.substr(19, 4) + " UTC";
    }
  }
  return text;
}

// Per participant the submission that counts: the latest saved. Tells who sent more than once.
std::vector<const Accepted*> LatestOfEach(const Week& week, const std::vector<Accepted>& accepted,
                                          Gathered& gathered) {
  std::vector<const Accepted*> latest(week.participants.size(), nullptr);
  std::vector<std::vector<const Accepted*>> all(week.participants.size());
  for (const Accepted& submission : accepted) {
    std::vector<const Accepted*>& theirs = all[submission.participant];
    // The same picks twice (pasted into the mail and attached to it) are one submission.
    bool again = std::any_of(theirs.begin(), theirs.end(), [&](const Accepted* earlier) {
      return SamePicks(earlier->submission, submission.submission);
    });
    if (again) continue;
    theirs.push_back(&submission);
    const Accepted*& kept = latest[submission.participant];
    if (kept == nullptr || kept->submission.saved <= submission.submission.saved)
      kept = &submission;
  }
  for (size_t p = 0; p < week.participants.size(); ++p) {
    const Accepted* kept = latest[p];
    if (kept == nullptr || all[p].size() < 2) continue;
    std::string others;
    for (const Accepted* other : all[p]) {
      if (other == kept) continue;
      others += (others.empty() ? "" : "; ") + std::string("saved ") +
                SavedText(other->submission, all[p]) + " in " + other->where;
    }
    gathered.notes.push_back(week.participants[p].name + " sent picks " +
                             std::to_string(all[p].size()) + " times: the latest count (saved " +
                             SavedText(kept->submission, all[p]) + " in " + kept->where +
                             "), not the earlier (" + others + ")");
  }
  return latest;
}

// The rule's picks for a participant without any: per game a team and its points.
std::vector<SubmittedPick> FilledPicks(const Week& week, const GatherRules& rules) {
  const int games = week.games();
  std::vector<SubmittedPick> picks;
  std::vector<double> strength;  // the chance of the team picked
  for (int game = 1; game <= games; ++game) {
    size_t index = static_cast<size_t>(game - 1);
    double first = rules.missing == MissingRule::kFavourites && index < rules.firstTeamChance.size()
                       ? rules.firstTeamChance[index]
                       : 0.5;
    // Of two teams as likely, the first.
    picks.push_back({game, 0, first >= 0.5 ? FirstTeamOf(game) : SecondTeamOf(game)});
    strength.push_back(std::max(first, 1 - first));
  }
  std::vector<size_t> order(static_cast<size_t>(games));
  std::iota(order.begin(), order.end(), 0);
  // The likeliest pick gets the most points; picks as likely (every one, by the first teams), in
  // game order.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return strength[a] > strength[b]; });
  for (size_t rank = 0; rank < order.size(); ++rank) {
    picks[order[rank]].points = games - static_cast<int>(rank);
  }
  return picks;
}

// The team as create reads it back, never taken for a team's name.
std::string TeamCell(const Week& week, int team) {
  bool digitsInNames = std::any_of(week.teams.begin(), week.teams.end(), [](const WeekTeam& t) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    return std::any_of(t.name.begin(), t.name.end(), digit) ||
           std::any_of(t.shortName.begin(), t.shortName.end(), digit);
  });
  return (digitsInNames ? "#" : "") + std::to_string(team);
}

std::string PicksFile(const Week& week, const std::vector<Row>& rows) {
  bool filled =
      std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.filledBy.empty(); });
  common::CsvWriter csv;
  csv.Text("Participant");
  for (int game = 1; game <= week.games(); ++game) {
    csv.Text("Game " + std::to_string(game)).Text("Points " + std::to_string(game));
  }
  if (week.tiebreaker) csv.Text("Tiebreaker");
  if (filled) csv.Text(setup::kFilledByHeading);
  csv.EndRow();
  for (const Row& row : rows) {
    csv.Text(row.name);
    for (const SubmittedPick& pick : row.picks) {
      csv.Text(TeamCell(week, pick.team)).Number(pick.points);
    }
    if (week.tiebreaker) {
      if (row.tiebreaker) {
        csv.Number(*row.tiebreaker);
      } else {
        csv.Text("");
      }
    }
    if (filled) csv.Text(row.filledBy);
    csv.EndRow();
  }
  return csv.bytes();
}

// The rows of the picks file, in the week's order, with what tells where each came from.
std::vector<Row> RowsOfWeek(const Week& week, const std::vector<const Accepted*>& latest,
                            const std::vector<TypedRow>& typed, const GatherRules& rules,
                            Gathered& gathered) {
  std::map<std::string, const TypedRow*> typedByName;
  for (const TypedRow& row : typed) typedByName.emplace(NameKey(row.name), &row);
  std::vector<Row> rows;
  for (size_t p = 0; p < week.participants.size(); ++p) {
    const std::string& name = week.participants[p].name;
    const Accepted* kept = latest[p];
    auto typedRow = typedByName.find(NameKey(name));
    if (typedRow != typedByName.end()) {
      const TypedRow& row = *typedRow->second;
      rows.push_back({name, row.picks, row.tiebreaker, ""});
      gathered.sent.push_back(name + " (typed, " + row.where + ")");
      if (kept != nullptr) {
        gathered.notes.push_back(
            name + " has a typed row (" + row.where + ") and mailed picks (saved " +
            ShownTime(SavedSeconds(kept->submission.saved)) + " in " + kept->where +
            "): the typed row counts; take it out of " +
            row.where.substr(0, row.where.rfind(", row")) + " for the mailed picks to count");
      }
      typedByName.erase(typedRow);
    } else if (kept != nullptr) {
      rows.push_back({name, kept->submission.picks, kept->submission.tiebreaker, ""});
      gathered.sent.push_back(name + " (saved " + ShownTime(SavedSeconds(kept->submission.saved)) +
                              ", " + kept->where + ")");
    } else {
      gathered.missing.push_back(name);
      if (rules.missing == MissingRule::kLeaveOut) continue;
      rows.push_back(
          {name, FilledPicks(week, rules), std::nullopt, RuleDescription(rules.missing)});
      gathered.filled.push_back(name + ": " + RuleDescription(rules.missing));
    }
  }
  // Rows typed for someone without a form, in the file's order.
  for (const TypedRow& row : typed) {
    if (typedByName.count(NameKey(row.name)) == 0) continue;
    rows.push_back({row.name, row.picks, row.tiebreaker, ""});
    gathered.sent.push_back(row.name + " (typed, " + row.where + ")");
    gathered.notes.push_back(row.name + " (" + row.where +
                             ") has no form of this week; the typed row is kept as typed");
  }
  return rows;
}

}  // namespace

std::string RuleName(MissingRule rule) {
  switch (rule) {
    case MissingRule::kLeaveOut:
      return "leave-out";
    case MissingRule::kFavourites:
      return "favourites";
    case MissingRule::kFirstTeams:
      return "first-teams";
  }
  return {};
}

std::string RuleDescription(MissingRule rule) {
  switch (rule) {
    case MissingRule::kLeaveOut:
      return "left out";
    case MissingRule::kFavourites:
      return "the favourites by the odds";
    case MissingRule::kFirstTeams:
      return "the first team of each game";
  }
  return {};
}

std::optional<std::int64_t> DeadlineTime(std::string_view text) {
  std::string value = common::Trimmed(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  if (std::sscanf(value.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3) {
    return std::nullopt;
  }
  std::string_view rest = std::string_view(value).substr(static_cast<size_t>(used));
  if (rest.empty() || (rest[0] != 'T' && rest[0] != ' ')) return std::nullopt;
  rest.remove_prefix(1);
  std::string clock(rest);
  int fields = std::sscanf(clock.c_str(), "%2d:%2d%n:%2d%n", &hour, &minute, &used, &second, &used);
  if (fields < 2) return std::nullopt;
  rest.remove_prefix(static_cast<size_t>(used));
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  if (rest.empty()) {
    // The operator's own time of day, as the machine's zone has it.
    time.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&time));
  }
  std::int64_t utc = timegm(&time);
  if (rest == "Z" || common::SameIgnoringCase(rest, "UTC") ||
      common::SameIgnoringCase(rest, "GMT")) {
    return utc;
  }
  int zoneHours = 0, zoneMinutes = 0;
  std::string zone(rest.substr(1));
  zone.erase(std::remove(zone.begin(), zone.end(), ':'), zone.end());
  if ((rest[0] != '+' && rest[0] != '-') || zone.size() != 4 ||
      !std::all_of(zone.begin(), zone.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  zoneHours = std::stoi(zone.substr(0, 2));
  zoneMinutes = std::stoi(zone.substr(2));
  std::int64_t offset = (zoneHours * 60 + zoneMinutes) * 60;
  return rest[0] == '+' ? utc - offset : utc + offset;
}

std::string ShownTime(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

Gathered GatherPicks(const Week& week, const std::vector<Received>& received,
                     const std::vector<TypedRow>& typed, const GatherRules& rules) {
  Gathered gathered;
  std::vector<Accepted> accepted = CheckReceived(week, received, rules, gathered);
  std::vector<const Accepted*> latest = LatestOfEach(week, accepted, gathered);
  std::vector<Row> rows = RowsOfWeek(week, latest, typed, rules, gathered);
  gathered.rows = static_cast<int>(rows.size());
  gathered.picksCsv = PicksFile(week, rows);
  return gathered;
}

std::vector<std::string> RowsNotWritten(const std::string& existing, const std::string& written) {
  auto rowsOf = [](const std::string& bytes) {
    std::vector<common::CsvRow> rows;
    try {
      rows = common::ReadCsv(bytes);
    } catch (const common::CsvSyntaxError&) {
    }
    return rows;
  };
  auto cells = [](const common::CsvRow& row) {
    std::vector<std::string> trimmed;
    for (const std::string& cell : row.cells) trimmed.push_back(common::Trimmed(cell));
    while (!trimmed.empty() && trimmed.back().empty()) trimmed.pop_back();
    return trimmed;
  };
  std::set<std::vector<std::string>> ours;
  for (const common::CsvRow& row : rowsOf(written)) ours.insert(cells(row));
  std::vector<common::CsvRow> theirs = rowsOf(existing);
  if (theirs.empty() && !common::Trimmed(existing).empty()) return {"the whole file"};
  std::vector<std::string> foreign;
  // The header row is the file's own unless it is all the file holds.
  for (size_t i = theirs.size() > 1 ? 1 : 0; i < theirs.size(); ++i) {
    if (common::IsBlankRow(theirs[i]) || ours.count(cells(theirs[i])) > 0) continue;
    foreign.push_back("row " + std::to_string(theirs[i].number) + " (" +
                      common::ShownInput(common::TrimmedCell(theirs[i], 1)) + ")");
  }
  return foreign;
}

}  // namespace scorvane::picks
