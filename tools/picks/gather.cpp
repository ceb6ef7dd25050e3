#include "picks/gather.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "common/csv_writer.h"
#include "common/text.h"
#include "common/utf8.h"
#include "picks/secrets.h"
#include "picks/submission.h"
#include "pool/tiebreak_file.h"

namespace scorvane::picks {

namespace {

// A name compared as people write it: letter case and runs of blanks do not matter.
std::string NameKey(const std::string& name) {
  std::string key;
  for (char c : common::LowerCase(common::Trimmed(name))) {
    if (c == '\t') c = ' ';
    if (c != ' ' || (!key.empty() && key.back() != ' ')) key += c;
  }
  return key;
}

// "2025-09-07 18:22 UTC".
std::string ShownTime(const std::string& saved) {
  return saved.substr(0, 10) + " " + saved.substr(11, 5) + " UTC";
}

struct Accepted {
  size_t participant = 0;
  Submission submission;
  std::string file;
  size_t order = 0;  // of the blocks read, for picks saved at the same moment
};

// What is wrong with the picks of a submission for the week, or the empty text. The picks are put
// in game order on success.
std::string PicksProblem(const Week& week, Submission& submission) {
  const int games = week.games();
  std::map<int, SubmittedPick> byGame;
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
  if (!noPick.empty()) {
    return (noPick.size() == 1 ? "no pick for game " : "no pick for games ") +
           common::Listed(noPick);
  }
  std::map<int, std::vector<int>> gamesOfPoints;
  for (const auto& [game, pick] : byGame) {
    int first = 2 * game - 1;
    if (pick.team != first && pick.team != first + 1) {
      return "game " + std::to_string(game) + ": team " + std::to_string(pick.team) +
             " does not play in it (team " + std::to_string(first) + " " +
             week.teams[static_cast<size_t>(first - 1)].name + " v team " +
             std::to_string(first + 1) + " " + week.teams[static_cast<size_t>(first)].name + ")";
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
  if (!twice.empty()) {
    return twice + " (" + common::Listed(unused) + (unused.size() == 1 ? " is" : " are") +
           " not used; each of 1 to " + std::to_string(games) + " is used once)";
  }
  if (week.tiebreaker && !submission.tiebreaker) return "the tiebreaker is missing";
  if (!week.tiebreaker && submission.tiebreaker) {
    return "it holds a tiebreaker, which this week's forms do not ask for";
  }
  if (submission.tiebreaker && *submission.tiebreaker > kMaxTiebreakTotal) {
    return "the tiebreaker " + std::to_string(*submission.tiebreaker) +
           " is not a whole number from 0 to " + std::to_string(kMaxTiebreakTotal);
  }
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

std::string PicksFile(const Week& week, const std::vector<const Accepted*>& latest) {
  common::CsvWriter csv;
  csv.Text("Participant");
  for (int game = 1; game <= week.games(); ++game) {
    csv.Text("Game " + std::to_string(game)).Text("Points " + std::to_string(game));
  }
  if (week.tiebreaker) csv.Text("Tiebreaker");
  csv.EndRow();
  for (const Accepted* accepted : latest) {
    if (accepted == nullptr) continue;
    csv.Text(week.participants[accepted->participant].name);
    for (const SubmittedPick& pick : accepted->submission.picks) {
      csv.Number(pick.team).Number(pick.points);
    }
    if (week.tiebreaker) csv.Number(*accepted->submission.tiebreaker);
    csv.EndRow();
  }
  return csv.bytes();
}

}  // namespace

Gathered GatherPicks(const Week& week, const std::vector<GatherFile>& files) {
  Gathered gathered;
  std::vector<Accepted> accepted;
  for (const GatherFile& file : files) {
    if (!file.bytes) {
      gathered.refused.push_back(file.problem);
      continue;
    }
    std::vector<FoundBlock> blocks = FindSubmissions(*file.bytes);
    if (blocks.empty()) {
      gathered.refused.push_back(file.label + ": holds no picks (no line \"" +
                                 std::string(kBeginMarker) + "\")");
      continue;
    }
    for (FoundBlock& block : blocks) {
      std::string where =
          file.label +
          (blocks.size() > 1 ? ", the picks of line " + std::to_string(block.line) : "");
      if (!block.submission) {
        gathered.refused.push_back(where + ": " + block.problem);
        continue;
      }
      std::string problem;
      std::optional<size_t> owner = Owner(week, *block.submission, problem);
      if (owner) {
        problem = PicksProblem(week, *block.submission);
        if (!problem.empty()) {
          problem = "the picks are not as the form saves them (changed by hand?): " + problem;
        }
      }
      if (!problem.empty()) {
        gathered.refused.push_back(where + ": " + problem);
        continue;
      }
      accepted.push_back({*owner, std::move(*block.submission), file.label, accepted.size()});
    }
  }

  std::vector<const Accepted*> latest(week.participants.size(), nullptr);
  std::vector<std::vector<const Accepted*>> all(week.participants.size());
  for (const Accepted& submission : accepted) {
    const Accepted*& kept = latest[submission.participant];
    all[submission.participant].push_back(&submission);
    if (kept == nullptr || kept->submission.saved <= submission.submission.saved) {
      kept = &submission;
    }
  }
  for (size_t p = 0; p < week.participants.size(); ++p) {
    const std::string& name = week.participants[p].name;
    const Accepted* kept = latest[p];
    if (kept == nullptr) {
      gathered.missing.push_back(name);
      continue;
    }
    gathered.sent.push_back(name + " (saved " + ShownTime(kept->submission.saved) + ", " +
                            kept->file + ")");
    if (all[p].size() > 1) {
      std::string others;
      for (const Accepted* other : all[p]) {
        if (other == kept) continue;
        others += (others.empty() ? "" : "; ") + std::string("saved ") +
                  ShownTime(other->submission.saved) + " in " + other->file;
      }
      gathered.notes.push_back(name + " sent picks " + std::to_string(all[p].size()) +
                               " times: the latest count (saved " +
                               ShownTime(kept->submission.saved) + " in " + kept->file +
                               "), not the earlier (" + others + ")");
    }
  }
  if (gathered.refused.empty()) gathered.picksCsv = PicksFile(week, latest);
  return gathered;
}

}  // namespace scorvane::picks
