#include "common/team_named.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/number_forms.h"
#include "common/text.h"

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

int GameOf(int team) { return (team + 1) / 2; }

// "team 4 (Pinecrest Elks)".
std::string Team(const PoolData& pool, int team) {
  return "team " + std::to_string(team) + " (" + TeamText(pool, team) + ")";
}

}  // namespace

TeamLookup TeamNamed(const PoolData& pool, std::string_view text, int game) {
  TeamLookup lookup;
  auto inScope = [&](int team) {
    return team >= 1 && team <= LastTeam(pool) && (game == 0 || GameOf(team) == game);
  };
  lookup.number = DigitsValue(text, kNumberDigits);
  for (int team : TeamsCalled(pool, text)) {
    (inScope(team) ? lookup.named : lookup.elsewhere).push_back(team);
  }
  if (lookup.number) {
    if (inScope(*lookup.number)) lookup.team = *lookup.number;
  } else if (lookup.named.size() == 1) {
    lookup.team = lookup.named.front();
  } else {
    lookup.ambiguous = lookup.named.size() > 1;
  }
  return lookup;
}

GameLookup GameNamed(const PoolData& pool, std::string_view text) {
  GameLookup lookup;
  lookup.number = DigitsValue(text, kNumberDigits);
  lookup.named = TeamsCalled(pool, text);
  if (lookup.number) {
    if (*lookup.number >= 1 && *lookup.number <= GameCount(pool.teamCount)) {
      lookup.game = *lookup.number;
    }
  } else if (!lookup.named.empty()) {
    int game = GameOf(lookup.named.front());
    lookup.ambiguous = std::any_of(lookup.named.begin(), lookup.named.end(),
                                   [&](int team) { return GameOf(team) != game; });
    if (!lookup.ambiguous) lookup.game = game;
  }
  return lookup;
}

std::string AmbiguityText(const PoolData& pool, std::string_view text, const TeamLookup& lookup) {
  std::string teams;
  for (size_t i = 0; i < lookup.named.size(); ++i) {
    if (i > 0) teams += i + 1 == lookup.named.size() ? " and of " : ", of ";
    teams += Team(pool, lookup.named[i]);
  }
  return "\"" + std::string(text) + "\" is the name or short name of " + teams +
         "; write the team's number";
}

std::string AmbiguityText(const PoolData& pool, std::string_view text, const GameLookup& lookup) {
  std::string teams;
  for (size_t i = 0; i < lookup.named.size(); ++i) {
    if (i > 0) teams += i + 1 == lookup.named.size() ? " and " : ", ";
    teams += Team(pool, lookup.named[i]) + " of game " + std::to_string(GameOf(lookup.named[i]));
  }
  return "\"" + std::string(text) + "\" names " + teams + "; write the game's number";
}

}  // namespace scorvane::common
