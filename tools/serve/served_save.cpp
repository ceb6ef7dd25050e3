#include "serve/served_save.h"

#include <algorithm>
#include <vector>

#include "common/kickoff_text.h"
#include "common/text.h"

namespace scorvane::serve {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Decoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// A whole number of at most `digits` digits, or nothing.
std::optional<int> WholeNumber(const std::string& text, size_t digits) {
  std::string trimmed = common::Trimmed(text);
  if (trimmed.empty() || trimmed.size() > digits ||
      trimmed.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoi(trimmed);
}

const std::string* Field(const std::map<std::string, std::string>& fields,
                         const std::string& name) {
  auto found = fields.find(name);
  return found == fields.end() ? nullptr : &found->second;
}

std::string PointsText(int points) {
  return points == 1 ? "1 point" : std::to_string(points) + " points";
}

}  // namespace

std::optional<std::map<std::string, std::string>> PostedFields(std::string_view body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start <= body.size() && !body.empty()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      size_t equals = pair.find('=');
      std::optional<std::string> name = Decoded(pair.substr(0, equals));
      std::optional<std::string> value =
          Decoded(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
      if (!name || !value || !fields.emplace(*name, *value).second) return std::nullopt;
    }
    start = end + 1;
  }
  return fields;
}

bool GameStarted(const picks::Week& week, int game, std::int64_t now) {
  std::optional<Kickoff> lock = week.LockOf(game);
  return lock && lock->utcSeconds <= now;
}

std::string SavedText(std::int64_t utcSeconds) {
  std::string text = common::UtcSecondText(utcSeconds);  // "2027-01-10 18:00:05 UTC"
  return text.substr(0, 10) + "T" + text.substr(11, 8) + ".000Z";
}

picks::Submission AcceptedSave(const picks::Week& week, const picks::WeekParticipant& participant,
                               const std::optional<picks::Submission>& stored,
                               const std::map<std::string, std::string>& fields, std::int64_t now) {
  const int games = week.games();
  picks::Submission save;
  save.week = week.id;
  save.participant = participant.name;
  save.token = participant.token;
  save.saved = SavedText(now);
  std::vector<std::string> problems;
  std::vector<std::string> started;
  for (int game = 1; game <= games; ++game) {
    const std::string number = std::to_string(game);
    const std::string* team = Field(fields, "winner-" + number);
    const std::string* points = Field(fields, "points-" + number);
    if (GameStarted(week, game, now)) {
      const picks::SubmittedPick* kept = nullptr;
      if (stored) {
        for (const picks::SubmittedPick& pick : stored->picks) {
          if (pick.game == game) kept = &pick;
        }
      }
      std::optional<Kickoff> lock = week.LockOf(game);
      const std::string since = "started " + common::KickoffShown(*lock);
      if (kept == nullptr) {
        started.push_back("Game " + number + " " + since +
                          ", and picks for it were to be given before then.");
        continue;
      }
      bool sameTeam = team == nullptr || WholeNumber(*team, 2) == kept->team;
      bool samePoints = points == nullptr || WholeNumber(*points, 2) == kept->points;
      if (!sameTeam || !samePoints) {
        started.push_back("Game " + number + " " + since + ": its pick stays " +
                          week.teams[static_cast<size_t>(kept->team - 1)].name + " for " +
                          PointsText(kept->points) + ".");
      }
      save.picks.push_back(*kept);
      continue;
    }
    std::optional<int> chosen = team ? WholeNumber(*team, 2) : std::nullopt;
    if (!chosen || (*chosen != 2 * game - 1 && *chosen != 2 * game)) {
      problems.push_back("Game " + number + " has no winner chosen.");
      continue;
    }
    std::optional<int> value = points ? WholeNumber(*points, 2) : std::nullopt;
    if (!value || *value < 1 || *value > games) {
      problems.push_back("Game " + number + " needs its points, a whole number from 1 to " +
                         std::to_string(games) + ".");
      continue;
    }
    save.picks.push_back({game, *value, *chosen});
  }
  if (!started.empty()) {
    std::string message;
    for (const std::string& line : started) message += (message.empty() ? "" : " ") + line;
    throw SaveRefused{409, message + " Nothing was saved; the games not started can still change."};
  }
  if (problems.empty()) {
    std::vector<int> holders(static_cast<size_t>(games + 1), 0);
    for (const picks::SubmittedPick& pick : save.picks) ++holders[static_cast<size_t>(pick.points)];
    std::vector<int> twice;
    std::vector<int> missing;
    for (int value = 1; value <= games; ++value) {
      if (holders[static_cast<size_t>(value)] == 0) missing.push_back(value);
      if (holders[static_cast<size_t>(value)] > 1) twice.push_back(value);
    }
    if (!twice.empty()) {
      problems.push_back("Used more than once: " + common::Listed(twice) +
                         "; not used: " + common::Listed(missing) + ".");
    }
  }
  if (week.tiebreaker) {
    if (GameStarted(week, games, now) && stored && stored->tiebreaker) {
      save.tiebreaker = stored->tiebreaker;
    } else {
      const std::string* given = Field(fields, "tiebreaker");
      std::optional<int> guess = given ? WholeNumber(*given, 3) : std::nullopt;
      if (!guess) {
        problems.push_back("The tiebreaker needs a whole number from 0 to 999.");
      } else {
        save.tiebreaker = *guess;
      }
    }
  }
  if (!problems.empty()) {
    std::string message;
    for (const std::string& line : problems) message += (message.empty() ? "" : " ") + line;
    throw SaveRefused{400, message + " Nothing was saved."};
  }
  return save;
}

}  // namespace scorvane::serve
