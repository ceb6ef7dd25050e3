#include "common/team_named.h"

#include <algorithm>
#include <iterator>

#include "base/cp437.h"
#include "base/number_forms.h"
#include "common/text.h"
#include "common/utf8.h"

namespace scorvane::common {

namespace {

// As many digits as a team's or a game's number could ever need, and some.
constexpr size_t kNumberDigits = 4;

int LastTeam(const PoolData& pool) { return std::min<int>(pool.teamCount, kMaxTeams); }

std::string TeamText(const PoolData& pool, int team) {
  return Cp437TextToUtf8(pool.teamName[static_cast<size_t>(team)]);
}

// Every team of the pool whose name or short name the text is.
std::vector<int> TeamsCalled(const PoolData& pool, std::string_view text) {
  std::vector<int> teams;
  for (int team = 1; team <= LastTeam(pool); ++team) {
    auto t = static_cast<size_t>(team);
    if (SameIgnoringCase(text, Cp437TextToUtf8(pool.teamName[t])) ||
        SameIgnoringCase(text, Cp437TextToUtf8(pool.teamShortName[t]))) {
      teams.push_back(team);
    }
  }
  return teams;
}

// The shortest start of a name that names its team.
constexpr size_t kShortestStart = 3;
// The most teams a refusal suggests.
constexpr size_t kMostSuggested = 3;

// The text as names are compared in part: A to Z in lower case, each run of blanks one blank, none
// around it.
std::string Folded(std::string_view text) {
  std::string folded;
  for (char c : LowerCase(Trimmed(text))) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank) {
      folded += c;
    } else if (!folded.empty() && folded.back() != ' ') {
      folded += ' ';
    }
  }
  return folded;
}

