#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "support/pool_builder.h"

namespace scorvane::testing {

// A screen row as it should read: each text from its column, trailing blanks dropped.
inline std::string Row(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string row(80, ' ');
  for (auto [column, text] : pieces)
    row.replace(static_cast<size_t>(column - 1), text.size(), text);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// Five participants on 28 teams. With the builder's picks, game 4 won by team 8 gives
// participants 1, 3, 5 their 6, 8, 10 points and costs 2 and 4 their 7 and 9.
inline PoolBuilder FiveParticipants() {
  PoolBuilder pool;
  pool.participants = 5;
  return pool;
}

}  // namespace scorvane::testing
