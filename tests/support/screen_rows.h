#pragma once

#include <string>
#include <utility>
#include <vector>

namespace scorvane::testing {

// A screen row built from texts placed at their columns (from 1), trailing blanks dropped: the
// form in which ProgramFixture::ScreenLine returns a row.
inline std::string RowOf(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string row(80, ' ');
  for (const auto& [column, text] : pieces)
    row.replace(static_cast<size_t>(column - 1), text.size(), text);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace scorvane::testing
