/*
 * Turns a posted form body into the submission to store, or refuses it as a whole. PostedFields
 * decodes the body into a map; AcceptedSave then walks the games in order, copying the stored pick
 * of a started game and reading the others from the fields. Complaints gather in two lists, one
 * for started games and one for mistakes in the form, and a non-empty list becomes a single
 * SaveRefused that names them together. No state is kept and no clock is read here: the caller
 * passes in the stored picks and `now`, and stores the result itself.
 */
#include "serve/served_save.h"

#include <algorithm>
#include <vector>

#include "common/kickoff_text.h"
#include "common/text.h"
#include "pool/pool_data.h"

namespace scorvane::serve {

namespace {

// Takes either letter case; -1 marks a character that is no hex digit, which Decoded turns into a
// refusal.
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
      // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
      // "%41" has size 3 and passes.
      if (i + 2 >= text.size()) return std::nullopt;
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%32" gives 3 * 16 + 2 = 50, the character '2'.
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
  // The length limit also keeps std::stoi from overflowing, and the digits-only test refuses
  // signs, so the result is never negative.
  if (trimmed.empty() || trimmed.size() > digits ||
      trimmed.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoi(trimmed);
}

// Null means the field was left out, which callers tell apart from one sent empty. The pointer is
// into the map and holds only while the map lives.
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
  // A start equal to the size is still a turn: after "a=1&" start is 4, the pair is empty and
  // skipped, and start becomes 5, which ends the loop.
  while (start <= body.size() && !body.empty()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      size_t equals = pair.find('=');
      // Splitting comes before decoding, so an escaped '&' or '=' stays part of its name or value.
      // Without a '=' the whole pair is the name and the value is empty.
      std::optional<std::string> name = Decoded(pair.substr(0, equals));
      std::optional<std::string> value =
          Decoded(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
      // emplace leaves an existing name alone and reports false, so a repeated name refuses the
      // body instead of one value silently winning.
      if (!name || !value || !fields.emplace(*name, *value).second) return std::nullopt;
    }
    start = end + 1;
  }
  return fields;
}

// The kickoff second itself counts as started. A game without a lock never starts.
bool GameStarted(const picks::Week& week, int game, std::int64_t now) {
  std::optional<Kickoff> lock = week.LockOf(game);
  return lock && lock->utcSeconds <= now;
}

std::string SavedText(std::int64_t utcSeconds) {
  std::string text = common::UtcSecondText(utcSeconds);  // "2027-01-10 18:00:05 UTC"
  // Characters 0 to 9 are the date and 11 to 18 the time; the milliseconds are fixed, as the input
  // has whole seconds.
  return text.substr(0, 10) + "T" + text.substr(11, 8) + ".000Z";
}

namespace {

// The save as stored, before its picks: whose, of which week, and when.
picks::Submission NewSave(const picks::Week& week, const picks::WeekParticipant& participant,
                          std::int64_t now) {
  picks::Submission save;
  save.week = week.id;
  save.participant = participant.name;
  save.token = participant.token;
  save.saved = SavedText(now);
  return save;
}

// A started game keeps the pick stored for it; a field given for it must say the same, else
// `started` tells why not. None stored: it was to be picked before its kickoff.
void KeepStartedGame(const picks::Week& week, int game,
                     const std::optional<picks::Submission>& stored,
                     const std::map<std::string, std::string>& fields, picks::Submission& save,
                     std::vector<std::string>& started) {
  const std::string number = std::to_string(game);
  const picks::SubmittedPick* kept = nullptr;
  if (stored) {
    for (const picks::SubmittedPick& pick : stored->picks) {
      if (pick.game == game) kept = &pick;
    }
  }
  // The lock is read unchecked: this is called only for games that GameStarted found started, and
  // those have one.
  const std::string since = "started " + common::KickoffShown(*week.LockOf(game));
  if (kept == nullptr) {
    started.push_back("Game " + number + " " + since +
                      ", and picks for it were to be given before then.");
    return;
  }
  const std::string* team = Field(fields, "winner-" + number);
  const std::string* points = Field(fields, "points-" + number);
  // A field left out agrees with the stored pick. One that is present but unreadable gives
  // nothing, which equals no team, so it counts as a change.
  bool sameTeam = team == nullptr || WholeNumber(*team, 2) == kept->team;
  bool samePoints = points == nullptr || WholeNumber(*points, 2) == kept->points;
  if (!sameTeam || !samePoints) {
    started.push_back("Game " + number + " " + since + ": its pick stays " +
                      week.Team(kept->team).name + " for " + PointsText(kept->points) + ".");
  }
  save.picks.push_back(*kept);
}

// A game not started takes the form's winner (a team of the game) and points (1 to the games),
// or `problems` tells what is missing.
void TakePostedGame(int games, int game, const std::map<std::string, std::string>& fields,
                    picks::Submission& save, std::vector<std::string>& problems) {
  const std::string number = std::to_string(game);
  const std::string* team = Field(fields, "winner-" + number);
  const std::string* points = Field(fields, "points-" + number);
  std::optional<int> chosen = team ? WholeNumber(*team, 2) : std::nullopt;
  if (!chosen || (*chosen != FirstTeamOf(game) && *chosen != SecondTeamOf(game))) {
    problems.push_back("Game " + number + " has no winner chosen.");
    return;
  }
  std::optional<int> value = points ? WholeNumber(*points, 2) : std::nullopt;
  // The range matters beyond the message: PointsNotOnceEach uses the points as an index.
  if (!value || *value < 1 || *value > games) {
    problems.push_back("Game " + number + " needs its points, a whole number from 1 to " +
                       std::to_string(games) + ".");
    return;
  }
  save.picks.push_back({game, *value, *chosen});
}

// The points of every game once each: what was used twice and what not at all, or nothing.
std::optional<std::string> PointsNotOnceEach(const picks::Submission& save, int games) {
  // One slot more than the games, so that points index it directly; slot 0 is not looked at.
  std::vector<int> holders(static_cast<size_t>(games + 1), 0);
  for (const picks::SubmittedPick& pick : save.picks) ++holders[static_cast<size_t>(pick.points)];
  std::vector<int> twice;
  std::vector<int> missing;
  for (int value = 1; value <= games; ++value) {
    if (holders[static_cast<size_t>(value)] == 0) missing.push_back(value);
    if (holders[static_cast<size_t>(value)] > 1) twice.push_back(value);
  }
  // With one pick a game, no value used twice means none is missing. Points 3, 3, 1 in three games
  // give "Used more than once: 3; not used: 2."
  if (twice.empty()) return std::nullopt;
  return "Used more than once: " + common::Listed(twice) +
         "; not used: " + common::Listed(missing) + ".";
}

// The tiebreaker stays as stored once the last game has started, else the form's guess.
void TakeTiebreaker(const picks::Week& week, const std::optional<picks::Submission>& stored,
                    const std::map<std::string, std::string>& fields, std::int64_t now,
                    picks::Submission& save, std::vector<std::string>& problems) {
  // Unlike a started game's pick, a differing guess in the form is passed over without a refusal.
  // With no guess stored, the form's is still read.
  if (GameStarted(week, week.games(), now) && stored && stored->tiebreaker) {
    save.tiebreaker = stored->tiebreaker;
    return;
  }
  const std::string* given = Field(fields, "tiebreaker");
  std::optional<int> guess = given ? WholeNumber(*given, 3) : std::nullopt;
  if (!guess) {
    problems.push_back("The tiebreaker needs a whole number from 0 to 999.");
  } else {
    save.tiebreaker = *guess;
  }
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

}  // namespace

picks::Submission AcceptedSave(const picks::Week& week, const picks::WeekParticipant& participant,
                               const std::optional<picks::Submission>& stored,
                               const std::map<std::string, std::string>& fields, std::int64_t now) {
  const int games = week.games();
  picks::Submission save = NewSave(week, participant, now);
  std::vector<std::string> problems;
  std::vector<std::string> started;
  for (int game = 1; game <= games; ++game) {
    if (GameStarted(week, game, now)) {
      KeepStartedGame(week, game, stored, fields, save, started);
    } else {
      TakePostedGame(games, game, fields, save, problems);
    }
  }
  // Started games are reported first and alone: a save with both kinds of trouble gets 409, not
  // 400.
  if (!started.empty()) {
    throw SaveRefused{
        409, Joined(started) + " Nothing was saved; the games not started can still change."};
  }
  // Checked only when each game has its pick, since a missing one would show up as unused points.
  // Kept picks count too: if started game 1 holds 3, giving 3 to game 2 is refused.
  if (problems.empty()) {
    if (std::optional<std::string> notOnce = PointsNotOnceEach(save, games)) {
      problems.push_back(*notOnce);
    }
  }
  if (week.tiebreaker) TakeTiebreaker(week, stored, fields, now, save, problems);
  if (!problems.empty()) throw SaveRefused{400, Joined(problems) + " Nothing was saved."};
  return save;
}

}  // namespace scorvane::serve
