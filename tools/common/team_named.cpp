#include "common/team_named.h"

#include <algorithm>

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
  for (int team : TeamsCalled(pool, text)) {
    (inScope(team) ? lookup.named : lookup.elsewhere).push_back(team);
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
