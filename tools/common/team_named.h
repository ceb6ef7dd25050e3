#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pool/pool_data.h"

namespace scorvane::common {

// How the operator names a team (a pick in the picks file, the result given to correct, a row of
// the odds file): by its number, its name or its short name, letters A to Z in either case.
//   4, #4, Pinecrest Elks, pinecrest elks, ELKS
// "#4" is always the number. Plain digits are the number too, unless they are also the name of
// another team that could be meant: a text that could be two teams names neither, and the
// refusal says what to write instead (a team named "3" is "#4", and team 3 is "#3"). So is a text
// that names two teams at once (one team's name is the other's short name). In the odds file a
// number counts the games: "#2" is game 2.
// A text that is no team's whole name may be part of one, as results sites shorten names: one or
// more of its words ("nashville", "Kansas City"), or its start of at least 3 characters
// ("Pinecr"), blanks between words counting as one. Part of one team alone names it; part of
// several names none (ambiguous). Digits are never part of a name.
//   Pinecrest Elks: pinecrest, ELKS (the short name), elks, Pinecrest E, pine

struct TeamLookup {
  int team = 0;  // the team named (from 1); 0 when none or more than one
  std::optional<int>
      number;              // the number the text writes ("4", "#4"), whether or not a team has it
  std::vector<int> named;  // the teams looked among whose name or short name it is (not "#4")
  std::vector<int> elsewhere;  // looking in one game: teams of other games so named
  bool ambiguous = false;      // more than one team looked among could be meant
  bool byPart = false;  // no team looked among is so named: `named` holds those it is part of
                        // (or `elsewhere`, when no team at all is so named)
};

// The team the text names among the pool's teams, or with game > 0 among that game's two.
TeamLookup TeamNamed(const PoolData& pool, std::string_view text, int game = 0);

struct GameLookup {
  int game = 0;  // the game named (from 1); 0 when none or more than one
  std::optional<int>
      number;              // the number the text writes ("2", "#2"), whether or not a game has it
  std::vector<int> named;  // the teams whose name or short name it is (not "#2")
  bool ambiguous = false;  // it could be more than one game
  bool byPart = false;     // `named` holds teams of which the text is part
};

// The game the text names: by its number, or by a team of it.
GameLookup GameNamed(const PoolData& pool, std::string_view text);

// For a text that names no team: the teams whose names it is nearest, as a refusal suggests
// them. Among one game's two teams, the closer when one is closer; among the pool's, those
// nearest (at most 3) when they are near enough to be a misspelling of them.
std::vector<int> NearestTeams(const PoolData& pool, std::string_view text, int game = 0);

// The suggestion of a refusal: "; did you mean Nashville Stars?", "; did you mean Kansas City
// Kin or Kansas Wheat?", or nothing for no team.
std::string SuggestionText(const PoolData& pool, const std::vector<int>& teams);

// For a refusal: why the text names no one team (or game), and what to write instead.
std::string AmbiguityText(const PoolData& pool, std::string_view text, const TeamLookup& lookup);
std::string AmbiguityText(const PoolData& pool, std::string_view text, const GameLookup& lookup);

}  // namespace scorvane::common
