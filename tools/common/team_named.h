#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pool/pool_data.h"

namespace scorvane::common {

// How the operator names a team (a pick in the picks file, the result given to correct, a row of
// the odds file): by its number, its name or its short name, letters A to Z in either case.
//   4, Pinecrest Elks, pinecrest elks, ELKS
// A number is a number: "4" is team 4 (or, in the odds file, game 4). A text that names two
// teams at once (one team's name is the other's short name) names neither.

struct TeamLookup {
  int team = 0;                // the team named (from 1); 0 when none or more than one
  std::optional<int> number;   // the number the text writes, whether or not a team has it
  std::vector<int> named;      // the teams looked among whose name or short name the text is
  std::vector<int> elsewhere;  // looking in one game: teams of other games so named
  bool ambiguous = false;      // more than one team looked among could be meant
};

// The team the text names among the pool's teams, or with game > 0 among that game's two.
TeamLookup TeamNamed(const PoolData& pool, std::string_view text, int game = 0);

struct GameLookup {
  int game = 0;               // the game named (from 1); 0 when none or more than one
  std::optional<int> number;  // the number the text writes, whether or not a game has it
  std::vector<int> named;     // the teams whose name or short name the text is
  bool ambiguous = false;     // it names teams of more than one game
};

// The game the text names: by its number, or by a team of it.
GameLookup GameNamed(const PoolData& pool, std::string_view text);

// For a refusal: why the text names no one team (or game), and what to write instead.
std::string AmbiguityText(const PoolData& pool, std::string_view text, const TeamLookup& lookup);
std::string AmbiguityText(const PoolData& pool, std::string_view text, const GameLookup& lookup);

}  // namespace scorvane::common