std::vector<std::string> Words(const std::string& folded) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < folded.size()) {
    size_t end = folded.find(' ', start);
    if (end == std::string::npos) end = folded.size();
    words.push_back(folded.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Whether the folded text is one or more whole words of the folded name, or its start.
bool IsPartOf(const std::string& part, const std::string& name) {
  if (part.empty() || part.size() >= name.size()) return false;
  if (part.size() >= kShortestStart && name.compare(0, part.size(), part) == 0) return true;
  return (" " + name + " ").find(" " + part + " ") != std::string::npos;
}

// Every team of the pool of whose name the text is part.
std::vector<int> TeamsPartlyCalled(const PoolData& pool, std::string_view text) {
  const std::string part = Folded(text);
  std::vector<int> teams;
  for (int team = 1; team <= LastTeam(pool); ++team) {
    if (IsPartOf(part, Folded(TeamText(pool, team)))) teams.push_back(team);
  }
  return teams;
}

// How far the text is from naming the team: the fewest characters to change to make it the
// team's name or short name, or one of its words or its start (a part misspelt).
size_t DistanceToTeam(const PoolData& pool, const std::string& typed, int team) {
  const std::string name = Folded(TeamText(pool, team));
  size_t distance =
      std::min({EditDistanceIgnoringCase(typed, name),
                EditDistanceIgnoringCase(
                    typed, Folded(Cp437TextToUtf8(pool.teamShortName[static_cast<size_t>(team)]))),
                EditDistanceIgnoringCase(typed, name.substr(0, typed.size()))});
  for (const std::string& word : Words(name)) {
    distance = std::min(distance, EditDistanceIgnoringCase(typed, word));
  }
  return distance;
}

// The number a text writes: "#4", or plain digits. `marked` tells the first.
std::optional<int> NumberWritten(std::string_view text, bool& marked) {
  marked = !text.empty() && text.front() == '#';
  std::optional<int> number = DigitsValue(marked ? text.substr(1) : text, kNumberDigits);
  if (!number) marked = false;
  return number;
}

// "team 4 (Pinecrest Elks)".
std::string Team(const PoolData& pool, int team) {
  const std::string number = "team " + std::to_string(team);
  return team >= 1 && team <= LastTeam(pool) ? number + " (" + TeamText(pool, team) + ")" : number;
}

// "game 2 (Redrock Miners v Pinecrest Elks)".
std::string Game(const PoolData& pool, int game) {
  auto name = [&](int team) {
    return team <= LastTeam(pool) ? TeamText(pool, team) : "team " + std::to_string(team);
  };
  return "game " + std::to_string(game) + " (" + name(FirstTeamOf(game)) + " v " +
         name(SecondTeamOf(game)) + ")";
}

// What an ambiguous text could be, each team (or game) once, as a refusal says it:
// "\"3\" could be team 3 (...) or team 4 (...); write #3 for team 3 or #4 for team 4".
class Readings {
 public:
  void Add(int number, std::string label) {
    for (const auto& reading : readings_) {
      if (reading.first == number) return;
    }
    readings_.emplace_back(number, std::move(label));
  }

  std::string Text(std::string_view text, const std::string& kind) const {
    std::string could, write;
    for (size_t i = 0; i < readings_.size(); ++i) {
      const std::string separator = i == 0 ? "" : i + 1 == readings_.size() ? " or " : ", ";
      const std::string number = std::to_string(readings_[i].first);
      could += separator + readings_[i].second;
      write += separator + "#" + number + " for " + kind + " " + number;
    }
    return QuotedInput(text) + " could be " + could + "; write " + write;
  }

 private:
  std::vector<std::pair<int, std::string>> readings_;
};

}  // namespace

TeamLookup TeamNamed(const PoolData& pool, std::string_view text, int game) {
  TeamLookup lookup;
  auto inScope = [&](int team) {
    return team >= 1 && team <= LastTeam(pool) && (game == 0 || GameOfTeam(team) == game);
  };
  bool marked = false;
  lookup.number = NumberWritten(text, marked);
  if (marked) {
    if (inScope(*lookup.number)) lookup.team = *lookup.number;
    return lookup;
  }
  const std::vector<int> called = TeamsCalled(pool, text);
  for (int team : called) (inScope(team) ? lookup.named : lookup.elsewhere).push_back(team);
  if (!lookup.number && lookup.named.empty()) {
    // No team looked among has the text as its name: part of one may.
    std::vector<int> inPart = TeamsPartlyCalled(pool, text);
    std::vector<int> inScopeInPart;
    std::copy_if(inPart.begin(), inPart.end(), std::back_inserter(inScopeInPart), inScope);
    if (!inScopeInPart.empty()) {
      lookup.named = std::move(inScopeInPart);
      lookup.byPart = true;
    } else if (called.empty() && !inPart.empty()) {
      lookup.elsewhere = std::move(inPart);
      lookup.byPart = true;
    }
  }
  if (lookup.number) {
    // Digits that one team has as its number and another as its name could be either.
    const int number = *lookup.number;
    lookup.ambiguous = inScope(number) && std::any_of(lookup.named.begin(), lookup.named.end(),
                                                      [&](int team) { return team != number; });
    if (inScope(number) && !lookup.ambiguous) lookup.team = number;
  } else if (lookup.named.size() == 1) {
    lookup.team = lookup.named.front();
  } else {
    lookup.ambiguous = lookup.named.size() > 1;
  }
  return lookup;
}

GameLookup GameNamed(const PoolData& pool, std::string_view text) {
  GameLookup lookup;
  auto isGame = [&](int game) { return game >= 1 && game <= GameCount(pool.teamCount); };
  bool marked = false;
  lookup.number = NumberWritten(text, marked);
  if (marked) {
    if (isGame(*lookup.number)) lookup.game = *lookup.number;
    return lookup;
  }
  lookup.named = TeamsCalled(pool, text);
  if (!lookup.number && lookup.named.empty()) {
    lookup.named = TeamsPartlyCalled(pool, text);
    lookup.byPart = !lookup.named.empty();
  }
  std::vector<int> games;
  if (lookup.number && isGame(*lookup.number)) games.push_back(*lookup.number);
  if (!lookup.number || !games.empty()) {
    for (int team : lookup.named) {
      if (std::find(games.begin(), games.end(), GameOfTeam(team)) == games.end()) {
        games.push_back(GameOfTeam(team));
      }
    }
  }
  lookup.ambiguous = games.size() > 1;
  if (games.size() == 1) lookup.game = games.front();
  return lookup;
}

std::vector<int> NearestTeams(const PoolData& pool, std::string_view text, int game) {
  const std::string typed = Folded(text);
  bool marked = false;
  // Digits name a number; their nearness to a name means nothing.
  if (typed.empty() || NumberWritten(typed, marked)) return {};
  std::vector<std::pair<size_t, int>> distances;
  for (int team = 1; team <= LastTeam(pool); ++team) {
    if (game == 0 || GameOfTeam(team) == game) {
      distances.emplace_back(DistanceToTeam(pool, typed, team), team);
    }
  }
  if (distances.empty()) return {};
  std::stable_sort(distances.begin(), distances.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const size_t nearest = distances.front().first;
  std::vector<int> teams;
  for (const auto& [distance, team] : distances) {
    if (distance == nearest && teams.size() < kMostSuggested) teams.push_back(team);
  }
  if (game != 0) {
    // One of the game's two teams is meant: the closer, when one is closer.
    if (teams.size() > 1) teams.clear();
    return teams;
  }
  // Among the pool's teams, only a misspelling: two characters wrong, or one in five.
  if (nearest > std::max<size_t>(2, typed.size() / 5)) teams.clear();
  return teams;
}

std::string SuggestionText(const PoolData& pool, const std::vector<int>& teams) {
  if (teams.empty()) return {};
  std::string names;
  for (size_t i = 0; i < teams.size(); ++i) {
    names += (i == 0 ? "" : i + 1 == teams.size() ? " or " : ", ") + TeamText(pool, teams[i]);
  }
  return "; did you mean " + names + "?";
}

std::string AmbiguityText(const PoolData& pool, std::string_view text, const TeamLookup& lookup) {
  Readings readings;
  if (lookup.number) readings.Add(*lookup.number, Team(pool, *lookup.number));
  for (int team : lookup.named) readings.Add(team, Team(pool, team));
  return readings.Text(text, "team");
}

std::string AmbiguityText(const PoolData& pool, std::string_view text, const GameLookup& lookup) {
  Readings readings;
  if (lookup.number) readings.Add(*lookup.number, Game(pool, *lookup.number));
  for (int team : lookup.named) readings.Add(GameOfTeam(team), Game(pool, GameOfTeam(team)));
  return readings.Text(text, "game");
}

}  // namespace scorvane::common
