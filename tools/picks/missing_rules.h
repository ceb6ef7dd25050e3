#pragma once

#include <vector>

#include "picks/week.h"

namespace scorvane::picks {

// Per game of the week (from game 1), the chance that its first team wins, from an odds file as
// the chances subcommand reads it (chances/chances_odds.h: a chance, money lines or a point
// spread per game); a game the file leaves out is 50/50. For the rule that fills a missing
// participant's picks with the favourites. Refuses (Refusal naming the file and row) what
// chances would refuse.
std::vector<double> FirstTeamChances(const Week& week, const NamedText& odds);

}  // namespace scorvane::picks
