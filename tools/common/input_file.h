#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scorvane::common {

// A kind of file the operator hands the front end: the most bytes it may hold, and the words
// that refuse another.
struct InputFileKind {
  std::size_t maxBytes;
  std::string_view maxText;    // maxBytes in words: "16 MB"
  std::string_view expected;   // what to give instead of a device or a FIFO
  std::string_view usualSize;  // why maxBytes is plenty
};

// The teams, picks and odds files: spreadsheets saved as CSV, a few kilobytes each.
inline constexpr InputFileKind kSpreadsheetFile{16 * 1024 * 1024, "16 MB",
                                                "a spreadsheet saved as CSV",
                                                "a pool's spreadsheet is a few kilobytes"};

// The bytes of the file at path. Nothing, with the reason in problem, when it cannot be read,
// is not a regular file (a device or FIFO could feed it without end) or holds more than
// kind.maxBytes (also when it grows past them while being read).
std::optional<std::string> ReadInputFile(const std::string& path, std::string& problem,
                                         const InputFileKind& kind = kSpreadsheetFile);
// The same for a file the command cannot go on without: Refusal with the problem.
std::string RequiredInputFile(const std::string& path,
                              const InputFileKind& kind = kSpreadsheetFile);

}  // namespace scorvane::common
